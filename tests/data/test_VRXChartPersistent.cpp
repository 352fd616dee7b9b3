#include "data/VRXChartPersistent.h"

#include <gtest/gtest.h>

#include <memory>

#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/controls/Application.h"

namespace vrx {
namespace {

// A chart control with a surface, so that invalidation queues a paint we can observe.
struct ShownChart {
  TVRXCustomChart chart{nullptr};
  ShownChart() {
    chart.SetBounds(0, 0, 20, 20);
    chart.HandleNeeded();
    Application().ProcessMessages();
  }
  // Paints run by the message loop since the last call.
  int64_t PaintsAfterLoop() {
    const int64_t before = chart.PaintCount();
    Application().ProcessMessages();
    return chart.PaintCount() - before;
  }
};

enum class OwnerKind { Null, Chart, AttachedChartType, DetachedChartType, Other };

struct OwnerCase {
  const char* name;
  OwnerKind kind;
  bool attribute;  // TVRXChartSeriesCollectionAttribute instead of the plain base
  int64_t paints;
};

class HighestOwnerRepaintTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(HighestOwnerRepaintTest, ReachesOnlyARepaintingOwner) {
  const OwnerCase& c = GetParam();
  ShownChart shown;
  TVRXChartCTAbstract chartType(nullptr);
  TVRXChartArea area(&shown.chart);
  TPersistent* owner = nullptr;
  switch (c.kind) {
    case OwnerKind::Null:
      owner = nullptr;
      break;
    case OwnerKind::Chart:
      owner = &shown.chart;
      break;
    case OwnerKind::AttachedChartType:
      area.SetChartType(&chartType);
      owner = &chartType;
      break;
    case OwnerKind::DetachedChartType:
      owner = &chartType;
      break;
    case OwnerKind::Other:
      owner = &area;
      break;
  }
  shown.PaintsAfterLoop();  // attaching repaints; start from a quiet chart

  std::unique_ptr<TVRXChartPersistent> object =
      c.attribute ? std::make_unique<TVRXChartSeriesCollectionAttribute>(owner)
                  : std::make_unique<TVRXChartPersistent>(owner);
  EXPECT_EQ(object->Owner(), owner);
  object->HighestOwnerRepaint();
  // Invalidation only: nothing is painted before the message loop runs.
  EXPECT_EQ(shown.chart.PaintPending(), c.paints > 0);
  EXPECT_EQ(shown.PaintsAfterLoop(), c.paints);
  EXPECT_FALSE(object->IsChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, HighestOwnerRepaintTest,
    ::testing::Values(OwnerCase{"Null", OwnerKind::Null, false, 0},
                      OwnerCase{"Chart", OwnerKind::Chart, false, 1},
                      OwnerCase{"AttachedChartType", OwnerKind::AttachedChartType, false, 1},
                      OwnerCase{"DetachedChartType", OwnerKind::DetachedChartType, false, 0},
                      OwnerCase{"Other", OwnerKind::Other, false, 0},
                      OwnerCase{"AttributeNull", OwnerKind::Null, true, 0},
                      OwnerCase{"AttributeChart", OwnerKind::Chart, true, 1},
                      OwnerCase{"AttributeChartType", OwnerKind::AttachedChartType, true, 1},
                      OwnerCase{"AttributeOther", OwnerKind::Other, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A chart object with a setter following the house pattern, to exercise the protected flag.
class TProbe : public TVRXChartPersistent {
 public:
  using TVRXChartPersistent::TVRXChartPersistent;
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
  probe.SetSize(3);  // without an owner nothing is repainted and nothing fails
  EXPECT_TRUE(probe.IsChanged());
  probe.NoChanged();
  EXPECT_FALSE(probe.IsChanged());
}

TEST(ChartPersistentTest, ResetOwnerReportsNothingAndKeepsTheFlag) {
  ShownChart shown;
  TProbe probe(nullptr);
  probe.SetSize(1);
  probe.ResetOwner(&shown.chart);
  EXPECT_EQ(probe.Owner(), &shown.chart);
  EXPECT_TRUE(probe.IsChanged());
  EXPECT_FALSE(shown.chart.PaintPending());
  probe.NoChanged();
  probe.ResetOwner(nullptr);
  EXPECT_FALSE(probe.IsChanged());
  // The framework-level owner is never the chart: form-stream paths stay with the holder.
  EXPECT_EQ(probe.GetOwner(), nullptr);
}

TEST(ChartPersistentTest, ChartWithoutSurfaceTakesRepaintRequestsHarmlessly) {
  TVRXCustomChart chart(nullptr);
  TProbe probe(&chart);
  probe.SetSize(2);
  EXPECT_FALSE(chart.PaintPending());
  Application().ProcessMessages();
  EXPECT_EQ(chart.PaintCount(), 0);
}

TEST(ChartPersistentTest, ChartTypeMovedToAnotherChartRepaintsOnlyThatOne) {
  ShownChart first;
  ShownChart second;
  TVRXChartCTAbstract chartType(nullptr);
  TVRXChartArea areaA(&first.chart);
  TVRXChartArea areaB(&second.chart);
  TVRXChartPersistent part(&chartType);
  areaA.SetChartType(&chartType);
  areaA.SetChartType(nullptr);
  areaB.SetChartType(&chartType);
  Application().ProcessMessages();
  part.HighestOwnerRepaint();
  EXPECT_FALSE(first.chart.PaintPending());
  EXPECT_TRUE(second.chart.PaintPending());
  Application().ProcessMessages();
}

// An attribute of a series entry refreshes the chart at once (a paint now, not later) unless
// the chart is loading data; the plain base with the same owner swallows the change.
TEST(ChartPersistentTest, SeriesEntryOwnerRefreshesTheChartAtOnce) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 20, 20);
  chart.HandleNeeded();
  TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
  Application().ProcessMessages();
  TVRXChartSeriesCollectionAttribute attribute(entry);
  TVRXChartPersistent plain(entry);

  int64_t before = chart.PaintCount();
  plain.HighestOwnerRepaint();
  EXPECT_EQ(chart.PaintCount(), before);
  EXPECT_FALSE(chart.PaintPending());
  attribute.HighestOwnerRepaint();
  EXPECT_EQ(chart.PaintCount(), before + 1);

  chart.SetIsLoadingData(true);
  before = chart.PaintCount();
  attribute.HighestOwnerRepaint();
  EXPECT_EQ(chart.PaintCount(), before);
  EXPECT_FALSE(chart.Data()->IsChanged());
  chart.SetIsLoadingData(false);
  EXPECT_EQ(chart.PaintCount(), before + 1);
}

}  // namespace
}  // namespace vrx
