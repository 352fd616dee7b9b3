#pragma once
// A clip region: a set of pixels kept as sorted, disjoint spans per row. Built from a
// rectangle or from a polygon filled with the alternate (even-odd) rule on pixel centres.
#include <cstdint>
#include <span>
#include <vector>

#include "framework/graphics/Types.h"

namespace vrx {

// A clip region: a set of pixels, from a rectangle or a polygon.
class TRegion {
 public:
  struct Span {
    int X0;  // first pixel
    int X1;  // one past the last pixel
  };

  TRegion() = default;  // empty
  static TRegion FromRect(const TRect& rect);
  // The polygon's pixels whose centres lie inside it by the even-odd rule. `limit`, when not
  // empty, bounds the rows and columns computed (pixels outside it are never needed).
  static TRegion FromPolygon(std::span<const TPoint> points, const TRect& limit = TRect{});

  bool IsEmpty() const { return bounds_.IsEmpty(); }
  // The smallest rectangle holding every pixel of the region.
  const TRect& Bounds() const { return bounds_; }
  bool Contains(int x, int y) const;
  // The spans of row y (empty outside the region's rows).
  std::span<const Span> Row(int y) const;
  // The region's pixels also in `rect`.
  TRegion Intersect(const TRect& rect) const;
  // Moves every pixel by (dx, dy).
  void Offset(int dx, int dy);

  friend bool operator==(const TRegion& a, const TRegion& b);

 private:
  friend class TRegionBuilder;
  TRect bounds_{};
  // rowStart_[y - bounds_.Top] .. rowStart_[y - bounds_.Top + 1] index spans_.
  std::vector<uint32_t> rowStart_;
  std::vector<Span> spans_;
};

}  // namespace vrx
