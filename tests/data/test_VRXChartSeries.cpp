/*
 * Exercises a series as the holder of named value lists and as the link between those lists and
 * the charts that show them. Charts are attached directly with AddParentChart or through an entry
 * made by test::Show, and the series hands them on to the lists it holds at that moment. Paint
 * counts and the ParentCharts lists then show whether both levels were kept in step.
 */
#include "data/VRXChartSeries.h"

#include <gtest/gtest.h>

#include "data/DataTestUtil.h"
#include "data/VRXChartSource.h"
#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

TEST(Series, AFreshSeriesHoldsXValuesThenXLabels) {
  TVRXChartSeries s(nullptr);
  EXPECT_EQ(s.GetCount(), 0);
  TVRXChartValuesColl* c = s.ChartValuesCollection();
  ASSERT_EQ(c->Count(), 2);
  EXPECT_EQ(c->Items(0)->ChartValues()->GetName(), "X Values");
  EXPECT_EQ(c->Items(0)->ChartValues()->GetValueType(), cvtNumber);
  EXPECT_EQ(c->Items(1)->ChartValues()->GetName(), "X Labels");
  EXPECT_EQ(c->Items(1)->ChartValues()->GetValueType(), cvtLabel);
  EXPECT_EQ(c->Items(1)->ChartValues()->Caption(), "X Labels");
  EXPECT_EQ(s.GetChartValuesType(), cvtMemory);
  EXPECT_EQ(s.About().rfind("VRX Chart", 0), 0u);
}

TEST(Series, CountIsTheLongestListAndSetCountSetsEveryList) {
  TVRXChartSeries s(nullptr);
  // Index 4 makes this list five long while X Values stays empty, so a count of 5 must come from
  // the longest list and not from the first.
  test::List(s, "X Labels")->SetValues(4, Variant("e"));
  EXPECT_EQ(s.GetCount(), 5);
  s.SetCount(2);
  EXPECT_EQ(test::List(s, "X Values")->GetCount(), 2);
  EXPECT_EQ(test::List(s, "X Labels")->GetCount(), 2);
}

TEST(Series, AFailedCopyKeepsTheLists) {
  TVRXChartSeries a(nullptr), b(nullptr);
  test::Fill(test::List(a, "X Values"), {Variant(1), Variant(2)});
  // b still holds its two default lists, so there is something to copy and the copy fails. Both
  // lists of a and its two X values have to survive that.
  EXPECT_THROW(a.Assign(&b), EConvertError);
  ASSERT_EQ(a.ChartValuesCollection()->Count(), 2);
  EXPECT_EQ(test::List(a, "X Values")->GetCount(), 2);
  // A source without lists copies: this series is left without lists.
  b.ChartValuesCollection()->Clear();
  a.Assign(&b);
  EXPECT_EQ(a.ChartValuesCollection()->Count(), 0);
  TVRXXChartSource notASeries(nullptr);
  EXPECT_THROW(a.Assign(&notASeries), EConvertError);
}

TEST(Series, ChartsAreListedOnceAndHandedToTheListsHeldThen) {
  auto chart = test::MakePaintingChart();
  TVRXChartSeries s(nullptr);
  s.AddParentChart(chart.get());
  s.AddParentChart(chart.get());
  s.AddParentChart(nullptr);
  ASSERT_EQ(s.ParentCharts().size(), 1u);
  EXPECT_EQ(test::List(s, "X Values")->ParentCharts().size(), 1u);
  // A list added afterwards does not know the chart.
  TVRXChartValuesBase* late = s.ChartValuesCollection()->Add()->ChartValues();
  EXPECT_TRUE(late->ParentCharts().empty());
  s.RemoveParentChart(chart.get());
  EXPECT_TRUE(s.ParentCharts().empty());
  EXPECT_TRUE(test::List(s, "X Values")->ParentCharts().empty());
  s.RemoveParentChart(chart.get());  // not listed: ignored
}

TEST(Series, DestroyingTheChartFirstLeavesNothingBehind) {
  TVRXChartSeries s(nullptr);
  {
    // The chart dies at the end of this scope while the series lives on. A pointer left in the
    // series or in a list would dangle when the write below asks for a repaint.
    auto chart = test::MakePaintingChart();
    test::Show(*chart, &s);
    ASSERT_EQ(s.ParentCharts().size(), 1u);
  }
  EXPECT_TRUE(s.ParentCharts().empty());
  EXPECT_TRUE(test::List(s, "X Values")->ParentCharts().empty());
  test::List(s, "X Values")->SetValues(0, Variant(1));  // no chart to repaint
}

TEST(Series, RefreshParentChartsIgnoresTheLoadingFlag) {
  auto chart = test::MakePaintingChart();
  TVRXChartSeries s(nullptr);
  s.AddParentChart(chart.get());
  chart->SetIsLoadingData(true);
  const int64_t n = chart->PaintCount();
  s.RefreshParentCharts();
  // The paint comes while the loading flag is still set, unlike a change to an entry, which waits
  // until the flag is cleared.
  EXPECT_EQ(chart->PaintCount(), n + 1);
  chart->SetIsLoadingData(false);
}

}  // namespace
}  // namespace vrx
