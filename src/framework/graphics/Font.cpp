#include "framework/graphics/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/graphics/FontEngine_p.h"

namespace vrx {

namespace {
// Process-wide, set before drawing (docs/threads.md); atomic so that reading it while another
// thread draws is no race.
std::atomic<bool> gSmoothing{false};
// Bumped when the smoothing switch flips, so fonts re-resolve their render mode.
std::atomic<uint64_t> gSmoothingStamp{1};

// The remainder keeps the sign of its operand, so negative angles are lifted into 0..3599: -900
// becomes 2700. CosSin needs this range to hit its exact cases.
int NormaliseTenths(int tenths) {
  int e = tenths % 3600;
  return e < 0 ? e + 3600 : e;
}

// Exact at the quarter turns, so 90-degree text lands on whole pixels.
void CosSin(int tenths, double& c, double& s) {
  switch (tenths) {
    case 0:
      c = 1, s = 0;
      return;
    case 900:
      c = 0, s = 1;
      return;
    case 1800:
      c = -1, s = 0;
      return;
    case 2700:
      c = 0, s = -1;
      return;
    default: {
      const double a = tenths * std::numbers::pi / 1800.0;
      c = std::cos(a);
      s = std::sin(a);
    }
  }
}

// Ties go towards plus infinity on both sides of zero (2.5 gives 3, -2.5 gives -2), so rounding
// does not change direction where rotated coordinates turn negative.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A list that keeps its first N entries in place and moves to the heap past them.
template <typename T, size_t N>
class PlacedGlyphs {
 public:
  void push_back(const T& v) {
    if (size_ < N) [[likely]] {
      local_[size_++] = v;
      return;
    }
    Spill(v);
  }
  const T* begin() const { return heap_.empty() ? local_.data() : heap_.data(); }
  const T* end() const { return begin() + size_; }

 private:
  [[gnu::noinline]] void Spill(const T& v) {
    if (heap_.empty()) heap_.assign(local_.begin(), local_.end());
    heap_.push_back(v);
    ++size_;
  }

  std::array<T, N> local_;
  std::vector<T> heap_;
  size_t size_ = 0;
};

// Text wider than this many pixels is measured and drawn cut off there: no screen or print page
// is that wide, and the mask must stay allocatable.
constexpr int64_t kMaxTextAdvance = 1 << 20;
// The mask takes one byte per pixel, so this caps it at 16 MiB.
constexpr int64_t kMaxRasterPixels = int64_t{1} << 24;
}  // namespace

bool GetFontSmoothing() { return gSmoothing.load(std::memory_order_relaxed); }

void SetFontSmoothing(bool on) {
  if (gSmoothing.exchange(on, std::memory_order_relaxed) == on) return;
  gSmoothingStamp.fetch_add(1, std::memory_order_relaxed);
}

TFont::TFont() = default;
TFont::~TFont() = default;

// The instance is dropped before the handler runs, so a handler that measures text already sees
// the new attributes. The pointer is only forgotten, not deleted, as the font does not own it.
void TFont::Changed() {
  instance_ = nullptr;
  if (OnChange) OnChange(this);
}

void TFont::SetName(const std::string& value) {
  name_ = value;
  Changed();
}

int TFont::Size() const {
  // A height of INT_MIN has no negation: it is as tall as INT_MIN + 1.
  if (height_ <= 0) return MulDiv(-std::max(height_, -std::numeric_limits<int>::max()), 72, 96);
  return MulDiv(Resolve().ppem, 72, 96);
}

void TFont::SetSize(int points) {
  height_ = -std::max(MulDiv(points, 96, 72), -std::numeric_limits<int>::max());
  Changed();
}

void TFont::SetHeight(int pixels) {
  height_ = pixels;
  Changed();
}

void TFont::SetColor(TColor value) {
  color_ = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  style_ = value;
  Changed();
}

void TFont::SetCharset(TFontCharset value) {
  charset_ = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  pitch_ = value;
  Changed();
}

void TFont::SetQuality(TFontQuality value) {
  quality_ = value;
  Changed();
}

void TFont::SetOrientation(int tenths) {
  orientation_ = tenths;
  Changed();
}

void TFont::SetEscapement(int tenths) {
  escapement_ = tenths;
  Changed();
}

void TFont::Assign(const TPersistent* source) {
  // The cached instance and the event handlers stay out of the copy. Fields are written directly,
  // so the handler runs once, after all of them are in place. A null or non-font source falls
  // through to the base class.
  if (const auto* f = dynamic_cast<const TFont*>(source)) {
    name_ = f->name_;
    height_ = f->height_;
    color_ = f->color_;
    style_ = f->style_;
    charset_ = f->charset_;
    pitch_ = f->pitch_;
    quality_ = f->quality_;
    orientation_ = f->orientation_;
    escapement_ = f->escapement_;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

bool TFont::Antialiased() const {
  switch (quality_) {
    case fqNonAntialiased:
      return false;
    case fqAntialiased:
    case fqClearType:
    case fqClearTypeNatural:
      return true;
    default:
      return gSmoothing.load(std::memory_order_relaxed);
  }
}

fontengine::Instance& TFont::Resolve() const {
  // An instance of another thread's engine is that thread's to use: a font drawn on this
  // thread after another resolves again, in this thread's engine.
  if (instance_ != nullptr && instanceStamp_ == gSmoothingStamp.load(std::memory_order_relaxed) &&
      instanceEngine_ == fontengine::ThreadEngine()) [[likely]]
    return *instance_;
  return ResolveAgain();
}

// Apart from Resolve, so that the check before every text call stays a few loads.
fontengine::Instance& TFont::ResolveAgain() const {
  const uint64_t stamp = gSmoothingStamp.load(std::memory_order_relaxed);
  const fontengine::FaceChoice fc =
      fontengine::FindFace(name_, style_.Contains(fsBold), style_.Contains(fsItalic), pitch_ == fpFixed);
  const fontengine::InstanceKey key{fc.face, height_, fc.synthBold, fc.synthItalic, Antialiased()};
  instance_ = &fontengine::GetInstance(key);
  instanceStamp_ = stamp;
  instanceEngine_ = fontengine::ThreadEngine();
  return *instance_;
}

std::string TFont::FaceFile() const { return Resolve().file; }
std::string TFont::FaceFamily() const { return Resolve().family; }

TFont::TMetrics TFont::Metrics() const {
  const fontengine::Instance& in = Resolve();
  TMetrics m;
  m.Ascent = in.ascent;
  m.Descent = in.descent;
  m.Height = in.ascent + in.descent;
  m.InternalLeading = in.internalLeading;
  m.AveCharWidth = in.aveCharWidth;
  return m;
}

TSize TFont::TextExtent(std::string_view utf8) const {
  fontengine::Instance& in = Resolve();
  int64_t w = 0;
  fontengine::ForEachCodePoint(utf8, [&](char32_t c) {
    // Adding stops once the limit is reached, and the last advance may overshoot it, so the result
    // is clamped below. The extent is that of the unrotated cell; empty text has width 0 but full
    // height.
    if (w < kMaxTextAdvance) w += in.CharAdvance(c);
  });
  return TSize{static_cast<int>(std::min(w, kMaxTextAdvance)), in.ascent + in.descent};
}

TRect TFont::TextBounds(std::string_view utf8) const {
  const TTextRaster r = Rasterize(utf8);
  int x0 = r.Cell[0].X, y0 = r.Cell[0].Y, x1 = x0, y1 = y0;
  for (const TPoint& p : r.Cell) {
    x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y);
    x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
  }
  // Glyph masks are rounded out to whole pixels after the turn, so an oblique text's ink can
  // stand a pixel past its cell; overhanging glyphs (an italic f, a j) do so unrotated too.
  for (int j = 0; j < r.Height; ++j) {
    const uint8_t* row = r.Coverage.data() + static_cast<size_t>(j) * r.Width;
    for (int i = 0; i < r.Width; ++i) {
      if (row[i] == 0) continue;
      x0 = std::min(x0, r.Left + i), y0 = std::min(y0, r.Top + j);
      x1 = std::max(x1, r.Left + i + 1), y1 = std::max(y1, r.Top + j + 1);
    }
  }
  return TRect{x0, y0, x1, y1};
}

TTextRaster TFont::Rasterize(std::string_view utf8) const {
  fontengine::Instance& in = Resolve();
  const int esc = NormaliseTenths(escapement_);
  double c, s;
  CosSin(esc, c, s);
  // Screen coordinates (y down): a cell point (u, v) lands at (u c + v s, -u s + v c).
  auto rx = [&](double u, double v) { return u * c + v * s; };
  auto ry = [&](double u, double v) { return -u * s + v * c; };

  struct Placed {
    const fontengine::Glyph* g;
    int x, y;  // top-left of the glyph's mask
  };
  // Most strings are short labels: their glyphs are placed on the stack, longer ones spill.
  PlacedGlyphs<Placed, 64> placed;
  // Text longer than any target is cut where its mask would stop being allocatable; a slanted
  // line's bounding box grows with the square of its length.
  const int64_t band = int64_t{in.ascent} + in.descent + 2 * in.ppem + 2;
  const int64_t maxAdvance = esc % 900 == 0
                                 ? std::min(kMaxTextAdvance, kMaxRasterPixels / band)
                                 : static_cast<int64_t>(std::sqrt(double(kMaxRasterPixels))) - band;
  int64_t pen = 0;
  fontengine::ForEachCodePoint(utf8, [&](char32_t ch) {
    if (pen >= maxAdvance) return;
    const int adv = in.CharAdvance(ch);
    const fontengine::Glyph& g = esc == 0 ? in.CharGlyph(ch) : in.GetGlyph(in.GlyphIndex(ch), esc);
    if (g.width > 0 && g.height > 0) {
      if (esc == 0) {
        placed.push_back(Placed{&g, static_cast<int>(pen) + g.left, in.ascent - g.top});
      } else {
        const double u = static_cast<double>(pen), v = in.ascent;
        const int ox = RoundHalfUp(rx(u, v)), oy = RoundHalfUp(ry(u, v));
        placed.push_back(Placed{&g, ox + g.left, oy - g.top});
      }
    }
    pen += adv;
  });
  const int width = static_cast<int>(std::min(pen, maxAdvance));
  const int height = in.ascent + in.descent;

  TTextRaster r;
  r.Antialiased = in.antialiased;
  const double cu[4] = {0, double(width), double(width), 0};
  const double cv[4] = {0, 0, double(height), double(height)};
  for (int k = 0; k < 4; ++k)
    r.Cell[k] = TPoint{RoundHalfUp(rx(cu[k], cv[k])), RoundHalfUp(ry(cu[k], cv[k]))};

  // Decoration bands in cell coordinates: rows [v0, v1) across the advance width.
  struct Band {
    int v0, v1;
  };
  std::vector<Band> bands;
  if (width > 0 && style_.Contains(fsUnderline))
    bands.push_back({in.ascent + in.underlineTop, in.ascent + in.underlineTop + in.underlineThickness});
  if (width > 0 && style_.Contains(fsStrikeOut))
    bands.push_back({in.ascent + in.strikeTop, in.ascent + in.strikeTop + in.strikeThickness});

  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  auto grow = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
  };
  for (const Placed& p : placed) grow(p.x, p.y, int64_t{p.x} + p.g->width, int64_t{p.y} + p.g->height);
  for (const Band& b : bands) {
    for (int k = 0; k < 4; ++k) {
      const double u = (k == 1 || k == 2) ? width : 0, v = k < 2 ? b.v0 : b.v1;
      const double px = rx(u, v), py = ry(u, v);
      grow(static_cast<int64_t>(std::floor(px)) - 1, static_cast<int64_t>(std::floor(py)) - 1,
           static_cast<int64_t>(std::ceil(px)) + 1, static_cast<int64_t>(std::ceil(py)) + 1);
    }
  }
  if (x0 >= x1 || y0 >= y1) return r;
  if ((x1 - x0) * (y1 - y0) > kMaxRasterPixels) throw EOutOfResources("The text is too large to draw.");
  r.Left = static_cast<int>(x0);
  r.Top = static_cast<int>(y0);
  r.Width = static_cast<int>(x1 - x0);
  r.Height = static_cast<int>(y1 - y0);
  r.Coverage.assign(static_cast<size_t>(r.Width) * r.Height, 0);

  for (const Placed& p : placed) {
    const fontengine::Glyph& g = *p.g;
    for (int j = 0; j < g.height; ++j) {
      const uint8_t* src = g.coverage.data() + static_cast<size_t>(j) * g.width;
      uint8_t* dst = r.Coverage.data() + static_cast<size_t>(p.y - r.Top + j) * r.Width + (p.x - r.Left);
      for (int i = 0; i < g.width; ++i) dst[i] = std::max(dst[i], src[i]);
    }
  }
  // A band covers the pixels whose centres fall inside it, mapped back into the cell.
  for (const Band& b : bands) {
    for (int j = 0; j < r.Height; ++j) {
      uint8_t* row = r.Coverage.data() + static_cast<size_t>(j) * r.Width;
      const double py = r.Top + j + 0.5;
      for (int i = 0; i < r.Width; ++i) {
        const double px = r.Left + i + 0.5;
        const double u = px * c - py * s, v = px * s + py * c;
        if (u >= 0 && u < width && v >= b.v0 && v < b.v1) row[i] = 255;
      }
    }
  }
  return r;
}

}  // namespace vrx
