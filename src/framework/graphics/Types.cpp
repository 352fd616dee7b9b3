/*
 * Intersects two rectangles by taking the inner edges; disjoint or merely touching ones give a
 * default TRect.
 */
#include "framework/graphics/Types.h"

#include <algorithm>

namespace vrx {

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return TRect{};
  return r;
}

}  // namespace vrx
