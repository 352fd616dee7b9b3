#include "charttypes/VRXChartCTPie2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "charttypes/PieTestScene.h"
#include "charttypes/VRXChartCTDoughnut.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

using test::AtAngle;
using test::kPlotColor;
using test::kRowFills;
using test::kRowMarkers;
using test::PieScene;
using test::WhiteBitmap;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// EmptyID is converted to double because the table values are doubles, so it can stand in a row
// beside ordinary numbers.
constexpr double kEmpty = static_cast<double>(EmptyID);

// Exposes the label text the pie composes.
struct PieProbe : TVRXChartCTPie2D {
  PieProbe() : TVRXChartCTPie2D(nullptr) {}
  ~PieProbe() override { NotifyDestroying(); }
  using TVRXChartCTCircular::LabelNotation;
  using TVRXChartCTCircular::LabelText;
};

// The sizes are compared first, so the loops read only coordinates that exist in both bitmaps. The
// const_cast is there to reach the canvas, and only pixels are read through it.
bool SameBitmaps(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (const_cast<TBitmap&>(a).Canvas()->Pixel(x, y) != const_cast<TBitmap&>(b).Canvas()->Pixel(x, y))
        return false;
  return true;
}

// The bounding box of the pixels of one colour.
TRect BoundsOf(const TBitmap& bmp, TColor colour) {
  // The box starts inside out so that the first matching pixel sets all four sides. Right and
  // bottom are exclusive: a single match at (5, 7) gives (5, 7, 6, 8). With no match the box stays
  // inside out, and the tolerance checks that use it fail.
  TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (const_cast<TBitmap&>(bmp).Canvas()->Pixel(x, y) == colour) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

// ---- Slices ----

TEST(PieChartTest, SlicesRunCounterClockwiseFromStraightDown) {
  // 1 and 3: the first slice from 0 to 90 degrees (down to the right), the second 90 to 360.
  PieScene scene({{1}, {3}});
  TVRXChartCTPie2D pie(nullptr);
  TBitmap bmp = WhiteBitmap(500, 300);
  pie.DrawPie(&bmp, scene.Data(), Rect(100, 50, 300, 250));
  test::SavePng(bmp, "pie_1_3.png");
  struct Probe {
    double angle;
    TColor colour;
  };
  // The probes stay 10 degrees off the boundary at 90. Even at distance 30 that is about 5 pixels,
  // enough to miss the outline, and the farthest distance, 90, is still inside the radius of 100.
  const Probe probes[] = {{10, kRowFills[0]},  {30, kRowFills[0]},  {80, kRowFills[0]}, {100, kRowFills[1]},
                          {170, kRowFills[1]}, {260, kRowFills[1]}, {350, kRowFills[1]}};
  for (const Probe& p : probes)
    for (double d : {30.0, 60.0, 90.0}) {
      EXPECT_EQ(AtAngle(bmp, 200, 150, p.angle, d), p.colour) << p.angle << " degrees at " << d;
    }
  EXPECT_EQ(AtAngle(bmp, 200, 150, 30, 104), clWhite);  // outside the pie
}

// The same scene is rendered twice. At 255 the fill must arrive unchanged, and at 150 each colour
// channel must be a mix of plot and fill. The probe at 200 degrees and distance 60 lies in the
// second slice, away from its middle at 225 where the leader line runs.
TEST(PieChartTest, DrawCompositesBothRenderingsWithPieTransparency) {
  PieScene scene({{1}, {3}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetPieTransparency(255);
  TBitmap opaque = scene.Render(pie, 300, 300);
  pie.SetPieTransparency(150);
  const TBitmap blended = scene.Render(pie, 300, 300);
  test::SavePng(blended, "pie_draw_blended.png");
  // Plot 300 x 300 less edge 1 and indents 20: the pie fills (21, 21) - (279, 279).
  const TColor fill = kRowFills[1];
  EXPECT_EQ(AtAngle(opaque, 150, 150, 200, 60), fill);
  const TColor mixed = AtAngle(blended, 150, 150, 200, 60);
  for (int shift : {0, 8, 16}) {
    const int p = (kPlotColor >> shift) & 0xFF;
    const int q = (fill >> shift) & 0xFF;
    // Integer division drops the fraction towards zero. With plot 200 and fill 50 the channel is
    // 50 + 150 * 105 / 255 = 111; with the two swapped it is 200 - 61 = 139.
    EXPECT_EQ((mixed >> shift) & 0xFF, q + (p - q) * (255 - 150) / 255) << shift;
  }
  // Outside the pie the plot stays as it was; nothing of the work bitmaps' white or black.
  EXPECT_EQ(opaque.Canvas()->Pixel(5, 150), kPlotColor);
  // The probe scene has no white of its own here, so one white pixel would mean that a work
  // bitmap's background had leaked into the plot.
  EXPECT_EQ(test::CountColor(opaque, clWhite, Rect(0, 0, 300, 300)), 0);
}

struct ProportionalCase {
  int w, h;
  bool proportional;
  TRect expected;  // bounding box of the fill
};

class PieProportionalTest : public ::testing::TestWithParam<ProportionalCase> {};

// A single row takes the full 360 degrees, so the bounding box of its fill colour is the box of
// the pie itself.
TEST_P(PieProportionalTest, PieFillsTheCentredSquare) {
  const ProportionalCase& c = GetParam();
  PieScene scene(test::Rows{{5}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetProportional(c.proportional);
  TBitmap bmp = WhiteBitmap(c.w, c.h);
  pie.DrawPie(&bmp, scene.Data(), Rect(0, 0, c.w, c.h));
  const TRect box = BoundsOf(bmp, kRowFills[0]);
  // The fill keeps within the box's outline (the 2-pixel pen); it reaches within 3 pixels.
  EXPECT_GE(box.Left, c.expected.Left);
  EXPECT_GE(box.Top, c.expected.Top);
  EXPECT_LE(box.Right, c.expected.Right);
  EXPECT_LE(box.Bottom, c.expected.Bottom);
  EXPECT_LE(box.Left, c.expected.Left + 3);
  EXPECT_LE(box.Top, c.expected.Top + 3);
  EXPECT_GE(box.Right, c.expected.Right - 3);
  EXPECT_GE(box.Bottom, c.expected.Bottom - 3);
}

// The square's side is the shorter side of the plot, and the rest is split evenly: (300 - 200) / 2
// = 50. With width 301 the half of 101 is cut to 50, so the odd pixel is left on the right.
// Without proportions the pie takes the full plot.
INSTANTIATE_TEST_SUITE_P(Plots, PieProportionalTest,
                         ::testing::Values(ProportionalCase{300, 200, true, Rect(50, 0, 250, 200)},
                                           ProportionalCase{200, 300, true, Rect(0, 50, 200, 250)},
                                           ProportionalCase{301, 200, true, Rect(50, 0, 251, 200)},
                                           ProportionalCase{300, 200, false, Rect(0, 0, 300, 200)}));

// Rows whose first value is not above 0, or not a finite number, take no angle: the chart
// draws as if they were not there.
class PieSkippedValueTest : public ::testing::TestWithParam<double> {};

// Starting the second table at colour 1 gives its rows the colours that rows 1 and 2 have in the
// first, so the bitmaps can match pixel for pixel. Percentages are switched on so that the labels
// are compared too: both tables must show 25 and 75 percent, which fails if the skipped value
// enters the sum.
TEST_P(PieSkippedValueTest, RowGetsNoSliceLeaderOrLabel) {
  PieScene with({{GetParam()}, {2}, {6}});
  PieScene without;
  without.firstColour = 1;
  without.Add({{2}, {6}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetShowPercent(true);
  TBitmap a = WhiteBitmap(400, 300);
  TBitmap b = WhiteBitmap(400, 300);
  pie.DrawPie(&a, with.Data(), Rect(100, 50, 300, 250));
  pie.DrawPie(&b, without.Data(), Rect(100, 50, 300, 250));
  EXPECT_TRUE(SameBitmaps(a, b));
  EXPECT_EQ(test::CountColor(a, kRowMarkers[0], Rect(0, 0, 400, 300)), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, PieSkippedValueTest,
                         ::testing::Values(0.0, -1.0, kEmpty, kNaN, kInf, -kInf));

class PieEmptyTest : public ::testing::TestWithParam<std::vector<std::vector<double>>> {};

// The cases are a table with no rows, rows of zeros, rows with only unusable values and rows with
// no values at all. At transparency 255 anything drawn would replace the plot colour completely,
// so every one of the 120 * 90 pixels must still have it.
TEST_P(PieEmptyTest, NothingPositiveLeavesThePlotAsItWas) {
  PieScene scene(GetParam());
  TVRXChartCTPie2D pie(nullptr);
  pie.SetPieTransparency(255);
  TBitmap plot = scene.Render(pie, 120, 90);
  EXPECT_EQ(test::CountColor(plot, kPlotColor, Rect(0, 0, 120, 90)), 120 * 90);
}

INSTANTIATE_TEST_SUITE_P(Tables, PieEmptyTest,
                         ::testing::Values(std::vector<std::vector<double>>{},
                                           std::vector<std::vector<double>>{{0}, {0}},
                                           std::vector<std::vector<double>>{{-3}, {kNaN}, {kEmpty}},
                                           std::vector<std::vector<double>>{{}, {}}));

// The values stand as 2 : 2 : 1, which splits 360 degrees into 144, 144 and 72. The later probes
// sit 6 degrees to either side of the boundaries at 144 and 288. At distance 60 that is about 6
// pixels, clear of the outline but close enough to notice a wrong share.
TEST(PieChartTest, HugeValuesShareThePieByTheirRatio) {
  // Their sum overflows a double; each still takes its share.
  PieScene scene({{DBL_MAX}, {DBL_MAX}, {DBL_MAX / 2}});
  PieProbe pie;
  pie.SetShowPercent(true);
  TBitmap bmp = WhiteBitmap(400, 300);
  pie.DrawPie(&bmp, scene.Data(), Rect(100, 50, 300, 250));
  EXPECT_EQ(AtAngle(bmp, 200, 150, 60, 60), kRowFills[0]);   // 0 .. 144
  EXPECT_EQ(AtAngle(bmp, 200, 150, 200, 60), kRowFills[1]);  // 144 .. 288
  EXPECT_EQ(AtAngle(bmp, 200, 150, 320, 60), kRowFills[2]);  // 288 .. 360
  EXPECT_EQ(AtAngle(bmp, 200, 150, 138, 60), kRowFills[0]);
  EXPECT_EQ(AtAngle(bmp, 200, 150, 150, 60), kRowFills[1]);
  EXPECT_EQ(AtAngle(bmp, 200, 150, 282, 60), kRowFills[1]);
  EXPECT_EQ(AtAngle(bmp, 200, 150, 294, 60), kRowFills[2]);
}

TEST(PieChartTest, ExtremeSettingsDrawWithoutFailing) {
  PieScene scene({{1}, {3}, {2}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetExplode(0, UINT_MAX);
  pie.SetExplode(2, 1u << 31);
  pie.LabelSettings().SetXDeviation(INT_MAX);
  pie.LabelSettings().SetYDeviation(INT_MIN);
  pie.LabelSettings().SetMargin(INT_MAX);
  TBitmap bmp = WhiteBitmap(200, 200);
  pie.DrawPie(&bmp, scene.Data(), Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  pie.DrawPie(&bmp, scene.Data(), Rect(0, 0, 200, 200));
  scene.Render(pie, 200, 200);
  // Margins for exploded slices larger than the pie leave nothing to draw.
  pie.SetExplodeAutoScale(true);
  pie.LabelSettings().SetXDeviation(0);
  pie.LabelSettings().SetYDeviation(0);
  TBitmap empty = WhiteBitmap(200, 200);
  pie.DrawPie(&empty, scene.Data(), Rect(0, 0, 200, 200));
  EXPECT_EQ(test::CountColor(empty, clWhite, Rect(0, 0, 200, 200)), 200 * 200);
}

// ---- Thin slices ----

// The wedge each row's slice must keep to in a pie drawn in the square r: its share of the
// disc from where the one before ended, pushed out along its middle by its explode entry.
std::vector<std::vector<test::Wedge>> PieWedges(const test::Rows& rows, const TRect& r,
                                                const std::vector<unsigned>& explodes = {}) {
  double total = 0;
  for (const auto& row : rows) total += row[0];
  const double radius = (r.Right - r.Left) / 2.0;
  std::vector<std::vector<test::Wedge>> wedges(rows.size());
  double a = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const double s = rows[i][0] / total * 360;
    const double m = (a + s / 2) * std::numbers::pi / 180;
    const double e = i < explodes.size() ? explodes[i] : 0;
    wedges[i] = {{r.Left + radius + std::trunc(std::sin(m) * e), r.Top + radius + std::trunc(std::cos(m) * e),
                  radius, 0, a, s}};
    a += s;
    if (a >= 360) a -= 360;
  }
  return wedges;
}

void ExpectShares(const TBitmap& bmp, const std::vector<std::vector<test::Wedge>>& wedges,
                  bool atMostShares = false) {
  test::ExpectSliceShares(bmp, wedges, atMostShares, false, "slice");
}

struct ThinPieCase {
  test::ThinTable table;
  std::vector<unsigned> explodes = {};
};

void PrintTo(const ThinPieCase& c, std::ostream* os) {
  *os << "seed " << c.table.seed << ", " << c.table.rows << " slices";
}

class PieThinSliceTest : public ::testing::TestWithParam<ThinPieCase> {};

// Slices of a millionth of the pie among up to 100 others, first, last, side by side, pushed
// out or not: each slice takes its own share of the disc, and a slice too thin to have an
// inside leaves no more than its edge.
TEST_P(PieThinSliceTest, EverySliceCoversItsShareAndNothingElse) {
  const ThinPieCase& c = GetParam();
  const test::Rows rows = test::ThinRows(c.table);
  PieScene scene(rows);
  scene.FillEachRowApart();
  TVRXChartCTPie2D pie(nullptr);
  for (size_t i = 0; i < c.explodes.size(); ++i) pie.SetExplode(static_cast<unsigned>(i), c.explodes[i]);
  const TRect r = Rect(40, 40, 400, 400);
  TBitmap bmp = WhiteBitmap(440, 440);
  pie.DrawPie(&bmp, scene.Data(), r);
  test::SavePng(bmp, "pie_thin_" + std::to_string(c.table.seed) + ".png");
  ExpectShares(bmp, PieWedges(rows, r, c.explodes));
  // Through both work bitmaps and the compositor: plot 440 less edge and indents.
  pie.SetPieTransparency(255);
  const TBitmap plot = scene.Render(pie, 440, 440);
  ExpectShares(plot, PieWedges(rows, Rect(21, 21, 419, 419), c.explodes));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PieThinSliceTest,
    ::testing::Values(ThinPieCase{{1, 10, {3}}}, ThinPieCase{{2, 37, {0, 36}}},
                      ThinPieCase{{3, 100, {0, 17, 18, 99}}}, ThinPieCase{{4, 64, {30, 31, 32}}},
                      ThinPieCase{{5, 2, {1}}}, ThinPieCase{{6, 100, {50}}, {0, 0, 8, 0, 0, 12}},
                      ThinPieCase{{7, 12, {2, 5}}, {0, 0, 10, 0, 0, 10, 0, 3}}),
    [](const ::testing::TestParamInfo<ThinPieCase>& i) { return "Seed" + std::to_string(i.param.table.seed); });

TEST(PieChartTest, DisasterTableKeepsEverySliceToItsShare) {
  // Deaths by kind of disaster: the smaller kinds are a few hundred-thousandths of the whole.
  const test::Rows rows{{11731294}, {2576801}, {6954992}, {9596463}, {1390000},
                        {63000},    {4600},    {1500},    {96000},   {182000}};
  PieScene scene(rows);
  scene.FillEachRowApart();
  TVRXChartCTPie2D pie(nullptr);
  pie.SetPieTransparency(255);
  const TBitmap plot = scene.Render(pie, 440, 440);
  test::SavePng(plot, "pie_disasters.png");
  ExpectShares(plot, PieWedges(rows, Rect(21, 21, 419, 419)));
}

TEST(PieChartTest, ThinSlicesUnderTheChartAreasShadow) {
  const test::Rows rows = test::ThinRows({8, 40, {0, 20, 39}});
  PieScene scene(rows);
  scene.FillEachRowApart();
  scene.Area()->SetShadow(true);
  scene.Area()->SetShadowColor(static_cast<TColor>(0x402010));
  scene.Area()->SetShadowTransparency(255);
  scene.Area()->SetShadowDepth(8);
  TVRXChartCTPie2D pie(nullptr);
  pie.SetPieTransparency(255);
  pie.SetExplode(20, 10);
  const TBitmap plot = scene.Render(pie, 440, 440);
  test::SavePng(plot, "pie_thin_shadow.png");
  std::vector<unsigned> explodes(21, 0);
  explodes[20] = 10;
  ExpectShares(plot, PieWedges(rows, Rect(21, 21, 419, 419), explodes));
  // The shadow falls beside the pie, never on it.
  int shadow = 0, onThePie = 0;
  const test::Wedge disc{220, 220, 199, 0, 0, 360};
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 440; ++x)
      if (const_cast<TBitmap&>(plot).Canvas()->Pixel(x, y) == static_cast<TColor>(0x402010)) {
        ++shadow;
        onThePie += disc.Contains(x, y, -3);
      }
  EXPECT_GT(shadow, 2000);
  EXPECT_EQ(onThePie, 0);
}

// ---- Exploded slices ----

struct ExplodeCase {
  int entry;
  bool moved;
};

class PieExplodeTest : public ::testing::TestWithParam<ExplodeCase> {};

// Row 170 lies 20 pixels below the leader line at 90 degrees, so the probes meet only slice and
// background. With entry 10 the right edge in that row moves from about 98 to 108 pixels, which
// puts 103 inside the slice. The straight side moves to 10, which leaves 5 in the gap. The probe
// at 20 is inside the slice in both cases.
TEST_P(PieExplodeTest, SliceMovesAlongItsMiddleDirection) {
  // 1 and 1: the first slice is the right half (middle 90 degrees), pushed right by the entry.
  PieScene scene({{1}, {1}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetExplode(0, static_cast<unsigned>(GetParam().entry));
  TBitmap bmp = WhiteBitmap(400, 300);
  pie.DrawPie(&bmp, scene.Data(), Rect(100, 50, 300, 250));
  const bool moved = GetParam().moved;
  // At 20 pixels below the centre the unmoved edge is at 98 pixels right of the centre.
  EXPECT_EQ(bmp.Canvas()->Pixel(200 + 103, 170), moved ? kRowFills[0] : clWhite);
  EXPECT_EQ(bmp.Canvas()->Pixel(200 + 5, 170), moved ? clWhite : kRowFills[0]);
  EXPECT_EQ(bmp.Canvas()->Pixel(200 + 20, 170), kRowFills[0]);
  // The other half stays in place.
  EXPECT_EQ(bmp.Canvas()->Pixel(200 - 90, 170), kRowFills[1]);
  EXPECT_EQ(bmp.Canvas()->Pixel(200 - 103, 170), clWhite);
}

INSTANTIATE_TEST_SUITE_P(Entries, PieExplodeTest,
                         ::testing::Values(ExplodeCase{0, false}, ExplodeCase{10, true}));

struct AutoScaleCase {
  double first;  // second value 3 - first... the first slice's share of 4
  bool proportional;
  int shrinkX, shrinkY;
};

class PieExplodeAutoScaleTest : public ::testing::TestWithParam<AutoScaleCase> {};

// The unexploded slice is measured in two drawings that differ only in the auto scale setting, so
// the width of the outline cancels out in the difference. That slice includes 180 and 270 degrees
// in every case, so its box touches the top and left edges of the pie.
TEST_P(PieExplodeAutoScaleTest, PieShrinksByTheLargestOffset) {
  const AutoScaleCase& c = GetParam();
  PieScene scene({{c.first}, {4 - c.first}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetProportional(c.proportional);
  pie.SetExplode(0, 10);
  // The second slice (not exploded) reaches the pie's left and top edges.
  TBitmap plain = WhiteBitmap(400, 300);
  pie.DrawPie(&plain, scene.Data(), Rect(100, 50, 300, 250));
  pie.SetExplodeAutoScale(true);
  TBitmap scaled = WhiteBitmap(400, 300);
  pie.DrawPie(&scaled, scene.Data(), Rect(100, 50, 300, 250));
  const TRect a = BoundsOf(plain, kRowFills[1]);
  const TRect b = BoundsOf(scaled, kRowFills[1]);
  EXPECT_EQ(b.Left - a.Left, c.shrinkX);
  EXPECT_EQ(b.Top - a.Top, c.shrinkY);
}

// A share of 4/3 out of 4 spans 120 degrees, so its middle is 60. The offset of 10 then gives 10 *
// sin 60 = 8.66 across and 10 * cos 60 = 5 down, each cut to a whole pixel.
INSTANTIATE_TEST_SUITE_P(
    Middles, PieExplodeAutoScaleTest,
    ::testing::Values(AutoScaleCase{1, true, 7, 7},            // middle 45: Trunc(7.07) both ways
                      AutoScaleCase{4.0 / 3.0, false, 8, 5},   // middle 60: 8.66 across, 5 down
                      AutoScaleCase{4.0 / 3.0, true, 8, 8}));  // squared: the larger of the two

// Writing past the end fills the gap with zeros, so setting entry 3 makes four entries. Reading
// past the end returns 0 and leaves the count alone, as the unchanged count after the read of
// UINT_MAX shows.
TEST(PieChartTest, SetExplodeGrowsTheList) {
  TVRXChartCTPie2D pie(nullptr);
  EXPECT_EQ(pie.ExplodeCount(), 0u);
  EXPECT_EQ(pie.GetExplode(0), 0);
  pie.SetExplode(3, 10);
  ASSERT_EQ(pie.ExplodeCount(), 4u);
  for (unsigned i : {0u, 1u, 2u}) EXPECT_EQ(pie.GetExplode(i), 0);
  EXPECT_EQ(pie.GetExplode(3), 10);
  EXPECT_EQ(pie.GetExplode(4), 0);
  EXPECT_EQ(pie.GetExplode(UINT_MAX), 0);
  pie.SetExplode(1, 5);
  EXPECT_EQ(pie.ExplodeCount(), 4u);
  EXPECT_EQ(pie.GetExplode(1), 5);
  pie.SetExplode(0, UINT_MAX);  // saturates at the int range
  EXPECT_EQ(pie.GetExplode(0), INT_MAX);
  // The flag is cleared so that the rejected index can be shown to change neither the list nor the
  // flag. Storing 5 again in entry 1 afterwards still reports a change, as the setter does not
  // compare.
  pie.NoChanged();
  EXPECT_THROW(pie.SetExplode(static_cast<unsigned>(TVRXChartCTCircular::kMaxExplodes), 1), EOutOfResources);
  EXPECT_EQ(pie.ExplodeCount(), 4u);
  EXPECT_FALSE(pie.IsChanged());
  pie.SetExplode(1, 5);
  EXPECT_TRUE(pie.IsChanged());
}

// ---- Leader lines and labels ----

TEST(PieChartTest, LabelTexts) {
  PieScene scene(test::Rows{{1}});
  PieProbe pie;
  // The value and the share are passed in directly, so the row in the table does not affect the
  // text. The table is there for its values type, which selects the format.
  EXPECT_EQ(pie.LabelText(*scene.Data(), 1, 0.25), "1.00");
  pie.SetShowPercent(true);
  EXPECT_EQ(pie.LabelText(*scene.Data(), 1, 0.25), "1.00; 25.00%");
  EXPECT_EQ(pie.LabelText(*scene.Data(), 3, 0.75), "3.00; 75.00%");
  EXPECT_EQ(pie.LabelText(*scene.Data(), 2.0 / 3.0, 1.0 / 3.0), "0.67; 33.33%");
  scene.Data()->SetValuesType(dtMoney);
  // The expected text takes the currency string from the current format settings, so the check
  // does not depend on the machine's locale. It follows the value only; the percentage stays
  // plain.
  const std::string money = " " + FormatSettings().CurrencyString;
  EXPECT_EQ(pie.LabelText(*scene.Data(), 1, 0.25), "1.00" + money + "; 25.00%");
}

struct LabelCase {
  TVRXChartLabelAlign align;
  bool showPercent;
  int xDev, yDev, margin;
  bool firstRight, secondRight;  // the 1/4 slice's middle is 45, the 3/4 slice's 225 degrees
};

class PieLabelTest : public ::testing::TestWithParam<LabelCase> {};

// The label box of `text` drawn alone on `e` at the place the rules give for a slice whose
// middle is `middle`, in a pie of radius 100 about (cx, cy): beside the leader line's outer
// end, 20 pixels outside the pie along the middle, by the marker's size, the margin and half
// the text's width (measured in e's font at that moment). Gives the pixels of the box in
// which `bmp` differs from it, and the box's corner.
int LabelDifference(const TBitmap& bmp, TCanvas& e, TVRXChartLabel& label, const std::string& text,
                    double middle, bool right, int cx, int cy, int xDev, int yDev, int margin, TPoint& corner) {
  const double rad = middle * std::numbers::pi / 180.0;
  const int px = static_cast<int>(std::trunc(std::sin(rad) * 120 + cx + xDev));
  const int py = static_cast<int>(std::trunc(std::cos(rad) * 120 + cy + yDev));
  const int k = 6 + margin + e.TextWidth(text) / 2 + 4;  // measured before the label sets its font
  const int x = right ? px + k : px - k;
  label.Draw(e, text, x, py, claLeftTop, clcHorzVert);
  const int w = e.TextWidth(text);
  const int h = e.TextHeight(text);
  corner = TVRXChartLabel::PlaceBox(w, h, 2, x, py, claLeftTop, clcHorzVert);
  const TRect box = Rect(corner.X, corner.Y, corner.X + w + 5, corner.Y + h + 4);
  int differing = 0;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int xx = box.Left; xx < box.Right; ++xx)
      differing += const_cast<TBitmap&>(bmp).Canvas()->Pixel(xx, y) != e.Pixel(xx, y);
  return differing;
}

// Labels with an opaque box, to compare alone.
void OpaqueLabels(TVRXChartCTCircular& chart) {
  chart.LabelSettings().Label()->Background()->SetStyle(cbsSolid);
  chart.LabelSettings().Label()->Background()->SetSolidColor(static_cast<TColor>(0xC0FFFF));
  chart.LabelSettings().Label()->Font()->SetSize(9);
}

// (Labels drawn early can be covered by later slices: the cases keep the first label clear
// of the second slice.)

TEST_P(PieLabelTest, LabelsSitBesideTheLeaderLines) {
  const LabelCase& c = GetParam();
  PieScene scene({{1}, {3}});
  TVRXChartCTPie2D pie(nullptr);
  pie.SetLabelAlign(c.align);
  pie.SetShowPercent(c.showPercent);
  pie.LabelSettings().SetXDeviation(c.xDev);
  pie.LabelSettings().SetYDeviation(c.yDev);
  pie.LabelSettings().SetMargin(c.margin);
  OpaqueLabels(pie);
  TBitmap bmp = WhiteBitmap(500, 300);
  pie.DrawPie(&bmp, scene.Data(), Rect(150, 50, 350, 250));
  test::SavePng(bmp, "pie_labels_" + std::to_string(static_cast<int>(c.align)) + ".png");

  TBitmap expected = WhiteBitmap(500, 300);
  const struct {
    double middle;
    std::string text;
    bool right;
  } labels[] = {{45, c.showPercent ? "1.00; 25.00%" : "1.00", c.firstRight},
                {225, c.showPercent ? "3.00; 75.00%" : "3.00", c.secondRight}};
  for (const auto& l : labels) {
    TPoint corner;
    EXPECT_EQ(LabelDifference(bmp, *expected.Canvas(), *pie.LabelSettings().Label(), l.text, l.middle, l.right, 250, 150, c.xDev,
                              c.yDev, c.margin, corner),
              0)
        << l.text;
    // The box is where the rules say: on the named side of the marker.
    const int px = static_cast<int>(std::trunc(std::sin(l.middle * std::numbers::pi / 180.0) * 120 + 250 + c.xDev));
    EXPECT_EQ(l.right, corner.X > px) << l.text;
  }
}

// In the left side case both labels go left of their markers. The deviation of 40 lowers the first
// marker from 234 to 274, below the pie's bottom edge at 250, which keeps its label clear of the
// slices.
INSTANTIATE_TEST_SUITE_P(Aligns, PieLabelTest,
                         ::testing::Values(LabelCase{claSmart, true, 0, 0, 0, true, false},
                                           LabelCase{claSmart, false, 0, 0, 0, true, false},
                                           LabelCase{claRightSide, true, 0, 0, 0, true, true},
                                           LabelCase{claLeftSide, true, 0, 40, 0, false, false},
                                           LabelCase{claSmart, true, 6, -9, 5, true, false}));

// One chart writes all its value labels in one notation, chosen from the largest: fixed with
// two decimals while the largest's integer part fits the double's digits (with at least the
// classic 7 significant digits), scientific with 7 significant digits beyond.
struct NotationCase {
  double largest, value;
  const char* text;
};

class PieLabelNotationTest : public ::testing::TestWithParam<NotationCase> {};

TEST_P(PieLabelNotationTest, TheLargestLabelChoosesForAll) {
  const NotationCase& c = GetParam();
  PieScene scene(test::Rows{{c.largest}, {c.value}});
  PieProbe pie;
  EXPECT_EQ(pie.LabelText(*scene.Data(), c.value, 0.5, pie.LabelNotation(*scene.Data())), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PieLabelNotationTest,
    ::testing::Values(NotationCase{31, 22, "22.00"}, NotationCase{31, 2.0 / 3.0, "0.67"},
                      NotationCase{9999999, 1234.5678, "1234.57"}, NotationCase{1234567.891, 1234567.891, "1234568.00"},
                      NotationCase{11731294, 11731294, "11731294.00"}, NotationCase{11731294, 6954992, "6954992.00"},
                      NotationCase{11731294, 1500, "1500.00"}, NotationCase{9999999.999, 9999999.999, "10000000.00"},
                      NotationCase{123456789012345.0, 1, "1.00"},
                      NotationCase{1.2345678e17, 1.2345678e17, "1.234568E+17"},
                      NotationCase{1.2345678e17, 1500, "1.500000E+3"}));

TEST(PieChartTest, LabelsOfOneChartShareANotation) {
  // 3/4 and 1/4 of the pie: the labels at 135 and 315 degrees, both in the fixed form.
  PieScene scene({{11731294}, {3910431.3}});
  TVRXChartCTPie2D pie(nullptr);
  OpaqueLabels(pie);
  TBitmap bmp = WhiteBitmap(500, 300);
  pie.DrawPie(&bmp, scene.Data(), Rect(150, 50, 350, 250));
  test::SavePng(bmp, "pie_labels_notation.png");
  TBitmap expected = WhiteBitmap(500, 300);
  TPoint corner;
  EXPECT_EQ(LabelDifference(bmp, *expected.Canvas(), *pie.LabelSettings().Label(), "11731294.00", 135, true, 250, 150, 0, 0, 0,
                            corner),
            0);
  EXPECT_EQ(LabelDifference(bmp, *expected.Canvas(), *pie.LabelSettings().Label(), "3910431.30", 315, false, 250, 150, 0, 0, 0,
                            corner),
            0);
}

TEST(PieChartTest, LeaderLineAndMarkerAtTheSliceMiddle) {
  // One slice: the middle is 180 degrees (straight up); the leader runs from 80 to 120 pixels
  // above the centre and the row's marker sits on its outer end.
  PieScene scene(test::Rows{{5}});
  TVRXChartCTPie2D pie(nullptr);
  TBitmap bmp = WhiteBitmap(400, 400);
  pie.DrawPie(&bmp, scene.Data(), Rect(100, 150, 300, 350));
  const int cx = 200;
  const int cy = 250;
  // Drawn after the slice, the line crosses its outline; the marker covers its outer end.
  for (int y = cy - 113; y <= cy - 80; ++y) EXPECT_EQ(bmp.Canvas()->Pixel(cx, y), clGray) << y;
  // The pixels on both sides of the line still show the fill, so the leader is one pixel wide. The
  // next two checks show that it does not reach closer to the centre than 80 pixels.
  for (int x : {cx - 1, cx + 1}) EXPECT_EQ(bmp.Canvas()->Pixel(x, cy - 90), kRowFills[0]);
  EXPECT_EQ(bmp.Canvas()->Pixel(cx, cy - 79), kRowFills[0]);
  EXPECT_EQ(bmp.Canvas()->Pixel(cx, cy - 75), kRowFills[0]);
  EXPECT_EQ(bmp.Canvas()->Pixel(cx, cy - 120), kRowMarkers[0]);
  // The marker extends 6 pixels to each side of the line's end, which makes 13 with the centre
  // pixel. The bottom of the rectangle is exclusive, so it stops just above cy - 113, the first
  // row where the grey line shows.
  EXPECT_EQ(test::CountColor(bmp, kRowMarkers[0], Rect(cx - 6, cy - 126, cx + 7, cy - 113)), 13 * 13);
}

// ---- State document ----

TEST(PieChartTest, StateDocumentRoundTrip) {
  TVRXChartCTPie2D pie(nullptr);
  pie.SetShowPercent(true);
  pie.SetLabelAlign(claLeftSide);
  pie.LabelSettings().SetXDeviation(5);
  pie.LabelSettings().SetYDeviation(-6);
  pie.LabelSettings().SetMargin(7);
  pie.SetPieTransparency(200);
  pie.SetProportional(false);
  pie.SetExplodeAutoScale(true);
  pie.LabelSettings().Label()->SetIndent(5);
  pie.OwnMarker()->SetSize(9);
  pie.SetExplode(2, 12);
  pie.SetExplode(0, 3);
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  const IVRXXmlNode root = doc.FindElement("ChartArea");
  pie.SaveStateToXML(root, "");
  EXPECT_EQ(root.FindElement("ChartType").ReadAttr("value", Variant(-1)).ToInt64(), 8);
  const IVRXXmlNode e = root.FindElement("Pie");
  ASSERT_FALSE(e.IsNull());
  EXPECT_EQ(e.ChildCount(), 10);
  EXPECT_EQ(e.FindElement("Explodes").ChildCount(), 3);
  EXPECT_EQ(e.FindElement("Explodes").FindElement("i2").ReadIntAttr("value", -1), 12);
  EXPECT_TRUE(e.FindElement("LabelAlign").IsNull());
  // The children in their order.
  const std::string text = doc.SaveToString();
  size_t at = text.find("<ChartType");
  for (const char* name :
       {"<Pie", "<ChartLabel", "<ChartMarker", "<PieTransparency", "<LabelsYDeviation", "<LabelsXDeviation",
        "<LabelsMargin", "<Proportion", "<ExplodeAutoScale", "<ShowPercent", "<Explodes"}) {
    const size_t next = text.find(name, at);
    ASSERT_NE(next, std::string::npos) << name;
    EXPECT_GT(next, at) << name;
    at = next;
  }

  TVRXChartCTPie2D back(nullptr);
  back.SetLabelAlign(claRightSide);
  back.SetExplode(5, 1);
  back.NoChanged();
  back.LoadStateFromXML(VRXLoadXmlDocumentFromString(text).FindElement("ChartArea"), "");
  EXPECT_TRUE(back.ShowPercent());
  EXPECT_EQ(back.LabelAlign(), claRightSide);  // not stored
  EXPECT_EQ(back.LabelSettings().XDeviation(), 5);
  EXPECT_EQ(back.LabelSettings().YDeviation(), -6);
  EXPECT_EQ(back.LabelSettings().Margin(), 7);
  EXPECT_EQ(back.PieTransparency(), 200);
  EXPECT_FALSE(back.Proportional());
  EXPECT_TRUE(back.ExplodeAutoScale());
  EXPECT_EQ(back.LabelSettings().Label()->Indent(), 5);
  EXPECT_EQ(back.OwnMarker()->Size(), 9);
  ASSERT_EQ(back.ExplodeCount(), 3u);
  EXPECT_EQ(back.GetExplode(0), 3);
  EXPECT_EQ(back.GetExplode(1), 0);
  EXPECT_EQ(back.GetExplode(2), 12);
  EXPECT_FALSE(back.IsChanged());  // a load reports no change
}

// Missing values are read as zero and not as the initial settings: the transparency drops from 150
// to 0 and the proportional flag from true to false. The explode list is emptied, while the
// alignment is not read at all and keeps its initial value.
TEST(PieChartTest, LoadingFromAnElementWithoutValuesReadsZeros) {
  TVRXChartCTPie2D pie(nullptr);
  pie.SetExplode(2, 12);
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  const IVRXXmlNode root = doc.FindElement("ChartArea");
  root.AddElement("Pie");
  pie.LoadStateFromXML(root, "");
  EXPECT_EQ(pie.PieTransparency(), 0);
  EXPECT_FALSE(pie.Proportional());
  EXPECT_FALSE(pie.ShowPercent());
  EXPECT_EQ(pie.ExplodeCount(), 0u);
  EXPECT_EQ(pie.LabelAlign(), claSmart);
  // A suffix names another element: that one is missing altogether.
  pie.SetExplode(1, 4);
  // The element without a suffix is still there and holds no values, so reading it by mistake
  // would give 0 for entry 1 instead of 4.
  pie.SaveStateToXML(root, "Two");
  EXPECT_FALSE(root.FindElement("PieTwo").IsNull());
  TVRXChartCTPie2D other(nullptr);
  other.LoadStateFromXML(root, "Two");
  EXPECT_EQ(other.GetExplode(1), 4);
}

TEST(PieChartTest, ChartAreaLoadsAPieFromItsRecord) {
  TVRXChart chart(nullptr);
  TVRXChartCTPie2D pie(nullptr);
  pie.SetExplode(1, 9);
  pie.SetPieTransparency(90);
  chart.SetChartType(&pie);
  const IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  chart.ChartArea()->SaveStateToXML(doc.FindElement("Chart"), "");
  TVRXChart other(nullptr);
  other.ChartArea()->LoadStateFromXML(doc.FindElement("Chart"), "");
  // The second chart was never given a chart type, so a pie found here can only have been made
  // from the record.
  const auto* loaded = dynamic_cast<const TVRXChartCTPie2D*>(other.ChartArea()->ChartType());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetExplode(1), 9);
  EXPECT_EQ(loaded->PieTransparency(), 90);
  chart.SetChartType(nullptr);
  // The registry makes the kind by its identifier.
  EXPECT_NE(dynamic_cast<TVRXChartCTPie2D*>(MakeChartType(ChartPieID).get()), nullptr);
}

// ---- Component behaviour ----

TEST(PieChartTest, InitialValuesAndPublishedDefaults) {
  TVRXChartCTPie2D pie(nullptr);
  EXPECT_FALSE(pie.ShowPercent());
  EXPECT_EQ(pie.LabelAlign(), claSmart);
  EXPECT_EQ(pie.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(pie.LabelSettings().YDeviation(), 0);
  EXPECT_EQ(pie.LabelSettings().Margin(), 0);
  EXPECT_EQ(pie.PieTransparency(), 150);
  EXPECT_TRUE(pie.Proportional());
  EXPECT_FALSE(pie.ExplodeAutoScale());
  const TClassInfo* info = ClassInfoOf(pie);
  ASSERT_NE(info, nullptr);
  for (const char* name :
       {"ShowPercent", "LabelAlign", "LabelsXDeviation", "LabelsYDeviation", "LabelsMargin", "PiesLabels",
        "PieTransparency", "Proportional", "ExplodeAutoScale", "Series"}) {
    const TPropInfo* prop = info->FindProperty(name);
    ASSERT_NE(prop, nullptr) << name;
    if (prop->kind != TPropKind::Object) {
      EXPECT_TRUE(prop->HoldsDefault(pie)) << name;
    }
  }
  pie.SetPieTransparency(151);
  EXPECT_FALSE(info->FindProperty("PieTransparency")->HoldsDefault(pie));
}

TEST(PieChartTest, AssigningFailsWithTheAssignmentError) {
  TVRXChartCTPie2D pie(nullptr);
  TVRXChartCTPie2D other(nullptr);
  TVRXChartCTDoughnut doughnut(nullptr);
  EXPECT_THROW(pie.Assign(&other), EConvertError);
  EXPECT_THROW(pie.Assign(&doughnut), EConvertError);
  // EXPECT_THROW checks the type only, so the call is repeated to read the message, which names
  // the source class first and the target second. If nothing were thrown, this block would pass
  // silently; the checks above cover that case.
  try {
    pie.Assign(&doughnut);
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TVRXChartCTDoughnut to a TVRXChartCTPie2D.");
  }
}

// Each change: through a setter (stored without comparing) or in an owned object.
struct ChangeCase {
  const char* name;
  void (*change)(TVRXChartCTPie2D&);
  bool changes;
};

class PieChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PieChangeTest, ChangesFoldIntoTheChangedFlag) {
  TVRXChartCTPie2D pie(nullptr);
  pie.NoChanged();
  GetParam().change(pie);
  EXPECT_EQ(pie.IsChanged(), GetParam().changes);
  pie.NoChanged();
  EXPECT_FALSE(pie.IsChanged());
  EXPECT_FALSE(pie.LabelSettings().Label()->IsChanged());
  EXPECT_FALSE(pie.OwnMarker()->IsChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PieChangeTest,
    ::testing::Values(
        ChangeCase{"SameShowPercent", [](TVRXChartCTPie2D& p) { p.SetShowPercent(false); }, true},
        ChangeCase{"SameMargin", [](TVRXChartCTPie2D& p) { p.LabelSettings().SetMargin(0); }, true},
        ChangeCase{"Align", [](TVRXChartCTPie2D& p) { p.SetLabelAlign(claLeftSide); }, true},
        ChangeCase{"Proportional", [](TVRXChartCTPie2D& p) { p.SetProportional(true); }, true},
        ChangeCase{"Labels",
                   [](TVRXChartCTPie2D& p) { p.LabelSettings().SetLabel(p.LabelSettings().Label()); }, true},
        ChangeCase{"LabelEdge", [](TVRXChartCTPie2D& p) { p.LabelSettings().Label()->Edge()->SetWidth(3); },
                   true},
        ChangeCase{"LabelFont", [](TVRXChartCTPie2D& p) { p.LabelSettings().Label()->Font()->SetSize(20); },
                   false},
        ChangeCase{"OwnMarkerOnlyRepaints", [](TVRXChartCTPie2D& p) { p.OwnMarker()->SetSize(2); }, false}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

TEST(PieChartTest, AttachingPointsOwnedObjectsAtTheChart) {
  TVRXChart chart(nullptr);
  TVRXChartCTPie2D pie(nullptr);
  EXPECT_EQ(pie.LabelSettings().Label()->Owner(), nullptr);
  chart.SetChartType(&pie);
  EXPECT_EQ(pie.MainOwner(), &chart);
  EXPECT_EQ(pie.LabelSettings().Label()->Owner(), &chart);
  EXPECT_EQ(pie.LabelSettings().Label()->Edge()->Owner(), &chart);
  EXPECT_EQ(pie.OwnMarker()->Owner(), &chart);
  chart.SetChartType(nullptr);
  EXPECT_EQ(pie.MainOwner(), nullptr);
  EXPECT_EQ(pie.OwnMarker()->Owner(), &chart);  // until the next attachment
}

// ---- The whole chart ----

TEST(PieChartTest, ChartWithTitleAndLegend) {
  // The values add up to 100, so each one is also its percentage. The smallest slice, 3, spans
  // 10.8 degrees.
  PieScene scene({{31}, {22}, {14}, {11}, {8}, {6}, {5}, {3}});
  for (int i = 0; i < 8; ++i)
    scene.series[static_cast<size_t>(i)]->SetSeriesName("Part " + std::to_string(i + 1));
  scene.chart.TitleBox()->SetText("Shares");
  scene.chart.Background()->SetStyle(cbsSolid);
  scene.chart.Background()->SetSolidColor(static_cast<TColor>(0xE8E8E8));
  scene.Area()->Background()->SetStyle(cbsSolid);
  scene.Area()->Background()->SetSolidColor(clWhite);
  TVRXChartCTPie2D pie(nullptr);
  pie.SetShowPercent(true);
  pie.SetExplode(0, 12);
  scene.chart.SetChartType(&pie);
  TBitmap bmp(800, 600);
  scene.chart.DrawTo(*bmp.Canvas());
  test::SavePng(bmp, "pie_chart_800x600.png");
  // Every slice shows, blended at the pie's transparency over the plot.
  const TColor below = scene.Area()->Background()->SolidColor();
  // The expected colour is rebuilt channel by channel with the blend used above. Over white, a
  // fill channel of 0 becomes 255 * 105 / 255 = 105. Four fills serve eight rows, so rows i and i
  // + 4 look for the same colour. The threshold of 100 pixels rules out a few stray matches.
  for (int i = 0; i < 8; ++i) {
    TColor mixed = 0;
    for (int shift : {0, 8, 16}) {
      const int p = (below >> shift) & 0xFF;
      const int q = (kRowFills[i % 4] >> shift) & 0xFF;
      mixed |= static_cast<TColor>(q + (p - q) * (255 - 150) / 255) << shift;
    }
    EXPECT_GT(test::CountColor(bmp, mixed, Rect(0, 0, 800, 600)), 100) << i;
  }
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

TEST(PieChartTest, FormStreamKeepsWhatDiffersFromTheInitialValues) {
  TVRXChartCTPie2D fresh(nullptr);
  const std::string plain = WriteComponentToText(fresh);
  for (const char* name :
       {"ShowPercent", "LabelAlign", "PieTransparency", "Proportional", "ExplodeAutoScale"})
    EXPECT_EQ(plain.find(name), std::string::npos) << plain;
  TVRXChartCTPie2D pie(nullptr);
  pie.SetShowPercent(true);
  pie.SetLabelAlign(claLeftSide);
  pie.LabelSettings().SetMargin(3);
  pie.SetPieTransparency(40);
  pie.SetProportional(false);
  pie.SetExplodeAutoScale(true);
  pie.LabelSettings().Label()->SetIndent(6);
  const std::string text = WriteComponentToText(pie);
  TVRXChartCTPie2D back(nullptr);
  ReadComponentFromText(text, back);
  EXPECT_TRUE(back.ShowPercent());
  EXPECT_EQ(back.LabelAlign(), claLeftSide);
  EXPECT_EQ(back.LabelSettings().Margin(), 3);
  EXPECT_EQ(back.PieTransparency(), 40);
  EXPECT_FALSE(back.Proportional());
  EXPECT_TRUE(back.ExplodeAutoScale());
  EXPECT_EQ(back.LabelSettings().Label()->Indent(), 6);
  EXPECT_EQ(WriteComponentToText(back), text);
}

}  // namespace
}  // namespace vrx
