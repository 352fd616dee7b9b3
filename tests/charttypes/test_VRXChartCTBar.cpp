#include "charttypes/VRXChartCTBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/ColBarTestUtil.h"
#include "charttypes/AxisLabelTestUtil.h"
#include "charttypes/VRXChartCTColumn.h"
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

// Plot edges handed to DrawBars: H = 200 shared by the categories, W = 400 for the values.
// The pixel columns of values below are worked out by hand from the Y axis's mapping,
// x = Left + Round(W (v - min) / (max - min)), halves to even; the axis's own mapping is not
// asked, so a fault in it shows.
constexpr int kLeft = 50;
constexpr int kRight = 450;
constexpr int kTop = 20;
constexpr int kBottom = 220;

const TColor kA = kSeriesColours[0];
const TColor kB = kSeriesColours[1];
const TColor kC = kSeriesColours[2];

const test::TStacking<TVRXChartCTBar> kStacking{"BarsStacked", &TVRXChartCTBar::BarsStacked,
                                                &TVRXChartCTBar::SetBarsStacked};

struct BarFixture : test::ColBarFixture<TVRXChartCTBar> {
  TVRXChartCTBar& bar = type;
  void SetStacked(bool value) { bar.SetBarsStacked(value); }
  void Draw() {
    if (bar.BarsStacked())
      bar.DrawBarsStacked(*canvas.Canvas(), chart.Data(), kTop, kBottom, kLeft, kRight, TVRXValueScale(*YAxis()), false);
    else
      bar.DrawBars(*canvas.Canvas(), chart.Data(), kTop, kBottom, kLeft, kRight, TVRXValueScale(*YAxis()), false);
  }
};

// Side by side, values 0 .. 100 on 400 pixels (x = Left + 4v). Each slot is 100 pixels high;
// its group of bars is 80 high, centred on the slot, the first series at its bottom.
struct SideBySideCase {
  const char* name;
  std::vector<std::vector<double>> rows;  // rows[series][category]
  bool autoScale;                         // scale to the data instead of 0 .. 100
  int scanX;                              // the pixel column scanned, top to bottom
  std::vector<TRun> expected;
};

class BarsSideBySide : public ::testing::TestWithParam<SideBySideCase> {};

TEST_P(BarsSideBySide, RunsAlongAColumn) {
  BarFixture f;
  FillTable(f.chart, GetParam().rows);
  if (GetParam().autoScale) f.YAxis()->SetAutoScale(true);
  f.Draw();
  EXPECT_EQ(ColumnRuns(f.canvas, GetParam().scanX, 0, 259), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, BarsSideBySide,
    ::testing::Values(
        // The first category in the lower half: rows 130 .. 210 (s = 220 - 50 + 40, its bottom
        // edge s + 1), the second in the upper half: rows 30 .. 110.
        SideBySideCase{"TwoCategories", {{50, 25}}, false, kLeft + 60, {{kA, 30, 110}, {kA, 130, 210}}},
        SideBySideCase{"ShorterBarEnds", {{50, 25}}, false, kLeft + 150, {{kA, 130, 210}}},
        // Two series share a slot: 40 rows each, the first one lowest, the border row to the
        // second (drawn later).
        SideBySideCase{"FirstSeriesLowest",
                       {{50, 50}, {50, 50}},
                       false,
                       kLeft + 100,
                       {{kB, 30, 70}, {kA, 71, 110}, {kB, 130, 170}, {kA, 171, 210}}},
        // A zero or an empty cell draws nothing and the next series keeps its place.
        SideBySideCase{"ZeroKeepsThePlace",
                       {{0, EmptyID}, {50, 50}},
                       false,
                       kLeft + 100,
                       {{kB, 30, 70}, {kB, 130, 170}}},
        // One category: the group of 180 rows is centred on the plot.
        SideBySideCase{"SingleCategory", {{10}, {20}}, false, kLeft + 20, {{kB, 30, 120}, {kA, 121, 210}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarChartTest, BarsRunFromZeroToTheirValue) {
  BarFixture f;
  FillTable(f.chart, {{50, -50}});
  f.YAxis()->SetAutoScale(true);  // the values -50 .. 50: zero at Left + Round(400 * 50 / 100)
  ASSERT_EQ(f.YAxis()->CalcPosFromBottom(kRight - kLeft, 0), 200);
  f.Draw();
  // Right of the zero line for a positive value, left of it for a negative one; both rectangles
  // include the zero column and their end column.
  EXPECT_EQ(RowRuns(f.canvas, 170, 0, 499), (std::vector<TRun>{{kA, kLeft + 200, kRight}}));
  EXPECT_EQ(RowRuns(f.canvas, 70, 0, 499), (std::vector<TRun>{{kA, kLeft, kLeft + 200}}));
}

// A pile and where its segments land: the runs along its middle row (y = 120), left to right,
// and a pixel column inside the first segment.
struct BarPileCase {
  test::StackCase pile;
  std::vector<TRun> along;
  int across;
};

class BarsStacked : public ::testing::TestWithParam<BarPileCase> {};

// Each segment is one run; a column at a shared border belongs to the segment right of it,
// drawn later (the positive pass follows the negative one, and a pile grows rightwards).
TEST_P(BarsStacked, SegmentsOfThePile) {
  const test::StackCase& c = GetParam().pile;
  BarFixture f;
  test::SetUpPile(f, c);
  f.Draw();
  EXPECT_EQ(RowRuns(f.canvas, 120, 0, 499), GetParam().along);
  // The whole slot less 10 pixels above and below, not shared: yB = 220 - 100 + 90, top yB - 180,
  // the bottom edge yB itself outside.
  EXPECT_EQ(ColumnRuns(f.canvas, GetParam().across, 0, 259),
            (std::vector<TRun>{{kSeriesColours[c.segments[0].first], 30, 209}}));
}

INSTANTIATE_TEST_SUITE_P(
    Piles, BarsStacked,
    ::testing::Values(
        // 30, -10, 20: -10 leftward from 0 first, then 0 .. 30 and 30 .. 50. The automatic scale
        // runs from the lowest cell to the sum of the rows' maxima, -10 .. 50: x = 50 +
        // Round(400 (v + 10) / 60), -10 -> 50, 0 -> 117 (66.7), 30 -> 317 (266.7), 50 -> 450,
        // and -5 -> 83 (33.3).
        BarPileCase{{"MixedSigns", {{30}, {-10}, {20}}, false, 0, {{1, {0, -10}}, {0, {0, 30}}, {2, {30, 50}}}},
                    {{kB, 50, 116}, {kA, 117, 316}, {kC, 317, 450}},
                    83},
        // Full stacking of 30 and 10 under a maximum of 80: segments of 60 and 20.
        // x = 50 + 5 v: 0 -> 50, 60 -> 350, 80 -> 450, 30 -> 200.
        BarPileCase{{"FullStackedFactorTwo", {{30}, {10}}, true, 80, {{0, {0, 60}}, {1, {60, 80}}}},
                    {{kA, 50, 349}, {kB, 350, 450}},
                    200}),
    [](const auto& info) { return std::string(info.param.pile.name); });

TEST(BarChartTest, FullStackedZeroSumCategoryDrawsNothing) {
  BarFixture f;
  FillTable(f.chart, {{0, 30}, {EmptyID, 10}});
  f.YAxis()->SetMaxValue(Variant(80));
  f.bar.Sizing().SetFullStacked(true);
  f.bar.LabelSettings().SetShow(true);
  f.Draw();
  // The lower half (the first category) stays empty; the upper pile is whole.
  for (int y = 120; y < 260; ++y) EXPECT_TRUE(RowRuns(f.canvas, y, 0, 499).empty()) << y;
  // Its rows are 30 .. 109 (yB = 220 - 150 + 40); row 35 passes above its labels. Segments of
  // 60 and 20 of 0 .. 80: x = 50 + 5 v, 0 -> 50, 60 -> 350, 80 -> 450.
  EXPECT_EQ(RowRuns(f.canvas, 35, 0, 499), (std::vector<TRun>{{kA, 50, 349}, {kB, 350, 450}}));
}

// Labels: right of a bar's end (left-aligned) for positive values, left of it (right-aligned)
// for negative ones, vertically centred on the bar; a stacked segment's label is centred
// vertically on the pile and starts at the segment's middle. The picture equals the bars drawn
// without labels plus the labels drawn alone.
struct LabelCase {
  const char* name;
  bool stacked;
  std::vector<std::vector<double>> rows;
  // text, x of the value the label belongs to, x offset, y, corner, centring
  std::vector<std::tuple<const char*, int, int, int, TVRXChartLableAlign, TVRXChartLableCentring>> labels;
};

class BarLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(BarLabels, DrawnWhereExpected) {
  const LabelCase& c = GetParam();
  test::ExpectLabelsAsDrawnByHand<BarFixture>(
      c.rows, c.stacked,
      [&](BarFixture& f) {
        for (const auto& [text, x, dx, y, align, centring] : c.labels)
          f.bar.LabelSettings().Label()->Draw(*f.canvas.Canvas(), text, x + dx, y + 2, align, centring);
      },
      std::string("bar_labels_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Places, BarLabels,
    ::testing::Values(
        // Bars of 90 rows: the first from s = 210 up, centre Trunc(210 - 45); the second from 120.
        // The scale is the data's -20 .. 60: x = 50 + 5 (v + 20), 60 -> 450, -20 -> 50.
        LabelCase{"SideBySide",
                  false,
                  {{60}, {-20}},
                  {{"60", 450, 4 + 3, 165, claLeftTop, clcVertical},
                   {"-20", 50, -4 - 3, 75, claRightTop, clcVertical}}},
        // One pile, yB = 210, w = 180: labels at yB - 90, from the middle of each segment, 15
        // (x = 50 + 4 * 15) and 40 (x = 50 + 4 * 40) of 0 .. 100.
        LabelCase{"Stacked",
                  true,
                  {{30}, {20}},
                  {{"30", 110, 4 + 3, 120, claLeftTop, clcHorzVert},
                   {"20", 210, 4 + 3, 120, claLeftTop, clcHorzVert}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The scale break: PositiveLowLimit 100, PositiveHighLimit 1000, sbaPositive. 1200 is drawn as
// 300; a vertical break line stands at the x of 100 from the plot's top to its bottom. On
// 0 .. 400 over 400 pixels x = 50 + v: 100 -> 150, 300 -> 350, 50 -> 100.
TEST(BarChartTest, ScaleBreakMovesBarsAndDrawsAVerticalBreak) {
  BarFixture f;
  FillTable(f.chart, {{1200, 50}});
  f.YAxis()->SetMaxValue(Variant(400));
  TVRXChartScaleBreak* brk = f.YAxis()->ScaleBreak();
  brk->SetEnabled(true);
  brk->SetAppearance(sbaPositive);
  brk->SetStyle2D(sbt2DStraight);
  brk->SetSpacing(1);
  f.Draw();
  EXPECT_EQ(f.YAxis()->CalcPosFromBottom(kRight - kLeft, 100), 100);
  EXPECT_EQ(RowRuns(f.canvas, 170, 0, 499),
            (std::vector<TRun>{{kA, kLeft, kLeft + 99}, {clYellow, kLeft + 100, kLeft + 100}, {kA, kLeft + 101, 350}}));
  EXPECT_EQ(ColumnRuns(f.canvas, kLeft + 100, 0, 259), (std::vector<TRun>{{clYellow, kTop, kBottom}}));
  // The label still shows 1200, right of the moved end.
  f.bar.LabelSettings().SetShow(true);
  TBitmap shown = test::WhiteBitmap(500, 260);
  f.bar.DrawBars(*shown.Canvas(), f.chart.Data(), kTop, kBottom, kLeft, kRight, TVRXValueScale(*f.YAxis()), false);
  test::SavePng(shown, "bar_scale_break.png");
  f.bar.LabelSettings().SetShow(false);
  TBitmap expected = test::WhiteBitmap(500, 260);
  f.bar.DrawBars(*expected.Canvas(), f.chart.Data(), kTop, kBottom, kLeft, kRight, TVRXValueScale(*f.YAxis()), false);
  f.bar.LabelSettings().Label()->Draw(*expected.Canvas(), "1200", 350 + 4, 170, claLeftTop, clcVertical);
  f.bar.LabelSettings().Label()->Draw(*expected.Canvas(), "50", 100 + 4, 70, claLeftTop, clcVertical);
  EXPECT_EQ(test::DifferingPixels(shown, expected), 0);
}

// The transposed frame. Edge 1 and indents 20 leave 21 on each side; the X axis's ticks (2,
// outside) add 6 on the left, the Y axis's 6 at the bottom, and the value labels' row (the
// height of "0,0") lies below that. Category names widen the label column; empty names are
// labelled by number but take no room.
struct FrameCase {
  const char* name;
  std::vector<std::string> names;
  std::vector<std::string> shown;
};

class BarFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BarFrame, LayoutAndLabels) {
  const FrameCase& c = GetParam();
  TVRXChart chart(nullptr);
  TVRXChartCTBar bar(nullptr);
  chart.SetChartType(&bar);
  FillTable(chart, {std::vector<double>(c.names.size(), 40.0)});
  for (size_t j = 0; j < c.names.size(); ++j) chart.Data()->SetColumnsNames(static_cast<int>(j), c.names[j]);
  bar.LabelSettings().SetShow(false);
  bar.Sizing().SetTransparency(255);
  TVRXChartArea* area = chart.ChartArea();
  area->SetMajorGridHorizontal(false);
  area->SetMajorGridVertical(false);
  area->YAxis()->SetMajorStep(Variant(25));
  const int bw = 400;
  const int bh = 300;
  TBitmap plot = test::WhiteBitmap(bw, bh);
  bar.DrawOn(&plot, Rect(0, 0, bw, bh), chart.Data(), area);
  test::SavePng(plot, std::string("bar_frame_") + c.name + ".png");

  TBitmap probe(10, 10);
  TCanvas& p = *probe.Canvas();
  p.SetFont(area->XAxis()->Font());
  int labelW = 0;
  for (const std::string& n : c.names) labelW = std::max(labelW, p.TextWidth(n));
  const int th = p.TextHeight("0,0");
  const int x0 = 27 + labelW + 1;
  const int y0 = 22;
  const int x1 = bw - 1 - 21;
  const int y1 = bh - 27 - th;
  // The value axis line at the bottom and the category axis line at the value 0 (here X0).
  EXPECT_EQ(RowRuns(plot, y1, x0, x1), (std::vector<TRun>{{clBlack, x0, x1}}));
  EXPECT_EQ(ColumnRuns(plot, x0, y0, y1), (std::vector<TRun>{{clBlack, y0, y1}}));
  // Category labels, left-aligned at 22 on the slot centres; value labels centred under their
  // ticks on the row bh - 21 - th.
  TBitmap expected = test::WhiteBitmap(bw, bh);
  TCanvas& e = *expected.Canvas();
  e.Brush()->SetStyle(bsClear);
  e.SetFont(area->XAxis()->Font());
  const int h = y1 - y0;
  const int cols = static_cast<int>(c.names.size());
  for (int j = 1; j <= cols; ++j) {
    const int y = y1 - static_cast<int>((1.0 / (2 * cols)) * (2 * j - 1) * h);
    e.TextOut(22, y - e.TextHeight(c.shown[j - 1]) / 2, c.shown[j - 1]);
  }
  e.SetFont(area->YAxis()->Font());
  for (int v = 0; v <= 100; v += 25) {
    const std::string text = IntToStr(v);
    const int x = x0 + area->YAxis()->CalcPosFromBottom(x1 - x0, v);
    e.TextOut(x - e.TextWidth(text) / 2, bh - 21 - th, text + chart.Data()->ValIndicator());
  }
  int differing = 0;
  for (int y = y0; y < y1 - 1; ++y)
    for (int x = 0; x < x0 - 3; ++x) differing += plot.Canvas()->Pixel(x, y) != e.Pixel(x, y);
  for (int y = y1 + 3; y < bh; ++y)
    for (int x = 0; x < bw; ++x) differing += plot.Canvas()->Pixel(x, y) != e.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, BarFrame,
    ::testing::Values(FrameCase{"Short", {"A", "B"}, {"A", "B"}},
                      FrameCase{"LongName", {"A", "A much longer name"}, {"A", "A much longer name"}},
                      FrameCase{"EmptyNames", {"", "", ""}, {"1", "2", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The tick room of the bar chart's axes: the major tick's size + 4, or the minor tick's + 4
// where the minor tick is longer than that room already is. It moves the plot's left edge
// (the category ticks) and its bottom edge (the value ticks).
TEST(BarChartTest, TickRoomMovesThePlotEdges) {
  struct Case {
    TVRXChartTickTypes major;
    int majorSize;
    TVRXChartTickTypes minor;
    int minorSize;
    int room;
  };
  const Case cases[] = {
      {ttOutside, 2, ttOutside, 2, 6}, {ttOutside, 2, ttOutside, 5, 6}, {ttOutside, 2, ttOutside, 7, 11},
      {ttInside, 2, ttOutside, 1, 5},  {ttInside, 9, ttInside, 9, 0},   {ttCross, 3, ttNone, 20, 7},
  };
  for (const Case& c : cases) {
    TVRXChart chart(nullptr);
    TVRXChartCTBar bar(nullptr);
    chart.SetChartType(&bar);
    FillTable(chart, {{40, 40}});
    chart.Data()->SetColumnsNames(0, "");
    chart.Data()->SetColumnsNames(1, "");
    TVRXChartArea* area = chart.ChartArea();
    area->SetMajorGridHorizontal(false);
    area->SetMajorGridVertical(false);
    TVRXChartAxis* const axes[] = {area->XAxis(), area->YAxis()};
    for (TVRXChartAxis* axis : axes) {
      axis->SetMajorTick(c.major);
      axis->SetMajorTickSize(c.majorSize);
      axis->SetMinorTick(c.minor);
      axis->SetMinorTickSize(c.minorSize);
    }
    TBitmap plot = test::WhiteBitmap(400, 300);
    bar.DrawOn(&plot, Rect(0, 0, 400, 300), chart.Data(), area);
    TBitmap probe(10, 10);
    probe.Canvas()->SetFont(area->XAxis()->Font());
    const int th = probe.Canvas()->TextHeight("0,0");
    const int x0 = 21 + c.room + 1;  // empty names take no room
    const int y1 = 300 - (21 + c.room) - th;
    // The category axis line at the value 0 (X0) and the value axis line (Y1) meet there.
    EXPECT_EQ(plot.Canvas()->Pixel(x0, 100), clBlack) << c.room;
    EXPECT_EQ(plot.Canvas()->Pixel(x0 - 1, 100) == clBlack, false) << c.room;
    const int between = x0 + area->YAxis()->CalcPosFromBottom(378 - x0, 5);  // between two ticks
    EXPECT_EQ(plot.Canvas()->Pixel(between, y1), clBlack) << c.room;
    EXPECT_EQ(plot.Canvas()->Pixel(between, y1 - 1) == clBlack, false) << c.room;
  }
}

TEST(BarChartTest, StackingCouplings) { test::ExpectStackingCouplings(kStacking); }

TEST(BarChartTest, InitialValuesAndChangeTracking) {
  test::ExpectInitialValuesAndChangeTracking(kStacking, 30);
}

TEST(BarChartTest, AssignCopiesBarsStackedButNotFullStacked) {
  test::ExpectAssignCopiesTheSettings<TVRXChartCTBar, TVRXChartCTColumn>(kStacking, true);
}

TEST(BarChartTest, StateDocumentRoundTrip) {
  test::ExpectStateDocumentRoundTrip(kStacking, ChartBarID, "Bar");
}

TEST(BarChartTest, RaggedBreakSurvivesTheTransparencyPass) {
  test::ExpectRaggedBreakSurvivesTheTransparencyPass<TVRXChartCTBar>(200, "bar_ragged_break.png");
}

TEST(BarChartTest, NoDataDrawsNothing) { test::ExpectNoDataDrawsNothing<BarFixture>(); }

TEST(BarChartTest, ExtremeValuesAndSizes) { test::ExpectExtremesDrawWithoutFailing<BarFixture>(); }

TEST(BarChartTest, FormStreamRoundTrip) { test::ExpectFormStreamRoundTrip(kStacking, 30); }

// The whole chart through DrawTo, to look at: bars of three series with a negative value.
TEST(BarChartTest, ChartPicture) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 480, 320);
  TVRXChartCTBar bar(nullptr);
  chart.SetChartType(&bar);
  FillTable(chart, {{40, 75, -20}, {55, 30, 45}, {20, 60, 35}});
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (int c = 0; c < 3; ++c) chart.Data()->SetColumnsNames(c, names[c]);
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  bar.Sizing().SetTransparency(255);
  TBitmap bmp = test::WhiteBitmap(480, 320);
  chart.DrawTo(*bmp.Canvas());
  test::SavePng(bmp, "bar_chart.png");
  EXPECT_GT(test::CountPixels(bmp, kC), 1000);
}

// ---- The value axis's labels on real pixels ----

// Each label under the plot names the value at its tick (the scene's labels, from the left).
class BarAxisLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(BarAxisLabels, EachLabelNamesItsTick) {
  const test::AxisLabelScene& scene = test::FindAxisLabelScene(GetParam());
  test::ExpectColumnBarAxisLabels<TVRXChartCTBar>(scene, scene.labels, true,
                                                  std::string("bar_axis_") + scene.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Scenes, BarAxisLabels, ::testing::ValuesIn(test::ColumnBarAxisScenes()),
                         [](const auto& info) { return std::string(info.param); });

// ---- Slots lower than the free space beside a bar ----

// 128 categories on H = 200: slots of 1.5625 pixels, less than twice ColumnAutoSizeValue (10).
// The free space gives way: every bar is one pixel row, at its slot's centre
// c = Bottom - Trunc((2i + 1) 200 / 256) side by side (the rectangle takes one row more than
// its thickness, 0), at the row above it stacked (thickness 1 from c + 1 div 2 up), and none
// beyond the plot's edges.
class BarsInNarrowSlots : public ::testing::TestWithParam<test::NarrowSlotCase> {};

TEST_P(BarsInNarrowSlots, EachBarIsOneRowAtItsSlotsCentre) {
  std::vector<int> centres;
  const int above = GetParam().stacked ? 1 : 0;
  for (int i = test::kNarrowSlotCategories - 1; i >= 0; --i)
    centres.push_back(kBottom - (2 * i + 1) * 25 / 32 - above);
  test::ExpectOneLinePerNarrowSlot<BarFixture>(GetParam(), centres, [](BarFixture& f) {
    std::vector<int> inked;
    for (int y = 0; y < f.canvas.Height(); ++y)
      if (f.canvas.Canvas()->Pixel(kLeft + 20, y) != clWhite) inked.push_back(y);
    return inked;
  });
}

INSTANTIATE_TEST_SUITE_P(Geometry, BarsInNarrowSlots, ::testing::ValuesIn(test::NarrowSlotCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Value labels that would run into each other or off the picture ----

// A scale set by hand from 0, through a bar of `max`.
test::AxisLabelScene ByHandScene(const char* name, double max, double step) {
  return {name,
          {{max, max / 3}},
          [=](TVRXChartYAxis& y) {
            y.SetAutoScale(false);
            y.SetMaxValue(Variant(max));
            y.SetMajorStep(Variant(step));
          },
          false,
          {}};
}

struct RowLabelCase {
  const char* name;
  double max, step;
  std::vector<std::string> shown;  // found once each, left to right
};

class BarValueLabelsApart : public ::testing::TestWithParam<RowLabelCase> {};

// On a 600 pixel chart the labels of 0 .. 3e9 by 3e8 stand 51 pixels apart and are up to 60
// wide: each one that would come within two spaces of the one kept before it is left out, but
// the axis's end keeps its label in preference to the one before it. The end label of 0 .. 1e9
// is wider than the 20 pixels the indent leaves: the plot ends earlier, so that it stands on
// its tick whole.
TEST_P(BarValueLabelsApart, EachLabelReadsAlone) {
  const RowLabelCase& c = GetParam();
  TVRXChartCTBar bar(nullptr);
  test::ExpectAxisLabels(bar, ByHandScene(c.name, c.max, c.step), c.shown, true,
                         [&] { bar.LabelSettings().SetShow(false); },
                         std::string("bar_labels_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BarValueLabelsApart,
    ::testing::Values(RowLabelCase{"Billions",
                                   3e9,
                                   3e8,
                                   {"0", "300000000", "900000000", "1500000000", "2100000000", "3000000000"}},
                      RowLabelCase{"EndLabel", 1e9, 5e8, {"0", "500000000", "1000000000"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
