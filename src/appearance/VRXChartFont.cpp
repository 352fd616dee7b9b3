#include "appearance/VRXChartFont.h"

#include <array>
#include <string_view>
#include <utility>

#include "chartbase/VRXChartObserver.h"
#include "framework/core/Math.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// Publishes exactly the font's own properties.
[[maybe_unused]] static const bool kChartFontRegistered = RegisterClass<TVRXChartFont, TFont>("TVRXChartFont");

namespace {

// Save and load both walk this table, so a renamed entry changes what is written and what is
// looked up together.
constexpr std::array<std::pair<std::string_view, TFontStyle>, 4> kStyleFlags = {{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
}};

}  // namespace

TVRXChartFont::TVRXChartFont(TObject* owner) : owner_(owner) {}

void TVRXChartFont::Changed() {
  TFont::Changed();
  if (IVRXChartObserver* observer = ChartObserverOf(owner_)) observer->FontChanged();
}

// 45 degrees is stored as 450.
void TVRXChartFont::SetEscapment(int degrees) { SetEscapement(SaturatingMul(degrees, 10)); }

void TVRXChartFont::SetQuality(int value) {
  // 260 is stored as 4 and -1 as 255, so no input is rejected.
  TFont::SetQuality(static_cast<TFontQuality>(static_cast<uint8_t>(value & 0xFF)));
}

bool TVRXChartFont::GetSmoothFont() { return GetFontSmoothing(); }

void TVRXChartFont::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const {
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kChartFont, suffix);
  WriteIntProp(e, "Charset", Charset());
  WriteIntProp(e, "Color", Color());
  WriteIntProp(e, "Height", Height());
  WriteStrProp(e, "Name", Name());
  WriteIntProp(e, "Size", Size());
  WriteIntProp(e, "Pitch", Pitch());
  const IVRXXmlNode style = e.AddElement("Style");
  for (const auto& [name, flag] : kStyleFlags) WriteBoolProp(style, name, Style().Contains(flag));
  // Written only where it is not the default, so that documents of default fonts stay as
  // they were.
  if (Quality() != fqDefault) WriteIntProp(e, "Quality", Quality());
}

void TVRXChartFont::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kChartFont, suffix);
  // Read everything first: a value that fails to convert leaves the font untouched.
  const int charset = ReadIntProp(e, "Charset");
  const TColor color = ReadIntProp(e, "Color");
  const int height = ReadIntProp(e, "Height");
  const std::string name = ReadStrProp(e, "Name");
  const int size = ReadIntProp(e, "Size");
  const int pitch = ReadIntProp(e, "Pitch");
  const int quality = ReadIntProp(e, "Quality", fqDefault);
  const IVRXXmlNode style = e.FindElement("Style");
  TFontStyles added;
  for (const auto& [flagName, flag] : kStyleFlags) {
    if (ReadBoolProp(style, flagName)) added.Include(flag);
  }
  SetCharset(static_cast<TFontCharset>(charset & 0xFF));
  SetColor(color);
  SetHeight(height);
  SetName(name);
  SetSize(size);
  // Pitch ordinals beyond the known three read as the default pitch.
  SetPitch(pitch >= fpDefault && pitch <= fpFixed ? static_cast<TFontPitch>(pitch) : fpDefault);
  // Likewise quality ordinals beyond the known seven.
  TFont::SetQuality(quality >= fqDefault && quality <= fqClearTypeNatural ? static_cast<TFontQuality>(quality)
                                                                          : fqDefault);
  if (!added.Empty()) SetStyle(Style() + added);
}

}  // namespace vrx
