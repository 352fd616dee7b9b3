// Live data: values appended at the end of a list, the oldest dropped by a window, and a new
// column appended to the data table, each heard by the charts once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValues.h"
#include "framework/controls/Application.h"

namespace vrx {
namespace {

// A list of the base class alone (its Append goes through the bulk write).
class PlainList : public TVRXChartValuesBase {
 public:
  PlainList() : TVRXChartValuesBase(nullptr) {}
  Variant GetValues(int index) const override { return values[static_cast<size_t>(index)]; }
  void SetValues(int index, const Variant& value) override {
    if (index >= GetCount()) values.resize(static_cast<size_t>(index) + 1);
    values[static_cast<size_t>(index)] = value;
    TVRXChartValuesBase::SetValues(index, value);
  }
  using TVRXChartValuesBase::SetValues;
  int GetCount() const override { return static_cast<int>(values.size()); }
  void SetCount(int value) override {
    values.resize(static_cast<size_t>(value));
    TVRXChartValuesBase::SetCount(value);
  }
  TVRXChartValueType GetValueType() const override { return cvtLabel; }
  std::vector<Variant> values;
};

// A value per place, long strings (kept in the list's side table) among them.
Variant ValueAt(int i) {
  return i % 3 == 0 ? Variant("a long text number " + std::to_string(i)) : Variant(static_cast<double>(i));
}

struct AppendCase {
  int initial;
  int appended;
  int keep;  // 0: the list grows
};

class AppendTest : public ::testing::TestWithParam<AppendCase> {};

void ExpectWindow(TVRXChartValuesBase& list, const AppendCase& c) {
  const int total = c.initial + c.appended;
  const int first = c.keep > 0 && total > c.keep ? total - c.keep : 0;
  ASSERT_EQ(list.GetCount(), total - first);
  for (int i = first; i < total; ++i)
    EXPECT_TRUE(list.GetValues(i - first).Identical(ValueAt(i))) << "place " << i - first;
}

TEST_P(AppendTest, KeepsTheLastValuesOfTheWindowWithOneRepaint) {
  const AppendCase c = GetParam();
  auto chart = test::MakePaintingChart();
  TVRXChartValues compact(nullptr);
  compact.SetValueType(cvtLabel);
  PlainList plain;
  TVRXChartValuesBase* lists[] = {&compact, &plain};
  for (TVRXChartValuesBase* list : lists) {
    list->AddParentChart(chart.get());
    for (int i = 0; i < c.initial; ++i) list->SetValues(i, ValueAt(i));
    std::vector<Variant> added;
    for (int i = c.initial; i < c.initial + c.appended; ++i) added.push_back(ValueAt(i));
    const int64_t paints = chart->PaintCount();
    list->Append(added, c.keep);
    EXPECT_EQ(chart->PaintCount(), paints + 1);
    ExpectWindow(*list, c);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, AppendTest,
                         ::testing::Values(AppendCase{5, 1, 0},    // the list grows
                                           AppendCase{0, 3, 0},    // onto an empty list
                                           AppendCase{6, 1, 6},    // the oldest leaves
                                           AppendCase{6, 4, 6},    // several leave at once
                                           AppendCase{3, 1, 6},    // the window not yet full
                                           AppendCase{2, 9, 4}));  // new values leave at once too

// Dropped long strings give their room back: a window over text stays the window's size.
TEST(AppendTest, ASlidingWindowOfTextHoldsOnlyTheWindow) {
  TVRXChartValues list(nullptr);
  list.SetValueType(cvtLabel);
  for (int i = 0; i < 10; ++i) list.Append(ValueAt(3 * i), 4);
  const size_t settled = list.StorageBytes();
  for (int i = 10; i < 1000; ++i) list.Append(ValueAt(3 * i), 4);
  EXPECT_EQ(list.StorageBytes(), settled);
  EXPECT_TRUE(list.GetValues(3).Identical(ValueAt(3 * 999)));
}

// The table's new column: a value per row and a name, one repaint for all of them.
TEST(AppendColumnTest, EveryRowAndTheLabelsTakeTheColumnInOneRepaint) {
  auto chart = test::MakePaintingChart();
  TVRXChartData& d = *chart->Data();
  d.SetTableSize(3, 2);
  for (int c = 0; c < 3; ++c) {
    d.SetColumnsNames(c, "c" + std::to_string(c));
    for (int r = 0; r < 2; ++r) d.SetTableValue(10 * r + c, c, r);
  }
  Application().ProcessMessages();
  const int64_t paints = chart->PaintCount();
  const std::vector<double> column{3, static_cast<double>(EmptyID)};
  d.AppendColumn(column, "c3", 3);
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(d.GetColCount(), 3);
  EXPECT_EQ(d.GetColumnsNames(0), "c1");
  EXPECT_EQ(d.GetColumnsNames(2), "c3");
  EXPECT_EQ(d.GetTableValue(0, 1), 11);
  EXPECT_EQ(d.GetTableValue(2, 0), 3);
  EXPECT_EQ(d.GetTableValue(2, 1), 0) << "an empty cell is stored as 0";
  d.AppendColumn(std::vector<double>{4, 5}, "c4");
  EXPECT_EQ(d.GetColCount(), 4);
}

}  // namespace
}  // namespace vrx
