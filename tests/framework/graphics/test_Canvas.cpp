// The canvas's pixel rules, each checked on real pixels as character pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "CanvasTestUtil.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/RasterScan.h"

namespace vrx {
namespace {

using test::Art;
using Pic = std::vector<std::string>;

// One picture test: draw runs on a white w by h bitmap, and expected holds h strings of w
// characters, top row first.
struct DrawCase {
  const char* name;
  int w, h;
  std::function<void(TCanvas&)> draw;
  Pic expected;
};

// Test names may hold only letters, digits and underscores, so "fill rect reversed" becomes
// "fill_rect_reversed". Two cases of one suite must still differ after this replacement.
std::string CaseName(const ::testing::TestParamInfo<DrawCase>& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

class CanvasPixels : public ::testing::TestWithParam<DrawCase> {};

TEST_P(CanvasPixels, MatchesThePicture) {
  const DrawCase& c = GetParam();
  // Both row layouts give the same pixels.
  for (TPixelFormat pf : {pf24bit, pf32bit}) {
    // Each format gets a new bitmap because draw also changes the pen, the brush and the pen
    // position. The draw function therefore runs twice per case, along with any checks inside it.
    TBitmap bmp = test::WhiteBitmap(c.w, c.h, pf);
    c.draw(*bmp.Canvas());
    EXPECT_EQ(Art(bmp), c.expected) << c.name << (pf == pf32bit ? " (32 bit)" : " (24 bit)");
  }
}

// The test bitmaps start with a clear brush, so a case that wants a filled inside has to call this
// before it draws.
void Solid(TCanvas& c, TColor brush) {
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(brush);
}

// Right and bottom are exclusive: Rectangle(1, 0, 5, 4) touches columns 1 to 4 and rows 0 to 3,
// and swapped corners give the same picture. With a pen of width 3, Rectangle(2, 2, 8, 8) has its
// outline on columns 2 and 7, so the ink reaches columns 1 to 3 and 6 to 8 and leaves two columns
// for the brush.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CanvasPixels,
    ::testing::Values(
        DrawCase{"fill rect covers l to r-1", 6, 4, [](TCanvas& c) { Solid(c, clRed); c.FillRect(Rect(1, 1, 4, 3)); },
                 {"......", ".rrr..", ".rrr..", "......"}},
        DrawCase{"fill rect reversed", 6, 4, [](TCanvas& c) { Solid(c, clRed); c.FillRect(Rect(4, 3, 1, 1)); },
                 {"......", ".rrr..", ".rrr..", "......"}},
        DrawCase{"fill rect clear brush", 3, 2, [](TCanvas& c) { c.FillRect(Rect(0, 0, 3, 2)); }, {"...", "..."}},
        DrawCase{"rectangle pen and brush", 6, 5, [](TCanvas& c) { Solid(c, clRed); c.Rectangle(1, 0, 5, 4); },
                 {".####.", ".#rr#.", ".#rr#.", ".####.", "......"}},
        DrawCase{"rectangle reversed", 6, 5, [](TCanvas& c) { Solid(c, clRed); c.Rectangle(5, 4, 1, 0); },
                 {".####.", ".#rr#.", ".#rr#.", ".####.", "......"}},
        DrawCase{"rectangle clear pen", 6, 5,
                 [](TCanvas& c) { Solid(c, clRed); c.Pen()->SetStyle(psClear); c.Rectangle(1, 0, 5, 4); },
                 {".rrrr.", ".rrrr.", ".rrrr.", ".rrrr.", "......"}},
        DrawCase{"rectangle clear brush", 4, 3, [](TCanvas& c) { c.Rectangle(0, 0, 4, 3); }, {"####", "#..#", "####"}},
        DrawCase{"rectangle one pixel", 3, 3, [](TCanvas& c) { c.Rectangle(1, 1, 2, 2); }, {"...", ".#.", "..."}},
        DrawCase{"frame rect in brush colour", 5, 4,
                 [](TCanvas& c) { Solid(c, clBlue); c.FrameRect(Rect(0, 0, 5, 4)); },
                 {"bbbbb", "b...b", "b...b", "bbbbb"}},
        DrawCase{"wide pen centred on the outline", 10, 10,
                 [](TCanvas& c) { Solid(c, clRed); c.Pen()->SetWidth(3); c.Rectangle(2, 2, 8, 8); },
                 {"..........", ".########.", ".########.", ".########.", ".###rr###.", ".###rr###.", ".########.",
                  ".########.", ".########.", ".........."}},
        DrawCase{"wide pen inside frame", 9, 8,
                 [](TCanvas& c) {
                   // The box spans columns 1 to 7 and rows 1 to 6. The two-pixel pen lies wholly
                   // inside it, which leaves the brush columns 3 to 5 and rows 3 to 4. A centred
                   // pen would pass the box's edge.
                   Solid(c, clRed);
                   c.Pen()->SetWidth(2);
                   c.Pen()->SetStyle(psInsideFrame);
                   c.Rectangle(1, 1, 8, 7);
                 },
                 {".........", ".#######.", ".#######.", ".##rrr##.", ".##rrr##.", ".#######.", ".#######.",
                  "........."}},
        DrawCase{"hatch brush is transparent and origin aligned", 10, 3,
                 [](TCanvas& c) {
                   // The fill begins at column 1, yet the blue line is at column 8, so its place
                   // comes from the bitmap's origin and not from the rectangle's left edge. The
                   // pixels between the lines keep their white.
                   c.Brush()->SetColor(clBlue);
                   c.Brush()->SetStyle(bsVertical);
                   c.FillRect(Rect(1, 0, 10, 3));
                 },
                 {"........b.", "........b.", "........b."}}),
    CaseName);

// A line leaves out its end pixel: from 0 to 5 it inks columns 0 to 4. A width of w puts (w - 1) /
// 2 pixels, rounded down, before the line and the rest after it. Width 4 at x = 3 therefore covers
// columns 2 to 5, and width 2 at y = 2 covers rows 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Lines, CanvasPixels,
    ::testing::Values(
        DrawCase{"end pixel excluded", 6, 3, [](TCanvas& c) { c.MoveTo(0, 1); c.LineTo(5, 1); },
                 {"......", "#####.", "......"}},
        DrawCase{"bresenham and pen position", 7, 4,
                 [](TCanvas& c) {
                   // At x = 1 the exact height is 0.5 and the picture keeps row 0, so a tie stays
                   // on the earlier row here. The pen ends at (6, 3) although that pixel gets no
                   // ink.
                   c.MoveTo(0, 0);
                   c.LineTo(6, 3);
                   EXPECT_EQ(c.PenPos(), Point(6, 3));
                 },
                 {"##.....", "..##...", "....##.", "......."}},
        DrawCase{"chained lines share corners", 5, 5,
                 [](TCanvas& c) {
                   // Each line leaves its end pixel to the next one, which starts there, so the
                   // corners (4, 0) and (4, 4) are inked by the line that follows. Nothing starts
                   // at (0, 4), so it stays white.
                   c.MoveTo(0, 0);
                   c.LineTo(4, 0);
                   c.LineTo(4, 4);
                   c.LineTo(0, 4);
                 },
                 {"#####", "....#", "....#", "....#", ".####"}},
        DrawCase{"zero length draws nothing", 3, 3, [](TCanvas& c) { c.MoveTo(1, 1); c.LineTo(1, 1); },
                 {"...", "...", "..."}},
        DrawCase{"width 2 horizontal band", 6, 5,
                 [](TCanvas& c) { c.Pen()->SetWidth(2); c.MoveTo(1, 2); c.LineTo(5, 2); },
                 {"......", "......", ".####.", ".####.", "......"}},
        DrawCase{"width 3 horizontal band", 6, 5,
                 [](TCanvas& c) { c.Pen()->SetWidth(3); c.MoveTo(1, 2); c.LineTo(5, 2); },
                 {"......", ".####.", ".####.", ".####.", "......"}},
        DrawCase{"width 4 vertical band", 7, 4,
                 [](TCanvas& c) { c.Pen()->SetWidth(4); c.MoveTo(3, 0); c.LineTo(3, 3); },
                 {"..####.", "..####.", "..####.", "......."}},
        DrawCase{"width 3 joint fills the corner", 7, 7,
                 [](TCanvas& c) {
                   // The first band covers columns 1 to 4 of rows 0 to 2, and the second covers
                   // columns 4 to 6 from row 1 down. The pixels (5, 0) and (6, 0) lie in neither,
                   // so their ink has to come from the joint.
                   c.Pen()->SetWidth(3);
                   c.MoveTo(1, 1);
                   c.LineTo(5, 1);
                   c.LineTo(5, 6);
                 },
                 {".######", ".######", ".######", "....###", "....###", "....###", "......."}},
        DrawCase{"width 3 diagonal", 6, 6,
                 [](TCanvas& c) { c.Pen()->SetWidth(3); c.MoveTo(1, 1); c.LineTo(5, 5); },
                 {".#....", ".##...", ".###..", "..###.", "...##.", "....#."}},
        DrawCase{"clear pen", 4, 1, [](TCanvas& c) { c.Pen()->SetStyle(psClear); c.MoveTo(0, 0); c.LineTo(4, 0); },
                 {"...."}},
        DrawCase{"xor pen mode", 4, 1,
                 [](TCanvas& c) {
                   // White xor yellow leaves blue: 0xFFFFFF ^ 0x00FFFF is 0xFF0000, with blue in
                   // the high byte of a TColor. The line to x = 3 covers three pixels.
                   c.Pen()->SetColor(clYellow);
                   c.Pen()->SetMode(pmXor);
                   c.MoveTo(0, 0);
                   c.LineTo(3, 0);
                 },
                 {"bbb."}},
        DrawCase{"polyline leaves last pixel out", 5, 3,
                 [](TCanvas& c) { c.Polyline(std::vector<TPoint>{{0, 0}, {4, 0}, {4, 2}}); },
                 {"#####", "....#", "....."}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Shapes, CanvasPixels,
    ::testing::Values(
        DrawCase{"polygon fill and outline", 6, 6,
                 [](TCanvas& c) { Solid(c, clRed); c.Polygon(std::vector<TPoint>{{1, 1}, {4, 1}, {4, 4}, {1, 4}}); },
                 {"......", ".####.", ".#rr#.", ".#rr#.", ".####.", "......"}},
        DrawCase{"polygon clear pen covers l to r-1", 6, 6,
                 [](TCanvas& c) {
                   // Without a pen the brush covers columns and rows 1 to 3, half open like a
                   // filled rectangle. The outlined case above reaches 4 because the pen inks the
                   // pixels of the vertices themselves.
                   Solid(c, clRed);
                   c.Pen()->SetStyle(psClear);
                   c.Polygon(std::vector<TPoint>{{1, 1}, {4, 1}, {4, 4}, {1, 4}});
                 },
                 {"......", ".rrr..", ".rrr..", ".rrr..", "......", "......"}},
        DrawCase{"ellipse fits the box", 7, 7, [](TCanvas& c) { Solid(c, clRed); c.Ellipse(1, 1, 6, 6); },
                 {".......", "..###..", ".#rrr#.", ".#rrr#.", ".#rrr#.", "..###..", "......."}},
        DrawCase{"ellipse even box", 8, 6, [](TCanvas& c) { Solid(c, clRed); c.Ellipse(0, 0, 8, 6); },
                 {"..####..", ".#rrrr#.", "#rrrrrr#", "#rrrrrr#", ".#rrrr#.", "..####.."}},
        DrawCase{"ellipse clear pen", 7, 7,
                 [](TCanvas& c) { Solid(c, clRed); c.Pen()->SetStyle(psClear); c.Ellipse(1, 1, 6, 6); },
                 {".......", "..rrr..", ".rrrrr.", ".rrrrr.", ".rrrrr.", "..rrr..", "......."}},
        // First radial to the right, second straight up: the upper-right quarter.
        DrawCase{"pie upper right quarter", 8, 8,
                 [](TCanvas& c) {
                   // The box's centre is (4, 4), so (8, 4) points right and (4, 0) points up. The
                   // wedge runs counter-clockwise from the first radial to the second.
                   Solid(c, clRed);
                   c.Pen()->SetStyle(psClear);
                   c.Pie(0, 0, 8, 8, 8, 4, 4, 0);
                 },
                 {"....rr..", "....rrr.", "....rrrr", "....rrrr", "........", "........", "........", "........"}},
        // Counter-clockwise from up to right covers three quarters.
        DrawCase{"pie three quarters", 8, 8,
                 [](TCanvas& c) {
                   // These are the radials of the quarter in swapped order, which selects the rest
                   // of the ellipse. The quarter paints 13 pixels and this one 39, together the 52
                   // of the whole ellipse, so no pixel on the radials is painted by both or by
                   // neither.
                   Solid(c, clRed);
                   c.Pen()->SetStyle(psClear);
                   c.Pie(0, 0, 8, 8, 4, 0, 8, 4);
                 },
                 {"..rr....", ".rrr....", "rrrr....", "rrrr....", "rrrrrrrr", "rrrrrrrr", ".rrrrrr.", "..rrrr.."}},
        DrawCase{"pie with pen", 8, 8, [](TCanvas& c) { Solid(c, clRed); c.Pie(0, 0, 8, 8, 8, 4, 4, 0); },
                 {"...###..", "...#rr#.", "...#rrr#", "...#####", "........", "........", "........", "........"}},
        // Radials to the right and to the left through the upper half: the cap above the chord.
        DrawCase{"chord cap", 8, 8,
                 [](TCanvas& c) {
                   // The radials meet the circle of radius 4 at about y = 2.2. Row 1 has its pixel
                   // centres at 1.5, above the chord, and is filled; row 2 has them at 2.5, below
                   // it, and stays white.
                   Solid(c, clRed);
                   c.Pen()->SetStyle(psClear);
                   c.Chord(0, 0, 8, 8, 8, 2, 0, 2);
                 },
                 {"..rrrr..", ".rrrrrr.", "........", "........", "........", "........", "........", "........"}},
        DrawCase{"arc outline only", 8, 8, [](TCanvas& c) { Solid(c, clRed); c.Arc(0, 0, 8, 8, 8, 4, 4, 0); },
                 {"....##..", "......#.", ".......#", ".......#", "........", "........", "........", "........"}}),
    CaseName);

// Pen styles: the on/off run lengths along a long horizontal line.
std::vector<int> Runs(TPenStyle style, int width, const std::function<void(TCanvas&)>& draw) {
  // Row 2 is the row that gets measured, so the draw function must put its line there. A pen of
  // width 2 covers rows 2 and 3 and is still seen.
  TBitmap bmp = test::WhiteBitmap(200, 6);
  bmp.Canvas()->Pen()->SetStyle(style);
  bmp.Canvas()->Pen()->SetWidth(width);
  draw(*bmp.Canvas());
  std::vector<int> runs;
  // The colour at column 0 opens the first run. The drawings start at x = 0 with ink, so the even
  // entries of the result are ink and the odd ones are gaps.
  TColor last = bmp.Canvas()->Pixel(0, 2);
  int n = 0;
  for (int x = 0; x < 200; ++x) {
    const TColor p = bmp.Canvas()->Pixel(x, 2);
    if (p != last) {
      runs.push_back(n);
      n = 0;
      last = p;
    }
    ++n;
  }
  // The last run has no colour change after it and may be cut short by the bitmap's edge, which is
  // why the caller compares only the leading runs.
  runs.push_back(n);
  return runs;
}

struct StyleCase {
  TPenStyle style;
  int width;
  std::vector<int> runs;  // starting with ink
};

class PenStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PenStyles, PatternRunsOnOneLineAndAcrossSegments) {
  const StyleCase& c = GetParam();
  // Cuts the measured runs to the number expected. If fewer came out, resize fills up with zeros,
  // which match no expected length, so the comparison still fails.
  auto prefix = [&](std::vector<int> r) {
    r.resize(c.runs.size());
    return r;
  };
  EXPECT_EQ(prefix(Runs(c.style, c.width, [](TCanvas& cv) { cv.MoveTo(0, 2); cv.LineTo(200, 2); })), c.runs);
  // The pattern carries on over the joints of a polyline and of chained LineTo calls.
  EXPECT_EQ(prefix(Runs(c.style, c.width, [](TCanvas& cv) {
              // The joints at 7 and 20 fall inside the first dash (0 to 17) and the first gap (18
              // to 23) of psDash. A pattern restarted at 7 would stretch the first dash to 7 + 18
              // = 25 pixels.
              cv.Polyline(std::vector<TPoint>{{0, 2}, {7, 2}, {20, 2}, {200, 2}});
            })),
            c.runs);
  EXPECT_EQ(prefix(Runs(c.style, c.width, [](TCanvas& cv) {
              // For psDot the joint at 11 is the last pixel of a gap covering 9 to 11; a restart
              // there would shorten that gap to two pixels.
              cv.MoveTo(0, 2);
              cv.LineTo(11, 2);
              cv.LineTo(200, 2);
            })),
            c.runs);
}

// The lengths grow with the pen: psDash is 18 on and 6 off at width 1, and 36 on and 12 off at
// width 2. Solid and one-pixel inside-frame pens give a single run of the full 200 pixels.
INSTANTIATE_TEST_SUITE_P(Styles, PenStyles,
                         ::testing::Values(StyleCase{psDash, 1, {18, 6, 18, 6}}, StyleCase{psDot, 1, {3, 3, 3, 3}},
                                           StyleCase{psDashDot, 1, {9, 6, 3, 6, 9}},
                                           StyleCase{psDashDotDot, 1, {9, 3, 3, 3, 3, 3, 9}},
                                           StyleCase{psAlternate, 1, {1, 1, 1, 1}},
                                           StyleCase{psDash, 2, {36, 12, 36}}, StyleCase{psSolid, 1, {200}},
                                           StyleCase{psInsideFrame, 1, {200}}));

TEST(Canvas, StarIsFilledEvenOddWithAnEmptyCentre) {
  TBitmap bmp = test::WhiteBitmap(101, 101);
  TCanvas& c = *bmp.Canvas();
  Solid(c, clRed);
  c.Pen()->SetStyle(psClear);
  // A pentagram: vertices taken every second point of a regular pentagon.
  std::vector<TPoint> star;
  for (int k = 0; k < 5; ++k) {
    // The angle starts at -90 degrees, which is the top because y grows downwards, and moves 144
    // degrees per vertex. Skipping every other corner makes the edges cross. The first vertex is
    // (50, 2).
    const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
    star.push_back(Point(static_cast<int>(std::lround(50 + 48 * std::cos(a))), static_cast<int>(std::lround(50 + 48 * std::sin(a)))));
  }
  c.Polygon(star);
  // The edges go round the centre twice. The even-odd rule counts that as outside; a rule that
  // fills any nonzero winding would paint it red.
  EXPECT_EQ(c.Pixel(50, 52), clWhite);
  // Outlined (an 8-connected pen blocks a 4-connected fill), a flood fill of the empty
  // centre stays inside it.
  c.Brush()->SetStyle(bsClear);
  // The brush is clear by now, so the second Polygon call adds only black lines and leaves the red
  // tips and the white centre as they are.
  c.Pen()->SetStyle(psSolid);
  c.Polygon(star);
  EXPECT_EQ(c.Pixel(50, 52), clWhite);  // centre pentagon
  EXPECT_EQ(c.Pixel(50, 10), clRed);    // top tip
  EXPECT_EQ(c.Pixel(15, 38), clRed);    // left tip
  EXPECT_EQ(c.Pixel(50, 90), clWhite);  // between the lower tips
  // Flood fill of the empty centre stays inside it.
  c.Brush()->SetColor(clBlue);
  // fsSurface replaces the connected white pixels around the start. The white outside the star has
  // the same colour, so only the outline keeps the fill away from (0, 0).
  c.FloodFill(50, 52, clWhite, fsSurface);
  EXPECT_EQ(c.Pixel(50, 52), clBlue);
  EXPECT_EQ(c.Pixel(0, 0), clWhite);
  EXPECT_EQ(c.Pixel(50, 10), clRed);
}

// The meaning of color depends on style: with fsSurface it is the colour to replace, with fsBorder
// the colour at which the fill stops.
struct FloodCase {
  const char* name;
  TFillStyle style;
  TColor color;
  Pic expected;
};

class CanvasFlood : public ::testing::TestWithParam<FloodCase> {};

TEST_P(CanvasFlood, StopsAtTheBorder) {
  const FloodCase& c = GetParam();
  TBitmap bmp = test::WhiteBitmap(7, 5);
  TCanvas& cv = *bmp.Canvas();
  // The box takes columns 1 to 5 and rows 0 to 4, so its inside is columns 2 to 4 of rows 1 to 3,
  // which holds the start pixel (2, 2).
  cv.Rectangle(1, 0, 6, 5);  // a box of black
  cv.SetPixel(3, 2, clRed);  // an island inside
  cv.SetPixel(0, 0, clRed);  // outside, touching only diagonally
  Solid(cv, clBlue);
  cv.FloodFill(2, 2, c.color, c.style);
  EXPECT_EQ(Art(bmp), c.expected) << c.name;
}

// The red island tells the two styles apart: a surface fill of white goes round it, while a border
// fill stops only at black and paints over it. In the third case the start pixel is white and not
// the red asked for, so the fill must not begin at all.
INSTANTIATE_TEST_SUITE_P(
    Fills, CanvasFlood,
    ::testing::Values(FloodCase{"surface", fsSurface, clWhite, {"r#####.", ".#bbb#.", ".#brb#.", ".#bbb#.", ".#####."}},
                      FloodCase{"border", fsBorder, clBlack, {"r#####.", ".#bbb#.", ".#bbb#.", ".#bbb#.", ".#####."}},
                      FloodCase{"wrong colour does nothing", fsSurface, clRed,
                                {"r#####.", ".#...#.", ".#.r.#.", ".#...#.", ".#####."}}),
    [](const auto& info) { return std::string(info.param.style == fsSurface ? "surface" : "border") + std::to_string(info.index); });

// Every operation is masked by a clip region and drawn again in full once it is removed.
struct ClipCase {
  // One drawing operation for a 24 x 24 canvas. It has to leave some ink inside the upper-left
  // triangle, because the test rejects an operation that shows nothing there.
  const char* name;
  std::function<void(TCanvas&)> draw;
};

class CanvasClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CanvasClip, RegionMasksAndIsRemoved) {
  const ClipCase& c = GetParam();
  TBitmap full = test::WhiteBitmap(24, 24);
  c.draw(*full.Canvas());
  TBitmap clipped = test::WhiteBitmap(24, 24);
  // A pixel belongs to the triangle when its centre does, so x + y must be below 23. The largest
  // column and row are then 22, which gives the exclusive 23 in the clip rectangle checked below.
  const std::vector<TPoint> tri{{0, 0}, {24, 0}, {0, 24}};
  ASSERT_TRUE(clipped.Canvas()->SelectClipPolygon(tri));
  // The region is taken before drawing and decides in the loop which pixels may differ from white.
  // Inside it the clipped bitmap must match the unclipped one, and outside it must be untouched.
  const TRegion region = *clipped.Canvas()->ClipRegion();
  EXPECT_EQ(clipped.Canvas()->ClipRect(), Rect(0, 0, 23, 23));
  c.draw(*clipped.Canvas());
  int inside = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const TColor got = clipped.Canvas()->Pixel(x, y);
      if (region.Contains(x, y)) {
        EXPECT_EQ(got, full.Canvas()->Pixel(x, y)) << c.name << " at " << x << "," << y;
        // Counts painted pixels within the region, so an operation masked away completely cannot
        // pass just because nothing leaked.
        inside += got != clWhite;
      } else {
        EXPECT_EQ(got, clWhite) << c.name << " leaked at " << x << "," << y;
      }
    }
  EXPECT_GT(inside, 0) << c.name;
  clipped.Canvas()->RemoveClipRegion();
  EXPECT_FALSE(clipped.Canvas()->HasClipRegion());
  // This draws over the masked result without clearing it, so a case must complete its own partial
  // picture to the full one. A pen in xor mode would fail here, since its second pass would take
  // back the first.
  c.draw(*clipped.Canvas());
  EXPECT_EQ(Art(clipped), Art(full)) << c.name;
}

// Neighbours in a row or column differ in colour, so a copy shifted by one pixel shows. Stretched
// to 24 x 24, each source pixel becomes a 6 x 6 square.
TBitmap Checker() {
  TBitmap b(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) b.Canvas()->SetPixel(x, y, (x + y) % 2 ? clRed : clBlue);
  return b;
}

// The flood fill starts at (12, 12), which is outside the triangle as 12 + 12 is not below 23, and
// yet it must leave ink inside. The search for connected pixels therefore has to cross clipped
// ones, with only the painting masked.
INSTANTIATE_TEST_SUITE_P(
    Operations, CanvasClip,
    ::testing::Values(
        ClipCase{"fill rect", [](TCanvas& c) { Solid(c, clRed); c.FillRect(Rect(2, 2, 22, 22)); }},
        ClipCase{"rectangle", [](TCanvas& c) { Solid(c, clRed); c.Pen()->SetWidth(3); c.Rectangle(3, 3, 21, 21); }},
        ClipCase{"line", [](TCanvas& c) { c.MoveTo(0, 12); c.LineTo(24, 12); c.LineTo(0, 0); }},
        ClipCase{"thick line", [](TCanvas& c) { c.Pen()->SetWidth(4); c.MoveTo(0, 12); c.LineTo(24, 3); }},
        ClipCase{"polygon", [](TCanvas& c) { Solid(c, clRed); c.Polygon(std::vector<TPoint>{{2, 2}, {22, 5}, {10, 22}}); }},
        ClipCase{"ellipse", [](TCanvas& c) { Solid(c, clRed); c.Ellipse(1, 1, 23, 23); }},
        ClipCase{"pie", [](TCanvas& c) { Solid(c, clRed); c.Pie(1, 1, 23, 23, 23, 12, 12, 23); }},
        ClipCase{"pixel", [](TCanvas& c) { c.SetPixel(5, 5, clRed); c.SetPixel(20, 20, clRed); }},
        ClipCase{"flood fill", [](TCanvas& c) { Solid(c, clBlue); c.FloodFill(12, 12, clWhite, fsSurface); }},
        ClipCase{"hatch", [](TCanvas& c) { c.Brush()->SetStyle(bsDiagCross); c.Brush()->SetColor(clBlue); c.FillRect(Rect(0, 0, 24, 24)); }},
        ClipCase{"stretch draw", [](TCanvas& c) { c.StretchDraw(Rect(0, 0, 24, 24), Checker()); }},
        ClipCase{"copy rect", [](TCanvas& c) {
                   // The source bitmap must live until CopyRect has read it, so it is a local of
                   // the case. The target ends at (7, 7), inside the triangle, so here the clip
                   // has to let a whole copy through.
                   TBitmap src = Checker();
                   c.CopyRect(Rect(4, 4, 8, 8), *src.Canvas(), Rect(0, 0, 4, 4));
                 }}),
    [](const auto& info) {
      // The same renaming as CaseName, repeated because that function takes the parameters of a
      // DrawCase.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Coordinates anywhere in the int range are clipped, not walked.
TEST(Canvas, FarOutsideCoordinates) {
  TBitmap bmp = test::WhiteBitmap(10, 10);
  TCanvas& c = *bmp.Canvas();
  // The two ends are 4 billion pixels apart, more than an int can hold, so the line's length has
  // to be worked out in a wider type.
  c.MoveTo(-2000000000, 5);
  c.LineTo(2000000000, 5);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(c.Pixel(x, 5), clBlack);
  EXPECT_EQ(test::CountColor(bmp, clBlack), 10);
  // A steep line crossing the bitmap: the same pixels as its clipped middle.
  c.MoveTo(INT32_MIN, INT32_MIN);
  // Both coordinates grow together, so the line has to pass through the pixels with x equal to y
  // after clipping, without drifting by rounding over the huge distance.
  c.LineTo(INT32_MAX, INT32_MAX);
  EXPECT_EQ(c.Pixel(3, 3), clBlack);
  EXPECT_EQ(c.Pixel(8, 8), clBlack);
  // Half of this width is 500000 pixels, so the band around y = 0 covers the whole bitmap and all
  // 100 pixels turn black.
  c.Pen()->SetWidth(1000000);
  c.MoveTo(INT32_MIN, 0);
  c.LineTo(INT32_MAX, 0);
  EXPECT_EQ(test::CountColor(bmp, clBlack), 100);

  TBitmap b2 = test::WhiteBitmap(10, 10);
  Solid(*b2.Canvas(), clRed);
  b2.Canvas()->Pen()->SetStyle(psClear);
  // This is the half of the int range where x is greater than y, so the top right corner (9, 0) is
  // inside and the bottom left (0, 9) is not.
  b2.Canvas()->Polygon(std::vector<TPoint>{{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}});
  EXPECT_EQ(b2.Canvas()->Pixel(9, 0), clRed);
  EXPECT_EQ(b2.Canvas()->Pixel(0, 9), clWhite);
  // The box's centre lies next to the origin, so the small bitmap is deep inside the ellipse and
  // becomes red throughout.
  b2.Canvas()->Ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  EXPECT_EQ(test::CountColor(b2, clRed), 100);
  b2.Canvas()->Brush()->SetColor(clBlue);
  // The rectangle paints rows 0 to 4. The pie then sweeps counter-clockwise from straight down to
  // the right, which is the quarter where x and y grow from the centre near the origin, and covers
  // the remaining rows. The count of 100 needs both.
  b2.Canvas()->Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, 5);
  b2.Canvas()->Pie(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, INT32_MAX, INT32_MAX, 0);
  EXPECT_EQ(test::CountColor(b2, clBlue), 100);
}

TEST(Canvas, PixelOutsideAndClipRect) {
  TBitmap bmp = test::WhiteBitmap(4, 3);
  TCanvas& c = *bmp.Canvas();
  // Reading outside the bitmap gives -1, which is none of the colours, so a caller can tell it
  // from black (0).
  EXPECT_EQ(c.Pixel(4, 0), -1);
  EXPECT_EQ(c.Pixel(0, -1), -1);
  c.SetPixel(-1, 0, clRed);  // harmless
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 4, 3));
  // The clip rectangle is cut to the bitmap: right goes from 10 to 4 and bottom from 10 to 3.
  c.SelectClipRect(Rect(1, 1, 10, 10));
  EXPECT_EQ(c.ClipRect(), Rect(1, 1, 4, 3));
  // A canvas without a bitmap accepts drawing calls and paints nothing. Reading a pixel gives -1,
  // as outside a bitmap.
  TCanvas detached;
  detached.LineTo(5, 5);
  detached.Rectangle(0, 0, 5, 5);
  EXPECT_EQ(detached.Pixel(0, 0), -1);
}

// dest may have left greater than right, which mirrors the copy, and either rectangle may reach
// beyond its bitmap.
struct CopyCase {
  const char* name;
  TRect dest, src;
  Pic expected;
};

class CanvasCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CanvasCopy, CopiesStretchesAndMirrors) {
  const CopyCase& c = GetParam();
  // The source picture is "r#." over "..b". It has no symmetry, so a flip or a shift in either
  // direction changes the result.
  TBitmap src = test::WhiteBitmap(3, 2);
  src.Canvas()->SetPixel(0, 0, clRed);
  src.Canvas()->SetPixel(2, 1, clBlue);
  src.Canvas()->SetPixel(1, 0, clBlack);
  for (TPixelFormat pf : {pf24bit, pf32bit}) {
    TBitmap dst = test::WhiteBitmap(6, 4, pf);
    dst.Canvas()->CopyRect(c.dest, *src.Canvas(), c.src);
    EXPECT_EQ(Art(dst), c.expected) << c.name;
  }
}

// For "off the source", source columns 1 to 3 go to target columns 0 to 2, so the blue pixel at
// (2, 1) lands on (1, 0), and the places with no source pixel stay white. For "partly off the
// target", the first row and column fall away, and (2, 1) lands on (1, 0) again.
INSTANTIATE_TEST_SUITE_P(
    Copies, CanvasCopy,
    ::testing::Values(CopyCase{"same size", Rect(1, 1, 4, 3), Rect(0, 0, 3, 2), {"......", ".r#...", "...b..", "......"}},
                      CopyCase{"double", Rect(0, 0, 6, 4), Rect(0, 0, 3, 2), {"rr##..", "rr##..", "....bb", "....bb"}},
                      CopyCase{"mirrored", Rect(3, 0, 0, 2), Rect(0, 0, 3, 2), {".#r...", "b.....", "......", "......"}},
                      CopyCase{"off the source", Rect(0, 0, 3, 2), Rect(1, 1, 4, 3), {".b....", "......", "......", "......"}},
                      CopyCase{"partly off the target", Rect(-1, -1, 2, 1), Rect(0, 0, 3, 2), {".b....", "......", "......", "......"}}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST(Canvas, CopyRectOntoItselfUsesTheOriginalPixels) {
  TBitmap bmp = test::WhiteBitmap(4, 1);
  bmp.Canvas()->SetPixel(0, 0, clRed);
  bmp.Canvas()->SetPixel(1, 0, clBlue);
  // The source and target overlap in columns 1 and 2. Copying in place from left to right would
  // carry the red along and give "rrrr"; the expected "rrb." needs the source pixels as they were
  // before the call.
  bmp.Canvas()->CopyRect(Rect(1, 0, 4, 1), *bmp.Canvas(), Rect(0, 0, 3, 1));
  EXPECT_EQ(Art(bmp), Pic{"rrb."});
}

// ---- polylines through dense columns ----

// Draws `pts` with the pen `setup` gives, once with column runs and once segment by segment,
// and tells whether every byte of the two bitmaps agrees.
bool RunsPaintLikeSegments(const std::vector<TPoint>& pts, const std::function<void(TCanvas&)>& setup,
                           TPixelFormat pf, bool clipped, std::string* where) {
  // The two bitmaps start equal, and only the switch below differs between them. Index 0 is
  // painted with column runs, index 1 without.
  TBitmap bmp[2] = {test::WhiteBitmap(61, 47, pf), test::WhiteBitmap(61, 47, pf)};
  for (int k = 0; k < 2; ++k) {
    TCanvas& c = *bmp[k].Canvas();
    c.Pen()->SetColor(clRed);
    setup(c);
    // The clip polygon has corners beyond the bitmap on several sides, so the region's edge and
    // the bitmap's edge both cut the line.
    if (clipped) c.SelectClipPolygon(std::vector<TPoint>{{5, -3}, {70, 20}, {30, 52}, {-4, 30}});
    SetPolylineColumnRuns(k == 0);
    c.Polyline(pts);
    // The switch is a free function and not a setting of this canvas, so it is turned on again
    // before any other drawing relies on it.
    SetPolylineColumnRuns(true);
  }
  // The comparison covers the raw bytes of 61 pixels and so includes the fourth byte of 32-bit
  // pixels. It leaves out the padding: a 24-bit row has 183 bytes of pixels, padded to 184. The
  // pixel loop inside only looks for a place to report.
  for (int y = 0; y < 47; ++y)
    if (std::memcmp(bmp[0].ScanLine(y), bmp[1].ScanLine(y), static_cast<size_t>(61 * bmp[0].BytesPerPixel())) != 0) {
      for (int x = 0; x < 61; ++x)
        if (bmp[0].Canvas()->Pixel(x, y) != bmp[1].Canvas()->Pixel(x, y)) {
          *where = std::to_string(x) + "," + std::to_string(y);
          break;
        }
      return false;
    }
  return true;
}

TEST(CanvasPolyline, ColumnRunsPaintWhatTheSegmentsPaint) {
  struct Pen {
    const char* name;
    std::function<void(TCanvas&)> setup;
  };
  // The first two take the column runs; the others must keep the segment walk (a wider pen
  // has joints, a dash carries its pattern on, xor paints a pixel twice back to white).
  const Pen pens[] = {
      {"solid", [](TCanvas&) {}},
      {"width 0", [](TCanvas& c) { c.Pen()->SetWidth(0); }},
      {"width 2", [](TCanvas& c) { c.Pen()->SetWidth(2); }},
      {"dot", [](TCanvas& c) { c.Pen()->SetStyle(psDot); }},
      {"xor", [](TCanvas& c) { c.Pen()->SetMode(pmXor); }},
  };
  const std::vector<std::vector<TPoint>> fixed = {
      {{20, 0}, {20, 5}, {20, 5}, {30, 9}},                 // a run up, then flat
      {{20, 10}, {20, 30}, {20, 50}, {20, 60}},             // a run ending on its extreme
      {{20, 10}, {20, 60}, {20, 30}, {20, 40}, {25, 40}},   // a run turning back
      {{20, 40}, {20, 45}, {20, 44}, {20, 5}},              // a run ending below its start
      {{20, 40}, {20, 40}, {20, 40}},                       // all one point
      {{20, -50}, {20, 500}, {20, -70}, {60, 20}},          // a run through the whole column
      {{-3, 10}, {-3, 20}, {-3, 30}, {5, 5}},               // a run left of the bitmap
      {{61, 10}, {61, 2}, {61, 30}, {40, 40}},              // ... and right of it
      {{10, 10}, {10, 11}, {11, 11}, {11, 12}, {11, 13}},   // short runs
  };
  // The fixed seed makes the random polylines the same on each run with the same library, so a
  // reported case number can be found again.
  std::mt19937 rng(4242);
  const auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::vector<TPoint>> random;
  for (int round = 0; round < 120; ++round) {
    std::vector<TPoint> pts;
    // The four kinds take turns, which gives 30 polylines of each over 120 rounds.
    const int kind = round % 4;
    int x = num(-5, 20);
    for (int i = 0, n = num(2, 600); i < n; ++i) {
      if (kind == 0) {  // a dense series: many points per column, wandering up and down
        // x moves on for about one point in ten and otherwise stays, which builds the long
        // vertical runs this test is about.
        if (num(0, 9) == 0) x += num(1, 3);
        pts.push_back({x, num(-15, 60)});
      } else if (kind == 1) {  // scattered points, few runs
        pts.push_back({num(-20, 80), num(-20, 70)});
      } else if (kind == 2) {  // runs far off the bitmap, and huge jumps
        // x changes for about one point in six, and a quarter of those changes may go anywhere up
        // to two billion. Since it stays put in between, runs also form in columns far outside the
        // bitmap.
        if (num(0, 5) == 0) x = num(0, 3) == 0 ? num(-2000000000, 2000000000) : num(-10, 70);
        const int y = num(0, 7) == 0 ? (num(0, 1) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min())
                                     : num(-100000, 100000);
        pts.push_back({x, y});
      } else {  // runs across the plot's columns, as a large table gives them
        // Seven points share each column, starting at -2. The longest series, with 600 points,
        // goes on to column 83, past the right edge at 61.
        x = -2 + i / 7;
        pts.push_back({x, 23 + num(-30, 30)});
      }
    }
    random.push_back(std::move(pts));
  }
  for (const Pen& pen : pens)
    for (TPixelFormat pf : {pf24bit, pf32bit})
      for (bool clipped : {false, true}) {
        std::string where;
        for (size_t i = 0; i < fixed.size(); ++i)
          EXPECT_TRUE(RunsPaintLikeSegments(fixed[i], pen.setup, pf, clipped, &where))
              << pen.name << ", fixed case " << i << (clipped ? ", clipped" : "") << ": differs at " << where;
        // The random cases stop at the first difference, as one is enough to study, while the
        // fixed ones above are all tried and reported.
        for (size_t i = 0; i < random.size(); ++i)
          ASSERT_TRUE(RunsPaintLikeSegments(random[i], pen.setup, pf, clipped, &where))
              << pen.name << ", random case " << i << (clipped ? ", clipped" : "") << ": differs at " << where;
      }
}

// A scene drawn on a 24-bit and a 32-bit bitmap gives the same pixels.
TEST(Canvas, SameSceneOn24And32Bits) {
  // The later steps depend on the earlier ones, because the flood fill at the end stops wherever
  // the shapes have left something other than white. One outline pixel that differs between the
  // two layouts could therefore change a large area.
  auto scene = [](TCanvas& c) {
    Solid(c, clYellow);
    c.Pen()->SetWidth(3);
    c.Rectangle(5, 5, 60, 40);
    c.Brush()->SetStyle(bsCross);
    c.Brush()->SetColor(clNavy);
    c.Ellipse(20, 10, 90, 70);
    c.Pen()->SetStyle(psDashDot);
    c.Pen()->SetWidth(1);
    c.Polyline(std::vector<TPoint>{{0, 79}, {50, 0}, {99, 79}});
    Solid(c, clTeal);
    c.Pie(40, 30, 95, 75, 95, 0, 40, 30);
    c.Brush()->SetColor(clFuchsia);
    c.FloodFill(2, 2, clWhite, fsSurface);
  };
  TBitmap a = test::WhiteBitmap(100, 80, pf24bit), b = test::WhiteBitmap(100, 80, pf32bit);
  scene(*a.Canvas());
  scene(*b.Canvas());
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(a.Canvas()->Pixel(x, y), b.Canvas()->Pixel(x, y)) << x << "," << y;
}

// ---- pies scanned by rows ----

// The per-pixel wedge test pies were drawn with: every pixel centre of the span asked in turn.
std::vector<int64_t> PerPixelWedge(const raster::Sweep& sw, int64_t vy, int64_t cx2, int64_t a, int64_t b) {
  // The result is pairs of a start and an exclusive end: if only pixels 3 and 4 of the span 2 to 7
  // are inside, it is {3, 5}. An empty or reversed span gives no pairs.
  std::vector<int64_t> runs;
  bool open = false;
  for (int64_t x = a; x < b; ++x) {
    // Coordinates are doubled so that pixel centres stay whole numbers: the centre x + 0.5 becomes
    // 2 * x + 1, and cx2 is twice the wedge's centre. vy comes already doubled and relative to the
    // centre.
    const bool in = sw.Contains(2 * x + 1 - cx2, vy);
    if (in && !open) runs.push_back(x);
    if (!in && open) runs.push_back(x);
    open = in;
  }
  // A run that is still open at the end of the span is closed at b, so the list has an even
  // length.
  if (open) runs.push_back(b);
  return runs;
}

// Radials for random tests: every octant, the axes and diagonals exactly, zero, and huge.
TPoint RandomRadial(std::mt19937& rng, TPoint centre) {
  const auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Three of the six values fall to the default, so about half of the radials are ordinary nearby
  // points and the rest are special cases.
  switch (num(0, 5)) {
    case 0: {  // along an axis or a diagonal
      // The two tables are read with the same index and give the eight directions: index 1 is (1,
      // 1), index 4 is (-1, 0). k sets the distance from the centre.
      const int k = num(1, 40), dx[] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
      const int o = num(0, 7);
      return {centre.X + dx[o] * k, centre.Y + dy[o] * k};
    }
    case 1: return centre;  // a zero radial: the full turn
    case 2: return {num(0, 1) ? INT32_MAX : INT32_MIN, num(-2000000000, 2000000000)};
    default: return {centre.X + num(-60, 60), centre.Y + num(-60, 60)};
  }
}

TEST(CanvasPie, WedgeRunsAreThePixelsThePerPixelTestFinds) {
  std::mt19937 rng(9090);
  const auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 4000; ++round) {
    // The doubled centre may be odd, which puts it in the middle of a pixel. Halving then rounds
    // towards zero: cx2 = 5 gives c.X = 2, and a radial at c has the part 2 * 2 - 5 = -1. Only
    // even centres give an exactly zero radial.
    const int64_t cx2 = num(-41, 41), cy2 = num(-41, 41);
    const TPoint c{static_cast<int>(cx2 / 2), static_cast<int>(cy2 / 2)};
    const TPoint p = RandomRadial(rng, c);
    // Equal radials now and then, and opposite ones.
    const int kind = num(0, 9);
    // The opposite of p is 2 * c - p. For p at the end of the int range that no longer fits an
    // int, so it is worked out in 64 bits and clamped.
    const TPoint opposite{raster::ClampToInt(2 * int64_t{c.X} - p.X), raster::ClampToInt(2 * int64_t{c.Y} - p.Y)};
    const TPoint q = kind == 0 ? p : kind == 1 ? opposite : RandomRadial(rng, c);
    // Both vectors are doubled and relative to the centre. The y part is subtracted the other way
    // round so that up is positive, the same sense as vy in the rows below.
    const raster::Sweep sw(2 * int64_t{p.X} - cx2, cy2 - 2 * int64_t{p.Y}, 2 * int64_t{q.X} - cx2,
                           cy2 - 2 * int64_t{q.Y});
    for (int row = 0; row < 8; ++row) {
      const int64_t vy = num(-50, 50);
      // The span's length runs from -2 to 90, so empty and reversed spans are tried too.
      const int64_t a = num(-60, 60), b = a + num(-2, 90);
      // There is room for two pairs: a wedge of more than half a turn can leave a gap in the
      // middle of a row, with a run on each side.
      int64_t runs[4];
      const int n = sw.Runs(vy, cx2, a, b, runs);
      // n counts runs and not numbers, so 2 * n values are compared with the list of the per-pixel
      // test.
      ASSERT_EQ(std::vector<int64_t>(runs, runs + 2 * n), PerPixelWedge(sw, vy, cx2, a, b))
          << "radials " << p.X << "," << p.Y << " / " << q.X << "," << q.Y << " centre*2 " << cx2 << "," << cy2
          << " row " << vy << " span " << a << ".." << b;
    }
  }
}

// A pie drawn by the canvas against the same pie put together from its parts: the ellipse
// with the same pen and brush, each pixel kept only where its centre passes the per-pixel
// wedge test, then the two radials drawn as lines from the centre with their end pixel.
TEST(CanvasPie, RowScanPaintsWhatThePerPixelTestPaints) {
  std::mt19937 rng(777);
  const auto num = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  constexpr int kW = 47, kH = 39;
  for (int round = 0; round < 1500; ++round) {
    // Boxes of odd, even and one- or two-pixel sizes, some off the bitmap, some reversed.
    const int l = num(-20, 40), t = num(-20, 30);
    // One side in four is held to one or two pixels, where an ellipse has hardly any inside and
    // rounding matters most.
    const int bw = num(0, 3) == 0 ? num(1, 2) : num(1, 60), bh = num(0, 3) == 0 ? num(1, 2) : num(1, 50);
    TRect box{l, t, l + bw, t + bh};
    // The sum is made in 64 bits before halving. This point only serves to place the radials
    // around the box; the wedge test below works from the doubled centre.
    const TPoint c{static_cast<int>((int64_t{box.Left} + box.Right) / 2),
                   static_cast<int>((int64_t{box.Top} + box.Bottom) / 2)};
    // At least one pie in ten has equal radials, which means the full turn and no radial lines.
    const TPoint p = RandomRadial(rng, c), q = num(0, 9) == 0 ? p : RandomRadial(rng, c);
    const int width = num(0, 2) == 0 ? 1 : num(1, 4);
    // A fifth of the pens are clear, and a fifth of the others are inside-frame. The rest are
    // solid.
    const TPenStyle style = num(0, 4) == 0 ? psClear : num(0, 4) == 0 ? psInsideFrame : psSolid;
    const bool clipped = num(0, 3) == 0;
    const TPixelFormat pf = round % 2 ? pf32bit : pf24bit;
    auto setup = [&](TCanvas& cv) {
      Solid(cv, clRed);
      cv.Pen()->SetWidth(width);
      cv.Pen()->SetStyle(style);
      if (clipped) cv.SelectClipPolygon(std::vector<TPoint>{{3, -5}, {50, 10}, {30, 45}, {-6, 25}});
    };
    TBitmap drawn = test::WhiteBitmap(kW, kH, pf), built = test::WhiteBitmap(kW, kH, pf);
    setup(*drawn.Canvas());
    setup(*built.Canvas());
    // The swap comes after the radials are chosen but does not move the centre, which depends only
    // on the sum of left and right. Pie and Ellipse both receive the swapped box; b puts the sides
    // in order again for the geometry.
    if (num(0, 1)) std::swap(box.Left, box.Right);
    drawn.Canvas()->Pie(box.Left, box.Top, box.Right, box.Bottom, p.X, p.Y, q.X, q.Y);
    // The parts.
    TCanvas& r = *built.Canvas();
    r.Ellipse(box);
    const TRect b = Rect(std::min(box.Left, box.Right), box.Top, std::max(box.Left, box.Right), box.Bottom);
    const int64_t cx2 = int64_t{b.Left} + b.Right, cy2 = int64_t{b.Top} + b.Bottom;
    const raster::Sweep sw(2 * int64_t{p.X} - cx2, cy2 - 2 * int64_t{p.Y}, 2 * int64_t{q.X} - cx2,
                           cy2 - 2 * int64_t{q.Y});
    // Taking the pixels outside the wedge back to white needs no clip, since what lies outside the
    // region was not painted and is white already.
    r.RemoveClipRegion();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (!sw.Contains(2 * x + 1 - cx2, cy2 - 2 * y - 1)) r.SetPixel(x, y, clWhite);
    // The clip has to be back before the radials, which must be masked as in the real pie. They
    // come after the erasing because a line along the wedge's edge also inks pixels outside it.
    if (clipped) r.SelectClipPolygon(std::vector<TPoint>{{3, -5}, {50, 10}, {30, 45}, {-6, 25}});
    // A clear pen draws no radials, and neither does a full turn, whose outline is just the
    // ellipse.
    if (style != psClear && !sw.full) {
      // The pixel holding the centre: a box from 0 to 8 has cx2 = 8 and gives floor(7 / 2) = 3.
      // Plain division would round negative values the other way: cx2 = -4 needs -3, but -5 / 2 is
      // -2 in C++.
      const TPoint centre{static_cast<int>(raster::FloorDiv(cx2 - 1, 2)), static_cast<int>(raster::FloorDiv(cy2 - 1, 2))};
      for (const TPoint& e : {raster::RadialEnd(b, p.X, p.Y), raster::RadialEnd(b, q.X, q.Y)}) {
        r.MoveTo(centre.X, centre.Y);
        r.LineTo(e.X, e.Y);
        // LineTo leaves out the end pixel, so a second line one pixel long starts at e and inks
        // it.
        r.MoveTo(e.X, e.Y);
        r.LineTo(e.X + 1, e.Y);
      }
    }
    for (int y = 0; y < kH; ++y)
      ASSERT_EQ(std::memcmp(drawn.ScanLine(y), built.ScanLine(y), static_cast<size_t>(kW) * drawn.BytesPerPixel()), 0)
          << "round " << round << " box " << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom
          << " radials " << p.X << "," << p.Y << " / " << q.X << "," << q.Y << " width " << width << " style "
          << int(style) << (clipped ? " clipped" : "") << ": row " << y << "\n"
          << ::testing::PrintToString(Art(drawn)) << "\n" << ::testing::PrintToString(Art(built));
  }
}

// ---- copy modes ----

struct CopyModeCase {
  const char* name;
  TCopyMode mode;
  // Gives the expected colour from the brush p, the source s and the old target d. It may leave
  // bits set above the lowest 24, which the test masks off.
  uint32_t (*expected)(uint32_t p, uint32_t s, uint32_t d);
};

class CanvasCopyMode : public ::testing::TestWithParam<CopyModeCase> {};

// Every mode on a few source / destination pairs, with the brush as pattern, on both row
// layouts; a same-size copy, a mirrored stretch and a bitmap's Draw all take the mode.
TEST_P(CanvasCopyMode, CombinesSourceDestinationAndBrushPerByte) {
  const CopyModeCase& c = GetParam();
  const TColor src[] = {0x000000, 0xFFFFFF, 0x12F0A5, 0x5A3C0F, 0xC3C3C3};
  const TColor dst[] = {0xFFFFFF, 0x000000, 0xA50F3C, 0x33CC99, 0x0F5AF0};
  const TColor brush = 0x0FF00F;
  for (TPixelFormat spf : {pf24bit, pf32bit})
    for (TPixelFormat dpf : {pf24bit, pf32bit})
      for (int how = 0; how < 3; ++how) {
        // The second way of copying doubles the width, so its target has 10 pixels instead of 5.
        TBitmap s(5, 1, spf), d(how == 1 ? 10 : 5, 1, dpf);
        for (int x = 0; x < 5; ++x) s.Canvas()->SetPixel(x, 0, src[x]);
        // In the doubled target two neighbours share one starting colour, so that both pixels made
        // from one source pixel are combined with the same old value.
        for (int x = 0; x < d.Width(); ++x) d.Canvas()->SetPixel(x, 0, dst[how == 1 ? x / 2 : x]);
        TCanvas& cv = *d.Canvas();
        cv.Brush()->SetColor(brush);
        // The mode belongs to the target's canvas and has to be set before the copy. The source
        // canvas keeps its own.
        cv.SetCopyMode(c.mode);
        if (how == 0) cv.CopyRect(Rect(0, 0, 5, 1), *s.Canvas(), Rect(0, 0, 5, 1));
        if (how == 1) cv.CopyRect(Rect(10, 0, 0, 1), *s.Canvas(), Rect(0, 0, 5, 1));  // doubled, mirrored
        if (how == 2) cv.Draw(0, 0, s);
        for (int x = 0; x < d.Width(); ++x) {
          // The doubled copy is also mirrored, so the source index counts down from 4: target
          // pixels 0 and 1 come from source pixel 4, and 8 and 9 from source pixel 0.
          const int k = how == 1 ? x / 2 : x, sk = how == 1 ? 4 - x / 2 : x;
          // The mask is needed for the modes that invert: ~0x12F0A5 is 0xFFED0F5A in 32 bits, and
          // only 0xED0F5A is the colour.
          EXPECT_EQ(cv.Pixel(x, 0), static_cast<TColor>(c.expected(brush, src[sk], dst[k]) & 0xFFFFFF))
              << c.name << " pixel " << x << " copy " << how << " source " << (spf == pf32bit ? 32 : 24) << " bit, target "
              << (dpf == pf32bit ? 32 : 24) << " bit";
        }
      }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CanvasCopyMode,
    ::testing::Values(CopyModeCase{"SrcCopy", cmSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return s; }},
                      CopyModeCase{"SrcAnd", cmSrcAnd, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
                      CopyModeCase{"SrcPaint", cmSrcPaint, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
                      CopyModeCase{"SrcInvert", cmSrcInvert, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
                      CopyModeCase{"SrcErase", cmSrcErase, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
                      CopyModeCase{"NotSrcCopy", cmNotSrcCopy, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
                      CopyModeCase{"NotSrcErase", cmNotSrcErase, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
                      CopyModeCase{"MergeCopy", cmMergeCopy, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
                      CopyModeCase{"MergePaint", cmMergePaint, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
                      CopyModeCase{"PatCopy", cmPatCopy, [](uint32_t p, uint32_t, uint32_t) { return p; }},
                      CopyModeCase{"PatPaint", cmPatPaint, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
                      CopyModeCase{"PatInvert", cmPatInvert, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
                      CopyModeCase{"DstInvert", cmDstInvert, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
                      CopyModeCase{"Blackness", cmBlackness, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
                      CopyModeCase{"Whiteness", cmWhiteness, [](uint32_t, uint32_t, uint32_t) { return ~0u; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasCopyMode, PatternIsTheBrushBitmapAndTheModeStaysInsideTheClip) {
  TBitmap tile = test::WhiteBitmap(2, 1);
  tile.Canvas()->SetPixel(1, 0, clBlue);
  TBitmap src = test::WhiteBitmap(6, 2), dst = test::WhiteBitmap(6, 2, pf32bit);
  TCanvas& c = *dst.Canvas();
  // The tile is white then blue and repeats from the target's column 0, not from the clip's left
  // edge: column 1 shows the tile's second pixel, so the blue falls on columns 1, 3 and 5.
  c.Brush()->SetBitmap(&tile);
  c.SetCopyMode(cmPatCopy);
  // The clip leaves columns 1 to 5 of row 0. Row 1 must stay white although the copy covers it and
  // the pattern would paint it.
  c.SelectClipRect(Rect(1, 0, 6, 1));
  c.CopyRect(Rect(0, 0, 6, 2), *src.Canvas(), Rect(0, 0, 6, 2));
  EXPECT_EQ(Art(dst), (Pic{".b.b.b", "......"}));
  EXPECT_EQ(c.CopyMode(), cmPatCopy);
  EXPECT_EQ(TCanvas().CopyMode(), cmSrcCopy);
}

// ---- styled pens on curves ----

// The pixels of a bitmap in a colour other than white, as a set of indexes.
std::vector<int> Inked(TBitmap& bmp) {
  // The index is y * width + x, and the loops visit it in rising order. The result is therefore
  // sorted, which Subset needs.
  std::vector<int> out;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) != clWhite) out.push_back(y * bmp.Width() + x);
  return out;
}

// std::includes works on sorted ranges only; lists from Inked meet that.
bool Subset(const std::vector<int>& a, const std::vector<int>& b) { return std::includes(b.begin(), b.end(), a.begin(), a.end()); }

// Ink steps of a pattern over `steps` pixels from its start.
int OnSteps(const std::vector<int>& lengths, int64_t steps) {
  int n = 0;
  // k is the current entry of the pattern and left the steps that remain in it. Even entries are
  // ink. With {3, 3} and 7 steps, steps 0 to 2 and step 6 are ink, which gives 4.
  for (int64_t i = 0, k = 0, left = lengths[0]; i < steps; ++i) {
    n += k % 2 == 0;
    if (--left == 0) {
      k = (k + 1) % static_cast<int64_t>(lengths.size());
      left = lengths[static_cast<size_t>(k)];
    }
  }
  return n;
}

// The lengths describe a pen of width 1, so tests with wider pens use only the style and not these
// numbers.
struct CurveStyle {
  TPenStyle style;
  std::vector<int> lengths;  // on, off, on, ... of a one-pixel pen
};

// The same run lengths that the straight-line tests above expect, so curves and lines are held to
// one set of patterns.
const CurveStyle kCurveStyles[] = {{psDash, {18, 6}},        {psDot, {3, 3}},
                                   {psDashDot, {9, 6, 3, 6}}, {psDashDotDot, {9, 3, 3, 3, 3, 3}},
                                   {psAlternate, {1, 1}}};

using CurveDraw = std::function<void(TCanvas&)>;

// The pen is set before draw runs, and the brush is left clear, so what Inked finds later is the
// outline alone.
TBitmap DrawCurve(const CurveDraw& draw, TPenStyle style, int width, int w = 120, int h = 90) {
  TBitmap bmp = test::WhiteBitmap(w, h);
  bmp.Canvas()->Pen()->SetStyle(style);
  bmp.Canvas()->Pen()->SetWidth(width);
  draw(*bmp.Canvas());
  return bmp;
}

// A one-pixel styled outline paints a part of the solid outline's pixels: one pattern step
// per outline pixel, so as many pixels as the pattern has ink steps over the whole outline.
TEST(CanvasStyledCurves, EllipseOutlineWalksThePatternOnePixelPerStep) {
  const CurveDraw ellipses[] = {
      [](TCanvas& c) { c.Ellipse(3, 4, 110, 80); },
      [](TCanvas& c) { c.Ellipse(10, 10, 11, 60); },   // one column
      [](TCanvas& c) { c.Ellipse(2, 40, 118, 43); },   // flat: rows with long runs
      [](TCanvas& c) { c.Ellipse(20, 5, 71, 86); },    // odd sizes
      [](TCanvas& c) { c.Ellipse(-40, -30, 60, 50); },  // partly off the bitmap
  };
  for (size_t i = 0; i < std::size(ellipses); ++i) {
    TBitmap solid = DrawCurve(ellipses[i], psSolid, 1);
    // The solid outline serves twice: as the set of pixels a styled pen may touch, and, through
    // its size, as the number of pattern steps.
    const std::vector<int> all = Inked(solid);
    for (const CurveStyle& st : kCurveStyles) {
      TBitmap styled = DrawCurve(ellipses[i], st.style, 1);
      const std::vector<int> some = Inked(styled);
      EXPECT_TRUE(Subset(some, all)) << "ellipse " << i << " style " << int(st.style);
      // The last ellipse is partly off the bitmap. The pattern also advances over the pixels that
      // cannot be seen, so counting the visible ones says nothing about the number of steps.
      if (i != 4) {
        EXPECT_EQ(static_cast<int>(some.size()), OnSteps(st.lengths, static_cast<int64_t>(all.size())))
            << "ellipse " << i << " style " << int(st.style);
      }
    }
  }
}

// Where an outline runs along a row, its runs are the straight pattern's: the flat top of a
// wide ellipse shows whole dashes and gaps of the line lengths.
TEST(CanvasStyledCurves, PatternAlongAFlatStretchIsTheLinePattern) {
  for (const CurveStyle& st : kCurveStyles) {
    // The half width is 100060 and the half height 199, so 60 pixels from the middle the curve has
    // dropped by less than a ten-thousandth of a pixel.
    TBitmap bmp = DrawCurve([](TCanvas& c) { c.Ellipse(-100000, 2, 100120, 400); }, st.style, 1, 120, 10);
    // Row 2 is the top: the whole bitmap's width lies on the outline.
    std::vector<int> runs;
    TColor last = bmp.Canvas()->Pixel(0, 2);
    int n = 0;
    for (int x = 0; x < 120; ++x) {
      const TColor p = bmp.Canvas()->Pixel(x, 2);
      if (p != last) {
        runs.push_back(n);
        n = 0;
        last = p;
      }
      ++n;
    }
    // More than three runs leaves at least two inner ones to check. The first and last are skipped
    // below because the bitmap's edge may cut them.
    ASSERT_GT(runs.size(), 3u) << int(st.style);
    // Inner runs (whole ones) are pattern lengths, in the pattern's order backwards (the path
    // runs right to left along the top).
    for (size_t k = 1; k + 1 < runs.size(); ++k)
      EXPECT_TRUE(std::find(st.lengths.begin(), st.lengths.end(), runs[k]) != st.lengths.end())
          << "style " << int(st.style) << " run " << k << " is " << runs[k];
  }
}

// A pie's styled outline stays on the solid pie's outline pixels and its radials carry the
// pattern; arcs and chords the same; each piece is what the solid pen paints, thinned.
TEST(CanvasStyledCurves, PieArcAndChordOutlinesArePatternedPartsOfTheSolidOnes) {
  const CurveDraw shapes[] = {
      [](TCanvas& c) { c.Pie(0, 0, 101, 81, 101, 40, 50, 0); },          // a quarter
      [](TCanvas& c) { c.Pie(5, 5, 115, 85, 5, 20, 115, 20); },          // more than half
      [](TCanvas& c) { c.Pie(5, 5, 115, 85, 60, 85, 90, 85); },          // a thin wedge
      [](TCanvas& c) { c.Arc(5, 5, 115, 85, 115, 5, 5, 85); },
      [](TCanvas& c) { c.Chord(5, 5, 115, 85, 115, 60, 5, 30); },
      [](TCanvas& c) { c.Pie(-50, -60, 100, 70, 100, 70, -50, 0); },     // clipped by the bitmap
  };
  // Each shape is tried with one-pixel and wider pens. Exact counts are left out, and only the
  // bounds below are checked.
  for (size_t i = 0; i < std::size(shapes); ++i)
    for (int width : {1, 2, 3}) {
      TBitmap solidBmp = DrawCurve(shapes[i], psSolid, width);
      const std::vector<int> all = Inked(solidBmp);
      for (const CurveStyle& st : kCurveStyles) {
        TBitmap styled = DrawCurve(shapes[i], st.style, width);
        const std::vector<int> some = Inked(styled);
        // Three checks together: no ink beside the solid outline, at least one gap, and more than
        // a quarter of the solid ink. The patterns ink between half and three quarters of their
        // length, so the last bound leaves room for curves and joints while still catching an
        // outline that nearly vanishes.
        EXPECT_TRUE(Subset(some, all)) << "shape " << i << " width " << width << " style " << int(st.style);
        EXPECT_LT(some.size(), all.size()) << "shape " << i << " width " << width << " style " << int(st.style);
        EXPECT_GT(some.size() * 4, all.size()) << "shape " << i << " width " << width << " style " << int(st.style);
      }
    }
  // The first radial, centre to 3 o'clock along row 40, shows the dash's runs; the pattern
  // does not restart there (it comes on from the arc and the second radial).
  TBitmap bmp = DrawCurve(shapes[0], psDash, 1);
  std::vector<int> runs;
  TColor last = bmp.Canvas()->Pixel(50, 40);
  int n = 0;
  for (int x = 50; x < 101; ++x) {
    const TColor p = bmp.Canvas()->Pixel(x, 40);
    if (p != last) {
      runs.push_back(n);
      n = 0;
      last = p;
    }
    ++n;
  }
  // With three runs or more there is at least one complete run between the cut ones at both ends.
  ASSERT_GE(runs.size(), 3u);
  for (size_t k = 1; k + 1 < runs.size(); ++k)
    EXPECT_TRUE(runs[k] == 18 || runs[k] == 6) << k << ": " << ::testing::PrintToString(runs);
  // A pattern started afresh at the centre would open with a full dash of 18 pixels.
  EXPECT_NE(runs[0], 18);
}

// A clear pen leaves only the brush; an inside-frame pen keeps a wide curve inside the box
// (not a pie: its radials end on the arc with the pen's width around their ends).
TEST(CanvasStyledCurves, ClearAndInsideFramePens) {
  const std::function<void(TCanvas&, int)> shapes[] = {
      [](TCanvas& c, int d) { c.Ellipse(10 + d, 10 + d, 100 - d, 80 - d); },
      [](TCanvas& c, int d) { c.Pie(10 + d, 10 + d, 100 - d, 80 - d, 100, 45, 55, 0); },
      [](TCanvas& c, int d) { c.Chord(10 + d, 10 + d, 100 - d, 80 - d, 100, 60, 10, 30); },
      [](TCanvas& c, int d) { c.Arc(10 + d, 10 + d, 100 - d, 80 - d, 100, 60, 10, 30); },
  };
  for (size_t i = 0; i < std::size(shapes); ++i) {
    TBitmap clear = test::WhiteBitmap(110, 90), brushOnly = test::WhiteBitmap(110, 90);
    Solid(*clear.Canvas(), clRed);
    clear.Canvas()->Pen()->SetStyle(psClear);
    clear.Canvas()->Pen()->SetWidth(3);
    shapes[i](*clear.Canvas(), 0);
    EXPECT_EQ(test::CountColor(clear, clBlack), 0) << i;
    // An arc has no inside to fill, so with a clear pen it paints nothing and all 9900 pixels stay
    // white. The other shapes still show the brush.
    if (i == 3) {
      EXPECT_EQ(test::CountColor(clear, clWhite), 110 * 90);
    }
    if (i == 1) continue;
    TBitmap inside = test::WhiteBitmap(110, 90);
    Solid(*inside.Canvas(), clRed);
    inside.Canvas()->Pen()->SetStyle(psInsideFrame);
    // A centred pen of width 5 would reach two pixels beyond the outline, enough for the check
    // below to notice.
    inside.Canvas()->Pen()->SetWidth(5);
    shapes[i](*inside.Canvas(), 0);
    EXPECT_GT(test::CountColor(inside, clBlack), 0) << i;
    // The box covers columns 10 to 99 and rows 10 to 79, and neither pen nor brush may paint
    // outside it. The count before the loop makes sure that the pen has drawn something.
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 110; ++x)
        if (x < 10 || x >= 100 || y < 10 || y >= 80) {
          ASSERT_EQ(inside.Canvas()->Pixel(x, y), clWhite) << i << ": " << x << "," << y;
        }
  }
}

// Styled outlines of boxes anywhere in the int range are clipped, not walked.
TEST(CanvasStyledCurves, FarOutsideBoxes) {
  // The wider pen is tried as well as the one-pixel pen, with the same boxes.
  for (int width : {1, 3}) {
    TBitmap bmp = test::WhiteBitmap(10, 10);
    TCanvas& c = *bmp.Canvas();
    c.Pen()->SetStyle(psDot);
    c.Pen()->SetWidth(width);
    c.Ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    // The right side of this ellipse runs almost straight down column 4, through all ten rows. A
    // dotted one-pixel pen has gaps of three, so some ink must show in them. The outline of the
    // ellipse before it lies far outside the bitmap.
    c.Ellipse(-5, INT32_MIN, 5, INT32_MAX);
    c.Pie(INT32_MIN, -3, INT32_MAX, 20, 0, INT32_MAX, INT32_MAX, 0);
    c.Arc(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, 0, INT32_MAX, 0);
    c.Chord(-3, INT32_MIN, 8, 6, INT32_MAX, 0, INT32_MIN, 0);
    EXPECT_GT(test::CountColor(bmp, clBlack), 0);
  }
}

}  // namespace
}  // namespace vrx
