#pragma once
// What the chart objects below the chart control tell or ask the chart they belong to. The
// chart control implements it; so do the two relays on the way up: a chart type passes its
// objects' changes on to the chart it is attached to, and a series entry refreshes its chart
// when one of its attributes changes. Chart objects find it through their owner, so no floor
// below the control names the control's classes.
//
// Every notice is optional to act on: the defaults ignore it, and each implementer overrides
// the ones it answers (the chart base only ObjectChanged; the chart control, which holds the
// fonts and the data table, the rest).
#include "framework/classes/Persistent.h"

namespace vrx {

// The notices a chart object sends the chart it belongs to (changed, font changed, data changed).
class IVRXChartObserver {
 public:
  // A chart object's property changed (HighestOwnerRepaint): paint again later.
  virtual void ObjectChanged() {}
  // A line, fill or marker of a series entry changed: paint again now.
  virtual void EntryAttributeChanged() {}
  // One of the chart's fonts changed: paint again now.
  virtual void FontChanged() {}

  // Whether this is a chart that shows series through a data table: only such charts are
  // told of value and series changes, and only they keep a loading-data flag.
  virtual bool ShowsData() const { return false; }
  // The series data shown changed: the data table is marked changed, the chart paints now.
  virtual void DataChanged() {}
  // While true, changes reported through the chart's series collection are ignored.
  virtual bool LoadingData() const { return false; }
  // Setting it back to false paints the chart now.
  virtual void SetLoadingData(bool /*value*/) {}

 protected:
  IVRXChartObserver() = default;
  IVRXChartObserver(const IVRXChartObserver&) = default;
  IVRXChartObserver& operator=(const IVRXChartObserver&) = default;
  // Never deleted through the interface: the implementers are components and collection items.
  ~IVRXChartObserver() = default;
};

// The observer an owner is (nullptr for none, or for an owner that is no observer).
inline IVRXChartObserver* ChartObserverOf(TObject* owner) { return dynamic_cast<IVRXChartObserver*>(owner); }

}  // namespace vrx
