/*
 * Draws through the canvas or directly on bitmap scan lines, keeping no state between calls. The
 * two bitmap routines share one scheme: they fix the pixel format, build a setup once per call,
 * ask for the active kernel set, then let the AVX2, SSE2 and scalar steps each continue at the
 * column where the previous one stopped. The canvas routines work through the caller's pen and
 * brush and do not restore what they change. The tick functions set the pen first and then go
 * through DrawLine, which reads its colour back from that pen.
 */
#include "appearance/VRXChartUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtilsSimd.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartTickTypes, "ttInside", "ttOutside", "ttCross", "ttNone");

namespace {

using namespace utils_simd;

double SinDeg(double a) { return std::sin(a * (std::numbers::pi / 180.0)); }
double CosDeg(double a) { return std::cos(a * (std::numbers::pi / 180.0)); }

// Shades columns [x0, x1) of rows [y0, y1) of a 32-bit bitmap, clipped to it here.
void ShadeBlock(TBitmap& bmp, int64_t x0, int64_t x1, int64_t y0, int64_t y1, const ShadeSetup& setup,
                TKernelSet kernels) {
  // Clipping comes before any scan line is fetched, so the row index and the pixel pointer stay
  // inside the bitmap and the narrowing to int below cannot lose bits. An empty or fully outside
  // block returns here.
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, bmp.Width());
  y1 = std::min<int64_t>(y1, bmp.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const int n = static_cast<int>(x1 - x0);
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* px = bmp.ScanLine(static_cast<int>(y)) + x0 * 4;
    int i = 0;
    // Each kernel reports how many pixels it finished. With n = 7 the AVX2 step does none (it
    // needs 8), SSE2 does 4 and the scalar loop the last 3.
    if (kernels >= ksAvx2) i += ShadeRowAvx2(setup, px, n);
    if (kernels >= ksSse2) i += ShadeRowSse2(setup, px + 4 * i, n - i);
    for (; i < n; ++i) setup.table.Apply(px + 4 * i);
  }
}

}  // namespace

void DrawRectangleShadow(int x, int y, int width, int height, TBitmap& bitmap, TColor shadowColor, uint8_t depth,
                         uint8_t transparency, bool shadowOn) {
  bitmap.SetPixelFormat(pf32bit);
  if (!shadowOn || transparency == 0 || depth == 0) return;
  const ShadeSetup setup(shadowColor, transparency);
  const TKernelSet kernels = ActiveKernelSet();
  // 64-bit edges: rectangles anywhere in the int range cannot overflow.
  const int64_t d = depth, l = x, t = y, w = width, h = height;
  // The strips meet at column l + w without overlapping, since a pixel shaded twice would come out
  // darker. For a 100 x 50 rectangle at (10, 10) with depth 4, the right strip is columns 110 to
  // 113, rows 14 to 63, and the bottom one columns 14 to 109, rows 60 to 63.
  ShadeBlock(bitmap, l + w, l + w + d, t + d, t + h + d, setup, kernels);  // right strip
  ShadeBlock(bitmap, l + d, l + w, t + h, t + h + d, setup, kernels);      // bottom strip
}

void PieSlice(TCanvas& canvas, const TRect& rect, double startAngle, double endAngle) {
  canvas.Pen()->SetWidth(2);
  const double w = static_cast<double>(rect.Right) - rect.Left;
  const double h = static_cast<double>(rect.Bottom) - rect.Top;
  const double cx = rect.Left + w / 2;
  const double cy = rect.Top + h / 2;
  // Pie takes only the direction of these two points from the centre. Using the full width and
  // height instead of half puts them outside the ellipse, where truncation to whole pixels turns
  // the direction less.
  canvas.Pie(rect.Left, rect.Top, rect.Right, rect.Bottom, TruncToInt(cx + w * SinDeg(startAngle)),
             TruncToInt(cy + h * CosDeg(startAngle)), TruncToInt(cx + w * SinDeg(endAngle)),
             TruncToInt(cy + h * CosDeg(endAngle)));
}

void DnutSlice(TCanvas& canvas, const TRect& outer, double startAngle, double endAngle, int ringWidth) {
  // Read before the brush is switched to clear for the outlines; it is put back for the flood
  // fill.
  const TColor fill = canvas.Brush()->Color();
  const TRect inner{SaturatingAdd(outer.Left, ringWidth), SaturatingAdd(outer.Top, ringWidth),
                    SaturatingSub(outer.Right, ringWidth), SaturatingSub(outer.Bottom, ringWidth)};
  const double ow = static_cast<double>(outer.Right) - outer.Left;
  const double oh = static_cast<double>(outer.Bottom) - outer.Top;
  const double ocx = outer.Left + ow / 2, ocy = outer.Top + oh / 2;
  const double iw = static_cast<double>(inner.Right) - inner.Left;
  const double ih = static_cast<double>(inner.Bottom) - inner.Top;
  const double icx = inner.Left + iw / 2, icy = inner.Top + ih / 2;
  // The radius is one pixel short of the inner ellipse, so each dividing line starts inside the
  // hole and crosses the inner outline.
  auto innerPoint = [&](double a) {
    return TPoint{TruncToInt(icx + SinDeg(a) * (iw / 2 - 1)), TruncToInt(icy + CosDeg(a) * (ih / 2 - 1))};
  };
  auto outerPoint = [&](double a) {
    return TPoint{TruncToInt(ocx + SinDeg(a) * ow / 2), TruncToInt(ocy + CosDeg(a) * oh / 2)};
  };
  canvas.Pen()->SetColor(clBlack);
  canvas.Pen()->SetWidth(1);
  // With a solid brush the ellipses would paint their interiors; the fill must come later and only
  // within the segment.
  canvas.Brush()->SetStyle(bsClear);
  canvas.Ellipse(outer);
  canvas.Ellipse(inner);
  for (double a : {startAngle, endAngle}) {
    const TPoint i = innerPoint(a), o = outerPoint(a);
    canvas.MoveTo(i.X, i.Y);
    canvas.LineTo(o.X, o.Y);
  }
  // The fill starts at the middle angle, halfway across the ring. For an outer box of 0 to 100,
  // ring width 20 and angles 0 to 90, that is 40 pixels from the centre at 45 degrees: (78, 78).
  const double m = startAngle + (endAngle - startAngle) / 2;
  const double rw = ringWidth;
  const int fx = TruncToInt(ocx + SinDeg(m) * (ow / 2 - rw / 2));
  const int fy = TruncToInt(ocy + CosDeg(m) * (oh / 2 - rw / 2));
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(fill);
  const TColor found = canvas.Pixel(fx, fy);
  // fsSurface spreads over the connected area that has the colour found at the start point, so the
  // outlines must be drawn first. No fill is made when the pixel reads as -1.
  if (found != -1) canvas.FloodFill(fx, fy, found, fsSurface);
}

void DrawTransparency(TBitmap& dest, TBitmap& white, TBitmap& black, bool shadowOn, TColor shadowColor,
                      uint8_t shadowDepth, uint8_t shadowTransparency, uint8_t transparency) {
  const bool shadow = shadowOn && shadowTransparency != 0;
  if (!shadow && transparency == 0) return;
  // The 3-byte steps below rely on this format, so it is set before any scan line pointer is
  // taken.
  dest.SetPixelFormat(pf24bit);
  white.SetPixelFormat(pf24bit);
  black.SetPixelFormat(pf24bit);
  // Only the pixels all three bitmaps have are visited.
  const int rows = std::min({white.Height(), black.Height(), dest.Height()});
  const int cols = std::min({white.Width(), black.Width(), dest.Width()});
  if (rows <= 0 || cols <= 0) return;
  const int sd = shadowDepth;
  const CompositeSetup setup(shadowColor, shadowTransparency, transparency);
  const TKernelSet kernels = ActiveKernelSet();
  // One pixel, as written: its shadow (if it falls inside), then the pixel itself.
  auto scalarPixel = [&setup](const uint8_t* wp, const uint8_t* bp, uint8_t* dp, uint8_t* sp) {
    // Background stays white in one rendering and black in the other, so a difference in any
    // channel means the pixel is not the picture's and casts no shadow.
    if (wp[0] != bp[0] || wp[1] != bp[1] || wp[2] != bp[2]) return;
    // At depth 0 sp and dp are the same pixel, so the shadow has to go first to end up beneath the
    // picture.
    if (sp != nullptr) setup.shade.Apply(sp);
    if (!setup.picture) return;
    if (setup.copy) {
      dp[0] = wp[0];
      dp[1] = wp[1];
      dp[2] = wp[2];
    } else {
      // keep is 255 - transparency. At transparency 64, a destination byte of 200 under a picture
      // byte of 100 becomes 100 + 100·191 div 255 = 174.
      dp[0] = Blend(dp[0], wp[0], setup.keep);
      dp[1] = Blend(dp[1], wp[1], setup.keep);
      dp[2] = Blend(dp[2], wp[2], setup.keep);
    }
  };
  // Shadows land sd rows further down, so visiting rows from the top leaves every shadow under
  // the picture pixels drawn later. Each row is read and written in one pass; the shadow row
  // is the picture row of a few steps later and is still in the cache then.
  for (int y = 0; y < rows; ++y) {
    const bool shadowRow = shadow && y + sd < dest.Height() && sd < dest.Width();
    // The shadow pointer is already moved sd columns right, so one column index serves all four
    // pointers.
    const CompositeRow row{white.ScanLine(y), black.ScanLine(y), dest.ScanLine(y),
                           shadowRow ? dest.ScanLine(y + sd) + 3 * sd : nullptr};
    // Picture columns whose shadow still lies inside the destination.
    const int shadowCols = shadowRow ? std::min(cols, dest.Width() - sd) : 0;
    // The columns that cast a shadow inside, then those that do not.
    auto run = [&](int x, int end, bool shadowed) {
      if (kernels >= ksAvx2) x = CompositeRunAvx2(setup, row, x, end, shadowed);
      if (kernels >= ksSse2) x = CompositeRunSse2(setup, row, x, end, shadowed);
      for (; x < end; ++x) {
        scalarPixel(row.white + 3 * x, row.black + 3 * x, row.dest + 3 * x,
                    shadowed ? row.shadow + 3 * x : nullptr);
      }
    };
    // With 100 columns, a destination 100 wide and depth 4, columns 0 to 95 cast a shadow and 96
    // to 99 are only drawn.
    run(0, shadowCols, true);
    run(shadowCols, cols, false);
  }
}

void DrawLine(int x1, int y1, int x2, int y2, TCanvas& canvas) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
  canvas.SetPixel(x2, y2, canvas.Pen()->Color());
}

void DrawLineWithoutMove(int x, int y, TCanvas& canvas) { canvas.LineTo(x, y); }

void DrawLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TCanvas& canvas) {
  DrawLine(x1, y1, x2, y2, canvas);
  DrawLine(x2, y2, x3, y3, canvas);
  DrawLine(x3, y3, x4, y4, canvas);
}

void DrawLines(const std::array<TPoint, 4>& p, TCanvas& canvas) {
  DrawLines(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y, canvas);
}

void HGradienCalc(TColor first, TColor last, std::vector<TColor>& dest, int n) {
  if (n < 0) return;
  const size_t count = static_cast<size_t>(n) + 1;
  if (dest.size() < count) dest.resize(count, 0);
  const int r1 = GetRValue(first), g1 = GetGValue(first), b1 = GetBValue(first);
  const int dr = r1 - GetRValue(last), dg = g1 - GetGValue(last), db = b1 - GetBValue(last);
  const int64_t steps = int64_t{n} + 1;
  for (size_t i = 0; i < count; ++i) {
    const int64_t k = static_cast<int64_t>(i);
    // From 0 to 100 with n = 3 a channel runs 0, 25, 50, 75. The product is 64-bit because a
    // difference of 255 times a large index would overflow int.
    dest[i] = rgb(static_cast<uint8_t>(r1 - dr * k / steps), static_cast<uint8_t>(g1 - dg * k / steps),
                  static_cast<uint8_t>(b1 - db * k / steps));
  }
}

TColor ShadowColor(TColor color, uint8_t amount) {
  // The comparison prevents wrapping below zero: 20 reduced by 50 gives 0, not 226.
  auto down = [amount](int c) { return static_cast<uint8_t>(c > amount ? c - amount : 0); };
  return rgb(down(GetRValue(color)), down(GetGValue(color)), down(GetBValue(color)));
}

void DrawXTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line) {
  // Returning before the pen setup leaves the caller's pen untouched when no tick is drawn, and
  // leaves ttCross as the only value for the default case.
  if (tickType > ttCross) return;
  line.SetupCanvasPen(*canvas.Pen());
  switch (tickType) {
    case ttInside:
      DrawLine(x, SaturatingSub(y, size), x, y, canvas);
      break;
    case ttOutside:
      DrawLine(x, y, x, SaturatingAdd(y, size), canvas);
      break;
    default:
      DrawLine(x, SaturatingSub(y, size), x, SaturatingAdd(y, size), canvas);
      break;
  }
}

void DrawYTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line) {
  if (tickType > ttCross) return;
  line.SetupCanvasPen(*canvas.Pen());
  switch (tickType) {
    case ttInside:
      // Inside is to the right of a vertical axis: at x = 50 with size 4 the inside tick runs from
      // 54 to 50, the outside one from 50 to 46.
      DrawLine(SaturatingAdd(x, size), y, x, y, canvas);
      break;
    case ttOutside:
      DrawLine(x, y, SaturatingSub(x, size), y, canvas);
      break;
    default:
      DrawLine(SaturatingSub(x, size), y, SaturatingAdd(x, size), y, canvas);
      break;
  }
}

}  // namespace vrx
