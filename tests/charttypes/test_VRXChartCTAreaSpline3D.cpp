#include "charttypes/VRXChartCTAreaSpline3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charttypes/AxisLabelTestUtil.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartUtils.h"
#include "charttypes/Area3DHandCase.h"
#include "charttypes/AreaTestScene.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

using test::Area3DHandCase;
using test::AreaScene;
using test::CountColour;
using test::ExpectedPixel;
using test::ExpectNear;
using test::kOutline;
using test::Transitions;

TEST(AreaSpline3DTest, InitialValuesRegistrationAndTheIndentsDefault) {
  TVRXChartCTAreaSpline3D type(nullptr);
  EXPECT_EQ(type.Indent3D(), 10);
  EXPECT_EQ(type.AreaTransparency(), 200);
  EXPECT_EQ(type.Planes().Depth(), 100);
  EXPECT_EQ(type.LabelSettings().Margin(), 4);
  EXPECT_TRUE(type.LabelSettings().Show());
  EXPECT_TRUE(type.Shaded());
  EXPECT_FALSE(type.NoEdge());
  EXPECT_FALSE(type.Stacked());
  std::unique_ptr<TVRXChartCTAbstract> made = MakeChartType(ChartAreaSpline3DID);
  EXPECT_NE(dynamic_cast<TVRXChartCTAreaSpline3D*>(made.get()), nullptr);
  // The form stream leaves the indent out at 10 and writes it elsewhere.
  const TClassInfo* info = ClassInfoOf(type);
  ASSERT_NE(info, nullptr);
  int indentAt = -1, i = 0;
  for (const TPropInfo* p : info->Properties()) {
    if (p->name == std::string("Indent3D")) {
      indentAt = i;
      EXPECT_TRUE(p->HoldsDefault(type));
    }
    ++i;
  }
  EXPECT_EQ(indentAt, 17);  // where the straight form declares it
  EXPECT_EQ(WriteObjectToText(type).find("Indent3D"), std::string::npos);
  type.SetIndent3D(5);
  TVRXChartCTAreaSpline3D back(nullptr);
  ReadObjectFromText(WriteObjectToText(type), back);
  EXPECT_EQ(back.Indent3D(), 5);
}

TEST(AreaSpline3DTest, AssignFromTheSameForm) {
  TVRXChartCTAreaSpline3D src(nullptr);
  src.Planes().SetDepth(33);
  src.SetAreaTransparency(90);
  src.SetIndent3D(2);
  src.SetStacked(true);
  src.Planes().BottomFill()->SetStyle(cbsSolid);
  TVRXChartCTAreaSpline3D dst(nullptr);
  dst.Assign(&src);
  EXPECT_EQ(dst.Planes().Depth(), 33);
  EXPECT_EQ(dst.AreaTransparency(), 90);
  EXPECT_EQ(dst.Planes().BottomFill()->Style(), cbsSolid);
  EXPECT_EQ(dst.Indent3D(), 10);
  EXPECT_FALSE(dst.Stacked());
  TVRXChartCTAreaLine3D line(nullptr);
  EXPECT_THROW(dst.Assign(&line), EConvertError);
}

TEST(AreaSpline3DTest, StateDocumentUnderItsOwnTag) {
  TVRXChartCTAreaSpline3D type(nullptr);
  type.SetIndent3D(4);
  type.SetNoEdge(true);
  type.Planes().SetDepth(70);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  type.SaveStateToXML(root, "");
  EXPECT_EQ(root.FindElement("ChartType").ReadAttr("value", Variant()).ToInteger(), 3);
  ASSERT_FALSE(root.FindElement("AreaSpline3D").IsNull());
  EXPECT_TRUE(root.FindElement("AreaLine3D").IsNull());
  TVRXChartCTAreaSpline3D back(nullptr);
  back.LoadStateFromXML(root, "");
  EXPECT_EQ(back.Indent3D(), 4);
  EXPECT_TRUE(back.NoEdge());
  EXPECT_EQ(back.Planes().Depth(), 70);
  // The straight form finds nothing under the spline's tag.
  TVRXChartCTAreaLine3D line(nullptr);
  line.LoadStateFromXML(root, "");
  EXPECT_EQ(line.Planes().Depth(), 0);
}

struct Rows {
  AreaScene s;
  TVRXChartCTAreaSpline3D type{nullptr};
  explicit Rows(const std::vector<std::vector<double>>& rows) {
    s.Table(rows);
    s.Scale(0, 200, 20);
    type.LabelSettings().SetShow(false);
  }
  void Draw(bool stacked) {
    s.Clear(s.bmp);
    if (stacked)
      type.DrawAreaLinesStacked(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight,
                                AreaScene::kTop, AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
    else
      type.DrawAreaLines(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight,
                         AreaScene::kTop, AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  }
};

// The depth left after the gaps is shared out: (100 - 2 * 10) div 3 = 26 per row, the first row at
// 100 - 26 = 74 and each next one 26 + 10 = 36 nearer. Row 0, with value 90, thus has its back top
// at 250 - 74 - 26 - 90 = 60 and its front top at 250 - 74 - 90 = 86; the tolerance of 1 takes in
// the 87 listed.
TEST(AreaSpline3DAreasTest, ThreeRowsOfLayersAtTheirOffsets) {
  // D = 100, Indent3D 10: b = 26, rows at 74, 38 and 2. Down x = 200: each row's layers from
  // its back layer's top (o + 26 + v above the plot's bottom) to the front layer's top, then
  // the front layer's fill; the front row reaches down to its base at 250 - 2.
  Rows f({{90, 90}, {60, 60}, {30, 30}});
  f.type.SetNoEdge(true);
  f.Draw(false);
  test::SavePng(f.s.bmp, "areaspline3d_rows.png");
  ExpectNear(Transitions(f.s.bmp, 200), {60, 87, 126, 153, 192, 219, 249}, 1);
  EXPECT_EQ(f.s.At(200, 105), clRed);
  EXPECT_EQ(f.s.At(200, 170), clBlue);
  EXPECT_EQ(f.s.At(200, 230), clYellow);
  // Rows and gaps use 3 * 26 + 2 * 10 = 98 of the depth, which leaves 100 - 98 + 1 = 3 for the
  // strip. A stacked chart gets the indent itself, and no rows at all give 0.
  EXPECT_EQ(TVRXChartCTAreaSpline3D::StripHeight(100, 3, 10, false), 3);
  EXPECT_EQ(TVRXChartCTAreaSpline3D::StripHeight(100, 3, 10, true), 10);
  EXPECT_EQ(TVRXChartCTAreaSpline3D::StripHeight(100, 0, 10, false), 0);
}

TEST(AreaSpline3DAreasTest, RowGapsNarrowWhereTheRowsHaveNoDepth) {
  struct Case {
    int depth, rows, indent, gap;
  } const cases[] = {
      {100, 3, 10, 10},  // room: as set
      {100, 11, 10, 10},  // rows 0 deep, gaps filling the depth
      {100, 12, 10, 4},  // 100 - 11 * 10 < 0: half of 100 div 12
      {100, 17, 10, 2},  // rows (100 - 16 * 2) div 17 = 4 deep, the front one at 0
      {21, 17, 10, 0},   {0, 3, 10, 0},
      {100, 0, 10, 10},  // no rows
  };
  for (const Case& c : cases) {
    const int64_t gap = TVRXChartCTAreaSpline3D::RowIndent(c.depth, c.rows, c.indent);
    EXPECT_EQ(gap, c.gap) << c.depth << " " << c.rows << " " << c.indent;
    if (c.rows > 0) {
      // The front row's offset, D - R * b - (R - 1) * gap, stays within the depth.
      const int64_t b = (c.depth - (c.rows - 1) * gap) / c.rows;
      EXPECT_GE(b, 0);
      EXPECT_GE(c.depth - c.rows * b - (c.rows - 1) * gap, 0);
    }
  }
}

TEST(AreaSpline3DAreasTest, EdgesInTheLinesColourUnlessNoEdge) {
  for (const bool stacked : {false, true}) {
    Rows f({{50, 80, 40}, {30, 20, 60}});
    f.Draw(stacked);
    EXPECT_GT(CountColour(f.s.bmp, kOutline), 50) << stacked;
    f.type.SetNoEdge(true);
    f.Draw(stacked);
    EXPECT_EQ(CountColour(f.s.bmp, kOutline), 0) << stacked;
  }
}

TEST(AreaSpline3DAreasTest, RowsWithoutRoomForTheirGapsAreDrawnAllTheSame) {
  // Five rows 30 apart in a depth of 100 would be (100 - 4 * 30) div 5 < 0 deep: the gaps
  // narrow to 10, the rows (100 - 40) div 5 = 12 deep, every one drawn, with its labels.
  Rows f({{50, 50}, {40, 40}, {30, 30}, {20, 20}, {10, 10}});
  f.type.SetIndent3D(30);
  f.Draw(false);
  for (size_t r = 0; r < 5; ++r) EXPECT_GT(CountColour(f.s.bmp, test::kFills[r]), 0) << r;
  const int drawn = 400 * 300 - CountColour(f.s.bmp, clWhite);
  f.type.LabelSettings().SetShow(true);
  f.Draw(false);
  EXPECT_GT(400 * 300 - CountColour(f.s.bmp, clWhite), drawn + 100);
}

TEST(AreaSpline3DAreasTest, TenSeriesGetLabelsTheLastTwoWithoutMarkers) {
  // Each series alone in the table, drawn as the r-th series: the marker sits LabelsMargin
  // right of the point. Series 8 and 9 have no symbol left.
  for (int r = 0; r < 10; ++r) {
    std::vector<std::vector<double>> rows(10, std::vector<double>{0, 0});
    rows[static_cast<size_t>(r)] = {100, 100};
    Rows f(rows);
    f.type.Planes().SetDepth(0);
    f.type.SetIndent3D(0);
    f.type.LabelSettings().SetShow(true);
    f.type.LabelSettings().Label()->SetShowBackground(false);
    f.Draw(false);
    // The point at category 0: (40, 150); the marker centred on (44, 150).
    const bool marker = f.s.At(44, 150) == clBlack;
    EXPECT_EQ(marker, r < 8) << r;
  }
}

TEST(AreaSpline3DAreasTest, TwoCategoriesAreOneSegmentPerLayer) {
  Rows f({{20, 100}});
  f.type.SetNoEdge(true);
  f.type.SetShaded(false);
  f.type.SetIndent3D(0);
  f.type.Planes().SetDepth(0);
  f.Draw(false);
  // No depth: one layer through (40, 230) and (340, 150).
  EXPECT_EQ(f.s.At(190, 195), clRed);
  EXPECT_EQ(f.s.At(190, 185), clWhite);
}

TEST(AreaSpline3DAreasTest, HugeDepthsValuesAndIndentsSaturate) {
  struct Case {
    int depth, indent;
    double value;
  };
  for (const Case c : {Case{2000000000, 5, 50}, Case{-2000000000, 5, 50}, Case{100, 2000000000, 50},
                       Case{100, -2000000000, 1e300}, Case{2147483647, -2147483647 - 1, -1e300}}) {
    for (const bool stacked : {false, true}) {
      Rows f({{c.value, 10, c.value}, {20, c.value, 30}});
      f.type.Planes().SetDepth(c.depth);
      f.type.SetIndent3D(c.indent);
      f.type.LabelSettings().SetShow(true);
      f.Draw(stacked);
      TBitmap plot(300, 200);
      f.type.DrawOn(&plot, Rect(0, 0, 300, 200), f.s.chart.Data(), f.s.chart.ChartArea());
    }
  }
}

TEST(AreaSpline3DDrawTest, TheFloorsFrontStripIsPaintedOverTheAreas) {
  // Three rows (b = 26, the front one at offset 2): the strip in front of it is 3 pixels
  // deep and painted again over the front row's dip below 0, filled floor or not.
  for (const bool filled : {true, false}) {
    AreaScene s;
    s.Table({{50, 50, 50}, {40, 40, 40}, {30, -40, 30}});
    s.Scale(-40, 100, 20);
    TVRXChartCTAreaSpline3D type(nullptr);
    type.LabelSettings().SetShow(false);
    type.SetAreaTransparency(255);
    type.SetNoEdge(true);
    if (filled) {
      type.Planes().BottomFill()->SetStyle(cbsSolid);
      type.Planes().BottomFill()->SetSolidColor(clLime);
    }
    TBitmap plot(400, 300);
    s.Clear(plot);
    type.DrawOn(&plot, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
    if (filled) test::SavePng(plot, "areaspline3d_strip.png");
    TVRXFrame3DStyle st;
    st.xLabelGap = 15;
    TBitmap scratch(400, 300);
    const TVRXChartFrame3D fr(scratch, *s.chart.ChartArea(), *s.chart.Data(), 100, st);
    const int mid = (fr.X0() + fr.X1()) / 2;
    const int z = fr.Zero();
    // The dip shows in front of the floor and above the strip, not inside it.
    EXPECT_EQ(plot.Canvas()->Pixel(mid + 4, z + 10), clYellow) << filled;
    EXPECT_EQ(plot.Canvas()->Pixel(mid + 4, z - 5), ShadowColor(clYellow, 100)) << filled;
    EXPECT_EQ(plot.Canvas()->Pixel(mid + 4, z - 1), filled ? clLime : clYellow) << filled;
  }
}

TEST(AreaSpline3DChartTest, ChartsThroughTheControl) {
  struct Variant3D {
    const char* file;
    std::function<void(TVRXChartCTAreaSpline3D&)> setup;
  };
  const std::vector<Variant3D> variants = {
      {"areaspline3d_chart.png", [](auto&) {}},
      {"areaspline3d_chart_stacked.png", [](auto& t) { t.SetStacked(true); }},
      {"areaspline3d_chart_floor.png",
       [](auto& t) {
         t.Planes().BottomFill()->SetStyle(cbsSolid);
         t.Planes().BottomFill()->SetSolidColor(0xE0E0E0);
         t.LabelSettings().SetShow(false);
         t.SetNoEdge(true);
       }},
  };
  for (const Variant3D& v : variants) {
    TVRXChart chart(nullptr);
    chart.TitleBox()->SetText("Area spline 3D");
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.Data()->SetTableSize(5, 3);
    const double values[3][5] = {{30, 45, 25, 60, 50}, {20, 15, 35, 25, 30}, {10, 25, -10, 15, 20}};
    const char* names[] = {"North", "South", "East"};
    for (int r = 0; r < 3; ++r) {
      chart.SeriesObjects()->Items(r)->Fill()->SetStyle(cbsSolid);
      chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(test::kFills[static_cast<size_t>(r)]);
      chart.Data()->SetRowsNames(r, names[r]);
      for (int c = 0; c < 5; ++c) chart.Data()->SetTableValue(values[r][c], c, r);
    }
    for (int c = 0; c < 5; ++c) chart.Data()->SetColumnsNames(c, "Q" + std::to_string(c + 1));
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    TVRXChartCTAreaSpline3D type(nullptr);
    type.Planes().SetDepth(60);
    v.setup(type);
    chart.SetChartType(&type);
    TBitmap bmp(480, 360);
    chart.DrawTo(*bmp.Canvas());
    test::SavePng(bmp, v.file);
    EXPECT_EQ(chart.Data()->HighestForStacked(), type.Stacked()) << v.file;
    EXPECT_GT(CountColour(bmp, clWhite), 0);
    chart.SetChartType(nullptr);
  }
}

// ---- A whole Draw worked out by hand (Area3DHandCase.h) ----

void ExpectPixels(Area3DHandCase& f, const std::vector<ExpectedPixel>& want, const char* form) {
  // EXPECT_EQ doesn't stop the loop, so one run lists every wrong pixel with its form, description
  // and place.
  for (const ExpectedPixel& p : want)
    EXPECT_EQ(f.At(p.x, p.y), p.colour) << form << ": " << p.what << " at " << p.x << "," << p.y;
}

TEST(AreaSpline3DHandTest, RowsOfLayers) {
  // D 60, two series, Indent3D 10: b = (60 - 10) div 2 = 25; S0 at offset 60 - 25 = 35, S1 at
  // 60 - 50 - 10 = 0. The curves pass through the value points; inner layers in the shade
  // (each channel less 100), the front and back layers outlined. The floor's strip in front
  // of S1 is 60 - (25 * 2 + 10) + 1 = 1 deep.
  TVRXChartCTAreaSpline3D type(nullptr);
  Area3DHandCase f(type);
  f.Draw();
  test::SavePng(f.plot, "areaspline3d_hand.png");
  EXPECT_EQ(TVRXChartCTAreaSpline3D::StripHeight(60, 2, 10, false), 1);
  // Depth moves a point right and up by the same amount, so a layer at offset o is tested at x + o
  // and y - o. S0's back layer lies at 35 + 25 = 60, the full depth. The shade 0x9B0000 is blue,
  // 0xFF0000, with 255 - 100 = 155 = 0x9B in its high byte; the zero channels stay at 0.
  ExpectPixels(f,
               {
                   {"S1 front layer", f.Px(1), f.y1 - f.Pos(10), clBlue},
                   {"S1 front curve at B", f.Px(1), f.y1 - f.Pos(20), kOutline},
                   {"S1 inner layer at B", f.Px(1) + 12, f.y1 - f.Pos(20) - 12, 0x9B0000},
                   {"S1 back curve at B", f.Px(1) + 25, f.y1 - f.Pos(20) - 25, kOutline},
                   {"S0 behind S1's back layer", f.Px(1) + 25, f.y1 - f.Pos(20) - 27, clRed},
                   {"S1 inner layer's mark", f.x1 + 12, f.y1 - f.Pos(40) - 13, kOutline},
                   {"S1 base line", (f.x0 + f.x1) / 2, f.y1 - 1, kOutline},
                   {"S1 right end", f.x1, f.y1 - f.Pos(30), kOutline},
                   {"S1 right end's top", f.x1, f.y1 - f.Pos(40) - 1, kOutline},
                   {"S0 front layer", f.Px(1) + 35, f.y1 - f.Pos(60) - 35, clRed},
                   {"S0 front curve at B", f.Px(1) + 35, f.y1 - f.Pos(80) - 35, kOutline},
                   {"S0 back curve at B", f.Px(1) + 60, f.y1 - f.Pos(80) - 60, kOutline},
                   {"S0 right end of its back layer", f.x1 + 60, f.y1 - f.Pos(30) - 60, kOutline},
               },
               "spline");
}

TEST(AreaSpline3DHandTest, TheStackedSlab) {
  // L = 20 layers behind the front one, e = Indent3D 10 (not above D / 2). Pile tops 60, 100,
  // 100; S1 below at 20, 20, 40. Every layer marks its right end's top a pixel up.
  TVRXChartCTAreaSpline3D type(nullptr);
  Area3DHandCase f(type);
  // The case draws with the object it was given, so the mode may be set after f is built, but
  // before Draw.
  type.SetStacked(true);
  f.Draw();
  test::SavePng(f.plot, "areaspline3d_hand_stacked.png");
  // The front layer sits at offset 10 and the back one at 10 + 20 = 30. At B the pile is S0's 80
  // on S1's 20, hence the top at 100. The space under the front layer's base stays white, which
  // the last entry tests 5 pixels up.
  ExpectPixels(f,
               {
                   {"S0 band", f.Px(1) + 10, f.y1 - f.Pos(60) - 10, clRed},
                   {"S1 band", f.Px(1) + 10, f.y1 - f.Pos(10) - 10, clBlue},
                   {"S0 front curve at B", f.Px(1) + 10, f.y1 - f.Pos(100) - 10, kOutline},
                   {"inner layer at B", f.Px(1) + 20, f.y1 - f.Pos(100) - 20, 0x00009B},
                   {"back layer at B", f.Px(1) + 30, f.y1 - f.Pos(100) - 30, kOutline},
                   {"inner layer's mark", f.x1 + 20, f.y1 - f.Pos(100) - 21, kOutline},
                   {"S1 base line", (f.x0 + f.x1) / 2, f.y1 - 11, kOutline},
                   {"below the slab", f.Px(1), f.y1 - 5, clWhite},
               },
               "spline stacked");
}


// ---- A scale of one step ----

// -0.47 .. 1.17 by 1 has two ticks, -0.47 and 0.53: the frame leaves the top of a scale unlabelled, the one label alone would give
// no scale to read, so both are labelled.
TEST(AreaSpline3DFrameTest, AScaleOfOneStepLabelsBothItsTicks) {
  const test::AxisLabelScene& scene = test::FindAxisLabelScene("Anomalies");
  ASSERT_EQ(scene.labels, (std::vector<std::string>{"-0.47", "0.53"}));
  TVRXChartCTAreaSpline3D chart(nullptr);
  test::ExpectAxisLabels(chart, scene, scene.labels, false, [&] { chart.LabelSettings().SetShow(false); },
                         "areaspline3d_axis_OneStep.png");
}

}  // namespace
}  // namespace vrx
