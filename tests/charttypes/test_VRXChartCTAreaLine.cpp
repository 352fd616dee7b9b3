#include "charttypes/VRXChartCTAreaLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartMarker.h"
#include "charttypes/AreaTestScene.h"
#include "charttypes/VRXChartCTAreaSpline.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartTitleBox.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

using test::AreaScene;
using test::kOutline;

TEST(AreaLineTest, InitialValues) {
  TVRXChartCTAreaLine type(nullptr);
  type.NoChanged();  // the owned objects start marked changed
  EXPECT_TRUE(type.LabelSettings().Show());
  EXPECT_EQ(type.AreaTransparency(), 150);
  EXPECT_EQ(type.LabelSettings().Margin(), 4);
  EXPECT_EQ(type.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().YDeviation(), 0);
  EXPECT_FALSE(type.AreaStacked());
  EXPECT_FALSE(type.StacksHighestValue());
  EXPECT_FALSE(type.IsChanged());
  type.SetAreaStacked(true);
  EXPECT_TRUE(type.StacksHighestValue());
}

TEST(AreaLineTest, PublishedPropertiesInOrderWithTheirInitialValuesAsDefaults) {
  TVRXChartCTAreaLine type(nullptr);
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
                                             "YLine",
                                             "XLine",
                                             "LabelsXDeviation",
                                             "LabelsYDeviation",
                                             "LabelsMargin",
                                             "ShowAreaLabels",
                                             "AreaLabels",
                                             "AreaTransparency",
                                             "AreaStacked",
                                             "AutoHideDensity",
                                             "LabelsFormat",
                                             "LabelsAvoidOverlaps"};
  EXPECT_EQ(names, expected);
  // A new one writes nothing of its own into a form stream; changed values come back.
  const std::string fresh = WriteObjectToText(type);
  EXPECT_EQ(fresh.find("AreaTransparency"), std::string::npos) << fresh;
  type.SetAreaTransparency(40);
  type.SetAreaStacked(true);
  type.LabelSettings().SetShow(false);
  type.LabelSettings().SetMargin(-3);
  type.AxisLines().YLine()->SetColor(clRed);
  TVRXChartCTAreaLine back(nullptr);
  ReadObjectFromText(WriteObjectToText(type), back);
  EXPECT_EQ(back.AreaTransparency(), 40);
  EXPECT_TRUE(back.AreaStacked());
  EXPECT_FALSE(back.LabelSettings().Show());
  EXPECT_EQ(back.LabelSettings().Margin(), -3);
  EXPECT_EQ(back.AxisLines().YLine()->Color(), clRed);
}

// Every setter stores without comparing, marks the chart type changed and repaints the chart
// it is attached to.
TEST(AreaLineTest, SettersMarkChangedAndRepaintTheAttachedChart) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 40, 30);
  chart.HandleNeeded();
  TVRXChartCTAreaLine type(nullptr);
  chart.SetChartType(&type);
  const std::vector<std::function<void()>> setters = {
      [&] { type.LabelSettings().SetXDeviation(0); },
      [&] { type.LabelSettings().SetYDeviation(0); },
      [&] { type.LabelSettings().SetMargin(4); },
      [&] { type.LabelSettings().SetShow(true); },
      [&] { type.SetAreaTransparency(150); },
      [&] { type.SetAreaStacked(false); },
      [&] { type.LabelSettings().SetLabel(type.LabelSettings().Label()); },
      [&] { type.AxisLines().SetXLine(chart.ChartArea()->Edge()); },
      [&] { type.AxisLines().XLine()->SetColor(clRed); },  // an owned object reports to the chart too
      [&] { type.AxisLines().YLine()->SetWidth(2); },
      [&] { type.LabelSettings().Label()->Edge()->SetColor(clBlue); },
  };
  for (size_t i = 0; i < setters.size(); ++i) {
    Application().ProcessMessages();
    type.NoChanged();
    setters[i]();
    EXPECT_TRUE(type.IsChanged()) << i;
    EXPECT_TRUE(chart.PaintPending()) << i;
  }
  // The held line itself is no change.
  Application().ProcessMessages();
  type.NoChanged();
  type.AxisLines().SetYLine(type.AxisLines().YLine());
  EXPECT_FALSE(type.IsChanged());
  EXPECT_FALSE(chart.PaintPending());
  chart.SetChartType(nullptr);
}

TEST(AreaLineTest, OwnedObjectsFoldIntoIsChangedAndNoChangedClearsThem) {
  TVRXChartCTAreaLine type(nullptr);
  type.NoChanged();
  type.LabelSettings().Label()->Edge()->SetWidth(3);
  EXPECT_TRUE(type.IsChanged());
  type.NoChanged();
  EXPECT_FALSE(type.IsChanged());
  EXPECT_FALSE(type.LabelSettings().Label()->IsChanged());
}

TEST(AreaLineTest, AssignCopiesFromTheSameClassOnly) {
  TVRXChartCTAreaLine src(nullptr);
  src.SetAreaTransparency(77);
  src.LabelSettings().SetShow(false);
  src.LabelSettings().SetMargin(9);
  src.LabelSettings().SetXDeviation(-2);
  src.LabelSettings().SetYDeviation(5);
  src.SetAreaStacked(true);
  src.LabelSettings().Label()->SetIndent(6);
  src.AxisLines().YLine()->SetColor(clRed);
  src.AxisLines().XLine()->SetWidth(3);
  TVRXChartCTAreaLine dst(nullptr);
  dst.Assign(&src);
  EXPECT_EQ(dst.AreaTransparency(), 77);
  EXPECT_FALSE(dst.LabelSettings().Show());
  EXPECT_EQ(dst.LabelSettings().Margin(), 9);
  EXPECT_EQ(dst.LabelSettings().XDeviation(), -2);
  EXPECT_EQ(dst.LabelSettings().YDeviation(), 5);
  EXPECT_TRUE(dst.AreaStacked());
  EXPECT_EQ(dst.LabelSettings().Label()->Indent(), 6);
  EXPECT_EQ(dst.AxisLines().YLine()->Color(), clRed);
  EXPECT_EQ(dst.AxisLines().XLine()->Width(), 3);
  EXPECT_TRUE(dst.IsChanged());  // AreaTransparency goes through its setter
  TVRXChartCTAreaSpline spline(nullptr);
  EXPECT_THROW(dst.Assign(&spline), EConvertError);
  EXPECT_THROW(spline.Assign(&src), EConvertError);
}

// ---- Areas on real pixels: plot (40, 50) .. (340, 250), pos(v) = 5 v for 0 .. 40 ----

struct Probe {
  int x, y;
  TColor colour;
};
struct AreaCase {
  const char* name;
  std::vector<std::vector<double>> rows;
  bool stacked;
  double max;  // the Y axis runs 0 .. max; 0: it scales to the data (lowest .. highest)
  std::vector<Probe> probes;
};
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class AreaLinePixels : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaLinePixels, FillsBetweenValuesAndTheZeroLine) {
  const AreaCase& c = GetParam();
  AreaScene s;
  s.Table(c.rows);
  if (c.max > 0) {
    s.Scale(0, c.max);
  } else {
    s.Axis()->SetAutoScale(true);
  }
  TVRXChartCTAreaLine type(nullptr);
  type.LabelSettings().SetShow(false);
  s.Areas(type, c.stacked);
  test::SavePng(s.bmp, std::string("arealine_") + c.name + ".png");
  for (const Probe& p : c.probes)
    EXPECT_EQ(s.At(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
  EXPECT_EQ(s.chart.Data()->HighestForStacked(), c.stacked);  // the straight routines say it again
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaLinePixels,
    ::testing::Values(
        // First area's top 15 -> 25 (y 175 -> 125), the second's 5 -> 5 (y 225) drawn over it.
        AreaCase{"stacked",
                 {{10, 20}, {5, 5}},
                 true,
                 40,
                 {{190, 140, clWhite},
                  {190, 160, clRed},
                  {190, 215, clRed},
                  {190, 235, clBlue},
                  {40, 175, kOutline},
                  {340, 125, kOutline},
                  {190, 225, kOutline},
                  {20, 240, clWhite}}},
        // First area's top 10 -> 20 (y 200 -> 150), the second (y 225) over its lower part.
        AreaCase{"plain",
                 {{10, 20}, {5, 5}},
                 false,
                 40,
                 {{190, 165, clWhite},
                  {190, 185, clRed},
                  {190, 215, clRed},
                  {190, 235, clBlue},
                  {40, 200, kOutline}}},
        // Scaled to the data, -10 .. 10: zero line at y 150, 10 at the left (y 50), -10 at the
        // right (y 250); the area crosses the zero line in the middle.
        AreaCase{"negative",
                 {{10, -10}},
                 false,
                 0,
                 {{60, 130, clRed},
                  {320, 170, clRed},
                  {60, 170, clWhite},
                  {320, 130, clWhite},
                  {340, 250, kOutline}}},
        // A single category draws nothing.
        AreaCase{
            "single", {{30}, {10}}, false, 40, {{40, 249, clWhite}, {40, 200, clWhite}, {41, 240, clWhite}}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(AreaLineTest, EmptyCellSetThroughTheListDropsToZero) {
  // SetTableValue stores the empty-cell marker as 0; a list can hold the marker itself.
  AreaScene s;
  s.Table({{20, 20, 20}});
  s.RawCell(1, 0, Variant(EmptyID));
  ASSERT_EQ(s.chart.Data()->GetTableValue(1, 0), 2147483647.0);
  s.Scale(0, 40);
  TVRXChartCTAreaLine type(nullptr);
  type.LabelSettings().SetShow(false);
  s.Areas(type, false);
  EXPECT_EQ(s.At(190, 200), clWhite);
  EXPECT_EQ(s.At(60, 200), clRed);
  s.Areas(type, true);  // the sums count it as 0 too
  EXPECT_EQ(s.At(190, 200), clWhite);
}

TEST(AreaLineTest, NoSeriesDrawsNothing) {
  AreaScene s;
  s.Scale(0, 40);
  TVRXChartCTAreaLine type(nullptr);
  s.Areas(type, false);
  s.Areas(type, true);
  TBitmap white(400, 300);
  s.Clear(white);
  EXPECT_EQ(test::DifferingPixels(s.bmp, white), 0);
}

// ---- Area labels: compared with markers and labels drawn alone at the expected places ----

struct LabelCase {
  const char* name;
  int margin, dx, dy;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class AreaLineLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AreaLineLabels, MarkersAndTextStandBesideEveryValue) {
  const LabelCase& c = GetParam();
  // Nine flat series 20 px apart (36, 32, ... 4), so no area covers the labels above it.
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < 9; ++i) rows.push_back({36.0 - 4 * i, 36.0 - 4 * i});
  AreaScene s;
  s.Table(rows);
  s.Scale(0, 40);
  TVRXChartCTAreaLine type(nullptr);
  type.LabelSettings().SetMargin(c.margin);
  type.LabelSettings().SetXDeviation(c.dx);
  type.LabelSettings().SetYDeviation(c.dy);
  s.Areas(type, false);
  test::SavePng(s.bmp, std::string("arealine_labels_") + c.name + ".png");

  AreaScene ref;
  ref.Table(rows);
  ref.Scale(0, 40);
  TVRXChartCTAreaLine plain(nullptr);
  plain.LabelSettings().SetShow(false);
  TBitmap expected(400, 300);
  ref.Clear(expected);
  TCanvas& cv = *expected.Canvas();
  TVRXChartLabel label(nullptr);
  TVRXChartMarker marker(nullptr);
  marker.SetSize(5);
  for (int i = 0; i < 9; ++i) {
    // Series i alone, then its labels, as the routine interleaves them.
    AreaScene one;
    one.Table({rows[static_cast<size_t>(i)]});
    one.chart.SeriesObjects()->Items(0)->Fill()->SetSolidColor(test::kFills[static_cast<size_t>(i)]);
    one.Scale(0, 40);
    plain.DrawAreaLines(cv, one.chart.Data(), 40, 340, 50, 250, TVRXValueScale(*one.Axis()), true);
    const int y = 250 - 5 * (36 - 4 * i);
    for (int x : {40, 340}) {
      if (i < 8) {
        marker.SetStyle(static_cast<TVRXChartMarkerTypes>(cmtSquare + i));
        marker.Draw(cv, x + c.margin, y);
      }
      label.Draw(cv, "S" + std::to_string(i) + ": " + std::to_string(36 - 4 * i), x + c.margin + c.dx + 30,
                 y + c.dy - 8, claLeftTop, clcHorizontal);
    }
  }
  test::SavePng(expected, std::string("arealine_labels_") + c.name + "_expected.png");
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
  // The ninth series has no symbol: where it would stand, the area's outline shows.
  EXPECT_EQ(s.At(40 + c.margin, 250 - 5 * 4), kOutline);
  EXPECT_EQ(s.At(40 + c.margin, 250 - 5 * 8), clBlack);  // the eighth's seven-point star
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaLineLabels,
                         ::testing::Values(LabelCase{"defaults", 4, 0, 0}, LabelCase{"moved", 11, -7, 3}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AreaLineTest, LabelShowsTheValueAsReadEvenForAnEmptyCell) {
  AreaScene s;
  s.Table({{20, 20}});
  s.RawCell(1, 0, Variant(EmptyID));
  s.chart.Data()->SetRowsNames(0, "North");
  s.Scale(0, 40);
  TVRXChartCTAreaLine type(nullptr);
  s.Areas(type, false);
  // Both labels stand at the row of their point: the empty one on the zero line.
  TBitmap expected(400, 300);
  s.Clear(expected);
  TVRXChartCTAreaLine plain(nullptr);
  plain.LabelSettings().SetShow(false);
  plain.DrawAreaLines(*expected.Canvas(), s.chart.Data(), 40, 340, 50, 250, TVRXValueScale(*s.Axis()), true);
  TVRXChartMarker marker(nullptr);
  marker.SetSize(5);
  marker.Draw(*expected.Canvas(), 44, 150);
  marker.Draw(*expected.Canvas(), 344, 250);
  TVRXChartLabel label(nullptr);
  label.Draw(*expected.Canvas(), "North: 20", 74, 142, claLeftTop, clcHorizontal);
  label.Draw(*expected.Canvas(), "North: 2147483647", 374, 242, claLeftTop, clcHorizontal);
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
}

TEST(AreaLineTest, CategoryPlacesAreTruncatedSlots) {
  // (1 / (C - 1)) * j * W truncated: W = 301 over three categories gives 0, 150, 301.
  EXPECT_EQ(TVRXChartCTArea2D::CategoryX(10, 301, 0, 3), 10);
  EXPECT_EQ(TVRXChartCTArea2D::CategoryX(10, 301, 1, 3), 160);
  EXPECT_EQ(TVRXChartCTArea2D::CategoryX(10, 301, 2, 3), 311);
  EXPECT_EQ(TVRXChartCTArea2D::CategoryX(0, 100, 49, 50), 99);  // 1/49 * 49 falls short of 1
  EXPECT_EQ(TVRXChartCTArea2D::CategoryX(2147483000, 100000, 1, 2), 2147483647);
}

// ---- Draw: the frame with the areas blended in ----

// The two-series example drawn by Draw into a white 400 x 300 plot bitmap with the chart area
// as owner; the scale is 0 .. 40 by 10.
struct FramedArea {
  AreaScene s;
  TBitmap plot{400, 300};
  TVRXChartCTAreaLine type{nullptr};
  FramedArea() {
    s.Table({{10, 20}, {5, 5}});
    s.Scale(0, 40);
    type.LabelSettings().SetShow(false);
  }
  void Draw() {
    s.Clear(plot);
    type.DrawOn(&plot, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
  }
  // The frame's layout of this plot, measured on a copy.
  TVRXChartFrame2D Frame() {
    static TBitmap scratch(400, 300);
    return TVRXChartFrame2D(scratch, *s.chart.ChartArea(), *s.chart.Data());
  }
};

class AreaLineDrawTransparency : public ::testing::TestWithParam<int> {};

TEST_P(AreaLineDrawTransparency, AreasAreBlendedWithAreaTransparency) {
  const int t = GetParam();
  FramedArea f;
  f.type.SetAreaTransparency(static_cast<uint8_t>(t));
  f.type.SetAreaStacked(true);
  f.Draw();
  const TVRXChartFrame2D fr = f.Frame();
  const int mid = (fr.X0() + fr.X1()) / 2;
  // Inside the first series' band (between the totals 15..25 and the second series' 5).
  const int y = fr.Y1() - fr.Pos(12);  // off the grid lines at 10 and 20
  // White below, red drawn with opacity t: each channel 0 + (255 - 0) * (255 - t) div 255.
  const uint8_t gb = static_cast<uint8_t>(255 * (255 - t) / 255);
  EXPECT_EQ(f.plot.Canvas()->Pixel(mid, y), rgb(255, gb, gb)) << "t=" << t;
  EXPECT_EQ(f.plot.Canvas()->Pixel(mid, fr.Y1() - fr.Pos(2)), rgb(gb, gb, 255)) << "t=" << t;
  EXPECT_TRUE(f.s.chart.Data()->HighestForStacked());
}

INSTANTIATE_TEST_SUITE_P(Opacities, AreaLineDrawTransparency, ::testing::Values(255, 150, 0));

TEST(AreaLineDrawTest, AreasStandOnTheFramesCategoriesAndZeroLine) {
  FramedArea f;
  f.type.SetAreaTransparency(255);
  f.s.chart.ChartArea()->SetMajorGridVertical(false);
  f.s.chart.ChartArea()->SetMajorGridHorizontal(false);
  f.Draw();
  test::SavePng(f.plot, "arealine_draw.png");
  const TVRXChartFrame2D fr = f.Frame();
  TCanvas& c = *f.plot.Canvas();
  // The first area's outline runs from 10 at X0 to 20 at the last category; the X axis line
  // (black, drawn after the data) lies on the zero line.
  EXPECT_EQ(c.Pixel(fr.X0() + 1, fr.Y1() - fr.Pos(10) + 2), clRed);
  EXPECT_EQ(c.Pixel(fr.X1() - 1, fr.Y1() - fr.Pos(20) + 2), clRed);
  EXPECT_EQ(c.Pixel(fr.X1() - 1, fr.Y1() - fr.Pos(20) - 2), clWhite);
  EXPECT_EQ(c.Pixel(fr.X1() + 2, fr.Y1() - fr.Pos(10)), clWhite);
  EXPECT_EQ(c.Pixel((fr.X0() + fr.X1()) / 2, fr.Zero()), clBlack);
  EXPECT_EQ(c.Pixel((fr.X0() + fr.X1()) / 2, fr.Zero() - 2), clBlue);
}

TEST(AreaLineDrawTest, ASingleCategoryDrawsTheFrameOnly) {
  AreaScene one;
  one.Table({{30}, {10}});
  one.Scale(0, 40);
  TBitmap plot(400, 300), framed(400, 300);
  one.Clear(plot);
  one.Clear(framed);
  TVRXChartCTAreaLine type(nullptr);
  type.SetAreaTransparency(255);
  type.DrawOn(&plot, Rect(0, 0, 400, 300), one.chart.Data(), one.chart.ChartArea());
  TVRXChartFrame2D frame(framed, *one.chart.ChartArea(), *one.chart.Data());
  frame.DrawStandard(*type.AxisLines().YLine(), *type.AxisLines().XLine(), 255, [](TCanvas&) {});
  EXPECT_EQ(test::DifferingPixels(plot, framed), 0);
}

// A whole chart with title and legend, as a person sees it.
TEST(AreaLineDrawTest, ChartPictures) {
  for (bool stacked : {false, true}) {
    TVRXChart chart(nullptr);
    chart.TitleBox()->SetText(stacked ? "Stacked areas" : "Areas");
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    const std::vector<std::vector<double>> rows = {
        {12, 18, 15, 22, 19, 25}, {8, 6, 9, 7, 10, 8}, {3, 5, 4, 6, 2, 4}};
    chart.Data()->SetTableSize(6, 3);
    const char* names[] = {"Coal", "Gas", "Hydro"};
    for (int r = 0; r < 3; ++r) {
      chart.SeriesObjects()->Items(r)->Fill()->SetStyle(cbsSolid);
      chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(test::kFills[static_cast<size_t>(r)]);
      chart.Data()->SetRowsNames(r, names[r]);
      for (int c = 0; c < 6; ++c)
        chart.Data()->SetTableValue(rows[static_cast<size_t>(r)][static_cast<size_t>(c)], c, r);
    }
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    chart.ChartArea()->SetShadow(true);
    TVRXChartCTAreaLine type(nullptr);
    type.SetAreaStacked(stacked);
    type.LabelSettings().SetShow(!stacked);
    chart.SetChartType(&type);
    TBitmap bmp(480, 360);
    chart.DrawTo(*bmp.Canvas());
    test::SavePng(bmp, stacked ? "arealine_chart_stacked.png" : "arealine_chart.png");
    EXPECT_EQ(chart.Data()->HighestForStacked(), stacked);
    // Stacked, the axis reaches the sum of the series' greatest values: 25 + 10 + 6.
    if (stacked) {
      EXPECT_DOUBLE_EQ(chart.ChartArea()->YAxis()->GetMaxValue().ToDouble(), 41);
    }
    chart.SetChartType(nullptr);
  }
}

// Inside Draw the areas map values through the frame; the public routines through the Y axis.
// Both give the same picture, here with the automatic (stacked) scale and labels.
TEST(AreaLineDrawTest, DrawMatchesTheFrameWithThePublicRoutines) {
  for (bool stacked : {false, true}) {
    AreaScene s;
    s.Table({{10, 20, 14, 18}, {5, -3, 5, 7}, {2, 4, 6, 8}});
    s.Axis()->SetAutoScale(true);
    s.chart.Data()->SetHighestForStacked(stacked);
    TVRXChartCTAreaLine type(nullptr);
    type.SetAreaStacked(stacked);
    type.SetAreaTransparency(200);
    TBitmap drawn(400, 300), framed(400, 300);
    s.Clear(drawn);
    s.Clear(framed);
    type.DrawOn(&drawn, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
    TVRXChartFrame2D frame(framed, *s.chart.ChartArea(), *s.chart.Data());
    frame.DrawStandard(*type.AxisLines().YLine(), *type.AxisLines().XLine(), 200, [&](TCanvas& c) {
      if (stacked) {
        type.DrawAreaLinesStacked(c, s.chart.Data(), frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), TVRXValueScale(*s.Axis()),
                                  true);
      } else {
        type.DrawAreaLines(c, s.chart.Data(), frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), TVRXValueScale(*s.Axis()), true);
      }
    });
    EXPECT_EQ(test::DifferingPixels(drawn, framed), 0) << stacked;
  }
}

// Values far outside the scale, and non-finite ones, map to saturated pixels: no undefined
// behaviour, and the plot is still drawn.
TEST(AreaLineTest, HugeAndNonFiniteValuesStayDefined) {
  AreaScene s;
  s.Table({{1e300, -1e300, 5}, {0, 0, 0}});
  s.RawCell(2, 1, Variant(std::numeric_limits<double>::quiet_NaN()));
  s.RawCell(0, 1, Variant(std::numeric_limits<double>::infinity()));
  s.Scale(0, 40);
  TVRXChartCTAreaLine line(nullptr);
  TVRXChartCTAreaSpline spline(nullptr);
  for (TVRXChartCTArea2D* type :
       {static_cast<TVRXChartCTArea2D*>(&line), static_cast<TVRXChartCTArea2D*>(&spline)}) {
    for (bool stacked : {false, true}) {
      s.Areas(*type, stacked);
      EXPECT_EQ(s.At(5, 5), clWhite);
    }
  }
  EXPECT_EQ(TVRXChartCTArea2D::CategoryX(0, 2147483647, 1, 2), 2147483647);
}

// ---- State document ----

TEST(AreaLineTest, StateSubtreeRoundTrip) {
  TVRXChartCTAreaLine type(nullptr);
  type.SetAreaTransparency(33);
  type.LabelSettings().SetShow(false);
  type.LabelSettings().SetYDeviation(-4);
  type.LabelSettings().SetXDeviation(6);
  type.LabelSettings().SetMargin(12);
  type.SetAreaStacked(true);
  type.LabelSettings().SetAutoHideDensity(0.125);
  type.LabelSettings().Label()->SetIndent(7);
  type.AxisLines().YLine()->SetColor(clRed);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  type.SaveStateToXML(root, "X");
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.FindElement("ChartType").ReadAttr("value", Variant()).ToInteger(), 0);
  const IVRXXmlNode e = root.FindElement("AreaLineX");
  ASSERT_FALSE(e.IsNull());
  EXPECT_EQ(e.ChildCount(), 8);  // the label and seven values; the lines are not stored
  const Variant stacked = e.FindElement("AreaStacked").ReadAttr("value", Variant(0));
  EXPECT_EQ(stacked.VarType(), varBoolean);
  EXPECT_TRUE(stacked.ToBoolean());

  TVRXChartCTAreaLine back(nullptr);
  back.NoChanged();
  back.LoadStateFromXML(root, "X");
  EXPECT_EQ(back.AreaTransparency(), 33);
  EXPECT_FALSE(back.LabelSettings().Show());
  EXPECT_EQ(back.LabelSettings().YDeviation(), -4);
  EXPECT_EQ(back.LabelSettings().XDeviation(), 6);
  EXPECT_EQ(back.LabelSettings().Margin(), 12);
  EXPECT_TRUE(back.AreaStacked());
  EXPECT_EQ(back.LabelSettings().AutoHideDensity(), 0.125);
  EXPECT_EQ(back.LabelSettings().Label()->Indent(), 7);
  EXPECT_EQ(back.AxisLines().YLine()->Color(), clBlack);  // not part of the document
  EXPECT_FALSE(back.IsChanged());             // no setter ran
}

TEST(AreaLineTest, LoadFromAMissingElementGivesZerosAndTransparencyKeepsItsLowByte) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  TVRXChartCTAreaLine type(nullptr);
  type.LoadStateFromXML(root, "");
  EXPECT_EQ(type.AreaTransparency(), 0);
  EXPECT_FALSE(type.LabelSettings().Show());
  EXPECT_EQ(type.LabelSettings().Margin(), 0);
  EXPECT_FALSE(type.AreaStacked());
  const IVRXXmlNode e = root.AddElement("AreaLine");
  e.AddElement("AreaTransparency").WriteAttr("value", Variant(300));
  e.AddElement("AreaStacked").WriteAttr("value", Variant(1));  // an integer reads as true too
  type.LoadStateFromXML(root, "");
  EXPECT_EQ(type.AreaTransparency(), 300 & 0xFF);
  EXPECT_TRUE(type.AreaStacked());
}

TEST(AreaLineTest, ChartAreaStateMakesAnAreaLineChartAgain) {
  TVRXChart chart(nullptr);
  TVRXChartCTAreaLine type(nullptr);
  type.SetAreaStacked(true);
  type.LabelSettings().SetMargin(8);
  chart.SetChartType(&type);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  chart.ChartArea()->SaveStateToXML(doc.FindElement("Chart"), "");
  TVRXChart other(nullptr);
  other.ChartArea()->LoadStateFromXML(doc.FindElement("Chart"), "");
  auto* loaded = dynamic_cast<TVRXChartCTAreaLine*>(other.ChartArea()->ChartType());
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->AreaStacked());
  EXPECT_EQ(loaded->LabelSettings().Margin(), 8);
  chart.SetChartType(nullptr);
}

}  // namespace
}  // namespace vrx
