/*
 * Tests the chart's data table, which holds no cells itself: rows are the entries of the series
 * collection, cells live in each series' "X Values" list and column names in the first row's "X
 * Labels". The fixture builds rows as series on a chart that really paints, and the tests write
 * through the table and read back through the lists, or the other way round. Painting refreshes
 * the table, which recomputes the extremes and clears the changed flag, so the moment at which
 * messages are processed matters to many checks. Later tests compare whole-row writes and the row
 * reader with the cell-by-cell calls, and check how rows are grouped into points.
 */
#include "data/VRXChartData.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "appearance/VRXChartLine.h"
#include "data/DataTestUtil.h"
#include "data/VRXChartSource.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "support/CountingObserver.h"

namespace vrx {
namespace {

using Rows = std::vector<std::vector<double>>;

// A chart whose rows are series made from `rows` (X Values) and whose first series carries
// the column names "c0", "c1", ...
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = test::MakePaintingChart();
    // The format settings are global. They are reset before and after each test, so a currency
    // string or separator set in one can't reach the next.
    ResetFormatSettings();
  }
  void TearDown() override { ResetFormatSettings(); }

  TVRXChartData* data() const { return chart->Data(); }

  // The chart is passed as the series' owner, which is why the raw pointer is never deleted here.
  // The entry is added last, after the values are in place. An empty list gives a row whose "X
  // Values" stays empty.
  TVRXChartSeries* AddRow(const std::vector<double>& values) {
    auto* s = new TVRXChartSeries(chart.get());
    TVRXChartValuesBase* x = test::List(*s, "X Values");
    for (size_t i = 0; i < values.size(); ++i) x->SetValues(static_cast<int>(i), Variant(values[i]));
    test::Show(*chart, s);
    return s;
  }
  // Needs at least one row, and a collection without entries: AddRow appends, so only then is
  // Items(0) the first of these rows. The names follow the first row's length, so {1, 2} and {3}
  // give "c0" and "c1".
  void Build(const Rows& rows) {
    for (const auto& r : rows) AddRow(r);
    TVRXChartValuesBase* labels = test::List(*chart->SeriesObjects()->Items(0)->Series(), "X Labels");
    for (size_t i = 0; i < rows[0].size(); ++i)
      labels->SetValues(static_cast<int>(i), Variant("c" + std::to_string(i)));
  }
  // Reads across the table's width, not the row's own count. In a table of two columns the row {3}
  // comes back as {3, 0}.
  std::vector<double> Row(int r) const {
    std::vector<double> v;
    for (int c = 0; c < data()->GetColCount(); ++c) v.push_back(data()->GetTableValue(c, r));
    return v;
  }

  std::unique_ptr<test::DataChart> chart;
};

TEST_F(DataTest, AChartWithoutEntries) {
  EXPECT_EQ(data()->GetRowCount(), 0);
  EXPECT_EQ(data()->GetColCount(), 0);
  data()->Refresh();
  EXPECT_TRUE(data()->GetHighestValue().Identical(Variant(0)));
  EXPECT_TRUE(data()->GetLowestValue().Identical(Variant(0)));
  data()->SetHighestForStacked(true);
  EXPECT_EQ(data()->GetHighestValue().ToDouble(), 0.0);
  // Without entries a cell or column name can't be looked up and throws, while row names and row
  // attributes answer with an empty string or null.
  EXPECT_THROW(data()->GetColumnsNames(0), EListError);
  EXPECT_THROW(data()->GetTableValue(0, 0), EListError);
  EXPECT_EQ(data()->GetRowsNames(0), "");
  EXPECT_EQ(data()->GetRowFill(0), nullptr);
  // Starts with one point, so the empty result shows that earlier contents are dropped.
  TDynamicArray points{{Variant(1)}};
  data()->Get3ParametersPointArr(sotCol, points);
  EXPECT_TRUE(points.empty());
  // With neither owner nor collection the table has nowhere to put rows. Sizing and refreshing it
  // must still return normally.
  TVRXChartData standalone(nullptr, nullptr);
  EXPECT_EQ(standalone.GetRowCount(), 0);
  standalone.SetTableSize(3, 2);
  standalone.Refresh();
}

TEST(Data, InitialState) {
  TVRXChartSeriesColl coll(nullptr);
  TVRXChartData d(nullptr, &coll);
  EXPECT_TRUE(d.IsChanged());
  EXPECT_EQ(d.ValuesType(), dtNumber);
  EXPECT_EQ(d.ValIndicator(), "");
  EXPECT_FALSE(d.HighestForStacked());
  EXPECT_TRUE(d.GetHighestValue().Identical(Variant(0)));
  EXPECT_EQ(d.SeriesColl(), &coll);
}

// The highest has to be found across lists: 5 in "X Values", 7 in "Y Values" and 6.5 in the money
// list give 7. The raw 65000 is 6.5 because Currency counts ten-thousandths.
TEST_F(DataTest, HighestAndLowestOverEveryNumberAndMoneyList) {
  TVRXChartSeries* s = AddRow({3, -2, 5});
  EnsureChartValuesExist(s, "Y Values", cvtNumber);
  test::List(*s, "Y Values")->SetValues(0, Variant(7));
  // Labels never count, even when their text is a number.
  test::List(*s, "X Labels")->SetValues(0, Variant("100"));
  TVRXChartSeries* m = AddRow({});
  EnsureChartValuesExist(m, "Budget", cvtMoney);
  test::List(*m, "Budget")->SetValues(0, Variant(Currency::FromRaw(65000)));  // 6.5
  data()->Refresh();
  EXPECT_EQ(data()->GetHighestValue().ToDouble(), 7.0);
  EXPECT_EQ(data()->GetLowestValue().ToDouble(), -2.0);
  EXPECT_EQ(data()->GetColCount(), 3);

  // All positive: the lowest stays 0.
  test::List(*s, "X Values")->SetValues(1, Variant(2));
  data()->Refresh();
  EXPECT_TRUE(data()->GetLowestValue().Identical(Variant(0)));
}

// Both extremes take in 0. "12" and 3 therefore give a lowest of 0, and a list whose only number
// is -0.5 gives a highest of 0.
TEST_F(DataTest, ExtremesOfMixedKinds) {
  struct Case {
    const char* what;
    std::vector<Variant> values;  // one number list
    double highest;
    double lowest;
  };
  const Case cases[] = {
      {"money first", {Variant(Currency::FromRaw(95000)), Variant(8.0), Variant(-1)}, 9.5, -1},
      {"money last", {Variant(8.0), Variant(Currency::FromRaw(-95000))}, 8, -9.5},
      {"text that reads as a number", {Variant("12"), Variant(3.0)}, 12, 0},
      {"blanks and nulls", {Variant(" "), Variant::Null(), Variant(), Variant(-0.5)}, 0, -0.5},
      {"NaN is never picked", {Variant(std::numeric_limits<double>::quiet_NaN()), Variant(2.0)}, 2, 0},
  };
  for (const Case& c : cases) {
    chart->SeriesObjects()->Clear();
    TVRXChartSeries* s = AddRow({});
    TVRXChartValuesBase* x = test::List(*s, "X Values");
    for (size_t i = 0; i < c.values.size(); ++i) x->SetValues(static_cast<int>(i), c.values[i]);
    data()->Refresh();
    EXPECT_EQ(data()->GetHighestValue().ToDouble(), c.highest) << c.what;
    EXPECT_EQ(data()->GetLowestValue().ToDouble(), c.lowest) << c.what;
  }
}

TEST_F(DataTest, RefreshNeverFailsOnTextThatIsNoValue) {
  TVRXChartSeries* s = AddRow({2});
  EnsureChartValuesExist(s, "When", cvtDate);
  test::List(*s, "When")->SetValues(0, Variant("not a date"));
  EnsureChartValuesExist(s, "Price", cvtMoney);
  test::List(*s, "Price")->SetValues(0, Variant("n/a"));
  // Refresh is called directly and then once more through a paint, because the chart's Paint
  // refreshes the table too and an exception there would leave the paint.
  EXPECT_NO_THROW(data()->Refresh());
  EXPECT_NO_THROW(chart->Repaint());
}

// The stacked highest is taken over columns. In the first case the columns add up to 1 + 2 = 3 and
// 4 + 2 = 6, so 6 is expected. In the second the plain sum of column 0 would be -1 + 5 = 4, but 5
// is expected: the negative value doesn't lower the stack.
TEST_F(DataTest, StackedHighest) {
  struct Case {
    Rows rows;
    double expected;
  };
  const Case cases[] = {
      {{{1, 4}, {2, 2}}, 6.0},
      {{{-1, -3}, {5, 1}}, 5.0},
      {{{EmptyID, 3}, {0, 0}}, 3.0},
  };
  for (const Case& c : cases) {
    chart->SeriesObjects()->Clear();
    Build(c.rows);
    data()->SetHighestForStacked(true);
    EXPECT_NEAR(data()->GetHighestValue().ToDouble(), c.expected, 1e-300);
    // Switched off again because setting the value already held does nothing; the next case would
    // otherwise not ask for a new stacked highest.
    data()->SetHighestForStacked(false);
  }
}

TEST_F(DataTest, SetHighestForStackedWithTheValueHeldDoesNothing) {
  data()->NoChanged();
  data()->SetHighestForStacked(false);
  EXPECT_FALSE(data()->IsChanged());
  data()->SetHighestForStacked(true);
  EXPECT_TRUE(data()->IsChanged());
}

TEST_F(DataTest, ValuesTypeSetsTheIndicator) {
  FormatSettings().CurrencyString = "EUR";
  data()->NoChanged();
  // The indicator is taken from the global currency string with a space in front, and goes back to
  // empty for plain numbers.
  data()->SetValuesType(dtMoney);
  EXPECT_EQ(data()->ValIndicator(), " EUR");
  EXPECT_TRUE(data()->IsChanged());
  data()->SetValuesType(dtNumber);
  EXPECT_EQ(data()->ValIndicator(), "");
}

TEST_F(DataTest, TableValues) {
  Build({{1, 2}, {3}});
  EXPECT_EQ(data()->GetColCount(), 2);
  EXPECT_EQ(Row(1), (std::vector<double>{3, 0}));  // beyond the series' own count
  // A column outside the table reads 0, but a row outside it throws.
  EXPECT_EQ(data()->GetTableValue(-1, 0), 0.0);
  EXPECT_EQ(data()->GetTableValue(2, 0), 0.0);
  EXPECT_THROW(data()->GetTableValue(0, 2), EListError);

  data()->SetTableValue(9.5, 0, 0);
  EXPECT_EQ(data()->GetTableValue(0, 0), 9.5);
  EXPECT_EQ(data()->GetHighestValue().ToDouble(), 9.5);
  data()->SetTableValue(-4, 1, 1);
  EXPECT_EQ(data()->GetTableValue(1, 1), -4.0);
  EXPECT_EQ(data()->GetLowestValue().ToDouble(), -4.0);
  // Emptying a cell stores a real 0.0 in the series' list, not a null or a missing place.
  data()->SetEmptyValue(0, 0);
  EXPECT_TRUE(test::List(*chart->SeriesObjects()->Items(0)->Series(), "X Values")
                  ->GetValues(0)
                  .Identical(Variant(0.0)));
  // Outside the table nothing is written, and nothing fails.
  data()->SetTableValue(1, 5, 0);
  data()->SetTableValue(1, 0, 7);
  EXPECT_EQ(data()->GetColCount(), 2);

  // Text that is no number fails with the conversion error; null and blanks read 0.
  TVRXChartValuesBase* x = test::List(*chart->SeriesObjects()->Items(1)->Series(), "X Values");
  x->SetValues(0, Variant::Null());
  EXPECT_EQ(data()->GetTableValue(0, 1), 0.0);
  x->SetValues(0, Variant("2.5"));
  EXPECT_EQ(data()->GetTableValue(0, 1), 2.5);
  x->SetValues(0, Variant("n/a"));
  EXPECT_THROW(data()->GetTableValue(0, 1), EConvertError);
}

TEST_F(DataTest, ARowWithoutTheXListsReadsZero) {
  Build({{1, 2}});
  TVRXChartSeries* s = AddRow({4, 5});
  // A row counts only while its series has both "X Values" and "X Labels". With one renamed, its
  // cells read 0 although 4 and 5 are still stored, and the write below is dropped.
  test::List(*s, "X Labels")->SetName("Other");
  EXPECT_EQ(Row(1), (std::vector<double>{0, 0}));
  data()->SetTableValue(8, 0, 1);
  EXPECT_EQ(test::List(*s, "X Values")->GetValues(0).ToDouble(), 4.0);
  chart->SeriesObjects()->Add();  // an entry without series
  EXPECT_EQ(data()->GetTableValue(0, 2), 0.0);
}

TEST_F(DataTest, ColumnAndRowNames) {
  Build({{1, 2, 3}, {4}});
  EXPECT_EQ(data()->GetColumnsNames(1), "c1");
  // A column outside the table has a single space as its name, not an empty string.
  EXPECT_EQ(data()->GetColumnsNames(3), " ");
  EXPECT_EQ(data()->GetColumnsNames(-1), " ");
  data()->SetColumnsNames(2, "Mar");
  EXPECT_EQ(data()->GetColumnsNames(2), "Mar");
  // Naming a column beyond the last one is ignored; it doesn't widen the table.
  data()->SetColumnsNames(3, "beyond");
  EXPECT_EQ(data()->GetColCount(), 3);

  data()->SetColumnsNames(0, 1.5);
  EXPECT_EQ(data()->GetColumnsNames(0), "1.5");
  data()->SetColumnsNames(1, Currency::FromRaw(25000));
  EXPECT_EQ(data()->GetColumnsNames(1), CurrToStr(Currency::FromRaw(25000)));
  TFormatSettings fs = DefaultFormatSettings();
  fs.DecimalSeparator = ',';
  data()->SetColumnsNames(0, 2.25, fs);
  EXPECT_EQ(data()->GetColumnsNames(0), "2,25");
  // The 1.5 written earlier came out with a point, so this comma was left behind by the call that
  // took fs. Passing settings replaces the global ones for later calls too, not just for the one
  // name.
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',') << "the settings stay";
  data()->SetColumnsNames(1, Currency::FromRaw(12345), fs);
  EXPECT_EQ(data()->GetColumnsNames(1), "1,2345");
  fs.ShortDateFormat = "yyyy-mm-dd";
  fs.DateSeparator = '-';
  // TDateTime counts days from 30 December 1899, so 45292 is 1 January 2024.
  data()->SetColumnsNames(2, TDateTime(45292.0), fs);
  EXPECT_EQ(data()->GetColumnsNames(2), "2024-01-01");

  data()->SetRowsNames(1, "Second");
  EXPECT_EQ(data()->GetRowsNames(1), "Second");
  // A row's name is the name of its series, so setting it through the table renames the series for
  // everyone who reads it.
  EXPECT_EQ(chart->SeriesObjects()->Items(1)->Series()->SeriesName(), "Second");
  data()->SetRowsNames(0, 7.5, fs);
  EXPECT_EQ(data()->GetRowsNames(0), "7,5");
  data()->SetRowsNames(5, "nobody");
  EXPECT_EQ(data()->GetRowsNames(5), "");
  chart->SeriesObjects()->Add();
  data()->SetRowsNames(2, "skipped");  // an entry without series
  EXPECT_EQ(data()->GetRowsNames(2), "");
}

TEST_F(DataTest, RowAttributes) {
  Build({{1}, {2}});
  TVRXChartSeriesCollectionItem* e = chart->SeriesObjects()->Items(1);
  // Fill, marker and line belong to the collection entry, not to the series. The table hands out
  // the entry's own objects, so changing one changes the chart.
  EXPECT_EQ(data()->GetRowFill(1), e->Fill());
  EXPECT_EQ(data()->GetRowMarker(1), e->Marker());
  EXPECT_EQ(data()->GetRowsLines(1), e->Line());
  EXPECT_EQ(data()->GetRowsLines(2), nullptr);
  EXPECT_EQ(data()->GetRowMarker(-1), nullptr);
  TVRXChartLine line(nullptr);
  line.SetWidth(5);
  data()->SetRowsLines(1, &line);
  EXPECT_EQ(e->Line()->Width(), 5);
  // No row 9 exists; the call has to return without effect.
  data()->SetRowsLines(9, &line);
}

TEST_F(DataTest, InvertedRecalculateReversesColumns) {
  struct Case {
    std::vector<double> row;
    std::vector<double> reversed;
  };
  // Covers an odd width, where the middle column stays, an even one, and a single column.
  const Case cases[] = {{{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}}, {{7}, {7}}};
  for (const Case& c : cases) {
    chart->SeriesObjects()->Clear();
    // Two equal rows show that each row is reversed once; a second reversal would bring the old
    // order back.
    Build({c.row, c.row});
    data()->InvertedRecalculate();
    EXPECT_EQ(Row(0), c.reversed);
    EXPECT_EQ(Row(1), c.reversed);
    const int n = static_cast<int>(c.row.size());
    // The names move with their columns: of three columns, column 0 ends up with "c2", since 3 - 1
    // - 0 = 2.
    for (int j = 0; j < n; ++j) EXPECT_EQ(data()->GetColumnsNames(j), "c" + std::to_string(n - 1 - j));
  }
}

TEST_F(DataTest, SetTableSizeAddsRowsAndNeverRemovesThem) {
  AddRow({1});
  data()->SetTableSize(4, 3);
  ASSERT_EQ(data()->GetRowCount(), 3);
  for (int r = 0; r < 3; ++r) {
    TVRXCustomChartSeries* s = chart->SeriesObjects()->Items(r)->Series();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCount(), 4) << r;
    EXPECT_TRUE(TVRXXChartSource::HoldsXLists(s));
    EXPECT_EQ(s->Owner(), chart.get());
  }
  EXPECT_EQ(data()->GetColCount(), 4);
  // Asking for fewer rows leaves the three in place, as removing one would drop a series from the
  // chart.
  data()->SetTableSize(4, 1);
  EXPECT_EQ(data()->GetRowCount(), 3);
  // Columns do shrink. The table is as wide as its widest row, so a width of 2 means that all
  // three rows were cut, including those beyond the one row asked for.
  data()->SetTableSize(2, 1);
  EXPECT_EQ(data()->GetColCount(), 2);
  // An entry without series is skipped.
  chart->SeriesObjects()->Add();
  // The entry just added is already the fourth row, so no series is made for it and only the other
  // three are widened.
  data()->SetTableSize(3, 4);
  EXPECT_EQ(data()->GetColCount(), 3);
}

TEST_F(DataTest, CopyTakesTheOthersExtremesAndType) {
  // Row 1 starts with a single value. Its list has three places after Assign, which shows that it
  // was brought to this table's own width.
  Build({{1, 2, 3}, {4}});
  // This chart gets no surface, so no paint recomputes its extremes. With no rows to look at, a
  // recompute would lose the 42 set below.
  test::DataChart otherChart(nullptr);
  TVRXChartData* other = otherChart.Data();
  other->SetValuesType(dtMoney);
  other->SetTableValue(42, 0, 0);  // no rows: only the highest moves
  data()->Assign(other);
  EXPECT_EQ(data()->GetHighestValue().ToDouble(), 42.0);
  EXPECT_EQ(data()->ValuesType(), dtMoney);
  EXPECT_EQ(data()->SeriesColl(), otherChart.SeriesObjects());
  // The size call ran first, on this table's own series.
  EXPECT_EQ(test::List(*chart->SeriesObjects()->Items(1)->Series(), "X Values")->GetCount(), 3);
  // Assign left the table on the other chart's collection. That chart is a local and is destroyed
  // before the fixture's, so the table is given its own collection back.
  data()->SetSeriesColl(chart->SeriesObjects());
  TVRXChartSeries notATable(nullptr);
  EXPECT_THROW(data()->Assign(&notATable), EConvertError);
}

// ---- whole rows at once ----

TEST_F(DataTest, RowValuesBecomeTheRowsList) {
  Build({{1, 2, 3}, {4, 5}});
  Application().ProcessMessages();
  int64_t paints = chart->PaintCount();
  const std::vector<double> longer{7, static_cast<double>(EmptyID), -3, 9};
  data()->SetRowValues(1, longer);
  EXPECT_EQ(chart->PaintCount(), paints + 1) << "one repaint for the row";
  Application().ProcessMessages();  // and the table's own change notice
  EXPECT_EQ(chart->PaintCount(), paints + 2);
  // The row had two places and the table three columns; the four values written widen both. Row 0
  // is left alone and reads 0 in the new column.
  EXPECT_EQ(data()->GetColCount(), 4);
  EXPECT_EQ(Row(1), (std::vector<double>{7, 0, -3, 9}));
  EXPECT_TRUE(test::List(*chart->SeriesObjects()->Items(1)->Series(), "X Values")->GetValues(1).Identical(Variant(0.0)))
      << "an empty cell is stored as 0, as SetEmptyValue stores it";
  EXPECT_EQ(Row(0), (std::vector<double>{1, 2, 3, 0}));

  // Shorter: the table narrows to its widest row.
  const std::vector<double> one{2};
  data()->SetRowValues(1, one);
  EXPECT_EQ(data()->GetColCount(), 3);
  EXPECT_EQ(Row(1), (std::vector<double>{2, 0, 0}));
  data()->SetRowValues(0, std::span<const double>());
  EXPECT_EQ(test::List(*chart->SeriesObjects()->Items(0)->Series(), "X Values")->GetCount(), 0);
  EXPECT_EQ(data()->GetColCount(), 3) << "row 0's labels still name three columns";
  EXPECT_EQ(Row(0), (std::vector<double>{0, 0, 0}));
}

TEST_F(DataTest, RowValuesWidenTheExtremesAsTheCellWriteDoes) {
  Build({{1, 2}});
  Application().ProcessMessages();  // the paint recomputes the extremes: 2 and 0
  // The NaN must not become either extreme, so 5 and -8 are expected.
  const std::vector<double> values{5, -8, std::numeric_limits<double>::quiet_NaN()};
  data()->SetRowValues(0, values);
  EXPECT_TRUE(data()->GetHighestValue().Identical(Variant(5.0)));
  EXPECT_TRUE(data()->GetLowestValue().Identical(Variant(-8.0)));
  // Outside the table nothing is written, but the extremes move and the chart hears of it.
  Application().ProcessMessages();
  const int64_t paints = chart->PaintCount();
  const std::vector<double> outside{100};
  data()->SetRowValues(3, outside);
  // Has to be read before the messages are processed: no row holds the 100, and the paint that
  // follows recomputes the extremes from the lists.
  EXPECT_TRUE(data()->GetHighestValue().Identical(Variant(100.0)));
  EXPECT_EQ(data()->GetRowCount(), 1);
  Application().ProcessMessages();
  EXPECT_EQ(chart->PaintCount(), paints + 1);
}

TEST_F(DataTest, ARowWithoutTheXListsTakesNoRowValues) {
  Build({{1, 2}});
  TVRXChartSeries* s = AddRow({4, 5});
  test::List(*s, "X Labels")->SetName("Other");
  // Three values for a row of two: had they been written, both counts checked below would have
  // become 3.
  const std::vector<double> values{8, 9, 10};
  data()->SetRowValues(1, values);
  EXPECT_EQ(test::List(*s, "X Values")->GetCount(), 2);
  EXPECT_EQ(data()->GetColCount(), 2);
}

// The same table written cell by cell and row by row: the same lists, the same extremes, and
// a repaint per cell against one per row.
TEST(DataRows, CellByCellEqualsRowByRow) {
  constexpr int kRows = 3, kCols = 50;
  std::vector<std::vector<double>> rows(kRows, std::vector<double>(kCols));
  // Every seventh column, starting at 3, is an empty cell. The others are halves from -20 up to
  // 30, such as 37 * 0.5 - 20 = -1.5 at column 1 of row 0, so both signs and both extremes occur.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      rows[static_cast<size_t>(r)][static_cast<size_t>(c)] =
          c % 7 == 3 ? static_cast<double>(EmptyID) : (c * 37 + r * 11) % 101 * 0.5 - 20;
  // A negative zero equals 0.0 in an ordinary comparison. Only the bitwise check further down
  // notices if one of the two ways of writing loses the sign.
  rows[1][4] = -0.0;

  auto byCell = test::MakePaintingChart();
  auto byRow = test::MakePaintingChart();
  byCell->Data()->SetTableSize(kCols, kRows);
  byRow->Data()->SetTableSize(kCols, kRows);
  Application().ProcessMessages();
  const int64_t cellPaints = byCell->PaintCount(), rowPaints = byRow->PaintCount();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) byCell->Data()->SetTableValue(rows[static_cast<size_t>(r)][static_cast<size_t>(c)], c, r);
    byRow->Data()->SetRowValues(r, rows[static_cast<size_t>(r)]);
  }
  // No messages are processed inside the loops, so only the repaints made at once are counted: 3 *
  // 50 = 150 for the cells against 3 for the rows.
  EXPECT_EQ(byCell->PaintCount(), cellPaints + kRows * kCols);
  EXPECT_EQ(byRow->PaintCount(), rowPaints + kRows);
  EXPECT_TRUE(byCell->Data()->GetHighestValue().Identical(byRow->Data()->GetHighestValue()));
  EXPECT_TRUE(byCell->Data()->GetLowestValue().Identical(byRow->Data()->GetLowestValue()));
  for (int r = 0; r < kRows; ++r) {
    const TVRXChartValuesBase* a = test::List(*byCell->SeriesObjects()->Items(r)->Series(), "X Values");
    const TVRXChartValuesBase* b = test::List(*byRow->SeriesObjects()->Items(r)->Series(), "X Values");
    ASSERT_EQ(a->GetCount(), b->GetCount());
    for (int c = 0; c < kCols; ++c) {
      const Variant x = a->GetValues(c), y = b->GetValues(c);
      EXPECT_EQ(x.VarType(), y.VarType()) << c << ", " << r;
      EXPECT_EQ(std::bit_cast<uint64_t>(x.ToDouble()), std::bit_cast<uint64_t>(y.ToDouble())) << c << ", " << r;
    }
  }
  Application().ProcessMessages();
  // The extremes compared above had followed the writes. They are now worked out afresh from the
  // lists and must still agree.
  byCell->Data()->Refresh();
  byRow->Data()->Refresh();
  EXPECT_TRUE(byCell->Data()->GetHighestValue().Identical(byRow->Data()->GetHighestValue()));
  EXPECT_TRUE(byCell->Data()->GetLowestValue().Identical(byRow->Data()->GetLowestValue()));
}

TEST(DataRows, TheChangeNoticeFollowsTheOwner) {
  test::CountingObserver a, b;
  // This table has no collection, so each write falls outside it. The owner is told all the same,
  // once per call, whether for a cell or a whole row.
  TVRXChartData d(&a, nullptr);
  d.SetTableValue(1, 0, 0);
  EXPECT_EQ(a.objectChanged, 1);
  d.ResetOwner(&b);
  d.SetTableValue(2, 0, 0);
  d.SetRowValues(0, std::vector<double>{3});
  EXPECT_EQ(a.objectChanged, 1);
  EXPECT_EQ(b.objectChanged, 2);
  // Without an owner the next write is heard by nobody. After the return to a, only the last write
  // is added, which gives 2 and 2.
  d.ResetOwner(nullptr);
  d.SetTableValue(3, 0, 0);
  d.ResetOwner(&a);
  d.SetTableValue(3, 0, 0);
  EXPECT_EQ(a.objectChanged, 2);
  EXPECT_EQ(b.objectChanged, 2);
}

// ---- the row reader ----

// What the table answers for a cell or a column name: the number or text, or the kind of
// error it fails with.
struct Answer {
  double value = 0;
  std::string text;
  std::string error;
  bool operator==(const Answer& o) const {
    // Bitwise: -0.0 and 0.0 (and NaN) must come out as the table gives them.
    return std::memcmp(&value, &o.value, sizeof value) == 0 && text == o.text && error == o.error;
  }
};

// Turns a call into a comparable answer. When f throws before it assigns, value and text keep
// their defaults, so two failures of the same kind are equal. Other exceptions pass through and
// fail the test.
template <class F>
Answer Ask(F f) {
  Answer a;
  try {
    f(a);
  } catch (const EListError&) {
    a.error = "list";
  } catch (const EConvertError&) {
    a.error = "convert";
  }
  return a;
}

// GoogleTest finds this function through the argument's namespace and uses it in failure messages,
// so it has to stay in the same namespace as Answer.
void PrintTo(const Answer& a, std::ostream* os) { *os << a.value << " '" << a.text << "' " << a.error; }

TEST_F(DataTest, RowReaderAnswersAsTheTable) {
  // Rows of every sort: plain doubles (with -0.0 and NaN), a shorter row, cells that are
  // integers, null, blank and numeric text, a row whose series lacks the X lists, an entry
  // without series, and a cell whose text is no number.
  Build({{1.5, -0.0, std::numeric_limits<double>::quiet_NaN(), 4}, {3}, {0, 0, 0, 0}});
  TVRXChartValuesBase* x2 = test::List(*chart->SeriesObjects()->Items(2)->Series(), "X Values");
  test::Fill(x2, {Variant(7), Variant::Null(), Variant("  "), Variant("2.5")});
  TVRXChartSeries* noLists = AddRow({5, 6});
  test::List(*noLists, "X Labels")->SetName("Other");
  chart->SeriesObjects()->Add();
  TVRXChartSeries* bad = AddRow({1, 2});
  test::List(*bad, "X Values")->SetValues(1, Variant("n/a"));
  TVRXChartValuesBase* names = test::List(*chart->SeriesObjects()->Items(0)->Series(), "X Labels");
  names->SetValues(1, Variant(""));

  const int cols = data()->GetColCount();
  // Runs from one before the first row to one past the last, as the inner loop does for columns,
  // so the errors and defaults outside the table are compared too.
  for (int row = -1; row <= data()->GetRowCount(); ++row) {
    // Built outside Ask: making a reader for a row that doesn't exist must not fail. The error is
    // due only when a cell or name is read.
    const TVRXChartDataRow reader(*data(), row);
    for (int col = -1; col <= cols; ++col) {
      EXPECT_EQ(Ask([&](Answer& a) { a.value = reader.Value(col); }),
                Ask([&](Answer& a) { a.value = data()->GetTableValue(col, row); }))
          << "cell " << col << ", " << row;
      // Column names come from the first row's labels, so a reader must give the same ones
      // whichever row it was made for.
      EXPECT_EQ(Ask([&](Answer& a) { a.text = reader.Name(col); }),
                Ask([&](Answer& a) { a.text = data()->GetColumnsNames(col); }))
          << "name " << col << " read from row " << row;
    }
    // The whole row at once gives the same cells (the bad row fails as the table does).
    std::vector<double> all(static_cast<size_t>(cols), -1.0);
    // The buffer was filled with -1, a value that no cell of this table has, so a place the bulk
    // read skips shows up as a difference.
    const Answer bulk = Ask([&](Answer&) { reader.Values(cols, all.data()); });
    const Answer single = Ask([&](Answer&) {
      for (int col = 0; col < cols; ++col) (void)data()->GetTableValue(col, row);
    });
    EXPECT_EQ(bulk.error, single.error) << row;
    // After a failure only the kind of error is compared, as the buffer may be partly written.
    if (bulk.error.empty()) {
      for (int col = 0; col < cols; ++col) {
        const double table = data()->GetTableValue(col, row);
        EXPECT_EQ(std::memcmp(&all[static_cast<size_t>(col)], &table, sizeof table), 0) << col << ", " << row;
      }
    }
  }
  // Without entries both fail alike.
  chart->SeriesObjects()->Clear();
  const TVRXChartDataRow empty(*data(), 0);
  EXPECT_THROW(empty.Value(0), EListError);
  EXPECT_THROW(empty.Name(0), EListError);
}

// ---- Get3ParametersPointArr ----

struct PointsCase {
  const char* what;
  Rows rows;
  TVRXSeriesOrientType orient;
  std::vector<std::vector<double>> points;
  // True where a point's first value is a running number made by the table (an integer), false
  // where it is read from a cell (a double).
  std::vector<bool> firstIsInteger;  // per point
};

class PointsTest : public DataTest, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsTest, Groups) {
  const PointsCase& c = GetParam();
  Build(c.rows);
  TDynamicArray out{{Variant(99)}};
  data()->Get3ParametersPointArr(c.orient, out);
  ASSERT_EQ(out.size(), c.points.size()) << c.what;
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i].size(), 3u);
    for (size_t k = 0; k < 3; ++k)
      EXPECT_EQ(out[i][k].ToDouble(), c.points[i][k]) << c.what << " point " << i;
    // The type has to be checked apart from the number: a running 1 and a cell holding 1 are equal
    // as doubles.
    EXPECT_EQ(out[i][0].VarType(), c.firstIsInteger[i] ? varInteger : varDouble) << c.what << " point " << i;
    EXPECT_EQ(out[i][1].VarType(), varDouble);
  }
}

const Rows kTwoByFive = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};

// By columns, a width divisible by three gives each row one point per three columns. Other even
// widths are taken in pairs, with a number in front that runs on across the pairs: four columns
// give {0, 1, 2}, {1, 5, 6}, then {2, 3, 4}, {3, 7, 8}. With five columns the first is shared by
// both pairs, so row 0 gives {1, 2, 3} and {1, 4, 5}. By rows, two rows give a numbered point per
// column and three rows fill the point themselves. A single column or row gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointsTest,
    ::testing::Values(
        PointsCase{"one column", {{1}, {2}}, sotCol, {}, {}},
        PointsCase{"one row", {{1, 2, 3}}, sotRow, {}, {}},
        PointsCase{"two columns", {{1, 2}, {3, 4}}, sotCol, {{0, 1, 2}, {1, 3, 4}}, {true, true}},
        PointsCase{"three columns", {{1, 2, 3}, {4, 5, 6}}, sotCol, {{1, 2, 3}, {4, 5, 6}}, {false, false}},
        PointsCase{"six columns", {{1, 2, 3, 4, 5, 6}}, sotCol, {{1, 2, 3}, {4, 5, 6}}, {false, false}},
        PointsCase{"four columns, groups first",
                   {{1, 2, 3, 4}, {5, 6, 7, 8}},
                   sotCol,
                   {{0, 1, 2}, {1, 5, 6}, {2, 3, 4}, {3, 7, 8}},
                   {true, true, true, true}},
        PointsCase{"five columns, two rows",
                   kTwoByFive,
                   sotCol,
                   {{1, 2, 3}, {6, 7, 8}, {1, 4, 5}, {6, 9, 10}},
                   {false, false, false, false}},
        PointsCase{"two rows by rows",
                   kTwoByFive,
                   sotRow,
                   {{0, 1, 6}, {1, 2, 7}, {2, 3, 8}, {3, 4, 9}, {4, 5, 10}},
                   {true, true, true, true, true}},
        PointsCase{
            "three rows by rows", {{1, 2}, {3, 4}, {5, 6}}, sotRow, {{1, 3, 5}, {2, 4, 6}}, {false, false}}));

}  // namespace
}  // namespace vrx
