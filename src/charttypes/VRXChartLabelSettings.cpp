#include "charttypes/VRXChartLabelSettings.h"

#include <algorithm>

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/core/Math.h"
#include "framework/graphics/Canvas.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

namespace {

// The cell of a pixel coordinate, rounding towards minus infinity.
int64_t CellOf(int64_t v) {
  const int64_t c = v / TVRXPlacedBoxes::kCell;
  return (v % TVRXPlacedBoxes::kCell != 0 && v < 0) ? c - 1 : c;
}

uint64_t CellKey(int64_t cx, int64_t cy) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

// ---- TVRXPlacedBoxes ----

void TVRXPlacedBoxes::Clear() {
  boxes_.clear();
  cells_.clear();
  refused_ = 0;
}

bool TVRXPlacedBoxes::Place(const TRect& box) {
  if (box.Right <= box.Left || box.Bottom <= box.Top) return true;
  const int64_t x0 = CellOf(box.Left), x1 = CellOf(int64_t{box.Right} - 1);
  const int64_t y0 = CellOf(box.Top), y1 = CellOf(int64_t{box.Bottom} - 1);
  for (int64_t cx = x0; cx <= x1; ++cx)
    for (int64_t cy = y0; cy <= y1; ++cy) {
      const auto it = cells_.find(CellKey(cx, cy));
      if (it == cells_.end()) continue;
      for (const uint32_t k : it->second)
        if (Overlap(boxes_[k], box)) {
          ++refused_;
          return false;
        }
    }
  const auto index = static_cast<uint32_t>(boxes_.size());
  boxes_.push_back(box);
  for (int64_t cx = x0; cx <= x1; ++cx)
    for (int64_t cy = y0; cy <= y1; ++cy) cells_[CellKey(cx, cy)].push_back(index);
  return true;
}

// ---- TVRXChartLabelSettings ----

TVRXChartLabelSettings::TVRXChartLabelSettings(TVRXChartCTAbstract& chartType, TComponent* owner, int margin)
    : chartType_(chartType), label_(std::make_unique<TVRXChartLabel>(owner)), margin_(margin) {
  label_->SetValueWriter([this](double value) { return Text(value); });
}

TVRXChartLabelSettings::~TVRXChartLabelSettings() = default;

void TVRXChartLabelSettings::SetLabel(const TVRXChartLabel* value) { chartType_.CopyInto(*label_, value); }
void TVRXChartLabelSettings::SetShow(bool value) { chartType_.Store(show_, value); }
void TVRXChartLabelSettings::SetXDeviation(int value) { chartType_.Store(xDeviation_, value); }
void TVRXChartLabelSettings::SetYDeviation(int value) { chartType_.Store(yDeviation_, value); }
void TVRXChartLabelSettings::SetMargin(int value) { chartType_.Store(margin_, value); }
void TVRXChartLabelSettings::SetFormat(const std::string& value) {
  format_ = TVRXNumberFormat(value);
  chartType_.Touch();
}
void TVRXChartLabelSettings::SetAutoHideDensity(double value) { chartType_.Store(autoHideDensity_, value); }
void TVRXChartLabelSettings::SetAvoidOverlaps(bool value) { chartType_.Store(avoidOverlaps_, value); }

void TVRXChartLabelSettings::BeginLabels() const { placed_.Clear(); }

TRect TVRXChartLabelSettings::LabelBox(TCanvas& canvas, std::string_view text, int x, int y,
                                       TVRXChartLableAlign align, TVRXChartLableCentring centring) const {
  canvas.Font()->Assign(label_->Font());
  const TSize size = canvas.TextExtent(text);
  const int indent = label_->Indent();
  const TPoint at = TVRXChartLabel::PlaceBox(size.cx, size.cy, indent, x, y, align, centring);
  // What Draw fills: the frame over (left, top) .. (left + w + 2i + 1, top + h + 2i); a wide
  // edge spreads beyond it all round.
  const int64_t spill = label_->ShowBackground() ? std::max(0, label_->Edge()->Width() - 1) : 0;
  return TRect{ClampToInt(at.X - spill), ClampToInt(at.Y - spill),
               ClampToInt(int64_t{at.X} + size.cx + 2 * int64_t{indent} + 1 + spill),
               ClampToInt(int64_t{at.Y} + size.cy + 2 * int64_t{indent} + spill)};
}

bool TVRXChartLabelSettings::DrawLabel(TCanvas& canvas, std::string_view text, int x, int y,
                                       TVRXChartLableAlign align, TVRXChartLableCentring centring) const {
  if (avoidOverlaps_) {
    // A label that avoids overlaps also stays whole inside what it may draw on: a box that
    // would cross that edge moves inside (its left and top edge first where it is larger).
    const TRect clip = canvas.ClipRect();
    const TRect box = LabelBox(canvas, text, x, y, align, centring);
    const auto inward = [](int64_t lo, int64_t hi, int64_t clipLo, int64_t clipHi) -> int64_t {
      if (hi > clipHi) return std::max(clipHi - hi, clipLo - lo);
      return lo < clipLo ? clipLo - lo : 0;
    };
    const int64_t dx = inward(box.Left, box.Right, clip.Left, clip.Right);
    const int64_t dy = inward(box.Top, box.Bottom, clip.Top, clip.Bottom);
    x = ClampToInt(int64_t{x} + dx);
    y = ClampToInt(int64_t{y} + dy);
    const TRect moved{ClampToInt(box.Left + dx), ClampToInt(box.Top + dy), ClampToInt(box.Right + dx),
                      ClampToInt(box.Bottom + dy)};
    // Only the part of a box that can show counts: a label's wide edge (up to the int range)
    // would otherwise spread it over billions of cells.
    if (!placed_.Place(IntersectRect(moved, clip))) return false;
  }
  label_->Draw(canvas, text, x, y, align, centring);
  return true;
}

bool TVRXChartLabelSettings::Crowded(int64_t categories, int64_t pixels) const {
  // Not above 0 (NaN too): the switch is off.
  if (!(autoHideDensity_ > 0) || categories <= 0) return false;
  return pixels <= 0 || static_cast<double>(categories) > autoHideDensity_ * static_cast<double>(pixels);
}

bool TVRXChartLabelSettings::SmoothText() const { return label_->Font()->Antialiased(); }

void TVRXChartLabelSettings::Assign(const TVRXChartLabelSettings& source) {
  label_->Assign(source.label_.get());
  show_ = source.show_;
  xDeviation_ = source.xDeviation_;
  yDeviation_ = source.yDeviation_;
  margin_ = source.margin_;
  format_ = source.format_;
  autoHideDensity_ = source.autoHideDensity_;
  avoidOverlaps_ = source.avoidOverlaps_;
}

void TVRXChartLabelSettings::SaveStateToXML(const IVRXXmlNode& element, std::string_view showName) const {
  if (!showName.empty()) WriteBoolProp(element, showName, show_);
  WriteIntProp(element, "LabelsYDeviation", yDeviation_);
  WriteIntProp(element, "LabelsXDeviation", xDeviation_);
  WriteIntProp(element, "LabelsMargin", margin_);
  if (!format_.Empty()) WriteStrProp(element, "LabelsFormat", format_.Pattern());
  // Only when on: the document of a chart that draws every label is the one written before.
  if (avoidOverlaps_) WriteBoolProp(element, "LabelsAvoidOverlaps", true);
}

void TVRXChartLabelSettings::LoadStateFromXML(const IVRXXmlNode& element, std::string_view showName) {
  if (!showName.empty()) show_ = ReadBoolProp(element, showName);
  yDeviation_ = ReadIntProp(element, "LabelsYDeviation");
  xDeviation_ = ReadIntProp(element, "LabelsXDeviation");
  margin_ = ReadIntProp(element, "LabelsMargin");
  format_ = TVRXNumberFormat(ReadStrProp(element, "LabelsFormat", std::string()));
  avoidOverlaps_ = ReadBoolProp(element, "LabelsAvoidOverlaps");
}

void TVRXChartLabelSettings::SaveAutoHideDensityToXML(const IVRXXmlNode& element) const {
  // Written only when set, so that the document of a chart that never hides anything is the one
  // written before the switch existed; a missing element reads as 0.
  if (autoHideDensity_ != 0) WriteVariantProp(element, "AutoHideDensity", Variant(autoHideDensity_));
}

void TVRXChartLabelSettings::LoadAutoHideDensityFromXML(const IVRXXmlNode& element) {
  autoHideDensity_ = ReadVariantProp(element, "AutoHideDensity").ToDouble();
}

}  // namespace vrx
