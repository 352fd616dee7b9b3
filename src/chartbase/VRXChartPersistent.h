#pragma once
// The base of every chart object that is not a component: an owner through which changes
// travel up to something that can repaint, and a changed flag that tells the drawing pass
// which cached layouts and renderings must be rebuilt.
#include "framework/classes/VRXBase.h"

namespace vrx {

// The base of chart objects that are not components: an owner told of changes, a changed flag.
class TVRXChartPersistent : public TVRXObject {
 public:
  // The framework-level owner (TVRXObject's) stays null; the chart owner is kept apart.
  explicit TVRXChartPersistent(TPersistent* owner);

  // The object changes are reported to (not owned; may be null).
  TPersistent* Owner() const { return owner_; }
  // Re-points the owner (composites: their parts' too). Reports nothing and leaves the
  // changed flag alone.
  virtual void ResetOwner(TPersistent* owner) { owner_ = owner; }

  // Reports a change upwards: an owner that observes chart objects (the chart control, or a
  // chart type passing it on to the chart it is attached to) hears ObjectChanged; any other
  // owner (or none) swallows it.
  virtual void HighestOwnerRepaint();
  // Non-const: composite objects fold their parts' flags into their own when asked.
  virtual bool IsChanged();
  virtual void NoChanged();

 protected:
  // For setters that move or resize their holder.
  void SetChangedFlag(bool value) { changed_ = value; }
  bool ChangedFlag() const { return changed_; }

 private:
  TPersistent* owner_;
  bool changed_ = false;
};

// The base of attribute objects (line, fill, marker) that also serve inside series entries:
// an entry owner hears EntryAttributeChanged besides, and refreshes its chart at once.
class TVRXChartSeriesCollectionAttribute : public TVRXChartPersistent {
 public:
  using TVRXChartPersistent::TVRXChartPersistent;
  void HighestOwnerRepaint() override;
};

}  // namespace vrx
