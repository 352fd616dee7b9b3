#include "framework/graphics/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <bit>
#include <cstring>

#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/RasterScan.h"

#include "framework/graphics/Font.h"

namespace vrx {

using raster::ClampToInt;
using raster::FloorDiv;
using raster::Int128;
using raster::EllipseRow;
using raster::RadialEnd;
using raster::Sweep;

namespace {

// Colour as the bytes of a pixel: blue | green << 8 | red << 16.
uint32_t ToBgr(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return static_cast<uint32_t>(GetBValue(rgb)) | (static_cast<uint32_t>(GetGValue(rgb)) << 8) |
         (static_cast<uint32_t>(GetRValue(rgb)) << 16);
}

TColor FromBgr(const uint8_t* p) { return RGB(p[2], p[1], p[0]); }

uint32_t Rop(TPenMode mode, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (mode) {
    case pmBlack: r = 0; break;
    case pmWhite: r = ~0u; break;
    case pmNop: r = d; break;
    case pmNot: r = ~d; break;
    case pmCopy: r = p; break;
    case pmNotCopy: r = ~p; break;
    case pmMergePenNot: r = p | ~d; break;
    case pmMaskPenNot: r = p & ~d; break;
    case pmMergeNotPen: r = ~p | d; break;
    case pmMaskNotPen: r = ~p & d; break;
    case pmMerge: r = p | d; break;
    case pmNotMerge: r = ~(p | d); break;
    case pmMask: r = p & d; break;
    case pmNotMask: r = ~(p & d); break;
    case pmXor: r = p ^ d; break;
    case pmNotXor: r = ~(p ^ d); break;
    default: r = p; break;
  }
  return r & 0xFFFFFFu;
}

// A three-operand raster operation on whole words: the OR of the truth table's minterms.
uint32_t Rop3(uint8_t table, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if ((table >> i) & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r;
}

bool HatchBit(TBrushStyle style, int x, int y) {
  const int hx = x & 7, hy = y & 7;
  switch (style) {
    case bsHorizontal: return hy == 0;
    case bsVertical: return hx == 0;
    case bsFDiagonal: return ((hx - hy) & 7) == 0;
    case bsBDiagonal: return ((hx + hy) & 7) == 7;
    case bsCross: return hx == 0 || hy == 0;
    case bsDiagCross: return ((hx - hy) & 7) == 0 || ((hx + hy) & 7) == 7;
    default: return true;
  }
}

// What a span is painted with.
struct Ink {
  enum Kind : uint8_t { kSolid, kHatch, kPattern } kind = kSolid;
  uint32_t bgr = 0;
  TPenMode mode = pmCopy;
  TBrushStyle hatch = bsSolid;
  const TBitmap* pattern = nullptr;
};

static_assert(std::endian::native == std::endian::little, "pixels are written as little-endian words");

// Writes one pixel; at 32 bits the alpha byte becomes 0, as drawing on such a bitmap does.
inline void Put(uint8_t* p, uint32_t bgr, int bpp) {
  if (bpp == 4) {
    std::memcpy(p, &bgr, 4);
    return;
  }
  p[0] = static_cast<uint8_t>(bgr);
  p[1] = static_cast<uint8_t>(bgr >> 8);
  p[2] = static_cast<uint8_t>(bgr >> 16);
}

inline uint32_t Get(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
}

// Runs a raster operation over pixels x0 .. x1-1: `fetch` gives each pixel's pattern, source
// and destination (false to skip it). The common tables get their own loop; the rest go
// through Rop3.
template <class Fetch>
void RopRun(uint8_t table, int x0, int x1, Fetch&& fetch, int bpp) {
  auto run = [&](auto&& f) {
    uint32_t p = 0, sv = 0;
    uint8_t* dp = nullptr;
    for (int x = x0; x < x1; ++x) {
      if (!fetch(x, p, sv, dp)) continue;
      const uint32_t dv = Get(dp) | (bpp == 4 ? static_cast<uint32_t>(dp[3]) << 24 : 0u);
      const uint32_t r = f(p, sv, dv);
      dp[0] = static_cast<uint8_t>(r);
      dp[1] = static_cast<uint8_t>(r >> 8);
      dp[2] = static_cast<uint8_t>(r >> 16);
      if (bpp == 4) dp[3] = static_cast<uint8_t>(r >> 24);
    }
  };
  switch (table) {
    case 0x88: run([](uint32_t, uint32_t s, uint32_t d) { return s & d; }); break;
    case 0xEE: run([](uint32_t, uint32_t s, uint32_t d) { return s | d; }); break;
    case 0x66: run([](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }); break;
    case 0x44: run([](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }); break;
    case 0x33: run([](uint32_t, uint32_t s, uint32_t) { return ~s; }); break;
    case 0x11: run([](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }); break;
    case 0xC0: run([](uint32_t p, uint32_t s, uint32_t) { return p & s; }); break;
    case 0xBB: run([](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }); break;
    case 0xF0: run([](uint32_t p, uint32_t, uint32_t) { return p; }); break;
    case 0x5A: run([](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }); break;
    case 0xFB: run([](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }); break;
    case 0x55: run([](uint32_t, uint32_t, uint32_t d) { return ~d; }); break;
    case 0x00: run([](uint32_t, uint32_t, uint32_t) { return 0u; }); break;
    case 0xFF: run([](uint32_t, uint32_t, uint32_t) { return ~0u; }); break;
    default: run([table](uint32_t p, uint32_t s, uint32_t d) { return Rop3(table, p, s, d); }); break;
  }
}

// Fills `count` pixels of one colour starting at `d` (bpp 3 or 4).
void FillSolid(uint8_t* d, int count, int bpp, uint32_t bgr) {
  if (count <= 0) return;
  Put(d, bgr, bpp);
  // Doubling copies of the first pixel(s): memcpy speed for long spans.
  size_t done = static_cast<size_t>(bpp);
  const size_t total = static_cast<size_t>(count) * bpp;
  while (done < total) {
    const size_t n = std::min(done, total - done);
    std::memcpy(d + done, d, n);
    done += n;
  }
}

// A dash pattern unrolled to one entry per step (1 = ink).
std::vector<uint8_t> PenPattern(TPenStyle style, int width) {
  static const int kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                   kDashDotDot[] = {9, 3, 3, 3, 3, 3}, kAlt[] = {1, 1};
  std::span<const int> lengths;
  switch (style) {
    case psDash: lengths = kDash; break;
    case psDot: lengths = kDot; break;
    case psDashDot: lengths = kDashDot; break;
    case psDashDotDot: lengths = kDashDotDot; break;
    case psAlternate: lengths = kAlt; break;
    default: return {};
  }
  const int scale = style == psAlternate ? 1 : std::clamp(width, 1, 1024);
  std::vector<uint8_t> pattern;
  for (size_t i = 0; i < lengths.size(); ++i)
    pattern.insert(pattern.end(), static_cast<size_t>(lengths[i] * scale), i % 2 == 0 ? 1 : 0);
  return pattern;
}

TRect Normalized(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return TRect{l, t, r, b};
}

}  // namespace

void TCanvas::FontDeleter::operator()(TFont* font) const {
  delete font;
}

// The drawing machinery, with access to the canvas's state.
struct TCanvas::Impl {
  TCanvas& c;
  TBitmap& bmp;
  int w, h, bpp;
  uint8_t* base;
  ptrdiff_t stride;

  explicit Impl(TCanvas& canvas)
      : c(canvas), bmp(*canvas.target_), w(bmp.Width()), h(bmp.Height()), bpp(bmp.BytesPerPixel()),
        base(w > 0 && h > 0 ? bmp.ScanLine(0) : nullptr), stride(bmp.Stride()) {}

  // The pixel (x, y), inside the bitmap.
  uint8_t* At(int x, int y) const { return base + y * stride + static_cast<ptrdiff_t>(x) * bpp; }

  Ink PenInk() const {
    Ink ink;
    ink.bgr = ToBgr(c.pen_->Color());
    ink.mode = c.pen_->Mode();
    return ink;
  }
  Ink BrushInk() const {
    Ink ink;
    if (c.brush_->Bitmap() != nullptr) {
      ink.kind = Ink::kPattern;
      ink.pattern = c.brush_->Bitmap();
    } else if (c.brush_->Style() != bsSolid) {
      ink.kind = Ink::kHatch;
      ink.hatch = c.brush_->Style();
    }
    ink.bgr = ToBgr(c.brush_->Color());
    return ink;
  }
  bool BrushVisible() const { return c.brush_->Style() != bsClear || c.brush_->Bitmap() != nullptr; }
  bool PenVisible() const { return c.pen_->Style() != psClear; }
  // Widths beyond a million pixels cover any bitmap; the cap keeps the arithmetic small.
  int PenWidth() const { return std::clamp(c.pen_->Width(), 1, 1 << 20); }

  // Paints [x0, x1) of row y, already inside the bitmap and the clip.
  void Raw(int y, int x0, int x1, const Ink& ink) {
    uint8_t* d = At(x0, y);
    const int n = x1 - x0;
    switch (ink.kind) {
      case Ink::kSolid:
        if (ink.mode == pmCopy) {
          FillSolid(d, n, bpp, ink.bgr);
        } else {
          for (int i = 0; i < n; ++i, d += bpp) Put(d, Rop(ink.mode, ink.bgr, Get(d)), bpp);
        }
        break;
      case Ink::kHatch:
        for (int x = x0; x < x1; ++x, d += bpp)
          if (HatchBit(ink.hatch, x, y)) Put(d, Rop(ink.mode, ink.bgr, Get(d)), bpp);
        break;
      case Ink::kPattern: {
        const TBitmap& p = *ink.pattern;
        const int pw = p.Width(), ph = p.Height(), pb = p.BytesPerPixel();
        const uint8_t* row = p.ScanLine(((y % ph) + ph) % ph);
        for (int x = x0; x < x1; ++x, d += bpp) {
          const int px = ((x % pw) + pw) % pw;
          Put(d, Rop(ink.mode, Get(row + px * pb), Get(d)), bpp);
        }
        break;
      }
    }
  }

  // Paints [x0, x1) of row y within the bitmap and the clip region.
  void Span(int64_t y, int64_t x0, int64_t x1, const Ink& ink) {
    if (y < 0 || y >= h) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, w);
    if (x0 >= x1) return;
    const int yi = static_cast<int>(y);
    if (!c.clip_) {
      Raw(yi, static_cast<int>(x0), static_cast<int>(x1), ink);
      return;
    }
    for (const TRegion::Span& s : c.clip_->Row(yi)) {
      if (s.X1 <= x0) continue;
      if (s.X0 >= x1) break;
      Raw(yi, static_cast<int>(std::max<int64_t>(s.X0, x0)), static_cast<int>(std::min<int64_t>(s.X1, x1)), ink);
    }
  }

  void Plot(int64_t x, int64_t y, const Ink& ink) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    if (c.clip_ && !c.clip_->Contains(static_cast<int>(x), static_cast<int>(y))) return;
    uint8_t* d = At(static_cast<int>(x), static_cast<int>(y));
    Put(d, ink.mode == pmCopy ? ink.bgr : Rop(ink.mode, ink.bgr, Get(d)), bpp);
  }

  void Box(int64_t l, int64_t t, int64_t r, int64_t b, const Ink& ink) {
    t = std::max<int64_t>(t, 0);
    b = std::min<int64_t>(b, h);
    l = std::max<int64_t>(l, 0);
    r = std::min<int64_t>(r, w);
    if (l >= r || t >= b) return;
    if (!c.clip_ && ink.kind == Ink::kSolid && ink.mode == pmCopy) {
      // One row painted, then copied: the rows of a solid box are all the same.
      Raw(static_cast<int>(t), static_cast<int>(l), static_cast<int>(r), ink);
      const uint8_t* first = At(static_cast<int>(l), static_cast<int>(t));
      const size_t bytes = static_cast<size_t>(r - l) * bpp;
      for (int64_t y = t + 1; y < b; ++y) {
        uint8_t* d = At(static_cast<int>(l), static_cast<int>(y));
        std::memcpy(d, first, bytes);
      }
      return;
    }
    for (int64_t y = t; y < b; ++y) Span(y, l, r, ink);
  }

  // A ring: the box minus the box shrunk by `th` on every side.
  void Ring(int64_t l, int64_t t, int64_t r, int64_t b, int64_t th, const Ink& ink) {
    if (l >= r || t >= b) return;
    if (2 * th >= r - l || 2 * th >= b - t) {
      Box(l, t, r, b, ink);
      return;
    }
    Box(l, t, r, t + th, ink);
    Box(l, b - th, r, b, ink);
    Box(l, t + th, l + th, b - th, ink);
    Box(r - th, t + th, r, b - th, ink);
  }

  // One segment of a stroke, target pixel excluded. `phase` is the pattern step of the
  // first pixel; returns the number of steps taken. Reversed, the pattern runs from the
  // target back to the start (step i takes phase + n - i), over the same pixels.
  int64_t Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t phase, const Ink& ink,
                  const std::vector<uint8_t>& pattern, bool reverse = false) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) return 0;
    const int width = PenWidth();
    const int lo = -(width - 1) / 2, hi = width / 2;
    const bool xMajor = adx >= ady;
    const int64_t n = xMajor ? adx : ady, m = xMajor ? ady : adx;
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t aMax = (xMajor ? w : h) - 1, bMax = (xMajor ? h : w) - 1;
    // Steps whose major coordinate is on the bitmap.
    int64_t iLo = sa > 0 ? -a0 : a0 - aMax, iHi = sa > 0 ? aMax - a0 : a0;
    iLo = std::max<int64_t>(iLo, 0);
    iHi = std::min<int64_t>(iHi, n - 1);
    if (iLo > iHi) return n;
    // Minor offset of step i: i*m/n rounded, halves towards the start.
    const bool small = n < (int64_t{1} << 30);  // 2*i*m fits 64 bits
    auto f = [n, m, small](int64_t i) -> int64_t {
      if (small) return (2 * i * m + n - 1) / (2 * n);  // non-negative: plain division floors
      return FloorDiv(Int128(2) * i * m + n - 1, Int128(2) * n);
    };
    // Steps whose band across the minor axis meets the bitmap.
    const int64_t bLo = -hi, bHi = bMax - lo;
    const int64_t fLo = sb > 0 ? bLo - b0 : b0 - bHi, fHi = sb > 0 ? bHi - b0 : b0 - bLo;
    if (f(iLo) < fLo || f(iHi) > fHi) {  // the line leaves the bitmap across its minor axis
      int64_t lo2 = iLo, hi2 = iHi + 1;  // first i with f(i) >= fLo
      while (lo2 < hi2) {
        const int64_t mid = lo2 + (hi2 - lo2) / 2;
        if (f(mid) >= fLo) hi2 = mid; else lo2 = mid + 1;
      }
      iLo = lo2;
      lo2 = iLo;
      hi2 = iHi + 1;  // first i with f(i) > fHi
      while (lo2 < hi2) {
        const int64_t mid = lo2 + (hi2 - lo2) / 2;
        if (f(mid) > fHi) hi2 = mid; else lo2 = mid + 1;
      }
      iHi = lo2 - 1;
    }
    if (iLo > iHi) return n;
    const int64_t e = 2 * n;
    const Int128 num = Int128(2) * iLo * m + n - 1;
    int64_t q = FloorDiv(num, e);
    int64_t r = static_cast<int64_t>(num - Int128(q) * e);
    const size_t plen = pattern.size();
    size_t pi = plen ? static_cast<size_t>((reverse ? phase + n - iLo : phase + iLo) % static_cast<int64_t>(plen)) : 0;
    for (int64_t i = iLo; i <= iHi; ++i) {
      if (!plen || pattern[pi]) {
        const int64_t a = a0 + sa * i, b = b0 + sb * q;
        if (width == 1) {
          if (xMajor) Plot(a, b, ink); else Plot(b, a, ink);
        } else if (xMajor) {
          const int64_t k1 = std::min<int64_t>(b + hi, h - 1);
          for (int64_t k = std::max<int64_t>(b + lo, 0); k <= k1; ++k) Plot(a, k, ink);
        } else {
          Span(a, b + lo, b + hi + 1, ink);
        }
      }
      if (plen) {
        if (!reverse) {
          if (++pi == plen) pi = 0;
        } else {
          pi = pi == 0 ? plen - 1 : pi - 1;
        }
      }
      r += 2 * m;
      if (r >= e) {
        r -= e;
        ++q;
      }
    }
    return n;
  }

  // Pixels (x, y0 .. y1) inclusive, within the bitmap and the clip region.
  void Column(int64_t x, int64_t y0, int64_t y1, const Ink& ink) {
    if (x < 0 || x >= w) return;
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, int64_t{h} - 1);
    if (y0 > y1) return;
    const int xi = static_cast<int>(x);
    uint8_t* d = At(xi, static_cast<int>(y0));
    for (int64_t y = y0; y <= y1; ++y, d += stride) {
      if (c.clip_ && !c.clip_->Contains(xi, static_cast<int>(y))) continue;
      Put(d, ink.bgr, bpp);
    }
  }

  // Whether a polyline's pixels are the union of its segments' pixels whatever the order they
  // are painted in: a solid one-pixel pen that copies its colour (no pattern to carry along,
  // no joints, no read of what is below).
  bool ThinSolidCopyPen() const {
    return PenVisible() && PenWidth() == 1 && c.pen_->Mode() == pmCopy &&
           PenPattern(c.pen_->Style(), 1).empty();
  }

  // An open path with such a pen. Consecutive points in one pixel column give vertical
  // segments, each covering its start and leaving its end out; each touches the next one's
  // start, so together they cover one unbroken run of the column: a run of three or more
  // points is painted as that run, the segments into and out of it as usual.
  //
  // Which run: every pixel between the run's lowest and highest point is covered (the walk
  // from one extreme to the other crosses it, or lands on it and leaves again), and so is
  // every point a segment leaves. Only the last point's row can stay uncovered, when no
  // earlier point has that row: the points before the final constant stretch ("head")
  // decide, the end point widening the run to its own row less one.
  void StrokeThinSolid(std::span<const TPoint> pts) {
    const Ink ink = PenInk();
    const std::vector<uint8_t> none;
    const size_t n = pts.size();
    size_t i = 0;
    while (i + 1 < n) {
      const int x = pts[i].X;
      size_t k = i;
      while (k + 1 < n && pts[k + 1].X == x) ++k;
      if (k - i < 2) {
        Segment(x, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, 0, ink, none);
        ++i;
        continue;
      }
      const int end = pts[k].Y;
      size_t headEnd = k;  // one past the head
      while (headEnd > i && pts[headEnd - 1].Y == end) --headEnd;
      if (headEnd > i) {
        int lo = pts[i].Y, hi = lo;
        for (size_t j = i + 1; j < headEnd; ++j) {
          lo = std::min(lo, pts[j].Y);
          hi = std::max(hi, pts[j].Y);
        }
        Column(x, std::min<int64_t>(lo, int64_t{end} + 1), std::max<int64_t>(hi, int64_t{end} - 1), ink);
      }
      i = k;
    }
  }

  void Joint(int64_t x, int64_t y, const Ink& ink) {
    const int width = PenWidth();
    const int lo = -(width - 1) / 2, hi = width / 2;
    Box(x + lo, y + lo, x + hi + 1, y + hi + 1, ink);
  }

  // A path of segments with the pen; joints between them for wide solid pens.
  void Stroke(std::span<const TPoint> pts, bool closed, int64_t& phase) {
    if (!PenVisible() || pts.size() < 2) return;
    const Ink ink = PenInk();
    const std::vector<uint8_t> pattern = PenPattern(c.pen_->Style(), PenWidth());
    const bool joints = PenWidth() > 1 && pattern.empty();
    const size_t segs = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
      const TPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      if (joints && (i > 0 || closed)) Joint(a.X, a.Y, ink);
      phase += Segment(a.X, a.Y, b.X, b.Y, phase, ink, pattern);
    }
  }

  // The ellipse in box `b`: interior with the brush, outline with the pen. With a sweep,
  // only pixels inside it (a pie); with fill off, the outline alone (an arc). A styled pen
  // walks its pattern along the outline (OutlinePath); the brush then fills inside the
  // one-pixel outline, as a rectangle's does. Returns the number of pattern steps the
  // outline took (0 for solid pens).
  int64_t EllipseShape(const TRect& box, const Sweep* sweep, bool fill, bool outline) {
    const int width = PenWidth();
    const bool pen = outline && PenVisible();
    const std::vector<uint8_t> pattern = pen ? PenPattern(c.pen_->Style(), width) : std::vector<uint8_t>{};
    const bool styled = !pattern.empty();
    const int lw = styled ? 1 : width;  // the outline's width for the shape's geometry
    const bool insideFrame = c.pen_->Style() == psInsideFrame;
    const int e = insideFrame || lw == 1 ? 0 : (lw - 1) / 2;
    // Grown boxes stay in the int range: what lies beyond it is far off the bitmap anyway.
    auto box64 = [](int64_t l, int64_t t, int64_t r, int64_t b) {
      return TRect{ClampToInt(l), ClampToInt(t), ClampToInt(r), ClampToInt(b)};
    };
    const TRect outer = box64(int64_t{box.Left} - e, int64_t{box.Top} - e, int64_t{box.Right} + e, int64_t{box.Bottom} + e);
    const TRect inner = box64(int64_t{outer.Left} + lw, int64_t{outer.Top} + lw, int64_t{outer.Right} - lw,
                              int64_t{outer.Bottom} - lw);
    const Ink penInk = PenInk(), brushInk = BrushVisible() ? BrushInk() : Ink{};
    const bool brush = fill && BrushVisible();
    const int64_t y0 = std::max<int64_t>(outer.Top, 0), y1 = std::min<int64_t>(outer.Bottom, h);
    const int64_t cx2 = int64_t{box.Left} + box.Right, cy2 = int64_t{box.Top} + box.Bottom;
    auto paint = [&](int64_t y, int64_t a, int64_t b, const Ink& ink) {
      a = std::max<int64_t>(a, -1);
      b = std::min<int64_t>(b, w + 1);
      if (a >= b) return;
      if (!sweep) {
        Span(y, a, b, ink);
        return;
      }
      // The span cut by the wedge: a few divisions per row, not a test per pixel.
      int64_t runs[4];
      const int n = sweep->Runs(cy2 - (2 * y + 1), cx2, a, b, runs);
      for (int i = 0; i < n; ++i) Span(y, runs[2 * i], runs[2 * i + 1], ink);
    };
    // The outer rows above, at and below y, each computed once: a one-pixel outline's row
    // needs its neighbours'.
    struct Row {
      bool in = false;
      int64_t a = 0, b = 0;
    };
    Row above, at, below;
    if (y0 < y1) {
      above.in = EllipseRow(outer, y0 - 1, above.a, above.b);
      at.in = EllipseRow(outer, y0, at.a, at.b);
    }
    for (int64_t y = y0; y < y1 && (brush || !styled); ++y) {
      if (y > y0) {
        above = at;
        at = below;
      }
      below.in = EllipseRow(outer, y + 1, below.a, below.b);
      if (!at.in) continue;
      const int64_t oa = at.a, ob = at.b;
      int64_t ia = 0, ib = 0;
      bool hasInner;
      if (lw == 1) {
        hasInner = above.in && below.in;
        if (hasInner) {
          ia = std::max({oa + 1, above.a, below.a});
          ib = std::min({ob - 1, above.b, below.b});
          hasInner = ia < ib;
        }
      } else {
        hasInner = EllipseRow(inner, y, ia, ib);
      }
      if (!pen) {
        if (brush) {
          if (width == 1 || insideFrame || !outline) paint(y, oa, ob, brushInk);
          else if (EllipseRow(box, y, ia, ib)) paint(y, ia, ib, brushInk);
        }
        continue;
      }
      if (hasInner) {
        if (brush) paint(y, ia, ib, brushInk);
        if (styled) continue;
        paint(y, oa, ia, penInk);
        paint(y, ib, ob, penInk);
      } else if (!styled) {
        paint(y, oa, ob, penInk);
      }
    }
    return styled ? StyledOutline(box, sweep, pattern) : 0;
  }

  // Row y of the one-pixel outline of the ellipse in box b, whose row is [oa, ob): the pixels
  // with a 4-neighbour outside. True when it leaves an inside [ia, ib) between two parts.
  static bool OutlineRow(const TRect& b, int64_t y, int64_t oa, int64_t ob, int64_t& ia, int64_t& ib) {
    int64_t pa, pb, na, nb;
    const bool up = EllipseRow(b, y - 1, pa, pb), down = EllipseRow(b, y + 1, na, nb);
    if (!up || !down) return false;
    ia = std::max({oa + 1, pa, na});
    ib = std::min({ob - 1, pb, nb});
    return ia < ib;
  }

  // The one-pixel outline of an ellipse as the path a pen walks: counter-clockwise on the
  // screen from 3 o'clock, as runs of pixels of one row. Within each quarter the pixels come
  // row by row (the outline is a staircase there), so the path is in order of angle about
  // the centre and a direction finds its place by bisection.
  struct OutlinePath {
    struct Run {
      int64_t y, first, last, dir, start;  // pixels first, first + dir, ..., last; start: path index
    };
    std::vector<Run> runs;
    int64_t length = 0;
    int64_t cx2 = 0, cy2 = 0;

    // Quarter of a vector about the centre (doubled coordinates, y up), each half-open
    // counter-clockwise; the zero vector counts as 3 o'clock.
    static int Quarter(Int128 x, Int128 y) {
      if ((x > 0 && y >= 0) || (x == 0 && y == 0)) return 0;
      if (x <= 0 && y > 0) return 1;
      if (x < 0 && y <= 0) return 2;
      return 3;
    }
    static bool AngleLess(Int128 ux, Int128 uy, Int128 vx, Int128 vy) {
      const int qu = Quarter(ux, uy), qv = Quarter(vx, vy);
      if (qu != qv) return qu < qv;
      return ux * vy - uy * vx > 0;
    }
    Int128 Vx(int64_t x) const { return Int128(2) * x + 1 - cx2; }
    Int128 Vy(int64_t y) const { return Int128(cy2) - (Int128(2) * y + 1); }
    // Whether pixel (x, y) comes before direction v (or at it, with `atToo`).
    bool Before(int64_t x, int64_t y, Int128 vx, Int128 vy, bool atToo) const {
      const Int128 px = Vx(x), py = Vy(y);
      return atToo ? !AngleLess(vx, vy, px, py) : AngleLess(px, py, vx, vy);
    }
    // The number of path pixels before direction v (or at it, with `atToo`).
    int64_t Count(Int128 vx, Int128 vy, bool atToo) const {
      size_t lo = 0, hi = runs.size();  // runs whose first pixel is before v: [0, lo)
      while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (Before(runs[mid].first, runs[mid].y, vx, vy, atToo)) lo = mid + 1; else hi = mid;
      }
      if (lo == 0) return 0;
      const Run& r = runs[lo - 1];
      int64_t a = 1, b = (r.last - r.first) * r.dir + 1;  // pixels before v: at least a, at most b
      while (a < b) {
        const int64_t mid = a + (b - a + 1) / 2;
        if (Before(r.first + r.dir * (mid - 1), r.y, vx, vy, atToo)) a = mid; else b = mid - 1;
      }
      return r.start + a;
    }
    TPoint PixelAt(int64_t index) const {
      size_t lo = 0, hi = runs.size();
      while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (runs[mid].start <= index) lo = mid; else hi = mid;
      }
      const Run& r = runs[lo];
      return TPoint{static_cast<int>(r.first + r.dir * (index - r.start)), static_cast<int>(r.y)};
    }
  };

  // Rows of boxes taller than this are taken only near the bitmap: the path's count then
  // starts there, which no picture of sensible size meets.
  static constexpr int64_t kFullPathRows = int64_t{1} << 16;

  OutlinePath BuildOutlinePath(const TRect& b) const {
    OutlinePath path;
    path.cx2 = int64_t{b.Left} + b.Right;
    path.cy2 = int64_t{b.Top} + b.Bottom;
    int64_t top = b.Top, bottom = b.Bottom;
    if (bottom - top > kFullPathRows) {
      top = std::max<int64_t>(top, -2);
      bottom = std::min<int64_t>(bottom, int64_t{h} + 2);
    }
    struct Row {
      int64_t y;
      int n;
      int64_t a[2], b[2];  // spans [a, b)
    };
    std::vector<Row> rows;
    for (int64_t y = top; y < bottom; ++y) {
      int64_t oa, ob, ia, ib;
      if (!EllipseRow(b, y, oa, ob)) continue;
      Row r{y, 1, {oa, 0}, {ob, 0}};
      if (OutlineRow(b, y, oa, ob, ia, ib)) {
        r.n = 2;
        r.b[0] = ia;
        r.a[1] = ib;
        r.b[1] = ob;
      }
      rows.push_back(r);
    }
    // Columns right of the centre (dx > 0) start at xr, those at or right of it at xz.
    const int64_t xr = FloorDiv(path.cx2 - 1, 2) + 1, xz = -FloorDiv(1 - path.cx2, 2);
    auto add = [&](int64_t y, int64_t a, int64_t b, bool descending) {
      if (a >= b) return;
      const int64_t dir = descending ? -1 : 1;
      path.runs.push_back({y, descending ? b - 1 : a, descending ? a : b - 1, dir, path.length});
      path.length += b - a;
    };
    auto rowsIn = [&](bool upward, auto&& take) {
      if (upward) {
        for (size_t i = rows.size(); i-- > 0;) take(rows[i]);
      } else {
        for (const Row& r : rows) take(r);
      }
    };
    // 3 to 12 o'clock: rows upwards, right to left; 12 to 9: rows downwards, right to left;
    // 9 to 6: downwards, left to right; 6 to 3: upwards, left to right.
    rowsIn(true, [&](const Row& r) {
      const Int128 vy = path.Vy(r.y);
      if (vy < 0) return;
      const int64_t from = vy == 0 ? xz : xr;
      for (int k = r.n - 1; k >= 0; --k) add(r.y, std::max(r.a[k], from), r.b[k], true);
    });
    rowsIn(false, [&](const Row& r) {
      if (path.Vy(r.y) <= 0) return;
      for (int k = r.n - 1; k >= 0; --k) add(r.y, r.a[k], std::min(r.b[k], xr), true);
    });
    rowsIn(false, [&](const Row& r) {
      if (path.Vy(r.y) > 0) return;
      for (int k = 0; k < r.n; ++k) add(r.y, r.a[k], std::min(r.b[k], xz), false);
    });
    rowsIn(true, [&](const Row& r) {
      if (path.Vy(r.y) >= 0) return;
      for (int k = 0; k < r.n; ++k) add(r.y, std::max(r.a[k], xz), r.b[k], false);
    });
    return path;
  }

  // A styled outline of the ellipse in `box` (within the sweep, if any): the pattern starts
  // where the sweep does (3 o'clock for a whole ellipse) and runs counter-clockwise along the
  // one-pixel outline. A wider pen paints the band a solid pen of its width would, each pixel
  // taking the pattern step of the outline pixel in its direction from the centre. Returns
  // the number of steps along the outline within the sweep.
  int64_t StyledOutline(const TRect& box, const Sweep* sweep, const std::vector<uint8_t>& pattern) {
    const OutlinePath path = BuildOutlinePath(box);
    const int64_t n = path.length;
    if (n == 0) return 0;
    const bool whole = sweep == nullptr || sweep->full;
    int64_t first = 0, steps = n;
    if (!whole) {
      first = path.Count(sweep->ax, sweep->ay, false) % n;
      steps = ((path.Count(sweep->bx, sweep->by, true) - first) % n + n) % n;
      if (steps == 0) {
        const TPoint p = path.PixelAt(first);
        if (sweep->Contains128(path.Vx(p.X), path.Vy(p.Y))) steps = n;
      }
    }
    const Ink ink = PenInk();
    const size_t plen = pattern.size();
    auto on = [&](int64_t index) {
      int64_t k = ((index - first) % n + n) % n;
      if (k >= steps) k = k == steps ? steps - 1 : 0;  // band pixels just beyond the arc's ends
      return k >= 0 && pattern[static_cast<size_t>(k % static_cast<int64_t>(plen))] != 0;
    };
    const int width = PenWidth();
    if (width == 1) {
      for (const OutlinePath::Run& r : path.runs) {
        if (r.y < 0 || r.y >= h) continue;
        const int64_t lo = std::max<int64_t>(std::min(r.first, r.last), 0);
        const int64_t hi = std::min<int64_t>(std::max(r.first, r.last), int64_t{w} - 1);
        const Int128 vy = path.Vy(r.y);
        for (int64_t x = lo; x <= hi; ++x) {
          if (!whole && !sweep->Contains128(path.Vx(x), vy)) continue;
          if (on(r.start + (x - r.first) * r.dir)) Plot(x, r.y, ink);
        }
      }
      return steps;
    }
    // The band of a solid pen of this width, centred on the one-pixel outline.
    const int e = (width - 1) / 2;
    const TRect outer{ClampToInt(int64_t{box.Left} - e), ClampToInt(int64_t{box.Top} - e),
                      ClampToInt(int64_t{box.Right} + e), ClampToInt(int64_t{box.Bottom} + e)};
    const TRect inner{ClampToInt(int64_t{outer.Left} + width), ClampToInt(int64_t{outer.Top} + width),
                      ClampToInt(int64_t{outer.Right} - width), ClampToInt(int64_t{outer.Bottom} - width)};
    for (int64_t y = std::max<int64_t>(outer.Top, 0); y < std::min<int64_t>(outer.Bottom, h); ++y) {
      int64_t oa, ob, ia, ib;
      if (!EllipseRow(outer, y, oa, ob)) continue;
      const bool hasInner = EllipseRow(inner, y, ia, ib);
      const Int128 vy = path.Vy(y);
      auto band = [&](int64_t a, int64_t b) {
        for (int64_t x = std::max<int64_t>(a, 0); x < std::min<int64_t>(b, w); ++x) {
          const Int128 vx = path.Vx(x);
          if (!whole && !sweep->Contains128(vx, vy)) continue;
          if (on(path.Count(vx, vy, true) - 1)) Plot(x, y, ink);
        }
      };
      if (hasInner) {
        band(oa, ia);
        band(ib, ob);
      } else {
        band(oa, ob);
      }
    }
    return steps;
  }
};

TCanvas::TCanvas(TBitmap* target)
    : target_(target), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  font_.reset(new TFont());
}

TCanvas::~TCanvas() = default;

void TCanvas::SetPen(const TPen* value) { pen_->Assign(value); }
void TCanvas::SetBrush(const TBrush* value) { brush_->Assign(value); }
void TCanvas::SetFont(const TFont* value) {
  font_->Assign(value);
}

void TCanvas::SetPenPos(TPoint p) {
  penPos_ = p;
  patternPhase_ = 0;
  chained_ = false;
}

void TCanvas::MoveTo(int x, int y) { SetPenPos(Point(x, y)); }

void TCanvas::LineTo(int x, int y) {
  if (target_ != nullptr && pen_->Style() != psClear) {
    Impl im(*this);
    const Ink ink = im.PenInk();
    const auto pattern = PenPattern(pen_->Style(), im.PenWidth());
    if (chained_ && im.PenWidth() > 1 && pattern.empty()) im.Joint(penPos_.X, penPos_.Y, ink);
    patternPhase_ += im.Segment(penPos_.X, penPos_.Y, x, y, patternPhase_, ink, pattern);
  }
  penPos_ = Point(x, y);
  chained_ = true;
}

namespace {
// A process-wide switch for tests, set before drawing; atomic so that threads drawing while it
// is read do not race.
std::atomic<bool> polylineColumnRuns{true};
}  // namespace

void SetPolylineColumnRuns(bool on) { polylineColumnRuns.store(on, std::memory_order_relaxed); }

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (target_ == nullptr || points.size() < 2) return;
  Impl im(*this);
  if (polylineColumnRuns.load(std::memory_order_relaxed) && points.size() > 2 && im.ThinSolidCopyPen()) {
    im.StrokeThinSolid(points);
    return;
  }
  int64_t phase = 0;
  im.Stroke(points, false, phase);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (target_ == nullptr || points.empty()) return;
  Impl im(*this);
  if (im.BrushVisible() && points.size() >= 3) {
    const Ink ink = im.BrushInk();
    raster::ScanPolygon(points, ClipRect(), [&](int y, int x0, int x1) { im.Span(y, x0, x1, ink); });
  }
  int64_t phase = 0;
  if (points.size() == 1) {
    return;
  }
  im.Stroke(points, true, phase);
}

void TCanvas::PolyBezier(std::span<const TPoint> points) {
  if (target_ == nullptr || points.size() < 4) return;
  std::vector<TPoint> path;
  path.push_back(points[0]);
  for (size_t i = 0; i + 3 < points.size(); i += 3) {
    const double x0 = points[i].X, y0 = points[i].Y, x1 = points[i + 1].X, y1 = points[i + 1].Y,
                 x2 = points[i + 2].X, y2 = points[i + 2].Y, x3 = points[i + 3].X, y3 = points[i + 3].Y;
    // Enough pieces that each stays within a few pixels of the curve.
    const double len = std::hypot(x1 - x0, y1 - y0) + std::hypot(x2 - x1, y2 - y1) + std::hypot(x3 - x2, y3 - y2);
    const int pieces = static_cast<int>(std::clamp(len / 4.0, 1.0, 512.0));
    for (int k = 1; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / pieces, u = 1 - t;
      const double bx = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
      const double by = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
      const TPoint p{ClampToInt(std::llround(std::clamp(bx, -4e18, 4e18))),
                     ClampToInt(std::llround(std::clamp(by, -4e18, 4e18)))};
      if (!(p == path.back())) path.push_back(p);
    }
    const TPoint end = points[i + 3];
    if (!(end == path.back())) path.push_back(end);
  }
  Polyline(path);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (target_ == nullptr) return;
  Impl im(*this);
  const TRect r = Normalized(left, top, right, bottom);
  const int64_t l = r.Left, t = r.Top, rt = r.Right, b = r.Bottom;
  const int width = im.PenWidth();
  const bool pen = im.PenVisible();
  const std::vector<uint8_t> pattern = PenPattern(pen_->Style(), width);
  const int64_t e = pen && pen_->Style() != psInsideFrame && pattern.empty() ? (width - 1) / 2 : 0;
  const int64_t th = pen ? (pattern.empty() ? width : 1) : 0;
  // Interior: inside the outline, within the box.
  if (im.BrushVisible()) {
    const int64_t in = th - e;
    im.Box(std::max(l, l + in), std::max(t, t + in), std::min(rt, rt - in), std::min(b, b - in), im.BrushInk());
  }
  if (!pen || r.IsEmpty()) return;
  if (pattern.empty()) {
    im.Ring(l - e, t - e, rt + e, b + e, th, im.PenInk());
    return;
  }
  // Styled outline: one closed path over the outermost pixels, pattern running on.
  const TPoint pts[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
  if (r.Width() == 1 || r.Height() == 1) {
    im.Box(l, t, rt, b, im.PenInk());
    return;
  }
  int64_t phase = 0;
  im.Stroke(pts, true, phase);
}

void TCanvas::FillRect(const TRect& rect) {
  if (target_ == nullptr) return;
  Impl im(*this);
  if (!im.BrushVisible()) return;
  const TRect r = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
  im.Box(r.Left, r.Top, r.Right, r.Bottom, im.BrushInk());
}

void TCanvas::FrameRect(const TRect& rect) {
  if (target_ == nullptr) return;
  Impl im(*this);
  const TRect r = Normalized(rect.Left, rect.Top, rect.Right, rect.Bottom);
  Ink ink;
  ink.bgr = ToBgr(brush_->Color());
  im.Ring(r.Left, r.Top, r.Right, r.Bottom, 1, ink);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (target_ == nullptr) return;
  Impl im(*this);
  im.EllipseShape(Normalized(left, top, right, bottom), nullptr, true, true);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (target_ == nullptr) return;
  Impl im(*this);
  const TRect b = Normalized(x1, y1, x2, y2);
  if (b.IsEmpty()) return;
  const int64_t cx2 = int64_t{b.Left} + b.Right, cy2 = int64_t{b.Top} + b.Bottom;
  const Sweep sw(2 * int64_t{x3} - cx2, cy2 - 2 * int64_t{y3}, 2 * int64_t{x4} - cx2, cy2 - 2 * int64_t{y4});
  const int64_t arc = im.EllipseShape(b, &sw, true, true);
  if (!im.PenVisible() || sw.full) return;
  // The two radials, centre to arc, both ends drawn.
  const TPoint centre{static_cast<int>(FloorDiv(cx2 - 1, 2)), static_cast<int>(FloorDiv(cy2 - 1, 2))};
  const TPoint ends[] = {RadialEnd(b, x3, y3), RadialEnd(b, x4, y4)};
  const Ink ink = im.PenInk();
  const auto pattern = PenPattern(pen_->Style(), im.PenWidth());
  if (pattern.empty()) {
    for (const TPoint& e : ends) {
      im.Segment(centre.X, centre.Y, e.X, e.Y, 0, ink, pattern);
      im.Segment(e.X, e.Y, e.X + 1, e.Y, 0, ink, {});
    }
    return;
  }
  // A styled pen runs on from the arc's end down the second radial to the centre and out
  // along the first, over the same pixels as the solid radials.
  const auto plen = static_cast<int64_t>(pattern.size());
  auto endPixel = [&](const TPoint& e, int64_t step) {
    if (pattern[static_cast<size_t>(step % plen)]) im.Segment(e.X, e.Y, e.X + 1, e.Y, 0, ink, {});
  };
  endPixel(ends[1], arc);
  const int64_t down = im.Segment(centre.X, centre.Y, ends[1].X, ends[1].Y, arc, ink, pattern, true);
  const int64_t up = im.Segment(centre.X, centre.Y, ends[0].X, ends[0].Y, arc + down, ink, pattern);
  endPixel(ends[0], arc + down + up);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (target_ == nullptr) return;
  Impl im(*this);
  const TRect b = Normalized(x1, y1, x2, y2);
  if (b.IsEmpty()) return;
  const int64_t cx2 = int64_t{b.Left} + b.Right, cy2 = int64_t{b.Top} + b.Bottom;
  const Sweep sw(2 * int64_t{x3} - cx2, cy2 - 2 * int64_t{y3}, 2 * int64_t{x4} - cx2, cy2 - 2 * int64_t{y4});
  im.EllipseShape(b, &sw, false, true);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (target_ == nullptr) return;
  Impl im(*this);
  const TRect b = Normalized(x1, y1, x2, y2);
  if (b.IsEmpty()) return;
  const TPoint e3 = RadialEnd(b, x3, y3), e4 = RadialEnd(b, x4, y4);
  // The arc side of the chord e3 -> e4: on the screen, to the right of its direction.
  if (im.BrushVisible()) {
    const Ink ink = im.BrushInk();
    const int64_t dx = int64_t{e4.X} - e3.X, dy = int64_t{e4.Y} - e3.Y;
    for (int64_t y = std::max<int64_t>(b.Top, 0); y < std::min<int64_t>(b.Bottom, im.h); ++y) {
      int64_t a, z;
      if (!EllipseRow(b, y, a, z)) continue;
      a = std::max<int64_t>(a, 0);
      z = std::min<int64_t>(z, im.w);
      int64_t run = -1;
      for (int64_t x = a; x < z; ++x) {
        const bool in = (e3 == e4) || dx * (y - e3.Y) - dy * (x - e3.X) >= 0;
        if (in && run < 0) run = x;
        if (!in && run >= 0) {
          im.Span(y, run, x, ink);
          run = -1;
        }
      }
      if (run >= 0) im.Span(y, run, z, ink);
    }
  }
  const int64_t cx2 = int64_t{b.Left} + b.Right, cy2 = int64_t{b.Top} + b.Bottom;
  const Sweep sw(2 * int64_t{x3} - cx2, cy2 - 2 * int64_t{y3}, 2 * int64_t{x4} - cx2, cy2 - 2 * int64_t{y4});
  const int64_t arc = im.EllipseShape(b, &sw, false, true);
  if (im.PenVisible() && !(e3 == e4)) {
    // A styled pen runs on from the arc's end back along the chord.
    const auto pattern = PenPattern(pen_->Style(), im.PenWidth());
    im.Segment(e3.X, e3.Y, e4.X, e4.Y, arc, im.PenInk(), pattern, !pattern.empty());
  }
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle fillStyle) {
  if (target_ == nullptr) return;
  Impl im(*this);
  if (x < 0 || y < 0 || x >= im.w || y >= im.h || !im.BrushVisible()) return;
  const uint32_t target = ToBgr(color);
  auto matches = [&](int px, int py) {
    const bool same = Get(im.At(px, py)) == target;
    return fillStyle == fsSurface ? same : !same;
  };
  if (!matches(x, y)) return;
  const Ink ink = im.BrushInk();
  if (fillStyle == fsSurface && !HasClipRegion() && ink.kind == Ink::kSolid && ink.bgr != target) {
    // Painted pixels no longer match, so each run is painted as soon as it is found and no
    // pixel needs marking: the same area as below, without a map of the bitmap. Rows are
    // compared with rows of the target colour and of the brush's, eight bytes at a time.
    const int bpp = im.bpp;
    const raster::ColourRow targetRow(target, im.w, bpp), brushRow(ink.bgr, im.w, bpp);
    auto same = [&](const uint8_t* p) { return Get(p) == target; };
    // A seed remembers the run it was found from (on row y - dir): that run is painted, so
    // only the parts of a run beyond it need a look on that row. It also keeps what the look
    // found: pixels [x, known) of the target colour, and x - 1 not (unless x is where the look
    // began). Pixels only turn from the target colour to the brush's, and a run is painted
    // whole, so while x is of the target colour so are they all, and x - 1 stays other.
    struct Seed {
      int x, y, dir, pl, pr, known;
      bool leftOpen;  // x - 1 still to be looked at
    };
    std::vector<Seed> seeds{{x, y, 0, 0, 0, x + 1, true}};
    while (!seeds.empty()) {
      const Seed p = seeds.back();
      seeds.pop_back();
      uint8_t* row = im.At(0, p.y);
      if (!same(row + static_cast<ptrdiff_t>(p.x) * bpp)) continue;
      const int l = p.leftOpen ? targetRow.LastOther(row, 0, p.x) + 1 : p.x;
      const int r = targetRow.FirstOther(row, p.known, im.w);
      if (ink.mode == pmCopy)  // the bytes Raw would write
        std::memcpy(row + static_cast<ptrdiff_t>(l) * bpp, brushRow.bytes.data() + static_cast<ptrdiff_t>(l) * bpp,
                    static_cast<size_t>(r - l) * bpp);
      else
        im.Raw(p.y, l, r, ink);
      // Each run of the target colour in [a, b) of row ny gets a seed at its first pixel;
      // pixels already painted are passed over a word at a time.
      const auto look = [&](int ny, int a, int b) {
        if (ny < 0 || ny >= im.h) return;
        const uint8_t* next = im.At(0, ny);
        for (int i = a; i < b;) {
          i = brushRow.FirstOther(next, i, b);
          if (i >= b) break;
          if (!same(next + static_cast<ptrdiff_t>(i) * bpp)) {
            ++i;
            continue;
          }
          const int e = targetRow.FirstOther(next, i + 1, b);
          seeds.push_back({i, ny, ny - p.y, l, r, e, i == a});
          i = e;
        }
      };
      if (p.dir == 0) {
        look(p.y - 1, l, r);
        look(p.y + 1, l, r);
      } else {
        look(p.y + p.dir, l, r);
        look(p.y - p.dir, l, std::min(r, p.pl));
        look(p.y - p.dir, std::max(l, p.pr), r);
      }
    }
    return;
  }
  std::vector<uint8_t> seen(static_cast<size_t>(im.w) * im.h, 0);
  auto visited = [&](int px, int py) -> uint8_t& { return seen[static_cast<size_t>(py) * im.w + px]; };
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs;
  std::vector<TPoint> stack{{x, y}};
  while (!stack.empty()) {
    const TPoint p = stack.back();
    stack.pop_back();
    if (visited(p.X, p.Y) || !matches(p.X, p.Y)) continue;
    int l = p.X, r = p.X;
    while (l > 0 && !visited(l - 1, p.Y) && matches(l - 1, p.Y)) --l;
    while (r + 1 < im.w && !visited(r + 1, p.Y) && matches(r + 1, p.Y)) ++r;
    for (int i = l; i <= r; ++i) visited(i, p.Y) = 1;
    runs.push_back({p.Y, l, r + 1});
    for (int ny : {p.Y - 1, p.Y + 1}) {
      if (ny < 0 || ny >= im.h) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool ok = !visited(i, ny) && matches(i, ny);
        if (ok && !inRun) stack.push_back({i, ny});
        inRun = ok;
      }
    }
  }
  for (const Run& run : runs) im.Span(run.y, run.x0, run.x1, ink);
}

TColor TCanvas::Pixel(int x, int y) const {
  if (target_ == nullptr || x < 0 || y < 0 || x >= target_->Width() || y >= target_->Height()) return -1;
  return FromBgr(target_->ScanLine(y) + static_cast<ptrdiff_t>(x) * target_->BytesPerPixel());
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (target_ == nullptr) return;
  Impl im(*this);
  Ink ink;
  ink.bgr = ToBgr(color);
  im.Plot(x, y, ink);
}

TSize TCanvas::TextExtent(std::string_view text) const {
  return font_->TextExtent(text);
}

TRect TCanvas::TextBounds(std::string_view text) const { return font_->TextBounds(text); }

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (target_ == nullptr) return;
  const TRect all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  TextRect(all, x, y, text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
  if (target_ == nullptr) return;
  Impl im(*this);
  const TTextRaster tr = font_->Rasterize(text);
  // The clip for this call: the rectangle, within any clip region.
  std::optional<TRegion> saved = clip_;
  const TRect bmpRect{0, 0, im.w, im.h};
  const TRect limit = IntersectRect(rect, bmpRect);
  if (limit.IsEmpty()) return;
  clip_ = saved ? saved->Intersect(limit) : TRegion::FromRect(limit);
  if (im.BrushVisible()) {
    std::vector<TPoint> cell;
    for (const TPoint& p : tr.Cell) cell.push_back(TPoint{ClampToInt(int64_t{x} + p.X), ClampToInt(int64_t{y} + p.Y)});
    const Ink ink = im.BrushInk();
    raster::ScanPolygon(cell, limit, [&](int py, int x0, int x1) { im.Span(py, x0, x1, ink); });
  }
  const uint32_t fg = ToBgr(font_->Color());
  const int64_t ox = int64_t{x} + tr.Left, oy = int64_t{y} + tr.Top;
  for (int j = 0; j < tr.Height; ++j) {
    const int64_t py = oy + j;
    if (py < limit.Top || py >= limit.Bottom) continue;
    const uint8_t* cov = tr.Coverage.data() + static_cast<size_t>(j) * tr.Width;
    for (int i = 0; i < tr.Width; ++i) {
      const uint8_t a = cov[i];
      if (a == 0) continue;
      const int64_t px = ox + i;
      if (px < limit.Left || px >= limit.Right) continue;
      if (!clip_->Contains(static_cast<int>(px), static_cast<int>(py))) continue;
      uint8_t* d = im.At(static_cast<int>(px), static_cast<int>(py));
      if (!tr.Antialiased || a == 255) {
        Put(d, fg, im.bpp);
      } else {
        for (int k = 0; k < 3; ++k) {
          const int f = (fg >> (8 * k)) & 0xFF;
          d[k] = static_cast<uint8_t>((f * a + d[k] * (255 - a) + 127) / 255);
        }
        if (im.bpp == 4) d[3] = 0;
      }
    }
  }
  clip_ = std::move(saved);
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  graphic.Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& srcRect) {
  if (source.target_ == nullptr) return;
  CopyFromBitmap(dest, *source.target_, srcRect);
}

void TCanvas::CopyFromBitmap(const TRect& dest, const TBitmap& source, const TRect& srcRect) {
  if (target_ == nullptr || source.Empty()) return;
  if (&source == target_) {
    const TBitmap copy(source);
    CopyFromBitmap(dest, copy, srcRect);
    return;
  }
  Impl im(*this);
  const TRect d = Normalized(dest.Left, dest.Top, dest.Right, dest.Bottom);
  const TRect s = Normalized(srcRect.Left, srcRect.Top, srcRect.Right, srcRect.Bottom);
  if (d.IsEmpty() || s.IsEmpty()) return;
  const bool mirrorX = (dest.Left > dest.Right) != (srcRect.Left > srcRect.Right);
  const bool mirrorY = (dest.Top > dest.Bottom) != (srcRect.Top > srcRect.Bottom);
  const TRect vis = IntersectRect(d, ClipRect());
  if (vis.IsEmpty()) return;
  const int64_t dw = int64_t{d.Right} - d.Left, dh = int64_t{d.Bottom} - d.Top;
  const int64_t sw = int64_t{s.Right} - s.Left, sh = int64_t{s.Bottom} - s.Top;
  // Source column of each visible column (nearest pixel centre); -1 where off the source.
  auto mapAxis = [](int64_t v, int64_t d0, int64_t dn, int64_t s0, int64_t sn, bool mirror, int limit) -> int {
    const int64_t k = FloorDiv((Int128(2) * (v - d0) + 1) * sn, Int128(2) * dn);
    const int64_t sv = mirror ? s0 + sn - 1 - k : s0 + k;
    return sv < 0 || sv >= limit ? -1 : static_cast<int>(sv);
  };
  std::vector<int> xs(static_cast<size_t>(vis.Width()));
  for (int x = vis.Left; x < vis.Right; ++x)
    xs[static_cast<size_t>(x - vis.Left)] = mapAxis(x, d.Left, dw, s.Left, sw, mirrorX, source.Width());
  const int sbpp = source.BytesPerPixel();
  const bool straight = dw == sw && !mirrorX;
  constexpr uint8_t kSrcCopyTable = 0xCC;
  const uint8_t rop = static_cast<uint8_t>(static_cast<uint32_t>(copyMode_) >> 16);
  const TBitmap* pattern = brush_->Bitmap() != nullptr && !brush_->Bitmap()->Empty() ? brush_->Bitmap() : nullptr;
  const uint32_t patternBgr = ToBgr(brush_->Color());
  for (int y = vis.Top; y < vis.Bottom; ++y) {
    const int sy = mapAxis(y, d.Top, dh, s.Top, sh, mirrorY, source.Height());
    if (sy < 0) continue;
    const uint8_t* srow = source.ScanLine(sy);
    uint8_t* drow = target_->ScanLine(y);
    const uint8_t* prow =
        pattern ? pattern->ScanLine(((y % pattern->Height()) + pattern->Height()) % pattern->Height()) : nullptr;
    auto copyRun = [&](int x0, int x1) {
      if (rop != kSrcCopyTable) {
        RopRun(rop, x0, x1, [&](int x, uint32_t& p, uint32_t& sv, uint8_t*& dp) {
          const int sx = xs[static_cast<size_t>(x - vis.Left)];
          if (sx < 0) return false;
          const uint8_t* sp = srow + static_cast<ptrdiff_t>(sx) * sbpp;
          sv = Get(sp) | (sbpp == 4 ? static_cast<uint32_t>(sp[3]) << 24 : 0u);
          dp = drow + static_cast<ptrdiff_t>(x) * im.bpp;
          p = patternBgr;
          if (prow) {
            const int pw = pattern->Width();
            p = Get(prow + static_cast<ptrdiff_t>(((x % pw) + pw) % pw) * pattern->BytesPerPixel());
          }
          return true;
        }, im.bpp);
        return;
      }
      if (straight) {
        // Same width: a contiguous run of the source row.
        int a = x0, b = x1;
        while (a < b && xs[static_cast<size_t>(a - vis.Left)] < 0) ++a;
        while (b > a && xs[static_cast<size_t>(b - 1 - vis.Left)] < 0) --b;
        if (a >= b) return;
        const uint8_t* sp = srow + static_cast<ptrdiff_t>(xs[static_cast<size_t>(a - vis.Left)]) * sbpp;
        uint8_t* dp = drow + static_cast<ptrdiff_t>(a) * im.bpp;
        if (sbpp == im.bpp) {
          std::memcpy(dp, sp, static_cast<size_t>(b - a) * sbpp);
        } else if (sbpp == 3 && im.bpp == 4) {
          // Widened a whole pixel at a time: four bytes read (the last pixel's fourth would lie
          // past the run, so it is put together), the fourth cleared.
          for (int i = a; i < b - 1; ++i, sp += 3, dp += 4) {
            uint32_t v;
            std::memcpy(&v, sp, 4);
            v &= 0x00FFFFFFu;
            std::memcpy(dp, &v, 4);
          }
          const uint32_t last = sp[0] | uint32_t{sp[1]} << 8 | uint32_t{sp[2]} << 16;
          std::memcpy(dp, &last, 4);
        } else {
          for (int i = a; i < b; ++i, sp += sbpp, dp += im.bpp) {
            dp[0] = sp[0];
            dp[1] = sp[1];
            dp[2] = sp[2];
            if (im.bpp == 4) dp[3] = 0;
          }
        }
        return;
      }
      for (int x = x0; x < x1; ++x) {
        const int sx = xs[static_cast<size_t>(x - vis.Left)];
        if (sx < 0) continue;
        const uint8_t* sp = srow + static_cast<ptrdiff_t>(sx) * sbpp;
        uint8_t* dp = drow + static_cast<ptrdiff_t>(x) * im.bpp;
        if (sbpp == 4 && im.bpp == 4) {
          std::memcpy(dp, sp, 4);
          continue;
        }
        dp[0] = sp[0];
        dp[1] = sp[1];
        dp[2] = sp[2];
        if (im.bpp == 4) dp[3] = 0;
      }
    };
    if (!clip_) {
      copyRun(vis.Left, vis.Right);
    } else {
      for (const TRegion::Span& sp : clip_->Row(y)) {
        const int a = std::max(sp.X0, vis.Left), b = std::min(sp.X1, vis.Right);
        if (a < b) copyRun(a, b);
      }
    }
  }
}

TRect TCanvas::ClipRect() const {
  if (target_ == nullptr) return TRect{};
  const TRect all{0, 0, target_->Width(), target_->Height()};
  return clip_ ? IntersectRect(clip_->Bounds(), all) : all;
}

void TCanvas::SetClipRegion(const TRegion& region) { clip_ = region; }

bool TCanvas::SelectClipPolygon(std::span<const TPoint> points) {
  if (points.size() < 3) return false;
  const TRect all = target_ ? TRect{0, 0, target_->Width(), target_->Height()} : TRect{};
  clip_ = TRegion::FromPolygon(points, all);
  return true;
}

void TCanvas::SelectClipRect(const TRect& rect) { clip_ = TRegion::FromRect(rect); }

void TCanvas::RemoveClipRegion() { clip_.reset(); }

}  // namespace vrx
