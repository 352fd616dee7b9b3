/*
 * Gives a series the named lists a chart source works with, and holds the series a source is set
 * to. MakeSeriesCompatible passes each needed list through EnsureChartValuesExist, while
 * IsCompatibleWithSeries only looks and changes nothing. The XY source handles the X lists through
 * its base class and then its own Y lists.
 */
#include "data/VRXChartSource.h"

#include "data/VRXChartSeries.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartSourceType, "cstXSource", "cstXYSource", "cstXYZSource", "cstOHLCSource");

VRX_PUBLISHED(TVRXCustomChartSource, TComponent) {
  using T = TVRXCustomChartSource;
  p.Prop("Series", &T::Series, &T::SetSeries);
}

VRX_PUBLISHED(TVRXXChartSource, TVRXCustomChartSource) {}
VRX_PUBLISHED(TVRXXYChartSource, TVRXXChartSource) {}

// Repeating a call with the same name and type changes nothing, so values already in a matching
// list survive.
void EnsureChartValuesExist(TVRXCustomChartSeries* series, const std::string& name,
                            TVRXChartValueType valueType) {
  if (series == nullptr) return;
  TVRXChartValuesColl* coll = series->ChartValuesCollection();
  TVRXChartValuesCollectionItem* item = coll->GetItemByName(name);
  if (item == nullptr) {
    TVRXChartValuesBase* list = coll->Add()->ChartValues();
    if (list == nullptr) return;  // a collection without a value-list class
    list->SetName(name);
    list->SetCaption(name);
    list->SetValueType(valueType);
    return;
  }
  TVRXChartValuesBase* list = item->ChartValues();
  if (list->GetValueType() != valueType) {
    list->SetValueType(valueType);
    // Values entered under the old type are dropped: a label list of 5 retyped to cvtNumber ends
    // with Count 0.
    list->SetCount(0);
  }
}

TVRXCustomChartSource::TVRXCustomChartSource(TComponent* owner) : TVRXCustomComponent(owner) {}

TVRXCustomChartSource::~TVRXCustomChartSource() { NotifyDestroying(); }

void TVRXCustomChartSource::SetSeries(TVRXCustomChartSeries* value) {
  if (value == series_) return;
  // The old series' notice is withdrawn while its pointer is still held.
  if (series_ != nullptr) RemoveFreeNotification(series_);
  series_ = value;
  if (series_ != nullptr) FreeNotification(series_);
}

void TVRXCustomChartSource::Notification(TComponent* component, TOperation operation) {
  TVRXCustomComponent::Notification(component, operation);
  // Notices about other components leave the held series alone; its own removal clears the pointer
  // before it can dangle.
  if (operation == opRemove && component != nullptr && component == series_) series_ = nullptr;
}

TVRXChartValuesBase* TVRXCustomChartSource::ListOf(const char* name) const {
  // Looked up by name on each call, so the result follows a change of series or lists.
  return series_ != nullptr ? series_->ChartValuesCollection()->ValuesByName(name) : nullptr;
}

TVRXXChartSource::TVRXXChartSource(TComponent* owner) : TVRXCustomChartSource(owner) {}

TVRXXChartSource::~TVRXXChartSource() { NotifyDestroying(); }

bool TVRXXChartSource::HoldsXLists(const TVRXCustomChartSeries* series) {
  if (series == nullptr) return false;
  const TVRXChartValuesColl* coll = series->ChartValuesCollection();
  // Names alone decide: a list of the right name but another value type still passes here.
  return coll->Contains(kXValuesName) && coll->Contains(kXLabelsName);
}

bool TVRXXChartSource::IsCompatibleWithSeries(TVRXCustomChartSeries* series) const {
  return HoldsXLists(series);
}

void TVRXXChartSource::MakeSeriesCompatible(TVRXCustomChartSeries* series) {
  if (series == nullptr) return;
  // On a series without lists this order puts the values at index 0 and the labels at index 1.
  EnsureChartValuesExist(series, kXValuesName, cvtNumber);
  EnsureChartValuesExist(series, kXLabelsName, cvtLabel);
}

TVRXXYChartSource::TVRXXYChartSource(TComponent* owner) : TVRXXChartSource(owner) {}

TVRXXYChartSource::~TVRXXYChartSource() { NotifyDestroying(); }

bool TVRXXYChartSource::IsCompatibleWithSeries(TVRXCustomChartSeries* series) const {
  // The base test is false for a null series, so the dereference below needs no check of its own.
  if (!TVRXXChartSource::IsCompatibleWithSeries(series)) return false;
  const TVRXChartValuesColl* coll = series->ChartValuesCollection();
  return coll->Contains(kYValuesName) && coll->Contains(kYLabelsName);
}

void TVRXXYChartSource::MakeSeriesCompatible(TVRXCustomChartSeries* series) {
  if (series == nullptr) return;
  TVRXXChartSource::MakeSeriesCompatible(series);
  EnsureChartValuesExist(series, kYValuesName, cvtNumber);
  EnsureChartValuesExist(series, kYLabelsName, cvtLabel);
}

}  // namespace vrx
