// Published properties of the framework's own classes. Graphics lies below streaming, so its
// classes are declared here rather than beside their code.
#include <mutex>

#include "framework/classes/Component.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"

namespace vrx {

namespace {

// Name is carried by the object header; it is published for access by path.
void PublishComponent(TPublisher<TComponent>& p) {
  p.Prop("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  p.Prop("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
}

const TIdentMap& CharsetNames() {
  static const TIdentMap names = {
      {ANSI_CHARSET, "ANSI_CHARSET"},         {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
      {SYMBOL_CHARSET, "SYMBOL_CHARSET"},     {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
      {HANGEUL_CHARSET, "HANGEUL_CHARSET"},   {GB2312_CHARSET, "GB2312_CHARSET"},
      {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"},
      {GREEK_CHARSET, "GREEK_CHARSET"},       {TURKISH_CHARSET, "TURKISH_CHARSET"},
      {HEBREW_CHARSET, "HEBREW_CHARSET"},     {ARABIC_CHARSET, "ARABIC_CHARSET"},
      {BALTIC_CHARSET, "BALTIC_CHARSET"},     {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
      {THAI_CHARSET, "THAI_CHARSET"},         {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
  };
  return names;
}

// The font has no defaults but Orientation, Pitch and Quality: its holder often sets its own
// initial font, so the other properties are always written, as the framework does.
void PublishFont(TPublisher<TFont>& p) {
  p.IdentProp("Charset", &TFont::Charset, &TFont::SetCharset, CharsetNames());
  p.ColorProp("Color", &TFont::Color, &TFont::SetColor);
  p.Prop("Height", &TFont::Height, &TFont::SetHeight);
  p.Prop("Name", &TFont::Name, &TFont::SetName);
  p.Prop("Orientation", &TFont::Orientation, &TFont::SetOrientation, 0);
  p.Prop("Escapement", &TFont::Escapement, &TFont::SetEscapement, 0);
  p.Prop("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault);
  p.Prop("Size", &TFont::Size, &TFont::SetSize).Stored(false);  // Height carries it
  p.Prop("Style", &TFont::Style, &TFont::SetStyle);
  p.Prop("Quality", &TFont::Quality, &TFont::SetQuality, fqDefault);
}

void PublishPen(TPublisher<TPen>& p) {
  p.ColorProp("Color", &TPen::Color, &TPen::SetColor, clBlack);
  p.Prop("Mode", &TPen::Mode, &TPen::SetMode, pmCopy);
  p.Prop("Style", &TPen::Style, &TPen::SetStyle, psSolid);
  p.Prop("Width", &TPen::Width, &TPen::SetWidth, 1);
}

// Colour before style: setting a colour makes a clear brush solid.
void PublishBrush(TPublisher<TBrush>& p) {
  p.ColorProp("Color", &TBrush::Color, &TBrush::SetColor, clWhite);
  p.Prop("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
}

void RegisterAll() {
  RegisterEnumNames(typeid(TPenStyle), "TPenStyle",
                    {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame",
                     "psUserStyle", "psAlternate"});
  RegisterEnumNames(typeid(TPenMode), "TPenMode",
                    {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
                     "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",
                     "pmNotXor"});
  RegisterEnumNames(typeid(TBrushStyle), "TBrushStyle",
                    {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                     "bsDiagCross"});
  RegisterEnumNames(typeid(TFontStyle), "TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  RegisterEnumNames(typeid(TFontPitch), "TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  RegisterEnumNames(typeid(TFontQuality), "TFontQuality",
                    {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased", "fqClearType",
                     "fqClearTypeNatural"});
  RegisterEnumNames(typeid(TOperation), "TOperation", {"opInsert", "opRemove"});
  RegisterPublished<TComponent, TPersistent>("TComponent", &PublishComponent);
  RegisterPublished<TFont, TPersistent>("TFont", &PublishFont);
  RegisterPublished<TPen, TPersistent>("TPen", &PublishPen);
  RegisterPublished<TBrush, TPersistent>("TBrush", &PublishBrush);
  RegisterClass<TPicture, TPersistent>("TPicture");
}

}  // namespace

void RegisterFrameworkClasses() {
  static std::once_flag once;
  std::call_once(once, RegisterAll);
}

}  // namespace vrx
