#pragma once
// The framework font with one addition: a change is reported to the chart that owns it.
#include <string>

#include "framework/graphics/Font.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

// A font of a chart part (title, legend, axis): the framework font, reporting its changes.
class TVRXChartFont : public TFont {
 public:
  // `owner` is not owned and may be null; an owner that observes chart objects hears
  // FontChanged (the chart control repaints at once, the others ignore it).
  explicit TVRXChartFont(TObject* owner);

  TObject* Owner() const { return owner_; }

  // The font's own change (its OnChange), then FontChanged to the owner.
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
