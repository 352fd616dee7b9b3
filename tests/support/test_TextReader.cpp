// The text reader gives back what TCanvas::TextOut drew, where it drew it, in several fonts;
// what it cannot read exactly it reports instead of guessing.
#include "support/TextReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"

namespace vrx::test {
namespace {

struct FontCase {
  const char* name;  // nullptr: the framework's default font
  int size;
  bool bold, italic;
};

void SetUpFont(TFont& f, const FontCase& c) {
  if (c.name != nullptr) f.SetName(c.name);
  f.SetSize(c.size);
  TFontStyles st{};
  if (c.bold) st.Include(fsBold);
  if (c.italic) st.Include(fsItalic);
  f.SetStyle(st);
}

std::unique_ptr<TBitmap> WhiteBitmap(int w, int h) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  TCanvas& c = *bmp->Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, w, h));
  c.Brush()->SetStyle(bsClear);
  return bmp;
}

class TextReaderFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(TextReaderFonts, ReadsBackEveryTextAtItsPlace) {
  const std::vector<std::string> texts = {"0",         "-0.47", "1.173129E7", "6954992.00", "100%",
                                          "3,200,000", "1E-5",  "+12 5",      "0.00007",    "-150"};
  auto bmp = WhiteBitmap(700, 80 * static_cast<int>(texts.size()) / 2 + 40);
  TCanvas& c = *bmp->Canvas();
  SetUpFont(*c.Font(), GetParam());
  c.Font()->SetColor(clBlack);
  // Two columns, odd x offsets, so no text sits on a convenient grid.
  std::vector<TPoint> at;
  for (size_t i = 0; i < texts.size(); ++i) {
    const TPoint p{static_cast<int>(7 + 333 * (i % 2) + i), static_cast<int>(5 + 80 * (i / 2) + i % 3)};
    c.TextOut(p.X, p.Y, texts[i]);
    at.push_back(p);
  }
  const TextReader reader(*c.Font());
  const TextReader::Reading r = reader.Read(*bmp, Rect(0, 0, bmp->Width(), bmp->Height()), clBlack);
  EXPECT_TRUE(r.unreadable.empty());
  ASSERT_EQ(r.texts.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    bool seen = false;
    for (const TextReader::Text& t : r.texts) {
      if (t.text != texts[i]) continue;
      seen = true;
      EXPECT_EQ(t.x, at[i].X) << texts[i];
      EXPECT_EQ(t.y, at[i].Y) << texts[i];
      EXPECT_EQ(t.width, c.TextWidth(texts[i])) << texts[i];
    }
    EXPECT_TRUE(seen) << texts[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextReaderFonts,
                         ::testing::Values(FontCase{nullptr, 8, false, false},
                                           FontCase{"DejaVu Sans", 12, true, false},
                                           FontCase{"DejaVu Sans Mono", 10, false, false},
                                           FontCase{"DejaVu Serif", 9, false, true},
                                           FontCase{"DejaVu Sans", 20, false, false}));

TEST(TextReader, OnlyTheInkColourIsText) {
  auto bmp = WhiteBitmap(200, 40);
  TCanvas& c = *bmp->Canvas();
  c.Font()->SetColor(clRed);
  c.TextOut(5, 5, "12.5");
  c.Font()->SetColor(clBlack);
  c.TextOut(100, 5, "7");
  const TextReader reader(*c.Font());
  const TextReader::Reading red = reader.Read(*bmp, Rect(0, 0, 200, 40), clRed);
  ASSERT_EQ(red.texts.size(), 1u);
  EXPECT_EQ(red.texts[0].text, "12.5");
  const TextReader::Reading black = reader.Read(*bmp, Rect(0, 0, 200, 40), clBlack);
  ASSERT_EQ(black.texts.size(), 1u);
  EXPECT_EQ(black.texts[0].text, "7");
}

// A box drawn round a text, two pixels off, leaves it readable; a glyph as close does not.
TEST(TextReader, ReadsATextInABox) {
  auto bmp = WhiteBitmap(200, 60);
  TCanvas& c = *bmp->Canvas();
  c.Font()->SetColor(clBlack);
  c.Pen()->SetColor(clBlack);
  const int w = c.TextWidth("6954992.00"), h = c.TextHeight("0");
  c.Rectangle(Rect(20 - 3, 10 - 3, 20 + w + 3, 10 + h + 3));
  c.TextOut(20, 10, "6954992.00");
  c.TextOut(120, 10, "12");
  c.TextOut(120 + c.TextWidth("12") - 1, 10, "3");
  const TextReader reader(*c.Font());
  const TextReader::Reading r = reader.Read(*bmp, Rect(0, 0, 200, 60), clBlack);
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.texts[0].text, "6954992.00");
  EXPECT_EQ(r.texts[0].x, 20);
  EXPECT_FALSE(r.unreadable.empty());  // the 3 that crowds the 12
}

// Ink that is no text of the character set (a letter it has no template for, a blot, two
// texts drawn over each other) is reported, never read as something else.
TEST(TextReader, ReportsWhatItCannotRead) {
  auto bmp = WhiteBitmap(300, 120);
  TCanvas& c = *bmp->Canvas();
  c.Font()->SetColor(clBlack);
  c.TextOut(10, 10, "4x4");
  c.TextOut(10, 50, "2500");
  c.TextOut(13, 52, "2500");
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clBlack);
  c.FillRect(Rect(150, 90, 156, 96));
  const TextReader reader(*c.Font());
  const TextReader::Reading r = reader.Read(*bmp, Rect(0, 0, 300, 120), clBlack);
  // Not even the 4s are read: a text with an unknown character in it is no text at all.
  EXPECT_TRUE(r.texts.empty()) << r.texts[0].text;
  ASSERT_GE(r.unreadable.size(), 3u);
  EXPECT_LT(r.unreadable.front().box.Bottom, 30);  // "4x4"
  EXPECT_EQ(r.unreadable.back().box, Rect(150, 90, 156, 96));
  EXPECT_FALSE(r.unreadable.back().atEdge);
}

// A text the region's edge cuts is not read as the part inside: it may go on beyond. It is
// reported as cut by the edge.
TEST(TextReader, RefusesATextTheRegionCuts) {
  auto bmp = WhiteBitmap(200, 40);
  TCanvas& c = *bmp->Canvas();
  c.Font()->SetColor(clBlack);
  c.TextOut(20, 10, "3200000000");
  const int width = c.TextWidth("3200000000");
  const TextReader reader(*c.Font());
  const TextReader::Reading whole = reader.Read(*bmp, Rect(18, 0, 20 + width + 2, 40), clBlack);
  ASSERT_EQ(whole.texts.size(), 1u);
  EXPECT_EQ(whole.texts[0].text, "3200000000");
  // The last glyph wholly outside, or half, or the first one cut.
  for (const TRect region :
       {Rect(0, 0, 20 + width - 7, 40), Rect(0, 0, 20 + width - 3, 40), Rect(22, 0, 200, 40)}) {
    const TextReader::Reading cut = reader.Read(*bmp, region, clBlack);
    EXPECT_TRUE(cut.texts.empty()) << cut.texts[0].text;
    ASSERT_FALSE(cut.unreadable.empty());
    EXPECT_TRUE(
        std::any_of(cut.unreadable.begin(), cut.unreadable.end(), [](const auto& b) { return b.atEdge; }));
  }
}

}  // namespace
}  // namespace vrx::test
