#pragma once
// Reads aliased text back from a picture. The framework draws a string as its characters'
// one-bit glyph masks placed at the running sum of their advances, so a text can be read by
// matching each character's mask exactly at its pen position, and then confirmed by drawing the
// whole string again and comparing every pixel of its cell. A reading is either exact or
// refused: nothing is guessed.
#include <string>
#include <string_view>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Types.h"

namespace vrx {
class TBitmap;
}

namespace vrx::test {

// The characters a number label can hold.
inline constexpr std::string_view kNumberChars = "0123456789.-+Ee%, ";

class TextReader {
 public:
  // Templates of `chars` in `font` (its name, size, style and quality; colour does not matter).
  explicit TextReader(const TFont& font, std::string_view chars = kNumberChars);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  struct Text {
    std::string text;
    int x = 0, y = 0;  // the TextOut point: the cell's top-left corner
    int width = 0;     // advance width of the whole text
  };
  // Connected ink that reads as no text, and whether it touches the region's edge (it may
  // belong to something the region cuts).
  struct Blot {
    TRect box;
    bool atEdge = false;
  };
  struct Reading {
    std::vector<Text> texts;  // top to bottom, then left to right by first ink
    std::vector<Blot> unreadable;
  };

  // Every text drawn in exactly the colour `ink` inside `region` (other colours are background;
  // pixels outside the region are not looked at). A text must stand alone, with two columns on
  // either side inside the region that hold no other glyph (a line taller than the text, such as
  // a box around it, may stand there): ink touching its cell, or the region's edge cutting it,
  // makes it unreadable.
  Reading Read(const TBitmap& bmp, const TRect& region, TColor ink) const;

  int CellHeight() const { return cellHeight_; }
  int TextWidth(std::string_view text) const { return font_.TextWidth(text); }

 private:
  struct Glyph;
  class Grid;
  bool MatchGlyph(const Grid& g, const Glyph& glyph, int pen, int top, const Glyph* left, int leftPen,
                  const Glyph* right, int rightPen) const;
  enum class Check { ok, mismatch, cut };
  Check ReadFrom(const Grid& g, int px, int py, Text& out) const;
  Check Verify(const Grid& g, const Text& t) const;

  TFont font_;
  std::vector<Glyph> glyphs_;
  int cellHeight_ = 0;
  int spaceAdvance_ = 0;   // 0: no space in the character set
  int overhangLeft_ = 0;   // how far a glyph's ink can reach left of its pen
  int overhangRight_ = 0;  // how far beyond its advance
};

}  // namespace vrx::test
