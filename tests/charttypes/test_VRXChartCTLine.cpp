#include "charttypes/VRXChartCTLine.h"

#include <gtest/gtest.h>

#include <memory>

#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/AxisLabelTestUtil.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

TBitmap WhiteBitmap(int w, int h) {
  TBitmap bmp(w, h);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

// The elements are one polyline through the points with the row's pen, whatever the plot's
// edges: the same as the canvas's own polyline.
TEST(LineChartElementsTest, OnePolylineWithTheRowsPen) {
  struct Case {
    const char* name;
    TVRXChartPoints points;
    int width;
    TPenStyle style;
  } cases[] = {
      {"rising", {{10, 90}, {50, 20}, {90, 60}}, 1, psSolid},
      {"thick", {{5, 5}, {95, 95}, {95, 10}}, 3, psSolid},
      {"dashed", {{0, 50}, {99, 50}}, 1, psDash},
      {"outside the plot edges", {{-40, 10}, {150, 80}}, 2, psSolid},
      {"single point", {{40, 40}}, 1, psSolid},
  };
  for (const Case& c : cases) {
    TVRXChart chart(nullptr);
    chart.Data()->SetTableSize(static_cast<int>(c.points.size()), 1);
    TVRXChartLine& rowLine = *chart.Data()->GetRowsLines(0);
    rowLine.SetColor(clRed);
    rowLine.SetWidth(c.width);
    rowLine.SetStyle(c.style);
    TVRXChartCTLine line(nullptr);
    TBitmap actual = WhiteBitmap(100, 100);
    // The plot edges 30 to 60 are narrower than every multi-point case, so equality with the plain
    // polyline shows that nothing is clipped to them.
    line.DrawChartElements(*actual.Canvas(), chart.Data(), 0, c.points, 30, 60, 30, 60);

    TBitmap expected = WhiteBitmap(100, 100);
    rowLine.SetupCanvasPen(expected.Canvas()->Pen());
    expected.Canvas()->Polyline(c.points);
    // Counting red pixels as well keeps two blank bitmaps from passing as equal. Only the single
    // point case must stay blank.
    int diff = 0, red = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        diff += actual.Canvas()->Pixel(x, y) != expected.Canvas()->Pixel(x, y);
        red += actual.Canvas()->Pixel(x, y) == clRed;
      }
    EXPECT_EQ(diff, 0) << c.name;
    EXPECT_EQ(red > 0, c.points.size() > 1) << c.name;
  }
}

TEST(LineChartElementsTest, LaterSeriesCoverEarlierMarkers) {
  // Two series through the same points: the second one's line is drawn after the first one's
  // marker, so on the line's row the marker's colour is covered.
  TVRXChart chart(nullptr);
  TVRXChartCTLine line(nullptr);
  chart.SetChartType(&line);
  TVRXChartData& d = *chart.Data();
  d.SetTableSize(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) d.SetTableValue(50, c, r);
  d.GetRowMarker(0)->SetStyle(cmtSquare);
  d.GetRowMarker(0)->SetColor(clBlue);
  d.GetRowMarker(0)->SetSize(4);
  d.GetRowsLines(0)->SetColor(clBlue);
  d.GetRowsLines(1)->SetColor(clRed);
  d.GetRowMarker(1)->SetStyle(cmtNone);
  chart.ChartArea()->SetShowMarkers(true);
  line.LabelSettings().SetShow(false);
  line.SetElementsTransparency(255);
  TBitmap bmp = WhiteBitmap(300, 200);
  TVRXChartFrame2D f(bmp, *chart.ChartArea(), d);
  line.DrawOn(&bmp, Rect(0, 0, 300, 200), &d, chart.ChartArea());
  const TVRXChartPoints pts =
      line.GenerateBasicElementsPoints(&d, 0, f.X0(), f.X1(), f.Y0(), f.Y1(), TVRXValueScale(*chart.ChartArea()->YAxis()));
  ASSERT_EQ(pts.size(), 3u);
  const TPoint mid = pts[1];
  EXPECT_EQ(bmp.Canvas()->Pixel(mid.X, mid.Y - 3), clBlue);  // the first series' marker
  EXPECT_EQ(bmp.Canvas()->Pixel(mid.X, mid.Y), clRed);       // covered by the second line
  EXPECT_EQ(bmp.Canvas()->Pixel(mid.X + 2, mid.Y), clRed);
}

// ---- The value axis's labels on real pixels ----

// Each Y label names the value at its tick (the scene's labels, from the lowest tick up).
class LineAxisLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(LineAxisLabels, EachLabelNamesItsTick) {
  const test::AxisLabelScene& scene = test::FindAxisLabelScene(GetParam());
  TVRXChartCTLine line(nullptr);
  test::ExpectAxisLabels(
      line, scene, scene.labels, false, [&] { line.LabelSettings().SetShow(false); },
      std::string("line_axis_") + scene.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Scenes, LineAxisLabels,
                         ::testing::Values("Anomalies", "NotWholeMinimum", "BelowZero", "AllZero", "MinimumByHand",
                                           "BelowOne"),
                         [](const auto& info) { return std::string(info.param); });

// The record: the point charts' (identifier 0 and its "AreaLine" element with the labels'
// settings) and the class beside it, by which a load makes a line chart with those settings.
TEST(LineChartStateTest, RecordNamesTheClassAndLoadsBackAsALineChart) {
  TVRXChartCTLine saved(nullptr);
  saved.LabelSettings().SetShow(false);
  saved.LabelSettings().SetMargin(7);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode area = doc.FindElement("Chart").AddElement("ChartArea");
  saved.SaveStateToXML(area, "");
  EXPECT_EQ(ReadIntProp(area, xmltag::kChartType), ChartAreaLineID);
  EXPECT_EQ(ReadStrProp(area, xmltag::kChartTypeClass), saved.ClassName());

  std::unique_ptr<TVRXChartCTAbstract> made =
      MakeChartType(ReadIntProp(area, xmltag::kChartType), ReadStrProp(area, xmltag::kChartTypeClass));
  auto* line = dynamic_cast<TVRXChartCTLine*>(made.get());
  ASSERT_NE(line, nullptr);
  line->LoadStateFromXML(area, "");
  EXPECT_FALSE(line->LabelSettings().Show());
  EXPECT_EQ(line->LabelSettings().Margin(), 7);
}

}  // namespace
}  // namespace vrx
