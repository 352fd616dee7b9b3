#include "charttypes/VRXChartCTColumn.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/ColBarTestUtil.h"
#include "charttypes/AxisLabelTestUtil.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

using test::ColumnRuns;
using test::FillTable;
using test::kSeriesColours;
using test::RowRuns;
using test::TRun;

// Plot edges handed to DrawColumns: W = 400, H = 200. The pixel rows below are worked out by
// hand from the Y axis's mapping, row = Bottom - Round(H (v - min) / (max - min)), halves to
// even; the axis's own mapping is not asked, so a fault in it shows.
constexpr int kLeft = 50;
constexpr int kRight = 450;
constexpr int kTop = 20;
constexpr int kBottom = 220;

const test::TStacking<TVRXChartCTColumn> kStacking{"ColumnsStacked", &TVRXChartCTColumn::ColumnsStacked,
                                                   &TVRXChartCTColumn::SetColumnsStacked};

struct ColumnFixture : test::ColBarFixture<TVRXChartCTColumn> {
  TVRXChartCTColumn& column = type;
  void SetStacked(bool value) { column.SetColumnsStacked(value); }
  void Draw() {
    if (column.ColumnsStacked())
      column.DrawColumnsStacked(*canvas.Canvas(), chart.Data(), kLeft, kRight, kTop, kBottom, TVRXValueScale(*YAxis()), false);
    else
      column.DrawColumns(*canvas.Canvas(), chart.Data(), kLeft, kRight, kTop, kBottom, TVRXValueScale(*YAxis()), false);
  }
};

// Side by side, Y axis 0 .. 100 on 200 pixels: a column of 50 rises from row 220 to row 120.
struct SideBySideCase {
  const char* name;
  std::vector<std::vector<double>> rows;  // rows[series][category]
  int scanY;                              // the pixel row scanned
  std::vector<TRun> expected;             // the colour runs along it, x from kLeft to kRight
};

class ColumnsSideBySide : public ::testing::TestWithParam<SideBySideCase> {};

TEST_P(ColumnsSideBySide, RunsAlongARow) {
  ColumnFixture f;
  FillTable(f.chart, GetParam().rows);
  f.Draw();
  EXPECT_EQ(RowRuns(f.canvas, GetParam().scanY, kLeft, kRight), GetParam().expected);
}

const TColor kA = kSeriesColours[0];
const TColor kB = kSeriesColours[1];
const TColor kC = kSeriesColours[2];

INSTANTIATE_TEST_SUITE_P(
    Geometry, ColumnsSideBySide,
    ::testing::Values(
        // Slot centre 100, w = (200 - 0 - 20) div 2 = 90: Left + 11 .. Left + 101 and
        // Left + 100 .. Left + 190, sharing the pixel column Left + 100 (the later one wins);
        // the second slot starts at Left + 300 + 1 - 90.
        SideBySideCase{"TwoByTwo",
                       {{50, 50}, {50, 50}},
                       200,
                       {{kA, kLeft + 11, kLeft + 99},
                        {kB, kLeft + 100, kLeft + 189},
                        {kA, kLeft + 211, kLeft + 299},
                        {kB, kLeft + 300, kLeft + 389}}},
        // A zero or an empty cell draws nothing; the next series keeps its place.
        SideBySideCase{"ZeroKeepsThePlace",
                       {{0, EmptyID}, {50, 50}},
                       200,
                       {{kB, kLeft + 100, kLeft + 189}, {kB, kLeft + 300, kLeft + 389}}},
        // Row 120 is the top of a 50 and inside a 60; row 119 only inside the 60.
        // One slot of 400: w = (400 - 20) div 2 = 190 from Left + 200 + 1 - 190.
        SideBySideCase{"TopRowOfTheColumn",
                       {{50}, {60}},
                       120,
                       {{kA, kLeft + 11, kLeft + 199}, {kB, kLeft + 200, kLeft + 389}}},
        SideBySideCase{"AboveTheColumn", {{50}, {60}}, 119, {{kB, kLeft + 200, kLeft + 389}}},
        // One category, three series: w = (400 - 20) div 3 = 126, x = 200 + 1 - 189.
        SideBySideCase{
            "SingleCategory",
            {{10}, {20}, {30}},
            215,
            {{kA, kLeft + 12, kLeft + 136}, {kB, kLeft + 137, kLeft + 261}, {kC, kLeft + 262, kLeft + 387}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnChartTest, ColumnSpansFromItsValueToTheZeroLine) {
  ColumnFixture f;
  FillTable(f.chart, {{50, 50}, {50, 50}});
  f.Draw();
  // Rows 120 .. 220: the rectangle's bottom edge is Y1 - pos(0) + 1, so row 220 is inside.
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 50, 0, 259), (std::vector<TRun>{{kA, 120, 220}}));
}

TEST(ColumnChartTest, NegativeColumnHangsFromTheZeroLine) {
  ColumnFixture f;
  FillTable(f.chart, {{50, -50}});
  f.YAxis()->SetAutoScale(true);  // the scale is the data's -50 .. 50
  ASSERT_EQ(f.YAxis()->GetMinValue().ToDouble(), -50);
  f.Draw();
  // Rows 220 - Round(200 (v + 50) / 100): 50 -> 20, 0 -> 120, -50 -> 220.
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 100, 0, 259), (std::vector<TRun>{{kA, 20, 120}}));
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 300, 0, 259), (std::vector<TRun>{{kA, 120, 220}}));
}

// A pile and where its segments land: the runs down its centre (x = Left + 200), top to
// bottom, and a row inside the first segment.
struct ColumnPileCase {
  test::StackCase pile;
  std::vector<TRun> down;
  int across;
};

class ColumnsStacked : public ::testing::TestWithParam<ColumnPileCase> {};

// Each segment is one run; a row at a shared border belongs to the segment above it, drawn
// later (the positive pass follows the negative one, and a pile grows upwards).
TEST_P(ColumnsStacked, SegmentsOfThePile) {
  const test::StackCase& c = GetParam().pile;
  ColumnFixture f;
  test::SetUpPile(f, c);
  f.Draw();
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 200, 0, 259), GetParam().down);
  // The pile is the whole slot less the free space, not shared: x from Left + 200 - 190 on.
  EXPECT_EQ(RowRuns(f.canvas, GetParam().across, kLeft, kRight),
            (std::vector<TRun>{{kSeriesColours[c.segments[0].first], kLeft + 10, kLeft + 389}}));
}

INSTANTIATE_TEST_SUITE_P(
    Piles, ColumnsStacked,
    ::testing::Values(
        // 30, -10, 20: -10 from 0 down, then 0 .. 30 and 30 .. 50. The automatic scale runs
        // from the lowest cell to the sum of the rows' maxima, -10 .. 50: rows
        // 220 - Round(200 (v + 10) / 60), 50 -> 20, 30 -> 87 (133.3), 0 -> 187 (33.3), -10 -> 220,
        // and -5 -> 203 (16.7).
        ColumnPileCase{
            {"MixedSigns", {{30}, {-10}, {20}}, false, 0, {{1, {0, -10}}, {0, {0, 30}}, {2, {30, 50}}}},
            {{kC, 20, 87}, {kA, 88, 187}, {kB, 188, 220}},
            203},
        // Full stacking of 30 and 10 under a maximum of 80: factor 2, segments of 60 and 20.
        // Rows 220 - Round(2.5 v): 80 -> 20, 60 -> 70, 30 -> 145.
        ColumnPileCase{{"FullStackedFactorTwo", {{30}, {10}}, true, 80, {{0, {0, 60}}, {1, {60, 80}}}},
                       {{kB, 20, 70}, {kA, 71, 220}},
                       145},
        // 40 -> 120, 30 -> 145, and 15 -> 220 - Round(37.5) = 182.
        ColumnPileCase{{"PlainStackUnderFixedScale", {{30}, {10}}, false, 80, {{0, {0, 30}}, {1, {30, 40}}}},
                       {{kB, 120, 145}, {kA, 146, 220}},
                       182}),
    [](const auto& info) { return std::string(info.param.pile.name); });

// Full stacking divides the maximum by the category's sum: a category whose values are all 0
// or empty has no pile, and the others are unaffected.
TEST(ColumnChartTest, FullStackedZeroSumCategoryDrawsNothing) {
  ColumnFixture f;
  FillTable(f.chart, {{0, 30}, {EmptyID, 10}});
  f.YAxis()->SetMaxValue(Variant(80));
  f.column.Sizing().SetFullStacked(true);
  f.column.LabelSettings().SetShow(true);
  f.Draw();
  for (int y = 0; y < 260; ++y) EXPECT_TRUE(RowRuns(f.canvas, y, 0, kLeft + 199).empty()) << y;
  // The other pile, scanned beside its labels: x = Left + 300 - 90 + 2. Rows
  // 220 - Round(200 v / 80): 80 -> 20, 60 -> 70.
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 212, 20, kBottom), (std::vector<TRun>{{kB, 20, 70}, {kA, 71, 220}}));
}

// The label of a side-by-side column is the value's text centred above the column, the one of
// a hanging column centred below its end, and a stacked segment's label is centred on it: the
// drawn picture equals the columns drawn without labels plus the labels drawn alone there.
struct LabelCase {
  const char* name;
  bool stacked;
  std::vector<std::vector<double>> rows;
  // text, x, the row of the value the label belongs to, y offset, corner, centring
  std::vector<std::tuple<const char*, int, int, int, TVRXChartLableAlign, TVRXChartLableCentring>> labels;
  const char* format = "";  // LabelsFormat
};

class ColumnLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ColumnLabels, DrawnWhereExpected) {
  const LabelCase& c = GetParam();
  test::ExpectLabelsAsDrawnByHand<ColumnFixture>(
      c.rows, c.stacked,
      [&](ColumnFixture& f) {
        for (const auto& [text, x, y, dy, align, centring] : c.labels)
          f.column.LabelSettings().Label()->Draw(*f.canvas.Canvas(), text, x + 3, y + dy, align, centring);
      },
      std::string("column_labels_") + c.name + ".png", c.format);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ColumnLabels,
    ::testing::Values(
        // One slot, two columns of w = 190 from x = 61 and 250: centres Trunc(x + 95). Above the
        // top: margin 4 up, deviation 2 down; below the end: margin 4 down, deviation 2 up.
        // The scale is the data's -20 .. 60: 60 is row 20, -20 row 220.
        LabelCase{"SideBySide",
                  false,
                  {{60}, {-20}},
                  {{"60", kLeft + 106, 20, -4 + 2, claLeftBottom, clcHorizontal},
                   {"-20", kLeft + 295, 220, 4 - 2, claLeftTop, clcHorizontal}}},
        // One pile of w = 380 from x = 60: labels at its centre, on each segment's middle, 15
        // (row 220 - 30) and 40 (row 220 - 80) of 0 .. 100.
        LabelCase{"Stacked",
                  true,
                  {{30}, {20}},
                  {{"30", kLeft + 200, 190, -4 + 2, claLeftTop, clcHorzVert},
                   {"20", kLeft + 200, 140, -4 + 2, claLeftTop, clcHorzVert}}},
        // The same places, the texts in the labels' format.
        LabelCase{"SideBySideFormatted",
                  false,
                  {{60000}, {-2500000}},
                  {{"60k", kLeft + 106, 20, -4 + 2, claLeftBottom, clcHorizontal},
                   {"-2.5M", kLeft + 295, 220, 4 - 2, claLeftTop, clcHorizontal}},
                  "s"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scale break: PositiveLowLimit 100, PositiveHighLimit 1000, sbaPositive. A value of 1200
// is drawn as 300 (and labelled 1200); the break line runs across the plot at 100. Rows
// 220 - Round(200 v / 400): 300 -> 70, 100 -> 170, 50 -> 195.
TEST(ColumnChartTest, ScaleBreakMovesColumnsAndDrawsTheBreak) {
  ColumnFixture f;
  FillTable(f.chart, {{1200, 50}});
  f.YAxis()->SetMaxValue(Variant(400));
  TVRXChartScaleBreak* brk = f.YAxis()->ScaleBreak();
  brk->SetEnabled(true);
  brk->SetAppearance(sbaPositive);
  brk->SetStyle2D(sbt2DStraight);
  brk->SetSpacing(1);
  f.column.Sizing().SetAutoSizeValue(30);
  f.Draw();
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 100, 0, 259),
            (std::vector<TRun>{{kA, 70, 169}, {clYellow, 170, 170}, {kA, 171, kBottom}}));
  // Across the plot, also between the columns.
  EXPECT_EQ(RowRuns(f.canvas, 170, kLeft, kRight), (std::vector<TRun>{{clYellow, kLeft, kRight}}));
  // The labels show the values themselves: 1200 above the moved column. One series, w = 140:
  // the columns start at Left + 100 - 70 and Left + 300 - 70, centres Left + 100 and + 300.
  f.column.LabelSettings().SetShow(true);
  TBitmap withLabel = test::WhiteBitmap(500, 260);
  f.column.DrawColumns(*withLabel.Canvas(), f.chart.Data(), kLeft, kRight, kTop, kBottom, TVRXValueScale(*f.YAxis()), false);
  test::SavePng(withLabel, "column_scale_break.png");
  TBitmap expected = test::WhiteBitmap(500, 260);
  f.column.LabelSettings().SetShow(false);
  f.column.DrawColumns(*expected.Canvas(), f.chart.Data(), kLeft, kRight, kTop, kBottom, TVRXValueScale(*f.YAxis()),
                       false);
  f.column.LabelSettings().Label()->Draw(*expected.Canvas(), "1200", kLeft + 100, 70 - 4, claLeftBottom,
                                         clcHorizontal);
  f.column.LabelSettings().Label()->Draw(*expected.Canvas(), "50", kLeft + 300, 195 - 4, claLeftBottom,
                                         clcHorizontal);
  EXPECT_EQ(test::DifferingPixels(withLabel, expected), 0);
}

// Axis labels: the tick's value through the break unless stacked, written with the decimals
// of the scale (here 0 .. by 0.5).
TEST(ColumnChartTest, AxisLabelValues) {
  TVRXChartScaleBreak brk(nullptr);
  struct Case {
    bool enabled;
    TVRXScaleBreakAppearance appearance;
    bool stacked;
    double v;
    const char* label;
  };
  const Case cases[] = {
      {false, sbaNone, false, 0, "0"},           {false, sbaNone, false, 0.5, "0.5"},
      {false, sbaNone, false, 1, "1"},           {false, sbaNone, false, 1.5, "1.5"},
      {false, sbaNone, false, 2, "2"},           {false, sbaNone, false, -2.5, "-2.5"},
      {true, sbaPositive, false, 150, "1050"},   {true, sbaPositive, false, 100, "100"},
      {true, sbaPositive, true, 150, "150"},     {true, sbaNegative, false, 150, "150"},
      {true, sbaNegative, false, -150, "-1050"}, {true, sbaBoth, false, -150, "-1050"},
      {true, sbaBoth, false, 300, "1200"},       {false, sbaBoth, false, 300, "300"},
  };
  const int decimals = AxisLabelDecimals(0, 0.5, 1200);
  for (const Case& c : cases) {
    brk.SetEnabled(c.enabled);
    brk.SetAppearance(c.appearance);
    EXPECT_EQ(FormatAxisValue(colbar::AxisLabelValue(brk, c.v, c.stacked), decimals), c.label)
        << c.v << " appearance " << int(c.appearance);
  }
}

TEST(ColumnChartTest, ShiftedValues) {
  TVRXChartScaleBreak brk(nullptr);
  brk.SetAppearance(sbaBoth);
  EXPECT_EQ(colbar::ShiftedValue(brk, 1200), 1200);  // disabled: no shift
  brk.SetEnabled(true);
  const std::pair<double, double> cases[] = {
      {1200, 300}, {1000, 1000}, {500, 500}, {-1200, -300}, {-50, -50}};
  for (const auto& [v, drawn] : cases) EXPECT_EQ(colbar::ShiftedValue(brk, v), drawn) << v;
}

// The Y labels of the whole frame, compared with the texts drawn by hand where the frame puts
// them: each tick's value, and through the scale break.
struct YLabelCase {
  const char* name;
  double max;
  double step;
  bool scaleBreak;
  std::vector<const char*> labels;
};

class ColumnYLabels : public ::testing::TestWithParam<YLabelCase> {};

TEST_P(ColumnYLabels, TextsInTheLabelColumn) {
  const YLabelCase& c = GetParam();
  TVRXChart chart(nullptr);
  TVRXChartCTColumn column(nullptr);
  chart.SetChartType(&column);
  FillTable(chart, {{1, 1}});
  TVRXChartArea* area = chart.ChartArea();
  area->YAxis()->SetMaxValue(Variant(c.max));
  area->YAxis()->SetMajorStep(Variant(c.step));
  if (c.scaleBreak) {
    area->YAxis()->ScaleBreak()->SetEnabled(true);
    area->YAxis()->ScaleBreak()->SetAppearance(sbaPositive);
  }
  TBitmap plot = test::WhiteBitmap(400, 300);
  column.DrawOn(&plot, Rect(0, 0, 400, 300), chart.Data(), area);
  test::SavePng(plot, std::string("column_ylabels_") + c.name + ".png");

  TBitmap scratch(400, 300);
  TVRXFrame2DStyle style;
  style.singlePrecisionSteps = true;
  style.measureAllYLabels = false;
  style.xLabelGap = 2;
  const TVRXChartFrame2D frame(scratch, *area, *chart.Data(), style);
  ASSERT_EQ(frame.StepCount() + 1, static_cast<int>(c.labels.size()));
  TBitmap expected = test::WhiteBitmap(400, 300);
  TCanvas& e = *expected.Canvas();
  e.SetFont(area->YAxis()->Font());
  e.Brush()->SetStyle(bsClear);
  for (size_t k = 0; k < c.labels.size(); ++k) {
    const int y = frame.Y1() - frame.Pos(frame.StepValue(static_cast<int>(k)));
    e.TextOut(frame.ValueLabelsAt(), y - e.TextHeight(c.labels[k]) / 2,
              std::string(c.labels[k]) + chart.Data()->ValIndicator());
  }
  // Left of the ticks only the labels are drawn.
  const int right = frame.X0() - area->YAxis()->MajorTickSize() - 1;
  int differing = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < right; ++x) differing += plot.Canvas()->Pixel(x, y) != e.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColumnYLabels,
    ::testing::Values(YLabelCase{"HalfSteps", 2, 0.5, false, {"0", "0.5", "1", "1.5", "2"}},
                      // Band 100 .. 1000 cut out: the label at 150 reads 1050.
                      YLabelCase{
                          "ScaleBreak", 300, 50, true, {"0", "50", "100", "1050", "1100", "1150", "1200"}},
                      YLabelCase{"Quarters", 100, 25, false, {"0", "25", "50", "75", "100"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnChartTest, StackingCouplings) { test::ExpectStackingCouplings(kStacking); }

TEST(ColumnChartTest, InitialValuesAndChangeTracking) {
  test::ExpectInitialValuesAndChangeTracking(kStacking, 40);
}

TEST(ColumnChartTest, AssignKeepsTheStackingSwitches) {
  test::ExpectAssignCopiesTheSettings<TVRXChartCTColumn, TVRXChartCTBar>(kStacking, false);
}

TEST(ColumnChartTest, StateDocumentRoundTrip) {
  test::ExpectStateDocumentRoundTrip(kStacking, ChartColumnID, "Column");
}

// End to end: the chart area lets the automatic scale break of an unstacked column chart move
// the Y axis's limits. Values 10, 20, 30, 1000 cut the band 30.3 .. 990 out: the maximum becomes
// 1000 - 990 + 30.3, and the column of 1000 (drawn as 40.3) reaches the top of the plot.
TEST(ColumnChartTest, ChartAreaMovesTheScaleForTheBreak) {
  TVRXChart chart(nullptr);
  TVRXChartCTColumn column(nullptr);
  chart.SetChartType(&column);
  FillTable(chart, {{10, 20, 30, 1000}});
  chart.ChartArea()->SetShowMarkers(false);
  chart.ChartArea()->YAxis()->ScaleBreak()->SetEnabled(true);
  chart.ChartArea()->YAxis()->ScaleBreak()->SetStyle2D(sbt2DNone);  // keep the columns clear
  column.LabelSettings().SetShow(false);
  column.Sizing().SetTransparency(255);
  TBitmap bmp = test::WhiteBitmap(480, 320);
  chart.DrawTo(*bmp.Canvas());
  test::SavePng(bmp, "column_chart_auto_break.png");
  TVRXChartYAxis* y = chart.ChartArea()->YAxis();
  EXPECT_EQ(y->ScaleBreak()->Appearance(), sbaPositive);
  EXPECT_NEAR(y->StoredMaxValue().ToDouble(), 40.3, 1e-9);
  EXPECT_EQ(y->StoredMajorStep().ToDouble(), 10);
  // Column heights in proportion to 10, 20, 30 and 40.3.
  int bottom = -1;
  for (int yy = 319; yy >= 0 && bottom < 0; --yy)
    for (const TRun& run : RowRuns(bmp, yy, 0, 479))
      if (run.colour == kA) bottom = yy;
  ASSERT_GT(bottom, 0);
  std::vector<int> heights;
  for (const TRun& run : RowRuns(bmp, bottom, 0, 479)) {
    if (run.colour != kA) continue;
    const int x = (run.first + run.last) / 2;
    int top = bottom;
    while (top > 0 && bmp.Canvas()->Pixel(x, top - 1) == kA) --top;
    heights.push_back(bottom - top);
  }
  ASSERT_EQ(heights.size(), 4u);
  const double unit = (heights[2] - heights[0]) / 20.0;
  EXPECT_NEAR(heights[1] - heights[0], 10 * unit, 1.0);
  EXPECT_NEAR(heights[3] - heights[0], 30.3 * unit, 1.0);
}

TEST(ColumnChartTest, RaggedBreakSurvivesTheTransparencyPass) {
  test::ExpectRaggedBreakSurvivesTheTransparencyPass<TVRXChartCTColumn>(300, "column_ragged_break.png");
}

TEST(ColumnChartTest, NoDataDrawsNothing) { test::ExpectNoDataDrawsNothing<ColumnFixture>(); }

TEST(ColumnChartTest, ExtremeValuesAndSizes) { test::ExpectExtremesDrawWithoutFailing<ColumnFixture>(); }

TEST(ColumnChartTest, FormStreamRoundTrip) { test::ExpectFormStreamRoundTrip(kStacking, 40); }

// The whole chart through DrawTo, written out to look at: clustered columns with labels and
// a negative value, the frame with its grids, ticks and labels.
TEST(ColumnChartTest, ChartPicture) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 480, 320);
  TVRXChartCTColumn column(nullptr);
  chart.SetChartType(&column);
  FillTable(chart, {{40, 75, -20, 60}, {55, 30, 45, 90}});
  const char* names[] = {"North", "South", "", "West"};  // the empty one is labelled 3
  for (int c = 0; c < 4; ++c) chart.Data()->SetColumnsNames(c, names[c]);
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  column.Sizing().SetTransparency(255);
  TBitmap bmp = test::WhiteBitmap(480, 320);
  chart.DrawTo(*bmp.Canvas());
  test::SavePng(bmp, "column_chart.png");
  // Each series' colour shows up unblended at transparency 255.
  EXPECT_GT(test::CountPixels(bmp, kA), 1000);
  EXPECT_GT(test::CountPixels(bmp, kB), 1000);
}

// ---- The value axis's labels on real pixels ----

// Beyond a band of 100 .. 1000.5 the labels name the values the ticks stand for, the band's
// half unit included: the tick at 150 reads 1050.5, not a rounded 1050.
TEST(ColumnChartTest, ScaleBreakLabelsKeepTheBandsDecimals) {
  TVRXChart chart(nullptr);
  TVRXChartCTColumn column(nullptr);
  chart.SetChartType(&column);
  FillTable(chart, {{50, 1200}});
  TVRXChartArea* area = chart.ChartArea();
  area->YAxis()->SetMaxValue(Variant(300));
  area->YAxis()->SetMajorStep(Variant(50));
  TVRXChartScaleBreak& brk = *area->YAxis()->ScaleBreak();
  brk.SetPositiveHighLimit(Variant(1000.5));
  brk.SetEnabled(true);
  brk.SetAppearance(sbaPositive);
  column.LabelSettings().SetShow(false);
  TBitmap plot = test::WhiteBitmap(400, 300);
  column.DrawOn(&plot, Rect(0, 0, 400, 300), chart.Data(), area);
  test::ExpectLabelsOnPicture(plot, *area->YAxis()->Font(),
                              {"0", "50", "100", "1050.5", "1100.5", "1150.5", "1200.5"}, false,
                              "column_axis_ScaleBreakBand.png");
}

// Each Y label names the value at its tick (the scene's labels, from the lowest tick up).
class ColumnAxisLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(ColumnAxisLabels, EachLabelNamesItsTick) {
  const test::AxisLabelScene& scene = test::FindAxisLabelScene(GetParam());
  test::ExpectColumnBarAxisLabels<TVRXChartCTColumn>(scene, scene.labels, false,
                                                     std::string("column_axis_") + scene.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Scenes, ColumnAxisLabels, ::testing::ValuesIn(test::ColumnBarAxisScenes()),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Dense, ColumnAxisLabels, ::testing::Values("MoreStepsThanRows"),
                         [](const auto& info) { return std::string(info.param); });

// ---- Slots narrower than the free space beside a column ----

// 128 categories on W = 400: slots of 3.125 pixels, less than twice ColumnAutoSizeValue (10).
// The free space gives way: every column is one pixel wide, at its slot's centre
// Left + Trunc((2i + 1) 400 / 256), and none reaches beyond the plot's edges.
class ColumnsInNarrowSlots : public ::testing::TestWithParam<test::NarrowSlotCase> {};

TEST_P(ColumnsInNarrowSlots, EachColumnIsOnePixelAtItsSlotsCentre) {
  std::vector<int> centres;
  for (int i = 0; i < test::kNarrowSlotCategories; ++i) centres.push_back(kLeft + (2 * i + 1) * 25 / 16);
  test::ExpectOneLinePerNarrowSlot<ColumnFixture>(GetParam(), centres, [](ColumnFixture& f) {
    std::vector<int> inked;
    for (int x = 0; x < f.canvas.Width(); ++x)
      if (f.canvas.Canvas()->Pixel(x, 215) != clWhite) inked.push_back(x);
    return inked;
  });
}

INSTANTIATE_TEST_SUITE_P(Geometry, ColumnsInNarrowSlots, ::testing::ValuesIn(test::NarrowSlotCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
