// The quick paths of the ellipse rows and of the flood fill against what they stand in for:
// the rows against the exact inequality of a pixel centre inside the ellipse, the flood fill
// that paints as it goes against the one that maps the area first (a clip region over the
// whole bitmap takes that one), on many random cases.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/graphics/RasterScan.h"
#include "framework/graphics/Region.h"

namespace vrx {
namespace {

using raster::Int128;

// Pixel x of row y has its centre inside the ellipse filling b (doubled coordinates).
bool CentreInside(const TRect& b, int64_t x, int64_t y) {
  const Int128 w = int64_t{b.Right} - b.Left, h = int64_t{b.Bottom} - b.Top;
  const Int128 dx = 2 * Int128(x) + 1 - (int64_t{b.Left} + b.Right);
  const Int128 dy = 2 * Int128(y) + 1 - (int64_t{b.Top} + b.Bottom);
  return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

TEST(EllipseRowTest, RowsOfBoxesUpToTheQuickLimitAndPastItAreExact) {
  std::mt19937_64 gen(15);
  for (int n = 0; n < 200000; ++n) {
    // Sizes on both sides of 2^15, small ones often.
    const int limit = n % 3 == 0 ? 40 : n % 3 == 1 ? 40000 : 1 << 20;
    const int w = 1 + static_cast<int>(gen() % limit), h = 1 + static_cast<int>(gen() % limit);
    const int l = static_cast<int>(gen() % 2001) - 1000, t = static_cast<int>(gen() % 2001) - 1000;
    const TRect b{l, t, l + w, t + h};
    const int64_t y = t - 1 + static_cast<int64_t>(gen() % (static_cast<uint64_t>(h) + 2));
    int64_t x0 = 0, x1 = 0;
    const bool hit = raster::EllipseRow(b, y, x0, x1);
    const int64_t mid = (int64_t{l} + l + w) / 2;
    if (!hit) {
      ASSERT_FALSE(CentreInside(b, mid, y)) << w << "x" << h << " row " << y;
      continue;
    }
    ASSERT_TRUE(CentreInside(b, x0, y) && CentreInside(b, x1 - 1, y)) << w << "x" << h << " row " << y;
    ASSERT_FALSE(CentreInside(b, x0 - 1, y) || CentreInside(b, x1, y)) << w << "x" << h << " row " << y;
  }
}

// A bitmap of random blobs in a few colours (so areas of one colour meet and part).
void Scatter(TBitmap& bmp, std::mt19937& gen) {
  TCanvas& c = *bmp.Canvas();
  const TColor colours[] = {clWhite, clBlack, clRed, clBlue};
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(colours[gen() % 4]);
  c.FillRect(Rect(0, 0, bmp.Width(), bmp.Height()));
  const int blobs = 1 + static_cast<int>(gen() % 30);
  for (int i = 0; i < blobs; ++i) {
    c.Brush()->SetColor(colours[gen() % 4]);
    const int x = static_cast<int>(gen() % bmp.Width()), y = static_cast<int>(gen() % bmp.Height());
    const int w = 1 + static_cast<int>(gen() % 30), h = 1 + static_cast<int>(gen() % 30);
    if (gen() % 2)
      c.Ellipse(x, y, x + w, y + h);
    else
      c.FillRect(Rect(x, y, x + w, y + h));
  }
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * a.BytesPerPixel()) != 0)
      return false;
  return true;
}

TEST(FloodFillTest, PaintingAsItGoesFillsWhatTheMappedFillFills) {
  std::mt19937 gen(14);
  const TColor fills[] = {clWhite, clBlack, clRed, clLime};
  for (int n = 0; n < 3000; ++n) {
    const int w = 1 + static_cast<int>(gen() % 70), h = 1 + static_cast<int>(gen() % 70);
    TBitmap quick(w, h), mapped(w, h);
    if (n % 2) {
      quick.SetPixelFormat(pf24bit);
      mapped.SetPixelFormat(pf24bit);
    }
    const uint32_t seed = gen();
    std::mt19937 g1(seed), g2(seed);
    Scatter(quick, g1);
    Scatter(mapped, g2);
    const int x = static_cast<int>(gen() % w), y = static_cast<int>(gen() % h);
    const TColor target = quick.Canvas()->Pixel(x, y);
    const TColor fill = fills[gen() % 4];
    for (TBitmap* b : {&quick, &mapped}) {
      b->Canvas()->Brush()->SetStyle(bsSolid);
      b->Canvas()->Brush()->SetColor(fill);
    }
    mapped.Canvas()->SetClipRegion(TRegion::FromRect(Rect(0, 0, w, h)));
    quick.Canvas()->FloodFill(x, y, target, fsSurface);
    mapped.Canvas()->FloodFill(x, y, target, fsSurface);
    ASSERT_TRUE(SamePixels(quick, mapped)) << "case " << n;
  }
}

}  // namespace
}  // namespace vrx
