/*
 * A chart source needs certain value lists, found by name, in the series it works with. The tests
 * ask whether a series has them, let the source add or repair them, and then read them through the
 * source's own accessors. Those accessors look the lists up in the series that the source refers
 * to, and that reference is cleared when the series is destroyed.
 */
#include "data/VRXChartSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTestUtil.h"

namespace vrx {
namespace {

std::vector<std::string> ListNames(const TVRXCustomChartSeries& s) {
  std::vector<std::string> names;
  for (int i = 0; i < s.ChartValuesCollection()->Count(); ++i)
    names.push_back(s.ChartValuesCollection()->Items(i)->ChartValues()->GetName());
  return names;
}

TEST(ChartSource, XYSourceAddsItsListsInOrder) {
  TVRXChartSeries s(nullptr);
  TVRXXYChartSource xy(nullptr);
  // A new series brings the two X lists, so it lacks the Y lists that this source needs. They are
  // added behind the existing ones.
  EXPECT_FALSE(xy.IsCompatibleWithSeries(&s));
  xy.MakeSeriesCompatible(&s);
  EXPECT_EQ(ListNames(s), (std::vector<std::string>{"X Values", "X Labels", "Y Values", "Y Labels"}));
  EXPECT_EQ(test::List(s, "Y Values")->GetValueType(), cvtNumber);
  EXPECT_EQ(test::List(s, "Y Labels")->GetValueType(), cvtLabel);
  EXPECT_EQ(test::List(s, "Y Labels")->Caption(), "Y Labels");
  EXPECT_TRUE(xy.IsCompatibleWithSeries(&s));
  xy.MakeSeriesCompatible(&s);  // nothing more to do
  EXPECT_EQ(s.ChartValuesCollection()->Count(), 4);
}

TEST(ChartSource, MakeSeriesCompatibleRepairsAWrongKind) {
  TVRXChartSeries s(nullptr);
  TVRXChartValuesBase* labels = test::List(s, "X Labels");
  labels->SetValueType(cvtNumber);
  // These two values went in while the list had the wrong kind. The repair empties the list as it
  // sets the kind back, so they are lost, whereas the one value in \"X Values\" stays.
  test::Fill(labels, {Variant(1), Variant(2)});
  test::Fill(test::List(s, "X Values"), {Variant(5)});
  TVRXXChartSource x(nullptr);
  x.MakeSeriesCompatible(&s);
  EXPECT_EQ(labels->GetValueType(), cvtLabel);
  EXPECT_EQ(labels->GetCount(), 0);
  EXPECT_EQ(test::List(s, "X Values")->GetCount(), 1) << "a list of the right kind is kept";
  // A null series is accepted and nothing is done.
  x.MakeSeriesCompatible(nullptr);
}

TEST(ChartSource, CompatibilityNeedsBothNamesExactly) {
  TVRXChartSeries s(nullptr);
  TVRXXChartSource x(nullptr);
  EXPECT_TRUE(x.IsCompatibleWithSeries(&s));
  EXPECT_FALSE(x.IsCompatibleWithSeries(nullptr));
  // A difference in case is enough for the list to count as missing.
  test::List(s, "X Labels")->SetName("x labels");
  EXPECT_FALSE(x.IsCompatibleWithSeries(&s));
}

TEST(ChartSource, ListsOfTheSourcesSeriesOrNone) {
  TVRXXYChartSource xy(nullptr);
  // Without a series the accessors answer null rather than fail, so callers have to check.
  EXPECT_EQ(xy.XValues(), nullptr);
  EXPECT_EQ(xy.YLabels(), nullptr);
  auto s = std::make_unique<TVRXChartSeries>(nullptr);
  xy.SetSeries(s.get());
  EXPECT_EQ(xy.XValues(), test::List(*s, "X Values"));
  EXPECT_EQ(xy.XLabels(), test::List(*s, "X Labels"));
  EXPECT_EQ(xy.YValues(), nullptr) << "the series lacks the list";
  // The series is not set again after this call, yet the new list is found: the accessor looks it
  // up at the time of the call instead of keeping a pointer.
  xy.MakeSeriesCompatible(s.get());
  EXPECT_EQ(xy.YValues(), test::List(*s, "Y Values"));
  s.reset();  // the removal notice clears the reference
  EXPECT_EQ(xy.Series(), nullptr);
  EXPECT_EQ(xy.YValues(), nullptr);
}

TEST(ChartSource, EnsureChartValuesExist) {
  TVRXChartSeries s(nullptr);
  // The name given here also becomes the caption of the new list.
  EnsureChartValuesExist(&s, "Sizes", cvtMoney);
  TVRXChartValuesBase* sizes = test::List(s, "Sizes");
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->GetValueType(), cvtMoney);
  EXPECT_EQ(sizes->Caption(), "Sizes");
  EnsureChartValuesExist(nullptr, "Sizes", cvtMoney);
}

}  // namespace
}  // namespace vrx
