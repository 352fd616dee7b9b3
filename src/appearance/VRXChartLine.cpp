/*
 * Holds width, colour and style of a pen, applies them to a canvas pen on request and keeps them
 * in XML. The setters flag the change and ask the owner chain for a repaint, while Assign and the
 * XML load write the fields without either, so their callers must do so where it matters.
 */
#include "appearance/VRXChartLine.h"

#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartLine, TPersistent) {
  p.Prop("Width", &TVRXChartLine::Width, &TVRXChartLine::SetWidth, 1);
  p.ColorProp("Color", &TVRXChartLine::Color, &TVRXChartLine::SetColor, clBlack);
  p.Prop("Style", &TVRXChartLine::Style, &TVRXChartLine::SetStyle, psSolid);
}

TVRXChartLine::TVRXChartLine(TPersistent* owner) : TVRXChartSeriesCollectionAttribute(owner) {}

void TVRXChartLine::SetWidth(int value) {
  // Clamping comes before the comparison, so setting 0 on a line of width 1 counts as no change.
  if (value < 1) value = 1;
  if (value == width_) return;
  width_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLine::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLine::SetStyle(TPenStyle value) {
  if (value == style_) return;
  style_ = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLine::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartLine*>(source)) {
    width_ = src->width_;
    color_ = src->color_;
    style_ = src->style_;
    return;
  }
  TVRXChartSeriesCollectionAttribute::Assign(source);
}

void TVRXChartLine::SetupCanvasPen(TPen& pen) const {
  // All three are set each time, so none of them carries over from the pen's previous use.
  pen.SetStyle(style_);
  pen.SetWidth(width_);
  pen.SetColor(color_);
}

void TVRXChartLine::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const {
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kChartLine, suffix);
  // Width is written as an attribute, unlike the other two, so the load must use the matching
  // attribute reader.
  WriteIntAttrProp(e, "Width", width_);
  WriteIntProp(e, "Color", color_);
  WriteIntProp(e, "Style", style_);
}

void TVRXChartLine::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kChartLine, suffix);
  // Everything is read before anything is stored, so a value that fails to convert leaves
  // the line as it was.
  const int width = ReadIntAttrProp(e, "Width");
  const TColor color = ReadIntProp(e, "Color");
  // Stays a plain int until the range check below; an ordinal past psAlternate thus becomes
  // psSolid instead of being cast.
  const int style = ReadIntProp(e, "Style");
  width_ = width;
  color_ = color;
  // An ordinal that names no pen style would reach the canvas unchecked: it reads as solid.
  style_ = style >= psSolid && style <= psAlternate ? static_cast<TPenStyle>(style) : psSolid;
}

}  // namespace vrx
