#pragma once
// Series: non-visual components holding one data set as named value lists, known to the
// charts that show them (and knowing them), so that a change on either side repaints the
// right charts and the destruction of either side is noticed by the other.
#include <memory>
#include <string>
#include <vector>

#include "data/VRXChartValuesCollection.h"
#include "framework/classes/VRXBase.h"

namespace vrx {

class IVRXChartObserver;
class TControl;

// The base of series: named value lists, the series' name, and the charts that show it.
class TVRXCustomChartSeries : public TVRXCustomComponent {
 public:
  ~TVRXCustomChartSeries() override;

  // The lists. A fresh series holds "X Values" (cvtNumber) then "X Labels" (cvtLabel).
  TVRXChartValuesColl* ChartValuesCollection() const { return values_.get(); }
  // The framework's collection copy. Value-list items define no copy, so a source holding
  // lists fails with the framework's assignment error, and this series keeps its lists as
  // they were; a source without lists leaves this series without lists.
  void SetChartValuesCollection(const TVRXChartValuesColl* value);

  const std::string& SeriesName() const { return seriesName_; }
  // Stored only (no repaint).
  void SetSeriesName(const std::string& value) { seriesName_ = value; }

  // The largest Count among the lists (0 without lists). Published but not stored in form
  // streams: the lists carry their own Count, and reading it back would pad shorter lists.
  int GetCount() const;
  int Count() const { return GetCount(); }
  // Sets Count of every list, in index order.
  void SetCount(int value);

  virtual TVRXChartValuesType GetChartValuesType() const = 0;
  virtual TVRXObjectClass GetChartValuesClass() const = 0;
  // A hook for descendants; nothing calls it.
  virtual void RefreshChartValuesSettings(TVRXChartValuesBase* values);

  // Registers a chart (only charts that show data reach the lists; none and repeats are ignored):
  // appends it, asks for mutual removal notices, and tells every list held now.
  void AddParentChart(TControl* control);
  // Withdraws what AddParentChart did; ignored for a chart not in the list.
  void RemoveParentChart(TControl* control);
  // Every registered control; one that is destroyed leaves the list (any control, not only
  // charts, so that no pointer outlives its control).
  const std::vector<TControl*>& ParentChartControls() const { return parentCharts_; }
  // The registered controls that are charts showing data, in registration order.
  std::vector<IVRXChartObserver*> ParentCharts() const;
  // Marks each chart's data table changed and repaints it at once (loading flag ignored); any
  // other registered control is only repainted.
  void RefreshParentCharts();

  // From another series: the framework's collection copy of the lists (see
  // SetChartValuesCollection). Anything else: the framework's assignment error.
  void Assign(const TPersistent* source) override;

 protected:
  // `valuesClass` makes the lists: the class answers GetChartValuesClass with it. (It is
  // passed in because a constructor cannot ask its descendant.)
  TVRXCustomChartSeries(TComponent* owner, TVRXObjectClass valuesClass);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TVRXChartValuesColl> values_;
  std::string seriesName_;
  std::vector<TControl*> parentCharts_;  // not owned; mutual removal notices keep it true
};

// The series of in-memory lists (TVRXChartValues).
class TVRXChartSeries : public TVRXCustomChartSeries {
 public:
  explicit TVRXChartSeries(TComponent* owner);
  ~TVRXChartSeries() override;

  TVRXChartValuesType GetChartValuesType() const override { return cvtMemory; }
  TVRXObjectClass GetChartValuesClass() const override;
};

}  // namespace vrx
