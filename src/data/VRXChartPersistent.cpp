/*
 * Passes a change in a chart object up its owner chain until a chart control is invalidated;
 * attributes held by a series entry also have that entry refresh its chart.
 */
#include "data/VRXChartPersistent.h"

#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"

#include "data/VRXChartSeriesCollection.h"

namespace vrx {

TVRXChartPersistent::TVRXChartPersistent(TPersistent* owner) : TVRXObject(nullptr), owner_(owner) {}

void TVRXChartPersistent::HighestOwnerRepaint() {
  if (owner_ == nullptr) return;
  if (auto* chart = dynamic_cast<TVRXCustomChart*>(owner_)) {
    chart->Invalidate();
  } else if (auto* chartType = dynamic_cast<TVRXChartCTAbstract*>(owner_)) {
    chartType->HighestOwnerRepaint();
  }
}

bool TVRXChartPersistent::IsChanged() { return changed_; }

void TVRXChartPersistent::NoChanged() { changed_ = false; }

void TVRXChartSeriesCollectionAttribute::HighestOwnerRepaint() {
  TVRXChartPersistent::HighestOwnerRepaint();
  // An entry is neither chart nor chart type, so the base call does nothing for it and the entry
  // must be asked here.
  if (auto* entry = dynamic_cast<TVRXChartSeriesCollectionItem*>(Owner())) entry->RefreshParentChart();
}

}  // namespace vrx
