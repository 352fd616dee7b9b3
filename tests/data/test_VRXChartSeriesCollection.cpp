/*
 * Follows changes to a chart's series entries through to the paints they cause. An entry links a
 * series to the chart and owns a marker, a line and a fill that report to it. Changes to an entry
 * paint at once, or are gathered into one paint when the chart's loading flag is cleared. The
 * tests take the paint count, make a change and compare, while a paint handler records whether the
 * data table was marked as changed by then.
 */
#include "data/VRXChartSeriesCollection.h"

#include <gtest/gtest.h>

#include <functional>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "data/DataTestUtil.h"
#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

// The chart may already have painted during set-up, so tests compare paint counts with one taken
// beforehand and not with zero.
class SeriesCollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = test::MakePaintingChart();
    // What the data table's flag says when a paint begins (DrawTo clears it at the end).
    chart->OnPaint = [this](TObject*) { changedAtPaint = chart->Data()->IsChanged(); };
  }
  int64_t Paints() const { return chart->PaintCount(); }
  TVRXChartSeriesColl* coll() const { return chart->SeriesObjects(); }

  std::unique_ptr<test::DataChart> chart;
  // Holds what the latest paint saw. Reset it before a change, or a value from an earlier paint
  // can pass for the new one.
  bool changedAtPaint = false;
};

TEST_F(SeriesCollTest, AnEntryOwnsMarkerLineAndFill) {
  TVRXChartSeriesCollectionItem* e = coll()->Add();
  ASSERT_NE(e->Marker(), nullptr);
  ASSERT_NE(e->Line(), nullptr);
  ASSERT_NE(e->Fill(), nullptr);
  EXPECT_EQ(e->Marker()->Owner(), e);
  EXPECT_EQ(e->Line()->Owner(), e);
  EXPECT_EQ(e->Fill()->Owner(), e);
  EXPECT_EQ(e->Series(), nullptr);
  EXPECT_EQ(coll()->GetOwner(), chart.get());
}

TEST_F(SeriesCollTest, SettingTheSeriesItHasDoesNothing) {
  TVRXChartSeries s(nullptr);
  TVRXChartSeriesCollectionItem* e = test::Show(*chart, &s);
  ASSERT_EQ(s.ParentCharts().size(), 1u);
  // Taken after Show, because giving the entry its series repaints too.
  const int64_t n = Paints();
  e->SetSeries(&s);
  EXPECT_EQ(Paints(), n);
  EXPECT_EQ(s.ParentCharts().size(), 1u);
}

TEST_F(SeriesCollTest, SetSeriesMovesTheChartBetweenSeriesAndRepaints) {
  TVRXChartSeries a(nullptr), b(nullptr);
  TVRXChartSeriesCollectionItem* e = test::Show(*chart, &a);
  chart->Data()->NoChanged();
  const int64_t n = Paints();
  e->SetSeries(&b);
  EXPECT_EQ(Paints(), n + 1);
  EXPECT_TRUE(a.ParentCharts().empty());
  ASSERT_EQ(b.ParentCharts().size(), 1u);
  test::List(b, "X Values")->SetValues(0, Variant(1));
  // One paint for the move and one for this write: n + 2 shows that b now reaches the chart.
  EXPECT_EQ(Paints(), n + 2);
}

TEST_F(SeriesCollTest, TenEntriesAddedWhileLoadingRepaintOnceWhenTheFlagIsCleared) {
  TVRXChartSeries s(nullptr);
  chart->SetIsLoadingData(true);
  chart->Data()->NoChanged();
  const int64_t n = Paints();
  // All ten entries share one series. With the delete, the line change and the fill copy below,
  // thirteen or more changes are waiting, yet they end in a single paint.
  for (int i = 0; i < 10; ++i) test::Show(*chart, &s);
  coll()->Delete(9);
  coll()->Items(0)->Line()->SetWidth(3);
  coll()->Items(0)->SetFill(coll()->Items(1)->Fill());
  EXPECT_EQ(Paints(), n);
  // Changes held back by loading leave the data table unmarked, so its flag can't be used to find
  // out whether something is waiting.
  EXPECT_FALSE(chart->Data()->IsChanged());
  chart->SetIsLoadingData(false);
  EXPECT_EQ(Paints(), n + 1);
}

TEST_F(SeriesCollTest, EntryChangesRepaintAtOnce) {
  TVRXChartSeries s(nullptr);
  TVRXChartSeriesCollectionItem* e = test::Show(*chart, &s);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  TVRXChartLine line(nullptr);
  line.SetWidth(4);
  const Step steps[] = {
      {"line property", [&] { e->Line()->SetWidth(2); }},
      {"line copy", [&] { e->SetLine(&line); }},
      {"marker copy", [&] { e->SetMarker(e->Marker()); }},
      {"fill copy", [&] { e->SetFill(e->Fill()); }},
      {"add", [&] { coll()->Add(); }},
  };
  for (const Step& step : steps) {
    // Taken again for each step, since the steps before it have already painted.
    const int64_t n = Paints();
    changedAtPaint = false;
    step.change();
    // A lower bound, so a step may paint more than once, for instance when a copy sets several
    // properties.
    EXPECT_GE(Paints(), n + 1) << step.what;
    EXPECT_TRUE(changedAtPaint) << step.what;
  }
  // The line copy runs after the width was set to 2, so 4 shows that the copied value replaced it.
  EXPECT_EQ(e->Line()->Width(), 4);
}

TEST_F(SeriesCollTest, DeletingAnEntryKeepsTheSeriesRepaintingTheChart) {
  TVRXChartSeries s(nullptr);
  test::Show(*chart, &s);
  // Removing the entry does not take the chart off the series. The series still lists it, so a
  // later write to one of its lists goes on painting a chart that no longer has an entry for it.
  coll()->Delete(0);
  ASSERT_EQ(s.ParentCharts().size(), 1u);
  const int64_t n = Paints();
  test::List(s, "X Values")->SetValues(0, Variant(3));
  EXPECT_EQ(Paints(), n + 1);
}

TEST_F(SeriesCollTest, CopiesOfEntriesFail) {
  test::Show(*chart, nullptr);
  TVRXChartSeriesColl other(nullptr);
  // The source needs at least one entry, because it is the copy of an entry that fails.
  other.Add();
  EXPECT_THROW(coll()->SetItem(0, other.Items(0)), EConvertError);
  EXPECT_THROW(chart->SetSeriesObjects(&other), EConvertError);
  TVRXChartSeriesColl empty(nullptr);
  // With no entry to copy, the same assignment succeeds and empties the chart's collection.
  chart->SetSeriesObjects(&empty);
  EXPECT_EQ(coll()->Count(), 0);
}

TEST_F(SeriesCollTest, MaxNumberOfValuesCountsEntriesWithASeries) {
  EXPECT_EQ(coll()->GetMaxNumberOfValues(), 0);
  TVRXChartSeries a(nullptr), b(nullptr);
  test::List(a, "X Labels")->SetValues(2, Variant("c"));
  test::List(b, "X Values")->SetValues(5, Variant(1));
  test::Show(*chart, &a);
  coll()->Add();
  // Index 2 gives a three values. The entry just added has no series and counts for nothing.
  EXPECT_EQ(coll()->GetMaxNumberOfValues(), 3);
  test::Show(*chart, &b);
  // Index 5 gives b six values, and the result is the larger of 3 and 6, not their sum of 9.
  EXPECT_EQ(coll()->GetMaxNumberOfValues(), 6);
}

// An attribute of a series entry refreshes the chart at once (a paint now, not later) unless
// the chart is loading data; the plain base with the same owner swallows the change.
TEST(SeriesEntryOwner, RefreshesTheChartAtOnce) {
  test::DataChart chart(nullptr);
  chart.SetBounds(0, 0, 20, 20);
  chart.HandleNeeded();
  TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
  // Runs any paint still queued by the set-up, so that the counts below start from a quiet chart.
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
  // The request made while loading was kept, and clearing the flag turns it into one paint.
  chart.SetIsLoadingData(false);
  EXPECT_EQ(chart.PaintCount(), before + 1);
}

}  // namespace
}  // namespace vrx
