// Text on the canvas: placement at the cell's top-left, the brush behind the cell,
// rotation about the TextOut point, clipping by TextRect.
#include <gtest/gtest.h>

#include "CanvasTestUtil.h"
#include "framework/graphics/Font.h"

namespace vrx {
namespace {

// Draws text on small white bitmaps and judges the result by scanning pixels for exact colours.
// InkBox reduces a bitmap to a Box: the bounding rectangle and pixel count of one colour, with
// left and top inclusive and right and bottom exclusive. A colour that does not occur leaves the
// inverted INT32 limits and a zero count. The tests run once per pixel format and compare these
// boxes with TextExtent, or single pixels with a clip rectangle.
struct Box {
  int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
  int count = 0;
};

Box InkBox(TBitmap& bmp, TColor ink) {
  Box box;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) == ink) {
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        // The + 1 makes the edge exclusive: a single pixel at x = 10 gives l = 10 and r = 11, so r
        // - l is the width.
        box.r = std::max(box.r, x + 1);
        box.b = std::max(box.b, y + 1);
        ++box.count;
      }
  return box;
}

class CanvasText : public ::testing::TestWithParam<TPixelFormat> {};

TEST_P(CanvasText, SolidBrushFillsTheCellAndGlyphsSitInIt) {
  TBitmap bmp = test::WhiteBitmap(120, 40, GetParam());
  TCanvas& c = *bmp.Canvas();
  c.Font()->SetColor(clBlack);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clYellow);
  const TSize ext = c.TextExtent("Hg 42");
  ASSERT_GT(ext.cx, 0);
  ASSERT_GT(ext.cy, 0);
  c.TextOut(10, 5, "Hg 42");
  // A blended edge pixel would fall into neither box, so the sum of the counts below also requires
  // unsmoothed text.
  const Box bg = InkBox(bmp, clYellow), ink = InkBox(bmp, clBlack);
  EXPECT_EQ(bg.l, 10);
  EXPECT_EQ(bg.t, 5);
  EXPECT_EQ(bg.r, 10 + ext.cx);
  EXPECT_EQ(bg.b, 5 + ext.cy);
  EXPECT_EQ(bg.count + ink.count, ext.cx * ext.cy);  // the cell, all of it, nothing else
  EXPECT_GT(ink.count, 10);
  EXPECT_GE(ink.l, 10);
  EXPECT_LE(ink.r, 10 + ext.cx);
  EXPECT_GE(ink.t, 5);
  EXPECT_LE(ink.b, 5 + ext.cy);
}

TEST_P(CanvasText, ClearBrushLeavesTheBackgroundAndMovesWithThePoint) {
  TBitmap a = test::WhiteBitmap(120, 40, GetParam()), b = test::WhiteBitmap(120, 40, GetParam());
  // Neither brush nor font colour is set here, so the test depends on the canvas state WhiteBitmap
  // hands over: black ink and no painted cell.
  a.Canvas()->TextOut(10, 5, "Hg 42");
  b.Canvas()->TextOut(17, 9, "Hg 42");
  const Box ia = InkBox(a, clBlack), ib = InkBox(b, clBlack);
  EXPECT_GT(ia.count, 10);
  EXPECT_EQ(ia.count + test::CountColor(a, clWhite), 120 * 40);  // aliased: ink or untouched
  EXPECT_EQ(ib.count, ia.count);
  EXPECT_EQ(ib.l - ia.l, 7);
  EXPECT_EQ(ib.t - ia.t, 4);
}

TEST_P(CanvasText, EscapementRotatesAboutThePoint) {
  TBitmap bmp = test::WhiteBitmap(60, 120, GetParam());
  TCanvas& c = *bmp.Canvas();
  c.Font()->SetEscapement(900);  // reads upwards
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clYellow);
  const TSize ext = c.TextExtent("Label");
  // The text runs upwards from y = 100, so the tall bitmap leaves 100 rows above the point for its
  // width.
  c.TextOut(20, 100, "Label");
  const Box bg = InkBox(bmp, clYellow), ink = InkBox(bmp, clBlack);
  // The cell turned a quarter counter-clockwise about (20, 100): it now stands above the point.
  EXPECT_NEAR(bg.l, 20, 1);
  EXPECT_NEAR(bg.b, 100, 1);
  // A quarter turn swaps the axes: the cell's height becomes its width on the bitmap.
  EXPECT_NEAR(bg.r - bg.l, ext.cy, 1);
  EXPECT_NEAR(bg.b - bg.t, ext.cx, 1);
  EXPECT_GT(ink.count, 10);
  EXPECT_GE(ink.l, bg.l);
  EXPECT_LE(ink.r, bg.r);
  EXPECT_GE(ink.t, bg.t);
  EXPECT_LE(ink.b, bg.b);
}

TEST_P(CanvasText, TextRectClipsEverything) {
  TBitmap bmp = test::WhiteBitmap(120, 40, GetParam());
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clYellow);
  const TRect clip = Rect(12, 6, 30, 12);
  // The text starts two pixels left of the clip and one above it, so an unclipped cell would
  // colour pixels outside.
  c.TextRect(clip, 10, 5, "Hg 42 wide");
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      if (!clip.Contains(Point(x, y))) {
        ASSERT_EQ(c.Pixel(x, y), clWhite) << x << "," << y;
      }
    }
  // The clip's first pixel must show the brush, otherwise a TextRect that draws nothing would
  // pass.
  EXPECT_EQ(c.Pixel(12, 6), clYellow);
  EXPECT_FALSE(c.HasClipRegion());  // the rectangle is for that call only
}

INSTANTIATE_TEST_SUITE_P(Formats, CanvasText, ::testing::Values(pf24bit, pf32bit),
                         [](const auto& info) { return info.param == pf24bit ? "bits24" : "bits32"; });

}  // namespace
}  // namespace vrx
