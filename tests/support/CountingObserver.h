#pragma once
// An owner that observes chart objects and counts each notice they send it: the floors below
// the chart control test what their objects report against it (the control's answers to the
// notices are tested with the control).
#include "chartbase/VRXChartObserver.h"
#include "framework/classes/Persistent.h"

namespace vrx::test {

class CountingObserver : public TPersistent, public IVRXChartObserver {
 public:
  void ObjectChanged() override { ++objectChanged; }
  void EntryAttributeChanged() override { ++entryAttributeChanged; }
  void FontChanged() override { ++fontChanged; }

  int objectChanged = 0;
  int entryAttributeChanged = 0;
  int fontChanged = 0;
};

}  // namespace vrx::test
