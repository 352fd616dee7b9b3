#include "charttypes/VRXChartCTDoughnut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "charttypes/PieTestScene.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

using test::AtAngle;
using test::kPlotColor;
using test::kRowFills;
using test::kRowMarkers;
using test::PieScene;
using test::Rows;
using test::WhiteBitmap;

// A state document for the doughnut: Proportion true, ExplodeAutoScale false, the explode list.
IVRXXmlNode DoughnutDocument(const std::vector<int32_t>& explodes) {
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  const IVRXXmlNode e = doc.FindElement("ChartArea").AddElement("Doughnut");
  e.AddElement("PieTransparency").WriteAttr("value", Variant(255));
  e.AddElement("Proportion").WriteBoolAttr("value", true);
  e.AddElement("ExplodeAutoScale").WriteBoolAttr("value", false);
  WriteIntList(e, "Explodes", explodes);
  return doc.FindElement("ChartArea");
}

// ---- Rings ----

TEST(DoughnutChartTest, RingsSplitTheirColumnAmongTheSeries) {
  // (1, 2) and (3, 2): the outer ring 90 and 270 degrees, the inner one 180 and 180.
  PieScene scene(Rows{{1, 2}, {3, 2}});
  TVRXChartCTDoughnut doughnut(nullptr);
  TBitmap bmp = WhiteBitmap(500, 400);
  doughnut.DrawPie(&bmp, scene.Data(), Rect(100, 50, 400, 350));
  test::SavePng(bmp, "doughnut_1_2_3_2.png");
  // Centre (250, 200), radius 150, two columns: rings 50 wide.
  struct Probe {
    double angle, distance;
    TColor colour;
  };
  const Probe probes[] = {
      {30, 125, kRowFills[0]},  {60, 125, kRowFills[0]},  {80, 125, kRowFills[0]},  {100, 125, kRowFills[1]},
      {120, 125, kRowFills[1]}, {200, 125, kRowFills[1]}, {300, 125, kRowFills[1]},  // outer ring
      {30, 75, kRowFills[0]},   {150, 75, kRowFills[0]},  {175, 75, kRowFills[0]},  {185, 75, kRowFills[1]},
      {210, 75, kRowFills[1]},  {330, 75, kRowFills[1]},  // inner ring
      {30, 25, clWhite},        {200, 40, clWhite},       // the hole
  };
  for (const Probe& p : probes)
    EXPECT_EQ(AtAngle(bmp, 250, 200, p.angle, p.distance), p.colour)
        << p.angle << " degrees at " << p.distance;
}

TEST(DoughnutChartTest, DeeperRingsTurnTheirLeaderLinesFurther) {
  // The markers sit on the leader lines' outer ends: the outer ring's at the slices' middles
  // (45 and 225 degrees), the inner ring's 5 degrees further (95 and 275), all 30 pixels
  // outside the pie less three marker sizes.
  PieScene scene(Rows{{1, 2}, {3, 2}});
  TVRXChartCTDoughnut doughnut(nullptr);
  TBitmap bmp = WhiteBitmap(500, 400);
  doughnut.DrawPie(&bmp, scene.Data(), Rect(100, 50, 400, 350));
  const double reach = 150 + 30 - 3 * 6;
  struct Anchor {
    double angle;
    int row;
  };
  for (const Anchor& a : {Anchor{45, 0}, Anchor{225, 1}, Anchor{95, 0}, Anchor{275, 1}}) {
    const double rad = a.angle * std::numbers::pi / 180.0;
    const int x = static_cast<int>(std::trunc(std::sin(rad) * reach + 250));
    const int y = static_cast<int>(std::trunc(std::cos(rad) * reach + 200));
    EXPECT_EQ(bmp.Canvas()->Pixel(x, y), kRowMarkers[a.row]) << a.angle;
  }
  // Not at the inner slices' own middles.
  EXPECT_NE(AtAngle(bmp, 250, 200, 90, reach), kRowMarkers[0]);
  EXPECT_NE(AtAngle(bmp, 250, 200, 270, reach), kRowMarkers[1]);
}

TEST(DoughnutChartTest, RingWidthFromThePieAndTheCategories) {
  EXPECT_EQ(TVRXChartCTDoughnut::RingWidth(Rect(0, 0, 220, 220), 3), 27);  // 110 / 4
  EXPECT_EQ(TVRXChartCTDoughnut::RingWidth(Rect(0, 0, 300, 300), 2), 50);
  EXPECT_EQ(TVRXChartCTDoughnut::RingWidth(Rect(0, 0, 5, 5), 3), 0);
  // One series in three categories in a 220 pixel square: rings from 110 to 83, 56 and 29.
  PieScene scene(Rows{{5, 5, 5}});
  TVRXChartCTDoughnut doughnut(nullptr);
  TBitmap bmp = WhiteBitmap(300, 300);
  doughnut.DrawPie(&bmp, scene.Data(), Rect(40, 40, 260, 260));
  test::SavePng(bmp, "doughnut_rings_220.png");
  for (double d : {105.0, 88.0, 78.0, 61.0, 51.0, 34.0})
    EXPECT_EQ(AtAngle(bmp, 150, 150, 30, d), kRowFills[0]) << d;
  for (double d : {25.0, 10.0}) EXPECT_EQ(AtAngle(bmp, 150, 150, 30, d), clWhite) << d;
  // A black ring outline near each boundary.
  for (double boundary : {83.0, 56.0, 29.0}) {
    bool outline = false;
    for (double d = boundary - 2; d <= boundary + 2; d += 0.5)
      outline |= AtAngle(bmp, 150, 150, 30, d) == clBlack;
    EXPECT_TRUE(outline) << boundary;
  }
}

struct ExplodeCase {
  Rows rows;
  bool outerMoved;  // the second drawn slice is the second series' outer slice
};

class DoughnutExplodeTest : public ::testing::TestWithParam<ExplodeCase> {};

// The explode list (0, 10) pushes out the second drawn slice: the counter runs over drawn
// slices, so a series without a value in the outer ring shifts it into the inner ring.
TEST_P(DoughnutExplodeTest, EntriesCountDrawnSlices) {
  PieScene scene(GetParam().rows);
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.LoadStateFromXML(DoughnutDocument({0, 10}), "");
  ASSERT_EQ(doughnut.ExplodeCount(), 2u);
  TBitmap bmp = WhiteBitmap(500, 400);
  doughnut.DrawPie(&bmp, scene.Data(), Rect(100, 50, 400, 350));
  test::SavePng(bmp, std::string("doughnut_explode_") + (GetParam().outerMoved ? "outer" : "inner") + ".png");
  // A pushed-out slice draws its ring's outlines moved along its middle; its fill stays
  // within the outlines already drawn. The second series' outer slice (middle 225 degrees)
  // moves by (-7, -7): its outer outline crosses the 210 degree ray near 159 pixels. The first
  // series' inner slice (middle 90) moves by (10, 0): its outer outline crosses the 60 degree
  // ray near 108 pixels.
  auto outlineOn = [&](double angle, double from, double to) {
    for (double d = from; d <= to; d += 0.5)
      if (AtAngle(bmp, 250, 200, angle, d) == clBlack) return true;
    return false;
  };
  EXPECT_EQ(outlineOn(210, 155, 163), GetParam().outerMoved);
  EXPECT_EQ(outlineOn(60, 103, 113), !GetParam().outerMoved);
}

INSTANTIATE_TEST_SUITE_P(Tables, DoughnutExplodeTest,
                         ::testing::Values(ExplodeCase{Rows{{1, 2}, {3, 2}}, true},
                                           ExplodeCase{Rows{{0, 2}, {3, 2}}, false}));

TEST(DoughnutChartTest, ZeroInAColumnLeavesNoSliceInThatRing) {
  PieScene scene(Rows{{0, 2}, {3, 2}});
  TVRXChartCTDoughnut doughnut(nullptr);
  TBitmap bmp = WhiteBitmap(500, 400);
  doughnut.DrawPie(&bmp, scene.Data(), Rect(100, 50, 400, 350));
  for (double a : {20.0, 100.0, 200.0, 300.0}) EXPECT_EQ(AtAngle(bmp, 250, 200, a, 125), kRowFills[1]) << a;
  EXPECT_EQ(AtAngle(bmp, 250, 200, 60, 75), kRowFills[0]);
  EXPECT_EQ(AtAngle(bmp, 250, 200, 240, 75), kRowFills[1]);
}

class DoughnutEmptyTest : public ::testing::TestWithParam<Rows> {};

TEST_P(DoughnutEmptyTest, NoRingsLeaveThePlotAsItWas) {
  PieScene scene(GetParam());
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.SetPieTransparency(255);
  TBitmap plot = scene.Render(doughnut, 120, 90);
  EXPECT_EQ(test::CountColor(plot, kPlotColor, Rect(0, 0, 120, 90)), 120 * 90);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DoughnutEmptyTest,
    ::testing::Values(Rows{}, Rows{{}, {}}, Rows{{0, -1}, {0, 0}},
                      Rows{{std::numeric_limits<double>::quiet_NaN()}},
                      Rows{{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}}));  // rings narrower than a pixel

TEST(DoughnutChartTest, DrawCompositesTheRings) {
  PieScene scene(Rows{{1, 2}, {3, 2}});
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.SetShowPercent(true);
  doughnut.SetPieTransparency(255);
  TBitmap bmp = scene.Render(doughnut, 340, 340);
  test::SavePng(bmp, "doughnut_draw.png");
  // Plot 340 less edge 1 and indents 20: the pie (21, 21) - (319, 319), rings 49 wide.
  EXPECT_EQ(AtAngle(bmp, 170, 170, 30, 125), kRowFills[0]);
  EXPECT_EQ(AtAngle(bmp, 170, 170, 200, 125), kRowFills[1]);
  EXPECT_EQ(AtAngle(bmp, 170, 170, 150, 75), kRowFills[0]);
  EXPECT_EQ(AtAngle(bmp, 170, 170, 330, 75), kRowFills[1]);
  EXPECT_EQ(AtAngle(bmp, 170, 170, 100, 20), kPlotColor);  // the hole shows the plot
  EXPECT_EQ(test::CountColor(bmp, clWhite, Rect(0, 0, 340, 340)), 0);
}

// ---- Thin slices ----

// The wedges each row's slices must keep to in a doughnut drawn in the square r: ring k (column
// k) inset by k ring widths, each slice its share of the ring from where the one before ended,
// pushed out by the explode entry of its place among all drawn slices.
std::vector<std::vector<test::Wedge>> DoughnutWedges(const Rows& rows, const TRect& r,
                                                     const std::vector<int32_t>& explodes = {}) {
  const size_t cols = rows[0].size();
  const double radius = (r.Right - r.Left) / 2.0;
  const double rw = std::trunc(radius / static_cast<double>(cols + 1));
  std::vector<std::vector<test::Wedge>> wedges(rows.size());
  double a = 0;
  size_t n = 0;
  for (size_t k = 0; k < cols; ++k) {
    double total = 0;
    for (const auto& row : rows) total += row[k];
    for (size_t i = 0; i < rows.size(); ++i) {
      const double s = rows[i][k] / total * 360;
      const double m = (a + s / 2) * std::numbers::pi / 180;
      const double e = n < explodes.size() ? explodes[n] : 0;
      const double outer = radius - static_cast<double>(k) * rw;
      wedges[i].push_back({r.Left + radius + std::trunc(std::sin(m) * e),
                           r.Top + radius + std::trunc(std::cos(m) * e), outer, outer - rw, a, s});
      a += s;
      ++n;
      if (a >= 360) a -= 360;
    }
  }
  return wedges;
}

void ExpectShares(const TBitmap& bmp, const std::vector<std::vector<test::Wedge>>& wedges,
                  bool atMostShares = false) {
  test::ExpectSliceShares(bmp, wedges, atMostShares, true, "row");
}

struct ThinDoughnutCase {
  test::ThinTable table;
  std::vector<int32_t> explodes = {};
};

void PrintTo(const ThinDoughnutCase& c, std::ostream* os) {
  *os << "seed " << c.table.seed << ", " << c.table.rows << " series in " << c.table.columns << " rings";
}

class DoughnutThinSliceTest : public ::testing::TestWithParam<ThinDoughnutCase> {};

// Slices of a millionth of their ring among up to 100 others: each slice fills its own share
// of its ring, through either work bitmap; one too thin to have an inside leaves its outline.
// A pushed-out slice draws its whole ring outlines moved, which cut into the slices drawn
// after it: with explode entries the shares are bounded from above only.
TEST_P(DoughnutThinSliceTest, EverySliceCoversItsShareAndNothingElse) {
  const ThinDoughnutCase& c = GetParam();
  const Rows rows = test::ThinRows(c.table);
  PieScene scene(rows);
  scene.FillEachRowApart();
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.LoadStateFromXML(DoughnutDocument(c.explodes), "");
  const bool exploded = !c.explodes.empty();
  const TRect r = Rect(40, 40, 400, 400);
  TBitmap bmp = WhiteBitmap(440, 440);
  doughnut.DrawPie(&bmp, scene.Data(), r);
  test::SavePng(bmp, "doughnut_thin_" + std::to_string(c.table.seed) + ".png");
  ExpectShares(bmp, DoughnutWedges(rows, r, c.explodes), exploded);
  const TBitmap plot = scene.Render(doughnut, 440, 440);
  test::SavePng(plot, "doughnut_thin_plot_" + std::to_string(c.table.seed) + ".png");
  ExpectShares(plot, DoughnutWedges(rows, Rect(21, 21, 419, 419), c.explodes), exploded);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DoughnutThinSliceTest,
    ::testing::Values(ThinDoughnutCase{{1, 10, {3}}}, ThinDoughnutCase{{2, 37, {0, 36}, 2}},
                      ThinDoughnutCase{{3, 100, {0, 17, 18, 99}}}, ThinDoughnutCase{{4, 64, {30, 31, 32}, 3}},
                      ThinDoughnutCase{{5, 2, {1}, 2}}, ThinDoughnutCase{{6, 100, {50}, 2}, {0, 0, 8, 0, 0, 12}},
                      ThinDoughnutCase{{7, 12, {2, 5}, 2}, {0, 0, 10, 0, 0, 10, 0, 3, 0, 0, 0, 0, 0, 0, 6}}),
    [](const ::testing::TestParamInfo<ThinDoughnutCase>& i) {
      return "Seed" + std::to_string(i.param.table.seed);
    });

TEST(DoughnutChartTest, DisasterTableKeepsEverySliceToItsShare) {
  const Rows rows{{11731294}, {2576801}, {6954992}, {9596463}, {1390000},
                  {63000},    {4600},    {1500},    {96000},   {182000}};
  PieScene scene(rows);
  scene.FillEachRowApart();
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.SetPieTransparency(255);
  const TBitmap plot = scene.Render(doughnut, 440, 440);
  test::SavePng(plot, "doughnut_disasters.png");
  ExpectShares(plot, DoughnutWedges(rows, Rect(21, 21, 419, 419)));
  // The first slice's edge, straight down, shows in both work bitmaps: nothing of the plot
  // shows through the ring there.
  EXPECT_EQ(test::CountColor(plot, kPlotColor, Rect(216, 322, 224, 415)), 0);
}

TEST(DoughnutChartTest, ThinSlicesUnderTheChartAreasShadow) {
  const Rows rows = test::ThinRows({8, 40, {0, 20, 39}, 2});
  PieScene scene(rows);
  scene.FillEachRowApart();
  const auto shadowColour = static_cast<TColor>(0x402010);
  scene.Area()->SetShadow(true);
  scene.Area()->SetShadowColor(shadowColour);
  scene.Area()->SetShadowTransparency(255);
  scene.Area()->SetShadowDepth(8);
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.SetPieTransparency(255);
  const TBitmap plot = scene.Render(doughnut, 440, 440);
  test::SavePng(plot, "doughnut_thin_shadow.png");
  ExpectShares(plot, DoughnutWedges(rows, Rect(21, 21, 419, 419)));
  // The shadow falls beside the rings and in the hole, never on a ring.
  int shadow = 0, onARing = 0;
  const test::Wedge rings{220, 220, 199, 67, 0, 360};
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 440; ++x)
      if (const_cast<TBitmap&>(plot).Canvas()->Pixel(x, y) == shadowColour) {
        ++shadow;
        onARing += rings.Contains(x, y, -3);
      }
  EXPECT_GT(shadow, 2000);
  EXPECT_EQ(onARing, 0);
}

// Exposes the label notation the doughnut chooses.
struct DoughnutProbe : TVRXChartCTDoughnut {
  DoughnutProbe() : TVRXChartCTDoughnut(nullptr) {}
  ~DoughnutProbe() override { NotifyDestroying(); }
  using TVRXChartCTCircular::LabelNotation;
  using TVRXChartCTCircular::LabelText;
};

TEST(DoughnutChartTest, EveryRingsLabelsShareTheNotationOfTheLargest) {
  // The inner ring holds a value beyond the fixed form: the outer ring's labels follow it.
  PieScene scene(Rows{{5, 1.2345678e17}, {3, 1}});
  DoughnutProbe doughnut;
  const auto notation = doughnut.LabelNotation(*scene.Data());
  EXPECT_EQ(doughnut.LabelText(*scene.Data(), 5, 0.625, notation), "5.000000E+0");
  EXPECT_EQ(doughnut.LabelText(*scene.Data(), 1.2345678e17, 1, notation), "1.234568E+17");
  PieScene small(Rows{{5, 11731294}, {3, 1}});
  EXPECT_EQ(doughnut.LabelText(*small.Data(), 11731294, 1, doughnut.LabelNotation(*small.Data())), "11731294.00");
}

// ---- State document and component ----

TEST(DoughnutChartTest, StateDocumentRoundTrip) {
  TVRXChartCTDoughnut doughnut(nullptr);
  EXPECT_TRUE(doughnut.Proportional());
  EXPECT_TRUE(doughnut.ExplodeAutoScale());
  EXPECT_EQ(doughnut.ThisExplode(), 0);
  EXPECT_EQ(doughnut.ThisExplodeIndex(), 0);
  doughnut.SetShowPercent(true);
  doughnut.LabelSettings().SetMargin(4);
  doughnut.SetPieTransparency(99);
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  const IVRXXmlNode root = doc.FindElement("ChartArea");
  doughnut.SaveStateToXML(root, "");
  EXPECT_EQ(root.FindElement("ChartType").ReadAttr("value", Variant(-1)).ToInt64(), 9);
  const IVRXXmlNode e = root.FindElement("Doughnut");
  ASSERT_FALSE(e.IsNull());
  EXPECT_EQ(e.ChildCount(), 12);
  const std::string text = doc.SaveToString();
  size_t at = text.find("<ChartType");
  for (const char* name :
       {"<Doughnut", "<ChartLabel", "<ChartMarker", "<PieTransparency", "<LabelsYDeviation",
        "<LabelsXDeviation", "<LabelsMargin", "<Proportion", "<ExplodeAutoScale", "<ShowPercent",
        "<ThisExplode ", "<ThisExplodeIndex", "<Explodes"}) {
    const size_t next = text.find(name, at);
    ASSERT_NE(next, std::string::npos) << name;
    at = next;
  }

  // A document with values of its own.
  const IVRXXmlNode other = VRXCreateXmlDocument("ChartArea").FindElement("ChartArea");
  const IVRXXmlNode d = other.AddElement("Doughnut");
  d.AddElement("ThisExplode").WriteAttr("value", Variant(3));
  d.AddElement("ThisExplodeIndex").WriteAttr("value", Variant(-2));
  d.AddElement("LabelsMargin").WriteAttr("value", Variant(6));
  WriteIntList(d, "Explodes", {0, 10, 4});
  TVRXChartCTDoughnut back(nullptr);
  back.SetLabelAlign(claLeftSide);
  back.LoadStateFromXML(other, "");
  EXPECT_EQ(back.ThisExplode(), 3);
  EXPECT_EQ(back.ThisExplodeIndex(), -2);
  EXPECT_EQ(back.LabelSettings().Margin(), 6);
  EXPECT_FALSE(back.Proportional());  // missing: false
  EXPECT_FALSE(back.ExplodeAutoScale());
  EXPECT_EQ(back.PieTransparency(), 0);
  EXPECT_EQ(back.LabelAlign(), claLeftSide);
  ASSERT_EQ(back.ExplodeCount(), 3u);
  EXPECT_EQ(back.ExplodeAt(1), 10);
  EXPECT_EQ(back.ExplodeAt(2), 4);

  // And the first document back into a doughnut.
  TVRXChartCTDoughnut again(nullptr);
  again.LoadStateFromXML(VRXLoadXmlDocumentFromString(text).FindElement("ChartArea"), "");
  EXPECT_TRUE(again.ShowPercent());
  EXPECT_EQ(again.LabelSettings().Margin(), 4);
  EXPECT_EQ(again.PieTransparency(), 99);
  EXPECT_TRUE(again.Proportional());
  EXPECT_TRUE(again.ExplodeAutoScale());
  EXPECT_EQ(again.ExplodeCount(), 0u);
}

TEST(DoughnutChartTest, ComponentBehaviour) {
  TVRXChartCTDoughnut doughnut(nullptr);
  TVRXChartCTDoughnut other(nullptr);
  EXPECT_THROW(doughnut.Assign(&other), EConvertError);
  // Published: the label settings; Proportional and ExplodeAutoScale are not.
  const TClassInfo* info = ClassInfoOf(doughnut);
  ASSERT_NE(info, nullptr);
  for (const char* name : {"ShowPercent", "LabelAlign", "LabelsXDeviation", "LabelsYDeviation",
                           "LabelsMargin", "PieTransparency"}) {
    const TPropInfo* prop = info->FindProperty(name);
    ASSERT_NE(prop, nullptr) << name;
    EXPECT_TRUE(prop->HoldsDefault(doughnut)) << name;
  }
  EXPECT_NE(info->FindProperty("PiesLabels"), nullptr);
  EXPECT_EQ(info->FindProperty("Proportional"), nullptr);
  EXPECT_EQ(info->FindProperty("ExplodeAutoScale"), nullptr);
  // Change tracking over the owned label, and attachment.
  doughnut.NoChanged();
  doughnut.LabelSettings().Label()->Edge()->SetColor(clRed);
  EXPECT_TRUE(doughnut.IsChanged());
  doughnut.NoChanged();
  EXPECT_FALSE(doughnut.IsChanged());
  TVRXChart chart(nullptr);
  chart.SetChartType(&doughnut);
  EXPECT_EQ(doughnut.LabelSettings().Label()->Owner(), &chart);
  EXPECT_EQ(doughnut.OwnMarker()->Owner(), &chart);
  chart.SetChartType(nullptr);
  EXPECT_NE(dynamic_cast<TVRXChartCTDoughnut*>(MakeChartType(ChartDoughnutID).get()), nullptr);
}

TEST(DoughnutChartTest, ThreeRingsWithPercentLabels) {
  PieScene scene(Rows{{1, 2, 5}, {3, 2, 1}, {2, 0, 2}});
  TVRXChartCTDoughnut dnut(nullptr);
  dnut.SetShowPercent(true);
  dnut.SetPieTransparency(255);
  TBitmap bmp = scene.Render(dnut, 500, 400);
  test::SavePng(bmp, "doughnut_three_rings.png");
  TBitmap zoom(500, 500);
  zoom.Canvas()->CopyRect(Rect(0, 0, 500, 500), *bmp.Canvas(), Rect(300, 100, 400, 200));
  test::SavePng(zoom, "doughnut_three_rings_zoom.png");
  // Plot 500 x 400 less edge and indents, squared: centre (250, 200), radius 179, rings 44 wide.
  // Outer ring (1, 3, 2): 0 .. 60, 60 .. 240, 240 .. 360; middle (2, 2, 0): halves; inner
  // (5, 1, 2): 0 .. 225, 225 .. 270, 270 .. 360. The probes keep off the leader lines at the middles.
  struct Probe {
    double angle, distance;
    int row;
  };
  for (const Probe& p : {Probe{15, 160, 0}, Probe{100, 160, 1}, Probe{330, 160, 2}, Probe{60, 115, 0},
                         Probe{300, 115, 1}, Probe{120, 71, 0}, Probe{235, 71, 1}, Probe{320, 71, 2}})
    EXPECT_EQ(AtAngle(bmp, 250, 200, p.angle, p.distance), kRowFills[p.row])
        << p.angle << " at " << p.distance;
  EXPECT_EQ(AtAngle(bmp, 250, 200, 10, 30), kPlotColor);
}

}  // namespace
}  // namespace vrx
