#include "charttypes/VRXChartFrame2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXCategoryDates.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"

namespace vrx {

namespace {

// Consecutive lines or ticks at the same place paint the same pixels: they are drawn once.
struct Dedup {
  bool any = false;
  int last = 0;
  bool Seen(int v) {
    if (any && v == last) return true;
    any = true;
    last = v;
    return false;
  }
};

bool Outside(TVRXChartTickTypes t) { return t == ttOutside || t == ttCross; }

// Brings a work bitmap to the state the transparency pass draws on after the white or black
// fill: the plot's size, 24 bits, filled, and a canvas with default pen and font, a solid
// brush of the fill colour and a clear pen.
void PrepareWorkBitmap(TBitmap& bmp, int width, int height, bool white) {
  if (!white && bmp.Empty()) {
    // A new bitmap is black already: fresh memory is not even touched until drawn on.
    bmp.SetSize(width, height);
  } else {
    // Every row is filled next: the old pixels need neither keeping nor clearing.
    bmp.SetSizeForOverwrite(width, height, pf24bit);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y) std::memset(bmp.ScanLine(y), white ? 0xFF : 0x00, rowBytes);
  }
  TCanvas& c = *bmp.Canvas();
  c.RemoveClipRegion();
  const TPen pen;
  const TBrush brush;
  const TFont font;
  c.SetPen(&pen);
  c.SetBrush(&brush);
  c.SetFont(&font);
  c.Brush()->SetColor(white ? clWhite : clBlack);
  c.Brush()->SetStyle(bsSolid);
  c.Pen()->SetStyle(psClear);
}

}  // namespace

void DrawTransparencyPass(TBitmap& plot, const TVRXChartArea& area, uint8_t transparency,
                          const TVRXFrameRender& render, bool keepCoverage) {
  // Their pixel memory comes from the thread's pool (framework/graphics/Bitmap.cpp): a Draw
  // costs two full-plot fills, not two fresh allocations.
  TBitmap white, black;
  const int w = plot.Width(), h = plot.Height();
  PrepareWorkBitmap(white, w, h, true);
  PrepareWorkBitmap(black, w, h, false);
  {
    // One seed for both renderings, so that a ragged break line comes out the same on both
    // and survives the compositor; a seed the caller fixed is kept.
    std::optional<TScaleBreakSeedScope> seed;
    if (!ScaleBreakSeed().has_value()) seed.emplace();
    if (render) {
      render(*white.Canvas());
      render(*black.Canvas());
    }
  }
  DrawTransparency(plot, white, black, area.Shadow(), area.ShadowColor(), area.ShadowDepth(),
                   area.ShadowTransparency(), transparency, keepCoverage);
}

TVRXAxisRowLabels::TVRXAxisRowLabels(TCanvas& canvas, int lo, int hi)
    : canvas_(canvas), lo_(lo), hi_(hi), gap_(canvas.TextWidth(" ")), drawnRight_(INT64_MIN / 2) {}

int64_t TVRXAxisRowLabels::RightmostTick(const std::string& text, const std::string& indicator) const {
  return int64_t{hi_} - gap_ - canvas_.TextWidth(text + indicator) + canvas_.TextWidth(text) / 2;
}

void TVRXAxisRowLabels::Add(int x, int y, const std::string& text, const std::string& indicator, bool last) {
  TLabel label{0, 0, y, text + indicator};
  const int64_t width = canvas_.TextWidth(label.shown);
  int64_t left = int64_t{x} - canvas_.TextWidth(text) / 2;
  // Inside the room, the left end winning where the label is wider than it.
  left = std::min(left, int64_t{hi_} - gap_ - width);
  left = std::max(left, int64_t{lo_} + gap_);
  label.left = left;
  label.right = left + width;
  if (pending_ && !Apart(pending_->right, label.left)) {
    // The end's label replaces the one before it where it stands clear of those drawn.
    if (!last || !Apart(drawnRight_, label.left)) return;
    pending_.reset();
  }
  if (pending_) Put(*pending_);
  pending_ = label;
}

void TVRXAxisRowLabels::Finish() {
  if (pending_) Put(*pending_);
  pending_.reset();
}

void TVRXAxisRowLabels::Put(const TLabel& label) {
  canvas_.Brush()->SetStyle(bsClear);
  canvas_.TextOut(ClampToInt(label.left), label.y, label.shown);
  drawnRight_ = label.right;
}

void FrameTextOut(TCanvas& canvas, int x, int y, std::string_view text, bool centred) {
  const TFont& font = *canvas.Font();
  TBitmap* bmp = canvas.Bitmap();
  const auto slow = [&] {
    const int left = centred ? ClampToInt(int64_t{x} - canvas.TextWidth(text) / 2) : x;
    canvas.TextOut(left, y, text);
  };
  if (bmp == nullptr || canvas.HasClipRegion() || canvas.Brush()->Style() != bsClear || font.Antialiased()) {
    slow();
    return;
  }
  const TTextRaster tr = font.Rasterize(text);
  const bool upright = tr.Cell[0] == TPoint{0, 0} && tr.Cell[1].Y == 0 && tr.Cell[3].X == 0;
  if (!upright) {
    slow();
    return;
  }
  const int left = centred ? ClampToInt(int64_t{x} - tr.Cell[1].X / 2) : x;
  const TColor rgb = ColorToRGB(font.Color());
  const uint8_t b = static_cast<uint8_t>((rgb >> 16) & 0xFF), g = static_cast<uint8_t>((rgb >> 8) & 0xFF),
                r = static_cast<uint8_t>(rgb & 0xFF);
  const int bpp = bmp->BytesPerPixel();
  const int64_t ox = int64_t{left} + tr.Left, oy = int64_t{y} + tr.Top;
  const int64_t w = bmp->Width(), h = bmp->Height();
  for (int j = 0; j < tr.Height; ++j) {
    const int64_t py = oy + j;
    if (py < 0 || py >= h) continue;
    uint8_t* row = bmp->ScanLine(static_cast<int>(py));
    const uint8_t* cov = tr.Coverage.data() + static_cast<size_t>(j) * tr.Width;
    // The mask's columns that fall inside the bitmap.
    const int iFrom = static_cast<int>(std::clamp<int64_t>(-ox, 0, tr.Width));
    const int iTo = static_cast<int>(std::clamp<int64_t>(w - ox, 0, tr.Width));
    for (int i = iFrom; i < iTo; ++i) {
      if (cov[i] == 0) {
        // Most of a mask is empty: step over eight empty bytes at a time.
        uint64_t word;
        while (i + 8 <= iTo && (std::memcpy(&word, cov + i, 8), word == 0)) i += 8;
        if (i >= iTo || cov[i] == 0) continue;
      }
      uint8_t* d = row + (ox + i) * bpp;
      d[0] = b;
      d[1] = g;
      d[2] = r;
      if (bpp == 4) d[3] = 0;
    }
  }
}

namespace {

// Writes many labels in one font. The framework's raster of a string is its characters'
// glyph masks placed at the running sum of their advances (no kerning or shaping) and joined;
// with aliased glyphs the label is then the union of the glyphs' pixels, so each ASCII
// character's raster is made once and placed per label. Anything else (a clip region, a
// brush, smoothing, rotation, decorations, other characters) goes through FrameTextOut.
class TLabelWriter {
 public:
  explicit TLabelWriter(TCanvas& canvas) : canvas_(canvas) {
    const TFont& font = *canvas.Font();
    bmp_ = canvas.Bitmap();
    fast_ = bmp_ != nullptr && !canvas.HasClipRegion() && canvas.Brush()->Style() == bsClear &&
            !font.Antialiased() && font.Escapement() == 0 && !font.Style().Contains(fsUnderline) &&
            !font.Style().Contains(fsStrikeOut);
    if (!fast_) return;
    const TColor rgb = ColorToRGB(font.Color());
    ink_[0] = static_cast<uint8_t>((rgb >> 16) & 0xFF);
    ink_[1] = static_cast<uint8_t>((rgb >> 8) & 0xFF);
    ink_[2] = static_cast<uint8_t>(rgb & 0xFF);
    seenWidth_ = int64_t{bmp_->Width()} + 2 * kSeenPad;
    seen_.assign(static_cast<size_t>(128 * seenWidth_), 0);
  }

  // The text at (x - TextWidth div 2, y).
  void Centred(int x, int y, std::string_view text) {
    if (!fast_ || !Cacheable(text)) {
      FrameTextOut(canvas_, x, y, text, true);
      return;
    }
    int64_t width = 0;
    for (unsigned char ch : text) width += Glyph(ch).advance;
    const int64_t left = int64_t{x} - width / 2;
    if (y != seenY_) {
      std::fill(seen_.begin(), seen_.end(), uint8_t{0});
      seenY_ = y;
    }
    int64_t pen = 0;
    for (unsigned char ch : text) {
      const TGlyph& g = Glyph(ch);
      // The same glyph at the same place again adds no pixel to the union: labels of a large
      // table overlap, and their common characters stand at the same places.
      const int64_t at = left + pen + kSeenPad;
      if (at >= 0 && at < seenWidth_) {
        uint8_t& mark =
            seen_[static_cast<size_t>(ch) * static_cast<size_t>(seenWidth_) + static_cast<size_t>(at)];
        if (mark == 0) {
          mark = 1;
          Put(g.raster, left + pen, y);
        }
      } else {
        Put(g.raster, left + pen, y);
      }
      pen += g.advance;
    }
  }

 private:
  struct TGlyph {
    bool made = false;
    int advance = 0;
    TTextRaster raster;
  };

  bool Cacheable(std::string_view text) const {
    // Short ASCII labels; a very long text may be cut by the rasterizer and takes its path.
    if (text.size() > 256) return false;
    for (unsigned char ch : text)
      if (ch < 0x20 || ch >= 0x80) return false;
    return true;
  }
  const TGlyph& Glyph(unsigned char ch) {
    TGlyph& g = glyphs_[ch];
    if (!g.made) {
      const char c = static_cast<char>(ch);
      g.raster = canvas_.Font()->Rasterize(std::string_view(&c, 1));
      g.advance = g.raster.Cell[1].X;
      g.made = true;
    }
    return g;
  }
  void Put(const TTextRaster& tr, int64_t x, int64_t y) {
    const int bpp = bmp_->BytesPerPixel();
    const int64_t ox = x + tr.Left, oy = y + tr.Top;
    const int64_t w = bmp_->Width(), h = bmp_->Height();
    for (int j = 0; j < tr.Height; ++j) {
      const int64_t py = oy + j;
      if (py < 0 || py >= h) continue;
      uint8_t* row = bmp_->ScanLine(static_cast<int>(py));
      const uint8_t* cov = tr.Coverage.data() + static_cast<size_t>(j) * tr.Width;
      const int iFrom = static_cast<int>(std::clamp<int64_t>(-ox, 0, tr.Width));
      const int iTo = static_cast<int>(std::clamp<int64_t>(w - ox, 0, tr.Width));
      for (int i = iFrom; i < iTo; ++i) {
        if (cov[i] == 0) continue;
        uint8_t* d = row + (ox + i) * bpp;
        d[0] = ink_[0];
        d[1] = ink_[1];
        d[2] = ink_[2];
        if (bpp == 4) d[3] = 0;
      }
    }
  }

  // Glyph origins within this margin around the bitmap are remembered per character.
  static constexpr int64_t kSeenPad = 256;

  TCanvas& canvas_;
  TBitmap* bmp_ = nullptr;
  bool fast_ = false;
  std::vector<uint8_t> seen_;  // [character][origin x + kSeenPad]: placed already
  int64_t seenWidth_ = 0;
  int seenY_ = 0;
  uint8_t ink_[3] = {0, 0, 0};
  TGlyph glyphs_[128];
};

}  // namespace

void FrameVerticalLines(TCanvas& canvas, const std::vector<int>& xs, int ya, int yb) {
  TBitmap* bmp = canvas.Bitmap();
  const TPen& pen = *canvas.Pen();
  if (bmp == nullptr || canvas.HasClipRegion() || pen.Style() != psSolid || pen.Width() != 1 ||
      pen.Mode() != pmCopy) {
    for (int x : xs) DrawLine(x, ya, x, yb, canvas);
    return;
  }
  const TColor rgb = ColorToRGB(pen.Color());
  const uint8_t b = static_cast<uint8_t>((rgb >> 16) & 0xFF), g = static_cast<uint8_t>((rgb >> 8) & 0xFF),
                r = static_cast<uint8_t>(rgb & 0xFF);
  const int w = bmp->Width(), h = bmp->Height(), bpp = bmp->BytesPerPixel();
  const int top = std::max(0, std::min(ya, yb)), bottom = std::min(h - 1, std::max(ya, yb));
  // The columns as runs of neighbours: each run is one copy of a row of the pen's colour per
  // bitmap row.
  std::vector<int> cols;
  cols.reserve(xs.size());
  for (int x : xs)
    if (x >= 0 && x < w) cols.push_back(x);
  std::sort(cols.begin(), cols.end());
  cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
  struct Run {
    int x, n;
  };
  std::vector<Run> runs;
  int longest = 0;
  for (int x : cols) {
    if (!runs.empty() && runs.back().x + runs.back().n == x) {
      ++runs.back().n;
    } else {
      runs.push_back({x, 1});
    }
    longest = std::max(longest, runs.back().n);
  }
  std::vector<uint8_t> ink(static_cast<size_t>(longest) * bpp);
  for (int i = 0; i < longest; ++i) {
    uint8_t* d = ink.data() + static_cast<size_t>(i) * bpp;
    d[0] = b;
    d[1] = g;
    d[2] = r;
    if (bpp == 4) d[3] = 0;
  }
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = bmp->ScanLine(y);
    for (const Run& run : runs) {
      std::memcpy(row + static_cast<ptrdiff_t>(run.x) * bpp, ink.data(), static_cast<size_t>(run.n) * bpp);
    }
  }
  // DrawLine leaves the pen at its end point.
  if (!xs.empty()) canvas.MoveTo(xs.back(), yb);
}

int64_t FrameAutoThickness(int64_t slot, int margin, int share, int least) {
  const int64_t t = (slot - 2 * int64_t{margin}) / (share > 0 ? share : 1);
  return t > least ? t : least;
}

int FrameTickAllowance(int majorTick, int majorTickSize, int minorTick, int minorTickSize) {
  int t = 0;
  if (Outside(static_cast<TVRXChartTickTypes>(majorTick))) t = majorTickSize;
  if (Outside(static_cast<TVRXChartTickTypes>(minorTick)) && minorTickSize > t) t = minorTickSize;
  return t;
}

int FrameBarTickRoom(const TVRXChartAxis& axis) {
  int t = 0;
  if (Outside(axis.MajorTick())) t = SaturatingAdd(axis.MajorTickSize(), 4);
  if (Outside(axis.MinorTick()) && t < axis.MinorTickSize()) t = SaturatingAdd(axis.MinorTickSize(), 4);
  return t;
}

bool FrameTextTurned(const TCanvas& canvas) { return canvas.Font()->Escapement() % 3600 != 0; }

namespace {

// The start of a span of `size` from `start`, moved into lo .. hi (exclusive) where it fits,
// else to lo.
int64_t KeepInside(int64_t start, int64_t size, int64_t lo, int64_t hi) {
  if (start + size > hi) start = hi - size;
  return std::max(start, lo);
}

}  // namespace

TPoint FrameBoxTopCentre(const TRect& box, int x, int y, int lo, int hi) {
  const int64_t l = int64_t{x} - (int64_t{box.Left} + box.Right) / 2 + box.Left;
  const int64_t kept = KeepInside(l, int64_t{box.Right} - box.Left, lo, hi);
  return TPoint{ClampToInt(kept - box.Left), SaturatingSub(y, box.Top)};
}

TPoint FrameBoxTopRight(const TRect& box, int x, int y, int lo, int hi) {
  const int64_t width = int64_t{box.Right} - box.Left;
  const int64_t kept = KeepInside(int64_t{x} - width, width, lo, hi);
  return TPoint{ClampToInt(kept - box.Left), SaturatingSub(y, box.Top)};
}

TPoint FrameBoxLeftMiddle(const TRect& box, int x, int y, int lo, int hi) {
  const int64_t t = int64_t{y} - (int64_t{box.Top} + box.Bottom) / 2 + box.Top;
  const int64_t kept = KeepInside(t, int64_t{box.Bottom} - box.Top, lo, hi);
  return TPoint{SaturatingSub(x, box.Left), ClampToInt(kept - box.Top)};
}

TVRXChartFrameBox::TVRXChartFrameBox(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                                     TVRXValueTicks ticks, const TVRXValueScale& scale,
                                     TVRXFrameOrientation orientation, TVRXCategoryPlacement placement)
    : plot_(&plot),
      canvas_(plot.Canvas()),
      area_(&area),
      data_(&data),
      yAxis_(area.YAxis()),
      ticks_(std::move(ticks)),
      scale_(scale),
      orientation_(orientation),
      placement_(placement),
      cols_(data.GetColCount()),
      rows_(data.GetRowCount()) {}

void TVRXChartFrameBox::DrawData(uint8_t transparency, const TVRXFrameRender& render) const {
  DrawTransparencyPass(*plot_, *area_, transparency, render, smoothText_);
}

void TVRXChartFrameBox::RecordParts(TVRXHitMap* hits) const {
  if (hits == nullptr) return;
  const int h = plot_->Height();
  const TRect left = Rect(0, y0_, x0_, SaturatingAdd(y1_, 1));
  const TRect below = Rect(x0_, SaturatingAdd(y1_, 1), SaturatingAdd(x1_, 1), h);
  hits->AddPlotPart(Horizontal() ? hpCategoryAxis : hpValueAxis, left);
  hits->AddPlotPart(Horizontal() ? hpValueAxis : hpCategoryAxis, below);
}

TVRXChartFrameBox::TRoom TVRXChartFrameBox::Room(int depth) const {
  const int e = area_->Edge()->Width();
  return TRoom{SaturatingAdd(e, area_->InnerIndentLeft()), ClampToInt(int64_t{e} + area_->InnerIndentTop() + depth),
               ClampToInt(int64_t{e} + area_->InnerIndentRight() + depth),
               SaturatingAdd(e, area_->InnerIndentBottom())};
}

int TVRXChartFrameBox::ValueAt(double v) const {
  return Horizontal() ? SaturatingAdd(x0_, Pos(v)) : ClampToInt(int64_t{y1_} - Pos(v));
}

namespace {

// Places k = first + i * stride, i = 0 .. last, of n parts, a place next to itself once.
template <class At>
std::vector<int> Places(const At& at, int64_t n, int64_t last, int64_t first, int64_t stride) {
  std::vector<int> out;
  out.reserve(static_cast<size_t>(std::min<int64_t>(last + 1, 1 << 16)));
  for (int64_t i = 0; i <= last; ++i) {
    const int p = at(first + i * stride, n);
    if (out.empty() || out.back() != p) out.push_back(p);
  }
  return out;
}

}  // namespace

std::vector<int> TVRXChartFrameBox::CategoryMarks() const {
  std::vector<int> out;
  if (cols_ <= 1) return out;
  out.reserve(labels_.size() + 1);
  const auto put = [&out](int p) {
    if (out.empty() || out.back() != p) out.push_back(p);
  };
  if (placement_ == cpPoints) {
    for (const TVRXCategoryLabel& l : labels_) put(CategoryAt(l.index, cols_ - 1));
  } else {
    for (const TVRXCategoryLabel& l : labels_) put(CategoryAt(l.index, cols_));
    put(CategoryAt(cols_, cols_));
  }
  return out;
}

std::vector<int> TVRXChartFrameBox::SlotCentres() const {
  std::vector<int> out;
  if (cols_ <= 1) return out;
  out.reserve(labels_.size());
  for (const TVRXCategoryLabel& l : labels_) {
    const int p = CategoryAt(2 * int64_t{l.index} + 1, 2 * int64_t{cols_});
    if (out.empty() || out.back() != p) out.push_back(p);
  }
  return out;
}

int TVRXChartFrameBox::CategoryTurn() const {
  return turn_ >= 0 ? turn_ : area_->XAxis()->Font()->Escapement();
}

namespace {

// Label widths in one font: the sum of the characters' advances, as TextExtent sums them,
// each ASCII character's advance asked for once.
class TWidthMeter {
 public:
  explicit TWidthMeter(const TCanvas& canvas) : canvas_(canvas) { advance_.fill(-1); }
  int Width(std::string_view text) {
    int64_t w = 0;
    for (unsigned char ch : text) {
      if (ch >= 0x80) return canvas_.TextWidth(text);
      int& a = advance_[ch];
      if (a < 0) {
        const char c = static_cast<char>(ch);
        a = canvas_.TextWidth(std::string_view(&c, 1));
      }
      w += a;
    }
    return static_cast<int>(std::min<int64_t>(w, INT32_MAX));
  }

 private:
  const TCanvas& canvas_;
  std::array<int, 128> advance_;
};

// The turns LabelAngle stands for, in tenths of a degree.
int TurnOf(TVRXLabelAngle angle) { return angle == la45 ? 450 : angle == la90 ? 900 : 0; }

}  // namespace

void TVRXChartFrameBox::KeepCategoryLabels(int length) {
  labels_.clear();
  turn_ = -1;
  turnedFont_.reset();
  const TVRXChartXAxis& xAxis = *area_->XAxis();
  canvas_->SetFont(xAxis.Font());
  const TVRXChartDataRow names(*data_, 0);
  const auto text = [&names](int j) {
    std::string t = names.Name(j);
    if (t.empty()) t = IntToStr(SaturatingAdd(j, 1));
    return t;
  };
  // A single category has no axis to label, but the bar charts keep the room of its name.
  if (cols_ <= 1) {
    for (int j = 0; j < cols_; ++j) labels_.push_back(TVRXCategoryLabel{j, text(j)});
    return;
  }
  const double pitch =
      static_cast<double>(length) / static_cast<double>(placement_ == cpPoints ? cols_ - 1 : cols_);
  const double h = canvas_->TextHeight("1");
  const double space = canvas_->TextWidth(" ");
  // The room a label needs along the axis: level labels their width and two spaces beside
  // each other, or their height and a few pixels stacked; a turned font's box (its cell turned,
  // a pixel of ink beyond) likewise; labels turned by LabelAngle stand as parallel bands that
  // keep a space between them across their length. Each allows 2 pixels for the rounding of
  // places and halves.
  TWidthMeter meter(*canvas_);
  const double fontTurn = xAxis.Font()->Escapement() % 3600 * M_PI / 1800.0;
  double widest = 0;  // of the level labels measured
  // A level label under the plot that would reach beyond the plot bitmap's edge is drawn moved
  // inside (DrawCategoryLabels): toward its neighbour, so it needs twice that move more room.
  const double lo = area_->Edge()->Width(), hi = plot_->Width() - lo;
  const auto moved = [&](int64_t i, double w) {
    const double at = placement_ == cpPoints ? CategoryAt(i, cols_ - 1) : CategoryAt(2 * i + 1, 2 * int64_t{cols_});
    return std::max(0.0, w / 2 - (at - lo)) + std::max(0.0, w / 2 - (hi - at));
  };
  const auto room = [&](int turn, int64_t i) -> double {
    if (turn > 0) return (h + space + 2) / std::sin(turn * M_PI / 1800.0);
    const double w = fontTurn != 0 || !Horizontal() ? meter.Width(text(static_cast<int>(i))) : 0;
    widest = std::max(widest, w);
    if (fontTurn != 0) {
      const double c = std::fabs(std::cos(fontTurn)), s = std::fabs(std::sin(fontTurn));
      return Horizontal() ? w * s + h * c + 2 + 3 : w * c + h * s + 2 + 2 * space + 2;
    }
    return Horizontal() ? h + 3 : w + 2 * space + 2 + 2 * moved(i, w);
  };
  // Level rooms are measured once, however many strides are tried on them.
  std::vector<double> levelRooms;
  const auto roomOf = [&](int turn) -> std::function<double(int64_t)> {
    if (turn > 0) return [&room, turn](int64_t i) { return room(turn, i); };
    if (levelRooms.empty()) {
      levelRooms.resize(static_cast<size_t>(cols_));
      for (int i = 0; i < cols_; ++i) levelRooms[static_cast<size_t>(i)] = room(0, i);
    }
    return [&levelRooms](int64_t i) { return levelRooms[static_cast<size_t>(i)]; };
  };
  const auto strideAt = [&](int turn) { return CategoryLabelStride(cols_, roomOf(turn), pitch); };
  const bool automatic = !Horizontal() && xAxis.LabelAngle() == laAuto;
  // The automatic turn's strides read as counts (every 100th category rather than every 56th)
  // where that still keeps four labels, or as many as the smallest stride does.
  const auto automaticStrideAt = [&](int turn) {
    const int64_t least = strideAt(turn);
    const int64_t round = RoundCategoryLabelStride(cols_, roomOf(turn), pitch);
    const int64_t want = std::min<int64_t>(4, CategoryLabelsKept(cols_, least));
    return CategoryLabelsKept(cols_, round) >= want ? round : least;
  };
  // The room a date label needs at a turn, as a stride's label would.
  const auto dateExtent = [&](int at) {
    return [&, at](const std::string& t) {
      if (at > 0) return static_cast<int>(std::ceil((h + space + 2) / std::sin(at * M_PI / 1800.0)));
      return static_cast<int>(std::ceil(Horizontal() ? h + 3 : meter.Width(t) + 2 * space + 2));
    };
  };
  // Dates read level where that labels a few boundaries (60 years of months: every tenth year
  // level rather than every second turned), so the automatic turn asks the plan first.
  std::optional<TVRXDatePlan> plan;
  if (automatic && xAxis.DateCategories()) {
    plan = PlanDateCategories(*data_, pitch, dateExtent(0), 0);
    if (plan && plan->labels.size() < 4) plan.reset();
  }
  // The turn: none beside a horizontal frame's plot; else LabelAngle's, the automatic one
  // level while that keeps enough labels to read by (CategoryAutoTurn), never a turn whose
  // labels would hang deeper than a quarter of the plot bitmap.
  int turn = 0;
  if (automatic && !plan) {
    const int64_t level = strideAt(0);
    const double deepest = plot_->Height() / 4.0;
    const auto depth = [&](int t) {
      const double a = t * M_PI / 1800.0;
      return widest * std::sin(a) + h * std::cos(a);
    };
    const int64_t at45 = level > 1 && depth(450) <= deepest ? strideAt(450) : 0;
    const int64_t at90 = level > 1 && depth(900) <= deepest ? strideAt(900) : 0;
    // Names longer than four cells' height do not stand level side by side for long.
    turn = CategoryAutoTurn(cols_, level, at45, at90, widest > 4 * h);
  } else if (!Horizontal()) {
    turn = TurnOf(xAxis.LabelAngle());
  }
  if (turn > 0) {
    turn_ = turn;
    turnedFont_ = std::make_unique<TFont>();
    turnedFont_->Assign(xAxis.Font());
    turnedFont_->SetEscapement(turn);
  }
  // Names that are all dates are labelled on calendar boundaries instead of by a stride; the
  // plan measures only the texts it writes, each needing the room a stride's label would.
  if (xAxis.DateCategories()) {
    if (!plan) plan = PlanDateCategories(*data_, pitch, dateExtent(turn), 0);
    if (plan && !plan->labels.empty()) {
      labels_.reserve(plan->labels.size());
      for (TVRXDateLabel& l : plan->labels) labels_.push_back(TVRXCategoryLabel{l.index, std::move(l.text)});
      return;
    }
  }
  const int64_t stride = !xAxis.LabelThinning() ? 1 : automatic ? automaticStrideAt(turn) : strideAt(turn);
  const std::vector<int> kept = StrideIndices(cols_, stride);
  labels_.reserve(kept.size());
  for (int j : kept) labels_.push_back(TVRXCategoryLabel{j, text(j)});
  // Turned labels hang at most a third of the plot bitmap's height below the plot, so that
  // long names cannot squash it; a longer name ends in an ellipsis.
  if (turn_ > 0) {
    const int deepest = plot_->Height() / 3;
    SelectCategoryFont();
    const auto fits = [&](const std::string& t) { return canvas_->TextBounds(t).Height() <= deepest; };
    for (TVRXCategoryLabel& l : labels_) l.text = CutWithEllipsis(l.text, fits);
    canvas_->SetFont(xAxis.Font());
  }
}

void TVRXChartFrameBox::KeepCategoryLabelsUnderPlot() {
  KeepCategoryLabels(W());
  // A label turned by LabelAngle hangs left of its place. Where the first one would reach
  // beyond the picture's edge, the plot starts later instead of the label being pushed onto
  // its neighbour; the labels are kept again on the shorter axis.
  if (const int over = FirstTurnedLabelOverhang(); over > 0 && over < W() / 2) {
    x0_ = SaturatingAdd(x0_, over);
    KeepCategoryLabels(W());
    if (const int more = FirstTurnedLabelOverhang(); more > 0) {
      x0_ = SaturatingAdd(x0_, more);
      KeepCategoryLabels(W());
    }
  }
}

int TVRXChartFrameBox::FirstTurnedLabelOverhang() {
  if (turn_ <= 0 || labels_.empty() || cols_ <= 1) return 0;
  SelectCategoryFont();
  const TVRXCategoryLabel& first = labels_.front();
  const int at = placement_ == cpPoints ? CategoryAt(first.index, cols_ - 1)
                                        : CategoryAt(2 * int64_t{first.index} + 1, 2 * int64_t{cols_});
  const int endOffset = RoundToInt(canvas_->TextHeight("1") * std::sin(turn_ * M_PI / 1800.0) / 2);
  const TRect box = canvas_->TextBounds(first.text);
  const int64_t left = int64_t{at} + endOffset - (int64_t{box.Right} - box.Left);
  return ClampToInt(std::max<int64_t>(0, int64_t{area_->Edge()->Width()} - left));
}

void TVRXChartFrameBox::SelectCategoryFont() {
  if (turnedFont_)
    canvas_->SetFont(turnedFont_.get());
  else
    canvas_->SetFont(area_->XAxis()->Font());
}

int TVRXChartFrameBox::CategoryLabelRoom() {
  SelectCategoryFont();
  const bool turned = CategoryLabelsTurned();
  if (!turned && !Horizontal()) return canvas_->TextHeight("1");
  int most = 0;
  if (!turned) {
    const TVRXChartDataRow names(*data_, 0);
    TWidthMeter meter(*canvas_);
    for (const TVRXCategoryLabel& l : labels_) most = std::max(most, meter.Width(names.Name(l.index)));
    return most;
  }
  if (!Horizontal() && cols_ <= 1) return canvas_->TextHeight("1");
  for (const TVRXCategoryLabel& l : labels_) {
    const TRect box = canvas_->TextBounds(l.text);
    most = std::max(most, Horizontal() ? box.Width() : box.Height());
  }
  return most;
}

void TVRXChartFrameBox::DrawCategoryLabels() {
  const bool turned = CategoryLabelsTurned();
  const int e = area_->Edge()->Width();  // turned labels stay inside the plot bitmap's edge
  const int lo = e, hi = SaturatingSub(plot_->Width(), e);
  // Labels turned by LabelAngle: the middle of their end, half the cell's height across the
  // band from its top corner, stands on the place.
  const int endOffset =
      turn_ > 0 ? RoundToInt(canvas_->TextHeight("1") * std::sin(turn_ * M_PI / 1800.0) / 2) : 0;
  TLabelWriter writer(*canvas_);
  TWidthMeter meter(*canvas_);
  for (const TVRXCategoryLabel& l : labels_) {
    const std::string& text = l.text;
    const int at = placement_ == cpPoints ? CategoryAt(l.index, cols_ - 1)
                                          : CategoryAt(2 * int64_t{l.index} + 1, 2 * int64_t{cols_});
    if (Horizontal()) {
      if (turned) {
        // Beside its slot, within the plot's height.
        const TPoint p =
            FrameBoxLeftMiddle(canvas_->TextBounds(text), categoryLabelsAt_, at, y0_, SaturatingAdd(y1_, 1));
        canvas_->TextOut(p.X, p.Y, text);
      } else {
        FrameTextOut(*canvas_, categoryLabelsAt_, SaturatingSub(at, canvas_->TextHeight(text) / 2), text);
      }
    } else if (turn_ > 0) {
      const TRect box = canvas_->TextBounds(text);
      const TPoint p = FrameBoxTopRight(box, SaturatingAdd(at, endOffset), categoryLabelsAt_, lo, hi);
      canvas_->TextOut(p.X, p.Y, text);
    } else if (turned) {
      // The turned box hangs from the label row, centred on the category.
      const TPoint p = FrameBoxTopCentre(canvas_->TextBounds(text), at, categoryLabelsAt_, lo, hi);
      canvas_->TextOut(p.X, p.Y, text);
    } else {
      // Centred on its place; a long name at either end of the axis moves inside the plot
      // bitmap's edge rather than being cut by it.
      const int64_t w = meter.Width(text);
      const int64_t left = KeepInside(int64_t{at} - w / 2, w, lo, hi);
      writer.Centred(ClampToInt(left + w / 2), categoryLabelsAt_, text);
    }
  }
}

TVRXChartFrame2D::TVRXChartFrame2D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                                   const TVRXFrame2DStyle& style)
    : TVRXChartFrame2D(plot, area, data, TVRXValueScale(*area.YAxis()), style) {}

TVRXChartFrame2D::TVRXChartFrame2D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                                   const TVRXValueScale& scale, const TVRXFrame2DStyle& style)
    : TVRXChartFrameBox(plot, area, data,
                        TVRXValueTicks(scale, style.singlePrecisionSteps, style.percentAxis, style.yLabelValue),
                        scale, style.orientation, style.categories) {
  if (Horizontal())
    LayOutHorizontal(scale);
  else
    LayOutVertical(scale, style);
}

void TVRXChartFrame2D::LayOutVertical(const TVRXValueScale& scale, const TVRXFrame2DStyle& style) {
  const int bw = plot_->Width(), bh = plot_->Height();
  auto [left, top, right, bottom] = Room(0);

  const int t = FrameTickAllowance(yAxis_->MajorTick(), yAxis_->MajorTickSize(), yAxis_->MinorTick(),
                                   yAxis_->MinorTickSize());
  left = SaturatingAdd(left, t);

  // The label column holds the texts the labels will show (without the data table's
  // ValIndicator); the column chart makes room for "100000" at least.
  canvas_->SetFont(yAxis_->Font());
  const int n = ticks_.Count();
  int labelW = canvas_->TextWidth(ticks_.Text(0));
  if (HasSteps()) {
    if (!style.measureAllYLabels && n >= 1) labelW = std::max(labelW, canvas_->TextWidth("100000"));
    for (int k = 1; k <= n; ++k) labelW = std::max(labelW, canvas_->TextWidth(ticks_.Text(k)));
  }
  labelWidth_ = labelW + 4;
  valueLabelsAt_ = SaturatingAdd(left - t, -15);
  left = SaturatingAdd(left, labelWidth_);

  x0_ = SaturatingAdd(left, 1);
  x1_ = ClampToInt(int64_t{bw} - 1 - right);
  KeepCategoryLabelsUnderPlot();

  // The category label row: one cell high, or as high as the tallest turned label kept.
  bottom = SaturatingAdd(bottom, SaturatingAdd(CategoryLabelRoom(), style.xLabelGap));
  categoryLabelsAt_ = ClampToInt(int64_t{bh} - 1 - bottom + style.xLabelGap);

  y0_ = SaturatingAdd(top, 1);
  y1_ = ClampToInt(int64_t{bh} - 1 - bottom);
  scale_ = scale.Along(H());
  // A scale that leaves 0 out (points far from it) has its category axis along the bottom (on
  // a plot too small to have an inside, at its top).
  const int zero = ValueAt(0.0);
  zero_ = zero < y0_ ? y0_ : (y1_ < zero ? y1_ : zero);
}

void TVRXChartFrame2D::LayOutHorizontal(const TVRXValueScale& scale) {
  const TVRXChartArea& area = *area_;
  const TVRXChartAxis& xAxis = *area.XAxis();
  const int bw = plot_->Width(), bh = plot_->Height();
  const int e = area.Edge()->Width();
  auto [left, top, right, bottom] = Room(0);

  // The category label column at the left (as wide as the widest name kept, or the widest
  // turned label kept), then the room for the category ticks; the value label row at the
  // bottom, one "0,0" high in the category font, then the value ticks' room.
  canvas_->SetFont(xAxis.Font());
  categoryLabelsAt_ = SaturatingAdd(left, 1);
  left = SaturatingAdd(left, FrameBarTickRoom(xAxis));
  const int th = canvas_->TextHeight("0,0");
  valueLabelsAt_ = SaturatingSub(SaturatingSub(bh, bottom), th);
  bottom = SaturatingAdd(bottom, FrameBarTickRoom(*yAxis_));
  y0_ = SaturatingAdd(top, 1);
  y1_ = SaturatingSub(SaturatingSub(bh, bottom), th);
  KeepCategoryLabels(H());
  const int labelW = CategoryLabelRoom();

  x0_ = SaturatingAdd(SaturatingAdd(left, labelW), 1);
  x1_ = SaturatingSub(SaturatingSub(bw, 1), right);
  // The label of the axis's end stands on its tick inside the picture: where the right indent
  // leaves too little room for it, the plot ends earlier.
  canvas_->SetFont(yAxis_->Font());
  const int n = ticks_.Count();
  if (HasSteps() && ticks_.Value(n) >= scale.Max()) {
    const TVRXAxisRowLabels labels(*canvas_, e, SaturatingSub(bw, e));
    x1_ = ClampToInt(std::min<int64_t>(x1_, labels.RightmostTick(ticks_.Text(n), ticks_.Indicator(*data_))));
  }
  scale_ = scale.Along(W());
  zero_ = ValueAt(0.0);
}

void TVRXChartFrame2D::DrawValueGrid() {
  if (Horizontal()) {
    area_->MajorGridLineVertical()->SetupCanvasPen(canvas_->Pen());
    if (!area_->MajorGridVertical() || !HasSteps()) return;
    std::vector<int> xs;
    for (int k = 0; k <= StepCount(); ++k) xs.push_back(ValueAt(StepValue(k)));
    FrameVerticalLines(*canvas_, xs, y1_, y0_);
    return;
  }
  area_->MajorGridLineHorizontal()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridHorizontal() || !HasSteps()) return;
  Dedup last;
  for (int k = 0; k <= StepCount(); ++k) {
    const int y = ValueAt(StepValue(k));
    if (last.Seen(y)) continue;
    DrawLine(SaturatingAdd(x0_, 1), y, x1_, y, *canvas_);
  }
}

void TVRXChartFrame2D::DrawCategoryGrid() {
  if (Horizontal()) {
    area_->MajorGridLineHorizontal()->SetupCanvasPen(canvas_->Pen());
    if (!area_->MajorGridHorizontal() || cols_ <= 1) return;
    for (int y : CategoryMarks()) DrawLine(x0_, y, x1_, y, *canvas_);
    return;
  }
  area_->MajorGridLineVertical()->SetupCanvasPen(canvas_->Pen());
  if (!area_->MajorGridVertical() || cols_ <= 1) return;
  FrameVerticalLines(*canvas_, CategoryMarks(), y1_, y0_);
}

void TVRXChartFrame2D::DrawValueTicksAndLabels(const TVRXChartLine& valueLine,
                                               const std::function<double(double)>& labelValue) {
  canvas_->SetFont(yAxis_->Font());
  canvas_->Brush()->SetStyle(bsClear);
  if (!HasSteps()) return;
  const std::string indicator = ticks_.Indicator(*data_);
  const auto text = [&](int k) { return labelValue ? ticks_.Format(labelValue(StepValue(k))) : ticks_.Text(k); };
  if (Horizontal()) {
    const int e = area_->Edge()->Width();
    TVRXAxisRowLabels labels(*canvas_, e, SaturatingSub(plot_->Width(), e));
    for (int k = 0; k <= StepCount(); ++k) {
      const int x = ValueAt(StepValue(k));
      DrawXTick(*canvas_, x, y1_, yAxis_->MajorTickSize(), yAxis_->MajorTick(), valueLine);
      labels.Add(x, valueLabelsAt_, text(k), indicator, k == StepCount());
    }
    labels.Finish();
    for (const double v : ticks_.MinorValues())
      DrawXTick(*canvas_, ValueAt(v), y1_, yAxis_->MinorTickSize(), yAxis_->MinorTick(), valueLine);
    return;
  }
  // A tick on the row of the one before would paint its tick again and overprint that
  // label: drawn once, so that a scale of more steps than rows costs the rows.
  Dedup last;
  for (int k = 0; k <= StepCount(); ++k) {
    const int y = ValueAt(StepValue(k));
    if (last.Seen(y)) continue;
    DrawYTick(*canvas_, x0_, y, yAxis_->MajorTickSize(), yAxis_->MajorTick(), valueLine);
    const std::string shown = text(k);
    const int h = canvas_->TextHeight(shown);
    canvas_->TextOut(valueLabelsAt_, ClampToInt(int64_t{y} - h / 2), shown + indicator);
  }
  for (const double v : ticks_.MinorValues())
    DrawYTick(*canvas_, x0_, ValueAt(v), yAxis_->MinorTickSize(), yAxis_->MinorTick(), valueLine);
}

void TVRXChartFrame2D::DrawValueAxisLine(const TVRXChartLine& valueLine) {
  valueLine.SetupCanvasPen(canvas_->Pen());
  if (Horizontal())
    DrawLine(x0_, y1_, x1_, y1_, *canvas_);
  else
    DrawLine(x0_, y0_, x0_, y1_, *canvas_);
}

void TVRXChartFrame2D::DrawCategoryAxisLine(const TVRXChartLine& categoryLine) {
  canvas_->SetFont(area_->XAxis()->Font());
  categoryLine.SetupCanvasPen(canvas_->Pen());
  if (Horizontal())
    DrawLine(zero_, y0_, zero_, y1_, *canvas_);
  else
    DrawLine(x0_, zero_, x1_, zero_, *canvas_);
}

void TVRXChartFrame2D::DrawCategoryTicks(const std::vector<int>& at, int size, TVRXChartTickTypes type,
                                         const TVRXChartLine& line) {
  if (Horizontal()) {
    for (int y : at) DrawYTick(*canvas_, zero_, y, size, type, line);
    return;
  }
  // DrawXTick's segments, all vertical: inside (x, y - size) .. (x, y), outside (x, y) ..
  // (x, y + size), cross (x, y - size) .. (x, y + size).
  if (type == ttNone || at.empty()) return;
  line.SetupCanvasPen(canvas_->Pen());
  const int y = zero_;
  const int from = type == ttOutside ? y : SaturatingAdd(y, -size);
  const int to = type == ttInside ? y : SaturatingAdd(y, size);
  FrameVerticalLines(*canvas_, at, from, to);
}

void TVRXChartFrame2D::DrawCategoryTicksAndLabels(const TVRXChartLine& categoryLine) {
  canvas_->Brush()->SetStyle(bsClear);
  if (cols_ <= 1) return;
  const TVRXChartAxis& xAxis = *area_->XAxis();
  DrawCategoryTicks(CategoryMarks(), xAxis.MajorTickSize(), xAxis.MajorTick(), categoryLine);
  if (placement_ == cpSlots)
    DrawCategoryTicks(SlotCentres(), xAxis.MinorTickSize(), xAxis.MinorTick(), categoryLine);
  SelectCategoryFont();
  DrawCategoryLabels();
}

void TVRXChartFrame2D::DrawStandard(const TVRXChartLine& valueLine, const TVRXChartLine& categoryLine,
                                    uint8_t transparency, const TVRXFrameRender& render) {
  DrawValueGrid();
  DrawCategoryGrid();
  DrawValueTicksAndLabels(valueLine);
  DrawValueAxisLine(valueLine);
  DrawData(transparency, render);
  DrawCategoryAxisLine(categoryLine);
  DrawCategoryTicksAndLabels(categoryLine);
}

}  // namespace vrx
