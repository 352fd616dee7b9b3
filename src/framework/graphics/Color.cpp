/*
 * Translates colours between numbers, RGB values and text. System colours, stored as negative
 * numbers, are looked up in a fixed palette, while one name table serves both directions of the
 * text conversion. Formatting and parsing both try the name first and fall back to a number, so
 * text written here reads back as the same value.
 */
#include "framework/graphics/Color.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

// The classic light desktop scheme, indexed by system colour number.
constexpr std::array<TColor, 25> kSystemPalette = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};

const std::pair<TColor, const char*> kNames[] = {
    {clBlack, "clBlack"},       {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},       {clOlive, "clOlive"},
    {clNavy, "clNavy"},         {clPurple, "clPurple"},
    {clTeal, "clTeal"},         {clGray, "clGray"},
    {clSilver, "clSilver"},     {clRed, "clRed"},
    {clLime, "clLime"},         {clYellow, "clYellow"},
    {clBlue, "clBlue"},         {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},         {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},       {clMedGray, "clMedGray"},
    {clNone, "clNone"},         {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},         {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},   {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"}, {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},   {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},     {clLtGray, "clLtGray"},
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if (color < 0) {
    // Only the low byte picks the entry: clBtnFace is 0xFF00000F, so index 15 gives 0xF0F0F0. An
    // index past 24 comes out black instead of reading beyond the table.
    const uint32_t index = static_cast<uint32_t>(color) & 0xFF;
    return index < kSystemPalette.size() ? kSystemPalette[index] : clBlack;
  }
  // clNone and clDefault are positive, so they pass through here unresolved.
  return color;
}

std::optional<std::string> ColorToIdent(TColor color) {
  // clLtGray and clDkGray share values with clSilver and clGray; the first name wins.
  for (const auto& [value, name] : kNames)
    if (value == color) return std::string(name);
  return std::nullopt;
}

std::optional<TColor> IdentToColor(const std::string& ident) {
  for (const auto& [value, name] : kNames)
    if (ident == name) return value;
  // This alias is not in the table, so it can be read but is never written: its value formats as
  // clGray.
  if (ident == "clDkGray") return clDkGray;
  return std::nullopt;
}

std::string ColorToString(TColor color) {
  if (auto name = ColorToIdent(color)) return *name;
  char buf[16];
  // The unsigned cast prints a negative value as its 32-bit pattern, so -1 becomes $FFFFFFFF.
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

TColor StringToColor(const std::string& text) {
  if (auto c = IdentToColor(text)) return *c;
  if (!text.empty()) {
    const bool hex = text[0] == '$';
    const char* begin = text.c_str() + (hex ? 1 : 0);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(begin, &end, hex ? 16 : 10);
    // A lone $ and trailing characters are refused. The range takes signed and unsigned 32-bit
    // forms, so $FF00000F and -16777201 both give clBtnFace.
    if (*begin && end && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= UINT32_MAX)
      return static_cast<TColor>(static_cast<uint32_t>(v));
  }
  throw EConvertError("'" + text + "' is not a valid colour");
}

}  // namespace vrx
