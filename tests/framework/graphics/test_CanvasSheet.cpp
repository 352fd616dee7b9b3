// Renders a sheet of every canvas primitive for a person to look at (canvas-sheet.bmp in the
// test output folder), checks a few of its landmarks and compares it with its golden picture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "CanvasTestUtil.h"
#include "framework/graphics/Font.h"
#include "support/Golden.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// A plain 24-bit BMP, written here so the sheet does not depend on the codecs.
void WriteSheet(const TBitmap& bmp, const std::string& path) {
  const int w = bmp.Width(), h = bmp.Height();
  // Each row is padded to a multiple of four bytes, as BMP requires: a width of 5 gives 15 bytes
  // of pixels and a row of 16. The 54 added to the size is the two headers, 14 plus 40 bytes.
  const uint32_t row = static_cast<uint32_t>((w * 3 + 3) & ~3), size = 54 + row * static_cast<uint32_t>(h);
  std::ofstream out(path, std::ios::binary);
  // Splitting values by shifts writes the low byte first on any host, which is the byte order BMP
  // uses.
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(static_cast<uint16_t>(v & 0xFFFF)); u16(static_cast<uint16_t>(v >> 16)); };
  out.write("BM", 2);
  u32(size); u32(0); u32(54); u32(40); u32(static_cast<uint32_t>(w)); u32(static_cast<uint32_t>(h));
  u16(1); u16(24); u32(0); u32(row * static_cast<uint32_t>(h)); u32(3780); u32(3780); u32(0); u32(0);
  std::vector<char> line(row, 0);
  // The header's height is positive, which in BMP means bottom-up storage, so the last scan line
  // goes out first.
  for (int y = h - 1; y >= 0; --y) {
    const uint8_t* s = bmp.ScanLine(y);
    for (int x = 0; x < w * 3; x += 3) {
      // x counts output bytes, and x * BytesPerPixel() / 3 turns it into a source offset: at 4
      // bytes per pixel, x = 6 reads from byte 8. The three bytes keep their order, so the source
      // must hold blue, green, red; a fourth byte is dropped.
      line[x] = static_cast<char>(s[x * bmp.BytesPerPixel() / 3]);
      line[x + 1] = static_cast<char>(s[x * bmp.BytesPerPixel() / 3 + 1]);
      line[x + 2] = static_cast<char>(s[x * bmp.BytesPerPixel() / 3 + 2]);
    }
    out.write(line.data(), row);
  }
}

// Pen, brush and font settings carry over from one block to the next, so a block that changes or
// reorders them can alter everything drawn after it.
TEST(CanvasSheet, EveryPrimitiveMatchesItsGolden) {
  TBitmap bmp = test::WhiteBitmap(640, 400);
  TCanvas& c = *bmp.Canvas();
  // Six cells to a row at a pitch of 105, leaving 15 pixels between 90-pixel drawings; i = 7 gives
  // (115, 115).
  auto cell = [](int i) { return Point(10 + (i % 6) * 105, 10 + (i / 6) * 105); };
  // The blocks take cells in order through i++. Inserting or moving one shifts the later cells,
  // while the copy sources and landmarks below use fixed positions.
  int i = 0;
  // Row 1: rectangles and fills.
  {
    TPoint p = cell(i++);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clYellow);
    c.Rectangle(p.X, p.Y, p.X + 90, p.Y + 90);
    c.Pen()->SetWidth(5);
    c.Brush()->SetColor(clRed);
    c.Rectangle(p.X + 20, p.Y + 20, p.X + 70, p.Y + 70);
    c.Pen()->SetStyle(psInsideFrame);
    c.Brush()->SetColor(clLime);
    c.Rectangle(p.X + 30, p.Y + 30, p.X + 60, p.Y + 60);
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(1);
  }
  const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
  {
    TPoint p = cell(i++);
    for (int k = 0; k < 6; ++k) {
      c.Brush()->SetStyle(hatches[k]);
      c.Brush()->SetColor(k % 2 ? clBlue : clMaroon);
      // Three columns by two rows of 28 by 43 boxes: k = 4 lands at offset (30, 45).
      c.Rectangle(p.X + (k % 3) * 30, p.Y + (k / 3) * 45, p.X + (k % 3) * 30 + 28, p.Y + (k / 3) * 45 + 43);
    }
  }
  {
    TPoint p = cell(i++);
    const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psAlternate, psClear};
    for (int k = 0; k < 7; ++k) {
      c.Pen()->SetStyle(styles[k]);
      c.MoveTo(p.X, p.Y + 5 + k * 12);
      c.LineTo(p.X + 90, p.Y + 5 + k * 12);
    }
    c.Pen()->SetStyle(psDash);
    c.Pen()->SetWidth(2);
    c.MoveTo(p.X, p.Y + 89);
    c.LineTo(p.X + 90, p.Y + 89);
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(1);
  }
  {
    TPoint p = cell(i++);  // a fan of lines, widths 1 to 4
    for (int k = 0; k < 16; ++k) {
      c.Pen()->SetWidth(1 + k / 4);
      c.Pen()->SetColor(k % 2 ? clNavy : clGreen);
      // Steps of about 6 degrees, so k = 15 closes the quarter turn. The casts below truncate,
      // which puts that last end point at offset (0, 89), not (0, 90).
      const double a = k * 3.14159 / 30;
      c.MoveTo(p.X, p.Y);
      c.LineTo(p.X + static_cast<int>(90 * std::cos(a)), p.Y + static_cast<int>(90 * std::sin(a)));
    }
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(clBlack);
  }
  {
    TPoint p = cell(i++);  // a star, even-odd
    std::vector<TPoint> star;
    for (int k = 0; k < 5; ++k) {
      // Starts straight up and advances 144 degrees, skipping a vertex each time, so the outline
      // crosses itself and encloses the centre twice. Even-odd filling therefore leaves the centre
      // empty.
      const double a = -3.14159 / 2 + k * 4 * 3.14159 / 5;
      star.push_back(Point(p.X + 45 + static_cast<int>(44 * std::cos(a)), p.Y + 47 + static_cast<int>(44 * std::sin(a))));
    }
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clFuchsia);
    c.Polygon(star);
  }
  {
    TPoint p = cell(i++);  // ellipses
    // The style is still bsSolid from the star, so only the colour needs setting.
    c.Brush()->SetColor(clAqua);
    c.Ellipse(p.X, p.Y, p.X + 90, p.Y + 60);
    c.Pen()->SetWidth(4);
    c.Brush()->SetColor(clSilver);
    c.Ellipse(p.X + 10, p.Y + 62, p.X + 80, p.Y + 90);
    c.Pen()->SetWidth(1);
  }
  // Row 2: pies, arcs, chords, curves, flood fill, copies.
  {
    TPoint p = cell(i++);
    const TColor colors[] = {clRed, clLime, clBlue, clYellow};
    // Right, top, left, bottom, then right again, so that k + 1 stays in range and the fourth pie
    // closes the circle. The order is counterclockwise, giving one quadrant per pie.
    const int px[] = {90, 45, 0, 45, 90}, py[] = {45, 0, 45, 90, 45};
    for (int k = 0; k < 4; ++k) {
      c.Brush()->SetColor(colors[k]);
      c.Pie(p.X, p.Y, p.X + 90, p.Y + 90, p.X + px[k], p.Y + py[k], p.X + px[k + 1] - (k == 3 ? 0 : 0), p.Y + py[k + 1]);
    }
  }
  {
    TPoint p = cell(i++);
    c.Brush()->SetColor(clTeal);
    c.Pie(p.X, p.Y, p.X + 90, p.Y + 60, p.X + 90, p.Y, p.X, p.Y);
    c.Pen()->SetColor(clRed);
    c.Pen()->SetWidth(3);
    // Running counterclockwise from bottom left to bottom right draws the lower part of the
    // ellipse; swapping the two points would draw the upper part.
    c.Arc(p.X, p.Y + 30, p.X + 90, p.Y + 90, p.X, p.Y + 90, p.X + 90, p.Y + 90);
    c.Pen()->SetColor(clBlack);
    c.Pen()->SetWidth(1);
  }
  {
    TPoint p = cell(i++);
    c.Brush()->SetColor(clOlive);
    c.Chord(p.X, p.Y, p.X + 90, p.Y + 90, p.X + 90, p.Y + 20, p.X, p.Y + 20);
    // One cubic curve: start, two control points, end. The control point at 180 pulls the curve to
    // about 95, slightly below the cell but within the gap.
    c.PolyBezier(std::vector<TPoint>{{p.X, p.Y + 90}, {p.X + 30, p.Y}, {p.X + 60, p.Y + 180}, {p.X + 90, p.Y + 40}});
  }
  {
    TPoint p = cell(i++);  // flood fill inside an outline
    // A clear brush leaves the insides white, which the first fill needs as its matching colour.
    c.Brush()->SetStyle(bsClear);
    c.Ellipse(p.X, p.Y, p.X + 90, p.Y + 90);
    c.Rectangle(p.X + 30, p.Y + 30, p.X + 60, p.Y + 60);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clSkyBlue);
    // Spreads over connected white pixels from between the two outlines, so the black lines stop
    // it at the ellipse and at the square.
    c.FloodFill(p.X + 45, p.Y + 10, clWhite, fsSurface);
    c.Brush()->SetColor(clMoneyGreen);
    // Spreads until it meets black, so it stays within the square.
    c.FloodFill(p.X + 45, p.Y + 45, clBlack, fsBorder);
  }
  {
    TPoint p = cell(i++);  // stretched and mirrored copies of the first cell
    c.CopyRect(Rect(p.X, p.Y, p.X + 45, p.Y + 45), c, Rect(10, 10, 100, 100));
    // Left and right are swapped in the destination, 90 down to 45, which asks for a horizontal
    // mirror.
    c.CopyRect(Rect(p.X + 90, p.Y + 45, p.X + 45, p.Y + 90), c, Rect(10, 10, 100, 100));
    // This source is the second cell, the hatched boxes.
    c.CopyRect(Rect(p.X + 45, p.Y, p.X + 90, p.Y + 45), c, Rect(115, 10, 205, 100));
  }
  {
    TPoint p = cell(i++);  // a polygon clip masking a fill and lines, then removed
    c.SelectClipPolygon(std::vector<TPoint>{{p.X + 45, p.Y}, {p.X + 90, p.Y + 90}, {p.X, p.Y + 90}});
    c.Brush()->SetColor(clYellow);
    c.FillRect(Rect(p.X, p.Y, p.X + 90, p.Y + 90));
    for (int k = 0; k < 90; k += 6) {
      c.MoveTo(p.X, p.Y + k);
      c.LineTo(p.X + 90, p.Y + k + 20);
    }
    // The clip must go before the frame is drawn, or the frame and the rest of the sheet would be
    // cut to the triangle.
    c.RemoveClipRegion();
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(p.X, p.Y, p.X + 90, p.Y + 90);
  }
  // Row 3: text in each font style, on a solid and a clear brush, rotated, antialiased.
  {
    const TFontStyles styles[] = {{}, {fsBold}, {fsItalic}, {fsUnderline}, {fsStrikeOut}, {fsBold, fsItalic}};
    for (int k = 0; k < 6; ++k) {
      c.Font()->SetStyle(styles[k]);
      c.Font()->SetSize(10);
      c.Brush()->SetStyle(k % 2 ? bsClear : bsSolid);
      c.Brush()->SetColor(clCream);
      c.TextOut(10, 225 + k * 18, "Sales 2024 (k$) Hg");
    }
    c.Font()->SetStyle({});
    c.Font()->SetColor(clNavy);
    // Escapement is in tenths of a degree, so 900 is a quarter turn. It is set back to 0 before
    // the level text below.
    c.Font()->SetEscapement(900);
    c.Brush()->SetStyle(bsClear);
    c.TextOut(200, 380, "Rotated 90");
    c.Font()->SetEscapement(450);
    c.TextOut(230, 380, "Rotated 45");
    c.Font()->SetEscapement(0);
    c.Font()->SetQuality(fqAntialiased);
    c.Font()->SetSize(14);
    c.TextOut(330, 230, "Antialiased text");
    c.Font()->SetQuality(fqNonAntialiased);
    c.TextOut(330, 260, "Aliased text");
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clSkyBlue);
    // The text starts at 296, four pixels above the rectangle's top, so its upper edge is subject
    // to clipping too.
    c.TextRect(Rect(330, 300, 420, 312), 330, 296, "Clipped by TextRect");
  }
  // Styled pens on curves, below the text cell: the pattern runs along outlines and radials.
  {
    // Placed by hand outside the cell grid; the shapes reach (625, 398), just inside the 640 by
    // 400 sheet.
    const TPoint p{450, 322};
    c.Brush()->SetStyle(bsClear);
    c.Pen()->SetStyle(psDash);
    c.Ellipse(p.X, p.Y, p.X + 80, p.Y + 36);
    c.Pen()->SetStyle(psDot);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clYellow);
    c.Pie(p.X + 95, p.Y, p.X + 175, p.Y + 70, p.X + 175, p.Y + 35, p.X + 95, p.Y);
    c.Pen()->SetStyle(psDashDot);
    c.Brush()->SetColor(clAqua);
    c.Chord(p.X, p.Y + 40, p.X + 80, p.Y + 76, p.X + 80, p.Y + 52, p.X, p.Y + 52);
    c.Pen()->SetStyle(psDashDotDot);
    c.Pen()->SetWidth(2);
    c.Pen()->SetColor(clPurple);
    c.Arc(p.X + 95, p.Y + 40, p.X + 175, p.Y + 76, p.X + 95, p.Y + 76, p.X + 175, p.Y + 58);
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(clBlack);
  }
  // Converting a copy leaves bmp in its own format for the pixel checks and the golden comparison.
  // The sheet is written before them, so it is there to look at when they fail.
  TBitmap b32(bmp);
  b32.SetPixelFormat(pf32bit);
  WriteSheet(b32, test::OutputPath("canvas-sheet.bmp"));
  // Landmarks: the rectangle's corner, the star's empty centre, the clip's outside corner.
  EXPECT_EQ(c.Pixel(10, 10), clBlack);
  // This is (475, 60), three pixels below the star's centre.
  EXPECT_EQ(c.Pixel(10 + 4 * 105 + 45, 10 + 47 + 3), clWhite);
  // This is (537, 117), inside the frame but outside the triangle, so it turns yellow if the clip
  // fails.
  EXPECT_EQ(c.Pixel(10 + 5 * 105 + 2, 115 + 2), clWhite);
  // The whole sheet, pixel for pixel: any change to a primitive's pixels shows here.
  const test::GoldenResult golden = test::CompareWithGolden("canvas-sheet", bmp);
  EXPECT_TRUE(golden.ok) << golden.message;
}

}  // namespace
}  // namespace vrx
