/*
 * Checks which pixels RenderBreak sets for the wave, straight, ragged and none styles. Render
 * draws one break on a white bitmap and returns the changed coordinates as a set, so tests compare
 * whole lines with each other or with a set built by hand; XRange narrows such a set to one row.
 * The ragged tests draw inside a TScaleBreakSeedScope, whose seed lasts only as long as the scope.
 */
#include "axes/VRXChartScaleBreakDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "axes/VRXChartScaleBreak.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The break's colour must not be white, since white counts as untouched. The colour must match
// exactly, so a blended edge pixel fails the calling test.
PixelSet Render(const TVRXChartScaleBreak& sb, TPoint p1, TPoint p2, bool vertical, int w = 40, int h = 90) {
  TBitmap bmp(w, h, pf24bit);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(TRect{0, 0, w, h});
  sb.RenderBreak(*bmp.Canvas(), p1, p2, vertical, true);
  PixelSet s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = bmp.Canvas()->Pixel(x, y);
      if (c == clWhite) continue;
      EXPECT_EQ(c, sb.Color());
      s.insert({x, y});
    }
  return s;
}

std::pair<int, int> XRange(const PixelSet& s, int row) {
  int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
  for (auto [x, y] : s)
    if (y == row) lo = std::min(lo, x), hi = std::max(hi, x);
  return {lo, hi};
}

TEST(RenderBreak, VerticalWaveSwingsFiveEachWay) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetSpacing(1);
  sb.SetColor(clBlue);
  // The 72 rows hold one full wave: row 54 (270 degrees) is at 10 - 5 = 5, and both ends are back
  // at x = 10.
  const PixelSet s = Render(sb, {10, 0}, {10, 72}, true);
  int lo = 100, hi = -100, bottom = 0;
  for (auto [x, y] : s) lo = std::min(lo, x), hi = std::max(hi, x), bottom = std::max(bottom, y);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 15);
  EXPECT_EQ(bottom, 72);
  EXPECT_EQ(XRange(s, 72), std::make_pair(10, 10));
  EXPECT_EQ(XRange(s, 0), std::make_pair(10, 10));
  // A quarter period down (18 pixels, 90 degrees) the wave is at its right extreme.
  EXPECT_EQ(XRange(s, 18).second, 15);
  EXPECT_EQ(XRange(s, 54).first, 5);
}

TEST(RenderBreak, HorizontalWaveIsTheTransposedVerticalOne) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetSpacing(1);
  const PixelSet v = Render(sb, {10, 0}, {10, 72}, true, 40, 90);
  // Width and height swap along with the points, so both bitmaps clip alike.
  const PixelSet h = Render(sb, {0, 10}, {72, 10}, false, 90, 40);
  PixelSet transposed;
  for (auto [x, y] : h) transposed.insert({y, x});
  EXPECT_EQ(transposed, v);
}

TEST(RenderBreak, NoneSetsOnlyTheEndPixelAndStraightDrawsTheLine) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetStyle2D(sbt2DNone);
  EXPECT_EQ(Render(sb, {3, 4}, {30, 4}, false), (PixelSet{{30, 4}}));
  sb.SetStyle2D(sbt2DStraight);
  sb.SetSpacing(1);
  PixelSet line;
  for (int x = 3; x <= 30; ++x) line.insert({x, 4});
  EXPECT_EQ(Render(sb, {3, 4}, {30, 4}, false), line);
  // The pen is Spacing wide; the end pixel alone is a single one.
  sb.SetSpacing(3);
  // Columns 3 to 29 give 27 * 3 pixels, and the end pixel at x = 30 makes 82.
  EXPECT_EQ(Render(sb, {3, 10}, {30, 10}, false).size(), 27u * 3u + 1u);
}

TEST(RenderBreak, RaggedSegmentsStayWithinThreePixels) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetStyle2D(sbt2DRagged);
  sb.SetSpacing(1);
  TScaleBreakSeedScope seed(1234);
  const PixelSet s = Render(sb, {20, 10}, {20, 80}, true);
  ASSERT_FALSE(s.empty());
  for (auto [x, y] : s) {
    EXPECT_GE(x, 17);
    EXPECT_LE(x, 23);
    // Segments end at 3, 10, ... 73 (while below 80) and start 7 above.
    EXPECT_GE(y, -4);
    EXPECT_LE(y, 73);
  }
  // XRange gives INT_MAX for an empty row, so this also proves that row 73 was drawn.
  EXPECT_LE(XRange(s, 73).first, 23);  // the last segment ends on row 73
}

TEST(RenderBreak, AFixedSeedRepeatsTheRaggedLine) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetStyle2D(sbt2DRagged);
  ASSERT_FALSE(ScaleBreakSeed().has_value());
  PixelSet first, again, other;
  {
    TScaleBreakSeedScope seed(7);
    EXPECT_EQ(ScaleBreakSeed(), std::optional<uint32_t>(7));
    first = Render(sb, {0, 40}, {90, 40}, false, 90, 80);
    // Matches the first only if each call starts again from the seed instead of continuing the
    // random sequence.
    again = Render(sb, {0, 40}, {90, 40}, false, 90, 80);
  }
  EXPECT_FALSE(ScaleBreakSeed().has_value());
  {
    TScaleBreakSeedScope seed(8);
    other = Render(sb, {0, 40}, {90, 40}, false, 90, 80);
  }
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(RenderBreak, HugeSpansDrawOnlyTheVisiblePart) {
  TVRXChartScaleBreak sb(nullptr);
  sb.SetSpacing(1);
  const int big = std::numeric_limits<int>::max();
  // The wave's offset at a row does not depend on where the line starts.
  const PixelSet near = Render(sb, {10, 0}, {10, 89}, true);
  // The span exceeds an int, and 2147483640 = 72 * 29826161 + 48, so a phase counted from the
  // start would shift the wave.
  const PixelSet far = Render(sb, {10, -2147483640}, {10, big}, true);
  EXPECT_EQ(far, near);
  sb.SetStyle2D(sbt2DRagged);
  TScaleBreakSeedScope seed(3);
  EXPECT_FALSE(Render(sb, {10, -big}, {10, big}, true).empty());
  // Ends far above row 0, so nothing may reach the bitmap.
  EXPECT_TRUE(Render(sb, {10, -big}, {10, -big + 100}, true).empty());
}

}  // namespace
}  // namespace vrx
