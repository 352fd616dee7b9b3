/*
 * Measures a text in the label's font, places a box for it relative to a given point, and paints
 * background, frame and text; the rest keeps, copies and stores that look. PlaceBox supplies the
 * corner from which both the frame and the text position are computed. The background, edge and
 * font hold the label's owner rather than the label, so IsChanged has to ask the first two for
 * changes made directly in them. The property setters flag a change and request a repaint, while
 * Assign and the XML load write the label's own fields without doing either.
 */
#include "appearance/VRXChartLabel.h"

#include "framework/core/SysUtils.h"

#include "framework/core/Math.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// Each list follows the order of its enumerators in the header; keep the two in step.
VRX_ENUM_NAMES(TVRXChartLableAlign, "claLeftTop", "claLeftBottom", "claRightTop", "claRightBottom");
VRX_ENUM_NAMES(TVRXChartLableCentring, "clcNone", "clcHorizontal", "clcVertical", "clcHorzVert");
VRX_ENUM_NAMES(TVRXChartLabelAlign, "claRightSide", "claLeftSide", "claSmart");

VRX_PUBLISHED(TVRXChartLabel, TPersistent) {
  // The 2 here and the true below equal the initial values of indent_ and showBackground_ in the
  // class; change them together.
  p.Prop("Indent", &TVRXChartLabel::Indent, &TVRXChartLabel::SetIndent, 2);
  p.Prop("ShowBackground", &TVRXChartLabel::ShowBackground, &TVRXChartLabel::SetShowBackground, true);
  p.Prop("Edge", &TVRXChartLabel::Edge);
  p.Prop("Font", &TVRXChartLabel::Font);
  p.Prop("Background", &TVRXChartLabel::Background);
}

TVRXChartLabel::TVRXChartLabel(TPersistent* owner)
    : TVRXChartPersistent(owner),
      background_(std::make_unique<TVRXChartBackground>(owner)),
      edge_(std::make_unique<TVRXChartLine>(owner)),
      font_(std::make_unique<TVRXChartFont>(owner)) {}

TVRXChartLabel::~TVRXChartLabel() = default;

void TVRXChartLabel::SetIndent(int value) {
  if (value == indent_) return;
  indent_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLabel::SetShowBackground(bool value) {
  if (value == showBackground_) return;
  showBackground_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLabel::SetEdge(const TVRXChartLine* value) {
  // Compares identity, not content: another line object with equal values is still copied, flagged
  // and repainted.
  if (value == edge_.get()) return;
  edge_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLabel::SetFont(const TFont* value) {
  if (value == font_.get()) return;
  font_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLabel::SetBackground(const TVRXChartBackground* value) {
  if (value == background_.get()) return;
  background_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLabel::ResetOwner(TPersistent* owner) {
  TVRXChartPersistent::ResetOwner(owner);
  background_->ResetOwner(owner);
  edge_->ResetOwner(owner);
}

void TVRXChartLabel::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartLabel*>(source)) {
    indent_ = src->indent_;
    showBackground_ = src->showBackground_;
    background_->Assign(src->background_.get());
    edge_->Assign(src->edge_.get());
    font_->Assign(src->font_.get());
    // Leaves before the base call, which would raise its error even after a successful copy.
    return;
  }
  TVRXChartPersistent::Assign(source);
}

bool TVRXChartLabel::IsChanged() {
  // Both are asked, as the flag of either may be what is set.
  const bool background = background_->IsChanged();
  const bool edge = edge_->IsChanged();
  if (background || edge) SetChangedFlag(true);
  return ChangedFlag();
}

void TVRXChartLabel::NoChanged() {
  SetChangedFlag(false);
  // The parts are cleared too, or the next IsChanged would set the label's flag again.
  background_->NoChanged();
  edge_->NoChanged();
}

TPoint TVRXChartLabel::PlaceBox(int textWidth, int textHeight, int indent, int x, int y,
                                TVRXChartLableAlign align, TVRXChartLableCentring centring) {
  const int64_t w = textWidth, h = textHeight, i = indent;
  int64_t left = x, top = y;
  // A 40 x 12 text with indent 2 needs a 44 x 16 box: at (100, 50), claRightBottom without
  // centring gives left 56, top 34.
  if (align == claLeftBottom || align == claRightBottom) top -= h + 2 * i;
  if (align == claRightTop || align == claRightBottom) left -= w + 2 * i;
  // Integer division truncates toward zero, as the placement rule says.
  if (centring == clcHorzVert && align == claLeftTop) {
    // For the same text and point this gives left 100 - (20 + 2) = 78 and top 50 - (6 + 2) = 42.
    left -= w / 2 + i;
    top -= h / 2 + i;
  } else if (centring == clcHorizontal && (align == claLeftTop || align == claLeftBottom)) {
    // The corner shift above still stands, so claLeftBottom ends at left 78, top 34.
    left -= w / 2 + i;
  } else if (centring == clcVertical && (align == claLeftTop || align == claRightTop)) {
    top -= h / 2 + i;
  }
  return TPoint{ClampToInt(left), ClampToInt(top)};
}

std::string TVRXChartLabel::ValueText(double value) const {
  // An empty writer tests false; calling it would throw.
  return valueWriter_ ? valueWriter_(value) : FloatToStr(value);
}

void TVRXChartLabel::Draw(TCanvas& canvas, std::string_view text, int x, int y, TVRXChartLableAlign align,
                          TVRXChartLableCentring centring) {
  // Comes before TextExtent, which measures with the canvas's current font.
  canvas.Font()->Assign(font_.get());
  const TSize size = canvas.TextExtent(text);
  const TPoint at = PlaceBox(size.cx, size.cy, indent_, x, y, align, centring);
  const int64_t i = indent_;
  // With the box at (78, 42) in the example above, the rectangle runs to (123, 58). Without it the
  // text still keeps its indent and lands at (80, 44).
  if (showBackground_) {
    // Widened before adding: a box near the int limit must saturate, not overflow.
    background_->DrawRectangle(canvas, *edge_, at.X, at.Y, ClampToInt(int64_t{at.X} + size.cx + 2 * i + 1),
                               ClampToInt(int64_t{at.Y} + size.cy + 2 * i));
  }
  // A solid brush would fill behind the text and cover the background just drawn.
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(ClampToInt(int64_t{at.X} + i), ClampToInt(int64_t{at.Y} + i), text);
}

void TVRXChartLabel::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const {
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kChartLabel, suffix);
  font_->SaveStateToXML(e, "");
  edge_->SaveStateToXML(e, "");
  background_->SaveStateToXML(e, "");
  WriteBoolProp(e, "ShowBackground", showBackground_);
  WriteIntProp(e, "Indent", indent_);
}

void TVRXChartLabel::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kChartLabel, suffix);
  font_->LoadStateFromXML(e, "");
  edge_->LoadStateFromXML(e, "");
  background_->LoadStateFromXML(e, "");
  showBackground_ = ReadBoolProp(e, "ShowBackground");
  indent_ = ReadIntProp(e, "Indent");
}

}  // namespace vrx
