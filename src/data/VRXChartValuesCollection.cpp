/*
 * Gives each collection item its own value list, finds lists by name, sizes them together and
 * passes changes on to the owning series' charts. An item's constructor asks its collection for
 * the value-list class and builds the list from it, so the list exists before the item is
 * inserted. Name lookups go through ItemIndexByName. Changes reach the charts through
 * RefreshParentChart, called directly or from the Update hook that TCollection runs; when the
 * owner is no series, it does nothing.
 */
#include "data/VRXChartValuesCollection.h"

#include <utility>
#include <vector>

#include "chartbase/VRXChartObserver.h"
#include "data/VRXChartSeries.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartValuesType, "cvtMemory", "cvtDB", "cvtXML");

VRX_PUBLISHED(TVRXChartValuesCollectionItem, TPersistent) {
  p.Prop("ChartValues", &TVRXChartValuesCollectionItem::ChartValues);
}

TVRXChartValuesCollectionItem::TVRXChartValuesCollectionItem(TCollection* collection)
    : TCollectionItem(collection) {
  if (auto* coll = dynamic_cast<TVRXChartValuesColl*>(collection)) {
    if (TVRXObjectClass cls = coll->ValuesClass()) {
      // The unique_ptr holds the new object until the cast has shown its type: one that is no
      // TVRXChartValuesBase is freed here, and the item stays without a list.
      std::unique_ptr<TVRXObject> made(cls(coll->Owner()));
      if (auto* list = dynamic_cast<TVRXChartValuesBase*>(made.get())) {
        made.release();
        values_.reset(list);
      }
    }
  }
}

TVRXChartValuesCollectionItem::~TVRXChartValuesCollectionItem() = default;

void TVRXChartValuesCollectionItem::SetChartValues(const TVRXChartValuesBase* value) {
  if (values_) values_->Assign(value);
}

TVRXChartValuesColl::TVRXChartValuesColl(TComponent* owner, TVRXObjectClass valuesClass)
    : TVRXCollection(owner, ItemClassOf<TVRXChartValuesCollectionItem>), valuesClass_(valuesClass) {}

void TVRXChartValuesColl::SetItem(int index, const TVRXChartValuesCollectionItem* item) {
  SetItems(index, item);
  RefreshParentChart();
}

TVRXChartValuesCollectionItem* TVRXChartValuesColl::GetItemByName(const std::string& name) const {
  const int i = ItemIndexByName(name);
  return i >= 0 ? Items(i) : nullptr;
}

int TVRXChartValuesColl::ItemIndexByName(const std::string& name) const {
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    // Items without a list are skipped, so an index found here always leads ValuesByName to a
    // non-null list.
    const TVRXChartValuesBase* list = Items(i)->ChartValues();
    if (list != nullptr && list->GetName() == name) return i;
  }
  return -1;
}

TVRXChartValuesBase* TVRXChartValuesColl::ValuesByName(const std::string& name) const {
  const int i = ItemIndexByName(name);
  return i >= 0 ? Items(i)->ChartValues() : nullptr;
}

void TVRXChartValuesColl::SetItemByName(const std::string& name, const TVRXChartValuesCollectionItem* item) {
  const int i = ItemIndexByName(name);
  if (i >= 0) SetItems(i, item);
}

int TVRXChartValuesColl::GetNumberOfValues() const {
  int result = 0;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    if (const TVRXChartValuesBase* list = Items(i)->ChartValues())
      result = std::max(result, list->GetCount());
  }
  return result;
}

void TVRXChartValuesColl::SetNumberOfValues(int value) {
  // The flags are saved before the first SetCount and written back after the last, so each chart
  // ends in the state it started with. When the owner is no series, the vector stays empty and
  // only the counts change.
  std::vector<std::pair<IVRXChartObserver*, bool>> flags;
  if (auto* series = dynamic_cast<TVRXCustomChartSeries*>(Owner())) {
    for (IVRXChartObserver* chart : series->ParentCharts()) flags.emplace_back(chart, chart->LoadingData());
  }
  for (int i = 0; i < Count(); ++i) {
    if (TVRXChartValuesBase* list = Items(i)->ChartValues()) list->SetCount(value);
  }
  for (const auto& [chart, loading] : flags) chart->SetLoadingData(loading);
}

TVRXChartValuesCollectionItem* TVRXChartValuesColl::Add() {
  auto* item = static_cast<TVRXChartValuesCollectionItem*>(TCollection::Add());
  // Runs even inside an open update batch, while TCollection holds back its own report.
  RefreshParentChart();
  return item;
}

void TVRXChartValuesColl::Delete(int index) {
  TCollection::Delete(index);
  RefreshParentChart();
}

void TVRXChartValuesColl::SetChartValuesType(TVRXChartValuesType value) {
  chartValuesType_ = value;
  RefreshParentChart();
}

void TVRXChartValuesColl::RefreshParentChart() {
  if (auto* series = dynamic_cast<TVRXCustomChartSeries*>(Owner())) series->RefreshParentCharts();
}

void TVRXChartValuesColl::Update(TCollectionItem* item) {
  TVRXCollection::Update(item);
  RefreshParentChart();
}

}  // namespace vrx
