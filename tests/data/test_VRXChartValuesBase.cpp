/*
 * Checks the base class of the chart value lists together with the free functions that name and
 * compare value kinds. Tables of cases drive the naming and comparing, while two small subclasses
 * open up the base: one logs the writes it receives, the other stores them and can refuse one. The
 * bulk writes of the base go through the virtual SetValues by index and then SetCount, so the
 * storing subclass sees them step by step. Repaints are counted on a chart that is attached to the
 * list before the write under test.
 */
#include "data/VRXChartValuesBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx {
namespace {

struct KindText {
  TVRXChartValueType kind;
  const char* text;
};

class ValueTypeTextTest : public ::testing::TestWithParam<KindText> {};

TEST_P(ValueTypeTextTest, TextAndBack) {
  const KindText& c = GetParam();
  EXPECT_EQ(ChartValueTypeToStr(c.kind), c.text);
  EXPECT_EQ(StrToChartValueType(c.text), c.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ValueTypeTextTest,
                         ::testing::Values(KindText{cvtNumber, "Number"}, KindText{cvtMoney, "Money"},
                                           KindText{cvtDate, "Date(time)"}, KindText{cvtLabel, "Label"},
                                           KindText{cvtUnknown, "Custom"}));

// A kind without a text of its own, here 77, falls back to "Custom". Going back from text the
// match is exact: other letter case, a trailing blank or "Date" in place of "Date(time)" gives
// cvtUnknown, without an exception.
TEST(ValueTypeText, OutOfRangeAndInexactTexts) {
  EXPECT_EQ(ChartValueTypeToStr(static_cast<TVRXChartValueType>(77)), "Custom");
  for (const char* text : {"label", "LABEL", "Label ", "", "Date", "number"})
    EXPECT_EQ(StrToChartValueType(text), cvtUnknown) << text;
}

struct CompareCase {
  const char* what;
  Variant a;
  Variant b;
  TVRXChartValueType kind;
  // Checked for equality, so the function must return exactly -1, 0 or 1, not just a value of the
  // right sign.
  int expected;
};

class CompareTypedTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTypedTest, Orders) {
  const CompareCase& c = GetParam();
  EXPECT_EQ(CompareTypedChartValues(c.a, c.b, c.kind), c.expected) << c.what;
}

// Raw units are ten-thousandths: 15000 / 10000 = 1.5, which lies between the 1 and the 2.0 it is
// compared with.
const Currency kMoney = Currency::FromRaw(15000);  // 1.5

// A result of 0 does not prove equality: a blank side (empty, null or just spaces) and cvtUnknown
// give it too, so null against -5 is 0. The kind decides the order: 10 against 9 is 1 as numbers,
// even with the 10 given as text, but -1 as labels, because '1' sorts before '9'. Labels compare
// by character code, so "B" (66) comes before "a" (97).
INSTANTIATE_TEST_SUITE_P(
    Table, CompareTypedTest,
    ::testing::Values(CompareCase{"empty left", Variant(), Variant(5), cvtNumber, 0},
                      CompareCase{"empty right", Variant(5), Variant(), cvtNumber, 0},
                      CompareCase{"blank text", Variant("  "), Variant(5), cvtNumber, 0},
                      CompareCase{"null", Variant::Null(), Variant(-5), cvtNumber, 0},
                      CompareCase{"blank label", Variant("b"), Variant(" "), cvtLabel, 0},
                      CompareCase{"number greater", Variant(3.5), Variant(2), cvtNumber, 1},
                      CompareCase{"number less", Variant(-1), Variant(0), cvtNumber, -1},
                      CompareCase{"number equal across kinds", Variant(2), Variant(2.0), cvtNumber, 0},
                      CompareCase{"number text", Variant("10"), Variant(9), cvtNumber, 1},
                      CompareCase{"money", Variant(kMoney), Variant(1), cvtMoney, 1},
                      CompareCase{"money less", Variant(kMoney), Variant(2.0), cvtMoney, -1},
                      CompareCase{"date later", Variant("1/2/2024"), Variant("1/1/2024"), cvtDate, 1},
                      CompareCase{"date earlier", Variant(TDateTime(45000.0)), Variant(TDateTime(45001.0)),
                                  cvtDate, -1},
                      CompareCase{"date equal", Variant("3/4/2020"), Variant("3/4/2020"), cvtDate, 0},
                      CompareCase{"label ordinal", Variant("B"), Variant("a"), cvtLabel, -1},
                      CompareCase{"label greater", Variant("b"), Variant("a"), cvtLabel, 1},
                      CompareCase{"label numbers as text", Variant(10), Variant(9), cvtLabel, -1},
                      CompareCase{"label equal", Variant("x"), Variant("x"), cvtLabel, 0},
                      CompareCase{"unknown", Variant(1), Variant(2), cvtUnknown, 0}));

TEST(CompareTyped, DateThatIsNoDateThrowsConvertError) {
  // Text that cannot be read as a date is not treated as blank, which would give 0; the exception
  // reaches the caller.
  EXPECT_THROW(CompareTypedChartValues(Variant("tomorrow"), Variant("1/1/2024"), cvtDate), EConvertError);
  // A blank side decides before any conversion.
  EXPECT_EQ(CompareTypedChartValues(Variant("tomorrow"), Variant(""), cvtDate), 0);
}

// A list of the base class alone: only the virtual hooks the base leaves open.
class BareList : public TVRXChartValuesBase {
 public:
  explicit BareList(TVRXChartValueType t) : TVRXChartValuesBase(nullptr), type_(t) {}
  // Stays 3 whatever SetCount is given, as this list stores no values.
  int GetCount() const override { return 3; }
  TVRXChartValueType GetValueType() const override { return type_; }
  void SetValues(int index, const Variant& value) override {
    writes += std::to_string(index) + "=" + value.ToString() + ";";
    TVRXChartValuesBase::SetValues(index, value);
  }
  std::string writes;

 private:
  TVRXChartValueType type_;
};

TEST(ValuesBase, BaseReadsZeroForNumbersAndEmptyOtherwise) {
  EXPECT_TRUE(BareList(cvtNumber).GetValues(0).Identical(Variant(0)));
  // Index 7 is past the count of 3 and still reads as 0: the base answers from the value type and
  // does not check the index.
  EXPECT_TRUE(BareList(cvtMoney).GetValues(7).Identical(Variant(0)));
  EXPECT_TRUE(BareList(cvtLabel).GetValues(0).IsEmpty());
  EXPECT_TRUE(BareList(cvtDate).GetValues(0).IsEmpty());
}

TEST(ValuesBase, TrailingFillWritesFromTheLastIndexDown) {
  BareList labels(cvtLabel);
  // A label list of the base reads empty at every index, so all three places count as unfilled and
  // get a single space, in the order 2, 1, 0.
  labels.SetCount(3);
  EXPECT_EQ(labels.writes, "2= ;1= ;0= ;");
  // A number list of the base reads 0 everywhere, so nothing is filled.
  BareList numbers(cvtNumber);
  numbers.SetCount(3);
  EXPECT_EQ(numbers.writes, "");
}

// A list of the base class that keeps its values in a vector, and can be told to fail at
// one index.
class VectorList : public TVRXChartValuesBase {
 public:
  VectorList() : TVRXChartValuesBase(nullptr) {}
  using TVRXChartValuesBase::SetValues;
  Variant GetValues(int index) const override {
    return index >= 0 && index < GetCount() ? values[static_cast<size_t>(index)] : Variant();
  }
  // The refusal comes before any change, so a failed write leaves the vector as it was. The value
  // is stored before the base is called, so whatever the base does next finds it in place.
  void SetValues(int index, const Variant& value) override {
    if (index == failAt) throw EInvalidOperation("refused");
    // Writing past the end grows the vector; places skipped on the way hold empty values.
    if (index >= GetCount()) values.resize(static_cast<size_t>(index) + 1);
    values[static_cast<size_t>(index)] = value;
    TVRXChartValuesBase::SetValues(index, value);
  }
  int GetCount() const override { return static_cast<int>(values.size()); }
  void SetCount(int value) override {
    // A negative count is taken as 0, since the cast to size_t would turn it into a huge size. The
    // resize comes first so that the base already meets the new count.
    values.resize(static_cast<size_t>(std::max(value, 0)));
    TVRXChartValuesBase::SetCount(value);
  }
  TVRXChartValueType GetValueType() const override { return cvtLabel; }
  std::vector<Variant> values;
  // The default matches no valid index, so nothing is refused until a test sets it.
  int failAt = -1;
};

TEST(ValuesBase, BulkWritesEachValueThenTheCountWithOneRepaint) {
  auto chart = test::MakePaintingChart();
  VectorList l;
  l.AddParentChart(chart.get());
  test::Fill(&l, {Variant("a"), Variant("b"), Variant("c"), Variant("d")});
  // Read after Fill, so the paints of the four single writes stay out of the comparison.
  int64_t paints = chart->PaintCount();
  const std::vector<double> two{1.5, 2.5};
  l.SetValues(std::span<const double>(two));
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(l.GetCount(), 2);
  EXPECT_TRUE(l.values[1].Identical(Variant(2.5)));

  paints = chart->PaintCount();
  const std::vector<Variant> three{Variant(), Variant("x"), Variant(3)};
  l.SetValues(std::span<const Variant>(three));
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(l.GetCount(), 3);
  // The fill for missing trailing labels stops at the last value, 3, which is not empty, so the
  // empty value at index 0 is kept.
  EXPECT_TRUE(l.values[0].IsEmpty());
  EXPECT_TRUE(l.values[2].Identical(Variant(3)));

  paints = chart->PaintCount();
  l.SetValues(std::span<const double>());
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  EXPECT_EQ(l.GetCount(), 0);
}

TEST(ValuesBase, ABulkWriteThatFailsPartWayRepaintsForWhatWasWritten) {
  auto chart = test::MakePaintingChart();
  VectorList l;
  l.AddParentChart(chart.get());
  // Indexes 0 and 1 are written and index 2 throws before the count is set, which leaves two
  // values and a single repaint.
  l.failAt = 2;
  const int64_t paints = chart->PaintCount();
  const std::vector<double> four{1, 2, 3, 4};
  EXPECT_THROW(l.SetValues(std::span<const double>(four)), EInvalidOperation);
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  EXPECT_EQ(l.GetCount(), 2);
  // Nothing written, nothing painted.
  l.failAt = 0;
  EXPECT_THROW(l.SetValues(std::span<const double>(four)), EInvalidOperation);
  // Still measured from the first reading, so the second failure has added no paint.
  EXPECT_EQ(chart->PaintCount(), paints + 1);
}

TEST(ValuesBase, NameAndCaptionAreStoredOnly) {
  BareList l(cvtLabel);
  l.SetName("X Values");
  l.SetCaption("Sales");
  EXPECT_EQ(l.GetName(), "X Values");
  EXPECT_EQ(l.Caption(), "Sales");
  // Renaming does not mark the values as changed.
  EXPECT_FALSE(l.IsChanged());
}

}  // namespace
}  // namespace vrx
