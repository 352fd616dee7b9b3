#include "control/VRXChart.h"

#include "charttypes/VRXChartTypes.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
// Parts written beside this unit; until each one exists the chart is made without it.
#if __has_include("appearance/VRXChartBackground.h")
#include "appearance/VRXChartBackground.h"
#define VRX_CHART_HAS_BACKGROUND 1
#endif
#if __has_include("data/VRXChartData.h") && __has_include("data/VRXChartSeriesCollection.h")
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#define VRX_CHART_HAS_DATA 1
#endif
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom");

namespace {

template <class T>
void DeletePart(T* part) {
  delete part;
}

}  // namespace

VRX_PUBLISHED(TVRXChart, TComponent) {
  using T = TVRXChart;
  p.Prop("Legend", &T::Legend);
#ifdef VRX_CHART_HAS_BACKGROUND
  p.Prop("Background", &T::Background);
  p.Prop("TitleBox", &T::TitleBox);
#endif
#ifdef VRX_CHART_HAS_DATA
  p.Prop("SeriesObjects", &T::SeriesObjects);
#endif
  p.Prop("ChartArea", &T::ChartArea);
  p.Prop("ChartType", &T::ChartType, &T::SetChartType);
  p.Prop("Align", [](T& c) { return c.Align(); }, [](T& c, TAlign v) { c.SetAlign(v); }, alNone);
  p.Prop("ShowHint", [](T& c) { return c.ShowHint(); }, [](T& c, bool v) { c.SetShowHint(v); }, false);
  p.Prop("PopupMenu", [](T& c) { return c.PopupMenu(); }, [](T& c, TComponent* v) { c.SetPopupMenu(v); });
  p.Prop("About", [](T& c) { return c.About(); }, [](T& c, const std::string& v) { c.SetAbout(v); }, "")
      .Stored(false);
}

TVRXChart::TVRXChart(TComponent* owner) : TVRXCustomChart(owner) {
  SetDoubleBuffered(true);
  legend_ = TOwnedPart<TVRXChartLegend>(new TVRXChartLegend(this), &DeletePart<TVRXChartLegend>);
#ifdef VRX_CHART_HAS_BACKGROUND
  background_ = TOwnedPart<TVRXChartBackground>(new TVRXChartBackground(this), &DeletePart<TVRXChartBackground>);
  titleBox_ = TOwnedPart<TVRXChartTitleBox>(new TVRXChartTitleBox(this), &DeletePart<TVRXChartTitleBox>);
#endif
#ifdef VRX_CHART_HAS_DATA
  seriesObjects_ = TOwnedPart<TVRXChartSeriesColl>(new TVRXChartSeriesColl(this), &DeletePart<TVRXChartSeriesColl>);
  data_ = TOwnedPart<TVRXChartData>(new TVRXChartData(this, seriesObjects_.get()), &DeletePart<TVRXChartData>);
#endif
  chartArea_ = TOwnedPart<TVRXChartArea>(new TVRXChartArea(this), &DeletePart<TVRXChartArea>);
  // TODO: hand data_ to the chart area's Y axis once the chart area owns its axes.
}

TVRXChart::~TVRXChart() {
  NotifyDestroying();
  background_.reset();
  titleBox_.reset();
  data_.reset();
  chartArea_.reset();
  seriesObjects_.reset();
  legend_.reset();
}

void TVRXChart::SetLegend(const TVRXChartLegend* value) { legend_->Assign(value); }
void TVRXChart::SetChartArea(const TVRXChartArea* value) { chartArea_->Assign(value); }
#ifdef VRX_CHART_HAS_BACKGROUND
void TVRXChart::SetBackground(const TVRXChartBackground* value) { background_->Assign(value); }
void TVRXChart::SetTitleBox(const TVRXChartTitleBox* value) { titleBox_->Assign(value); }
#endif
#ifdef VRX_CHART_HAS_DATA
void TVRXChart::SetSeriesObjects(const TVRXChartSeriesColl* value) { seriesObjects_->Assign(value); }
#endif

TVRXChartCTAbstract* TVRXChart::ChartType() const { return chartArea_ ? chartArea_->ChartType() : nullptr; }

void TVRXChart::SetChartType(TVRXChartCTAbstract* value) {
  if (TVRXChartCTAbstract* old = ChartType()) RemoveFreeNotification(old);
  chartArea_->SetChartType(value);
  if (TVRXChartCTAbstract* now = ChartType()) FreeNotification(now);
}

void TVRXChart::SetIsLoadingData(bool value) {
  loadingData_ = value;
  if (!value) Refresh();
}

void TVRXChart::SetDataChanged() {
#ifdef VRX_CHART_HAS_DATA
  if (data_) data_->SetChanged();
#endif
}

void TVRXChart::Paint() {
  TVRXCustomChart::Paint();
  Draw();
}

void TVRXChart::Draw() { DrawTo(*Canvas()); }

void TVRXChart::DrawTo(TCanvas& canvas) {
#if defined(VRX_CHART_HAS_BACKGROUND) && defined(VRX_CHART_HAS_DATA)
  data_->Refresh();
  if (titleBox_->IsChanged() || legend_->IsChanged() || background_->IsChanged()) chartArea_->SetChanged();
  TRect r = canvas.ClipRect();
  background_->DrawBackground(canvas, r);
  r = titleBox_->Draw(canvas, r);
  const TRect plot = legend_->SpaceLeftAfter(r, data_.get());
  if (chartArea_->ChartType() != nullptr) chartArea_->DrawChart(canvas, plot, data_.get());
  TRect legendRect;
  legend_->Draw(canvas, r, data_.get(), legendRect);
  titleBox_->NoChanged();
  legend_->NoChanged();
  background_->NoChanged();
  data_->NoChanged();
#else
  (void)canvas;
#endif
}

void TVRXChart::Notification(TComponent* component, TOperation operation) {
  TVRXCustomChart::Notification(component, operation);
  if (operation != opRemove) return;
#ifdef VRX_CHART_HAS_DATA
  if (seriesObjects_) {
    int i = 0;
    while (i < seriesObjects_->Count()) {
      TVRXChartSeriesCollectionItem* entry = seriesObjects_->Items(i);
      if (entry->Series() != nullptr && static_cast<TComponent*>(entry->Series()) == component) {
        entry->SetSeries(nullptr);
        seriesObjects_->Delete(i);
      } else {
        ++i;
      }
    }
  }
#endif
  if (chartArea_ && chartArea_->ChartType() != nullptr &&
      static_cast<TComponent*>(chartArea_->ChartType()) == component)
    chartArea_->SetChartType(nullptr);
}

}  // namespace vrx
