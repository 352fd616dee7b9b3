#include "charttypes/VRXChartCTBar3D.h"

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
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartTitleBox.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

template <>
struct test::Solid3DTraits<TVRXChartCTBar3D> {
  static constexpr int kTypeID = ChartBar3DID;
  static constexpr std::string_view kTag = "Bar3D";
  static constexpr int kAutoSizeValue = 10, kCustomSize = 20;
  static constexpr std::string_view kPicture = "bar3d", kTitle = "Bar 3D";
  static constexpr int kPictureDepth = 30;
  static void CheckPicture(TBitmap& bmp, int rows) {
    for (int r = 0; r < rows; ++r) EXPECT_GT(CountColour(bmp, kFills[static_cast<size_t>(r)]), 0) << r;
  }
  // No lines beyond the shared ones.
  static std::vector<OwnLine<TVRXChartCTBar3D>> OwnLines() { return {}; }
  static void DrawSideBySide(TVRXChartCTBar3D& type, TCanvas& canvas, TVRXChartData* data, int left, int top,
                             int right, int bottom, TVRXChartYAxis* yAxis) {
    type.DrawBars(canvas, data, top, bottom, left, right, TVRXValueScale(*yAxis), false);
  }
  static void DrawStacked(TVRXChartCTBar3D& type, TCanvas& canvas, TVRXChartData* data, int left, int top,
                          int right, int bottom, TVRXChartYAxis* yAxis) {
    type.DrawBarsStacked(canvas, data, top, bottom, left, right, TVRXValueScale(*yAxis), false);
  }
  // The values run along the bottom; the frame leaves the minimum unlabelled.
  static constexpr bool kValuesAlongX = true;
  static std::vector<std::string> WithoutUnlabelledEnd(const std::vector<std::string>& labels) {
    return test::WithoutFirst(labels);
  }
};

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Bar3D, Solid3DCommon, ::testing::Types<TVRXChartCTBar3D>);
}  // namespace test

namespace {

using test::AreaScene;
using test::CountColour;
using test::CountIn;
using test::kOutline;

// ---- Properties ----

TEST(Bar3DTest, InitialValuesAndTheChartAreasQuestions) {
  TVRXChartCTBar3D type(nullptr);
  EXPECT_EQ(type.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().YDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().Margin(), 4);
  EXPECT_TRUE(type.LabelSettings().Show());
  EXPECT_EQ(type.Sizing().Transparency(), 200);
  EXPECT_TRUE(type.Sizing().AutoSize());
  EXPECT_EQ(type.Sizing().AutoSizeValue(), 10);
  EXPECT_EQ(type.Sizing().CustomSize(), 20);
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
  EXPECT_TRUE(type.IsChanged());
  EXPECT_FALSE(type.StacksHighestValue());
  EXPECT_TRUE(type.LetsScaleBreakMoveLimits());
  type.Sizing().SetStacked(true);
  EXPECT_TRUE(type.StacksHighestValue());
  EXPECT_FALSE(type.LetsScaleBreakMoveLimits());
  std::unique_ptr<TVRXChartCTAbstract> made = MakeChartType(ChartBar3DID);
  EXPECT_NE(dynamic_cast<TVRXChartCTBar3D*>(made.get()), nullptr);
}

TEST(Bar3DTest, PublishedPropertiesInOrderWithTheirInitialValuesAsDefaults) {
  TVRXChartCTBar3D type(nullptr);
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
                                             "MultiRow",
                                             "MultiRowIndent",
                                             "ShadedBoxes",
                                             "NoEdge",
                                             "Stacked",
                                             "FullStacked",
                                             "ShowColumnsLabels",
                                             "BackPlaneFill",
                                             "AutoHideDensity",
                                             "LabelsFormat",
                                             "ColumnAutoSizeShare",
                                             "LabelsAvoidOverlaps",
                                             "DepthShare"};
  EXPECT_EQ(names, expected);
  const std::string fresh = WriteObjectToText(type);
  EXPECT_EQ(fresh.find("ChartDepth"), std::string::npos) << fresh;
  EXPECT_EQ(fresh.find("ColumnCustomSize"), std::string::npos) << fresh;
  type.Planes().SetDepth(60);
  type.Sizing().SetCustomSize(9);
  type.Sizing().SetFullStacked(true);
  type.Planes().BackFill()->SetStyle(cbsSolid);
  TVRXChartCTBar3D back(nullptr);
  ReadObjectFromText(WriteObjectToText(type), back);
  EXPECT_EQ(back.Planes().Depth(), 60);
  EXPECT_EQ(back.Sizing().CustomSize(), 9);
  EXPECT_TRUE(back.Sizing().FullStacked());
  EXPECT_TRUE(back.Sizing().Stacked());
  EXPECT_EQ(back.Planes().BackFill()->Style(), cbsSolid);
}

struct CouplingCase {
  const char* name;
  std::function<void(TVRXChartCTBar3D&)> start, act;
  bool multiRow, stacked, fullStacked;
};
void PrintTo(const CouplingCase& c, std::ostream* os) { *os << c.name; }
class Bar3DCouplings : public ::testing::TestWithParam<CouplingCase> {};

TEST_P(Bar3DCouplings, LayoutSwitches) {
  const CouplingCase& c = GetParam();
  TVRXChartCTBar3D type(nullptr);
  c.start(type);
  c.act(type);
  EXPECT_EQ(type.MultiRow(), c.multiRow);
  EXPECT_EQ(type.Sizing().Stacked(), c.stacked);
  EXPECT_EQ(type.Sizing().FullStacked(), c.fullStacked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bar3DCouplings,
    ::testing::Values(CouplingCase{"MultiRowOnAFullStackedChartKeepsBoth",
                                   [](auto& t) { t.Sizing().SetFullStacked(true); },
                                   [](auto& t) { t.SetMultiRow(true); }, true, true, true},
                      CouplingCase{"FullStackedOnAMultiRowChart", [](auto& t) { t.SetMultiRow(true); },
                                   [](auto& t) { t.Sizing().SetFullStacked(true); }, false, true, true},
                      CouplingCase{"StackedOnAMultiRowChart", [](auto& t) { t.SetMultiRow(true); },
                                   [](auto& t) { t.Sizing().SetStacked(true); }, false, true, false},
                      CouplingCase{"StackedOffTurnsFullStackedOff", [](auto& t) { t.Sizing().SetFullStacked(true); },
                                   [](auto& t) { t.Sizing().SetStacked(false); }, false, false, false},
                      CouplingCase{"FullStackedOffKeepsStacked", [](auto& t) { t.Sizing().SetFullStacked(true); },
                                   [](auto& t) { t.Sizing().SetFullStacked(false); }, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The frame on real pixels ----

// A chart whose bar frame is drawn on a white 400 x 300 plot bitmap; every pen of the frame has
// its own colour so that a pixel tells which step drew it.
struct Framed {
  AreaScene s;
  TBitmap plot{400, 300};
  TVRXChartCTBar3D type{nullptr};
  static constexpr TColor kHGrid = 0x0000C0, kVGrid = 0xC00000, kLeftLine = 0x008000, kBottomLine = 0x404040,
                          kBackLine = 0x806000;
  explicit Framed(const std::vector<std::vector<double>>& rows = {{30, 10}, {20, 40}}) {
    s.Table(rows);
    s.Scale(0, 100, 20);
    TVRXChartArea& a = *s.chart.ChartArea();
    a.SetMajorGridHorizontal(true);
    a.SetMajorGridVertical(true);
    a.MajorGridLineHorizontal()->SetColor(kHGrid);
    a.MajorGridLineVertical()->SetColor(kVGrid);
    a.YAxis()->SetMajorTick(ttOutside);
    a.YAxis()->SetMajorTickSize(4);
    a.YAxis()->SetMinorTick(ttNone);
    a.XAxis()->SetMajorTick(ttOutside);
    a.XAxis()->SetMajorTickSize(3);
    a.XAxis()->SetMinorTick(ttInside);
    a.XAxis()->SetMinorTickSize(2);
    type.Planes().LeftLine()->SetColor(kLeftLine);
    type.Planes().BottomLine()->SetColor(kBottomLine);
    type.Planes().BackLine()->SetColor(kBackLine);
    type.LabelSettings().SetShow(false);
    type.Sizing().SetTransparency(255);
    type.Planes().SetDepth(30);
  }
  void Draw() {
    s.Clear(plot);
    type.DrawOn(&plot, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
  }
  TColor At(int x, int y) { return plot.Canvas()->Pixel(x, y); }

  // The layout the bar frame is expected to take, worked out from the same settings.
  struct Layout {
    int x0, y0, x1, y1, zx, d, catLabelX, valueLabelY, th;
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
  };
  Layout Expected() {
    TVRXChartArea& a = *s.chart.ChartArea();
    TBitmap scratch(10, 10);
    TCanvas& c = *scratch.Canvas();
    c.SetFont(a.XAxis()->Font());
    int catW = 0;
    for (int j = 0; j < s.chart.Data()->GetColCount(); ++j)
      catW = std::max(catW, c.TextWidth(s.chart.Data()->GetColumnsNames(j)));
    const int e = a.Edge()->Width(), d = type.Planes().Depth();
    Layout l{};
    l.d = d;
    int left = e + a.InnerIndentLeft();
    l.catLabelX = left + 1;
    left += 3 + 4;  // the X axis's outside major tick
    l.th = c.TextHeight("0,0");
    int bottom = e + a.InnerIndentBottom();
    l.valueLabelY = 300 - bottom - l.th;
    bottom += 4 + 4;  // the Y axis's outside major tick
    l.x0 = left + catW + 1;
    l.y0 = e + a.InnerIndentTop() + d + 1;
    l.x1 = 400 - 1 - (e + a.InnerIndentRight() + d);
    l.y1 = 300 - bottom - l.th;
    l.zx = l.x0 + a.YAxis()->CalcPosFromBottom(l.W(), 0);
    return l;
  }
  int PosV(const Layout& l, double v) { return s.chart.ChartArea()->YAxis()->CalcPosFromBottom(l.W(), v); }
};

TEST(Bar3DFrameTest, BackPlaneLinesAtEveryStepTicksFloorLinesAndLabelsFromTheSecond) {
  Framed f({{0, 0}, {0, 0}});  // no bars in the way
  f.Draw();
  test::SavePng(f.plot, "bar3d_frame.png");
  const Framed::Layout l = f.Expected();
  const int d = l.d;
  const int yBack = l.y1 - l.H() / 4 - d;  // between the back plane's category lines
  for (int k = 0; k <= 5; ++k) {
    const int x = l.x0 + f.PosV(l, 20 * k);
    // The back plane's line at every step; at 0 the zero wall's back edge and at 100 the
    // back plane's outline lie over it.
    EXPECT_EQ(f.At(x + d, yBack), k == 0   ? Framed::kLeftLine
                                  : k == 5 ? Framed::kBackLine
                                           : Framed::kVGrid)
        << k;
    // The value tick below the floor's front edge, at 20 .. 100 only.
    EXPECT_EQ(f.At(x, l.y1 + 2) == Framed::kLeftLine, k > 0) << k;
    // The depth line across the floor, at 20 .. 80 (at 100 the floor's outline covers it).
    if (k > 0 && k < 5) {
      EXPECT_EQ(f.At(x + d / 2, l.y1 - d / 2), Framed::kVGrid) << k;
    }
    // The value label under the tick, at 20 .. 100 only.
    const int ink = CountIn(f.plot, clBlack, x - 3, l.valueLabelY, x + 3, l.valueLabelY + l.th);
    EXPECT_EQ(ink > 0, k > 0) << k;
  }
  // Category lines on the back plane at the slot borders; the lowest lies under the floor's
  // back edge, the highest under the back plane's top edge.
  const int xCat = l.x0 + l.W() * 7 / 10 + d;
  EXPECT_EQ(f.At(xCat, l.y1 - d), Framed::kBottomLine);
  EXPECT_EQ(f.At(xCat, l.y1 - FrameSlotPos(1, l.H(), 2) - d), Framed::kHGrid);
  EXPECT_EQ(f.At(xCat, l.y0 - d), Framed::kBackLine);
  // The back plane's bottom edge one pixel above the floor's back edge, its left edge on Lb.
  EXPECT_EQ(f.At(xCat, l.y1 - d - 1), Framed::kBackLine);
  EXPECT_EQ(f.At(l.x1 + d, l.y1 - l.H() / 3 - d), Framed::kBackLine);
  // The floor along the plot's bottom edge; the zero wall's front edge at X0 (the scale starts at 0).
  EXPECT_EQ(l.zx, l.x0);
  EXPECT_EQ(f.At((l.x0 + l.x1) / 2 + 3, l.y1), Framed::kBottomLine);
  EXPECT_EQ(f.At(l.zx, l.y1 - l.H() / 8), Framed::kLeftLine);
  EXPECT_EQ(f.At(l.zx + d, l.y1 - l.H() / 8 - d), Framed::kLeftLine);
  // The wall's polyline leaves its last point (Zx + D, Y0 - D) out; the back plane's left half
  // runs through it, so it shows the back pen.
  EXPECT_EQ(f.At(l.zx + d, l.y0 - d), Framed::kBackLine);
  // Category ticks at the zero wall: major ones (outside, 3 pixels) at the slot borders.
  EXPECT_EQ(f.At(l.zx - 2, l.y1 - FrameSlotPos(1, l.H(), 2)), Framed::kBottomLine);
  EXPECT_EQ(f.At(l.zx + 1, l.y1 - FrameSlotPos(1, l.H(), 4)), Framed::kBottomLine);  // minor, inside
}

TEST(Bar3DFrameTest, ValueLabelsGoThroughTheScaleBreakUnlessStacked) {
  auto frame = [](bool enabled, bool stacked, TBitmap& out) {
    Framed f({{0, 0}, {0, 0}});
    TVRXChartScaleBreak& brk = *f.s.Axis()->ScaleBreak();
    brk.SetPositiveLowLimit(Variant(20));
    brk.SetPositiveHighLimit(Variant(80));
    brk.SetAppearance(sbaPositive);
    brk.SetEnabled(enabled);
    f.type.Sizing().SetStacked(stacked);
    f.Draw();
    out.Assign(&f.plot);
  };
  TBitmap broken(400, 300), stacked(400, 300), plain(400, 300);
  frame(true, false, broken);
  frame(true, true, stacked);
  frame(false, false, plain);
  test::SavePng(broken, "bar3d_break_labels.png");
  EXPECT_EQ(test::DifferingPixels(stacked, plain), 0);
  EXPECT_GT(test::DifferingPixels(broken, plain), 0);
}

class Bar3DCategories : public ::testing::TestWithParam<int> {};

TEST_P(Bar3DCategories, ASingleCategoryHasNoCategoryLinesTicksOrLabel) {
  const int cols = GetParam();
  const std::vector<double> row(static_cast<size_t>(cols), 0.0);
  Framed f({row, row});
  // Empty names: labelled by number.
  for (int c = 0; c < cols; ++c) f.s.chart.Data()->SetColumnsNames(c, "");
  f.Draw();
  test::SavePng(f.plot, "bar3d_categories_" + std::to_string(cols) + ".png");
  const Framed::Layout l = f.Expected();
  // Unnamed categories take no room in the label column but are labelled 1, 2, ...
  int ink = CountIn(f.plot, clBlack, 0, l.y0, l.zx - 1, l.y1 - 1);
  if (cols == 1) {
    EXPECT_EQ(CountColour(f.plot, Framed::kHGrid), 0);
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(CountIn(f.plot, Framed::kBottomLine, l.zx - 3, l.y0 + 1, l.zx - 1, l.y1 - 1), 0);
  } else {
    EXPECT_GT(CountColour(f.plot, Framed::kHGrid), 0);
    EXPECT_GT(ink, 0);
    EXPECT_GT(CountIn(f.plot, Framed::kBottomLine, l.zx - 3, l.y0 + 1, l.zx - 1, l.y1 - 1), 0);
  }
}
INSTANTIATE_TEST_SUITE_P(Counts, Bar3DCategories, ::testing::Values(1, 2, 3));

TEST(Bar3DFrameTest, LongCategoryNamesWidenTheLabelColumn) {
  Framed plain({{0, 0}});
  plain.s.chart.Data()->SetColumnsNames(0, "");
  plain.s.chart.Data()->SetColumnsNames(1, "");
  plain.Draw();
  test::SavePng(plain.plot, "bar3d_unnamed.png");
  Framed named({{0, 0}});
  named.s.chart.Data()->SetColumnsNames(0, "A rather long name");
  named.s.chart.Data()->SetColumnsNames(1, "B");
  named.Draw();
  test::SavePng(named.plot, "bar3d_named.png");
  const Framed::Layout lp = plain.Expected(), ln = named.Expected();
  ASSERT_GT(ln.x0, lp.x0 + 40);
  // Unnamed: no label column, but the labels 1 and 2 are drawn from the label X on.
  EXPECT_EQ(lp.x0, lp.catLabelX + 7);
  EXPECT_GT(CountIn(plain.plot, clBlack, lp.catLabelX, lp.y0, lp.x0 - 1, lp.y1), 0);
  for (Framed* f : {&plain, &named}) {
    const Framed::Layout l = f->Expected();
    // The zero wall's front edge is the leftmost wall pixel on a row free of ticks.
    const int y = l.y1 - l.H() / 8;
    int first = -1;
    for (int x = 0; x < 400 && first < 0; ++x)
      if (f->At(x, y) == Framed::kLeftLine) first = x;
    EXPECT_EQ(first, l.x0);
  }
  // The first category's label is drawn left-aligned at the label column's X.
  const int y = ln.y1 - FrameSlotPos(1, ln.H(), 4);
  EXPECT_GT(CountIn(named.plot, clBlack, ln.catLabelX, y - 6, ln.catLabelX + 6, y + 6), 0);
  EXPECT_EQ(CountIn(named.plot, clBlack, 0, 0, ln.catLabelX - 1, 299), 0);
}

// A whole Draw worked out by hand: a 300 x 200 plot, edge 1, inner indents 20, depth 20,
// ticks inside on both axes (no allowances), unnamed categories, scale
// 0 .. 40 step 10, two categories of two series, opaque shaded boxes. Only the text height is
// measured; every other pixel follows from the layout and the bar geometry.
TEST(Bar3DFrameTest, AWholeDrawWorkedOutByHand) {
  AreaScene s;
  s.Table({{20, 30}, {10, 40}});
  s.Scale(0, 40, 10);
  TVRXChartArea& a = *s.chart.ChartArea();
  a.SetShowMarkers(false);
  a.Edge()->SetWidth(1);
  for (auto set : {&TVRXChartArea::SetInnerIndentLeft, &TVRXChartArea::SetInnerIndentRight,
                   &TVRXChartArea::SetInnerIndentTop, &TVRXChartArea::SetInnerIndentBottom})
    (a.*set)(20);
  TVRXChartAxis* const axes[] = {s.Axis(), a.XAxis()};
  for (TVRXChartAxis* axis : axes) {
    axis->SetMajorTick(ttInside);
    axis->SetMinorTick(ttNone);
  }
  TVRXChartCTBar3D type(nullptr);
  type.Planes().SetDepth(20);
  type.LabelSettings().SetShow(false);
  type.Sizing().SetTransparency(255);
  TBitmap plot(300, 200);
  s.Clear(plot);
  type.DrawOn(&plot, Rect(0, 0, 300, 200), s.chart.Data(), &a);
  test::SavePng(plot, "bar3d_by_hand.png");

  TCanvas& c = *plot.Canvas();
  c.SetFont(a.XAxis()->Font());
  // The label column is as wide as the widest category name: a table without names answers
  // a blank for each.
  const int catW = c.TextWidth(s.chart.Data()->GetColumnsNames(0));
  const int x0 = 1 + 20 + catW + 1;  // edge, indent, label column, 1
  const int y0 = 1 + 20 + 20 + 1;    // edge, indent, depth, 1
  const int x1 = 300 - 1 - (1 + 20 + 20);
  const int y1 = 200 - (1 + 20) - c.TextHeight("0,0");
  const int w = x1 - x0, h = y1 - y0;
  auto posV = [&](double v) { return s.Axis()->CalcPosFromBottom(w, v); };
  auto at = [&](int px, int py) { return c.Pixel(px, py); };
  const int m = 5, depth = 20 - 2 * m;
  const TColor shadeRed = 0x00007F, shadeBlue = 0x7F0000;

  // The floor's front edge runs along Y1 from X0 to X1; the zero wall stands at X0.
  EXPECT_EQ(at((x0 + x1) / 2, y1), clBlack);
  // Category 0: the slot is Trunc(2H/4) high, the bars share it less 10 above and below.
  const int bw = (static_cast<int>(2.0 * h / 4) - 20) / 2;
  const int yb = y1 - static_cast<int>(h / 4.0) + 2 * bw / 2;  // the first bar's lower edge
  // Series 0 (20): front face from (X0 + m, yb - bw - m) to (X0 + posV(20) + m, yb - m).
  const int l = x0 + m, r = x0 + posV(20) + m, t = yb - bw - m, b = yb - m;
  EXPECT_EQ(at(l, b), kOutline);
  EXPECT_EQ(at(r, b), kOutline);
  EXPECT_EQ(at(l + 1, b - 1), clRed);
  EXPECT_EQ(at(r - 1, t + 1), clRed);
  EXPECT_EQ(at(r + 3, b - 5), shadeRed);  // its end face, darkened, `depth` deep
  EXPECT_EQ(at(r + depth - 2, b - depth), shadeRed);
  EXPECT_EQ(at(r + depth, b - depth), kOutline);
  EXPECT_NE(at(r + depth + 2, b - depth), shadeRed);
  // Series 1 (10) lies right above, bw higher: its front face covers series 0's top face.
  const int r1 = x0 + posV(10) + m, t1 = t - bw;
  EXPECT_EQ(at(l + 1, t - 1), clBlue);
  EXPECT_EQ(at(r1, t1), kOutline);
  EXPECT_EQ(at(r1 - 1, t1 + 1), clBlue);
  // Its top face rises `depth` up and right, darkened; series 0's top face shows right of it.
  EXPECT_EQ(at(l + 4, t1 - 2), shadeBlue);
  EXPECT_EQ(at(l + depth + 2, t1 - depth + 1), shadeBlue);
  EXPECT_EQ(at(r1 + 8, t - 3), shadeRed);
  // Category 1, series 1 (40, the top of the scale): its front face ends at X1 + m.
  const int yb1 = y1 - static_cast<int>(3.0 * h / 4) + bw - bw;
  EXPECT_EQ(posV(40), w);
  EXPECT_EQ(at(x1 + m, yb1 - m), kOutline);
  EXPECT_EQ(at(x1 + m - 1, yb1 - m - 1), clBlue);
}

// ---- Bar routines drawn straight onto the scene's bitmap: plot (40, 50) .. (340, 250),
// posV(v) = 3 v for 0 .. 100 ----

void Bars(AreaScene& s, TVRXChartCTBar3D& type, bool negative = false) {
  s.Clear(s.bmp);
  if (negative)
    type.DrawBarsNegative(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kTop, AreaScene::kBottom,
                          AreaScene::kLeft, AreaScene::kRight, TVRXValueScale(*s.Axis()), false);
  else
    type.DrawBars(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kTop, AreaScene::kBottom, AreaScene::kLeft,
                  AreaScene::kRight, TVRXValueScale(*s.Axis()), false);
}

TEST(Bar3DBarsTest, TwoCategoriesFillTheLowerAndUpperHalvesFirstSeriesLowest) {
  AreaScene s;
  s.Table({{20, 50}, {10, 30}});
  s.Scale(0, 100, 20);
  TVRXChartCTBar3D type(nullptr);
  type.LabelSettings().SetShow(false);
  type.SetShadedBoxes(false);
  type.Planes().SetDepth(10);
  type.SetMultiRowIndent(2);
  Bars(s, type);
  test::SavePng(s.bmp, "bar3d_bars.png");
  // H = 200, four parts of 50: w = (100 - 20) div 2 = 40. Category 0: the first bar's lower
  // edge at 250 - 50 + 40 = 240, front face rows 240 - 40 - 2 .. 240 - 2, columns from
  // X0 + 2 to X0 + 3 v + 2 (outline included).
  EXPECT_EQ(s.At(42, 218), kOutline);
  EXPECT_EQ(s.At(43, 218), clRed);
  EXPECT_EQ(s.At(40 + 60 + 1, 218), clRed);
  EXPECT_EQ(s.At(40 + 60 + 2, 218), kOutline);
  EXPECT_EQ(s.At(60, 198), kOutline);  // the front face's top edge
  EXPECT_EQ(s.At(60, 238), kOutline);  // its bottom edge
  EXPECT_EQ(s.At(60, 239), clWhite);   // nothing below the first series
  // The second series right above it: rows 158 .. 198.
  EXPECT_EQ(s.At(60, 178), clBlue);
  EXPECT_EQ(s.At(40 + 30 + 1, 178), clBlue);
  EXPECT_EQ(s.At(40 + 30 + 2 + 1 + 6 + 1, 178), clWhite);  // 10 ends at X0 + 32, its side face 6 on
  // Category 1 in the upper half: its lower edge at 250 - 150 + 40 = 140.
  EXPECT_EQ(s.At(100, 118), clRed);  // series 0, value 50
  EXPECT_EQ(s.At(100, 78), clBlue);  // series 1, value 30
  EXPECT_EQ(s.At(40 + 150 + 1, 118), clRed);
  EXPECT_EQ(s.At(40 + 150 + 2 + 1 + 6 + 1, 118), clWhite);
  // Depth D - 2m = 6: the top face rises 6 up and right.
  EXPECT_EQ(s.At(90 + 3, 78 - 40 + 20 - 3 - 20 + 0), clWhite);  // above category 1's top bar
  EXPECT_NE(s.At(60 + 3, 158 - 3), clWhite);                    // the blue bar's top face
}

TEST(Bar3DBarsTest, ThicknessZeroOrNegativeIsPassedOnWithoutFailing) {
  AreaScene s;
  s.Table({{20, 50}});
  s.Scale(0, 100, 20);
  TVRXChartCTBar3D type(nullptr);
  type.Sizing().SetAutoSizeValue(80);  // more than half a slot
  EXPECT_NO_THROW(Bars(s, type));
  type.Sizing().SetAutoSize(false);
  type.Sizing().SetCustomSize(std::numeric_limits<int>::max());
  EXPECT_NO_THROW(Bars(s, type));
}

TEST(Bar3DBarsTest, NegativeBarsRunLeftAndTheirLabelsStandRightAlignedLeftOfTheEnd) {
  AreaScene s;
  s.Table({{-40}, {60}});
  s.Axis()->SetAutoScale(true);  // -40 .. 60: posV(v) = 3 (v + 40)
  TVRXChartCTBar3D type(nullptr);
  type.SetShadedBoxes(false);
  type.Planes().SetDepth(10);
  type.SetMultiRowIndent(2);
  type.LabelSettings().SetShow(false);
  Bars(s, type, true);
  TBitmap bare(400, 300);
  bare.Assign(&s.bmp);
  // One category, two series: w = (200 - 20) div 2 = 90, lower edge 250 - 100 + 90 = 240;
  // the first series' front face from X0 + posV(-40) + 2 = 42 to X0 + posV(0) + 2 = 162.
  EXPECT_EQ(s.At(42, 190), kOutline);
  EXPECT_EQ(s.At(43, 190), clRed);
  EXPECT_EQ(s.At(161, 190), clRed);
  EXPECT_EQ(s.At(162, 190), kOutline);
  EXPECT_EQ(s.At(41, 190), clWhite);
  EXPECT_EQ(CountColour(s.bmp, clBlue), 0);  // the positive bar is not this routine's
  // Nothing of the positive routine.
  TBitmap positive(400, 300);
  s.Clear(positive);
  type.DrawBars(*positive.Canvas(), s.chart.Data(), 50, 250, 40, 340, TVRXValueScale(*s.Axis()), false);
  EXPECT_EQ(CountColour(positive, clRed), 0);
  EXPECT_GT(CountColour(positive, clBlue), 0);
  // The label: right-aligned at X0 + posV(v) - margin + hd, Y = 240 - 90 - hd, centred vertically.
  type.LabelSettings().SetShow(true);
  Bars(s, type, true);
  const int hd = (10 - 4) / 2 + 2;
  type.LabelSettings().Label()->Draw(*bare.Canvas(), "-40", 40 + 0 - 4 + hd, 240 - 45 - hd, claRightTop,
                                     clcVertical);
  EXPECT_EQ(test::DifferingPixels(s.bmp, bare), 0);
}

TEST(Bar3DBarsTest, PositiveLabelsStandRightOfTheBarsEndFace) {
  AreaScene s;
  s.Table({{40}});
  s.Scale(0, 100, 20);
  TVRXChartCTBar3D type(nullptr);
  type.Planes().SetDepth(10);
  type.SetMultiRowIndent(2);
  type.LabelSettings().SetXDeviation(3);
  type.LabelSettings().SetYDeviation(-5);
  type.LabelSettings().SetShow(false);
  Bars(s, type);
  TBitmap expected(400, 300);
  expected.Assign(&s.bmp);
  type.LabelSettings().SetShow(true);
  Bars(s, type);
  const int hd = (10 - 4) / 2 + 2;
  type.LabelSettings().Label()->Draw(*expected.Canvas(), "40", 40 + 120 + 4 + 3 + hd, 240 - 90 - 5 - hd,
                                     claLeftTop, clcVertical);
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
  // Every bar is filled, also after a label was drawn (labels leave the brush clear).
  s.Table({{40, 40}, {30, 30}});
  Bars(s, type);
  EXPECT_EQ(s.At(60, 250 - 50 + 40 - 20), clRed);
  EXPECT_EQ(s.At(60, 250 - 150 + 40 - 60), clBlue);
}

TEST(Bar3DBarsTest, NoEdgeOutlinesSingleRowBarsInTheirFillColour) {
  AreaScene s;
  s.Table({{40}});
  s.Scale(0, 100, 20);
  TVRXChartCTBar3D type(nullptr);
  type.LabelSettings().SetShow(false);
  type.SetShadedBoxes(false);
  type.Planes().SetDepth(10);
  type.SetMultiRowIndent(2);
  Bars(s, type);
  EXPECT_EQ(s.At(42, 150), kOutline);
  type.SetNoEdge(true);
  Bars(s, type);
  EXPECT_EQ(s.At(42, 150), clRed);
  EXPECT_EQ(s.At(41, 150), clWhite);
  EXPECT_EQ(CountColour(s.bmp, kOutline), 0);
}

TEST(Bar3DBarsTest, ScaleBreakCutsABandAndTheLabelShowsTheRealValue) {
  AreaScene s;
  s.Table({{90}});
  s.Scale(0, 40, 10);  // posV(v) = 7.5 v
  TVRXChartScaleBreak& brk = *s.Axis()->ScaleBreak();
  brk.SetPositiveLowLimit(Variant(20));
  brk.SetPositiveHighLimit(Variant(80));
  brk.SetAppearance(sbaPositive);
  brk.SetStyle3D(sbt3DFill);
  brk.SetColor(clLime);
  brk.SetEnabled(true);
  TVRXChartCTBar3D type(nullptr);
  type.SetShadedBoxes(false);
  type.Planes().SetDepth(10);
  type.SetMultiRowIndent(2);
  type.LabelSettings().SetShow(false);
  Bars(s, type);
  test::SavePng(s.bmp, "bar3d_break.png");
  // 90 is drawn at 90 + 20 - 80 = 30; the band runs from 21 to 22.
  const int y = 150;
  EXPECT_EQ(s.At(40 + 2 + 75, y), clRed);
  EXPECT_EQ(s.At(40 + 2 + 161, y), clLime);
  EXPECT_EQ(s.At(40 + 2 + 200, y), clRed);
  EXPECT_EQ(s.At(40 + 2 + 225 + 1 + 6 + 1, y), clWhite);
  TBitmap expected(400, 300);
  expected.Assign(&s.bmp);
  type.LabelSettings().SetShow(true);
  Bars(s, type);
  const int hd = 5;
  type.LabelSettings().Label()->Draw(*expected.Canvas(), "90", 40 + 225 + 4 + hd, 240 - 90 - hd, claLeftTop,
                                     clcVertical);
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
}

// ---- Multi-row bars ----

void MultiRowBars(AreaScene& s, TVRXChartCTBar3D& type) {
  s.Clear(s.bmp);
  type.DrawMultiRowBars(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kTop, AreaScene::kBottom,
                        AreaScene::kLeft, AreaScene::kRight, TVRXValueScale(*s.Axis()), false);
}

TEST(Bar3DMultiRowTest, AutoSizedBarsAreTenPixelsThickWhateverTheSlot) {
  for (int cols : {1, 2, 5}) {
    AreaScene s;
    s.Table({std::vector<double>(static_cast<size_t>(cols), 50.0)});
    s.Scale(0, 100, 20);
    TVRXChartCTBar3D type(nullptr);
    type.SetMultiRow(true);
    type.LabelSettings().SetShow(false);
    MultiRowBars(s, type);
    // One series: o = D - m - bd = 5; the front face is 11 rows with its outline, 9 inside.
    const int x = 40 + 5 + 60;
    int inside = 0;
    for (int y = 0; y < 300; ++y)
      if (s.At(x, y) == clRed) ++inside;
    EXPECT_EQ(inside, 9 * cols) << cols;
    // NoEdge: no outline at all.
    type.SetNoEdge(true);
    MultiRowBars(s, type);
    EXPECT_EQ(CountColour(s.bmp, kOutline), 0) << cols;
  }
}

struct RowCase {
  int depth, series, indent;
  int indentAfter;
  bool drawsBars;
};
class Bar3DMultiRowIndent : public ::testing::TestWithParam<RowCase> {};

TEST_P(Bar3DMultiRowIndent, IndentShrinksToTheRowsRoom) {
  const RowCase& c = GetParam();
  AreaScene s;
  s.Table(std::vector<std::vector<double>>(static_cast<size_t>(c.series), std::vector<double>{20.0, 30.0}));
  s.Scale(0, 40);
  TVRXChartCTBar3D type(nullptr);
  type.SetMultiRow(true);
  type.Planes().SetDepth(c.depth);
  type.SetMultiRowIndent(c.indent);
  type.NoChanged();
  MultiRowBars(s, type);
  EXPECT_EQ(type.MultiRowIndent(), c.indentAfter);
  EXPECT_FALSE(type.IsChanged());
  EXPECT_EQ(CountColour(s.bmp, clWhite) < 400 * 300, c.drawsBars);
}
INSTANTIATE_TEST_SUITE_P(Cases, Bar3DMultiRowIndent,
                         ::testing::Values(RowCase{100, 4, 20, 12, true}, RowCase{100, 4, 3, 3, true},
                                           RowCase{100, 60, 5, 0, true}, RowCase{10, 20, 5, 0, false},
                                           RowCase{100, 3, -40, -40, true}));

TEST(Bar3DMultiRowTest, RowsStandOneBehindTheOtherTheFirstSeriesInFront) {
  AreaScene s;
  s.Table({{50}, {80}});
  s.Scale(0, 100, 20);
  TVRXChartCTBar3D type(nullptr);
  type.SetMultiRow(true);
  type.LabelSettings().SetShow(false);
  type.SetShadedBoxes(false);
  type.Planes().SetDepth(40);
  type.SetMultiRowIndent(2);
  MultiRowBars(s, type);
  test::SavePng(s.bmp, "bar3d_multirow.png");
  // D div R = 20, bd = 16: the back row (series 1) at o = 40 - 2 - 16 = 22, the front row at
  // o = 22 - 20 = 2. yB = 250 - 100 + 5 = 155.
  EXPECT_EQ(s.At(40 + 2 + 100, 155 - 2 - 5), clRed);
  EXPECT_EQ(s.At(40 + 22 + 200, 155 - 22 - 5), clBlue);
  EXPECT_EQ(s.At(40 + 2 + 200, 155 - 2 - 5), clWhite);  // the front bar ends at 50
}

TEST(Bar3DMultiRowTest, MultiRowOnAStackedChartDrawsMultiRowBars) {
  Framed multi({{30, 50}, {20, 40}});
  multi.type.SetMultiRow(true);
  multi.Draw();
  Framed both({{30, 50}, {20, 40}});
  both.type.Sizing().SetFullStacked(true);
  both.type.SetMultiRow(true);
  ASSERT_TRUE(both.type.Sizing().Stacked());
  both.Draw();
  test::SavePng(both.plot, "bar3d_multirow_stacked.png");
  EXPECT_EQ(test::DifferingPixels(multi.plot, both.plot), 0);
  // The data table's extremes follow Stacked.
  EXPECT_TRUE(both.s.chart.Data()->HighestForStacked());
  multi.Draw();
  EXPECT_FALSE(multi.s.chart.Data()->HighestForStacked());
}

TEST(Bar3DMultiRowTest, NegativeRowLabelsStandLeftOfTheBarsEnd) {
  AreaScene s;
  s.Table({{-40}, {60}});
  s.Axis()->SetAutoScale(true);  // -40 .. 60: posV(v) = 3 (v + 40)
  TVRXChartCTBar3D type(nullptr);
  type.SetMultiRow(true);
  type.Planes().SetDepth(40);
  type.SetMultiRowIndent(2);
  type.LabelSettings().SetXDeviation(3);
  type.LabelSettings().SetYDeviation(50);  // not used by multi-row bars
  type.LabelSettings().SetShow(false);
  auto draw = [&](TBitmap& b) {
    s.Clear(b);
    type.DrawMultiRowBarsNegative(*b.Canvas(), s.chart.Data(), AreaScene::kTop, AreaScene::kBottom,
                                  AreaScene::kLeft, AreaScene::kRight, TVRXValueScale(*s.Axis()), false);
  };
  TBitmap expected(400, 300);
  draw(expected);
  type.LabelSettings().SetShow(true);
  draw(s.bmp);
  // D div R = 20, bd = 16; the first series (in front) at o = 40 - 2 - 16 - 20 = 2; w = 10,
  // yB = 250 - 100 + 5 = 155.
  const int o = 2, bd = 16;
  type.LabelSettings().Label()->Draw(*expected.Canvas(), "-40", 40 + 0 + o - 4 - 3 - bd / 2,
                                     155 - o - 5 - bd / 2, claRightTop, clcVertical);
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
  EXPECT_EQ(s.At(40 + o + 60, 155 - o - 5), clRed);  // the bar from -40 to 0
}

TEST(Bar3DBarsTest, MarkersSitOnTheMiddleOfTheBarsEnd) {
  AreaScene s;
  s.Table({{40}});
  s.Scale(0, 100, 20);
  s.chart.SeriesObjects()->Items(0)->Marker()->SetStyle(cmtSquare);
  TVRXChartCTBar3D type(nullptr);
  type.Planes().SetDepth(10);
  type.SetMultiRowIndent(2);
  type.LabelSettings().SetShow(false);
  auto draw = [&](TBitmap& b, bool markers) {
    s.Clear(b);
    type.DrawBars(*b.Canvas(), s.chart.Data(), AreaScene::kTop, AreaScene::kBottom, AreaScene::kLeft,
                  AreaScene::kRight, TVRXValueScale(*s.Axis()), markers);
  };
  TBitmap expected(400, 300);
  draw(expected, false);
  draw(s.bmp, true);
  // w = 180, y = 240: the marker at (X0 + posV(40) + m, y - w div 2 - m).
  s.chart.Data()->GetRowMarker(0)->Draw(*expected.Canvas(), 40 + 120 + 2, 240 - 90 - 2);
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
  TBitmap plain(400, 300);
  draw(plain, false);
  EXPECT_GT(test::DifferingPixels(s.bmp, plain), 0);
}

// ---- Stacked bars ----

struct StackScene {
  AreaScene s;
  TVRXChartCTBar3D type{nullptr};
  StackScene(const std::vector<std::vector<double>>& rows, double max) {
    s.Table(rows);
    s.Scale(0, max, 10);
    type.Sizing().SetStacked(true);
    type.LabelSettings().SetShow(false);
  }
  void Draw(TBitmap& b) {
    s.Clear(b);
    type.DrawBarsStacked(*b.Canvas(), s.chart.Data(), AreaScene::kTop, AreaScene::kBottom, AreaScene::kLeft,
                         AreaScene::kRight, TVRXValueScale(*s.Axis()), false);
  }
};

TEST(Bar3DStackedTest, FullStackedSegmentsScaleToTheAxisMaximumAndLabelsSitAtTheirMiddles) {
  // 30 and 10 with a maximum of 80: segments of 60 and 20; posV(v) = 3.75 v.
  StackScene st({{30}, {10}}, 80);
  st.type.Sizing().SetFullStacked(true);
  st.type.Planes().SetDepth(0);
  st.Draw(st.s.bmp);
  test::SavePng(st.s.bmp, "bar3d_fullstacked.png");
  TCanvas& c = *st.s.bmp.Canvas();
  const int y = 150;
  EXPECT_EQ(c.Pixel(40 + 112, y), clRed);     // 30 of 0 .. 60
  EXPECT_EQ(c.Pixel(40 + 262, y), clBlue);    // 70 of 60 .. 80
  EXPECT_EQ(c.Pixel(40 + 302, y), clWhite);   // beyond 80
  EXPECT_EQ(c.Pixel(40 + 225, y), kOutline);  // the segments' shared edge at 60
  // Labels: the unscaled values at the middles 30 and 70 plus LabelsMargin pixels.
  st.type.LabelSettings().SetShow(true);
  TBitmap labelled(400, 300);
  st.Draw(labelled);
  TBitmap expected(400, 300);
  st.type.LabelSettings().SetShow(false);
  st.Draw(expected);
  const int w = 200 - 20;
  const int yB = 250 - 100 + w / 2;
  st.type.LabelSettings().Label()->Draw(*expected.Canvas(), "30", 40 + 112 + 4, yB - w / 2, claLeftTop,
                                        clcHorzVert);
  st.type.LabelSettings().Label()->Draw(*expected.Canvas(), "10", 40 + 262 + 4, yB - w / 2, claLeftTop,
                                        clcHorzVert);
  EXPECT_EQ(test::DifferingPixels(labelled, expected), 0);
}

TEST(Bar3DStackedTest, NegativeAndPositivePartsRunFromZeroInSeriesOrder) {
  StackScene st({{-20}, {30}, {-10}}, 40);
  st.s.Axis()->SetAutoScale(true);  // the scale reaches below 0
  st.type.Planes().SetDepth(0);
  st.Draw(st.s.bmp);
  TCanvas& c = *st.s.bmp.Canvas();
  // Worked out by hand: the automatic scale runs from the lowest cell, -20, to the highest, 30,
  // so x = 40 + Round(300 (v + 20) / 50) = 160 + 6 v: -30 -> -20, -20 -> 40, 0 -> 160, 30 -> 340.
  EXPECT_EQ(c.Pixel(100, 150), clRed);     // -20 .. 0
  EXPECT_EQ(c.Pixel(10, 150), clYellow);   // -30 .. -20
  EXPECT_EQ(c.Pixel(250, 150), clBlue);    // 0 .. 30
  EXPECT_EQ(c.Pixel(160, 150), kOutline);  // the parts meet at 0
  EXPECT_EQ(c.Pixel(343, 150), clWhite);
}

struct EdgeCase {
  bool noEdge, shaded;
  TColor front, back, corner;
};
class Bar3DStackedEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(Bar3DStackedEdges, LayersAreOutlinedByTheirPlaceInThePile) {
  const EdgeCase& c = GetParam();
  StackScene st({{40}}, 80);
  st.type.Planes().SetDepth(10);
  st.type.SetNoEdge(c.noEdge);
  st.type.SetShadedBoxes(c.shaded);
  st.Draw(st.s.bmp);
  TCanvas& cv = *st.s.bmp.Canvas();
  // w = 200 - 20 = 180, yB = 150 + 90 = 240; the segment 0 .. 40 spans X0 .. X0 + 150 (+1).
  const int xr = 40 + 150 + 1;
  // The front layer's bottom-left outline, a middle row of its inside, the back layer's
  // top edge and the top-right corner pixel trace.
  EXPECT_EQ(cv.Pixel(40, 200), c.front);
  EXPECT_EQ(cv.Pixel(100, 200), clRed);
  EXPECT_EQ(cv.Pixel(100 + 10, 240 - 10 - 180), c.back);
  EXPECT_EQ(cv.Pixel(xr + 5, 240 - 5 - 180), c.corner);
}
const TColor kShadedRed = ShadowColor(clRed, 100);
INSTANTIATE_TEST_SUITE_P(Cases, Bar3DStackedEdges,
                         ::testing::Values(EdgeCase{false, true, kOutline, kOutline, kOutline},
                                           EdgeCase{true, true, clRed, kShadedRed, kShadedRed},
                                           EdgeCase{true, false, clRed, clRed, clRed}));

TEST(Bar3DStackedTest, AFullStackedCategoryOfZerosDrawsNothing) {
  StackScene st({{0, 20}, {0, 10}}, 40);
  st.type.Sizing().SetFullStacked(true);
  st.Draw(st.s.bmp);
  // Category 0 (the lower half) stays empty; category 1 is drawn.
  EXPECT_EQ(CountIn(st.s.bmp, clWhite, 0, 150, 399, 299), 400 * 150);
  EXPECT_LT(CountIn(st.s.bmp, clWhite, 0, 0, 399, 149), 400 * 150);
}

struct SkipCase {
  const char* name;
  int depth;
  std::vector<std::vector<double>> rows;
  double max;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
class Bar3DStackedLayers : public ::testing::TestWithParam<SkipCase> {};

// The layers skipped because they cannot change a pixel: the same picture as a layer-by-layer
// reference on a bitmap large enough to hold every layer, cut to the canvas.
TEST_P(Bar3DStackedLayers, SkippedLayersChangeNoPixel) {
  const SkipCase& c = GetParam();
  StackScene st(c.rows, c.max);
  st.type.Planes().SetDepth(c.depth);
  st.Draw(st.s.bmp);
  // The reference: the same chart drawn layer by layer as depth-0 charts moved by (d, -d).
  TBitmap ref(400, 300);
  st.s.Clear(ref);
  TVRXChartCTBar3D flat(nullptr);
  flat.Sizing().SetStacked(true);
  flat.LabelSettings().SetShow(false);
  flat.Planes().SetDepth(0);
  for (int d = c.depth; d >= 0; --d) {
    // A depth-0 chart draws only the front layer; moved by d, it is layer d of the deep chart
    // except for the colours of its outline and body, so compare shapes only.
    flat.DrawBarsStacked(*ref.Canvas(), st.s.chart.Data(), AreaScene::kTop - d, AreaScene::kBottom - d,
                         AreaScene::kLeft + d, AreaScene::kRight + d, TVRXValueScale(*st.s.Axis()), false);
  }
  int diff = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if ((st.s.At(x, y) == clWhite) != (ref.Canvas()->Pixel(x, y) == clWhite)) ++diff;
  EXPECT_EQ(diff, 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, Bar3DStackedLayers,
                         ::testing::Values(SkipCase{"Shallow", 12, {{20, 30}, {10, 5}}, 60},
                                           SkipCase{"DeeperThanTheCanvas", 700, {{20, 30}, {10, 5}}, 60},
                                           SkipCase{"CoveringTheCanvas", 300, {{50}, {50}}, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExtremeCase {
  const char* name;
  std::function<void(TVRXChartCTBar3D&, AreaScene&)> setup;
};
void PrintTo(const ExtremeCase& c, std::ostream* os) { *os << c.name; }
class Bar3DExtremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(Bar3DExtremes, DrawsWithoutFailing) {
  for (int layout = 0; layout < 3; ++layout) {
    TVRXChart chart(nullptr);
    AreaScene s;
    s.Table({{1e300, -1e300, 5}, {std::numeric_limits<double>::infinity(), 3, -2}});
    s.Scale(0, 100, 20);
    TVRXChartCTBar3D type(nullptr);
    if (layout == 1) type.SetMultiRow(true);
    if (layout == 2) type.Sizing().SetFullStacked(true);
    GetParam().setup(type, s);
    TBitmap plot(200, 150);
    EXPECT_NO_THROW(type.DrawOn(&plot, Rect(0, 0, 200, 150), s.chart.Data(), s.chart.ChartArea())) << layout;
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Bar3DExtremes,
    ::testing::Values(ExtremeCase{"Plain", [](auto&, auto&) {}},
                      ExtremeCase{
                          "HugeDepth",
                          [](auto& t, auto&) { t.Planes().SetDepth(std::numeric_limits<int>::max()); }},
                      ExtremeCase{"NegativeDepth", [](auto& t, auto&) { t.Planes().SetDepth(-50); }},
                      ExtremeCase{"HugeSizes",
                                  [](auto& t, auto&) {
                                    t.Sizing().SetAutoSize(false);
                                    t.Sizing().SetCustomSize(std::numeric_limits<int>::max());
                                    t.LabelSettings().SetMargin(std::numeric_limits<int>::min());
                                  }},
                      ExtremeCase{"NoSeries", [](auto&, auto& s) { s.chart.Data()->SetTableSize(0, 0); }},
                      ExtremeCase{"TinyStep", [](auto&, auto& s) { s.Scale(0, 1e12, 1e-3); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The value axis's labels on real pixels ----

class Bar3DAxisLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(Bar3DAxisLabels, EachLabelNamesItsTick) {
  test::ExpectSolid3DAxisLabels<TVRXChartCTBar3D>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, Bar3DAxisLabels, ::testing::ValuesIn(test::ColumnBarAxisScenes()),
                         [](const auto& info) { return std::string(info.param); });

// ---- Boxes that must keep to their slots ----

class Bar3DBoxesKeptIn : public ::testing::TestWithParam<test::KeptInCase> {};

TEST_P(Bar3DBoxesKeptIn, NothingLeftOfThePlotOrBelowIt) {
  test::ExpectBoxesKeptIn<TVRXChartCTBar3D>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Geometry, Bar3DBoxesKeptIn, ::testing::ValuesIn(test::KeptInCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Value labels that would run into each other ----

// On a 600 pixel chart the labels of 0 .. 3e9 by 3e8 stand 43 pixels apart and are up to 60
// wide: each one that would come within two spaces of the one kept before it is left out (its
// tick and depth line stay), but the axis's end keeps its label in preference to the one
// before it.
TEST(Bar3DFrameTest, ValueLabelsThatWouldRunIntoEachOtherAreLeftOut) {
  const test::AxisLabelScene scene{"Billions",
                                   {{3e9, 1e9}},
                                   [](TVRXChartYAxis& y) {
                                     y.SetAutoScale(false);
                                     y.SetMaxValue(Variant(3e9));
                                     y.SetMajorStep(Variant(3e8));
                                   },
                                   false,
                                   {"300000000", "900000000", "1500000000", "2100000000", "3000000000"}};
  TVRXChartCTBar3D bar(nullptr);
  test::ExpectAxisLabels(bar, scene, scene.labels, true, [&] { bar.LabelSettings().SetShow(false); },
                         "bar3d_labels_Billions.png");
}

// ---- A scale of one step ----

TEST(Bar3DFrameTest, AScaleOfOneStepLabelsBothItsTicks) {
  test::ExpectSolid3DOneStepLabels<TVRXChartCTBar3D>();
}

}  // namespace
}  // namespace vrx
