#pragma once
// A pen description shared by grid lines, edges, tick marks, plane outlines and series
// outlines. Drawing routines apply it with SetupCanvasPen.
#include <string>

#include "chartbase/VRXChartPersistent.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Pen.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

// A line's width, colour and style, for grids, edges, ticks and series outlines.
class TVRXChartLine : public TVRXChartSeriesCollectionAttribute {
 public:
  // Width 1, black, solid.
  explicit TVRXChartLine(TPersistent* owner);

  // Pen width in pixels; a value below 1 is stored as 1 (the XML load stores what it reads).
  int Width() const { return width_; }
  void SetWidth(int value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);

  // From another line: width, colour and style as they are (no clamping, no repaint).
  void Assign(const TPersistent* source) override;

  // Style, then width, then colour.
  void SetupCanvasPen(TPen& pen) const;
  void SetupCanvasPen(TPen* pen) const {
    if (pen != nullptr) SetupCanvasPen(*pen);
  }

  // Element "ChartLine" + suffix: "Width" (integer attribute), "Color", "Style" (ordinal).
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  int width_ = 1;
  TColor color_ = clBlack;
  TPenStyle style_ = psSolid;
};

}  // namespace vrx
