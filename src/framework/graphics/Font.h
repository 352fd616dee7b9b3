#pragma once
// The framework's logical font: a family name, a size, a style and a colour, resolved through
// fontconfig to an installed face and rendered by FreeType into coverage masks that the canvas
// paints. Glyphs and metrics are cached per face, pixel size, style, render mode and rotation.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/classes/Persistent.h"
#include "framework/core/Set.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"

namespace vrx {

namespace fontengine {
class Instance;
struct Engine;
}

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// In the order of the platform's output-quality byte (0 = default ... 6 = ClearType natural).
enum TFontQuality : uint8_t {
  fqDefault,
  fqDraft,
  fqProof,
  fqNonAntialiased,
  fqAntialiased,
  fqClearType,
  fqClearTypeNatural
};

using TFontCharset = uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;
constexpr TFontCharset HANGEUL_CHARSET = 129;
constexpr TFontCharset GB2312_CHARSET = 134;
constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
constexpr TFontCharset OEM_CHARSET = 255;
constexpr TFontCharset GREEK_CHARSET = 161;
constexpr TFontCharset TURKISH_CHARSET = 162;
constexpr TFontCharset HEBREW_CHARSET = 177;
constexpr TFontCharset ARABIC_CHARSET = 178;
constexpr TFontCharset BALTIC_CHARSET = 186;
constexpr TFontCharset RUSSIAN_CHARSET = 204;
constexpr TFontCharset THAI_CHARSET = 222;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;

// A rendered string: a coverage mask placed relative to the TextOut point.
struct TTextRaster {
  int Left = 0, Top = 0;  // offset of coverage pixel (0, 0) from the TextOut point
  int Width = 0, Height = 0;
  bool Antialiased = false;       // false: every coverage value is 0 or 255
  std::vector<uint8_t> Coverage;  // Width * Height, 0..255, row-major
  // The text cell's corners (advance width x cell height, rotated by the escapement) relative
  // to the TextOut point: top-left, top-right, bottom-right, bottom-left. Unrotated:
  // (0,0), (w,0), (w,h), (0,h).
  std::array<TPoint, 4> Cell{};
};

// A font by family, size, style and colour, as a canvas draws text with it.
class TFont : public TPersistent {
 public:
  // "Tahoma" (which resolves to DejaVu Sans unless installed), 8 points, black, no style.
  TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  ~TFont() override;

  std::string Name() const { return name_; }
  void SetName(const std::string& value);
  // Points at 96 pixels per inch. Derived from Height: a negative height -h gives
  // MulDiv(h, 72, 96); a positive (cell) height gives the points of the em it resolves to.
  int Size() const;
  void SetSize(int points);  // Height = -MulDiv(points, 96, 72)
  // Pixels: negative = character (em) height, positive = cell height (ascent + descent,
  // internal leading included), 0 = the default 8-point size.
  int Height() const { return height_; }
  void SetHeight(int pixels);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset value);
  // fpFixed makes an absent family fall back to DejaVu Sans Mono instead of DejaVu Sans.
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch value);
  TFontQuality Quality() const { return quality_; }
  void SetQuality(TFontQuality value);
  // Tenths of a degree. Orientation is stored only; Escapement rotates the text
  // counter-clockwise on screen about the TextOut point.
  int Orientation() const { return orientation_; }
  void SetOrientation(int tenths);
  int Escapement() const { return escapement_; }
  void SetEscapement(int tenths);

  // Fired by every setter call and by Assign, also when the value stays the same (as the
  // framework's font does: each set installs a new logical font).
  TNotifyEvent OnChange;
  // Called after every change; fires OnChange. Descendants extend it (and call it first).
  virtual void Changed();

  // From another TFont: every property (not OnChange), then one change. Other sources go to
  // the base (an assignment error).
  void Assign(const TPersistent* source) override;

  // Advance width and cell height of the text, unrotated; "" gives 0 x cell height.
  TSize TextExtent(std::string_view utf8) const;
  int TextWidth(std::string_view utf8) const { return TextExtent(utf8).cx; }
  int TextHeight(std::string_view utf8) const { return TextExtent(utf8).cy; }
  // The box that TextOut(0, 0, text) can paint: the text cell rotated by the escapement
  // (the corners of TTextRaster::Cell), grown to any ink of a glyph that reaches past the
  // cell. Unrotated text whose glyphs stay in their cell gives (0, 0, TextWidth, TextHeight);
  // read upwards (900) it is (0, -TextWidth, TextHeight, 0). What a layout keeps room for.
  TRect TextBounds(std::string_view utf8) const;
  // Coverage pixel (i, j) lands at (x + Left + i, y + Top + j) for TextOut(x, y). The
  // baseline lies `ascent` below the cell's top edge (rotated with it).
  TTextRaster Rasterize(std::string_view utf8) const;

  struct TMetrics {
    int Ascent = 0, Descent = 0, Height = 0, InternalLeading = 0, AveCharWidth = 0;
  };
  TMetrics Metrics() const;
  // Whether Rasterize gives 8-bit coverage: fqAntialiased / fqClearType* always, fqDefault
  // (and fqDraft, fqProof) when font smoothing is on, fqNonAntialiased never.
  bool Antialiased() const;
  // The file and family of the face the font resolves to (for diagnostics and tests).
  std::string FaceFile() const;
  std::string FaceFamily() const;

 private:
  fontengine::Instance& Resolve() const;
  [[gnu::noinline]] fontengine::Instance& ResolveAgain() const;

  std::string name_ = "Tahoma";
  int height_ = -11;
  TColor color_ = clBlack;
  TFontStyles style_{};
  TFontCharset charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  TFontQuality quality_ = fqDefault;
  int orientation_ = 0;
  int escapement_ = 0;
  // The resolved face at this size (owned by the engine of the thread that resolved it, which
  // is kept beside it); reset by changes.
  mutable fontengine::Instance* instance_ = nullptr;
  mutable uint64_t instanceStamp_ = 0;
  mutable const fontengine::Engine* instanceEngine_ = nullptr;
};

// The process-wide font-smoothing switch (off by default): with it on, fonts of the default
// quality render antialiased. Set it before charts are drawn on other threads.
bool GetFontSmoothing();
void SetFontSmoothing(bool on);

}  // namespace vrx
