/*
 * Reports go one step up: each looks at the current owner afresh, so a ResetOwner counts from the
 * next report on.
 */
#include "chartbase/VRXChartPersistent.h"

#include "chartbase/VRXChartObserver.h"

namespace vrx {

TVRXChartPersistent::TVRXChartPersistent(TPersistent* owner) : TVRXObject(nullptr), owner_(owner) {}

void TVRXChartPersistent::HighestOwnerRepaint() {
  if (IVRXChartObserver* observer = ChartObserverOf(owner_)) observer->ObjectChanged();
}

bool TVRXChartPersistent::IsChanged() { return changed_; }

void TVRXChartPersistent::NoChanged() { changed_ = false; }

void TVRXChartSeriesCollectionAttribute::HighestOwnerRepaint() {
  // The base notice goes first, so an observing owner hears ObjectChanged before
  // EntryAttributeChanged.
  TVRXChartPersistent::HighestOwnerRepaint();
  if (IVRXChartObserver* observer = ChartObserverOf(Owner())) observer->EntryAttributeChanged();
}

}  // namespace vrx
