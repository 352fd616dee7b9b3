#include "data/VRXChartSeries.h"

#include <algorithm>

#include "chartbase/VRXChartObserver.h"
#include "data/VRXChartSource.h"
#include "data/VRXChartValues.h"
#include "framework/controls/Controls.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXCustomChartSeries, TComponent) {
  using T = TVRXCustomChartSeries;
  p.Prop(
       "About", [](T& s) { return s.About(); }, [](T& s, const std::string& v) { s.SetAbout(v); }, "")
      .Stored(false);
  p.Prop("ChartValuesCollection", &T::ChartValuesCollection);
  p.Prop("SeriesName", &T::SeriesName, &T::SetSeriesName, "");
  // Derived from the lists, which carry their own Count: writing it as well would pad the
  // shorter lists of a series when the form is read back.
  p.Prop("Count", &T::GetCount, &T::SetCount, 0).Stored(false);
}

VRX_PUBLISHED(TVRXChartSeries, TVRXCustomChartSeries) {}

TVRXCustomChartSeries::TVRXCustomChartSeries(TComponent* owner, TVRXObjectClass valuesClass)
    : TVRXCustomComponent(owner), values_(std::make_unique<TVRXChartValuesColl>(this, valuesClass)) {
  // The standard shape of a series: "X Values", then "X Labels".
  auto source = std::make_unique<TVRXXChartSource>(nullptr);
  source->MakeSeriesCompatible(this);
}

TVRXCustomChartSeries::~TVRXCustomChartSeries() {
  NotifyDestroying();
  // Charts still listed here (entries deleted by index keep them) need no repaint from a
  // series that is going away.
  parentCharts_.clear();
  values_.reset();
}

void TVRXCustomChartSeries::SetChartValuesCollection(const TVRXChartValuesColl* value) {
  if (value == values_.get()) return;
  // A trial copy first: the framework's copy clears before it fails on the first item.
  {
    TVRXChartValuesColl trial(nullptr, values_->ValuesClass());
    trial.Assign(value);
  }
  values_->Assign(value);
}

int TVRXCustomChartSeries::GetCount() const { return values_->GetNumberOfValues(); }

void TVRXCustomChartSeries::SetCount(int value) {
  for (int i = 0; i < values_->Count(); ++i) {
    if (TVRXChartValuesBase* list = values_->Items(i)->ChartValues()) list->SetCount(value);
  }
}

void TVRXCustomChartSeries::RefreshChartValuesSettings(TVRXChartValuesBase* /*values*/) {}

void TVRXCustomChartSeries::AddParentChart(TControl* control) {
  if (control == nullptr) return;
  if (std::find(parentCharts_.begin(), parentCharts_.end(), control) != parentCharts_.end()) return;
  parentCharts_.push_back(control);
  FreeNotification(control);
  for (int i = 0; i < values_->Count(); ++i) {
    if (TVRXChartValuesBase* list = values_->Items(i)->ChartValues()) list->AddParentChart(control);
  }
}

void TVRXCustomChartSeries::RemoveParentChart(TControl* control) {
  if (control == nullptr) return;
  auto it = std::find(parentCharts_.begin(), parentCharts_.end(), control);
  if (it == parentCharts_.end()) return;
  RemoveFreeNotification(control);
  parentCharts_.erase(it);
  for (int i = 0; i < values_->Count(); ++i) {
    if (TVRXChartValuesBase* list = values_->Items(i)->ChartValues()) list->RemoveParentChart(control);
  }
}

std::vector<IVRXChartObserver*> TVRXCustomChartSeries::ParentCharts() const {
  std::vector<IVRXChartObserver*> result;
  for (TControl* c : parentCharts_) {
    IVRXChartObserver* chart = ChartObserverOf(c);
    if (chart != nullptr && chart->ShowsData()) result.push_back(chart);
  }
  return result;
}

void TVRXCustomChartSeries::RefreshParentCharts() {
  for (size_t i = 0; i < parentCharts_.size(); ++i) {
    TControl* c = parentCharts_[i];
    IVRXChartObserver* chart = ChartObserverOf(c);
    if (chart != nullptr && chart->ShowsData()) {
      chart->DataChanged();
    } else {
      c->Refresh();
    }
  }
}

void TVRXCustomChartSeries::Notification(TComponent* component, TOperation operation) {
  TVRXCustomComponent::Notification(component, operation);
  // Any listed control that goes is forgotten (not only charts), so no pointer outlives it.
  if (operation == opRemove && component != nullptr) {
    auto it = std::find(parentCharts_.begin(), parentCharts_.end(), component);
    if (it != parentCharts_.end()) RemoveParentChart(*it);
  }
}

void TVRXCustomChartSeries::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TVRXCustomChartSeries*>(source)) {
    SetChartValuesCollection(other->ChartValuesCollection());
    return;
  }
  TVRXCustomComponent::Assign(source);
}

TVRXChartSeries::TVRXChartSeries(TComponent* owner)
    : TVRXCustomChartSeries(owner, VRXObjectClassOf<TVRXChartValues>) {}

TVRXChartSeries::~TVRXChartSeries() { NotifyDestroying(); }

TVRXObjectClass TVRXChartSeries::GetChartValuesClass() const { return VRXObjectClassOf<TVRXChartValues>; }

}  // namespace vrx
