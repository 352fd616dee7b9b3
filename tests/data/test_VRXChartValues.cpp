/*
 * Tests a value list from single writes to bulk writes and form streams. Values() gives the cells
 * as stored, while GetValues() applies the defaults of the list's kind, so many tests check both
 * views of the same place. Charts attached to a list count how often it repaints. The stream tests
 * write a list to text, read it into a new one and compare the two cell by cell. The helpers in
 * the middle compare bits, since ordinary equality would miss a changed sign of zero and reject
 * equal NaNs.
 */
#include "data/VRXChartValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "data/DataTestUtil.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"

namespace vrx {
namespace {

// Expected reads for one kind. They are compared with Identical, so an empty value, a null, an
// empty string and a 0 all count as different results.
struct ReadCase {
  TVRXChartValueType kind;
  Variant outside;    // read at -1 and at Count
  Variant unwritten;  // read of a slot that was never written
  Variant blank;      // read of a slot holding "  "
};

class ValuesReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ValuesReadTest, DefaultsByKind) {
  const ReadCase& c = GetParam();
  TVRXChartValues l(nullptr);
  l.SetValueType(c.kind);
  l.SetValues(2, Variant("  "));  // slots 0 and 1 stay unwritten
  ASSERT_EQ(l.GetCount(), 3);
  EXPECT_TRUE(l.GetValues(-1).Identical(c.outside));
  // The list holds three places, so 3 is the first index past the end.
  EXPECT_TRUE(l.GetValues(3).Identical(c.outside));
  EXPECT_TRUE(l.GetValues(0).Identical(c.unwritten)) << l.GetValues(0).ToString();
  EXPECT_TRUE(l.GetValues(2).Identical(c.blank));
}

// Number and money lists turn all three situations into 0. The other kinds tell a place outside
// the list from one never written, and hand blank text back as it is stored.
INSTANTIATE_TEST_SUITE_P(Kinds, ValuesReadTest,
                         ::testing::Values(ReadCase{cvtNumber, Variant(0), Variant(0), Variant(0)},
                                           ReadCase{cvtMoney, Variant(0), Variant(0), Variant(0)},
                                           ReadCase{cvtLabel, Variant(""), Variant(), Variant("  ")},
                                           ReadCase{cvtDate, Variant::Null(), Variant(), Variant("  ")},
                                           ReadCase{cvtUnknown, Variant::Null(), Variant(), Variant("  ")}));

TEST(Values, WritingIndexNineOfAnEmptyListGrowsItToTen) {
  TVRXChartValues l(nullptr);
  l.SetValueType(cvtLabel);
  l.SetValues(9, Variant("last"));
  ASSERT_EQ(l.GetCount(), 10);
  // Looks at the stored cells, because growing must leave the skipped places empty and not fill
  // them with a label default.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(l.Values()[static_cast<size_t>(i)].IsEmpty()) << i;
  EXPECT_EQ(l.GetValues(9).ToString(), "last");
}

TEST(Values, NegativeIndexIsIgnoredAndValuesAreStoredUnconverted) {
  TVRXChartValues l(nullptr);
  l.SetValues(-1, Variant(5));
  EXPECT_EQ(l.GetCount(), 0);
  l.SetValues(0, Variant("12"));
  // A new list is a number list, and even there the text "12" stays text. Conversion is left to
  // whoever reads the value.
  EXPECT_TRUE(l.GetValues(0).Identical(Variant("12")));
  l.SetValueType(cvtLabel);  // the kind changes, the values stay
  EXPECT_TRUE(l.GetValues(0).Identical(Variant("12")));
}

TEST(Values, ASizeBeyondTheLimitFailsAndLeavesTheList) {
  TVRXChartValues l(nullptr);
  l.SetValues(0, Variant(1));
  // Index INT_MAX would need one place more than an int can count, so this covers overflow of the
  // size as well as the limit. The next line tests the limit itself, one above kMaxCount.
  EXPECT_THROW(l.SetValues(std::numeric_limits<int>::max(), Variant(2)), EOutOfResources);
  EXPECT_THROW(l.SetCount(TVRXChartValues::kMaxCount + 1), EOutOfResources);
  // A count read from a stream meets the same limit but is reported as a read error.
  EXPECT_THROW(ReadObjectFromText("object TVRXChartValues\n  Count = 2000000000\nend\n", l), EReadError);
  EXPECT_EQ(l.GetCount(), 1);
}

TEST(Values, NumberListWithCountFiveReadsZeroAndHoldsEmpties) {
  TVRXChartValues l(nullptr);
  l.SetCount(5);
  ASSERT_EQ(l.GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    // The 0 is made up while reading. The check after it shows that the cell itself stays empty.
    EXPECT_TRUE(l.GetValues(i).Identical(Variant(0)));
    EXPECT_TRUE(l.Values()[static_cast<size_t>(i)].IsEmpty());
  }
}

TEST(Values, TrailingFill) {
  TVRXChartValues labels(nullptr);
  labels.SetValueType(cvtLabel);
  labels.SetCount(3);
  // Setting the count of a label list fills new places with a single space, whereas a write past
  // the end leaves the skipped ones empty.
  for (const Variant& v : labels.Values()) EXPECT_TRUE(v.Identical(Variant(" ")));

  // The last slot holds a value: nothing is filled, even before it.
  TVRXChartValues held(nullptr);
  held.SetValueType(cvtLabel);
  held.SetValues(2, Variant("c"));
  // The list already has three places, so this call changes no size and only gives the fill a
  // chance to run.
  held.SetCount(3);
  EXPECT_TRUE(held.Values()[0].IsEmpty());
  EXPECT_TRUE(held.Values()[1].IsEmpty());

  // The fill stops at the first slot that holds something.
  held.SetCount(5);
  // The fill runs back from the end: places 4 and 3 get a space, then "c" in place 2 stops it, so
  // place 1 stays empty.
  EXPECT_TRUE(held.Values()[1].IsEmpty());
  EXPECT_TRUE(held.Values()[3].Identical(Variant(" ")));
  EXPECT_TRUE(held.Values()[4].Identical(Variant(" ")));

  TVRXChartValues dates(nullptr);
  dates.SetValueType(cvtDate);
  dates.SetCount(2);
  // Date lists are filled with null, where label lists get a space.
  EXPECT_TRUE(dates.Values()[0].IsNull());
  EXPECT_TRUE(dates.Values()[1].IsNull());

  // Shrinking drops the tail; a negative count empties.
  labels.SetCount(1);
  EXPECT_EQ(labels.GetCount(), 1);
  labels.SetCount(-4);
  EXPECT_EQ(labels.GetCount(), 0);
}

TEST(Values, CopyFailsWithTheAssignmentError) {
  TVRXChartValues a(nullptr), b(nullptr);
  b.SetValues(0, Variant(1));
  EXPECT_THROW(a.Assign(&b), EConvertError);
  // The failed copy must not have sized or filled the target.
  EXPECT_EQ(a.GetCount(), 0);
}

TEST(Values, ParentChartsRepaintOnEveryWriteEvenWhileLoading) {
  auto chart = test::MakePaintingChart();
  TVRXChartValues l(nullptr);
  l.AddParentChart(chart.get());
  l.AddParentChart(chart.get());  // once only
  l.AddParentChart(nullptr);
  ASSERT_EQ(l.ParentCharts().size(), 1u);

  bool changedAtPaint = false;
  chart->OnPaint = [&](TObject*) { changedAtPaint = chart->Data()->IsChanged(); };
  // Writes to a list go straight to its charts and do not wait for loading to end, unlike changes
  // to a series entry.
  chart->SetIsLoadingData(true);
  const int64_t before = chart->PaintCount();
  // Cleared just before the write, so a true changedAtPaint can only come from that write.
  chart->Data()->NoChanged();
  l.SetValues(0, Variant(1));
  EXPECT_EQ(chart->PaintCount(), before + 1);
  EXPECT_TRUE(changedAtPaint) << "the data table is marked before the paint";
  l.SetValueType(cvtLabel);
  EXPECT_EQ(chart->PaintCount(), before + 2);
  // Growing a label list by five fills five places with one repaint.
  l.SetCount(6);
  // The list held one value, so a count of 6 adds five places, and they share one paint.
  EXPECT_EQ(chart->PaintCount(), before + 3);

  l.RemoveParentChart(chart.get());
  l.SetValues(0, Variant(2));
  EXPECT_EQ(chart->PaintCount(), before + 3);
  chart->SetIsLoadingData(false);
}

// ---- what a list holds ----

// Same kind and same bits (doubles and date-times by their bits: -0.0 and NaN payloads too).
void ExpectSameCell(const Variant& got, const Variant& want, const std::string& where) {
  // Must stop here on a mismatch, because the reads below rely on the kind. ASSERT leaves only
  // this helper, which is why it returns void, and the calling test goes on.
  ASSERT_EQ(got.VarType(), want.VarType()) << where;
  if (want.VarType() == varDouble || want.VarType() == varDate) {
    const double g = want.VarType() == varDate ? got.ToDateTime().Value() : *got.DoublePtr();
    const double w = want.VarType() == varDate ? want.ToDateTime().Value() : *want.DoublePtr();
    // Compared as integers, because as doubles -0.0 equals 0.0 and a NaN does not even equal
    // itself.
    EXPECT_EQ(std::bit_cast<uint64_t>(g), std::bit_cast<uint64_t>(w)) << where;
  } else {
    EXPECT_TRUE(got.Identical(want)) << where << ": " << got.ToString() << " / " << want.ToString();
  }
}

// Twenty cells, chosen for the ends of ranges and for the length at which strings stop fitting
// inside the value. Strings with a zero byte are built with an explicit length, as a plain literal
// would end at that byte. Keep the empty value first: a bulk test below expects place 0 to read as
// 0 in a number list.
std::vector<Variant> EveryKind() {
  return {Variant(),
          Variant::Null(),
          Variant(true),
          Variant(false),
          Variant(std::numeric_limits<int32_t>::min()),
          Variant(std::numeric_limits<int32_t>::max()),
          Variant(std::numeric_limits<int64_t>::min()),
          Variant(int64_t{1} << 40),
          Variant(-0.0),
          Variant(std::bit_cast<double>(uint64_t{0x7FF4000000000123})),  // a NaN with a payload
          Variant(std::numeric_limits<double>::denorm_min()),
          Variant(Currency::FromRaw(std::numeric_limits<int64_t>::min())),
          Variant(TDateTime(45292.75)),
          Variant(""),
          Variant(" "),
          Variant("12345678"),   // the longest string kept inside the value
          Variant("123456789"),  // the shortest kept aside
          Variant(std::string("a\0b", 3)),
          Variant(std::string("nine\0bytes", 10)),
          Variant("a category name well beyond eight bytes")};
}

TEST(Values, EveryKindIsReadBackAsWritten) {
  const std::vector<Variant> kinds = EveryKind();
  TVRXChartValues l(nullptr);
  l.SetValueType(cvtLabel);  // read as stored
  for (size_t i = 0; i < kinds.size(); ++i) l.SetValues(static_cast<int>(i), kinds[i]);
  ASSERT_EQ(l.Values().size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    ExpectSameCell(l.Values()[i], kinds[i], "stored " + std::to_string(i));
    ExpectSameCell(l.GetValues(static_cast<int>(i)), kinds[i], "read " + std::to_string(i));
  }
  // Each place overwritten with every other kind (long strings over long strings included).
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Gives 400 overwrites, so each change of kind and of string length happens in place,
    // including a cell overwritten with its own kind.
    for (size_t k = 0; k < kinds.size(); ++k) {
      l.SetValues(static_cast<int>(i), kinds[k]);
      ExpectSameCell(l.Values()[i], kinds[k], std::to_string(i) + " <- " + std::to_string(k));
    }
  }
  // Shrunk and grown again, the dropped places read empty.
  l.SetValueType(cvtNumber);
  // By now each place holds the last kind, a long string. If shrinking left anything behind,
  // places 2 to 4 would show that text once the write to index 5 grows the list again.
  l.SetCount(2);
  l.SetValues(5, Variant("a category name well beyond eight bytes"));
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(l.Values()[static_cast<size_t>(i)].IsEmpty()) << i;
}

TEST(Values, BlankTextOfANumberListReadsZeroInsideAndOutsideTheValue) {
  TVRXChartValues l(nullptr);
  // Eight spaces still fit inside the value and nine do not, so the blank test has to work for
  // both forms of storage. A tab counts as blank too, but " x" does not and is returned with its
  // space.
  test::Fill(&l, {Variant("        "), Variant("         "), Variant("\t"), Variant(" x"), Variant::Null()});
  EXPECT_TRUE(l.GetValues(0).Identical(Variant(0)));
  EXPECT_TRUE(l.GetValues(1).Identical(Variant(0)));
  EXPECT_TRUE(l.GetValues(2).Identical(Variant(0)));
  EXPECT_TRUE(l.GetValues(3).Identical(Variant(" x")));
  EXPECT_TRUE(l.GetValues(4).Identical(Variant(0)));
}

TEST(Values, NumbersAndTheLabelFillTakeNineBytesAValue) {
  constexpr int n = 100'000;
  TVRXChartValues numbers(nullptr);
  std::vector<double> values(n);
  for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = i * 0.5;
  numbers.SetValues(std::span<const double>(values));
  // Eight bytes go to the double itself, which leaves one byte a value for everything else: at
  // most 900,000 bytes for 100,000 values.
  EXPECT_LE(numbers.StorageBytes(), size_t{9} * n);

  TVRXChartValues labels(nullptr);
  labels.SetValueType(cvtLabel);
  labels.SetCount(n);
  EXPECT_TRUE(labels.GetValues(n - 1).Identical(Variant(" ")));
  // The filled spaces must keep to the same bound, so they cannot each take room outside the cell.
  EXPECT_LE(labels.StorageBytes(), size_t{9} * n);
}

TEST(Values, AnOverwrittenLongStringGivesItsRoomBack) {
  TVRXChartValues l(nullptr);
  l.SetValueType(cvtLabel);
  l.SetValues(0, Variant(std::string(100, 'a')));
  l.SetValues(0, Variant(std::string(100, 'b')));
  l.SetValues(0, Variant(std::string(100, 'c')));
  // Measured after three long writes, so the storage may still grow during the first ones but not
  // in the thousand that follow.
  const size_t few = l.StorageBytes();
  for (int k = 0; k < 1000; ++k) l.SetValues(0, Variant(std::string(100, static_cast<char>('a' + k % 26))));
  EXPECT_EQ(l.StorageBytes(), few) << "the room does not grow with the writes";
  // The last k is 999, and 999 % 26 is 11, so the text is a hundred times 'l'.
  EXPECT_EQ(l.GetValues(0).ToString(), std::string(100, static_cast<char>('a' + 999 % 26)));
  // The number takes the place of a long string, and the next write puts a new long string
  // elsewhere. Neither may disturb the other when the room is used again.
  l.SetValues(0, Variant(1.5));
  l.SetValues(1, Variant(std::string(100, 'z')));
  EXPECT_EQ(l.GetValues(1).ToString(), std::string(100, 'z'));
  EXPECT_TRUE(l.GetValues(0).Identical(Variant(1.5)));
}

// ---- bulk writes ----

TEST(ValuesBulk, DoublesBecomeTheListWithOneRepaint) {
  auto chart = test::MakePaintingChart();
  TVRXChartValues l(nullptr);
  l.AddParentChart(chart.get());
  // Starts with mixed kinds, among them a long string and an empty place, so the doubles must
  // replace more than plain numbers.
  test::Fill(&l, {Variant(1), Variant("a category name well beyond eight bytes"), Variant(), Variant(4), Variant(5)});
  int64_t paints = chart->PaintCount();

  const std::vector<double> shorter{1.5, -0.0, std::numeric_limits<double>::infinity()};
  // Five places shrink to three. The next bulk write grows them to seven, so both directions are
  // covered.
  l.SetValues(std::span<const double>(shorter));
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(l.GetCount(), 3);
  for (size_t i = 0; i < shorter.size(); ++i) ExpectSameCell(l.Values()[i], Variant(shorter[i]), std::to_string(i));

  paints = chart->PaintCount();
  const std::vector<double> longer{1, 2, 3, 4, 5, 6, 7};
  l.SetValues(std::span<const double>(longer));
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(l.GetCount(), 7);
  EXPECT_TRUE(l.GetValues(6).Identical(Variant(7.0)));

  paints = chart->PaintCount();
  // An empty span is a real write: it empties the list and still repaints once.
  l.SetValues(std::span<const double>());
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  EXPECT_EQ(l.GetCount(), 0);
  // Written afterwards place by place, the list behaves as any other.
  l.SetValues(2, Variant("a category name well beyond eight bytes"));
  EXPECT_TRUE(l.Values()[0].IsEmpty());
  EXPECT_EQ(l.GetValues(2).ToString(), "a category name well beyond eight bytes");
}

TEST(ValuesBulk, VariantsAreStoredAsGivenEmptyPlacesIncluded) {
  auto chart = test::MakePaintingChart();
  TVRXChartValues l(nullptr);
  l.AddParentChart(chart.get());
  // Six numbers come first, so the twenty cells overwrite some places and add others.
  test::Fill(&l, {Variant(9), Variant(9), Variant(9), Variant(9), Variant(9), Variant(9)});
  const std::vector<Variant> kinds = EveryKind();
  int64_t paints = chart->PaintCount();
  l.SetValues(std::span<const Variant>(kinds));
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(l.GetCount(), static_cast<int>(kinds.size()));
  for (size_t i = 0; i < kinds.size(); ++i) ExpectSameCell(l.Values()[i], kinds[i], std::to_string(i));
  // An empty place of a number list reads 0, as one that was never written.
  EXPECT_TRUE(l.GetValues(0).Identical(Variant(0)));

  paints = chart->PaintCount();
  const std::vector<Variant> two{Variant(), Variant("x")};
  l.SetValues(std::span<const Variant>(two));
  EXPECT_EQ(chart->PaintCount(), paints + 1);
  ASSERT_EQ(l.GetCount(), 2);
  // The empty value is stored as such, even though a number list would read it as 0.
  EXPECT_TRUE(l.Values()[0].IsEmpty());
  EXPECT_TRUE(l.GetValues(1).Identical(Variant("x")));
}

TEST(ValuesBulk, BulkEqualsValueByValue) {
  const std::vector<Variant> kinds = EveryKind();
  TVRXChartValues one(nullptr), bulk(nullptr);
  one.SetValueType(cvtLabel);  // so that every kind can be written to a stream
  bulk.SetValueType(cvtLabel);
  // The two lists start with different contents and lengths, so they can only end up equal if
  // neither way of writing leaves a trace of what was there.
  test::Fill(&one, {Variant("a category name well beyond eight bytes"), Variant(1), Variant(2)});
  test::Fill(&bulk, {Variant(3)});
  for (size_t i = 0; i < kinds.size(); ++i) one.SetValues(static_cast<int>(i), kinds[i]);
  bulk.SetValues(std::span<const Variant>(kinds));
  ASSERT_EQ(one.GetCount(), bulk.GetCount());
  for (size_t i = 0; i < kinds.size(); ++i) {
    ExpectSameCell(bulk.Values()[i], one.Values()[i], std::to_string(i));
    ExpectSameCell(bulk.GetValues(static_cast<int>(i)), one.GetValues(static_cast<int>(i)), std::to_string(i));
  }
  // Comparing the written text also covers what the cell checks leave out, such as the stream form
  // of each value.
  EXPECT_EQ(WriteObjectToText(bulk), WriteObjectToText(one));
}

// ---- "FValues" in form streams ----

std::unique_ptr<TVRXChartValues> RoundTrip(const TVRXChartValues& l, std::string* text = nullptr) {
  const std::string written = WriteObjectToText(l);
  if (text) *text = written;
  // Reads into a new list, so whatever the comparison finds there came from the text.
  auto back = std::make_unique<TVRXChartValues>(nullptr);
  ReadObjectFromText(written, *back);
  return back;
}

void ExpectSameValues(const TVRXChartValues& a, const TVRXChartValues& b) {
  // Equal counts are required before the loop, which indexes b by the size of a.
  ASSERT_EQ(a.GetCount(), b.GetCount());
  EXPECT_EQ(a.GetValueType(), b.GetValueType());
  EXPECT_EQ(a.GetName(), b.GetName());
  for (size_t i = 0; i < a.Values().size(); ++i) {
    const Variant& x = a.Values()[i];
    const Variant& y = b.Values()[i];
    EXPECT_EQ(x.VarType(), y.VarType()) << i;
    if (x.VarType() == varDouble || x.VarType() == varDate) {
      const double dx = x.ToDouble(), dy = y.ToDouble();
      if (std::isnan(dx)) {
        // A NaN only has to come back as a NaN. Its payload is not compared here, unlike in
        // ExpectSameCell.
        EXPECT_TRUE(std::isnan(dy)) << i;
      } else {
        EXPECT_EQ(std::bit_cast<uint64_t>(dx), std::bit_cast<uint64_t>(dy)) << i;
      }
    } else {
      EXPECT_TRUE(x.Identical(y)) << i << ": " << x.ToString() << " / " << y.ToString();
    }
  }
}

TEST(ValuesStream, EveryKindReadsBackBitExact) {
  TVRXChartValues numbers(nullptr);
  numbers.SetName("X Values");
  // 0.30000000000000004 is the double right after 0.3, so text with fewer than 17 significant
  // digits would read back as the wrong one. The others cover the sign of zero and both ends of
  // the range.
  test::Fill(&numbers, {Variant(0.1), Variant(0.30000000000000004), Variant(-0.0),
                        Variant(std::numeric_limits<double>::denorm_min()), Variant(1e308),
                        Variant(std::numeric_limits<double>::quiet_NaN()), Variant(-7.25)});
  ExpectSameValues(numbers, *RoundTrip(numbers));

  TVRXChartValues money(nullptr);
  money.SetValueType(cvtMoney);
  test::Fill(&money, {Variant(Currency::FromRaw(1)), Variant(Currency::FromRaw(-922337203685477580LL)),
                      Variant(Currency::FromRaw(125000))});
  ExpectSameValues(money, *RoundTrip(money));

  TVRXChartValues dates(nullptr);
  dates.SetValueType(cvtDate);
  test::Fill(&dates,
             {Variant(TDateTime(45292.123456789)), Variant(TDateTime(-1.5)), Variant(TDateTime(0.0))});
  dates.SetCount(5);  // two trailing nulls
  ExpectSameValues(dates, *RoundTrip(dates));

  TVRXChartValues labels(nullptr);
  labels.SetValueType(cvtLabel);
  labels.SetCaption("Months");
  // The quote and the line break are characters that a quoted string in the text cannot hold as
  // they are. The lone space must not be trimmed away.
  test::Fill(&labels, {Variant("it's"), Variant("\xE2\x82\xAC 5"), Variant(" "), Variant("a\nb")});
  ExpectSameValues(labels, *RoundTrip(labels));
}

TEST(ValuesStream, ItemsFollowTheDeclaredKind) {
  TVRXChartValues money(nullptr);
  money.SetValueType(cvtMoney);
  test::Fill(&money, {Variant(2), Variant(1.5)});  // stored as given, written as money
  std::string text;
  auto back = RoundTrip(money, &text);
  EXPECT_NE(text.find("2c"), std::string::npos) << text;
  EXPECT_NE(text.find("1.5c"), std::string::npos) << text;
  // The cell held the double 1.5, but the text marks it as money with a "c", so it comes back as a
  // currency. A round trip can therefore change the kind of a cell to that of its list.
  EXPECT_EQ(back->Values()[1].VarType(), varCurrency);

  TVRXChartValues labels(nullptr);
  labels.SetValueType(cvtLabel);
  labels.SetValues(0, Variant(3));
  // Labels are written as text, so the number 3 returns as the string "3".
  EXPECT_TRUE(RoundTrip(labels)->Values()[0].Identical(Variant("3")));
}

TEST(ValuesStream, AnEmptyListWritesNoValues) {
  TVRXChartValues l(nullptr);
  EXPECT_EQ(WriteObjectToText(l).find("FValues"), std::string::npos);
}

TEST(ValuesStream, ReadingEndsWithExactlyTheItemsRead) {
  TVRXChartValues l(nullptr);
  test::Fill(&l, {Variant(1), Variant(2), Variant(3), Variant(4)});
  // Two items replace four values. The old 3 and 4 must not remain behind them.
  ReadObjectFromText("object TVRXChartValues\n  FValues = (\n    1.5\n    2.5)\nend\n", l);
  ASSERT_EQ(l.GetCount(), 2);
  EXPECT_TRUE(l.Values()[1].Identical(Variant(2.5)));
}

TEST(ValuesStream, ItemsOfAnotherKindFailWithReadError) {
  const char* cases[] = {
      "object TVRXChartValues\n  FValues = (\n    1.5c)\nend\n",  // money in a number list
      "object TVRXChartValues\n  FValues = (\n    'a')\nend\n",   // text in a number list
      "object TVRXChartValues\n  ValueType = cvtLabel\n  FValues = (\n    1.5)\nend\n",  // float in labels
      "object TVRXChartValues\n  ValueType = cvtDate\n  FValues = (\n    Tomorrow)\nend\n",
  };
  for (const char* text : cases) {
    TVRXChartValues l(nullptr);
    // Gives the list a value to lose, so the last check can show that a failed read did not
    // replace or clear it.
    l.SetValues(0, Variant(9));
    EXPECT_THROW(ReadObjectFromText(text, l), EReadError) << text;
    EXPECT_TRUE(l.GetValues(0).Identical(Variant(9))) << "left as it was";
  }
}

}  // namespace
}  // namespace vrx
