#include "appearance/VRXChartUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "appearance/VRXChartLine.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define VRX_UTILS_SSE2 1
#endif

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
  TColor cover;
  int weight;
  BlendTable(TColor coverColor, int t) : cover(coverColor), weight(t) {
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

#ifdef VRX_UTILS_SSE2
// The same blends, sixteen bytes at a time (SSE2 is part of every x86-64).
namespace simd {

// The factor of the blends below for `keep` = 255 − weight (at most 254: a weight of 0 blends
// nothing): K = ceil(keep·65536 / 255), with which (m·K) >> 16 = (m·keep) div 255 exactly for
// every m in 0 .. 255.
inline __m128i BlendFactor(int keep) {
  return _mm_set1_epi16(static_cast<short>(static_cast<uint16_t>((static_cast<unsigned>(keep) * 65536u + 254u) / 255u)));
}

// (m·keep) div 255 per byte.
inline __m128i ScaleBytes(__m128i m, __m128i k) {
  const __m128i z = _mm_setzero_si128();
  return _mm_packus_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(m, z), k), _mm_mulhi_epu16(_mm_unpackhi_epi8(m, z), k));
}

// Per byte: q + ((p − q)·keep) div 255 with the quotient truncated toward zero: the magnitude
// |p − q| (one of the two floored differences is 0) is scaled, then added to q or taken from it.
// The result lies between p and q, so the byte sums cannot wrap.
inline __m128i Blend8(__m128i p, __m128i q, __m128i k) {
  const __m128i up = _mm_subs_epu8(p, q);
  const __m128i scaled = ScaleBytes(_mm_or_si128(up, _mm_subs_epu8(q, p)), k);
  const __m128i below = _mm_cmpeq_epi8(up, _mm_setzero_si128());  // p <= q: subtract
  return _mm_sub_epi8(_mm_add_epi8(q, _mm_xor_si128(scaled, below)), below);
}

inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// For sixteen 24-bit pixels in 48 bytes (three vectors): 0xFF on the three bytes of each pixel
// whose blue, green and red agree in both renderings, 0 elsewhere. Pixel boundaries fall at a
// different place in each vector, so the bytes of a pixel are gathered across vectors.
enum MaskKind { kNoPixel, kAllPixels, kSomePixels };

// Inside a picture and on plain background (every byte differs between white and black) the
// pixels need not be told apart; m is filled for kSomePixels only.
inline MaskKind PixelMask48(const uint8_t* w, const uint8_t* b, __m128i m[3]) {
  const __m128i* wv = reinterpret_cast<const __m128i*>(w);
  const __m128i* bv = reinterpret_cast<const __m128i*>(b);
  const __m128i e0 = _mm_cmpeq_epi8(_mm_loadu_si128(wv), _mm_loadu_si128(bv));
  const __m128i e1 = _mm_cmpeq_epi8(_mm_loadu_si128(wv + 1), _mm_loadu_si128(bv + 1));
  const __m128i e2 = _mm_cmpeq_epi8(_mm_loadu_si128(wv + 2), _mm_loadu_si128(bv + 2));
  if (_mm_movemask_epi8(_mm_or_si128(e0, _mm_or_si128(e1, e2))) == 0) return kNoPixel;
  if (_mm_movemask_epi8(_mm_and_si128(e0, _mm_and_si128(e1, e2))) == 0xFFFF) return kAllPixels;
  // Byte i and the two after it (over the 48 bytes).
  const __m128i a0 = _mm_and_si128(e0, _mm_and_si128(_mm_or_si128(_mm_srli_si128(e0, 1), _mm_slli_si128(e1, 15)),
                                                     _mm_or_si128(_mm_srli_si128(e0, 2), _mm_slli_si128(e1, 14))));
  const __m128i a1 = _mm_and_si128(e1, _mm_and_si128(_mm_or_si128(_mm_srli_si128(e1, 1), _mm_slli_si128(e2, 15)),
                                                     _mm_or_si128(_mm_srli_si128(e1, 2), _mm_slli_si128(e2, 14))));
  const __m128i a2 = _mm_and_si128(e2, _mm_and_si128(_mm_srli_si128(e2, 1), _mm_srli_si128(e2, 2)));
  // Kept on the first byte of each pixel: 48-byte offsets 0, 3, 6, ...
  const __m128i f0 = _mm_and_si128(a0, _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1));
  const __m128i f1 = _mm_and_si128(a1, _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0));
  const __m128i f2 = _mm_and_si128(a2, _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0));
  // Spread to the pixel's second and third byte.
  m[0] = _mm_or_si128(f0, _mm_or_si128(_mm_slli_si128(f0, 1), _mm_slli_si128(f0, 2)));
  m[1] = _mm_or_si128(_mm_or_si128(f1, _mm_or_si128(_mm_slli_si128(f1, 1), _mm_slli_si128(f1, 2))),
                      _mm_or_si128(_mm_srli_si128(f0, 15), _mm_srli_si128(f0, 14)));
  m[2] = _mm_or_si128(_mm_or_si128(f2, _mm_or_si128(_mm_slli_si128(f2, 1), _mm_slli_si128(f2, 2))),
                      _mm_or_si128(_mm_srli_si128(f1, 15), _mm_srli_si128(f1, 14)));
  return _mm_movemask_epi8(_mm_or_si128(m[0], _mm_or_si128(m[1], m[2]))) != 0 ? kSomePixels : kNoPixel;
}

// A fixed covering colour laid out as blue, green, red (24-bit rows: five pixels and one spare
// byte) or blue, green, red, alpha (32-bit rows).
struct Blender {
  __m128i q, k;
  // `phase`: the channel of the first byte (a 16-byte step over 24-bit rows moves it by one).
  Blender(TColor cover, int t, int bytesPerPixel = 3, int phase = 0) {
    alignas(16) uint8_t pat[16];
    const uint8_t ch[4] = {GetBValue(cover), GetGValue(cover), GetRValue(cover), 0};
    for (int i = 0; i < 16; ++i) pat[i] = ch[(i + phase) % bytesPerPixel];
    q = _mm_load_si128(reinterpret_cast<const __m128i*>(pat));
    k = BlendFactor(t > 0 ? 255 - t : 254);  // t = 0 never blends
  }
  __m128i Blend(__m128i p) const { return Blend8(p, q, k); }
};

}  // namespace simd
#endif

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
#ifdef VRX_UTILS_SSE2
  // Four 32-bit pixels per step; their fourth byte is kept.
  const simd::Blender blender(table.cover, table.weight, 4);
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
#endif
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* px = bmp.ScanLine(static_cast<int>(y)) + x0 * bpp;
    int64_t x = x0;
#ifdef VRX_UTILS_SSE2
    if (bpp == 4) {
      for (; x + 4 <= x1; x += 4, px += 16) {
        __m128i* p = reinterpret_cast<__m128i*>(px);
        const __m128i v = _mm_loadu_si128(p);
        _mm_storeu_si128(p, simd::Select(colourBytes, blender.Blend(v), v));
      }
    }
#endif
    for (; x < x1; ++x, px += bpp) table.Apply(px);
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
#ifdef VRX_UTILS_SSE2
  // Vector k of a 48-byte step starts with channel k (16 = 1 mod 3): one blender per phase.
  const simd::Blender shadeV[3] = {simd::Blender(shadowColor, shadowTransparency, 3, 0),
                                   simd::Blender(shadowColor, shadowTransparency, 3, 1),
                                   simd::Blender(shadowColor, shadowTransparency, 3, 2)};
  const __m128i pictureKeep = simd::BlendFactor(picture ? keep : 254);
#endif
  // One pixel, as written: its shadow (if it falls inside), then the pixel itself.
  auto scalarPixel = [&](const uint8_t* wp, const uint8_t* bp, uint8_t* dp, uint8_t* sp) {
    if (wp[0] != bp[0] || wp[1] != bp[1] || wp[2] != bp[2]) return;
    if (sp != nullptr) shade.Apply(sp);
    if (!picture) return;
    if (copy) {
      dp[0] = wp[0];
      dp[1] = wp[1];
      dp[2] = wp[2];
    } else {
      dp[0] = Blend(dp[0], wp[0], keep);
      dp[1] = Blend(dp[1], wp[1], keep);
      dp[2] = Blend(dp[2], wp[2], keep);
    }
  };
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
    int x = 0;
#ifdef VRX_UTILS_SSE2
    // Sixteen pixels per step. Within a step every shadow is stored before the picture is
    // read, which is what depth 0 (shadow and picture on one pixel) needs.
    for (; x + 16 <= cols; x += 16) {
      __m128i m[3];
      const simd::MaskKind kind = simd::PixelMask48(w + 3 * x, b + 3 * x, m);
      if (kind == simd::kNoPixel) continue;
      const bool all = kind == simd::kAllPixels;
      if (x + 16 <= shadowCols) {
        __m128i* sp = reinterpret_cast<__m128i*>(s + 3 * x);
        for (int k = 0; k < 3; ++k) {
          const __m128i sv = _mm_loadu_si128(sp + k);
          const __m128i nv = shadeV[k].Blend(sv);
          _mm_storeu_si128(sp + k, all ? nv : simd::Select(m[k], nv, sv));
        }
      } else {
        for (int px = x; px < shadowCols; ++px) {
          const int i = 3 * px;
          if (w[i] == b[i] && w[i + 1] == b[i + 1] && w[i + 2] == b[i + 2]) shade.Apply(s + i);
        }
      }
      if (!picture) continue;
      __m128i* dp = reinterpret_cast<__m128i*>(d + 3 * x);
      const __m128i* wp = reinterpret_cast<const __m128i*>(w + 3 * x);
      for (int k = 0; k < 3; ++k) {
        const __m128i wv = _mm_loadu_si128(wp + k);
        if (all && copy) {
          _mm_storeu_si128(dp + k, wv);
          continue;
        }
        const __m128i dv = _mm_loadu_si128(dp + k);
        const __m128i nv = copy ? wv : simd::Blend8(dv, wv, pictureKeep);
        _mm_storeu_si128(dp + k, all ? nv : simd::Select(m[k], nv, dv));
      }
    }
#endif
    for (; x < cols; ++x) {
      scalarPixel(w + 3 * x, b + 3 * x, d + 3 * x, x < shadowCols ? s + 3 * x : nullptr);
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
