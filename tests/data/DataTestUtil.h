#pragma once
// Small fixtures of the data-model tests: a chart that shows data and really paints (so
// paints can be counted) and series filled from plain value lists.
#include <initializer_list>
#include <memory>
#include <string>

#include "chartbase/VRXChartObserver.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValues.h"
#include "framework/controls/Application.h"
#include "framework/controls/VRXControls.h"
#include "framework/core/Variant.h"

namespace vrx::test {

// The chart of the floors below the chart control: a control with a series collection and a
// data table that answers the chart objects' notices as the chart control does (a change
// invalidates, a font change repaints, a data change marks the table and repaints at once,
// the loading-data flag holds back the series collection's reports) and paints the table as
// the control's pipeline does (the extremes recomputed, the changed flag cleared at the end).
// What the chart control does beyond that (entries of a destroyed series removed, drawing)
// is tested with the control.
class DataChart : public TVRXCustomControl, public IVRXChartObserver {
 public:
  explicit DataChart(TComponent* owner)
      : TVRXCustomControl(owner),
        seriesObjects_(std::make_unique<TVRXChartSeriesColl>(this)),
        data_(std::make_unique<TVRXChartData>(this, seriesObjects_.get())) {}
  ~DataChart() override {
    NotifyDestroying();
    data_.reset();
    seriesObjects_.reset();
  }

  TVRXChartSeriesColl* SeriesObjects() const { return seriesObjects_.get(); }
  void SetSeriesObjects(const TVRXChartSeriesColl* value) { seriesObjects_->Assign(value); }
  TVRXChartData* Data() const { return data_.get(); }
  bool IsLoadingData() const { return loadingData_; }
  void SetIsLoadingData(bool value) {
    loadingData_ = value;
    if (!value) Refresh();
  }

  void ObjectChanged() override { Invalidate(); }
  void FontChanged() override { Repaint(); }
  bool ShowsData() const override { return true; }
  void DataChanged() override {
    data_->SetChanged();
    Refresh();
  }
  bool LoadingData() const override { return loadingData_; }
  void SetLoadingData(bool value) override { SetIsLoadingData(value); }

 protected:
  void Paint() override {
    TVRXCustomControl::Paint();
    data_->Refresh();
    data_->NoChanged();
  }

 private:
  std::unique_ptr<TVRXChartSeriesColl> seriesObjects_;
  std::unique_ptr<TVRXChartData> data_;
  bool loadingData_ = false;
};

// A chart with a surface: Refresh paints it, and PaintCount() counts the paints.
inline std::unique_ptr<DataChart> MakePaintingChart() {
  auto chart = std::make_unique<DataChart>(nullptr);
  chart->SetBounds(0, 0, 40, 30);
  chart->HandleNeeded();
  Application().ProcessMessages();  // the first paint a new surface asks for
  return chart;
}

// The list `name` of a series (nullptr when missing).
inline TVRXChartValuesBase* List(const TVRXCustomChartSeries& s, const std::string& name) {
  return s.ChartValuesCollection()->ValuesByName(name);
}

inline void Fill(TVRXChartValuesBase* list, std::initializer_list<Variant> values) {
  int i = 0;
  for (const Variant& v : values) list->SetValues(i++, v);
}

// Adds an entry showing `series` to the chart (this one or the chart control).
template <class Chart>
TVRXChartSeriesCollectionItem* Show(Chart& chart, TVRXCustomChartSeries* series) {
  TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
  entry->SetSeries(series);
  return entry;
}

}  // namespace vrx::test
