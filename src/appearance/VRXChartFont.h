#pragma once
// The framework font with one addition: a change repaints the chart control that owns it.
#include <string>

#include "framework/graphics/Font.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TVRXChartFont : public TFont {
 public:
  // `owner` is not owned and may be null; only a chart control as owner gets repaints.
  explicit TVRXChartFont(TObject* owner);

  TObject* Owner() const { return owner_; }

  // The font's own change (its OnChange), then an immediate repaint of a chart-control owner.
  void Changed() override;

  // Escapement in tenths of a degree, as the logical font stores it.
  int GetEscapment() const { return Escapement(); }
  // Whole degrees in, tenths stored (saturating); orientation is left alone.
  void SetEscapment(int degrees);
  // The output-quality byte of the logical font.
  int GetQuality() const { return static_cast<int>(Quality()); }
  // Stores the value's low byte as the quality.
  void SetQuality(int value);
  // Whether font smoothing is switched on for the process; independent of the font.
  static bool GetSmoothFont();

  // Element "ChartFont" + suffix: "Charset", "Color", "Height", "Name", "Size", "Pitch", then the
  // group "Style" with "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut". The load runs the
  // font's setters in that order (so Size wins over Height) and adds the flags that read true
  // to the current style; false flags leave the style alone.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix);

 private:
  TObject* owner_;
};

}  // namespace vrx
