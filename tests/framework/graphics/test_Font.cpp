// TFont: size and height, change events, face resolution, measuring, render modes, rotation
// and decorations, all checked on the coverage masks the canvas paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontEngine_p.h"
#include "framework/imaging/PngCodec.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// The font-smoothing switch is process-wide: every test leaves it off.
class SmoothingGuard {
 public:
  // The switch is written outright and no earlier value is saved, so guards don't nest: an inner
  // guard leaving its scope turns smoothing off for the rest of the outer one too.
  explicit SmoothingGuard(bool on) { SetFontSmoothing(on); }
  ~SmoothingGuard() { SetFontSmoothing(false); }
};

// The bounds start inverted so that the first inked pixel sets all four. A mask without ink keeps
// count at 0 and the bounds at INT_MAX and INT_MIN, so a range check on it means nothing.
struct Ink {
  int count = 0;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;  // inclusive, TextOut-relative
  // Also stays true for a mask without ink, so a test that relies on it has to check count as
  // well.
  bool onlyMono = true;
};

// Scans the whole mask once and adds Left and Top to each inked position, which turns mask
// coordinates into offsets from the TextOut point. Bounds from rotated text, where Left or Top is
// negative, can then be compared directly with the cell corners.
Ink InkOf(const TTextRaster& r) {
  Ink ink;
  for (int j = 0; j < r.Height; ++j)
    for (int i = 0; i < r.Width; ++i) {
      // Coverage is row by row, one byte per pixel without padding. The cast comes before the
      // multiplication so the index is computed in size_t and not in int.
      const uint8_t a = r.Coverage[static_cast<size_t>(j) * r.Width + i];
      if (a == 0) continue;
      if (a != 255) ink.onlyMono = false;
      ++ink.count;
      ink.x0 = std::min(ink.x0, r.Left + i), ink.x1 = std::max(ink.x1, r.Left + i);
      ink.y0 = std::min(ink.y0, r.Top + j), ink.y1 = std::max(ink.y1, r.Top + j);
    }
  return ink;
}

// Whether row y (TextOut-relative) is fully covered from x = 0 to x = w - 1.
bool FullRow(const TTextRaster& r, int y, int w) {
  // A row above or below the mask, or a mask that starts right of 0 or ends before w, counts as
  // not full, which also keeps the index below inside the buffer. With Left = -1 and Width = 10
  // the mask ends at x = 8: w = 9 can pass, w = 10 returns false.
  const int j = y - r.Top;
  if (j < 0 || j >= r.Height || r.Left > 0 || r.Left + r.Width < w) return false;
  for (int x = 0; x < w; ++x)
    if (r.Coverage[static_cast<size_t>(j) * r.Width + (x - r.Left)] != 255) return false;
  return true;
}

// Size and Height are two views of one value: 8 points at 96 dpi is 8 * 96 / 72 = 10.67, rounded
// to 11, and the minus sign marks it as an em height and not a cell height.
TEST(Font, DefaultsAreTheFrameworkFont) {
  TFont f;
  EXPECT_EQ(f.Name(), "Tahoma");
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Color(), clBlack);
  EXPECT_TRUE(f.Style().Empty());
  EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(f.Pitch(), fpDefault);
  EXPECT_EQ(f.Quality(), fqDefault);
  EXPECT_EQ(f.Escapement(), 0);
  EXPECT_EQ(f.Orientation(), 0);
}

struct SizeCase {
  int size, height;
};
// Each row is checked in both directions, so the rounding has to survive a round trip. For 10
// points, 10 * 96 / 72 = 13.33 gives 13, and back, 13 * 72 / 96 = 9.75 gives 10.
class FontSizeHeight : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FontSizeHeight, SizeAndHeightAgree) {
  const SizeCase c = GetParam();
  TFont f;
  f.SetSize(c.size);
  EXPECT_EQ(f.Height(), c.height);
  EXPECT_EQ(f.Size(), c.size);
  TFont g;
  g.SetHeight(c.height);
  EXPECT_EQ(g.Size(), c.size);
  // A negative height asks for the em, which is the cell height less the internal leading.
  // Checking the metrics shows that the face was really scaled to it and the number not just
  // stored.
  EXPECT_EQ(g.Metrics().Height - g.Metrics().InternalLeading, -c.height) << "the em is the height";
}

INSTANTIATE_TEST_SUITE_P(Table, FontSizeHeight,
                         ::testing::Values(SizeCase{8, -11}, SizeCase{9, -12}, SizeCase{10, -13},
                                           SizeCase{12, -16}, SizeCase{14, -19}, SizeCase{24, -32},
                                           SizeCase{72, -96}));

// A positive height includes the internal leading, so the em comes out smaller than h and the
// point size has to be derived from that em.
TEST(Font, PositiveHeightIsTheCellHeight) {
  for (int h : {8, 13, 20, 37}) {
    TFont f;
    f.SetHeight(h);
    EXPECT_EQ(f.TextHeight("Xg"), h);
    const TFont::TMetrics m = f.Metrics();
    EXPECT_EQ(m.Ascent + m.Descent, h);
    EXPECT_GT(m.InternalLeading, 0) << h;  // DejaVu's cell is taller than its em
    // With a cell of 13 and a leading of 2, the em is 11 and the size MulDiv(11, 72, 96) = 8.
    // Computing it from the full 13 would give 10.
    EXPECT_EQ(f.Size(), MulDiv(h - m.InternalLeading, 72, 96)) << h;
  }
}

// INT_MIN has no positive counterpart in an int, so merely flipping the sign of the height would
// overflow. The other values stand for a huge em, the default, the smallest cell and the largest
// one; each must still measure to something above zero.
TEST(Font, ExtremeHeightsStayUsable) {
  for (int h : {INT_MIN, -100000, 0, 1, INT_MAX}) {
    TFont f;
    f.SetHeight(h);
    const TSize e = f.TextExtent("Ab");
    EXPECT_GT(e.cx, 0) << h;
    EXPECT_GT(e.cy, 0) << h;
  }
  TFont f;
  f.SetHeight(0);  // the platform's "default size"
  TFont def;
  EXPECT_EQ(f.TextExtent("Abc"), def.TextExtent("Abc"));
}

// The Name, Height and Escapement entries write back the value the font already holds, so skipping
// the event for an unchanged value would fail here. Each setter gets a fresh font, which keeps one
// entry's count out of the next.
TEST(Font, EverySetFiresOneChangeEvenWithTheSameValue) {
  const std::vector<std::pair<const char*, std::function<void(TFont&)>>> setters = {
      {"Name", [](TFont& f) { f.SetName(f.Name()); }},
      {"Size", [](TFont& f) { f.SetSize(12); }},
      {"Height", [](TFont& f) { f.SetHeight(f.Height()); }},
      {"Color", [](TFont& f) { f.SetColor(clRed); }},
      {"Style", [](TFont& f) { f.SetStyle({fsBold}); }},
      {"Charset", [](TFont& f) { f.SetCharset(ANSI_CHARSET); }},
      {"Pitch", [](TFont& f) { f.SetPitch(fpFixed); }},
      {"Quality", [](TFont& f) { f.SetQuality(fqAntialiased); }},
      {"Orientation", [](TFont& f) { f.SetOrientation(450); }},
      {"Escapement", [](TFont& f) { f.SetEscapement(0); }},
      {"Assign",
       [](TFont& f) {
         // Both fonts hold the defaults, so this copies equal values and must still fire, once for
         // the whole copy and not once for each property.
         TFont other;
         f.Assign(&other);
       }},
  };
  for (const auto& [name, set] : setters) {
    TFont f;
    int fired = 0;
    TObject* sender = nullptr;
    // Installed after construction and just before the setter runs, so the count covers that one
    // call.
    f.OnChange = [&](TObject* s) { ++fired, sender = s; };
    set(f);
    EXPECT_EQ(fired, 1) << name;
    EXPECT_EQ(sender, &f) << name;
  }
}

// A descendant hooks changes through the virtual Changed.
struct CountingFont : TFont {
  int changes = 0;
  // The base call has to stay: the Assign test expects both this counter and the OnChange handler
  // to react to the same change.
  void Changed() override {
    TFont::Changed();
    ++changes;
  }
};

TEST(Font, AssignCopiesEveryPropertyButTheEvent) {
  // Every value set here differs from the default, so a property that Assign forgets shows up as a
  // default in dst.
  TFont src;
  src.SetName("DejaVu Serif");
  src.SetHeight(20);
  src.SetColor(clBlue);
  src.SetStyle({fsItalic, fsUnderline});
  src.SetCharset(RUSSIAN_CHARSET);
  src.SetPitch(fpVariable);
  src.SetQuality(fqClearType);
  src.SetOrientation(100);
  src.SetEscapement(200);
  CountingFont dst;
  // Becomes true only if dst still has its own handler when the change fires. src has none, so
  // copying the event along with the properties would leave this false.
  bool eventKept = false;
  dst.OnChange = [&](TObject*) { eventKept = true; };
  dst.Assign(&src);
  EXPECT_EQ(dst.changes, 1);
  EXPECT_TRUE(eventKept);
  EXPECT_EQ(dst.Name(), "DejaVu Serif");
  EXPECT_EQ(dst.Height(), 20);
  EXPECT_EQ(dst.Color(), clBlue);
  EXPECT_EQ(dst.Style(), (TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(dst.Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(dst.Pitch(), fpVariable);
  EXPECT_EQ(dst.Quality(), fqClearType);
  EXPECT_EQ(dst.Orientation(), 100);
  EXPECT_EQ(dst.Escapement(), 200);
  // Goes beyond the stored properties: dst has to measure with the copied name, height and style,
  // not with a face it resolved earlier.
  EXPECT_EQ(dst.TextExtent("Chart"), src.TextExtent("Chart"));
}

TEST(Font, AssignFromAnotherClassIsAnAssignmentError) {
  // Persistent like a font but no TFont, so Assign finds nothing it can copy and has to throw
  // instead of leaving f silently unchanged.
  struct Other : TPersistent {};
  Other other;
  TFont f;
  EXPECT_THROW(f.Assign(&other), EConvertError);
}

struct FaceCase {
  const char* name;
  TFontPitch pitch;
  const char* family;
};
class FontFallback : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FontFallback, ResolvesToTheInstalledFamily) {
  const FaceCase c = GetParam();
  TFont f;
  f.SetName(c.name);
  // The pitch decides only where the name finds nothing: "Courier Nowhere" with fpFixed must land
  // on the fixed-width family, while an unknown name with fpDefault lands on the proportional one.
  f.SetPitch(c.pitch);
  EXPECT_EQ(f.FaceFamily(), c.family) << c.name;
  EXPECT_GT(f.TextWidth("Text"), 0);
}

// These rows rest on the machine's fonts: the DejaVu families have to be installed and Tahoma must
// not be. The lower-case row shows that names match without regard to case and that the family
// comes back in its own spelling.
INSTANTIATE_TEST_SUITE_P(Table, FontFallback,
                         ::testing::Values(FaceCase{"Tahoma", fpDefault, "DejaVu Sans"},
                                           FaceCase{"No Such Family 1234", fpDefault, "DejaVu Sans"},
                                           FaceCase{"", fpDefault, "DejaVu Sans"},
                                           FaceCase{"dejavu sans", fpDefault, "DejaVu Sans"},
                                           FaceCase{"DejaVu Serif", fpDefault, "DejaVu Serif"},
                                           FaceCase{"DejaVu Sans Mono", fpDefault, "DejaVu Sans Mono"},
                                           FaceCase{"Courier Nowhere", fpFixed, "DejaVu Sans Mono"}));

TEST(Font, BoldUsesTheFamilysBoldFaceAndIsWider) {
  TFont regular, bold;
  bold.SetStyle({fsBold});
  // The file name tells a real bold face from a regular one thickened by the engine; width and ink
  // alone would grow in both cases.
  EXPECT_NE(bold.FaceFile().find("Bold"), std::string::npos) << bold.FaceFile();
  EXPECT_EQ(regular.FaceFile().find("Bold"), std::string::npos) << regular.FaceFile();
  EXPECT_GT(bold.TextWidth("Hello World"), regular.TextWidth("Hello World"));
  EXPECT_GT(InkOf(bold.Rasterize("Hello")).count, InkOf(regular.Rasterize("Hello")).count);
  // Turning bold on must not change the line height, or mixed lines would no longer align.
  EXPECT_EQ(bold.TextHeight("H"), regular.TextHeight("H"));
}

TEST(Font, ItalicSlantsTheGlyphs) {
  // Whether the family's oblique face or a sheared regular face: the top leans right.
  TFont regular, italic;
  // At 24 points the lean of a tall, narrow letter spans several pixels, enough to stand clear of
  // the two-pixel margin below.
  regular.SetSize(24);
  italic.SetSize(24);
  italic.SetStyle({fsItalic});
  const Ink r = InkOf(regular.Rasterize("l")), i = InkOf(italic.Rasterize("l"));
  EXPECT_GT(i.x1 - i.x0, r.x1 - r.x0 + 2);
}

// Synthesis for families without the variant, driven through the engine directly because the
// installed DejaVu families may or may not carry their own oblique faces.
TEST(FontEngine, SynthesisedBoldAndItalic) {
  using namespace fontengine;
  // Regular and upright are asked for, so no variant is lacking and both synthesis flags must be
  // off. This gives one plain face to derive the other two from.
  const FaceChoice face = FindFace("DejaVu Sans", false, false, false);
  ASSERT_NE(face.face, nullptr);
  EXPECT_FALSE(face.synthBold);
  EXPECT_FALSE(face.synthItalic);
  // The three instances share face and height and differ only in the bold and italic flags, so any
  // difference measured below comes from the synthesis. The references are used after later
  // GetInstance calls, so the cache must not move an instance when it grows.
  Instance& plain = GetInstance({face.face, -16, false, false, false});
  Instance& bold = GetInstance({face.face, -16, true, false, false});
  Instance& slant = GetInstance({face.face, -16, false, true, false});
  // A glyph index belongs to the face, and all three instances use the same one, so this index is
  // valid in each.
  const uint32_t gi = plain.GlyphIndex(U'l');
  // Synthesised bold widens glyph and advance by the same pixel, so neighbouring letters keep
  // their gap. A slant widens the glyph only and leaves the advance alone, so slanted text
  // measures like upright text.
  EXPECT_EQ(bold.Advance(gi), plain.Advance(gi) + 1);
  EXPECT_EQ(bold.GetGlyph(gi, 0).width, plain.GetGlyph(gi, 0).width + 1);
  EXPECT_EQ(slant.Advance(gi), plain.Advance(gi));
  EXPECT_GT(slant.GetGlyph(gi, 0).width, plain.GetGlyph(gi, 0).width);
  EXPECT_EQ(&GetInstance({face.face, -16, false, false, false}), &plain) << "instances are cached";
}

TEST(Font, ExtentGrowsWithTheTextAndEmptyIsZeroByCell) {
  TFont f;
  const int cell = f.Metrics().Ascent + f.Metrics().Descent;
  EXPECT_EQ(cell, 13) << "8-point DejaVu Sans: ascent 10 + descent 3";
  // Empty text has no width but keeps the height of a line, so a layout that stacks lines doesn't
  // collapse on an empty one.
  EXPECT_EQ(f.TextExtent(""), (TSize{0, cell}));
  int last = 0;
  for (const char* s : {"a", "ab", "abc", "abc def", "abc defghij"}) {
    const TSize e = f.TextExtent(s);
    EXPECT_GT(e.cx, last) << s;
    EXPECT_EQ(e.cy, cell) << s;
    EXPECT_EQ(f.TextWidth(s), e.cx);
    EXPECT_EQ(f.TextHeight(s), cell);
    last = e.cx;
  }
  // Widths have to add up exactly, without pair adjustments, so that text drawn in pieces lines up
  // with the same text drawn whole.
  EXPECT_EQ(f.TextWidth("ab"), f.TextWidth("a") + f.TextWidth("b")) << "no kerning";
  const TTextRaster empty = f.Rasterize("");
  EXPECT_EQ(empty.Coverage.size(), 0u);
  // Cell runs top left, top right, bottom right, bottom left, so index 2 carries both the width
  // and the height.
  EXPECT_EQ(empty.Cell[2], (TPoint{0, cell}));
}

TEST(Font, GlyphsSitOnTheBaselineInsideTheCell) {
  TFont f;
  f.SetSize(20);
  const TFont::TMetrics m = f.Metrics();
  const TTextRaster r = f.Rasterize("HxH");
  const Ink ink = InkOf(r);
  // Rows count down from the top of the cell and row Ascent is the first one below the baseline,
  // so with an ascent of 10 the letters end on row 9.
  EXPECT_EQ(ink.y1, m.Ascent - 1) << "the flat bottoms of H and x end on the baseline";
  EXPECT_GE(ink.y0, m.InternalLeading - 1);
  EXPECT_GE(ink.x0, 0);
  EXPECT_LT(ink.x1, f.TextWidth("HxH"));
  const Ink g = InkOf(f.Rasterize("g"));
  // Row Ascent already lies below the baseline; being greater than it asks for at least two rows
  // of descender, more than a round bottom that overshoots by one.
  EXPECT_GT(g.y1, m.Ascent) << "descender";
  EXPECT_LT(g.y1, m.Height);
  EXPECT_EQ(r.Cell, (std::array<TPoint, 4>{TPoint{0, 0}, TPoint{f.TextWidth("HxH"), 0},
                                           TPoint{f.TextWidth("HxH"), m.Height}, TPoint{0, m.Height}}));
}

struct ModeCase {
  const char* name;
  bool smoothing;
  TFontQuality quality;
  bool antialiased;
};
class FontRenderMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FontRenderMode, CoverageFollowsQualityAndSmoothing) {
  const ModeCase c = GetParam();
  // Has to live until the end of the test, since the font consults the switch when asked for its
  // mode and again when it draws.
  SmoothingGuard guard(c.smoothing);
  TFont f;
  f.SetSize(12);
  f.SetQuality(c.quality);
  EXPECT_EQ(f.Antialiased(), c.antialiased);
  const TTextRaster r = f.Rasterize("Rounded glyphs @%&");
  EXPECT_EQ(r.Antialiased, c.antialiased);
  const Ink ink = InkOf(r);
  // An empty mask would count as mono, so the ink is checked before the mode is judged by it.
  EXPECT_GT(ink.count, 50);
  // Mono text has only coverage 0 and 255, while smoothed round shapes must leave some values in
  // between. This checks the pixels themselves and not just the flag.
  EXPECT_EQ(ink.onlyMono, !c.antialiased);
}

// Default, draft and proof rows follow the switch. The other four set it against the quality, so
// they pass only if the quality wins. The names become test names and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FontRenderMode,
                         ::testing::Values(ModeCase{"DefaultMono", false, fqDefault, false},
                                           ModeCase{"DefaultSmoothed", true, fqDefault, true},
                                           ModeCase{"DraftFollowsSmoothing", true, fqDraft, true},
                                           ModeCase{"ProofMono", false, fqProof, false},
                                           ModeCase{"Antialiased", false, fqAntialiased, true},
                                           ModeCase{"ClearType", false, fqClearType, true},
                                           ModeCase{"ClearTypeNatural", false, fqClearTypeNatural, true},
                                           ModeCase{"NonAntialiasedDespiteSmoothing", true, fqNonAntialiased,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Font, SmoothingSwitchReachesAFontAlreadyUsed) {
  TFont f;
  // Drawing once before the switch moves is the point: a mode or glyph kept from this first use
  // would make the next check fail.
  EXPECT_FALSE(f.Rasterize("Aa").Antialiased);
  {
    SmoothingGuard on(true);
    EXPECT_TRUE(GetFontSmoothing());
    EXPECT_TRUE(f.Rasterize("Aa").Antialiased);
  }
  EXPECT_FALSE(GetFontSmoothing());
  EXPECT_FALSE(f.Rasterize("Aa").Antialiased);
}

TEST(Font, EscapementRotatesTheCellCounterClockwise) {
  TFont f;
  f.SetSize(14);
  const std::string text = "Rotated";
  // Measured before any escapement is set, so the corners expected below don't depend on the
  // rotation being tested.
  const int w = f.TextWidth(text), h = f.TextHeight(text);
  struct Case {
    int esc;
    TPoint tr, br, bl;
  };
  // Angles are tenths of a degree and y grows downwards. At 900 the text runs up, so the top right
  // corner (w, 0) goes to (0, -w) and the bottom left (0, h) to (h, 0). The last two rows check
  // the wrap: -900 equals 2700, and 4500 equals 900 after a full turn.
  const Case cases[] = {
      {0, {w, 0}, {w, h}, {0, h}},      {900, {0, -w}, {h, -w}, {h, 0}},  {1800, {-w, 0}, {-w, -h}, {0, -h}},
      {2700, {0, w}, {-h, w}, {-h, 0}}, {-900, {0, w}, {-h, w}, {-h, 0}}, {4500, {0, -w}, {h, -w}, {h, 0}},
  };
  const int unrotatedInk = InkOf(f.Rasterize(text)).count;
  for (const Case& c : cases) {
    f.SetEscapement(c.esc);
    EXPECT_EQ(f.TextExtent(text), (TSize{w, h})) << "the extent is unrotated";
    const TTextRaster r = f.Rasterize(text);
    EXPECT_EQ(r.Cell[0], (TPoint{0, 0})) << c.esc;
    EXPECT_EQ(r.Cell[1], c.tr) << c.esc;
    EXPECT_EQ(r.Cell[2], c.br) << c.esc;
    EXPECT_EQ(r.Cell[3], c.bl) << c.esc;
    const Ink ink = InkOf(r);
    // Bounding box of the turned cell, with 0 standing for the fixed first corner. Corners are
    // edges and not pixels, so the upper bound is exclusive: at 900 the ink may use x from 0 to h
    // - 1 and y from -w to -1.
    const int minX = std::min({0, c.tr.X, c.br.X, c.bl.X}), maxX = std::max({0, c.tr.X, c.br.X, c.bl.X});
    const int minY = std::min({0, c.tr.Y, c.br.Y, c.bl.Y}), maxY = std::max({0, c.tr.Y, c.br.Y, c.bl.Y});
    EXPECT_GE(ink.x0, minX) << c.esc;
    EXPECT_LT(ink.x1, maxX) << c.esc;
    EXPECT_GE(ink.y0, minY) << c.esc;
    EXPECT_LT(ink.y1, maxY) << c.esc;
    // A quarter turn should only move pixels, so the amount of ink may differ by a tenth at most;
    // losing a glyph or a strip of the mask would exceed that.
    EXPECT_NEAR(ink.count, unrotatedInk, unrotatedInk / 10) << c.esc;
  }
}

TEST(Font, ObliqueEscapementKeepsTheInkInsideTheRotatedCell) {
  TFont f;
  f.SetSize(12);
  f.SetEscapement(450);
  const TTextRaster r = f.Rasterize("Diagonal");
  const int w = f.TextWidth("Diagonal");
  // 450 is 45 degrees, so the top edge ends at w times the cosine to the right and w times the
  // sine up. A width of 50 gives about (35.4, -35.4), and one pixel is allowed for rounding.
  EXPECT_NEAR(r.Cell[1].X, w * 0.7071, 1);
  EXPECT_NEAR(r.Cell[1].Y, -w * 0.7071, 1);
  // Every inked pixel maps back into the unrotated cell (one pixel of slack for rounding).
  const double c = 0.70710678, s = 0.70710678;
  const int h = f.TextHeight("Diagonal");
  for (int j = 0; j < r.Height; ++j)
    for (int i = 0; i < r.Width; ++i) {
      if (r.Coverage[static_cast<size_t>(j) * r.Width + i] == 0) continue;
      // The centre of the pixel is taken, so the test doesn't lean towards one corner.
      const double x = r.Left + i + 0.5, y = r.Top + j + 0.5;
      // Undoes the rotation: u runs along the text and v down across it. The turned corner (w * c,
      // -w * s) comes back as u = w and v = 0.
      const double u = x * c - y * s, v = x * s + y * c;
      // An ASSERT, so one stray pixel ends the test instead of reporting every pixel after it.
      ASSERT_TRUE(u > -1.5 && u < w + 1.5 && v > -1.5 && v < h + 1.5) << i << "," << j;
    }
}

TEST(Font, UnderlineAndStrikeOutSpanTheAdvance) {
  struct Case {
    TFontStyles style;
    bool below, above;
  };
  const Case cases[] = {{{}, false, false},
                        {{fsUnderline}, true, false},
                        {{fsStrikeOut}, false, true},
                        {{fsUnderline, fsStrikeOut}, true, true}};
  // No letter fills a row across the space, so a row covered over the whole advance can only be a
  // decoration. Rows from Ascent down are searched for the underline and those above for the
  // strike-out, without fixing the exact row or thickness.
  for (const Case& c : cases) {
    TFont f;
    f.SetSize(16);
    f.SetStyle(c.style);
    const std::string text = "a b";  // the space shows the line is continuous
    const int w = f.TextWidth(text);
    const TFont::TMetrics m = f.Metrics();
    const TTextRaster r = f.Rasterize(text);
    bool below = false, above = false;
    for (int y = m.Ascent; y < m.Height; ++y) below |= FullRow(r, y, w);
    for (int y = 0; y < m.Ascent; ++y) above |= FullRow(r, y, w);
    EXPECT_EQ(below, c.below) << c.style.Bits();
    EXPECT_EQ(above, c.above) << c.style.Bits();
    EXPECT_GE(InkOf(r).x0, 0);
    if (c.below || c.above) {
      // The decoration has to end with the advance: stopping short leaves gaps between pieces of
      // text, running over touches what follows.
      EXPECT_EQ(InkOf(r).x1, w - 1);
    }
  }
}

TEST(Font, RotatedUnderlineTurnsWithTheText) {
  TFont f;
  f.SetSize(16);
  f.SetStyle({fsUnderline});
  f.SetEscapement(900);
  const TTextRaster r = f.Rasterize("a b");
  const int w = f.TextWidth("a b");
  // A full column of ink, w pixels tall, right of the baseline column (which is at x = ascent).
  bool found = false;
  for (int i = 0; i < r.Width && !found; ++i) {
    int run = 0;
    // Counts the fully covered pixels of one column. The space between the letters leaves a gap in
    // any column without the line, so w of them mark the underline.
    for (int j = 0; j < r.Height; ++j) run += r.Coverage[static_cast<size_t>(j) * r.Width + i] == 255;
    // With the text running up, what lay below the baseline now lies to the right, at x of Ascent
    // or more.
    found = run >= w && r.Left + i >= f.Metrics().Ascent;
  }
  EXPECT_TRUE(found);
}

TEST(FontUtf8, DecodesAndReplacesInvalidBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::u32string out;
  };
  // Each byte that can't be part of a valid sequence becomes one U+FFFD and decoding resumes at
  // the next byte, so the encoded surrogate ED A0 80 gives three and not one. The text with a nul
  // passes its length, because a plain literal would end at that nul.
  const Case cases[] = {
      {"ascii", "Ab", U"Ab"},
      {"two-byte", "\xC3\x9C", U"\u00DC"},
      {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
      {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"stray continuation", "\x80z", U"\uFFFDz"},
      {"truncated", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xFF\xFE", U"\uFFFD\uFFFD"},
      {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(fontengine::DecodeUtf8(c.in), c.out) << c.name;
}

TEST(FontUtf8, NonAsciiTextMeasuresAndRenders) {
  TFont f;
  EXPECT_EQ(f.TextWidth("\xC3\x9Cn\xC3\xAF"),
            f.TextWidth("\xC3\x9C") + f.TextWidth("n") + f.TextWidth("\xC3\xAF"));
  // The literal is split because a hex escape takes every hex digit that follows: \xAF directly
  // before c would be read as one longer escape.
  EXPECT_GT(InkOf(f.Rasterize("\xC3\x9Cn\xC3\xAF"
                              "c\xC3\xB6"
                              "d\xC3\xA9"))
                .count,
            0);  // Ünïcödé
  EXPECT_EQ(f.TextWidth("\xFF"), f.TextWidth("\xEF\xBF\xBD")) << "an invalid byte draws as U+FFFD";
  std::string junk;
  // Runs through all byte values, so control characters, the nul and stray UTF-8 bytes meet in one
  // text that has to measure and draw without throwing.
  for (int b = 0; b < 256; ++b) junk += static_cast<char>(b);
  EXPECT_GT(f.TextWidth(junk), 0);
  EXPECT_NO_THROW(f.Rasterize(junk));
}

TEST(Font, OverlongTextIsCutInsteadOfExhaustingMemory) {
  TFont f;
  f.SetSize(72);
  const std::string text(100000, 'W');
  // The limit is 1048576. With 100000 letters an advance of 11 pixels is enough to reach it, and
  // at 72 points the em is 96.
  EXPECT_EQ(f.TextWidth(text), 1 << 20) << "measuring stops at a million pixels";
  for (int esc : {0, 900, 450}) {
    f.SetEscapement(esc);
    // Declared outside the assertion, which wraps its statement in a block of its own.
    TTextRaster r;
    ASSERT_NO_THROW(r = f.Rasterize(text)) << esc;
    // Together the two checks pin the cut: the mask must keep a long piece of the text and yet
    // stay within 16777216 pixels. The oblique case is the hard one, since width and height both
    // grow with the length and the area with its square.
    EXPECT_GT(std::max(r.Width, r.Height), 2000) << esc;
    EXPECT_LE(int64_t{r.Width} * r.Height, int64_t{1} << 24) << esc;
  }
}

TEST(Font, RepeatedRasterizeGivesTheSameMask) {
  TFont f;
  f.SetStyle({fsBold, fsUnderline});
  const TTextRaster a = f.Rasterize("Cached 123");
  // The second call can draw from glyphs kept by the first, and bold and underline bring their own
  // steps along. The mask must not depend on which call came first.
  const TTextRaster b = f.Rasterize("Cached 123");
  EXPECT_EQ(a.Coverage, b.Coverage);
  EXPECT_EQ(a.Left, b.Left);
  EXPECT_EQ(a.Top, b.Top);
  EXPECT_EQ(a.Width, b.Width);
}

TEST(Font, CanvasTextLandsInsideTheMeasuredCell) {
  TBitmap bmp(120, 40);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 120, 40));
  // Set after the fill, which needs the solid brush. With it cleared, TextOut leaves the
  // background alone and any pixel that isn't white belongs to the text.
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clRed);
  c->TextOut(10, 5, "Label 42");
  const TSize e = c->TextExtent("Label 42");
  int red = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      if (c->Pixel(x, y) == clWhite) continue;
      ++red;
      // Smoothing is off and the quality is the default, so each text pixel is the pure font
      // colour; a blended one would mean that smoothing leaked in from another test.
      EXPECT_EQ(c->Pixel(x, y), clRed) << "mono text has no blended edge";
      // The cell is half open, so a pixel at 10 + e.cx already counts as outside.
      outside += !(x >= 10 && x < 10 + e.cx && y >= 5 && y < 5 + e.cy);
    }
  // Without this the test would also pass when nothing is drawn.
  EXPECT_GT(red, 30);
  EXPECT_EQ(outside, 0);
}

// A sheet of faces, styles, sizes, qualities and rotations, for a person to look at.
TEST(Font, WritesASampleSheet) {
  TBitmap bmp(640, 560);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 640, 560));
  int y = 4;
  // Draws one line at y and moves y down by that line's own height plus 2, so lines of different
  // sizes stack without overlapping. The height is read while the line's font is still selected.
  auto line = [&](const std::string& name, int size, TFontStyles style, TFontQuality q,
                  const std::string& text) {
    TFont f;
    f.SetName(name);
    f.SetSize(size);
    f.SetStyle(style);
    f.SetQuality(q);
    c->SetFont(&f);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(4, y, text);
    y += c->TextHeight(text) + 2;
  };
  for (int size : {6, 8, 10, 12, 16, 24})
    line("Tahoma", size, {}, fqDefault, std::to_string(size) + " pt Tahoma (DejaVu Sans) 0123456789 Sales");
  line("Tahoma", 10, {fsBold}, fqDefault, "Bold 10 pt");
  line("Tahoma", 10, {fsItalic}, fqDefault, "Italic 10 pt");
  line("Tahoma", 10, {fsUnderline}, fqDefault, "Underline 10 pt, with spaces");
  line("Tahoma", 10, {fsStrikeOut}, fqDefault, "Strike-out 10 pt");
  line("Tahoma", 10, {fsBold, fsItalic, fsUnderline}, fqDefault, "Bold italic underlined");
  line("DejaVu Serif", 12, {}, fqDefault, "DejaVu Serif 12 pt");
  line("Courier New", 12, {}, fqDefault, "Courier New -> DejaVu Sans 12 pt");
  line("DejaVu Sans Mono", 12, {}, fqDefault, "DejaVu Sans Mono 12 pt");
  line("Tahoma", 12, {}, fqAntialiased,
       "Antialiased 12 pt \xC3\x9Cn\xC3\xAF"
       "c\xC3\xB6"
       "d\xC3\xA9 \xE2\x82\xAC");
  line("Tahoma", 16, {fsBold}, fqAntialiased, "Antialiased bold 16 pt");
  TFont solid;
  solid.SetSize(12);
  solid.SetColor(clWhite);
  c->SetFont(&solid);
  // White text would vanish on the white sheet, so the brush has to be solid and navy before this
  // line is drawn.
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clNavy);
  c->TextOut(4, y, "White on a solid navy brush");
  for (int k = 0; k < 8; ++k) {
    TFont f;
    f.SetSize(11);
    // k * 450 tenths of a degree is k * 45 degrees, the number printed in the label. The two
    // leading spaces keep the eight texts apart at their common origin.
    f.SetEscapement(k * 450);
    f.SetColor(k % 2 ? clRed : clBlue);
    c->SetFont(&f);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(500, 420, "  Escapement " + std::to_string(k * 45));
  }
  const std::vector<uint8_t> png = imaging::EncodePng(imaging::ViewOf(bmp));
  std::ofstream(test::OutputPath("font_sheet.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Nothing on the sheet is compared; the test passes as long as drawing and encoding get through.
  SUCCEED();
}

}  // namespace
}  // namespace vrx
