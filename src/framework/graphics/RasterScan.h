#pragma once
// Scan conversion shared by the canvas and clip regions: the even-odd fill of a polygon on
// pixel centres, row by row, and the rows of ellipses and of their angular wedges, exact for
// any int coordinates.
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "framework/graphics/Types.h"

namespace vrx::raster {

__extension__ typedef __int128 Int128;

// Floor of a / b for b > 0.
inline int64_t FloorDiv(Int128 a, Int128 b) {
  Int128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return static_cast<int64_t>(q);
}

inline int ClampToInt(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
}

// Floor of a / b for b > 0, without narrowing.
inline Int128 FloorDiv128(Int128 a, Int128 b) {
  Int128 q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

// Integer square root of v (floor).
uint64_t ISqrt(uint64_t v);

// The pixels [x0, x1) of row y whose centres lie inside the ellipse filling box b;
// false when the row misses it.
bool EllipseRow(const TRect& b, int64_t y, int64_t& x0, int64_t& x1);

// A radial's end: where the ray from the centre of box b through (x, y) leaves the ellipse,
// as the pixel whose centre is nearest (halves down, as for the centre), clamped into the box.
TPoint RadialEnd(const TRect& b, int x, int y);

// Whether a vector lies in the counter-clockwise sweep from a to b (y up, both ends
// included). Equal directions, or a zero radial, mean the full turn. Vectors are in doubled
// pixel coordinates about a centre, so pixel centres are whole numbers.
struct Sweep {
  Int128 ax, ay, bx, by;
  bool full = false, small = false;
  bool narrow = false;  // the radials fit 30 bits: 64-bit products suffice for such vectors
  Sweep(Int128 ax_, Int128 ay_, Int128 bx_, Int128 by_);
  bool Contains(int64_t vx, int64_t vy) const {
    if (full) return true;
    constexpr int64_t k = int64_t{1} << 30;
    if (narrow && vx > -k && vx < k && vy > -k && vy < k) {
      const int64_t c1 = int64_t(ax) * vy - int64_t(ay) * vx, c2 = vx * int64_t(by) - vy * int64_t(bx);
      return small ? c1 >= 0 && c2 >= 0 : c1 >= 0 || c2 >= 0;
    }
    return Contains128(vx, vy);
  }
  bool Contains128(Int128 vx, Int128 vy) const {
    const Int128 c1 = ax * vy - ay * vx;  // v left of a
    const Int128 c2 = vx * by - vy * bx;  // b left of v
    if (small) return c1 >= 0 && c2 >= 0;
    return c1 >= 0 || c2 >= 0;
  }
  // The pixels of [x0, x1) whose centres (2x + 1 - cx2, vy) lie in the sweep, as at most two
  // disjoint runs left to right in runs[0..2*n); returns n. The same pixels as Contains
  // asked of each, from two divisions per radial.
  int Runs(int64_t vy, int64_t cx2, int64_t x0, int64_t x1, int64_t runs[4]) const;
};

// Rows of 24- or 32-bit pixels compared with a row of one colour, eight bytes at a time; at 32
// bits the fourth byte of each pixel is left out, as the canvas's pixel reads leave it.
struct ColourRow {
  std::vector<uint8_t> bytes;  // pixel i at i * bpp
  int bpp = 3;
  // `bgr`: blue | green << 8 | red << 16, for pixels [0, width).
  ColourRow(uint32_t bgr, int width, int bpp_);
  // The first pixel of [a, b) of `row` not of the colour (b if none).
  int FirstOther(const uint8_t* row, int a, int b) const {
    if (a >= b) return b;
    const size_t k = static_cast<size_t>(bpp);
    const uint64_t mask = Mask();
    size_t i = static_cast<size_t>(a) * k;
    const size_t end = static_cast<size_t>(b) * k;
    // Thirty-two bytes at a time to the first block that differs, then eight.
    for (; i + 32 <= end; i += 32)
      if (Differs32(row + i, bytes.data() + i, mask)) break;
    for (; i + 8 <= end; i += 8) {
      uint64_t x, y;
      std::memcpy(&x, row + i, 8);
      std::memcpy(&y, bytes.data() + i, 8);
      if (const uint64_t d = (x ^ y) & mask) return static_cast<int>((i + std::countr_zero(d) / 8) / k);
    }
    for (; i < end; ++i)
      if (row[i] != bytes[i] && Counts(i)) return static_cast<int>(i / k);
    return b;
  }
  // The last pixel of [a, b) of `row` not of the colour (a - 1 if none).
  int LastOther(const uint8_t* row, int a, int b) const {
    if (a >= b) return a - 1;
    const size_t k = static_cast<size_t>(bpp);
    const uint64_t mask = Mask();
    const size_t lo = static_cast<size_t>(a) * k;
    size_t i = static_cast<size_t>(b) * k;  // bytes [lo, i) still to look at
    for (; i >= lo + 32; i -= 32)
      if (Differs32(row + i - 32, bytes.data() + i - 32, mask)) break;
    for (; i >= lo + 8; i -= 8) {
      uint64_t x, y;
      std::memcpy(&x, row + i - 8, 8);
      std::memcpy(&y, bytes.data() + i - 8, 8);
      if (const uint64_t d = (x ^ y) & mask) return static_cast<int>((i - 8 + (63 - std::countl_zero(d)) / 8) / k);
    }
    for (; i > lo; --i)
      if (row[i - 1] != bytes[i - 1] && Counts(i - 1)) return static_cast<int>((i - 1) / k);
    return a - 1;
  }

 private:
  // The bytes that count in eight starting at a pixel (every offset used is a multiple of 4
  // at 32 bits).
  uint64_t Mask() const { return bpp == 4 ? 0x00FFFFFF00FFFFFFull : ~0ull; }
  bool Counts(size_t i) const { return bpp != 4 || i % 4 != 3; }
  static bool Differs32(const uint8_t* p, const uint8_t* q, uint64_t mask) {
    uint64_t x[4], y[4];
    std::memcpy(x, p, 32);
    std::memcpy(y, q, 32);
    return (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) & mask) != 0;
  }
};

// Calls emit(y, x0, x1) for every run of pixels [x0, x1) of row y inside the polygon,
// for rows and columns within `limit` only, rows in increasing order, runs left to right.
void ScanPolygon(std::span<const TPoint> points, const TRect& limit,
                 const std::function<void(int y, int x0, int x1)>& emit);

}  // namespace vrx::raster
