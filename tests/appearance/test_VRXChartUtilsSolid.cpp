#include "appearance/VRXChartUtilsSolid.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AppearanceTestUtil.h"
#include "appearance/VRXChartUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

using test::PixelSet;
using test::PixelsNot;
using test::White;

constexpr TColor kPen = rgb(0, 0, 160);
constexpr TColor kBrush = rgb(200, 101, 51);
constexpr TColor kBrushShaded = rgb(100, 50, 25);  // each channel halved, rounded down

void Ink(TCanvas& c, TColor brush = kBrush) {
  c.Pen()->SetColor(kPen);
  c.Brush()->SetColor(brush);
}

// "" when both bitmaps hold the same pixels, else the first difference.
std::string Diff(TBitmap& a, TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) +
               "): " + ColorToString(a.Canvas()->Pixel(x, y)) + " vs " +
               ColorToString(b.Canvas()->Pixel(x, y));
  return "";
}

PixelSet Diagonal(TPoint from, int dx, int dy, int count) {
  PixelSet s;
  for (int k = 0; k < count; ++k) s.insert({from.X + k * dx, from.Y + k * dy});
  return s;
}

// ---- Box ----

struct BoxCase {
  TRect r;
  int depth;
  bool shaded;
};

class SolidBoxFaces : public ::testing::TestWithParam<BoxCase> {};

// The box is exactly: front rectangle one pixel larger to the right and bottom, then the top
// and the right face as polygons, in the shaded colour when asked; the brush comes back.
TEST_P(SolidBoxFaces, AreTheFrontRectangleAndTwoPolygons) {
  const BoxCase& k = GetParam();
  const TRect& r = k.r;
  const int d = k.depth;
  TBitmap got = White(60, 60), want = White(60, 60);
  Ink(*got.Canvas());
  Ink(*want.Canvas());

  Box(*got.Canvas(), r, d, k.shaded);

  TCanvas& w = *want.Canvas();
  w.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
  w.Brush()->SetColor(k.shaded ? kBrushShaded : kBrush);
  w.Polygon(std::vector<TPoint>{
      {r.Left, r.Top}, {r.Right, r.Top}, {r.Right + d, r.Top - d}, {r.Left + d, r.Top - d}});
  w.Polygon(std::vector<TPoint>{
      {r.Right, r.Top}, {r.Right + d, r.Top - d}, {r.Right + d, r.Bottom - d}, {r.Right, r.Bottom}});
  EXPECT_EQ(Diff(got, want), "");
  EXPECT_EQ(got.Canvas()->Brush()->Color(), kBrush);
  EXPECT_EQ(got.Canvas()->Pen()->Style(), psSolid);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidBoxFaces,
                         ::testing::Values(BoxCase{{10, 20, 30, 40}, 6, false},
                                           BoxCase{{10, 20, 30, 40}, 6, true},
                                           BoxCase{{10, 20, 30, 40}, 0, true},    // faces are lines
                                           BoxCase{{20, 20, 40, 40}, -5, true},   // toward the viewer
                                           BoxCase{{10, 30, 10, 50}, 12, true},   // zero width
                                           BoxCase{{5, 25, 25, 25}, 9, false}));  // zero height

TEST(SolidBox, FacesHaveTheirColoursAndBounds) {
  TBitmap bmp = White(50, 50);
  TCanvas& c = *bmp.Canvas();
  Ink(c);
  Box(c, Rect(10, 20, 30, 40), 6, true);
  EXPECT_EQ(c.Pixel(20, 30), kBrush);        // front
  EXPECT_EQ(c.Pixel(20, 17), kBrushShaded);  // top
  EXPECT_EQ(c.Pixel(33, 30), kBrushShaded);  // right
  // The front face includes R's right and bottom coordinates; corners are outlined.
  for (TPoint p : {TPoint{10, 20}, TPoint{30, 20}, TPoint{10, 40}, TPoint{30, 40}, TPoint{36, 14},
                   TPoint{16, 14}, TPoint{36, 34}})
    EXPECT_EQ(c.Pixel(p.X, p.Y), kPen) << p.X << ", " << p.Y;
  // Nothing beyond the projected box: columns 10..36, rows 14..40, and the two empty corners.
  for (auto [x, y] : PixelsNot(bmp)) {
    EXPECT_TRUE(x >= 10 && x <= 36 && y >= 14 && y <= 40) << x << ", " << y;
    // Pixel centres sit at half pixels, so the top face's fill reaches one pixel up-left of
    // its outline diagonal x + y = 30, and no further.
    EXPECT_FALSE(x < 16 && x + y < 29) << x << ", " << y;
    EXPECT_FALSE(x > 30 && y > 40 - (x - 30)) << x << ", " << y;  // below the right face
  }
}

TEST(SolidBox, DepthZeroPaintsOnlyTheFrontRectangle) {
  TBitmap bmp = White(30, 30);
  TCanvas& c = *bmp.Canvas();
  Ink(c);
  Box(c, Rect(5, 6, 15, 20), 0, true);
  PixelSet want;
  for (int y = 6; y <= 20; ++y)
    for (int x = 5; x <= 15; ++x) want.insert({x, y});
  EXPECT_EQ(PixelsNot(bmp), want);
  // The degenerate faces are pen lines along the top and right edges, which the outline has.
  EXPECT_EQ(c.Pixel(15, 6), kPen);
  EXPECT_EQ(c.Pixel(10, 12), kBrush);
}

struct ShadeCase {
  TColor brush;
  TColor top;  // what the side faces show
};

class SolidBoxShade : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(SolidBoxShade, HalvesEachChannelAndRestoresTheBrush) {
  TBitmap bmp = White(40, 40);
  TCanvas& c = *bmp.Canvas();
  Ink(c, GetParam().brush);
  Box(c, Rect(5, 15, 25, 35), 8, true);
  EXPECT_EQ(c.Pixel(15, 11), GetParam().top);
  EXPECT_EQ(c.Pixel(29, 25), GetParam().top);
  EXPECT_EQ(c.Brush()->Color(), GetParam().brush);  // exactly, top byte included
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidBoxShade,
                         ::testing::Values(ShadeCase{clWhite, rgb(127, 127, 127)},
                                           ShadeCase{rgb(1, 2, 3), rgb(0, 1, 1)},
                                           ShadeCase{clRed, rgb(127, 0, 0)},
                                           // Only the low three bytes are channels: a system
                                           // colour's index byte is what gets halved.
                                           ShadeCase{clBtnFace, rgb(7, 0, 0)}));

// ---- Plane and Line ----

struct PlaneCase {
  TPoint p1, p2;
  int depth;
  std::array<TPoint, 4> want;
};

class SolidPlane : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(SolidPlane, SweepTheSegmentBack) {
  TBitmap bmp = White(4, 4);
  const PlaneCase& k = GetParam();
  EXPECT_EQ(Plane(*bmp.Canvas(), k.p1, k.p2, k.depth), k.want);
  EXPECT_TRUE(PixelsNot(bmp).empty());
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidPlane,
    ::testing::Values(PlaneCase{{1, 2}, {5, 9}, 0, {{{1, 2}, {5, 9}, {5, 9}, {1, 2}}}},
                      PlaneCase{{1, 20}, {5, 9}, 3, {{{1, 20}, {5, 9}, {8, 6}, {4, 17}}}},
                      PlaneCase{{1, 20}, {5, 9}, -4, {{{1, 20}, {5, 9}, {1, 13}, {-3, 24}}}},
                      // Far corners saturate instead of wrapping round.
                      PlaneCase{{kMax - 1, kMin + 1},
                                {0, 0},
                                kMax,
                                {{{kMax - 1, kMin + 1}, {0, 0}, {kMax, -kMax}, {kMax, kMin}}}},
                      PlaneCase{{kMin + 1, kMax - 1},
                                {0, 0},
                                kMin,
                                {{{kMin + 1, kMax - 1}, {0, 0}, {kMin, kMax}, {kMin, kMax}}}}));

struct LineCase {
  TPoint p;
  int depth;
  PixelSet want;
};

class SolidDepthLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SolidDepthLine, RunsBackDiagonallyWithItsEndPixel) {
  TBitmap bmp = White(20, 20);
  TCanvas& c = *bmp.Canvas();
  Ink(c);
  Line(c, GetParam().p, GetParam().depth);
  EXPECT_EQ(PixelsNot(bmp), GetParam().want);
  EXPECT_EQ(c.Pixel(GetParam().p.X, GetParam().p.Y), kPen);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidDepthLine,
                         ::testing::Values(LineCase{{5, 10}, 4, Diagonal({5, 10}, 1, -1, 5)},
                                           LineCase{{5, 10}, 0, {{5, 10}}},
                                           LineCase{{5, 10}, -3, Diagonal({5, 10}, -1, 1, 4)},
                                           // To (INT_MAX, INT_MIN): the diagonal up to the corner.
                                           LineCase{{5, 10}, kMax, Diagonal({5, 10}, 1, -1, 11)}));

// ---- PolygonExtrude ----

// The extrusion step by step, written out with canvas calls.
void ExtrudeByHand(TCanvas& c, const std::vector<TPoint>& front, int d, bool shaded) {
  std::vector<TPoint> back;
  for (TPoint p : front) back.push_back({p.X + d, p.Y - d});
  c.Polygon(back);
  const TPenStyle style = c.Pen()->Style();
  c.Pen()->SetStyle(psClear);
  const TColor original = c.Brush()->Color();
  if (shaded)
    c.Brush()->SetColor(rgb(GetRValue(original) / 2, GetGValue(original) / 2, GetBValue(original) / 2));
  for (int i = static_cast<int>(front.size()) - 2; i >= 0; --i)
    c.Polygon(std::vector<TPoint>{back[i], front[i], front[i + 1], back[i + 1]});
  c.Pen()->SetStyle(style);
  if (shaded)
    c.Brush()->SetColor(
        rgb(GetRValue(original) & 0xFE, GetGValue(original) & 0xFE, GetBValue(original) & 0xFE));
  for (size_t i = 0; i < front.size(); ++i) DrawLine(back[i].X, back[i].Y, front[i].X, front[i].Y, c);
  c.Polygon(front);
}

struct ExtrudeCase {
  std::vector<TPoint> points;
  int depth;
  bool shaded;
};

class SolidExtrudeSteps : public ::testing::TestWithParam<ExtrudeCase> {};

TEST_P(SolidExtrudeSteps, DrawsBackSidesEdgesAndFrontInThatOrder) {
  const ExtrudeCase& k = GetParam();
  TBitmap got = White(70, 70), want = White(70, 70);
  Ink(*got.Canvas());
  Ink(*want.Canvas());
  got.Canvas()->Pen()->SetStyle(psDot);
  want.Canvas()->Pen()->SetStyle(psDot);
  const std::vector<TPoint> copy = k.points;
  PolygonExtrude(*got.Canvas(), k.points, k.depth, k.shaded);
  ExtrudeByHand(*want.Canvas(), k.points, k.depth, k.shaded);
  EXPECT_EQ(Diff(got, want), "");
  EXPECT_EQ(k.points, copy);
  EXPECT_EQ(got.Canvas()->Pen()->Style(), psDot);
  EXPECT_EQ(got.Canvas()->Brush()->Color(), k.shaded ? rgb(200, 100, 50) : kBrush);
}

const std::vector<TPoint> kArea{{10, 50}, {10, 30}, {30, 20}, {50, 35}, {50, 50}};

INSTANTIATE_TEST_SUITE_P(Cases, SolidExtrudeSteps,
                         ::testing::Values(ExtrudeCase{kArea, 8, true}, ExtrudeCase{kArea, 8, false},
                                           ExtrudeCase{kArea, -6, true},
                                           ExtrudeCase{{{10, 40}, {40, 20}, {60, 45}}, 5, true},
                                           ExtrudeCase{{{10, 40}, {40, 20}}, 10, true},  // one side face
                                           ExtrudeCase{{{20, 30}}, 7, false}, ExtrudeCase{{}, 7, true}));

TEST(SolidExtrude, ShadedWhiteFacesAndTheBrushLeftBehind) {
  TBitmap bmp = White(70, 70);
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetColor(rgb(0, 90, 0));
  c.FillRect(Rect(0, 0, 70, 70));
  Ink(c, clWhite);
  PolygonExtrude(c, kArea, 8, true);
  EXPECT_EQ(c.Pixel(30, 40), rgb(254, 254, 254));  // front
  EXPECT_EQ(c.Pixel(24, 21), rgb(127, 127, 127));  // top side, from (10, 30)-(30, 20)
  EXPECT_EQ(c.Pixel(44, 24), rgb(127, 127, 127));  // top side, from (30, 20)-(50, 35)
  EXPECT_EQ(c.Pixel(54, 38), rgb(127, 127, 127));  // right side
  EXPECT_EQ(c.Pixel(14, 14), rgb(0, 90, 0));       // outside
  // Depth edges run from every back corner to its front corner in the pen (the one from
  // (10, 50) runs behind the front face).
  for (TPoint p : kArea) EXPECT_EQ(c.Pixel(p.X, p.Y), kPen);
  for (size_t i = 1; i < kArea.size(); ++i) EXPECT_EQ(c.Pixel(kArea[i].X + 4, kArea[i].Y - 4), kPen) << i;
  EXPECT_EQ(c.Brush()->Color(), rgb(254, 254, 254));
}

TEST(SolidExtrude, OnePointIsItsDepthEdgeAndNoPointsDrawNothing) {
  TBitmap bmp = White(30, 30);
  TCanvas& c = *bmp.Canvas();
  Ink(c);
  PolygonExtrude(c, std::vector<TPoint>{{8, 20}}, 6, false);
  EXPECT_EQ(PixelsNot(bmp), Diagonal({8, 20}, 1, -1, 7));

  TBitmap empty = White(30, 30);
  Ink(*empty.Canvas(), clWhite);
  PolygonExtrude(*empty.Canvas(), {}, 6, true);
  EXPECT_TRUE(PixelsNot(empty).empty());
  EXPECT_EQ(empty.Canvas()->Brush()->Color(), rgb(254, 254, 254));
}

TEST(SolidExtrude, HugeDepthSaturates) {
  TBitmap bmp = White(40, 40);
  TCanvas& c = *bmp.Canvas();
  Ink(c);
  PolygonExtrude(c, std::vector<TPoint>{{5, 35}, {5, 20}, {30, 10}, {30, 35}}, kMax, true);
  EXPECT_EQ(c.Pixel(20, 28), rgb(200, 100, 50));  // the front face is still on top
  PolygonExtrude(c, std::vector<TPoint>{{kMax - 2, kMin + 2}, {kMin, kMax}}, kMin, false);
}

// ---- Hermite spline areas ----

constexpr TColor kFill = rgb(90, 170, 90);

void SetupSpline(TCanvas& c) {
  c.Pen()->SetColor(kPen);
  c.Brush()->SetColor(kFill);
}

// The brush's area alone: a pen that leaves pixels alone hides the outline.
TBitmap SplineFill(const std::vector<TPoint>& pts, int steps, double tension, int baseY) {
  TBitmap bmp = White(80, 60);
  SetupSpline(*bmp.Canvas());
  bmp.Canvas()->Pen()->SetMode(pmNop);
  HermitSplineExtArea(*bmp.Canvas(), pts, steps, tension, baseY);
  return bmp;
}

TBitmap PolygonFill(const std::vector<TPoint>& pts) {
  TBitmap bmp = White(80, 60);
  SetupSpline(*bmp.Canvas());
  bmp.Canvas()->Pen()->SetStyle(psClear);
  bmp.Canvas()->Polygon(pts);
  return bmp;
}

TEST(SolidSpline, AreaUnderAStraightLineIsThePolygonUnderIt) {
  // Level points: the curve stays on the line whatever the tangents.
  TBitmap level = SplineFill({{5, 20}, {25, 20}, {45, 20}, {70, 20}}, 50, 0.3, 50);
  TBitmap rect = PolygonFill({{5, 50}, {5, 20}, {70, 20}, {70, 50}});
  EXPECT_EQ(Diff(level, rect), "");
  // Tension 1 on two points makes both tangents C − B: the curve is the chord, and with 10
  // steps of (4, −2) every curve point is a whole pixel on it.
  TBitmap sloped = SplineFill({{10, 40}, {50, 20}}, 10, 1.0, 55);
  TBitmap trapezoid = PolygonFill({{10, 55}, {10, 40}, {50, 20}, {50, 55}});
  EXPECT_EQ(Diff(sloped, trapezoid), "");
  // Above the points too: the area hangs from BaseY down to the line.
  TBitmap above = SplineFill({{10, 40}, {50, 20}}, 10, 1.0, 5);
  TBitmap above2 = PolygonFill({{10, 5}, {10, 40}, {50, 20}, {50, 5}});
  EXPECT_EQ(Diff(above, above2), "");
}

struct SplineCase {
  std::vector<TPoint> points;
  int baseY;
};

class SolidSplineArea : public ::testing::TestWithParam<SplineCase> {};

// The area is one segment per neighbour pair, the neighbour beyond an end being the end itself.
TEST_P(SolidSplineArea, IsItsSegmentsLeftToRight) {
  const auto& pts = GetParam().points;
  const int baseY = GetParam().baseY;
  const int n = static_cast<int>(pts.size());
  TBitmap got = White(80, 60), want = White(80, 60);
  SetupSpline(*got.Canvas());
  SetupSpline(*want.Canvas());
  got.Canvas()->Pen()->SetStyle(psDash);
  HermitSplineExtArea(*got.Canvas(), pts, 50, 0.3, baseY);
  for (int j = 0; j + 1 < n; ++j)
    HermitSplineSegmentArea(*want.Canvas(), pts[std::max(j - 1, 0)], pts[j], pts[j + 1],
                            pts[std::min(j + 2, n - 1)], 50, 0.3, baseY);
  EXPECT_EQ(Diff(got, want), "");
  EXPECT_EQ(got.Canvas()->Pen()->Style(), n >= 2 ? psSolid : psDash);
  if (n >= 2) {
    // The curve passes through every given point.
    for (TPoint p : pts) EXPECT_EQ(got.Canvas()->Pixel(p.X, p.Y), kPen) << p.X << ", " << p.Y;
    // One vertical stroke at the right end, down (or up) to BaseY, which it leaves out.
    const TPoint last = pts.back();
    for (int y = std::min(last.Y, baseY) + 1; y < std::max(last.Y, baseY); ++y)
      EXPECT_EQ(got.Canvas()->Pixel(last.X, y), kPen) << y;
  } else {
    EXPECT_TRUE(PixelsNot(got).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidSplineArea,
    ::testing::Values(SplineCase{{}, 50}, SplineCase{{{10, 20}}, 50},
                      SplineCase{{{10, 20}, {60, 10}}, 50},                       // A = B and C = E
                      SplineCase{{{10, 30}, {40, 10}, {70, 25}}, 50},             // both ends doubled
                      SplineCase{{{5, 30}, {25, 12}, {45, 40}, {70, 20}}, 50},    // BaseY below
                      SplineCase{{{5, 30}, {25, 12}, {45, 40}, {70, 20}}, 3},     // BaseY above
                      SplineCase{{{5, 10}, {25, 45}, {45, 15}, {70, 50}}, 30}));  // crossing BaseY

TEST(SolidSpline, TwoPointsUseTheChordTimesTensionAtBothEnds) {
  // Tangents (60 − 10, 10 − 20) × 0.3 = (15, −3) at either end.
  TBitmap a = White(80, 60), b = White(80, 60);
  SetupSpline(*a.Canvas());
  SetupSpline(*b.Canvas());
  HermitSplineExtArea(*a.Canvas(), std::vector<TPoint>{{10, 20}, {60, 10}}, 50, 0.3, 50);
  // Any A and E whose differences round to the same tangents draw the same:
  // (51, −11) × 0.3 = (15.3, −3.3) rounds to (15, −3) too.
  HermitSplineSegmentArea(*b.Canvas(), {9, 21}, {10, 20}, {60, 10}, {61, 9}, 50, 0.3, 50);
  EXPECT_EQ(Diff(a, b), "");
  TBitmap other = White(80, 60);
  SetupSpline(*other.Canvas());
  HermitSplineSegmentArea(*other.Canvas(), {0, 30}, {10, 20}, {60, 10}, {61, 9}, 50, 0.3, 50);
  EXPECT_NE(Diff(a, other), "");
}

TEST(SolidSpline, CurveFollowsTheHermiteWeights) {
  // Tension 1 with A = (50, 50) and E = (10, 50): tangents (0, −20) at B and (0, 20) at C, so
  // X = 10 + 40·(3t² − 2t³) and Y = 30 − 20·t·(1 − t). Four steps: t = ¼, ½, ¾ give
  // (16.25, 26.25), (30, 25), (43.75, 26.25), rounded to (16, 26), (30, 25), (44, 26).
  TBitmap bmp = White(60, 40);
  TCanvas& c = *bmp.Canvas();
  SetupSpline(c);
  HermitSplineSegmentArea(c, {50, 50}, {10, 30}, {50, 30}, {10, 50}, 4, 1.0, 35);
  for (TPoint p : {TPoint{10, 30}, TPoint{16, 26}, TPoint{30, 25}, TPoint{44, 26}, TPoint{50, 30}})
    EXPECT_EQ(c.Pixel(p.X, p.Y), kPen) << p.X << ", " << p.Y;
  EXPECT_EQ(c.Pixel(30, 24), clWhite);
  EXPECT_EQ(c.Pixel(30, 27), kFill);
  EXPECT_EQ(c.Pixel(16, 25), clWhite);
}

TEST(SolidSpline, CurveAndStrokes) {
  TBitmap bmp = White(80, 60);
  TCanvas& c = *bmp.Canvas();
  SetupSpline(c);
  HermitSplineExtArea(c, std::vector<TPoint>{{10, 30}, {40, 20}, {70, 30}}, 50, 0.3, 50);
  // No stroke at the left end; the middle stroke is painted over by the next fill.
  for (int y = 32; y < 49; ++y) EXPECT_EQ(c.Pixel(10, y), kFill) << y;
  for (int y = 22; y < 49; ++y) EXPECT_EQ(c.Pixel(40, y), kFill) << y;
  for (int y = 31; y < 50; ++y) EXPECT_EQ(c.Pixel(70, y), kPen) << y;
  EXPECT_EQ(c.Pixel(71, 40), clWhite);
  EXPECT_EQ(c.Pixel(9, 40), clWhite);
  EXPECT_EQ(c.Pixel(40, 18), clWhite);  // the curve peaks at its point
  EXPECT_EQ(c.Pixel(40, 50), clWhite);  // the area ends above BaseY's row
}

TEST(SolidSpline, EqualPointsDrawOnlyTheVerticalStroke) {
  // Every curve point is B; the area has no inside and the outline is the stroke to BaseY.
  TBitmap bmp = White(40, 40);
  SetupSpline(*bmp.Canvas());
  HermitSplineExtArea(*bmp.Canvas(), std::vector<TPoint>{{20, 10}, {20, 10}}, 50, 0.3, 30);
  PixelSet stroke;
  for (int y = 10; y < 30; ++y) stroke.insert({20, y});
  EXPECT_EQ(PixelsNot(bmp), stroke);
}

TEST(SolidSpline, HostileInputStaysDefined) {
  const std::vector<TPoint> far{{kMax - 100, 5}, {kMax, 10}, {kMax - 50, 12}};
  TBitmap bmp = White(20, 20);
  TCanvas& c = *bmp.Canvas();
  SetupSpline(c);
  HermitSplineExtArea(c, far, 50, 0.3, 15);
  EXPECT_TRUE(PixelsNot(bmp).empty());  // all of it lies far to the right
  const std::vector<TPoint> wild{{kMin, kMax}, {kMax, kMin}, {0, 0}, {kMax, kMax}};
  for (double tension : {0.3, 1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity()})
    for (int baseY : {kMin, 0, kMax}) HermitSplineExtArea(c, wild, 50, tension, baseY);
  // Steps below one draw nothing.
  TBitmap none = White(20, 20);
  SetupSpline(*none.Canvas());
  for (int steps : {0, -1, kMin})
    HermitSplineExtArea(*none.Canvas(), std::vector<TPoint>{{1, 5}, {18, 9}}, steps, 0.3, 15);
  EXPECT_TRUE(PixelsNot(none).empty());
}

// ---- A sheet to look at ----

TEST(SolidSheet, RendersBoxesExtrusionsAndSplineAreas) {
  TBitmap bmp = White(360, 200);
  TCanvas& c = *bmp.Canvas();
  c.Pen()->SetColor(clBlack);
  const TColor colours[] = {rgb(220, 60, 60), rgb(60, 140, 220), rgb(240, 200, 40), rgb(80, 180, 90)};
  for (int i = 0; i < 4; ++i) {
    c.Brush()->SetColor(colours[i]);
    Box(c, Rect(15 + i * 40, 90 - i * 15, 40 + i * 40, 95), 4 + i * 3, i % 2 == 0);
  }
  c.Brush()->SetColor(rgb(150, 110, 200));
  PolygonExtrude(c, std::vector<TPoint>{{185, 95}, {185, 60}, {215, 35}, {245, 70}, {275, 45}, {275, 95}}, 12,
                 true);
  c.Brush()->SetColor(rgb(60, 180, 170));
  HermitSplineExtArea(c, std::vector<TPoint>{{15, 170}, {60, 120}, {110, 150}, {160, 115}, {200, 180}}, 50,
                      0.3, 185);
  c.Brush()->SetColor(rgb(240, 150, 60));
  HermitSplineExtArea(c, std::vector<TPoint>{{220, 130}, {260, 175}, {300, 110}, {345, 160}}, 50, 0.3, 145);
  const std::string file = test::OutputPath("solid_primitives.png");
  TPngImage png;
  png.Assign(&bmp);
  png.SaveToFile(file);
  // Three times the size, to see single pixels.
  TBitmap big(1080, 600);
  big.Canvas()->StretchDraw(Rect(0, 0, 1080, 600), bmp);
  png.Assign(&big);
  png.SaveToFile(test::OutputPath("solid_primitives_x3.png"));
  TPngImage back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.Width(), 360);
}

}  // namespace
}  // namespace vrx
