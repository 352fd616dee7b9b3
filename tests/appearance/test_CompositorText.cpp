// Smoothed text inside a transparency layer: a value label drawn with 8-bit coverage on the
// white and the black work bitmap keeps its edges through the compositor when the caller asks
// for it, and one-bit text composites exactly as it always has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appearance/VRXChartUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"

namespace vrx {
namespace {

constexpr int kW = 90, kH = 30;

TBitmap Filled(TColor colour) {
  TBitmap b(kW, kH);
  b.Canvas()->Brush()->SetColor(colour);
  b.Canvas()->FillRect(Rect(0, 0, kW, kH));
  return b;
}

// A value label as the chart types draw theirs: the text alone, no cell behind it.
void DrawLabel(TBitmap& b, TFontQuality quality, TColor ink, int dx = 0) {
  TCanvas& c = *b.Canvas();
  c.Font()->SetHeight(-16);
  c.Font()->SetQuality(quality);
  c.Font()->SetColor(ink);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(4 + dx, 4 + dx, "1 234.5%");
}

// The layer: the label rendered on white and on black.
struct Layer {
  TBitmap white = Filled(clWhite), black = Filled(clBlack);
  Layer(TFontQuality quality, TColor ink) {
    DrawLabel(white, quality, ink);
    DrawLabel(black, quality, ink);
  }
};

int ChannelDiff(TColor p, TColor q) {
  return std::max({std::abs(GetRValue(p) - GetRValue(q)), std::abs(GetGValue(p) - GetGValue(q)),
                   std::abs(GetBValue(p) - GetBValue(q))});
}

// The destination covered by `over` with weight t: per channel p + (q − p)·t / 255.
TColor Mix(TColor p, TColor q, int t) {
  auto ch = [t](int a, int b) { return static_cast<uint8_t>(a + (b - a) * t / 255); };
  return rgb(ch(GetRValue(p), GetRValue(q)), ch(GetGValue(p), GetGValue(q)), ch(GetBValue(p), GetBValue(q)));
}

struct InkCase {
  const char* name;
  TColor ink, dest;
  int transparency;
};

class SmoothedLabel : public ::testing::TestWithParam<InkCase> {};

// The label as the layer composites it: at full opacity what drawing it straight onto the
// destination gives, at less the destination mixed toward that, within rounding. Every pixel
// of ink, the smoothed edges among them, stays ink.
TEST_P(SmoothedLabel, KeepsItsInk) {
  const InkCase& c = GetParam();
  Layer layer(fqAntialiased, c.ink);
  TBitmap straight = Filled(c.dest), kept = Filled(c.dest), cut = Filled(c.dest);
  DrawLabel(straight, fqAntialiased, c.ink);
  DrawTransparency(kept, layer.white, layer.black, false, clBlack, 0, 0, static_cast<uint8_t>(c.transparency),
                   true);
  DrawTransparency(cut, layer.white, layer.black, false, clBlack, 0, 0, static_cast<uint8_t>(c.transparency));
  int edge = 0, edgeCut = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const TColor s = straight.Canvas()->Pixel(x, y);
      const TColor want = Mix(c.dest, s, c.transparency);
      ASSERT_LE(ChannelDiff(kept.Canvas()->Pixel(x, y), want), 1) << x << "," << y;
      if (s != c.dest && s != c.ink) {
        ++edge;
        edgeCut += cut.Canvas()->Pixel(x, y) == c.dest;
      }
    }
  }
  // Smoothed glyphs: most of the ink is edge, and without the flag the compositor drops it.
  EXPECT_GT(edge, 40);
  EXPECT_EQ(edgeCut, edge);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothedLabel,
    ::testing::Values(InkCase{"BlackOnWhite", clBlack, clWhite, 255},
                      InkCase{"ColouredOnGrey", rgb(200, 30, 90), rgb(120, 140, 160), 255},
                      InkCase{"WhiteOnNavy", clWhite, clNavy, 255},
                      InkCase{"HalfTransparent", rgb(20, 90, 200), rgb(250, 240, 200), 128},
                      InkCase{"FaintLayer", clBlack, clWhite, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The shadow of a smoothed label is that label drawn straight in the shadow colour, the
// shadow's depth right and down.
TEST(SmoothedLabelShadow, IsTheLabelInTheShadowColour) {
  Layer layer(fqAntialiased, rgb(200, 30, 90));
  const TColor dest = rgb(230, 230, 180), shade = rgb(40, 40, 110);
  constexpr int kDepth = 3;
  TBitmap straight = Filled(dest), kept = Filled(dest);
  DrawLabel(straight, fqAntialiased, shade, kDepth);
  DrawTransparency(kept, layer.white, layer.black, true, shade, kDepth, 255, 0, true);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      ASSERT_LE(ChannelDiff(kept.Canvas()->Pixel(x, y), straight.Canvas()->Pixel(x, y)), 1) << x << "," << y;
}

// One-bit text gives the renderings nothing to read as a matte: the flag leaves every byte as
// the plain rule has it.
TEST(OneBitLabel, CompositesByteForByteAsWithoutTheFlag) {
  const bool smoothing = GetFontSmoothing();
  SetFontSmoothing(false);
  for (TFontQuality q : {fqDefault, fqNonAntialiased}) {
    Layer layer(q, rgb(200, 30, 90));
    TBitmap plain = Filled(rgb(120, 140, 160)), flagged = Filled(rgb(120, 140, 160));
    DrawTransparency(plain, layer.white, layer.black, true, clGray, 2, 100, 180);
    DrawTransparency(flagged, layer.white, layer.black, true, clGray, 2, 100, 180, true);
    for (int y = 0; y < kH; ++y)
      ASSERT_EQ(0, std::memcmp(plain.ScanLine(y), flagged.ScanLine(y), 3 * kW))
          << "row " << y << ", quality " << q;
  }
  SetFontSmoothing(smoothing);
}

struct PairCase {
  const char* name;
  TColor white, black;
  bool matte;  // read as a matte: the flag changes the pixel
};

class MattePair : public ::testing::TestWithParam<PairCase> {};

// Only a pair whose white exceeds black by one amount in every channel, short of plain
// background, is a matte; every other pair is composited by the plain rule.
TEST_P(MattePair, IsReadAsAMatteOnlyWhenValid) {
  const PairCase& c = GetParam();
  TBitmap white = Filled(c.white), black = Filled(c.black);
  TBitmap plain = Filled(clTeal), flagged = Filled(clTeal);
  DrawTransparency(plain, white, black, true, clGray, 1, 128, 200);
  DrawTransparency(flagged, white, black, true, clGray, 1, 128, 200, true);
  EXPECT_EQ(flagged.Canvas()->Pixel(5, 5) != plain.Canvas()->Pixel(5, 5), c.matte);
  if (!c.matte) {
    EXPECT_EQ(0, std::memcmp(plain.ScanLine(5), flagged.ScanLine(5), 3 * kW));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, MattePair,
    ::testing::Values(PairCase{"Agreeing", rgb(10, 200, 30), rgb(10, 200, 30), false},
                      PairCase{"Background", clWhite, clBlack, false},
                      PairCase{"UnequalChannels", rgb(110, 111, 110), rgb(10, 10, 10), false},
                      PairCase{"BlackLighter", rgb(10, 10, 10), rgb(110, 110, 110), false},
                      PairCase{"OneChannel", rgb(10, 200, 30), rgb(10, 200, 31), false},
                      PairCase{"HalfCovered", rgb(228, 163, 178), rgb(100, 35, 50), true},
                      PairCase{"Faint", rgb(255, 245, 235), rgb(20, 10, 0), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
