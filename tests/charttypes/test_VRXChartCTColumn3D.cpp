#include "charttypes/VRXChartCTColumn3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/AreaTestScene.h"
#include "charttypes/AxisLabelTestUtil.h"
#include "charttypes/Solid3DTestSupport.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartColumnBar2D.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChartTitleBox.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

template <>
struct test::Solid3DTraits<TVRXChartCTColumn3D> {
  static constexpr int kTypeID = ChartColumn3DID;
  static constexpr std::string_view kTag = "Column3D";
  static constexpr int kAutoSizeValue = 30, kCustomSize = 40;
  static constexpr std::string_view kPicture = "column3d", kTitle = "Column 3D";
  static constexpr int kPictureDepth = 40;
  static void CheckPicture(TBitmap& bmp, int /*rows*/) { EXPECT_GT(CountColour(bmp, clWhite), 0); }
  // The depth grids, written after the shared parts.
  static std::vector<OwnLine<TVRXChartCTColumn3D>> OwnLines() {
    using T = TVRXChartCTColumn3D;
    return {{&T::BottomZMajorGrid, &T::SetBottomZMajorGrid, "BottomZMajorGrid"},
            {&T::BottomZMinorGrid, &T::SetBottomZMinorGrid, "BottomZMinorGrid"},
            {&T::LeftZGrid, &T::SetLeftZGrid, "LeftZGrid"}};
  }
  static void DrawSideBySide(TVRXChartCTColumn3D& type, TCanvas& canvas, TVRXChartData* data, int left,
                             int top, int right, int bottom, TVRXChartYAxis* yAxis) {
    type.DrawColumns(canvas, data, left, right, top, bottom, TVRXValueScale(*yAxis), false);
  }
  static void DrawStacked(TVRXChartCTColumn3D& type, TCanvas& canvas, TVRXChartData* data, int left, int top,
                          int right, int bottom, TVRXChartYAxis* yAxis) {
    type.DrawColumnsStacked(canvas, data, left, right, top, bottom, TVRXValueScale(*yAxis), false);
  }
  // The values run along the left side; the frame leaves the top unlabelled.
  static constexpr bool kValuesAlongX = false;
  static std::vector<std::string> WithoutUnlabelledEnd(const std::vector<std::string>& labels) {
    return test::WithoutLast(labels);
  }
};

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Column3D, Solid3DCommon, ::testing::Types<TVRXChartCTColumn3D>);
}  // namespace test

namespace {

using test::AreaScene;
using test::CountColour;
using test::kOutline;

// ---- Properties ----

TEST(Column3DTest, InitialValuesAndTheChartAreasQuestions) {
  TVRXChartCTColumn3D type(nullptr);
  EXPECT_EQ(type.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().YDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().Margin(), 4);
  EXPECT_TRUE(type.LabelSettings().Show());
  EXPECT_EQ(type.Sizing().Transparency(), 200);
  EXPECT_TRUE(type.Sizing().AutoSize());
  EXPECT_EQ(type.Sizing().AutoSizeValue(), 30);
  EXPECT_EQ(type.Sizing().CustomSize(), 40);
  EXPECT_EQ(type.Planes().Depth(), 100);
  EXPECT_FALSE(type.MultiRow());
  EXPECT_EQ(type.MultiRowIndent(), 5);
  EXPECT_TRUE(type.ShadedBoxes());
  EXPECT_FALSE(type.NoEdge());
  EXPECT_FALSE(type.Sizing().Stacked());
  EXPECT_FALSE(type.Sizing().FullStacked());
  for (TVRXChartBackground* b :
       {type.Planes().LeftFill(), type.Planes().BottomFill(), type.Planes().BackFill()})
    EXPECT_EQ(b->Style(), cbsNone);
  EXPECT_TRUE(type.IsChanged());  // the constructor's setters
  EXPECT_FALSE(type.StacksHighestValue());
  EXPECT_TRUE(type.LetsScaleBreakMoveLimits());
  type.Sizing().SetStacked(true);
  EXPECT_TRUE(type.StacksHighestValue());
  EXPECT_FALSE(type.LetsScaleBreakMoveLimits());
  // The state document's identifier makes this class.
  std::unique_ptr<TVRXChartCTAbstract> made = MakeChartType(ChartColumn3DID);
  EXPECT_NE(dynamic_cast<TVRXChartCTColumn3D*>(made.get()), nullptr);
}

TEST(Column3DTest, PublishedPropertiesInOrderWithTheirInitialValuesAsDefaults) {
  TVRXChartCTColumn3D type(nullptr);
  const TClassInfo* info = ClassInfoOf(type);
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const TPropInfo* p : info->Properties()) {
    names.push_back(p->name);
    if (p->IsScalar() && p->IsStored(type) && p->kind != TPropKind::Component) {
      EXPECT_TRUE(p->HoldsDefault(type)) << p->name;
    }
  }
  const std::vector<std::string> expected = {"Name",
                                             "Tag",
                                             "Series",
                                             "About",
                                             "LabelsXDeviation",
                                             "LabelsYDeviation",
                                             "LabelsMargin",
                                             "ShowColumnsLabels",
                                             "ColumnsLabels",
                                             "ColumnsTransparency",
                                             "ColumnAutoSize",
                                             "ColumnAutoSizeValue",
                                             "ColumnCustomSize",
                                             "ChartDepth",
                                             "BottomPlaneLine",
                                             "BackPlaneLine",
                                             "BottomPlaneFill",
                                             "LeftPlaneLine",
                                             "LeftPlaneFill",
                                             "BottomZMajorGrid",
                                             "BottomZMinorGrid",
                                             "LeftZGrid",
                                             "MultiRow",
                                             "MultiRowIndent",
                                             "ShadedBoxes",
                                             "NoEdge",
                                             "Stacked",
                                             "FullStacked",
                                             "BackPlaneFill",
                                             "AutoHideDensity",
                                             "LabelsFormat",
                                             "ColumnAutoSizeShare",
                                             "LabelsAvoidOverlaps",
                                             "DepthShare"};
  EXPECT_EQ(names, expected);
  const std::string fresh = WriteObjectToText(type);
  EXPECT_EQ(fresh.find("ChartDepth"), std::string::npos) << fresh;
  type.Planes().SetDepth(60);
  type.SetMultiRowIndent(2);
  type.SetNoEdge(true);
  type.Sizing().SetFullStacked(true);
  type.Planes().BackFill()->SetStyle(cbsSolid);
  type.LeftZGrid()->SetColor(clRed);
  TVRXChartCTColumn3D back(nullptr);
  ReadObjectFromText(WriteObjectToText(type), back);
  EXPECT_EQ(back.Planes().Depth(), 60);
  EXPECT_EQ(back.MultiRowIndent(), 2);
  EXPECT_TRUE(back.NoEdge());
  EXPECT_TRUE(back.Sizing().Stacked());
  EXPECT_TRUE(back.Sizing().FullStacked());
  EXPECT_EQ(back.Planes().BackFill()->Style(), cbsSolid);
  EXPECT_EQ(back.LeftZGrid()->Color(), clRed);
}

struct CouplingCase {
  const char* name;
  std::function<void(TVRXChartCTColumn3D&)> start, act;
  bool multiRow, stacked, fullStacked;
};
void PrintTo(const CouplingCase& c, std::ostream* os) { *os << c.name; }
class Column3DCouplings : public ::testing::TestWithParam<CouplingCase> {};

TEST_P(Column3DCouplings, LayoutSwitchesExcludeEachOther) {
  const CouplingCase& c = GetParam();
  TVRXChartCTColumn3D type(nullptr);
  c.start(type);
  c.act(type);
  EXPECT_EQ(type.MultiRow(), c.multiRow);
  EXPECT_EQ(type.Sizing().Stacked(), c.stacked);
  EXPECT_EQ(type.Sizing().FullStacked(), c.fullStacked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Column3DCouplings,
    ::testing::Values(CouplingCase{"FullStackedOnAMultiRowChart", [](auto& t) { t.SetMultiRow(true); },
                                   [](auto& t) { t.Sizing().SetFullStacked(true); }, false, true, true},
                      CouplingCase{"MultiRowOnAFullStackedChart", [](auto& t) { t.Sizing().SetFullStacked(true); },
                                   [](auto& t) { t.SetMultiRow(true); }, true, false, false},
                      CouplingCase{"StackedOffTurnsFullStackedOff", [](auto& t) { t.Sizing().SetFullStacked(true); },
                                   [](auto& t) { t.Sizing().SetStacked(false); }, false, false, false},
                      CouplingCase{"StackedOnAMultiRowChart", [](auto& t) { t.SetMultiRow(true); },
                                   [](auto& t) { t.Sizing().SetStacked(true); }, false, true, false},
                      CouplingCase{"FullStackedOffKeepsStacked", [](auto& t) { t.Sizing().SetFullStacked(true); },
                                   [](auto& t) { t.Sizing().SetFullStacked(false); }, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Axis labels ----

struct LabelCase {
  double v;
  bool enabled, stacked;
  TVRXScaleBreakAppearance appearance;
  const char* shown;
};
class Column3DAxisLabels : public ::testing::TestWithParam<LabelCase> {};

// The text of an axis label on a scale stepping by 0.5 from 0.
TEST_P(Column3DAxisLabels, ValuesThroughTheBreakWithTheStepsDecimals) {
  const LabelCase& c = GetParam();
  TVRXChartScaleBreak brk(nullptr);
  brk.SetPositiveHighLimit(Variant(500));
  brk.SetPositiveLowLimit(Variant(50));
  brk.SetNegativeHighLimit(Variant(-400));
  brk.SetNegativeLowLimit(Variant(-40));
  brk.SetAppearance(c.appearance);
  brk.SetEnabled(c.enabled);
  EXPECT_EQ(FormatAxisValue(colbar::AxisLabelValue(brk, c.v, c.stacked), AxisLabelDecimals(0, 0.5, 600)),
            c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Column3DAxisLabels,
    ::testing::Values(
        // A step of 0.5: each label names its tick's value.
        LabelCase{0, false, false, sbaNone, "0"}, LabelCase{0.5, false, false, sbaNone, "0.5"},
        LabelCase{1, false, false, sbaNone, "1"}, LabelCase{1.5, false, false, sbaNone, "1.5"},
        LabelCase{2, false, false, sbaNone, "2"}, LabelCase{2.5, false, false, sbaNone, "2.5"},
        // Beyond the band the label shows the value the column stands for.
        LabelCase{60, true, false, sbaPositive, "510"}, LabelCase{50, true, false, sbaPositive, "50"},
        LabelCase{60, true, true, sbaPositive, "60"}, LabelCase{60, true, false, sbaNegative, "60"},
        LabelCase{-60, true, false, sbaBoth, "-420"}, LabelCase{-60, false, false, sbaBoth, "-60"}));

// ---- The frame on real pixels ----

// A chart whose 3D frame is drawn on a white 400 x 300 plot bitmap; every pen of the frame has
// its own colour so that a pixel tells which step drew it.
struct Framed {
  AreaScene s;
  TBitmap plot{400, 300};
  TVRXChartCTColumn3D type{nullptr};
  static constexpr TColor kHGrid = 0x0000C0, kLeftZ = 0xC00000, kLeftLine = 0x008000, kMajorZ = 0xC000C0,
                          kMinorZ = 0x00C0C0, kBottomLine = 0x404040, kBackLine = 0x806000;
  explicit Framed(const std::vector<std::vector<double>>& rows = {{30, 10}, {20, 40}}) {
    s.Table(rows);
    s.Scale(0, 100, 20);
    TVRXChartArea& a = *s.chart.ChartArea();
    a.MajorGridLineHorizontal()->SetColor(kHGrid);
    type.LeftZGrid()->SetColor(kLeftZ);
    type.Planes().LeftLine()->SetColor(kLeftLine);
    type.BottomZMajorGrid()->SetColor(kMajorZ);
    type.BottomZMinorGrid()->SetColor(kMinorZ);
    type.Planes().BottomLine()->SetColor(kBottomLine);
    type.Planes().BackLine()->SetColor(kBackLine);
    type.LabelSettings().SetShow(false);
    type.Sizing().SetTransparency(255);
  }
  void Draw() {
    s.Clear(plot);
    type.DrawOn(&plot, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
  }
  TVRXChartFrame3D Frame() {
    static TBitmap scratch(400, 300);
    return TVRXChartFrame3D(scratch, *s.chart.ChartArea(), *s.chart.Data(), type.Planes().Depth());
  }
  TColor At(int x, int y) { return plot.Canvas()->Pixel(x, y); }
};

TEST(Column3DFrameTest, BackPlaneLinesReachTheTopValueTicksAndLabelsStopBelowIt) {
  Framed f({{0, 0}, {0, 0}});  // no columns in the way
  f.Draw();
  test::SavePng(f.plot, "column3d_frame.png");
  const TVRXChartFrame3D fr = f.Frame();
  const int d = fr.Depth();
  ASSERT_EQ(fr.StepCount(), 5);
  for (int k = 0; k <= 5; ++k) {
    const int v = 20 * k;
    const int y = fr.Y1() - fr.Pos(v);
    // The back plane's line at every step, 0 .. 100; at 0 and 100 the floor's and the back
    // plane's outlines are drawn over it.
    const TColor backLine = f.At(fr.X0() + fr.W() / 4 + d, y - d);
    EXPECT_EQ(backLine, k == 0 ? Framed::kBottomLine : k == 5 ? Framed::kBackLine : Framed::kHGrid) << v;
    // The left plane's depth line and the Y tick at 0 .. 80 only (at 0 the floor's outline
    // covers the depth line; at 100 lies the plane's own top edge).
    const TColor depthLine = f.At(fr.X0() + d / 2, y - d / 2);
    const TColor tick = f.At(fr.X0() - 2, y);
    if (k == 0) {
      EXPECT_EQ(depthLine, Framed::kBottomLine);
      EXPECT_EQ(tick, Framed::kLeftLine) << v;
    } else if (k < 5) {
      EXPECT_EQ(depthLine, Framed::kLeftZ) << v;
      EXPECT_EQ(tick, Framed::kLeftLine) << v;
    } else {
      EXPECT_EQ(depthLine, Framed::kLeftLine) << v;
      EXPECT_NE(tick, Framed::kLeftLine) << v;
    }
  }
  // The back plane's vertical lines on the slot borders, in the floor's major grid pen.
  EXPECT_EQ(f.At(fr.X0() + fr.W() / 2 + d, (fr.Y0() + fr.Y1()) / 2 - d), Framed::kMajorZ);
  // The left plane's outline: its front edge and its back edge, but no top edge.
  EXPECT_EQ(f.At(fr.X0(), (fr.Y0() + fr.Y1()) / 2), Framed::kLeftLine);
  EXPECT_EQ(f.At(fr.X0() + d, (fr.Y0() + fr.Y1()) / 2 - d), Framed::kLeftLine);
  // The back plane's outline, its left edge one pixel in.
  const TRect back = fr.BackRect();
  EXPECT_EQ(f.At(back.Right, (back.Top + back.Bottom) / 2), Framed::kBackLine);
  EXPECT_EQ(f.At(back.Left + 1, (back.Top + back.Bottom) / 2), Framed::kBackLine);
  // The floor lies on the zero line with depth lines on the slot borders and centres.
  const int z = fr.Zero();
  EXPECT_EQ(z, fr.Y1());
  EXPECT_EQ(f.At((fr.X0() + fr.X1()) / 2, z), Framed::kBottomLine);
  const int border = fr.X0() + static_cast<int>(fr.W() / 2);
  const int centre = fr.X0() + static_cast<int>(fr.W() / 4);
  EXPECT_EQ(f.At(border + 10, z - 10), Framed::kMajorZ);
  EXPECT_EQ(f.At(centre + 10, z - 10), Framed::kMinorZ);
}

class Column3DCategories : public ::testing::TestWithParam<int> {};

TEST_P(Column3DCategories, ASingleCategoryHasNoFloorGridTicksOrLabel) {
  const int cols = GetParam();
  // Zero values draw no columns, which would hide the floor's lines.
  const std::vector<double> row(static_cast<size_t>(cols), 0.0);
  Framed f({row, row});
  for (int c = 0; c < cols; ++c) f.s.chart.Data()->SetColumnsNames(c, "Q" + std::to_string(c + 1));
  f.s.chart.ChartArea()->SetMajorGridVertical(false);
  f.Draw();
  test::SavePng(f.plot, "column3d_categories_" + std::to_string(cols) + ".png");
  const TVRXChartFrame3D fr = f.Frame();
  const int minor = CountColour(f.plot, Framed::kMinorZ);
  // The category label row under the floor.
  int ink = 0;
  for (int y = fr.CategoryLabelsAt(); y < f.plot.Height(); ++y)
    for (int x = fr.X0(); x < fr.X1(); ++x)
      if (f.At(x, y) == clBlack) ++ink;
  if (cols == 1) {
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(ink, 0);
  } else {
    EXPECT_GT(minor, 0);
    EXPECT_GT(ink, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Counts, Column3DCategories, ::testing::Values(1, 2, 3));

TEST(Column3DFrameTest, FloorCoversTheUpperEndsOfNegativeColumnsAndPositiveOnesStandOnIt) {
  Framed f({{-30, 40}, {0, 0}});
  f.s.Axis()->SetAutoScale(true);  // the scale runs from the lowest to the highest value
  f.type.Planes().BottomFill()->SetStyle(cbsSolid);
  f.type.Planes().BottomFill()->SetSolidColor(clSilver);
  f.type.SetShadedBoxes(false);
  f.Draw();
  test::SavePng(f.plot, "column3d_negative.png");
  const TVRXChartFrame3D fr = f.Frame();
  const int z = fr.Zero();
  ASSERT_LT(z, fr.Y1() - 40);  // the floor stands well above the plot's bottom
  const int m = f.type.MultiRowIndent();
  const int64_t halves = 4;
  for (int cat = 0; cat < 2; ++cat) {
    const int mid = fr.X0() + FrameSlotPos(2 * cat + 1, fr.W(), halves) + m;
    if (cat == 0) {
      // The negative column's front face starts m above the zero line, inside the floor.
      EXPECT_EQ(f.At(mid, z - m + 2), clSilver);
      EXPECT_EQ(f.At(mid, z + 10), clRed);
    } else {
      EXPECT_EQ(f.At(mid, z - m - 2), clRed);
      EXPECT_EQ(f.At(mid, z - m - 20), clRed);
    }
  }
}

// A whole Draw worked out by hand: a 300 x 200 plot, edge 1, inner indents 20, depth 20,
// Y ticks inside (no tick allowance), scale 0 .. 40 step 10, two categories of two series,
// opaque shaded boxes. Only the text sizes are measured; every other pixel follows from
// the layout and the column geometry.
TEST(Column3DFrameTest, AWholeDrawWorkedOutByHand) {
  AreaScene s;
  s.Table({{20, 30}, {10, 40}});
  s.Scale(0, 40, 10);
  TVRXChartArea& a = *s.chart.ChartArea();
  a.SetShowMarkers(false);
  a.Edge()->SetWidth(1);
  for (auto set : {&TVRXChartArea::SetInnerIndentLeft, &TVRXChartArea::SetInnerIndentRight,
                   &TVRXChartArea::SetInnerIndentTop, &TVRXChartArea::SetInnerIndentBottom})
    (a.*set)(20);
  s.Axis()->SetMajorTick(ttInside);
  s.Axis()->SetMinorTick(ttNone);
  TVRXChartCTColumn3D type(nullptr);
  type.Planes().SetDepth(20);
  type.LabelSettings().SetShow(false);
  type.Sizing().SetTransparency(255);
  TBitmap plot(300, 200);
  s.Clear(plot);
  type.DrawOn(&plot, Rect(0, 0, 300, 200), s.chart.Data(), &a);
  test::SavePng(plot, "column3d_by_hand.png");

  TCanvas& c = *plot.Canvas();
  c.SetFont(s.Axis()->Font());
  int labelW = 0;
  for (const char* t : {"0", "10", "20", "30", "40"}) labelW = std::max(labelW, c.TextWidth(t));
  c.SetFont(a.XAxis()->Font());
  const int x0 = 1 + 20 + (labelW + 4) + 1;  // edge, indent, label column, 1
  const int y0 = 1 + 20 + 20 + 1;            // edge, indent, depth, 1
  const int x1 = 300 - 1 - (1 + 20 + 20);    // 258
  const int y1 = 200 - 1 - (1 + 20 + c.TextHeight("1") + 2);
  const TVRXChartFrame3D fr(plot, a, *s.chart.Data(), 20);
  ASSERT_EQ(fr.X0(), x0);
  ASSERT_EQ(fr.Y0(), y0);
  ASSERT_EQ(fr.X1(), x1);
  ASSERT_EQ(fr.Y1(), y1);
  const int w = x1 - x0, h = y1 - y0;
  auto pos = [&](double v) { return s.Axis()->CalcPosFromBottom(h, v); };
  const int m = 5, depth = 20 - 2 * m;  // each box D - 2m deep, moved back by m
  const TColor shadeRed = 0x00007F, shadeBlue = 0x7F0000;

  // Category 0: the slot is Trunc(2W/4) wide, the columns share it less 30 on each side.
  const int cw = (static_cast<int>(2.0 * w / 4) - 60) / 2;
  const int x = x0 + static_cast<int>(w / 4.0) + 2 / 2 - 2 * cw / 2;
  // Series 0 (20): front face from (x + m, Y1 - pos(20) - m) to (x + cw + m, Y1 - m), both
  // ends painted.
  const int l = x + m, r = x + cw + m, t = y1 - pos(20) - m, b = y1 - m;
  EXPECT_EQ(plot.Canvas()->Pixel(l, t), kOutline);
  EXPECT_EQ(plot.Canvas()->Pixel(l, b), kOutline);
  EXPECT_EQ(plot.Canvas()->Pixel(l + 1, t + 1), clRed);
  EXPECT_EQ(plot.Canvas()->Pixel(l + 1, b - 1), clRed);
  EXPECT_NE(plot.Canvas()->Pixel(l + 1, b + 1), clRed);  // m above the floor's front edge
  // Its top face runs `depth` up and right, darkened; above it nothing of the column.
  EXPECT_EQ(plot.Canvas()->Pixel(l + 4, t - 2), shadeRed);
  EXPECT_EQ(plot.Canvas()->Pixel(l + depth + 2, t - depth + 1), shadeRed);
  EXPECT_NE(plot.Canvas()->Pixel(l + depth + 2, t - depth - 1), shadeRed);
  EXPECT_EQ(plot.Canvas()->Pixel(l + depth, t - depth), kOutline);  // the top face's back corner
  // Series 1 (10) stands cw on, shorter: its front face covers series 0's right face below
  // its top, and its own right face is the darkened blue parallelogram beside it.
  const int l1 = l + cw, r1 = r + cw, t1 = y1 - pos(10) - m;
  EXPECT_EQ(plot.Canvas()->Pixel(l1, t1), kOutline);
  EXPECT_EQ(plot.Canvas()->Pixel(l1 + 1, t1 + 1), clBlue);
  EXPECT_EQ(plot.Canvas()->Pixel(r1 - 1, b - 1), clBlue);
  EXPECT_EQ(plot.Canvas()->Pixel(r1 + 3, b - 6), shadeBlue);
  EXPECT_EQ(plot.Canvas()->Pixel(r1 + depth, b - depth), kOutline);
  // Between the two tops, series 0's right face shows above series 1.
  EXPECT_EQ(plot.Canvas()->Pixel(r + 3, t1 - 8), shadeRed);

  // Category 1, series 1 (40, the top of the scale): its front face reaches m below Y0.
  const int xb = x0 + static_cast<int>(3.0 * w / 4) + 1 - cw + cw;
  EXPECT_EQ(pos(40), h);
  EXPECT_EQ(plot.Canvas()->Pixel(xb + m, y0 - m), kOutline);
  EXPECT_EQ(plot.Canvas()->Pixel(xb + m + 1, y0 - m + 1), clBlue);
}

// ---- Column routines, drawn straight onto the scene's bitmap: plot (40, 50) .. (340, 250),
// pos(v) = 5 v for 0 .. 40 ----

TEST(Column3DColumnsTest, SideBySideBoxesTakeTheSlotLessTheFreeSpace) {
  AreaScene s;
  s.Table({{20, 30}, {10, 0}});
  s.Scale(0, 40);
  TVRXChartCTColumn3D type(nullptr);
  type.LabelSettings().SetShow(false);
  type.SetShadedBoxes(false);
  type.Sizing().SetAutoSizeValue(10);
  type.Planes().SetDepth(20);
  s.Clear(s.bmp);
  type.DrawColumns(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight, AreaScene::kTop,
                   AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  test::SavePng(s.bmp, "column3d_columns.png");
  // W = 300, two slots of 150: w = (150 - 20) div 2 = 65; the first column of the first slot
  // starts at 40 + 75 + 1 - 65 = 51, moved by m = 5: front face x 56 .. 121, rows 5 above
  // pos(20) = 100 .. 5 above the zero line.
  const int y = 250 - 50 - 5 + 10;  // inside the front face
  EXPECT_EQ(s.At(56, y), kOutline);
  EXPECT_EQ(s.At(57, y), clRed);
  EXPECT_EQ(s.At(120, y), clRed);
  EXPECT_EQ(s.At(121, y), kOutline);
  // The second series' front face follows 65 pixels on.
  EXPECT_EQ(s.At(122, 250 - 25 - 5 + 5), clBlue);
  // The box's depth is D - 2m = 10: its top face reaches 10 up and right.
  EXPECT_EQ(s.At(60 + 8, 250 - 100 - 5 - 4), clRed);
  EXPECT_EQ(s.At(60 + 8, 250 - 100 - 5 - 12), clWhite);
  // The zero value of the second category draws nothing.
  EXPECT_EQ(s.At(40 + 225 + 40, 240), clWhite);
}

TEST(Column3DColumnsTest, ScaleBreakCutsABandIntoTheColumnAndTheLabelShowsTheRealValue) {
  AreaScene s;
  s.Table({{90}});
  s.Scale(0, 40);
  TVRXChartScaleBreak& brk = *s.Axis()->ScaleBreak();
  brk.SetPositiveLowLimit(Variant(20));
  brk.SetPositiveHighLimit(Variant(80));
  brk.SetAppearance(sbaPositive);
  brk.SetStyle3D(sbt3DFill);
  brk.SetColor(clLime);
  brk.SetEnabled(true);
  TVRXChartCTColumn3D type(nullptr);
  type.SetShadedBoxes(false);
  type.Planes().SetDepth(20);
  s.Clear(s.bmp);
  type.DrawColumns(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight, AreaScene::kTop,
                   AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  test::SavePng(s.bmp, "column3d_break.png");
  // 90 is drawn at 90 + 20 - 80 = 30; the band runs from 21 to 22 (r = Round(20 / 20) = 1).
  const int mid = 190 + 5;
  EXPECT_EQ(s.At(mid, 250 - 107 - 5), clLime);
  EXPECT_EQ(s.At(mid, 250 - 5 * 10 - 5), clRed);
  EXPECT_EQ(s.At(mid, 250 - 5 * 26 - 5), clRed);
  EXPECT_EQ(s.At(mid, 250 - 5 * 30 - 5 + 2), clRed);
  // The label stands on the column's top and reads 90: same pixels as drawing "90" there.
  TBitmap expected(400, 300);
  s.Clear(expected);
  type.LabelSettings().SetShow(false);
  type.DrawColumns(*expected.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight, AreaScene::kTop,
                   AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  const int w = 300 - 60;  // one slot, 30 free on each side
  const int x = 40 + 150 + 0 - w / 2;
  type.LabelSettings().Label()->Draw(*expected.Canvas(), "90", static_cast<int>(x + 5 + w / 2.0),
                                     250 - 150 - 4 - 5, claLeftBottom, clcHorizontal);
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
}

TEST(Column3DColumnsTest, MultiRowColumnsAreFortyPixelsWideWhateverTheSlot) {
  for (int cols : {1, 2, 5}) {
    AreaScene s;
    s.Table({std::vector<double>(static_cast<size_t>(cols), 20.0)});
    s.Scale(0, 40);
    TVRXChartCTColumn3D type(nullptr);
    type.SetMultiRow(true);
    type.LabelSettings().SetShow(false);
    s.Clear(s.bmp);
    type.DrawMultiRowColumns(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight,
                             AreaScene::kTop, AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
    // One series: o = D - m - b = 5, the front face 41 pixels with its outline, 39 inside.
    const int y = 250 - 50 - 5;
    int inside = 0;
    for (int x = 0; x < 400; ++x)
      if (s.At(x, y) == clRed) ++inside;
    EXPECT_EQ(inside, 39 * cols) << cols;
  }
}

struct RowCase {
  int depth, series, indent;
  int indentAfter;
  bool drawsColumns;
};
class Column3DMultiRowIndent : public ::testing::TestWithParam<RowCase> {};

TEST_P(Column3DMultiRowIndent, IndentShrinksToTheRowsRoom) {
  const RowCase& c = GetParam();
  AreaScene s;
  std::vector<std::vector<double>> rows(static_cast<size_t>(c.series), std::vector<double>{20.0, 30.0});
  s.Table(rows);
  s.Scale(0, 40);
  TVRXChartCTColumn3D type(nullptr);
  type.SetMultiRow(true);
  type.Planes().SetDepth(c.depth);
  type.SetMultiRowIndent(c.indent);
  type.NoChanged();
  s.Clear(s.bmp);
  type.DrawMultiRowColumns(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight,
                           AreaScene::kTop, AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  EXPECT_EQ(type.MultiRowIndent(), c.indentAfter);
  EXPECT_FALSE(type.IsChanged());  // silently
  EXPECT_EQ(CountColour(s.bmp, clWhite) < 400 * 300, c.drawsColumns);
}
INSTANTIATE_TEST_SUITE_P(Cases, Column3DMultiRowIndent,
                         ::testing::Values(RowCase{100, 4, 20, 12, true},  // (25 - 1) div 2
                                           RowCase{100, 4, 3, 3, true},
                                           RowCase{100, 60, 5, 0, true},       // one pixel per row
                                           RowCase{10, 20, 5, 0, false},       // D div R = 0
                                           RowCase{100, 3, -40, -40, true}));  // a negative inset stays

// ---- Stacked columns ----

struct StackScene {
  AreaScene s;
  TVRXChartCTColumn3D type{nullptr};
  StackScene(const std::vector<std::vector<double>>& rows, double max) {
    s.Table(rows);
    s.Scale(0, max);
    type.Sizing().SetStacked(true);
    type.LabelSettings().SetShow(false);
    type.Sizing().SetAutoSizeValue(10);
  }
  void Draw(TBitmap& b) {
    s.Clear(b);
    type.DrawColumnsStacked(*b.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight, AreaScene::kTop,
                            AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  }
};

TEST(Column3DStackedTest, FullStackedSegmentsScaleToTheAxisMaximumAndLabelsSitAtTheirMiddles) {
  // 30 and 10 with a maximum of 80: segments of 60 and 20; pos(v) = 2.5 v.
  StackScene st({{30}, {10}}, 80);
  st.type.Sizing().SetFullStacked(true);
  st.type.Planes().SetDepth(0);
  st.Draw(st.s.bmp);
  TCanvas& c = *st.s.bmp.Canvas();
  const int mid = 190;
  EXPECT_EQ(c.Pixel(mid, 250 - 75), clRed);      // 30 of 60
  EXPECT_EQ(c.Pixel(mid, 250 - 175), clBlue);    // 70 of 60 .. 80
  EXPECT_EQ(c.Pixel(mid, 250 - 210), clWhite);   // above 80
  EXPECT_EQ(c.Pixel(mid, 250 - 150), kOutline);  // the segments' shared edge at 60
  // Labels: the unscaled values at the middles 30 and 70, moved by LabelsMargin - LabelsYDeviation
  // in value units (4 - 1 = 3).
  st.type.LabelSettings().SetShow(true);
  st.type.LabelSettings().SetYDeviation(1);
  TBitmap labelled(400, 300);
  st.Draw(labelled);
  TBitmap expected(400, 300);
  st.type.LabelSettings().SetShow(false);
  st.Draw(expected);
  const int w = 300 - 20;
  const int xl = 40 + 150 - w / 2;
  const TVRXChartYAxis& axis = *st.s.Axis();
  st.type.LabelSettings().Label()->Draw(*expected.Canvas(), "30", w / 2 + xl,
                                        250 - axis.CalcPosFromBottom(200, 33), claLeftTop, clcHorzVert);
  st.type.LabelSettings().Label()->Draw(*expected.Canvas(), "10", w / 2 + xl,
                                        250 - axis.CalcPosFromBottom(200, 73), claLeftTop, clcHorzVert);
  EXPECT_EQ(test::DifferingPixels(labelled, expected), 0);
}

struct EdgeCase {
  bool noEdge, shaded;
  TColor front, back, corner;
};
class Column3DStackedEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(Column3DStackedEdges, LayersAreOutlinedByTheirPlaceInThePile) {
  const EdgeCase& c = GetParam();
  StackScene st({{20}}, 40);
  st.type.Planes().SetDepth(4);
  st.type.SetNoEdge(c.noEdge);
  st.type.SetShadedBoxes(c.shaded);
  st.Draw(st.s.bmp);
  const int w = 300 - 20;
  const int xl = 40 + 150 - w / 2;
  const int yMid = 250 - 50;
  EXPECT_EQ(st.s.At(xl, yMid), c.front);              // the front layer's left edge
  EXPECT_EQ(st.s.At(xl + w + 3, yMid - 4), c.back);   // the back layer's right edge
  EXPECT_EQ(st.s.At(xl + w + 2, 250 - 2), c.corner);  // an inner layer's lower right corner
  EXPECT_EQ(st.s.At(xl + 10, yMid), clRed);           // the front face
}
const TColor kShade = ShadowColor(clRed, 100);
INSTANTIATE_TEST_SUITE_P(Cases, Column3DStackedEdges,
                         ::testing::Values(EdgeCase{false, true, kOutline, kOutline, kOutline},
                                           EdgeCase{true, true, clRed, kShade, clWhite},
                                           EdgeCase{true, false, clRed, kShade, clWhite},
                                           EdgeCase{false, false, kOutline, kOutline, kOutline}));

TEST(Column3DStackedTest, AFullStackedCategoryOfZerosDrawsNothing) {
  StackScene st({{0, 20}, {0, 10}}, 40);
  st.type.Sizing().SetFullStacked(true);
  st.Draw(st.s.bmp);
  // The first slot stays empty, the second holds its pile.
  for (int x = 40; x < 190; x += 3)
    for (int y = 50; y < 250; y += 3) ASSERT_EQ(st.s.At(x, y), clWhite) << x << "," << y;
  EXPECT_GT(CountColour(st.s.bmp, clRed), 0);
}

// ---- Bad input: no undefined behaviour, no endless loop ----

struct ExtremeCase {
  const char* name;
  int depth, customSize, autoSizeValue;
  double value;
  bool multiRow, stacked;
};
void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }
class Column3DExtremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(Column3DExtremes, DrawsWithoutFailing) {
  const ExtremeCase& c = GetParam();
  AreaScene s;
  s.Table({{c.value, 10, -c.value}, {5, c.value, 3}});
  s.Scale(-40, 40);
  TVRXChartCTColumn3D type(nullptr);
  type.Planes().SetDepth(c.depth);
  type.Sizing().SetAutoSize(c.customSize == 0);
  type.Sizing().SetCustomSize(c.customSize);
  type.Sizing().SetAutoSizeValue(c.autoSizeValue);
  if (c.multiRow) type.SetMultiRow(true);
  if (c.stacked) type.Sizing().SetFullStacked(true);
  TBitmap plot(200, 150);
  type.DrawOn(&plot, Rect(0, 0, 200, 150), s.chart.Data(), s.chart.ChartArea());
  SUCCEED();
}
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
INSTANTIATE_TEST_SUITE_P(
    Cases, Column3DExtremes,
    ::testing::Values(ExtremeCase{"HugeDepth", kMax, 0, 30, 20, false, false},
                      ExtremeCase{"HugeDepthStacked", kMax, 0, 30, 20, false, true},
                      ExtremeCase{"HugeDepthMultiRow", kMax, 0, 30, 20, true, false},
                      ExtremeCase{"NegativeDepth", kMin, 0, 30, 20, false, false},
                      ExtremeCase{"NegativeDepthStacked", kMin, 0, 30, 20, false, true},
                      ExtremeCase{"HugeValues", 100, 0, 30, 1e300, false, false},
                      ExtremeCase{"InfiniteStacked", 100, 0, 30, kInf, false, true},
                      ExtremeCase{"NaN", 100, 0, 30, std::nan(""), false, false},
                      ExtremeCase{"NaNMultiRow", 100, 0, 30, std::nan(""), true, false},
                      ExtremeCase{"HugeWidth", 100, kMax, 30, 20, false, false},
                      ExtremeCase{"HugeNegativeWidthStacked", 100, kMin, 30, 20, false, true},
                      ExtremeCase{"HugeFreeSpace", 100, 0, kMax, 20, false, false},
                      ExtremeCase{"HugeEverythingStacked", kMax, kMin, 30, 1e300, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Whole charts, as a person sees them ----

TEST(Column3DChartTest, ScaleBreakThroughTheChartArea) {
  TVRXChart chart(nullptr);
  chart.Background()->SetStyle(cbsSolid);
  chart.Data()->SetTableSize(4, 1);
  const double values[] = {1000, 50, 80, 30};
  chart.SeriesObjects()->Items(0)->Fill()->SetStyle(cbsSolid);
  chart.SeriesObjects()->Items(0)->Fill()->SetSolidColor(clRed);
  for (int c = 0; c < 4; ++c) chart.Data()->SetTableValue(values[c], c, 0);
  TVRXChartYAxis& axis = *chart.ChartArea()->YAxis();
  axis.SetAutoScale(true);
  TVRXChartScaleBreak& brk = *axis.ScaleBreak();
  brk.SetAutoAppearance(false);
  brk.SetAutoLimits(false);
  brk.SetPositiveLowLimit(Variant(100));
  brk.SetPositiveHighLimit(Variant(900));
  brk.SetAppearance(sbaPositive);
  brk.SetStyle3D(sbt3DFill);
  brk.SetColor(clLime);
  brk.SetEnabled(true);
  TVRXChartCTColumn3D type(nullptr);
  type.Planes().SetDepth(30);
  type.Sizing().SetTransparency(255);
  chart.SetChartType(&type);
  TBitmap bmp(480, 360);
  chart.DrawTo(*bmp.Canvas());
  test::SavePng(bmp, "column3d_chart_break.png");
  // The band of the first column shows in the break's colour; the axis is put back after.
  EXPECT_GT(CountColour(bmp, clLime), 20);
  EXPECT_TRUE(axis.AutoScale());
  chart.SetChartType(nullptr);
}

// ---- The value axis's labels on real pixels ----

class Column3DAxisLabelsOnPixels : public ::testing::TestWithParam<const char*> {};

TEST_P(Column3DAxisLabelsOnPixels, EachLabelNamesItsTick) {
  test::ExpectSolid3DAxisLabels<TVRXChartCTColumn3D>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Column3DAxisLabelsOnPixels, ::testing::ValuesIn(test::ColumnBarAxisScenes()),
                         [](const auto& info) { return std::string(info.param); });

// Every tick of the most steps a scale has on the bottom row: the one label there reads alone.
TEST(Column3DAxisLabelsOnPixelsTest, MoreStepsThanRowsLabelTheirRowOnce) {
  const test::AxisLabelScene& scene = test::FindAxisLabelScene("MoreStepsThanRows");
  test::ExpectColumnBarAxisLabels<TVRXChartCTColumn3D>(scene, scene.labels, false,
                                                       "column3d_axis_MoreStepsThanRows.png");
}

// ---- Boxes that must keep to their slots ----

class Column3DBoxesKeptIn : public ::testing::TestWithParam<test::KeptInCase> {};

TEST_P(Column3DBoxesKeptIn, NothingLeftOfThePlotOrBelowIt) {
  test::ExpectBoxesKeptIn<TVRXChartCTColumn3D>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Geometry, Column3DBoxesKeptIn, ::testing::ValuesIn(test::KeptInCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A scale of one step ----

TEST(Column3DFrameTest, AScaleOfOneStepLabelsBothItsTicks) {
  test::ExpectSolid3DOneStepLabels<TVRXChartCTColumn3D>();
}

}  // namespace
}  // namespace vrx
