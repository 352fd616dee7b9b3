/*
 * Checks the spline area chart type against the straight one it shares its properties with, then
 * its drawing, its saved state and its use in a whole chart. The drawing test runs the type on a
 * small scene and builds the expected bitmap by calling the spline routine directly with points
 * worked out by hand, then compares the two pixel by pixel. The state test sends a type through an
 * XML node into a second chart. Where a chart is given a type that lives on the stack, the test
 * takes it out again before returning.
 */
#include "charttypes/VRXChartCTAreaSpline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartUtils.h"
#include "charttypes/AreaTestScene.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

using test::AreaScene;

TEST(AreaSplineTest, SharesTheStraightChartsProperties) {
  TVRXChartCTAreaSpline spline(nullptr);
  TVRXChartCTAreaLine line(nullptr);
  // Vectors compare element by element, so the properties must match in order as well as in name.
  std::vector<std::string> a, b;
  for (const TPropInfo* p : ClassInfoOf(spline)->Properties()) a.push_back(p->name);
  for (const TPropInfo* p : ClassInfoOf(line)->Properties()) b.push_back(p->name);
  EXPECT_EQ(a, b);
  EXPECT_EQ(spline.AreaTransparency(), 150);
  EXPECT_TRUE(spline.LabelSettings().Show());
  EXPECT_FALSE(spline.StacksHighestValue());
  spline.SetAreaStacked(true);
  EXPECT_TRUE(spline.StacksHighestValue());
  TVRXChartCTAreaSpline copy(nullptr);
  copy.Assign(&spline);
  EXPECT_TRUE(copy.AreaStacked());
  // Equal property lists don't make the two types assignable: a straight chart as source is
  // refused with an exception.
  EXPECT_THROW(copy.Assign(&line), EConvertError);
}

// Plot (40, 50) .. (340, 250), pos(v) = 5 v for 0 .. 40; three categories at 40, 190, 340.
struct SplineCase {
  // Names the saved picture and the test instance, so it must be unique and hold only characters
  // googletest accepts in a test name.
  const char* name;
  bool stacked;
  std::vector<std::vector<TPoint>> points;  // the value points each series' curve runs through
};
// googletest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const SplineCase& c, std::ostream* os) { *os << c.name; }

class AreaSplinePixels : public ::testing::TestWithParam<SplineCase> {};

TEST_P(AreaSplinePixels, EachSeriesIsTheSplineAreaThroughItsPoints) {
  const SplineCase& c = GetParam();
  const std::vector<std::vector<double>> rows = {{10, 20, 15}, {5, 5, 5}};
  AreaScene s;
  s.Table(rows);
  s.chart.SeriesObjects()->Items(1)->Line()->SetStyle(psDash);  // set again after the solid spline pen
  s.Scale(0, 40);
  TVRXChartCTAreaSpline type(nullptr);
  type.LabelSettings().SetShow(false);
  s.Areas(type, c.stacked);
  test::SavePng(s.bmp, std::string("areaspline_") + c.name + ".png");

  TBitmap expected(400, 300);
  s.Clear(expected);
  TCanvas& cv = *expected.Canvas();
  // Series are painted in index order, so where areas overlap the later one lies on top; another
  // order would change the pixels.
  for (size_t i = 0; i < c.points.size(); ++i) {
    s.chart.Data()->GetRowsLines(static_cast<int>(i))->SetupCanvasPen(cv.Pen());
    cv.Brush()->SetStyle(bsSolid);
    cv.Brush()->SetColor(test::kFills[i]);
    HermitSplineExtArea(cv, c.points[i], 50, 0.3, 250);
  }
  EXPECT_EQ(test::DifferingPixels(s.bmp, expected), 0);
  // Series 1 was drawn with a dashed pen, so a solid style here shows that the drawing resets it.
  EXPECT_EQ(s.bmp.Canvas()->Pen()->Style(), psSolid);
}

// A point's y is 250 - 5 * value: 20 in the second category gives 150, and stacked on the 5 below
// it 250 - 125 = 125. The last series is the bottom of the pile, so its points are the same in
// both cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaSplinePixels,
    ::testing::Values(SplineCase{"plain",
                                 false,
                                 {{{40, 200}, {190, 150}, {340, 175}}, {{40, 225}, {190, 225}, {340, 225}}}},
                      // The first series reaches the totals 15, 25, 20.
                      SplineCase{"stacked",
                                 true,
                                 {{{40, 175}, {190, 125}, {340, 150}}, {{40, 225}, {190, 225}, {340, 225}}}}),
    [](const ::testing::TestParamInfo<SplineCase>& info) { return std::string(info.param.name); });

// One category gives each series a single point, and a curve needs two to span any area, stacked
// or not.
TEST(AreaSplineTest, ASingleCategoryDrawsNothing) {
  AreaScene one;
  one.Table({{20}, {10}});
  one.Scale(0, 40);
  TVRXChartCTAreaSpline spline(nullptr);
  TBitmap white(400, 300);
  one.Clear(white);
  for (bool stacked : {false, true}) {
    one.Areas(spline, stacked);
    EXPECT_EQ(test::DifferingPixels(one.bmp, white), 0) << stacked;
  }
}

TEST(AreaSplineTest, StateRecordsTheSplineIdentifierAndComesBackAsASpline) {
  TVRXChart chart(nullptr);
  TVRXChartCTAreaSpline type(nullptr);
  type.SetAreaTransparency(90);
  type.SetAreaStacked(true);
  chart.SetChartType(&type);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  chart.ChartArea()->SaveStateToXML(root, "");
  const IVRXXmlNode area = root.FindElement("ChartArea");
  EXPECT_EQ(area.FindElement("ChartType").ReadAttr("value", Variant()).ToInteger(), 2);
  EXPECT_FALSE(area.FindElement("AreaSpline").IsNull());
  EXPECT_TRUE(area.FindElement("AreaLine").IsNull());
  TVRXChart other(nullptr);
  other.ChartArea()->LoadStateFromXML(root, "");
  // The second chart was never given a type, so this one was created by loading; the cast yields
  // null for any other class, and the assertion below stops the test before it is dereferenced.
  auto* loaded = dynamic_cast<TVRXChartCTAreaSpline*>(other.ChartArea()->ChartType());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->AreaTransparency(), 90);
  EXPECT_TRUE(loaded->AreaStacked());
  // Locals are destroyed in reverse order, so the type goes before the chart; detaching it keeps
  // the chart from holding a dangling pointer.
  chart.SetChartType(nullptr);
}

TEST(AreaSplineTest, ChartPicture) {
  TVRXChart chart(nullptr);
  chart.Background()->SetStyle(cbsSolid);
  chart.Background()->SetSolidColor(clWhite);
  chart.TitleBox()->SetText("Spline areas");
  const std::vector<std::vector<double>> rows = {
      {12, 18, 15, 22, 19, 25}, {8, 6, 9, 7, 10, 8}, {3, 5, -4, 6, 2, 4}};
  // Columns come before rows here and in the cell setter, while the local table is indexed by row
  // first.
  chart.Data()->SetTableSize(6, 3);
  const char* names[] = {"Coal", "Gas", "Hydro"};
  for (int r = 0; r < 3; ++r) {
    chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(test::kFills[static_cast<size_t>(r)]);
    chart.Data()->SetRowsNames(r, names[r]);
    for (int c = 0; c < 6; ++c)
      chart.Data()->SetTableValue(rows[static_cast<size_t>(r)][static_cast<size_t>(c)], c, r);
  }
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  TVRXChartCTAreaSpline type(nullptr);
  type.LabelSettings().SetShow(false);
  chart.SetChartType(&type);
  TBitmap bmp(480, 360);
  chart.DrawTo(*bmp.Canvas());
  test::SavePng(bmp, "areaspline_chart.png");
  // Stacking was left at its default of off, so drawing must not leave the data taking its highest
  // value from column totals.
  EXPECT_FALSE(chart.Data()->HighestForStacked());
  chart.SetChartType(nullptr);
}

}  // namespace
}  // namespace vrx
