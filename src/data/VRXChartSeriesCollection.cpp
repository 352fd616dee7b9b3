/*
 * Connects a chart with the series it shows. Giving an entry a series registers the chart with
 * that series and withdraws it from the old one, unless another entry still names the old one. To
 * answer that without a scan, the collection keeps a tally of entries per series, adjusted by
 * SetSeries, the collection's notifications and the entry destructor, so that an inserted entry is
 * counted once. Setters, adding and deleting end in RefreshParentChart, which passes the change on
 * to the owning chart.
 */
#include "data/VRXChartSeriesCollection.h"

#include <algorithm>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "framework/controls/Controls.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartSeriesCollectionItem, TPersistent) {
  using T = TVRXChartSeriesCollectionItem;
  p.Prop("Series", &T::Series, &T::SetSeries);
  p.Prop("Marker", &T::Marker);
  p.Prop("Line", &T::Line);
  p.Prop("Fill", &T::Fill);
}

TVRXChartSeriesCollectionItem::TVRXChartSeriesCollectionItem(TCollection* collection)
    : TCollectionItem(collection),
      marker_(std::make_unique<TVRXChartMarker>(this)),
      line_(std::make_unique<TVRXChartLine>(this)),
      fill_(std::make_unique<TVRXChartBackground>(this)) {}

TVRXChartSeriesCollectionItem::~TVRXChartSeriesCollectionItem() {
  // An entry deleted while in the list leaves it only in the base destructor, when the
  // collection can no longer see its series: it is uncounted here.
  if (auto* coll = Inserted() ? dynamic_cast<TVRXChartSeriesColl*>(Collection()) : nullptr)
    coll->CountEntry(series_, -1);
  // Left alone, the members would be destroyed in reverse order of declaration; the resets make it
  // marker, line, fill.
  marker_.reset();
  line_.reset();
  fill_.reset();
}

void TVRXChartSeriesCollectionItem::SetSeries(TVRXCustomChartSeries* value) {
  if (value == series_) return;
  TCollection* coll = Collection();
  // Stays null when the collection's owner is no control; the series ignores a null chart when
  // adding and removing.
  auto* chart = coll != nullptr ? dynamic_cast<TControl*>(coll->GetOwner()) : nullptr;
  // Only an entry in the list is counted (an entry made for the collection is not yet).
  auto* counted = Inserted() ? dynamic_cast<TVRXChartSeriesColl*>(coll) : nullptr;
  if (series_ != nullptr) {
    // This entry leaves the tally before the question below, or it would find itself. With two
    // entries naming the series the count goes from 2 to 1 and the chart stays registered; with
    // one it reaches 0 and the chart is withdrawn.
    if (counted != nullptr) counted->CountEntry(series_, -1);
    bool namedElsewhere = false;
    if (auto* entries = dynamic_cast<TVRXChartSeriesColl*>(coll)) {
      namedElsewhere = entries->EntriesNaming(series_) > 0;
    } else if (coll != nullptr) {
      // Another kind of collection has no tally, so its items are searched; the cast relies on
      // them being entries of this class.
      for (int i = 0; i < coll->Count() && !namedElsewhere; ++i) {
        auto* other = static_cast<TVRXChartSeriesCollectionItem*>(coll->Items(i));
        namedElsewhere = other != this && other->series_ == series_;
      }
    }
    if (!namedElsewhere) series_->RemoveParentChart(chart);
  }
  series_ = value;
  if (series_ != nullptr) {
    series_->AddParentChart(chart);
    if (counted != nullptr) counted->CountEntry(series_, +1);
  }
  RefreshParentChart();
}

void TVRXChartSeriesCollectionItem::SetMarker(const TVRXChartMarker* value) {
  marker_->Assign(value);
  RefreshParentChart();
}

void TVRXChartSeriesCollectionItem::SetLine(const TVRXChartLine* value) {
  line_->Assign(value);
  RefreshParentChart();
}

void TVRXChartSeriesCollectionItem::SetFill(const TVRXChartBackground* value) {
  fill_->Assign(value);
  RefreshParentChart();
}

void TVRXChartSeriesCollectionItem::RefreshParentChart() {
  if (auto* coll = dynamic_cast<TVRXChartSeriesColl*>(Collection())) coll->RefreshParentChart();
}

TVRXChartSeriesColl::TVRXChartSeriesColl(TComponent* owner)
    : TCollection(ItemClassOf<TVRXChartSeriesCollectionItem>, owner), owner_(owner) {}

void TVRXChartSeriesColl::SetItem(int index, const TVRXChartSeriesCollectionItem* item) {
  SetItems(index, item);
  RefreshParentChart();
}

TVRXChartSeriesCollectionItem* TVRXChartSeriesColl::Add() {
  auto* item = static_cast<TVRXChartSeriesCollectionItem*>(TCollection::Add());
  RefreshParentChart();
  return item;
}

void TVRXChartSeriesColl::Delete(int index) {
  TCollection::Delete(index);
  RefreshParentChart();
}

int TVRXChartSeriesColl::EntriesNaming(const TVRXCustomChartSeries* series) const {
  // A lookup with find, because indexing the map would insert a zero count for each series asked
  // about.
  const auto it = entriesNaming_.find(series);
  return it == entriesNaming_.end() ? 0 : it->second;
}

void TVRXChartSeriesColl::CountEntry(const TVRXCustomChartSeries* series, int delta) {
  if (series == nullptr) return;
  // A series new to the map starts at 0, and its key is erased once the count is back at 0, so the
  // keys are just the series that inserted entries name.
  int& count = entriesNaming_[series];
  count += delta;
  if (count <= 0) entriesNaming_.erase(series);
}

void TVRXChartSeriesColl::Notify(TCollectionItem* item, TCollectionNotification action) {
  TCollection::Notify(item, action);
  // An entry that is no longer whole (see the destructor) was uncounted already.
  auto* entry = dynamic_cast<TVRXChartSeriesCollectionItem*>(item);
  if (entry == nullptr) return;
  // An entry may have received its series before it was inserted; SetSeries left it uncounted
  // then, and it is counted here.
  if (action == cnAdded) CountEntry(entry->Series(), +1);
  if (action == cnExtracting) CountEntry(entry->Series(), -1);
}

int TVRXChartSeriesColl::GetMaxNumberOfValues() const {
  int result = 0;
  const int n = Count();
  for (int i = 0; i < n; ++i) {
    if (const TVRXCustomChartSeries* s = Items(i)->Series())
      result = std::max(result, s->ChartValuesCollection()->GetNumberOfValues());
  }
  return result;
}

void TVRXChartSeriesColl::RefreshParentChart() {
  IVRXChartObserver* chart = ChartObserverOf(owner_);
  if (chart == nullptr || !chart->ShowsData() || chart->LoadingData()) return;
  chart->DataChanged();
}

void TVRXChartSeriesColl::Update(TCollectionItem* item) {
  TCollection::Update(item);
  // A null item gives a null entry, so it gets the inherited step only.
  auto* entry = dynamic_cast<TVRXChartSeriesCollectionItem*>(item);
  if (entry != nullptr && entry->Series() != nullptr) RefreshParentChart();
}

}  // namespace vrx
