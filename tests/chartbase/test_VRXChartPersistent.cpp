/*
 * Checks how a chart object tells its owner about a change and how it keeps its own changed flag.
 * One parameterized test builds an object for each kind of owner, asks once for a repaint and
 * compares the observer's counters with the expected row. The other two drive a small probe class
 * through its setter, to follow the flag and to swap the owner while the object lives.
 */
#include "chartbase/VRXChartPersistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/CountingObserver.h"

namespace vrx {
namespace {

enum class OwnerKind { Null, Observer, Other };

struct OwnerCase {
  const char* name;
  OwnerKind kind;
  bool attribute;  // TVRXChartSeriesCollectionAttribute instead of the plain base
  // Both counts are totals after a single HighestOwnerRepaint call: an observing owner gets 1 and
  // 0 from the plain base, 1 and 1 from the attribute class.
  int objectChanged;
  int entryAttributeChanged;
};

class HighestOwnerRepaintTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(HighestOwnerRepaintTest, ReachesOnlyAnObservingOwner) {
  const OwnerCase& c = GetParam();
  // Declared before the object, so both possible owners outlive it when the test ends.
  test::CountingObserver observer;
  TPersistent other;
  TPersistent* owner = nullptr;
  switch (c.kind) {
    case OwnerKind::Null:
      owner = nullptr;
      break;
    case OwnerKind::Observer:
      owner = &observer;
      break;
    case OwnerKind::Other:
      owner = &other;
      break;
  }
  std::unique_ptr<TVRXChartPersistent> object =
      c.attribute ? std::make_unique<TVRXChartSeriesCollectionAttribute>(owner)
                  : std::make_unique<TVRXChartPersistent>(owner);
  EXPECT_EQ(object->Owner(), owner);
  object->HighestOwnerRepaint();
  EXPECT_EQ(observer.objectChanged, c.objectChanged);
  EXPECT_EQ(observer.entryAttributeChanged, c.entryAttributeChanged);
  EXPECT_EQ(observer.fontChanged, 0);
  // A repaint request only notifies; it must not mark the object as changed.
  EXPECT_FALSE(object->IsChanged());
}

// The last argument turns each row's name into the test's suffix, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Owners, HighestOwnerRepaintTest,
                         ::testing::Values(OwnerCase{"Null", OwnerKind::Null, false, 0, 0},
                                           OwnerCase{"Observer", OwnerKind::Observer, false, 1, 0},
                                           OwnerCase{"Other", OwnerKind::Other, false, 0, 0},
                                           OwnerCase{"AttributeNull", OwnerKind::Null, true, 0, 0},
                                           OwnerCase{"AttributeObserver", OwnerKind::Observer, true, 1, 1},
                                           OwnerCase{"AttributeOther", OwnerKind::Other, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chart object with a setter following the house pattern, to exercise the protected flag.
class TProbe : public TVRXChartPersistent {
 public:
  using TVRXChartPersistent::TVRXChartPersistent;
  // Does not compare with the old value, so setting the same size again still marks and notifies.
  void SetSize(int value) {
    size_ = value;
    SetChangedFlag(true);
    HighestOwnerRepaint();
  }

 private:
  int size_ = 0;
};

TEST(ChartPersistentTest, ChangedFlagIsSetBySettersAndClearedByNoChanged) {
  TProbe probe(nullptr);
  EXPECT_FALSE(probe.IsChanged());
  probe.SetSize(3);  // without an owner nothing is reported and nothing fails
  EXPECT_TRUE(probe.IsChanged());
  probe.NoChanged();
  EXPECT_FALSE(probe.IsChanged());
}

TEST(ChartPersistentTest, ResetOwnerReportsNothingAndKeepsTheFlag) {
  test::CountingObserver observer;
  TProbe probe(nullptr);
  probe.SetSize(1);
  probe.ResetOwner(&observer);
  EXPECT_EQ(probe.Owner(), &observer);
  EXPECT_TRUE(probe.IsChanged());
  // The change made before the observer was attached is not replayed, so the next setter brings
  // the count to exactly 1.
  EXPECT_EQ(observer.objectChanged, 0);
  probe.SetSize(2);
  EXPECT_EQ(observer.objectChanged, 1);
  // Cleared first, so the check below shows that ResetOwner does not raise the flag either.
  probe.NoChanged();
  probe.ResetOwner(nullptr);
  EXPECT_FALSE(probe.IsChanged());
  // The framework-level owner is never the chart: form-stream paths stay with the holder.
  EXPECT_EQ(probe.GetOwner(), nullptr);
}

}  // namespace
}  // namespace vrx
