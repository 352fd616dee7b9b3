#pragma once
// Scan conversion shared by the canvas and clip regions: the even-odd fill of a polygon on
// pixel centres, row by row, exact for any int coordinates.
#include <cstdint>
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

// Calls emit(y, x0, x1) for every run of pixels [x0, x1) of row y inside the polygon,
// for rows and columns within `limit` only, rows in increasing order, runs left to right.
void ScanPolygon(std::span<const TPoint> points, const TRect& limit,
                 const std::function<void(int y, int x0, int x1)>& emit);

}  // namespace vrx::raster
