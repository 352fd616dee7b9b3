#include "charttypes/VRXChartCTCircular.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/Published.h"

namespace vrx {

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

double SinDeg(double a) { return std::sin(a * (std::numbers::pi / 180.0)); }
double CosDeg(double a) { return std::cos(a * (std::numbers::pi / 180.0)); }

double SliceValue(const TVRXChartData& data, int col, int row) {
  const double v = data.GetTableValue(col, row);
  if (v == static_cast<double>(EmptyID) || !std::isfinite(v)) return 0.0;
  return v;
}

double LargestValue(const TVRXChartData& data, int first, int last) {
  double largest = 0;
  for (int col = first; col < last; ++col)
    for (int row = 0; row < data.GetRowCount(); ++row)
      largest = std::max(largest, SliceValue(data, col, row));
  return largest;
}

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
  if (Empty() || !(value > 0)) return 0.0;
  if (std::isfinite(sum_)) return value / sum_;
  return (value / max_) / scaledSum_;
}

}  // namespace piechart

using piechart::CosDeg;
using piechart::SinDeg;

// ---- TVRXChartCTCircular ----

TVRXChartCTCircular::TVRXChartCTCircular(TComponent* owner, bool explodeAutoScale)
    : TVRXChartCTAbstract(owner), labelSettings_(*this, owner, 0), explodeAutoScale_(explodeAutoScale) {
  marker_ = std::make_unique<TVRXChartMarker>(owner);
  SetOwnedParts({labelSettings_.Label(), marker_.get()});
}

TVRXChartCTCircular::~TVRXChartCTCircular() {
  NotifyDestroying();
  marker_.reset();
}

void TVRXChartCTCircular::SetShowPercent(bool value) { Store(showPercent_, value); }

void TVRXChartCTCircular::SetLabelAlign(TVRXChartLabelAlign value) { Store(labelAlign_, value); }

void TVRXChartCTCircular::SetPieTransparency(uint8_t value) { Store(pieTransparency_, value); }

void TVRXChartCTCircular::SetProportionalField(bool value) { Store(proportional_, value); }

void TVRXChartCTCircular::SetExplodeAutoScaleField(bool value) { Store(explodeAutoScale_, value); }

void TVRXChartCTCircular::SetExplodeEntry(unsigned index, unsigned value) {
  if (index >= kMaxExplodes)
    throw EOutOfResources("Explode index " + std::to_string(index) + " is beyond the longest explode list (" +
                          std::to_string(kMaxExplodes) + " entries)");
  if (explodes_.size() <= index) explodes_.resize(size_t{index} + 1, 0);
  explodes_[index] = ClampToInt(int64_t{value});
  Touch();
}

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
  TBitmap white(w, h);
  TBitmap black(w, h);
  for (auto [work, colour] : {std::pair{&white, clWhite}, std::pair{&black, clBlack}}) {
    TCanvas& c = *work->Canvas();
    c.Pen()->SetStyle(psClear);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(colour);
    c.FillRect(Rect(0, 0, w, h));
  }
  const int e = area != nullptr ? area->Edge()->Width() : 0;
  const TRect r{SaturatingAdd(e, area != nullptr ? area->InnerIndentLeft() : 0),
                SaturatingAdd(e, area != nullptr ? area->InnerIndentTop() : 0),
                SaturatingSub(w, SaturatingAdd(e, area != nullptr ? area->InnerIndentRight() : 0)),
                SaturatingSub(h, SaturatingAdd(e, area != nullptr ? area->InnerIndentBottom() : 0))};
  DrawPie(&white, data, r);
  DrawPie(&black, data, r);
  if (area != nullptr)
    DrawTransparency(*bitmap, white, black, area->Shadow(), area->ShadowColor(), area->ShadowDepth(),
                     area->ShadowTransparency(), pieTransparency_);
  else
    DrawTransparency(*bitmap, white, black, false, clBlack, 0, 0, pieTransparency_);
}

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

TRect TVRXChartCTCircular::ShrinkForExplodes(TRect r, const TVRXChartData& data,
                                             const piechart::TSliceTotal& total) const {
  const int rows = data.GetRowCount();
  double a = 0;
  int64_t mx = 0;
  int64_t my = 0;
  for (int i = 0; i < rows; ++i) {
    const double v = piechart::SliceValue(data, 0, i);
    if (!(v > 0)) continue;
    const double s = total.Fraction(v) * 360;
    if (static_cast<size_t>(i) < explodes_.size()) {
      const double m = a + s / 2;
      const int entry = ExplodeEntry(static_cast<size_t>(i));
      mx = std::max(mx, std::abs(Trunc(SinDeg(m) * entry)));
      my = std::max(my, std::abs(Trunc(CosDeg(m) * entry)));
    }
    a += s;
    if (a >= 360) a -= 360;
  }
  if (proportional_) mx = my = std::max(mx, my);
  r = TRect{ClampToInt(r.Left + mx), ClampToInt(r.Top + my), ClampToInt(r.Right - mx),
            ClampToInt(r.Bottom - my)};
  return r;
}

TPoint TVRXChartCTCircular::ExplodeOffset(double m, int entry) {
  if (entry == 0) return TPoint{0, 0};
  return TPoint{TruncToInt(SinDeg(m) * entry), TruncToInt(CosDeg(m) * entry)};
}

TPoint TVRXChartCTCircular::Anchor(double m, double rx, double ry, double cx, double cy) const {
  return TPoint{TruncToInt(SinDeg(m) * rx + cx + labelSettings_.XDeviation()),
                TruncToInt(CosDeg(m) * ry + cy + labelSettings_.YDeviation())};
}

TVRXChartCTCircular::TLabelNotation TVRXChartCTCircular::NotationFor(double largest) {
  // The formatter itself says when the fixed form gives way to the scientific one.
  for (int precision = 7; precision <= 15; ++precision)
    if (FloatToStrF(largest, ffFixed, precision, 2).find('E') == std::string::npos) return {precision, false};
  return {7, true};
}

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

void TVRXChartCTCircular::DrawAnnotation(TCanvas& canvas, TVRXChartData& data, int row, double m, TPoint p1,
                                         TPoint p2, double value, double fraction,
                                         const TLabelNotation& notation) const {
  canvas.Pen()->SetColor(clGray);
  canvas.Pen()->SetWidth(1);
  DrawLine(p1.X, p1.Y, p2.X, p2.Y, canvas);
  TVRXChartMarker* marker = data.GetRowMarker(row);
  if (marker != nullptr) marker->Draw(canvas, p2.X, p2.Y);
  const std::string text = LabelText(data, value, fraction, notation);
  // Measured in the canvas's current font: the label font once a label was drawn here.
  const int64_t t = canvas.TextWidth(text) / 2 + kLabelGap;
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
      right = side < 180.0;
      break;
    }
  }
  const int x = ClampToInt(right ? p2.X + k : p2.X - k);
  labelSettings_.Label()->Draw(canvas, text, x, p2.Y, claLeftTop, clcHorzVert);
}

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
}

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
}

}  // namespace vrx
