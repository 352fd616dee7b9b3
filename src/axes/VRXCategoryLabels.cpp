#include "axes/VRXCategoryLabels.h"

#include <algorithm>
#include <cmath>

namespace vrx {

namespace {

// Whether every two neighbours of the labels 0, k, 2k, ... keep clear.
bool Fits(const std::vector<double>& extents, int64_t k, double pitch) {
  const double room = static_cast<double>(k) * pitch;
  const int64_t n = static_cast<int64_t>(extents.size());
  for (int64_t a = 0, b = k; b < n; a = b, b += k)
    if ((extents[static_cast<size_t>(a)] + extents[static_cast<size_t>(b)]) / 2 > room) return false;
  return true;
}

// The smallest whole k with k * pitch >= need (at least 1), as a stride may stand.
int64_t StrideFor(double need, double pitch, int64_t count) {
  if (!(need > pitch)) return 1;
  const double k = std::ceil(need / pitch);
  return k >= static_cast<double>(count) ? count : std::max<int64_t>(1, static_cast<int64_t>(k));
}

}  // namespace

int64_t CategoryLabelStride(int64_t count, const std::function<double(int64_t)>& extent, double pitch) {
  if (count <= 1) return 1;
  if (!(pitch > 0) || !std::isfinite(pitch)) return count;
  std::vector<double> extents(static_cast<size_t>(count));
  double narrowest = HUGE_VAL, widest = 0;
  for (int64_t i = 0; i < count; ++i) {
    const double e = std::max(0.0, extent(i));
    extents[static_cast<size_t>(i)] = e;
    narrowest = std::min(narrowest, e);
    widest = std::max(widest, e);
  }
  // Any two labels need the narrowest's room, and the widest's room is enough for any two:
  // the stride lies between, and each stride tried costs count / k comparisons at most.
  const int64_t lo = StrideFor(narrowest, pitch, count);
  const int64_t hi = StrideFor(widest, pitch, count);
  for (int64_t k = lo; k < hi; ++k)
    if (Fits(extents, k, pitch)) return k;
  return hi;
}

std::vector<int> StrideIndices(int count, int64_t stride) {
  if (stride < 1) stride = 1;
  std::vector<int> out;
  if (count <= 0) return out;
  out.reserve(static_cast<size_t>((count - 1) / stride + 1));
  for (int64_t i = 0; i < count; i += stride) out.push_back(static_cast<int>(i));
  return out;
}

}  // namespace vrx
