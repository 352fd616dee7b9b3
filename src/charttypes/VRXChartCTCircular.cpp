/*
 * Provides what the round charts share: slice values and fractions, explode offsets, labels,
 * legend entries and the saved state. Draw has the chart painted by DrawPieIn on a white and on a
 * black bitmap and blends the pair into the plot. A slice's fraction becomes an angle, and the
 * middle of that angle decides where the slice moves, where its leader starts and on which side
 * its label stands. Labels go one at a time through DrawAnnotation or all together through
 * DrawLaidOut. Small slices may be pooled into one under kOtherRow, which is no data row, so each
 * lookup by row tests for it first.
 */
#include "charttypes/VRXChartCTCircular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/core/Variant.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXPieLabelContent, "plcValue", "plcNameShare", "plcShare", "plcName");
VRX_ENUM_NAMES(TVRXPieLabelLayout, "pllAtSlice", "pllAvoidOverlaps");

// OtherShare, LabelContent, ShareDecimals and LabelLayout come after each family's own
// properties (PublishReadable).
VRX_PUBLISHED(TVRXChartCTCircular, TVRXChartCTAbstract) {
  using T = TVRXChartCTCircular;
  p.Prop("ShowPercent", &T::ShowPercent, &T::SetShowPercent, false);
  p.Prop("LabelAlign", &T::LabelAlign, &T::SetLabelAlign, claSmart);
  TVRXChartLabelSettings::PublishOffsets<T>(p, 0);
  TVRXChartLabelSettings::PublishLabel<T>(p, "PiesLabels");
  p.Prop("PieTransparency", &T::PieTransparency, &T::SetPieTransparency, 150);
}

namespace {

// Labels stand this far beyond half their text's width from the marker.
constexpr int kLabelGap = 4;

}  // namespace

// ---- Slice values ----

namespace piechart {

// Callers multiply the sine into x and the cosine into y, and y grows downward. So 0 degrees
// points to the bottom, 90 to the right and 180 to the top.
double SinDeg(double a) { return std::sin(a * (std::numbers::pi / 180.0)); }
double CosDeg(double a) { return std::cos(a * (std::numbers::pi / 180.0)); }

// Empty, infinite and NaN cells count as 0. Negative values pass through, so callers still have to
// test for > 0.
double SliceValue(const TVRXChartData& data, int col, int row) {
  const double v = data.GetTableValue(col, row);
  if (v == static_cast<double>(EmptyID) || !std::isfinite(v)) return 0.0;
  return v;
}

// The columns run from first up to but not including last. The search starts at 0, so an empty
// range or purely negative data gives 0.
double LargestValue(const TVRXChartData& data, int first, int last) {
  double largest = 0;
  for (int col = first; col < last; ++col)
    for (int row = 0; row < data.GetRowCount(); ++row)
      largest = std::max(largest, SliceValue(data, col, row));
  return largest;
}

// Only positive values enter the total. If the sum overflows, each value is divided by the largest
// first, so no term exceeds 1: two values of 1e308 add up to infinity, but scaledSum_ becomes 2
// and each gets the fraction 0.5.
TSliceTotal::TSliceTotal(const TVRXChartData& data, int col) {
  const int rows = data.GetRowCount();
  for (int i = 0; i < rows; ++i) {
    const double v = SliceValue(data, col, i);
    if (v > 0) {
      sum_ += v;
      max_ = std::max(max_, v);
    }
  }
  if (std::isinf(sum_))  // finite values whose sum overflows: share them out scaled
    for (int i = 0; i < rows; ++i) {
      const double v = SliceValue(data, col, i);
      if (v > 0) scaledSum_ += v / max_;
    }
}

double TSliceTotal::Fraction(double value) const {
  // The negated comparison also catches NaN, which a plain value <= 0 would let through.
  if (Empty() || !(value > 0)) return 0.0;
  if (std::isfinite(sum_)) return value / sum_;
  return (value / max_) / scaledSum_;
}

}  // namespace piechart

using piechart::CosDeg;
using piechart::SinDeg;

// ---- TVRXChartCTCircular ----

TVRXChartCTCircular::TVRXChartCTCircular(TComponent* owner, bool explodeAutoScale)
    : TVRXChartCTAbstract(owner),
      labelSettings_(*this, owner, 0),
      explodeAutoScale_(explodeAutoScale),
      otherFill_(std::make_unique<TVRXChartBackground>(nullptr)),
      otherLine_(std::make_unique<TVRXChartLine>(nullptr)) {
  // The marker gets the component's owner and is listed as an owned part like the label; the fill
  // and line of the pooled slice have no owner and are not listed.
  marker_ = std::make_unique<TVRXChartMarker>(owner);
  SetOwnedParts({labelSettings_.Label(), marker_.get()});
  // Fill and line get the same colour, so the pooled slice shows no outline of its own.
  otherFill_->SetStyle(cbsSolid);
  otherFill_->SetSolidColor(kOtherColour);
  otherLine_->SetColor(kOtherColour);
}

// The marker must still exist during the notification, so it is released only afterwards.
TVRXChartCTCircular::~TVRXChartCTCircular() {
  NotifyDestroying();
  marker_.reset();
}

// NaN needs its own test, since std::clamp would hand it back unchanged. 130 becomes 100, and 0
// turns the pooling off in the legend.
void TVRXChartCTCircular::SetOtherShare(double value) {
  Store(otherShare_, std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 100.0));
}

void TVRXChartCTCircular::SetLabelContent(TVRXPieLabelContent value) { Store(labelContent_, value); }

void TVRXChartCTCircular::SetShareDecimals(int value) {
  Store(shareDecimals_, std::clamp(value, 0, kMaxShareDecimals));
}

void TVRXChartCTCircular::SetLabelLayout(TVRXPieLabelLayout value) { Store(labelLayout_, value); }

// A row is left out only if it has a positive value somewhere but no slice of its own in any ring,
// which means that it was pooled. With the values 40, 0 and 2 and the last one pooled, the legend
// shows the first two rows and then the pooled entry.
TVRXLegendEntries TVRXChartCTCircular::LegendEntries(const TVRXChartData* data) {
  if (data == nullptr || !(otherShare_ > 0)) return RowLegendEntries(data);
  const int rows = data->GetRowCount();
  // A row keeps its entry where it has a slice of its own, or no slice at all.
  std::vector<char> own(static_cast<size_t>(std::max(rows, 0)), 0), sliced(own);
  // However many rings have a pooled slice, the legend gets a single entry for them.
  bool other = false;
  const int rings = RingCount(*data);
  for (int k = 0; k < rings; ++k)
    for (const piechart::TSlice& slice : Slices(*data, k)) {
      if (slice.row == piechart::kOtherRow) {
        other = true;
        continue;
      }
      own[static_cast<size_t>(slice.row)] = 1;
    }
  // Ring k reads data column k here.
  for (int k = 0; k < rings; ++k)
    for (int i = 0; i < rows; ++i) sliced[static_cast<size_t>(i)] |= piechart::SliceValue(*data, k, i) > 0;
  TVRXLegendEntries entries;
  for (int i = 0; i < rows; ++i)
    if (own[static_cast<size_t>(i)] || !sliced[static_cast<size_t>(i)]) entries.push_back(RowLegendEntry(*data, i));
  // The entry points at this chart's own fill and line, so it must not be used after the chart is
  // gone.
  if (other) entries.push_back(TVRXLegendEntry{std::string(kOtherName), otherFill_.get(), otherLine_.get()});
  return entries;
}

void TVRXChartCTCircular::SetShowPercent(bool value) { Store(showPercent_, value); }

void TVRXChartCTCircular::SetLabelAlign(TVRXChartLabelAlign value) { Store(labelAlign_, value); }

void TVRXChartCTCircular::SetPieTransparency(uint8_t value) { Store(pieTransparency_, value); }

void TVRXChartCTCircular::SetProportionalField(bool value) { Store(proportional_, value); }

void TVRXChartCTCircular::SetExplodeAutoScaleField(bool value) { Store(explodeAutoScale_, value); }

// The limit is checked before the list grows, so a huge index throws without allocating anything.
// Skipped rows get 0: writing 12 at index 3 of a list holding only 5 gives 5, 0, 0, 12. Values
// beyond the int range are stored as the largest int.
void TVRXChartCTCircular::SetExplodeEntry(unsigned index, unsigned value) {
  if (index >= kMaxExplodes)
    throw EOutOfResources("Explode index " + std::to_string(index) + " is beyond the longest explode list (" +
                          std::to_string(kMaxExplodes) + " entries)");
  if (explodes_.size() <= index) explodes_.resize(size_t{index} + 1, 0);
  explodes_[index] = ClampToInt(int64_t{value});
  Touch();
}

// Rows past the end of the list are simply not exploded, so the list may be shorter than the data.
int TVRXChartCTCircular::ExplodeEntry(size_t index) const {
  return index < explodes_.size() ? explodes_[index] : 0;
}

void TVRXChartCTCircular::Draw(const TVRXChartDrawContext& context) {
  TBitmap* bitmap = context.plot;
  TVRXChartData* data = context.data;
  if (bitmap == nullptr || data == nullptr) return;
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  if (w <= 0 || h <= 0) return;
  const TVRXChartArea* area = context.area;
  // The chart is painted twice, on white and on black. A pixel it does not touch differs between
  // the two bitmaps, while one it covers is the same in both, which is what tells the chart from
  // its background.
  TBitmap white(w, h);
  TBitmap black(w, h);
  for (auto [work, colour] : {std::pair{&white, clWhite}, std::pair{&black, clBlack}}) {
    TCanvas& c = *work->Canvas();
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(colour);
    c.FillRect(Rect(0, 0, w, h));
  }
  // A context without an area is allowed: the edge and the indents then count as 0 and no shadow
  // is drawn.
  const int e = area != nullptr ? area->Edge()->Width() : 0;
  // r leaves out the edge and the inner indents, bounds only the edge. With width 400, edge 2 and
  // indents of 10, r runs from 12 to 388 and bounds from 2 to 398, so the indents remain available
  // to labels.
  const TRect r{SaturatingAdd(e, area != nullptr ? area->InnerIndentLeft() : 0),
                SaturatingAdd(e, area != nullptr ? area->InnerIndentTop() : 0),
                SaturatingSub(w, SaturatingAdd(e, area != nullptr ? area->InnerIndentRight() : 0)),
                SaturatingSub(h, SaturatingAdd(e, area != nullptr ? area->InnerIndentBottom() : 0))};
  const TRect bounds{e, e, SaturatingSub(w, e), SaturatingSub(h, e)};
  // The map is set only for these two passes and cleared afterwards, so a later direct DrawPie
  // does not record into it.
  SetHitMap(context.hits);
  DrawPieIn(&white, data, r, bounds);
  DrawPieIn(&black, data, r, bounds);
  SetHitMap(nullptr);
  if (area != nullptr)
    DrawTransparency(*bitmap, white, black, area->Shadow(), area->ShadowColor(), area->ShadowDepth(),
                     area->ShadowTransparency(), pieTransparency_, labelSettings_.SmoothText());
  else
    DrawTransparency(*bitmap, white, black, false, clBlack, 0, 0, pieTransparency_,
                     labelSettings_.SmoothText());
}

// Paints straight onto the given bitmap, without the blending of Draw, and lets the bounds be the
// whole bitmap.
void TVRXChartCTCircular::DrawPie(TBitmap* bitmap, TVRXChartData* data, TRect r) {
  if (bitmap == nullptr) return;
  DrawPieIn(bitmap, data, r, Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

// Cuts the longer side equally at both ends, so the centre stays in place. The halved difference
// is rounded down: 100 by 61 loses 19 on each side and becomes 62 by 61.
TRect TVRXChartCTCircular::Squared(TRect r) {
  const int64_t w = int64_t{r.Right} - r.Left;
  const int64_t h = int64_t{r.Bottom} - r.Top;
  if (h < w) {
    const int64_t d = (w - h) / 2;
    r.Left = ClampToInt(r.Left + d);
    r.Right = ClampToInt(r.Right - d);
  } else if (w < h) {
    const int64_t d = (h - w) / 2;
    r.Top = ClampToInt(r.Top + d);
    r.Bottom = ClampToInt(r.Bottom - d);
  }
  return r;
}

// Makes room for the exploded slices by insetting the pie by the largest shift on each axis. A
// first slice of 0.25 with entry 20 has its middle at 45 degrees and moves 14 pixels both ways, so
// 0 to 200 becomes 14 to 186.
TRect TVRXChartCTCircular::ShrinkForExplodes(TRect r, const std::vector<piechart::TSlice>& slices) const {
  double a = 0;
  int64_t mx = 0;
  int64_t my = 0;
  for (const piechart::TSlice& slice : slices) {
    const double s = slice.fraction * 360;
    // The pooled slice and rows beyond the list do not move, but their angle is still added below,
    // or the slices after them would be measured in the wrong direction.
    if (slice.row != piechart::kOtherRow && static_cast<size_t>(slice.row) < explodes_.size()) {
      const double m = a + s / 2;
      const int entry = ExplodeEntry(static_cast<size_t>(slice.row));
      mx = std::max(mx, std::abs(Trunc(SinDeg(m) * entry)));
      my = std::max(my, std::abs(Trunc(CosDeg(m) * entry)));
    }
    a += s;
    if (a >= 360) a -= 360;
  }
  // The same inset on both axes keeps a square pie square.
  if (proportional_) mx = my = std::max(mx, my);
  r = TRect{ClampToInt(r.Left + mx), ClampToInt(r.Top + my), ClampToInt(r.Right - mx),
            ClampToInt(r.Bottom - my)};
  return r;
}

// Truncates like ShrinkForExplodes, so a slice does not move further than the room made for it
// there.
TPoint TVRXChartCTCircular::ExplodeOffset(double m, int entry) {
  if (entry == 0) return TPoint{0, 0};
  return TPoint{TruncToInt(SinDeg(m) * entry), TruncToInt(CosDeg(m) * entry)};
}

// A point on the ellipse around (cx, cy), moved by the label deviations. With centre (100, 100),
// both radii 50 and no deviation, 90 degrees gives (150, 100).
TPoint TVRXChartCTCircular::Anchor(double m, double rx, double ry, double cx, double cy) const {
  return TPoint{TruncToInt(SinDeg(m) * rx + cx + labelSettings_.XDeviation()),
                TruncToInt(CosDeg(m) * ry + cy + labelSettings_.YDeviation())};
}

// Finds the smallest precision from 7 to 15 at which the given value still prints in fixed form.
// The result is passed on to LabelText, so values formatted with it share one notation.
TVRXChartCTCircular::TLabelNotation TVRXChartCTCircular::NotationFor(double largest) {
  // The formatter itself says when the fixed form gives way to the scientific one.
  for (int precision = 7; precision <= 15; ++precision)
    if (FloatToStrF(largest, ffFixed, precision, 2).find('E') == std::string::npos) return {precision, false};
  // Reached when even 15 digits are not enough for the fixed form.
  return {7, true};
}

// Joins the value, the data's indicator and, with ShowPercent, the share: 12.5 at a fraction of
// 0.25 and no indicator reads "12.50; 25.00%".
std::string TVRXChartCTCircular::LabelText(const TVRXChartData& data, double value, double fraction,
                                           const TLabelNotation& notation) const {
  std::string text = (notation.scientific ? FloatToStrF(value, ffExponent, notation.precision, 0)
                                          : FloatToStrF(value, ffFixed, notation.precision, 2)) +
                     data.ValIndicator();
  if (showPercent_) {
    text += "; ";
    text += FloatToStrF(fraction * 100, ffFixed, 7, 2);
    text += "%";
  }
  return text;
}

std::string TVRXChartCTCircular::SliceName(const TVRXChartData& data, const piechart::TSlice& slice) {
  return slice.row == piechart::kOtherRow ? std::string(kOtherName) : data.GetRowsNames(slice.row);
}

// ShowPercent matters only for plcValue, the number of share decimals only for the two share
// forms. An unknown content is treated as plcValue.
std::string TVRXChartCTCircular::SliceLabel(const TVRXChartData& data, const piechart::TSlice& slice,
                                            const TLabelNotation& notation) const {
  switch (labelContent_) {
    case plcNameShare:
      return SliceName(data, slice) + " " + labelSettings_.ShareText(slice.fraction, shareDecimals_);
    case plcShare:
      return labelSettings_.ShareText(slice.fraction, shareDecimals_);
    case plcName:
      return SliceName(data, slice);
    case plcValue:
    default:
      return LabelText(data, slice.value, slice.fraction, notation);
  }
}

// A row without a fill or line object keeps the colour or pen left on the canvas. Of a fill only
// the solid colour is used.
void TVRXChartCTCircular::SetupSlice(TCanvas& canvas, const TVRXChartData& data,
                                     const piechart::TSlice& slice) const {
  canvas.Brush()->SetStyle(bsSolid);
  if (slice.row == piechart::kOtherRow) {
    canvas.Brush()->SetColor(otherFill_->SolidColor());
    otherLine_->SetupCanvasPen(canvas.Pen());
    return;
  }
  if (const TVRXChartBackground* fill = data.GetRowFill(slice.row)) canvas.Brush()->SetColor(fill->SolidColor());
  if (const TVRXChartLine* line = data.GetRowsLines(slice.row)) line->SetupCanvasPen(canvas.Pen());
}

// The pooled slice is recorded as row -1, and the ring takes the column's place. inner is the hole
// as a part of the radius: rx 100 and a ring width of 30 give 0.7. A width of 0 means a full
// wedge, and a ring wider than the radius has no hole.
void TVRXChartCTCircular::RecordSlice(const TCanvas& canvas, const piechart::TSlice& slice, int ring,
                                      const TRect& rect, double from, double sweep, int ringWidth) {
  TVRXHitMap* hits = HitMap();
  if (hits == nullptr) return;
  const double rx = (static_cast<double>(rect.Right) - rect.Left) / 2;
  const double ry = (static_cast<double>(rect.Bottom) - rect.Top) / 2;
  const double inner = ringWidth > 0 && rx > 0 ? std::max(0.0, (rx - ringWidth) / rx) : 0.0;
  hits->AddWedge(&canvas, slice.row == piechart::kOtherRow ? -1 : slice.row, ring, slice.value,
                 rect.Left + rx, rect.Top + ry, rx, ry, inner, from, sweep);
}

void TVRXChartCTCircular::DrawAnnotation(TCanvas& canvas, TVRXChartData& data, const piechart::TSlice& slice,
                                         double m, TPoint p1, TPoint p2, const TLabelNotation& notation) const {
  canvas.Pen()->SetColor(clGray);
  canvas.Pen()->SetWidth(1);
  DrawLine(p1.X, p1.Y, p2.X, p2.Y, canvas);
  TVRXChartMarker* marker = slice.row == piechart::kOtherRow ? nullptr : data.GetRowMarker(slice.row);
  if (marker != nullptr) marker->Draw(canvas, p2.X, p2.Y);
  const std::string text = SliceLabel(data, slice, notation);
  // Measured in the canvas's current font: the label font once a label was drawn here.
  const int64_t t = canvas.TextWidth(text) / 2 + kLabelGap;
  // Distance from p2 to the label's middle. A text 40 wide gives t = 24; with marker size 6 and
  // margin 2 the label is centred 32 pixels away.
  const int64_t k = int64_t{marker != nullptr ? marker->Size() : 0} + labelSettings_.Margin() + t;
  bool right = false;
  switch (labelAlign_) {
    case claRightSide:
      right = true;
      break;
    case claLeftSide:
      right = false;
      break;
    default: {
      // The middle lies in 0 .. 360 but for rounding at the end of the circle.
      double side = std::fmod(m, 360.0);
      if (side < 0) side += 360.0;
      // Angles below 180 lie on the right half, because their sine is positive.
      right = side < 180.0;
      break;
    }
  }
  const int x = ClampToInt(right ? p2.X + k : p2.X - k);
  labelSettings_.Label()->Draw(canvas, text, x, p2.Y, claLeftTop, clcHorzVert);
}

// A point on the slice's middle line, depth pixels inside the rim, that moves along with an
// exploded slice. For a pie from 0 to 200 both ways, a middle of 90 degrees and depth 20 it is
// (180, 100).
TPoint TVRXChartCTCircular::LeaderStart(const TPlannedSlice& p, const TRect& pie, double depth) {
  const TPoint d = ExplodeOffset(p.Middle(), p.explode);
  const double rx = (static_cast<double>(pie.Right) - pie.Left) / 2;
  const double ry = (static_cast<double>(pie.Bottom) - pie.Top) / 2;
  return TPoint{RoundToInt(pie.Left + rx + d.X + SinDeg(p.Middle()) * (rx - depth)),
                RoundToInt(pie.Top + ry + d.Y + CosDeg(p.Middle()) * (ry - depth))};
}

// Measures all labels, has them laid out together, shrinks the pie if the layout asks for it and
// only then paints. The slices come first, then the leaders, then the labels, so no slice covers a
// leader or a text.
void TVRXChartCTCircular::DrawLaidOut(TCanvas& canvas, TVRXChartData& data, TRect r, const TRect& bounds,
                                      const std::vector<TPlannedSlice>& plan, const TLabelNotation& notation,
                                      const TPaintSlice& paint, const TLeaderDepth& start) const {
  TVRXChartLabel& label = *labelSettings_.Label();
  // A wide edge spreads beyond the box it frames: the box asks for that much room all round.
  const int spill = label.ShowBackground() ? std::max(0, label.Edge()->Width() - 1) : 0;
  const int64_t indent = label.Indent();
  // TextExtent measures in the canvas's current font, so the label's font has to be set before the
  // loop.
  canvas.Font()->Assign(label.Font());
  std::vector<std::string> texts;
  std::vector<piechart::TLabelRequest> requests;
  texts.reserve(plan.size());
  requests.reserve(plan.size());
  for (const TPlannedSlice& p : plan) {
    texts.push_back(SliceLabel(data, p.slice, notation));
    const TSize size = canvas.TextExtent(texts.back());
    // The box is the text plus the indent and the spill on both sides, with one more pixel in
    // width. A text of 40 by 12 with indent 3 and spill 2 asks for 51 by 22.
    requests.push_back({p.Middle(), ClampToInt(size.cx + 2 * indent + 1 + 2 * int64_t{spill}),
                        ClampToInt(size.cy + 2 * indent + 2 * int64_t{spill}), p.slice.fraction});
  }
  const double cx = r.Left + (static_cast<double>(r.Right) - r.Left) / 2;
  const double cy = r.Top + (static_cast<double>(r.Bottom) - r.Top) / 2;
  const double rx = (static_cast<double>(r.Right) - r.Left) / 2;
  const double ry = (static_cast<double>(r.Bottom) - r.Top) / 2;
  // Requests, texts and places share the order of the plan, so the same index finds the label of a
  // slice in each of them.
  const piechart::TLabelLayout layout = piechart::LayOutLabels(requests, bounds, cx, cy, rx, ry);
  // The pie shrinks around its centre: cx 200, rx 100 and scale 0.8 give 120 to 280. The slices
  // and leaders below use this new r.
  if (layout.scale < 1) {
    const double sx = rx * layout.scale, sy = ry * layout.scale;
    r = TRect{ClampToInt(std::round(cx - sx)), ClampToInt(std::round(cy - sy)), ClampToInt(std::round(cx + sx)),
              ClampToInt(std::round(cy + sy))};
  }
  for (const TPlannedSlice& p : plan) paint(p, r);
  // Painting the slices may have changed the pen, so the leaders set theirs only now.
  canvas.Pen()->SetColor(clGray);
  canvas.Pen()->SetWidth(1);
  for (size_t i = 0; i < plan.size(); ++i) {
    const piechart::TLabelPlace& place = layout.places[i];
    // A label that found no place gets neither leader nor text, though its slice is painted.
    if (!place.shown) continue;
    TPoint from = LeaderStart(plan[i], r, start(plan[i], r));
    // The leader is a chain of lines, each starting where the last one ended.
    for (const TPoint& to : place.leader) {
      DrawLine(from.X, from.Y, to.X, to.Y, canvas);
      from = to;
    }
  }
  // The place includes the spill, so the label itself starts that much further in and its wide
  // edge fills the rest.
  for (size_t i = 0; i < plan.size(); ++i) {
    const piechart::TLabelPlace& place = layout.places[i];
    if (place.shown)
      label.Draw(canvas, texts[i], SaturatingAdd(place.box.Left, spill), SaturatingAdd(place.box.Top, spill),
                 claLeftTop, clcNone);
  }
}

// The names written here must match those in LoadStateFromXML. The last four settings are written
// only when they differ from their defaults, so a document without them belongs to a chart that
// does not use them.
void TVRXChartCTCircular::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, TypeID());
  const IVRXXmlNode e = AddObjectElement(node, Tag(), suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  marker_->SaveStateToXML(e, "");
  WriteIntProp(e, "PieTransparency", pieTransparency_);
  labelSettings_.SaveStateToXML(e, "");
  WriteBoolProp(e, "Proportion", proportional_);
  WriteBoolProp(e, "ExplodeAutoScale", explodeAutoScale_);
  WriteBoolProp(e, "ShowPercent", showPercent_);
  SaveExtra(e);
  WriteIntList(e, "Explodes", explodes_);
  if (otherShare_ != 0) WriteVariantProp(e, "OtherShare", Variant(otherShare_));
  if (labelContent_ != plcValue) WriteIntProp(e, "LabelContent", labelContent_);
  if (shareDecimals_ != 0) WriteIntProp(e, "ShareDecimals", shareDecimals_);
  if (labelLayout_ != pllAtSlice) WriteIntProp(e, "LabelLayout", labelLayout_);
}

// Writes the fields directly instead of going through the setters, so the limits that those apply
// are repeated here.
void TVRXChartCTCircular::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, Tag(), suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  marker_->LoadStateFromXML(e, "");
  // A byte field keeps the low byte of what the document holds.
  pieTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "PieTransparency") & 0xFF);
  labelSettings_.LoadStateFromXML(e, "");
  proportional_ = ReadBoolProp(e, "Proportion");
  explodeAutoScale_ = ReadBoolProp(e, "ExplodeAutoScale");
  showPercent_ = ReadBoolProp(e, "ShowPercent");
  LoadExtra(e);
  ReadIntList(e, "Explodes", explodes_);
  const double otherShare = ReadVariantProp(e, "OtherShare").ToDouble();
  otherShare_ = std::isnan(otherShare) ? 0.0 : std::clamp(otherShare, 0.0, 100.0);
  // A number outside the known contents falls back to plcValue.
  const int content = ReadIntProp(e, "LabelContent");
  labelContent_ = content >= plcValue && content <= plcName ? static_cast<TVRXPieLabelContent>(content) : plcValue;
  shareDecimals_ = std::clamp(ReadIntProp(e, "ShareDecimals"), 0, kMaxShareDecimals);
  // Any number other than that of pllAvoidOverlaps means pllAtSlice.
  const int layout = ReadIntProp(e, "LabelLayout");
  labelLayout_ = layout == pllAvoidOverlaps ? pllAvoidOverlaps : pllAtSlice;
}

}  // namespace vrx
