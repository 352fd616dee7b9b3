/*
 * A series holds its value lists in this collection, one list per item, and finds them by name.
 * The tests cover the lookup, the making of a list when an item is added, copies that are refused,
 * and the common length of the lists. They also count repaints, because a change to the collection
 * goes through the series to the charts that show it.
 */
#include "data/VRXChartValuesCollection.h"

#include <gtest/gtest.h>

#include "data/DataTestUtil.h"
#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

class ValuesCollTest : public ::testing::Test {
 protected:
  // The series' two lists, "X Values" and "X Labels".
  TVRXChartSeries series{nullptr};
  TVRXChartValuesColl* coll() { return series.ChartValuesCollection(); }
};

TEST_F(ValuesCollTest, NamesAreMatchedExactly) {
  EXPECT_EQ(coll()->ItemIndexByName("X Values"), 0);
  EXPECT_EQ(coll()->ItemIndexByName("X Labels"), 1);
  // Case and trailing blanks count, and an empty name matches neither list. The three lookups have
  // to agree on a miss: null, -1 and false.
  for (const char* name : {"x values", "X VALUES", "X Values ", ""}) {
    EXPECT_EQ(coll()->GetItemByName(name), nullptr) << name;
    EXPECT_EQ(coll()->ItemIndexByName(name), -1) << name;
    EXPECT_FALSE(coll()->Contains(name)) << name;
  }
  EXPECT_EQ(coll()->GetItemByName("X Labels"), coll()->Items(1));
}

TEST_F(ValuesCollTest, TheFirstOfTwoEqualNamesIsFound) {
  TVRXChartValuesBase* twin = coll()->Add()->ChartValues();
  // Nothing stops a second list from taking a name already in use. The twin sits at index 2, and
  // the search from the front keeps finding the original.
  twin->SetName("X Values");
  EXPECT_EQ(coll()->ItemIndexByName("X Values"), 0);
}

TEST_F(ValuesCollTest, ItemsMakeTheirListFromTheCollectionsClass) {
  TVRXChartValuesBase* list = coll()->Add()->ChartValues();
  ASSERT_NE(list, nullptr);
  EXPECT_NE(dynamic_cast<TVRXChartValues*>(list), nullptr);
  // The list belongs to the series, not to the collection item that made it.
  EXPECT_EQ(list->Owner(), &series);
  // Outside a value-list collection an item has no list.
  TCollection plain(ItemClassOf<TVRXChartValuesCollectionItem>);
  // A plain collection cannot say which list class to make, so the item goes without one and code
  // that handles such items must expect null.
  EXPECT_EQ(static_cast<TVRXChartValuesCollectionItem*>(plain.Add())->ChartValues(), nullptr);
}

TEST_F(ValuesCollTest, ItemCopiesFailWithTheAssignmentError) {
  TVRXChartValues other(nullptr);
  EXPECT_THROW(coll()->Items(0)->SetChartValues(&other), EConvertError);
  EXPECT_THROW(coll()->SetItem(0, coll()->Items(1)), EConvertError);
  EXPECT_THROW(coll()->SetItemByName("X Labels", coll()->Items(0)), EConvertError);
  coll()->SetItemByName("nothing", coll()->Items(0));  // no such item: nothing
  EXPECT_EQ(coll()->Items(0)->ChartValues()->GetName(), "X Values");
}

TEST_F(ValuesCollTest, NumberOfValues) {
  EXPECT_EQ(coll()->GetNumberOfValues(), 0);
  // A write to slot 6 makes this list 7 long while the first one stays at 0, so the number of
  // values is not simply taken from the first list.
  coll()->Items(1)->ChartValues()->SetValues(6, Variant("g"));
  EXPECT_EQ(coll()->GetNumberOfValues(), 7);
  // One call works in both directions: the empty list grows to 3 and the one with 7 shrinks to 3.
  coll()->SetNumberOfValues(3);
  EXPECT_EQ(coll()->Items(0)->ChartValues()->GetCount(), 3);
  EXPECT_EQ(coll()->Items(1)->ChartValues()->GetCount(), 3);
  TVRXChartValuesColl empty(nullptr, VRXObjectClassOf<TVRXChartValues>);
  EXPECT_EQ(empty.GetNumberOfValues(), 0);
}

TEST_F(ValuesCollTest, SetNumberOfValuesGivesChartsTheirLoadingFlagBack) {
  auto loading = test::MakePaintingChart();
  auto idle = test::MakePaintingChart();
  test::Show(*loading, &series);
  test::Show(*idle, &series);
  loading->SetIsLoadingData(true);
  const int64_t idleBefore = idle->PaintCount();
  // The loading flag is used during the resize and then put back per chart: the chart that was
  // loading must still be loading afterwards, and the idle one must not be left with its repaints
  // held back.
  coll()->SetNumberOfValues(4);
  EXPECT_TRUE(loading->IsLoadingData());
  EXPECT_FALSE(idle->IsLoadingData());
  // Two repaints: the label list's fill, then the flag set back to false.
  EXPECT_EQ(idle->PaintCount(), idleBefore + 2);
  loading->SetIsLoadingData(false);
}

TEST_F(ValuesCollTest, ChangesRepaintTheSeriesCharts) {
  auto chart = test::MakePaintingChart();
  test::Show(*chart, &series);
  chart->SetIsLoadingData(true);  // not consulted on this path
  int64_t n = chart->PaintCount();
  coll()->Add();  // the change hook and the add itself
  EXPECT_EQ(chart->PaintCount(), n + 2);
  n = chart->PaintCount();
  // Index 2 is the list added above, behind the two that the series brings. A delete costs two
  // repaints, just as the add does.
  coll()->Delete(2);
  EXPECT_EQ(chart->PaintCount(), n + 2);
  n = chart->PaintCount();
  coll()->SetChartValuesType(cvtXML);
  EXPECT_EQ(coll()->ChartValuesType(), cvtXML);
  EXPECT_EQ(chart->PaintCount(), n + 1);
  chart->SetIsLoadingData(false);
}

}  // namespace
}  // namespace vrx
