#pragma once
// The chart's series collection (SeriesObjects): each entry names one series and owns the
// marker, line and fill it is drawn with. Changes of entries repaint the chart at once unless
// it is loading data.
#include <memory>
#include <unordered_map>

#include "chartbase/VRXChartObserver.h"
#include "data/VRXChartSeries.h"
#include "framework/classes/Collection.h"

namespace vrx {

class TComponent;
class TVRXChartBackground;
class TVRXChartLine;
class TVRXChartMarker;

// An entry of the series collection: the series a chart shows, with its marker, line and fill.
// An entry hears its attributes' changes (EntryAttributeChanged) and refreshes its chart.
class TVRXChartSeriesCollectionItem : public TCollectionItem, public IVRXChartObserver {
 public:
  // Creates marker, line and fill, in that order, each owned and with the entry as owner.
  explicit TVRXChartSeriesCollectionItem(TCollection* collection);
  // Destroys marker, line and fill, in that order; the series is not detached.
  ~TVRXChartSeriesCollectionItem() override;

  TVRXCustomChartSeries* Series() const { return series_; }
  // Nothing at all for the series already held. Otherwise the old series forgets the chart
  // (unless another entry of the same collection still names it: the chart must go on hearing
  // of that series' destruction), the new one learns it, and the chart repaints unless it is
  // loading data.
  void SetSeries(TVRXCustomChartSeries* value);

  TVRXChartMarker* Marker() const { return marker_.get(); }
  TVRXChartLine* Line() const { return line_.get(); }
  TVRXChartBackground* Fill() const { return fill_.get(); }
  // Copy into the owned object, then RefreshParentChart.
  void SetMarker(const TVRXChartMarker* value);
  void SetLine(const TVRXChartLine* value);
  void SetFill(const TVRXChartBackground* value);

  // The collection's RefreshParentChart (when it is a series collection).
  void RefreshParentChart();
  // A marker, line or fill of this entry changed: RefreshParentChart.
  void EntryAttributeChanged() override { RefreshParentChart(); }

 private:
  TVRXCustomChartSeries* series_ = nullptr;  // not owned
  std::unique_ptr<TVRXChartMarker> marker_;
  std::unique_ptr<TVRXChartLine> line_;
  std::unique_ptr<TVRXChartBackground> fill_;
};

// The chart's series collection (SeriesObjects): which series the chart shows, in order.
class TVRXChartSeriesColl : public TCollection {
 public:
  // `owner` is the chart control (GetOwner returns it).
  explicit TVRXChartSeriesColl(TComponent* owner);

  TComponent* OwnerComponent() const { return owner_; }

  TVRXChartSeriesCollectionItem* Items(int index) const {
    return static_cast<TVRXChartSeriesCollectionItem*>(TCollection::Items(index));
  }
  TVRXChartSeriesCollectionItem* GetItem(int index) const { return Items(index); }
  // The framework's item copy (entries define none: EConvertError), then RefreshParentChart.
  void SetItem(int index, const TVRXChartSeriesCollectionItem* item);

  // The framework's add, then RefreshParentChart.
  TVRXChartSeriesCollectionItem* Add();
  // The framework's delete, then RefreshParentChart. The entry's series keeps the chart.
  void Delete(int index);

  // How many entries of the collection name the series (a hashed count: a chart of many
  // thousands of series looks it up at every series' removal).
  int EntriesNaming(const TVRXCustomChartSeries* series) const;

  // The largest number of values over the series of all entries that have one; 0 for none.
  int GetMaxNumberOfValues() const;
  // Unless the owner is a chart loading data (or no chart that shows data): mark its data
  // table changed, repaint it now.
  void RefreshParentChart();

 protected:
  // The inherited hook; then, for an entry that has a series, RefreshParentChart.
  void Update(TCollectionItem* item) override;
  // Keeps EntriesNaming as entries come and go.
  void Notify(TCollectionItem* item, TCollectionNotification action) override;

 private:
  friend class TVRXChartSeriesCollectionItem;
  void CountEntry(const TVRXCustomChartSeries* series, int delta);

  TComponent* owner_;
  std::unordered_map<const TVRXCustomChartSeries*, int> entriesNaming_;  // inserted entries only
};

}  // namespace vrx
