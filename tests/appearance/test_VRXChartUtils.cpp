/*
 * Covers the drawing helpers for gradients and shadow colours, lines and ticks, pie and ring
 * slices, rectangle shadows, and the compositor that merges a picture rendered once on white and
 * once on black. Small shapes are compared as exact pixel sets, and thin slices with an ideal
 * wedge plus a margin. For blending, RenderPicture or RenderNoise fills the two renderings,
 * DrawTransparency merges them into a destination, and the outcome is held against expected pixels
 * or against ReferenceComposite. Blends truncate toward zero, and many expected values depend on
 * that.
 */
#include "appearance/VRXChartUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <ostream>
#include <vector>

#include "AppearanceTestUtil.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/PieTestScene.h"

namespace vrx {
namespace {

using test::PixelSet;

// ---- Colour routines ----

TEST(Utils, RgbPutsRedLow) {
  // Red is the lowest byte, as in a Windows COLORREF, so hex colours in these tests read blue,
  // green, red.
  EXPECT_EQ(rgb(1, 2, 3), 0x030201);
  EXPECT_EQ(rgb(255, 255, 255), clWhite);
}

struct GradientCase {
  TColor first, last;
  int n;
  std::vector<TColor> expected;
};

class HGradient : public ::testing::TestWithParam<GradientCase> {};

// Per channel, entry i is first + ((last - first) * i) div (n + 1) for i from 0 to n. That gives n
// + 1 entries, stopping one step before last; n = 0 yields first alone and n = -1 nothing. White
// to grey shows the truncation: 255 + (-127) div 2 = 255 - 63 = 192, or C0, where rounding down
// would give BF.
TEST_P(HGradient, Entries) {
  const GradientCase& c = GetParam();
  std::vector<TColor> out;
  HGradienCalc(c.first, c.last, out, c.n);
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HGradient,
    ::testing::Values(
        // Red 0 -> 255 in four steps stops one step short: 0, 63, 127, 191.
        GradientCase{0x000000, 0x0000FF, 3, {0x00, 0x3F, 0x7F, 0xBF}},
        // Falling channels truncate toward zero: 255 - (255·i) div 3.
        GradientCase{0xFFFFFF, 0x000000, 2, {0xFFFFFF, 0xAAAAAA, 0x555555}},
        // Each channel on its own; white to grey (the background's default).
        GradientCase{clWhite, clGray, 1, {0xFFFFFF, 0xC0C0C0}},
        GradientCase{0x102030, 0x302010, 0, {0x102030}},
        GradientCase{0x102030, 0x302010, -1, {}}));

TEST(Utils, HGradienCalcKeepsEntriesBeyondN) {
  // With n = 1 only two entries are written. The vector is longer than that and must be neither
  // shrunk nor cleared, hence the 7s at its end.
  std::vector<TColor> out{7, 7, 7, 7};
  HGradienCalc(0, 0xFF, out, 1);
  EXPECT_EQ(out, (std::vector<TColor>{0, 0x7F, 7, 7}));
}

struct ShadowCase {
  TColor in;
  uint8_t amount;
  TColor out;
};

class ShadowColorCases : public ::testing::TestWithParam<ShadowCase> {};

// Each channel loses the amount and stops at 0: taking 60 from (200, 50, 100) gives (140, 0, 40),
// with no borrow from the neighbouring channel.
TEST_P(ShadowColorCases, Reduces) { EXPECT_EQ(ShadowColor(GetParam().in, GetParam().amount), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(Cases, ShadowColorCases,
                         ::testing::Values(ShadowCase{rgb(96, 64, 32), 100, 0x000000},
                                           ShadowCase{clWhite, 100, rgb(155, 155, 155)},
                                           ShadowCase{rgb(200, 50, 100), 60, rgb(140, 0, 40)},
                                           ShadowCase{rgb(10, 20, 30), 0, rgb(10, 20, 30)},
                                           // Bits above blue are dropped.
                                           ShadowCase{static_cast<TColor>(0xFF0A0B0C), 1, rgb(11, 10, 9)}));

// ---- Lines and ticks ----

TEST(Utils, DrawLineSetsTheEndPixelAndWithoutMoveDoesNot) {
  TBitmap bmp = test::White(10, 4);
  TCanvas& c = *bmp.Canvas();
  c.Pen()->SetColor(clRed);
  DrawLine(1, 1, 5, 1, c);
  EXPECT_EQ(test::PixelsNot(bmp), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));

  TBitmap b2 = test::White(10, 4);
  b2.Canvas()->MoveTo(1, 2);
  // The line starts at the pen position set by MoveTo and, like a GDI line, leaves out its end
  // point, so (5, 2) stays white. DrawLine above includes its end pixel.
  DrawLineWithoutMove(5, 2, *b2.Canvas());
  EXPECT_EQ(test::PixelsNot(b2), (PixelSet{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
}

TEST(Utils, DrawLinesJoinsFourPoints) {
  TBitmap a = test::White(8, 8), b = test::White(8, 8);
  DrawLines(1, 1, 5, 1, 5, 5, 1, 5, *a.Canvas());
  DrawLines({TPoint{1, 1}, {5, 1}, {5, 5}, {1, 5}}, *b.Canvas());
  PixelSet square;
  // Three sides only, top, right and bottom: the fourth point is not joined back to the first, so
  // the left side stays open. The last point (1, 5) is set as well.
  for (int i = 1; i <= 5; ++i) square.insert({{i, 1}, {5, i}, {i, 5}});
  EXPECT_EQ(test::PixelsNot(a), square);
  EXPECT_EQ(test::PixelsNot(b), square);
}

struct TickCase {
  bool xAxis;
  TVRXChartTickTypes type;
  PixelSet expected;
};

class Ticks : public ::testing::TestWithParam<TickCase> {};

TEST_P(Ticks, PixelsAtTenTwentySizeTwo) {
  const TickCase& c = GetParam();
  TBitmap bmp = test::White(30, 30);
  TVRXChartLine line(nullptr);
  line.SetColor(clBlue);
  // A pen colour different from the line's shows afterwards whether the tick applied the line to
  // the canvas.
  bmp.Canvas()->Pen()->SetColor(clRed);
  if (c.xAxis) {
    DrawXTick(*bmp.Canvas(), 10, 20, 2, c.type, line);
  } else {
    DrawYTick(*bmp.Canvas(), 10, 20, 2, c.type, line);
  }
  EXPECT_EQ(test::PixelsNot(bmp), c.expected);
  // ttNone does not even apply the line.
  EXPECT_EQ(bmp.Canvas()->Pen()->Color(), c.type == ttNone ? clRed : clBlue);
}

// Inside means up from the x axis and to the right of the y axis; outside is the opposite. A
// one-sided tick has size + 1 pixels because the axis pixel belongs to it, and a cross has 2 *
// size + 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ticks,
    ::testing::Values(TickCase{true, ttInside, {{10, 18}, {10, 19}, {10, 20}}},
                      TickCase{true, ttOutside, {{10, 20}, {10, 21}, {10, 22}}},
                      TickCase{true, ttCross, {{10, 18}, {10, 19}, {10, 20}, {10, 21}, {10, 22}}},
                      TickCase{true, ttNone, {}},
                      TickCase{false, ttInside, {{12, 20}, {11, 20}, {10, 20}}},
                      TickCase{false, ttOutside, {{10, 20}, {9, 20}, {8, 20}}},
                      TickCase{false, ttCross, {{8, 20}, {9, 20}, {10, 20}, {11, 20}, {12, 20}}},
                      TickCase{false, ttNone, {}}));

TEST(Utils, TicksWithHugeSizesDoNotOverflow) {
  TBitmap bmp = test::White(8, 8);
  TVRXChartLine line(nullptr);
  // INT_MIN - INT_MAX and INT_MAX + INT_MAX lie outside an int, and INT_MIN has no positive
  // counterpart. The test asks only that the calls return.
  DrawXTick(*bmp.Canvas(), 4, INT_MIN, INT_MAX, ttCross, line);
  DrawYTick(*bmp.Canvas(), INT_MAX, 4, INT_MAX, ttCross, line);
  DrawYTick(*bmp.Canvas(), 4, 4, INT_MIN, ttInside, line);
  SUCCEED();
}

// ---- Slices ----

TEST(Utils, PieSliceRunsFromDownTowardRight) {
  TBitmap bmp = test::White(40, 40);
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetColor(clRed);
  c.Pen()->SetColor(clRed);
  // Angles start at 6 o'clock and grow counterclockwise on the screen, so 0 to 90 is the lower
  // right quarter. The four probes below take one pixel from each quarter.
  PieSlice(c, Rect(0, 0, 40, 40), 0, 90);
  // The pen keeps this width after the call, so a caller that goes on drawing lines has to set its
  // own.
  EXPECT_EQ(c.Pen()->Width(), 2);
  EXPECT_EQ(c.Pixel(28, 28), clRed);   // between 6 and 3 o'clock
  EXPECT_EQ(c.Pixel(10, 10), clWhite);
  EXPECT_EQ(c.Pixel(28, 10), clWhite);
  EXPECT_EQ(c.Pixel(10, 28), clWhite);
}

TEST(Utils, DnutSliceFillsTheRingSegmentOnly) {
  TBitmap bmp = test::White(60, 60);
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetColor(clBlue);
  DnutSlice(c, Rect(0, 0, 60, 60), 0, 90, 10);
  // 17 pixels right of and below the centre (30, 30) is about 24 away, within the ring from radius
  // 20 to 30. The probe at (12, 12) is about 25 away, also at ring distance, but in the opposite
  // quarter.
  EXPECT_EQ(c.Pixel(47, 47), clBlue);   // middle of the ring at 45 degrees
  EXPECT_EQ(c.Pixel(30, 30), clWhite);  // the hole
  EXPECT_EQ(c.Pixel(12, 12), clWhite);  // the ring outside the segment
  EXPECT_EQ(c.Pixel(30, 55), clBlack);  // the outline at 6 o'clock (segment edge)
  EXPECT_GT(test::CountColorIn(bmp, clBlack), 0);
  EXPECT_EQ(c.Brush()->Style(), bsSolid);
  EXPECT_EQ(c.Brush()->Color(), clBlue);
}

// A slice from a1 through the sweep s (degrees) in a box 200 pixels wide, drawn with a brush
// and a pen of colours of their own.
struct SliceCase {
  double a1, s;
  int ringWidth = 0;  // DnutSlice only
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const SliceCase& c) {
  return os << "from " << c.a1 << " through " << c.s << " degrees";
}

// Where the canvas's radial points of a thin wedge would coincide, or swap sides, the wedge
// must not turn into the whole disc (or the disc less a sliver): its fill keeps to the wedge
// and covers it but for its edge, and its pen keeps to the edge.
class PieSliceThin : public ::testing::TestWithParam<SliceCase> {};

TEST_P(PieSliceThin, FillAndEdgeKeepToTheWedge) {
  const SliceCase& c = GetParam();
  TBitmap bmp = test::White(240, 240);
  TCanvas& canvas = *bmp.Canvas();
  canvas.Brush()->SetColor(clRed);
  canvas.Pen()->SetColor(clBlue);
  PieSlice(canvas, Rect(20, 20, 220, 220), c.a1, c.a1 + c.s);
  // The box from 20 to 220 gives centre 120 and radius 100. Inner radius 0 makes this a full
  // wedge, while the ring test below passes 100 minus the ring width.
  const test::Wedge wedge{120, 120, 100, 0, c.a1, c.s};
  int fill = 0, strayFill = 0, strayEdge = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 240; ++x) {
      const TColor p = canvas.Pixel(x, y);
      if (p == clRed) {
        ++fill;
        // The comparison adds 0 or 1. Fill may lie up to 1.5 pixels off the ideal wedge, and the
        // edge, drawn with a pen 2 pixels wide, up to 2.5.
        strayFill += !wedge.Contains(x, y, 1.5);
      }
      strayEdge += p == clBlue && !wedge.Contains(x, y, 2.5);
    }
  EXPECT_EQ(strayFill, 0);
  EXPECT_EQ(strayEdge, 0);
  // Pixels under the pen are blue and missing from the red count, so the tolerance grows with the
  // boundary and a sliver may have no fill at all. A sliver that turned into the whole disc would
  // count about 31,400 pixels (pi * 100 * 100) and fail clearly.
  EXPECT_NEAR(fill, wedge.Area(), 2 * wedge.Boundary() + 4);
}

// At radius 100 one pixel on the rim spans about 0.57 degrees, so with a sweep of 3.6e-4 both
// radial points land on the same pixel. The same happens at 360 - 3.6e-4, where nearly the whole
// disc is wanted, so the points alone cannot decide between the two. Sweeps of 0 and 360 are the
// exact ends of that choice.
INSTANTIATE_TEST_SUITE_P(Sweeps, PieSliceThin,
                         ::testing::Values(SliceCase{0, 0}, SliceCase{0, 3.6e-4}, SliceCase{33.3, 3.6e-4},
                                           SliceCase{90, 1e-9}, SliceCase{179.99, 0.01},
                                           SliceCase{271, 0.2}, SliceCase{359.9999, 1e-4},
                                           SliceCase{45, 360 - 3.6e-4}, SliceCase{200, 359.9},
                                           SliceCase{0, 360}, SliceCase{10, 100}));

// A thin ring segment among filled neighbours: its fill never reaches into theirs (nor
// floods their outlines); one too thin to have an inside leaves only its outline.
class DnutSliceThin : public ::testing::TestWithParam<SliceCase> {};

TEST_P(DnutSliceThin, FillKeepsToTheSegment) {
  const SliceCase& c = GetParam();
  TBitmap bmp = test::White(240, 240);
  TCanvas& canvas = *bmp.Canvas();
  const TRect box = Rect(20, 20, 220, 220);
  // Neighbours on either side, the thin segment between them.
  canvas.Brush()->SetColor(clGreen);
  DnutSlice(canvas, box, c.a1 - 120, c.a1, c.ringWidth);
  canvas.Brush()->SetColor(clYellow);
  // a1 + 240 and a1 - 120 are the same direction, so the two neighbours close the ring everywhere
  // except at the thin segment.
  DnutSlice(canvas, box, c.a1 + c.s, c.a1 + 240, c.ringWidth);
  // Taken after the neighbours and before the thin segment, so the comparison below shows only
  // what the segment changed.
  const TBitmap before = bmp;
  canvas.Brush()->SetColor(clRed);
  DnutSlice(canvas, box, c.a1, c.a1 + c.s, c.ringWidth);
  const test::Wedge wedge{120, 120, 100, 100.0 - c.ringWidth, c.a1, c.s};
  int fill = 0, strays = 0, changedOutside = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 240; ++x) {
      const TColor p = canvas.Pixel(x, y);
      const bool near = wedge.Contains(x, y, 2.5);
      fill += p == clRed;
      strays += p == clRed && !near;
      // The cast only gives access to the canvas of the const snapshot, whose pixels are read and
      // not written. This count also catches outline pixels of the segment that land on its
      // neighbours, which the red count misses.
      changedOutside += !near && p != const_cast<TBitmap&>(before).Canvas()->Pixel(x, y);
    }
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(changedOutside, 0);
  EXPECT_NEAR(fill, wedge.Area(), 2 * wedge.Boundary() + 4);
  // The name uses whole degrees, 123 for 123.4. The start angles in the list differ in their whole
  // part, so no case overwrites another's picture.
  test::SavePng(bmp, "dnut_thin_" + std::to_string(static_cast<int>(c.a1)) + ".png");
}

// Most cases are thin in their sweep, but those with ring widths 3 and 4 are thin the other way:
// they sweep 30 and 40 degrees, yet the inner and outer outlines leave hardly any room between
// them.
INSTANTIATE_TEST_SUITE_P(Sweeps, DnutSliceThin,
                         ::testing::Values(SliceCase{0, 3.6e-4, 40}, SliceCase{90, 0.3, 40},
                                           SliceCase{123.4, 1.0, 40}, SliceCase{250, 2.5, 40},
                                           SliceCase{300, 0, 40}, SliceCase{45, 30, 3}, SliceCase{10, 40, 4},
                                           SliceCase{200, 20, 40}));

TEST(Utils, SlicesSurviveNonFiniteAnglesAndHugeRectangles) {
  TBitmap bmp = test::White(20, 20);
  TCanvas& c = *bmp.Canvas();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  PieSlice(c, Rect(0, 0, 20, 20), nan, inf);
  // The width of this box, INT_MAX - INT_MIN, does not fit an int, and 1e300 degrees is finite but
  // far beyond any integer type. As with the NaN and infinite angles, only the return of the call
  // is checked.
  PieSlice(c, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 10, 1e300);
  DnutSlice(c, Rect(0, 0, 20, 20), -inf, nan, 5);
  DnutSlice(c, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0, 90, INT_MAX);
  DnutSlice(c, Rect(0, 0, 20, 20), 0, 90, INT_MIN);
  SUCCEED();
}

// ---- Rectangle shadow ----

PixelSet ShadowL(int x, int y, int w, int h, int d) {
  // The right strip starts d below the rectangle's top and includes the lower right corner; the
  // bottom strip stops at the rectangle's right edge. The strips therefore share no pixel, and
  // none is blended twice. For (2, 1, 3, 3) and d = 2 they are columns 5 to 6 in rows 3 to 5, and
  // column 4 in rows 4 to 5.
  PixelSet s;
  for (int r = y + d; r < y + h + d; ++r)
    for (int col = x + w; col < x + w + d; ++col) s.insert({col, r});
  for (int r = y + h; r < y + h + d; ++r)
    for (int col = x + d; col < x + w; ++col) s.insert({col, r});
  return s;
}

TEST(Utils, RectangleShadowIsAnLOfTwoStrips) {
  TBitmap bmp = test::White(12, 10);
  DrawRectangleShadow(2, 1, 3, 3, bmp, clBlack, 2, 255, true);
  EXPECT_EQ(bmp.PixelFormat(), pf32bit);
  EXPECT_EQ(test::PixelsNot(bmp), ShadowL(2, 1, 3, 3, 2));
  for (const auto& [x, y] : ShadowL(2, 1, 3, 3, 2)) EXPECT_EQ(bmp.Canvas()->Pixel(x, y), clBlack);
}

TEST(Utils, RectangleShadowBlendsBySignedTruncation) {
  TBitmap bmp = test::White(12, 10);
  bmp.Canvas()->Brush()->SetColor(rgb(10, 200, 128));
  bmp.Canvas()->FillRect(Rect(0, 0, 12, 10));
  // Red tells truncation from rounding down: -90 * 155 / 255 is -54.7, cut to -54 and giving 46,
  // where rounding down would give 45.
  DrawRectangleShadow(2, 1, 3, 3, bmp, rgb(100, 50, 255), 2, 100, true);
  // s + ((p - s)·155) div 255: red 100 + (-90·155)/255 = 46, green 50 + (150·155)/255 = 141,
  // blue 255 + (-127·155)/255 = 178.
  EXPECT_EQ(bmp.Canvas()->Pixel(5, 3), rgb(46, 141, 178));
  // (4, 3) is the rectangle's own lower right pixel, which the shadow leaves alone; (5, 3) beside
  // it is the first pixel of the right strip.
  EXPECT_EQ(bmp.Canvas()->Pixel(4, 3), rgb(10, 200, 128));
}

TEST(Utils, RectangleShadowSwitchedOffOnlyChangesTheFormat) {
  // Either the flag or a transparency of 0 prevents the blend, but the bitmap is converted to 32
  // bits in both cases, so a caller sees the format change even when nothing is drawn.
  for (auto [on, t] : {std::pair{false, 255}, {true, 0}}) {
    TBitmap bmp = test::White(12, 10);
    DrawRectangleShadow(2, 1, 3, 3, bmp, clBlack, 2, static_cast<uint8_t>(t), on);
    EXPECT_EQ(bmp.PixelFormat(), pf32bit);
    EXPECT_TRUE(test::PixelsNot(bmp).empty());
  }
}

TEST(Utils, RectangleShadowSkipsPixelsOutsideAndSurvivesHugeRects) {
  TBitmap bmp = test::White(6, 6);
  DrawRectangleShadow(-2, -2, 6, 6, bmp, clBlack, 3, 255, true);
  PixelSet want;
  // The right strip covers columns 4 to 6 and the bitmap ends at column 5, so the expected L is
  // cut to the bitmap.
  for (const auto& p : ShadowL(-2, -2, 6, 6, 3))
    if (p.first >= 0 && p.first < 6 && p.second >= 0 && p.second < 6) want.insert(p);
  EXPECT_EQ(test::PixelsNot(bmp), want);
  DrawRectangleShadow(INT_MAX, INT_MAX, INT_MAX, INT_MAX, bmp, clBlack, 255, 255, true);
  DrawRectangleShadow(INT_MIN, INT_MIN, INT_MAX, INT_MAX, bmp, clBlack, 255, 255, true);
  SUCCEED();
}

TEST(Utils, RectangleShadowMatchesThePlainBlendAndKeepsTheFourthByte) {
  TBitmap bmp(70, 40, pf32bit), ref(70, 40, pf32bit);
  uint32_t seed = 7;
  for (int y = 0; y < 40; ++y) {
    // Both bitmaps receive the same bytes, so ref keeps the state from before the shadow. The
    // fixed seed makes each run identical.
    uint8_t* a = bmp.ScanLine(y);
    uint8_t* b = ref.ScanLine(y);
    for (int i = 0; i < 70 * 4; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so the top byte is taken.
      a[i] = b[i] = static_cast<uint8_t>(seed >> 24);
    }
  }
  const TColor sc = rgb(200, 10, 99);
  // The L ends at column 65 and row 39, so it touches the last row of the 70 by 40 bitmap without
  // being cut.
  DrawRectangleShadow(3, 2, 50, 25, bmp, sc, 13, 170, true);
  const PixelSet l = ShadowL(3, 2, 50, 25, 13);
  // A scan line stores blue, green, red and then the fourth byte, so the shadow colour is laid out
  // in the same order.
  const uint8_t q[3] = {GetBValue(sc), GetGValue(sc), GetRValue(sc)};
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 70; ++x) {
      const uint8_t* got = bmp.ScanLine(y) + 4 * x;
      const uint8_t* was = ref.ScanLine(y) + 4 * x;
      const bool in = l.count({x, y}) > 0;
      for (int c = 0; c < 3; ++c) {
        // 85 is 255 - 170, the share of the old value that remains. The product is divided while
        // still signed, so it truncates toward zero for channels darker than the shadow too.
        const int want = in ? q[c] + ((was[c] - q[c]) * 85) / 255 : was[c];
        ASSERT_EQ(got[c], want) << x << "," << y << " channel " << c;
      }
      ASSERT_EQ(got[3], was[3]) << x << "," << y;
    }
  }
}

// ---- Compositor ----

// The compositor written out pixel by pixel with canvas calls, visiting what all three
// bitmaps share.
void ReferenceComposite(TBitmap& dest, TBitmap& white, TBitmap& black, bool shadowOn, TColor sc, int sd, int st,
                        int t) {
  // There is work only if a shadow of non-zero strength is on or the picture itself has a non-zero
  // weight.
  if (!((shadowOn && st != 0) || t != 0)) return;
  // The weight is the share of q: 255 gives q exactly and 0 keeps p.
  auto blend = [](TColor p, TColor q, int weight) {
    auto ch = [&](int pc, int qc) { return qc + ((pc - qc) * (255 - weight)) / 255; };
    return rgb(static_cast<uint8_t>(ch(GetRValue(p), GetRValue(q))), static_cast<uint8_t>(ch(GetGValue(p), GetGValue(q))),
               static_cast<uint8_t>(ch(GetBValue(p), GetBValue(q))));
  };
  TCanvas& d = *dest.Canvas();
  // Only the overlap of the three bitmaps is scanned, but the shadow test below uses the
  // destination's full size, so a shadow may land outside the overlap when the destination is
  // larger.
  const int rows = std::min({white.Height(), black.Height(), dest.Height()});
  const int cols = std::min({white.Width(), black.Width(), dest.Width()});
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const TColor w = white.Canvas()->Pixel(x, y);
      // Equal colours on both backgrounds mean the picture covered this pixel. A difference means
      // that background shows through, and the pixel casts no shadow either.
      if (w != black.Canvas()->Pixel(x, y)) continue;
      // The shadow must come before the picture. A target pixel gets its shadow from (x - sd, y -
      // sd), which this scan visits earlier, or in this same step when sd is 0, so the picture is
      // always blended over the shadow. Swapping the two lines would darken the picture at depth
      // 0.
      if (shadowOn && st > 0 && y + sd < dest.Height() && x + sd < dest.Width())
        d.SetPixel(x + sd, y + sd, blend(d.Pixel(x + sd, y + sd), sc, st));
      if (t > 0) d.SetPixel(x, y, blend(d.Pixel(x, y), w, t));
    }
  }
}

// A picture drawn onto a white and a black work bitmap: a red block, a white pixel (which both
// agree on), and pixels only one of the renderings got (never picture).
void RenderPicture(TBitmap& white, TBitmap& black, const TRect& block) {
  for (TBitmap* b : {&white, &black}) {
    TCanvas& c = *b->Canvas();
    c.Brush()->SetColor(b == &white ? clWhite : clBlack);
    c.FillRect(Rect(0, 0, b->Width(), b->Height()));
    c.Brush()->SetColor(clRed);
    c.FillRect(block);
    // On the white bitmap this pixel looks like background; only its match in the black rendering
    // marks it as picture.
    c.SetPixel(1, 1, clWhite);
  }
  // Blue against black at (0, 3), and white against lime at (1, 4), do not agree. That also holds
  // where the block covers them, since red then meets only one of the two colours.
  white.Canvas()->SetPixel(0, 3, clBlue);
  black.Canvas()->SetPixel(1, 4, clLime);
}

TBitmap Filled(int w, int h, TColor color) {
  TBitmap b(w, h);
  b.Canvas()->Brush()->SetColor(color);
  b.Canvas()->FillRect(Rect(0, 0, w, h));
  return b;
}

TEST(Compositor, OpaqueWithoutShadowCopiesPicturePixelsOnly) {
  TBitmap dest = Filled(10, 6, clGray), white(10, 6), black(10, 6);
  RenderPicture(white, black, Rect(3, 1, 6, 4));
  DrawTransparency(dest, white, black, false, clBlack, 2, 255, 255);
  PixelSet changed = test::PixelsNot(dest, clGray);
  PixelSet want{{1, 1}};
  for (int y = 1; y < 4; ++y)
    for (int x = 3; x < 6; ++x) want.insert({x, y});
  EXPECT_EQ(changed, want);
  EXPECT_EQ(dest.Canvas()->Pixel(1, 1), clWhite);
  EXPECT_EQ(dest.Canvas()->Pixel(4, 2), clRed);
}

TEST(Compositor, ZeroTransparencyWithShadowDrawsOnlyTheShadow) {
  TBitmap dest = Filled(10, 6, clGray), white(10, 6), black(10, 6);
  RenderPicture(white, black, Rect(3, 1, 5, 3));
  // Depth 2 moves the white pixel from (1, 1) to (3, 3) and the block from columns 3 to 4, rows 1
  // to 2, to columns 5 to 6, rows 3 to 4. With picture weight 0, the block's own place stays grey.
  DrawTransparency(dest, white, black, true, clNavy, 2, 255, 0);
  PixelSet want{{3, 3}};  // the white pixel's shadow
  for (int y = 3; y < 5; ++y)
    for (int x = 5; x < 7; ++x) want.insert({x, y});
  EXPECT_EQ(test::PixelsNot(dest, clGray), want);
  for (const auto& [x, y] : want) EXPECT_EQ(dest.Canvas()->Pixel(x, y), clNavy);
}

TEST(Compositor, NothingToDrawLeavesEverythingAsItWas) {
  TBitmap dest = Filled(4, 4, clGray), white(4, 4, pf32bit), black(4, 4, pf32bit);
  dest.SetPixelFormat(pf32bit);
  // The first call has neither shadow nor picture weight, the second a shadow of strength 0. All
  // bitmaps start with 32 bits because a call that draws leaves the destination at 24, so an
  // unwanted conversion would show.
  DrawTransparency(dest, white, black, false, clBlack, 2, 255, 0);
  DrawTransparency(dest, white, black, true, clBlack, 2, 0, 0);
  EXPECT_EQ(dest.PixelFormat(), pf32bit);
  EXPECT_EQ(white.PixelFormat(), pf32bit);
  EXPECT_TRUE(test::PixelsNot(dest, clGray).empty());
}

TEST(Compositor, HalfTransparentPictureBlendsExactly) {
  TBitmap dest = Filled(6, 6, clGray), white(6, 6), black(6, 6);
  RenderPicture(white, black, Rect(2, 2, 4, 4));
  DrawTransparency(dest, white, black, false, clBlack, 0, 0, 128);
  // Red over grey by 128: red 255 + ((128 - 255)·127) div 255 = 192, green and blue
  // 0 + (128·127) div 255 = 63.
  EXPECT_EQ(dest.Canvas()->Pixel(2, 2), rgb(192, 63, 63));
  EXPECT_EQ(dest.PixelFormat(), pf24bit);
}

TEST(Compositor, ShadowAtTheRightEdgeIsCutAndThePictureStillDrawn) {
  TBitmap dest = Filled(10, 8, clGray), white(10, 8), black(10, 8);
  RenderPicture(white, black, Rect(7, 2, 10, 4));
  DrawTransparency(dest, white, black, true, clBlack, 4, 255, 255);
  for (int y = 2; y < 4; ++y) EXPECT_EQ(dest.Canvas()->Pixel(9, y), clRed);  // right-most column
  // Shadows of columns 7..9 would land on 11..13: outside, skipped. The white pixel's shadow
  // at (5, 5) is inside.
  PixelSet want{{1, 1}, {5, 5}};
  for (int y = 2; y < 4; ++y)
    for (int x = 7; x < 10; ++x) want.insert({x, y});
  EXPECT_EQ(test::PixelsNot(dest, clGray), want);
}

// The first six numbers size the destination, white and black bitmaps; sd, st and t are passed on
// as shadow depth, shadow weight and picture weight. The last three are narrowed to uint8_t, so
// cases must stay within 0 to 255.
struct CompositeCase {
  const char* name;
  int dw, dh, ww, wh, bw, bh;
  bool shadowOn;
  int sd, st, t;
  bool noise = false;  // a random picture instead of the block
  TRect block = Rect(1, 0, 7, 5);
};

// Pseudo-random renderings: a third of the pixels agree on a random colour, a third are plain
// background, a third differ in one channel only.
void RenderNoise(TBitmap& white, TBitmap& black, uint32_t seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const int w = std::min(white.Width(), black.Width()), h = std::min(white.Height(), black.Height());
  // The empty block leaves white against black, so pixels that the default branch skips remain
  // background.
  RenderPicture(white, black, Rect(0, 0, 0, 0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t r = next();
      const TColor c = static_cast<TColor>(r & 0xFFFFFF);
      switch (r % 3) {
        case 0:
          white.Canvas()->SetPixel(x, y, c);
          black.Canvas()->SetPixel(x, y, c);
          break;
        case 1:
          white.Canvas()->SetPixel(x, y, c);
          // Flips the lowest bit of one channel, chosen by r, so a comparison that overlooks a
          // channel or a difference of 1 would take the pixel for picture.
          black.Canvas()->SetPixel(x, y, c ^ (0x01 << (8 * ((r >> 4) % 3))));
          break;
        default:
          break;
      }
    }
  }
}

class CompositorMatchesReference : public ::testing::TestWithParam<CompositeCase> {};

// Same pixels as the plain per-pixel form, for blends, shadows under semi-transparent
// pictures, depth 0 and bitmaps of different sizes (only the shared pixels are visited).
TEST_P(CompositorMatchesReference, PixelForPixel) {
  const CompositeCase& c = GetParam();
  TBitmap white(c.ww, c.wh), black(c.bw, c.bh);
  if (c.noise) {
    // The seed comes from the destination's width and the depth, so the noise is repeatable for
    // each case.
    RenderNoise(white, black, static_cast<uint32_t>(c.dw * 131 + c.sd));
  } else {
    RenderPicture(white, black, c.block);
  }
  TBitmap dest = Filled(c.dw, c.dh, rgb(30, 140, 220)), ref = Filled(c.dw, c.dh, rgb(30, 140, 220));
  // The copies are made before the call, so the reference does not read bitmaps that
  // DrawTransparency has already worked on.
  TBitmap w2(white), b2(black);
  DrawTransparency(dest, white, black, c.shadowOn, rgb(20, 40, 60), static_cast<uint8_t>(c.sd),
                   static_cast<uint8_t>(c.st), static_cast<uint8_t>(c.t));
  ReferenceComposite(ref, w2, b2, c.shadowOn, rgb(20, 40, 60), c.sd, c.st, c.t);
  for (int y = 0; y < c.dh; ++y)
    for (int x = 0; x < c.dw; ++x)
      ASSERT_EQ(dest.Canvas()->Pixel(x, y), ref.Canvas()->Pixel(x, y)) << x << "," << y;
}

// The shared area is 4 by 6 in BlackSmaller and 3 by 2 in WhiteNarrow; in Empty it has no pixels
// and the destination stays as it was. DeepShadow's depth of 255 puts every shadow outside, while
// in NoiseDeepCut only source columns 0 to 2 and rows 0 to 12 cast one that lands. Widths 83 and
// 67 leave three columns after whole steps of 16, and 64 leaves none.
INSTANTIATE_TEST_SUITE_P(Cases, CompositorMatchesReference,
                         ::testing::Values(CompositeCase{"Blend", 10, 8, 10, 8, 10, 8, true, 2, 100, 128},
                                           CompositeCase{"DepthZero", 10, 8, 10, 8, 10, 8, true, 0, 90, 200},
                                           CompositeCase{"ShadowOff", 10, 8, 10, 8, 10, 8, false, 3, 255, 77},
                                           CompositeCase{"DeepShadow", 10, 8, 10, 8, 10, 8, true, 255, 255, 255},
                                           CompositeCase{"DestSmaller", 5, 3, 10, 8, 10, 8, true, 1, 200, 255},
                                           CompositeCase{"DestLarger", 14, 12, 10, 8, 10, 8, true, 3, 200, 100},
                                           CompositeCase{"BlackSmaller", 10, 8, 10, 8, 4, 6, true, 2, 150, 255},
                                           CompositeCase{"WhiteNarrow", 10, 8, 3, 8, 10, 2, true, 2, 150, 60},
                                           CompositeCase{"Empty", 10, 8, 0, 0, 10, 8, true, 2, 150, 60},
                                           // Whole 16-pixel steps inside the picture and on background.
                                           CompositeCase{"WideBlock", 83, 7, 83, 7, 83, 7, true, 2, 120, 170, false,
                                                         Rect(3, 1, 70, 6)},
                                           CompositeCase{"WideBlockOpaque", 83, 7, 83, 7, 83, 7, true, 0, 255, 255,
                                                         false, Rect(0, 0, 64, 7)},
                                           CompositeCase{"NoiseBlend", 67, 9, 67, 9, 67, 9, true, 3, 100, 128, true},
                                           CompositeCase{"NoiseOpaque", 64, 7, 64, 7, 64, 7, true, 1, 255, 255, true},
                                           CompositeCase{"NoiseDepthZero", 41, 6, 41, 6, 41, 6, true, 0, 77, 200, true},
                                           CompositeCase{"NoiseShadowOnly", 50, 8, 50, 8, 50, 8, true, 4, 90, 0, true},
                                           CompositeCase{"NoiseNoShadow", 53, 5, 53, 5, 53, 5, false, 4, 90, 33, true},
                                           CompositeCase{"NoiseDeepCut", 40, 50, 40, 50, 40, 50, true, 37, 140, 99, true},
                                           CompositeCase{"NoiseSizes", 33, 9, 61, 12, 47, 7, true, 2, 140, 99, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
