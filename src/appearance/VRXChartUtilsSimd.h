#pragma once
// The per-pixel kernels behind DrawTransparency and DrawRectangleShadow, private to the
// drawing-utilities unit. One scalar form defines the pixels; the SSE2 and AVX2 forms produce
// the same bytes for every input, faster. Each vector kernel does the whole steps it can from
// a start column and returns where it stopped; the next narrower form finishes the row.
#include <array>
#include <cstdint>

#include "framework/graphics/Color.h"

namespace vrx::utils_simd {

// The per-channel blend of every shadow and picture: q + ((p − q)·keep) div 255, p the pixel
// below, q the covering colour, keep = 255 − weight, in signed integers truncating toward zero.
inline uint8_t Blend(int p, int q, int keep) { return static_cast<uint8_t>(q + ((p - q) * keep) / 255); }

// For a fixed covering colour and weight the blend depends on the pixel below alone: one table
// per channel turns the per-pixel work into three lookups.
struct BlendTable {
  std::array<std::array<uint8_t, 256>, 3> ch{};  // blue, green, red
  BlendTable(TColor cover, int weight);
  void Apply(uint8_t* px) const {
    px[0] = ch[0][px[0]];
    px[1] = ch[1][px[1]];
    px[2] = ch[2][px[2]];
  }
};

// The factor of the vector blends for keep = 255 − weight (at most 254: a weight of 0 blends
// nothing): K = ceil(keep·65536 / 255), with which (m·K) >> 16 = (m·keep) div 255 exactly for
// every m in 0 .. 255.
constexpr uint16_t BlendFactor(int keep) {
  return static_cast<uint16_t>((static_cast<unsigned>(keep) * 65536u + 254u) / 255u);
}

// What one DrawTransparency call blends with, worked out once for all rows.
struct CompositeSetup {
  CompositeSetup(TColor shadowColor, uint8_t shadowWeight, uint8_t weight, bool matte = false);
  BlendTable shade;        // the shadow blend of one pixel
  int keep;                // 255 − weight of the picture
  bool copy;               // weight 255: picture pixels are copied
  bool picture;            // weight > 0: picture pixels are drawn at all
  bool matte;              // pixels the renderings disagree on are read as a matte (MattePixel)
  int shadowWeight;        // the weights themselves, which a matte pixel scales by its coverage
  int weight;
  uint16_t shadeFactor;    // BlendFactor of the shadow
  uint16_t pictureFactor;  // BlendFactor of the picture
  // The shadow colour as blue, green, red, blue, ...: the bytes a vector at byte offset i of a
  // run of whole 24-bit pixels is blended with start at shadeBytes[i].
  alignas(32) uint8_t shadeBytes[96];
};

// The coverage of a pixel the renderings disagree on, read as a matte: where white exceeds
// black by one d in blue, green and red (0 < d < 255), the picture covers the pixel by
// (255 − d) / 255 in the colour black · 255 / (255 − d), as a smoothed glyph's edge drawn on
// both gives. 0 for every other pair, agreeing pixels and plain background included.
inline int MatteCoverage(const uint8_t* wp, const uint8_t* bp) {
  const int d = wp[0] - bp[0];
  if (d <= 0 || d >= 255 || wp[1] - bp[1] != d || wp[2] - bp[2] != d) return 0;
  return 255 - d;
}

// p covered with weight cover / 65025 (cover 0 .. 65025) by the colour whose part is `add`
// (the colour times cover), rounded.
inline uint8_t CoverBlend(int p, int add, int cover) {
  return static_cast<uint8_t>((p * (65025 - cover) + add + 32512) / 65025);
}

// One pixel of coverage a (MatteCoverage) over black's colour bp: its shadow at sp (or none)
// with weight shadowWeight · a / 255, then the pixel with weight · a / 255. The colour is
// never divided out: black already is the colour times the coverage.
inline void MattePixel(const CompositeSetup& s, int a, const uint8_t* bp, uint8_t* dp, uint8_t* sp) {
  if (sp != nullptr) {
    const int cover = s.shadowWeight * a;
    for (int c = 0; c < 3; ++c) sp[c] = CoverBlend(sp[c], s.shadeBytes[c] * cover, cover);
  }
  if (!s.picture) return;
  const int cover = s.weight * a;
  for (int c = 0; c < 3; ++c) dp[c] = CoverBlend(dp[c], bp[c] * s.weight * 255, cover);
}

// One row of a DrawTransparency call.
struct CompositeRow {
  const uint8_t* white;  // the two renderings, row y
  const uint8_t* black;
  uint8_t* dest;    // the destination, row y
  uint8_t* shadow;  // where the shadow of column 0 falls (row y + depth, column depth); or null
};

// What one DrawRectangleShadow call blends with: the shadow colour as blue, green, red and a
// fourth byte that is kept.
struct ShadeSetup {
  ShadeSetup(TColor shadowColor, uint8_t weight);
  BlendTable table;
  uint16_t factor;
  uint8_t colour[4];
};

// Columns [x, end) of a row, with their shadows when `shadowed` (all of which must then lie
// inside the destination); return the first column not done.
int CompositeRunSse2(const CompositeSetup& setup, const CompositeRow& row, int x, int end, bool shadowed);
// Finishes the run when it is at least 32 pixels wide, by a last step that ends at `end`.
int CompositeRunAvx2(const CompositeSetup& setup, const CompositeRow& row, int x, int end, bool shadowed);
// n 32-bit pixels from px on; return how many were shaded.
int ShadeRowSse2(const ShadeSetup& setup, uint8_t* px, int n);
int ShadeRowAvx2(const ShadeSetup& setup, uint8_t* px, int n);

// The kernels the routines run. Automatic takes the widest the processor runs; tests force
// the others to compare them pixel for pixel.
enum TKernelSet : uint8_t { ksAutomatic, ksScalar, ksSse2, ksAvx2 };
// Whether this build and processor run the set (ksAutomatic and ksScalar always).
bool KernelSetAvailable(TKernelSet set);
// A set that is not available falls back to the widest one that is.
void SetKernelSet(TKernelSet set);
// The set in use, never ksAutomatic.
TKernelSet ActiveKernelSet();

}  // namespace vrx::utils_simd
