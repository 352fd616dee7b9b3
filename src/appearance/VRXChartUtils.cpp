#include "appearance/VRXChartUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "appearance/VRXChartLine.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartTickTypes, "ttInside", "ttOutside", "ttCross", "ttNone");

namespace {

// The per-channel blend of every shadow and picture: q + ((p − q)·(255 − t)) div 255, p the
// pixel below, q the covering colour, in signed integers truncating toward zero.
inline uint8_t Blend(int p, int q, int keep) { return static_cast<uint8_t>(q + ((p - q) * keep) / 255); }

// For a fixed covering colour and weight the blend depends on the pixel below alone: one table
// per channel turns the per-pixel work into three lookups.
struct BlendTable {
  std::array<std::array<uint8_t, 256>, 3> ch{};  // blue, green, red
  BlendTable(TColor cover, int t) {
    const int q[3] = {GetBValue(cover), GetGValue(cover), GetRValue(cover)};
    const int keep = 255 - t;
    for (int c = 0; c < 3; ++c) {
      for (int p = 0; p < 256; ++p) ch[c][p] = t >= 255 ? static_cast<uint8_t>(q[c]) : Blend(p, q[c], keep);
    }
  }
  void Apply(uint8_t* px) const {
    px[0] = ch[0][px[0]];
    px[1] = ch[1][px[1]];
    px[2] = ch[2][px[2]];
  }
};

double SinDeg(double a) { return std::sin(a * (std::numbers::pi / 180.0)); }
double CosDeg(double a) { return std::cos(a * (std::numbers::pi / 180.0)); }

// Shades columns [x0, x1) of rows [y0, y1), both already clipped to the bitmap.
void ShadeBlock(TBitmap& bmp, int64_t x0, int64_t x1, int64_t y0, int64_t y1, const BlendTable& table) {
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, bmp.Width());
  y1 = std::min<int64_t>(y1, bmp.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const int bpp = bmp.BytesPerPixel();
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* px = bmp.ScanLine(static_cast<int>(y)) + x0 * bpp;
    for (int64_t x = x0; x < x1; ++x, px += bpp) table.Apply(px);
  }
}

}  // namespace

void DrawRectangleShadow(int x, int y, int width, int height, TBitmap& bitmap, TColor shadowColor, uint8_t depth,
                         uint8_t transparency, bool shadowOn) {
  bitmap.SetPixelFormat(pf32bit);
  if (!shadowOn || transparency == 0 || depth == 0) return;
  const BlendTable table(shadowColor, transparency);
  // 64-bit edges: rectangles anywhere in the int range cannot overflow.
  const int64_t d = depth, l = x, t = y, w = width, h = height;
  ShadeBlock(bitmap, l + w, l + w + d, t + d, t + h + d, table);  // right strip
  ShadeBlock(bitmap, l + d, l + w, t + h, t + h + d, table);      // bottom strip
}

void PieSlice(TCanvas& canvas, const TRect& rect, double startAngle, double endAngle) {
  canvas.Pen()->SetWidth(2);
  const double w = static_cast<double>(rect.Right) - rect.Left;
  const double h = static_cast<double>(rect.Bottom) - rect.Top;
  const double cx = rect.Left + w / 2;
  const double cy = rect.Top + h / 2;
  canvas.Pie(rect.Left, rect.Top, rect.Right, rect.Bottom, TruncToInt(cx + w * SinDeg(startAngle)),
             TruncToInt(cy + h * CosDeg(startAngle)), TruncToInt(cx + w * SinDeg(endAngle)),
             TruncToInt(cy + h * CosDeg(endAngle)));
}

void DnutSlice(TCanvas& canvas, const TRect& outer, double startAngle, double endAngle, int ringWidth) {
  const TColor fill = canvas.Brush()->Color();
  const TRect inner{SaturatingAdd(outer.Left, ringWidth), SaturatingAdd(outer.Top, ringWidth),
                    SaturatingSub(outer.Right, ringWidth), SaturatingSub(outer.Bottom, ringWidth)};
  const double ow = static_cast<double>(outer.Right) - outer.Left;
  const double oh = static_cast<double>(outer.Bottom) - outer.Top;
  const double ocx = outer.Left + ow / 2, ocy = outer.Top + oh / 2;
  const double iw = static_cast<double>(inner.Right) - inner.Left;
  const double ih = static_cast<double>(inner.Bottom) - inner.Top;
  const double icx = inner.Left + iw / 2, icy = inner.Top + ih / 2;
  auto innerPoint = [&](double a) {
    return TPoint{TruncToInt(icx + SinDeg(a) * (iw / 2 - 1)), TruncToInt(icy + CosDeg(a) * (ih / 2 - 1))};
  };
  auto outerPoint = [&](double a) {
    return TPoint{TruncToInt(ocx + SinDeg(a) * ow / 2), TruncToInt(ocy + CosDeg(a) * oh / 2)};
  };
  canvas.Pen()->SetColor(clBlack);
  canvas.Pen()->SetWidth(1);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Ellipse(outer);
  canvas.Ellipse(inner);
  for (double a : {startAngle, endAngle}) {
    const TPoint i = innerPoint(a), o = outerPoint(a);
    canvas.MoveTo(i.X, i.Y);
    canvas.LineTo(o.X, o.Y);
  }
  const double m = startAngle + (endAngle - startAngle) / 2;
  const double rw = ringWidth;
  const int fx = TruncToInt(ocx + SinDeg(m) * (ow / 2 - rw / 2));
  const int fy = TruncToInt(ocy + CosDeg(m) * (oh / 2 - rw / 2));
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(fill);
  const TColor found = canvas.Pixel(fx, fy);
  if (found != -1) canvas.FloodFill(fx, fy, found, fsSurface);
}

void DrawTransparency(TBitmap& dest, TBitmap& white, TBitmap& black, bool shadowOn, TColor shadowColor,
                      uint8_t shadowDepth, uint8_t shadowTransparency, uint8_t transparency) {
  const bool shadow = shadowOn && shadowTransparency != 0;
  if (!shadow && transparency == 0) return;
  dest.SetPixelFormat(pf24bit);
  white.SetPixelFormat(pf24bit);
  black.SetPixelFormat(pf24bit);
  // Only the pixels all three bitmaps have are visited.
  const int rows = std::min({white.Height(), black.Height(), dest.Height()});
  const int cols = std::min({white.Width(), black.Width(), dest.Width()});
  if (rows <= 0 || cols <= 0) return;
  const int sd = shadowDepth;
  const BlendTable shade(shadowColor, shadowTransparency);
  const int keep = 255 - transparency;
  const bool copy = transparency == 255;
  const bool picture = transparency != 0;
  // Shadows land sd rows further down, so visiting rows from the top leaves every shadow under
  // the picture pixels drawn later.
  for (int y = 0; y < rows; ++y) {
    const uint8_t* w = white.ScanLine(y);
    const uint8_t* b = black.ScanLine(y);
    uint8_t* d = dest.ScanLine(y);
    const bool shadowRow = shadow && y + sd < dest.Height() && sd < dest.Width();
    uint8_t* s = shadowRow ? dest.ScanLine(y + sd) + 3 * sd : nullptr;
    // Picture columns whose shadow still lies inside the destination.
    const int shadowCols = shadowRow ? std::min(cols, dest.Width() - sd) : 0;
    for (int x = 0; x < cols; ++x, w += 3, b += 3, d += 3) {
      if (w[0] != b[0] || w[1] != b[1] || w[2] != b[2]) continue;
      if (x < shadowCols) shade.Apply(s + 3 * x);
      if (!picture) continue;
      if (copy) {
        d[0] = w[0];
        d[1] = w[1];
        d[2] = w[2];
      } else {
        d[0] = Blend(d[0], w[0], keep);
        d[1] = Blend(d[1], w[1], keep);
        d[2] = Blend(d[2], w[2], keep);
      }
    }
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
    dest[i] = rgb(static_cast<uint8_t>(r1 - dr * k / steps), static_cast<uint8_t>(g1 - dg * k / steps),
                  static_cast<uint8_t>(b1 - db * k / steps));
  }
}

TColor ShadowColor(TColor color, uint8_t amount) {
  auto down = [amount](int c) { return static_cast<uint8_t>(c > amount ? c - amount : 0); };
  return rgb(down(GetRValue(color)), down(GetGValue(color)), down(GetBValue(color)));
}

void DrawXTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line) {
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
