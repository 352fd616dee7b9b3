#include "framework/graphics/RasterScan.h"

#include <algorithm>

namespace vrx::raster {

namespace {

// One non-horizontal edge, oriented downwards. Its crossing with the centre line of row y
// is the first pixel whose centre is at or right of it: ceil(N / E) with
// N = 2*xa*D - D + (2y + 1 - 2*ya)*dx, E = 2*D, D = yb - ya. N advances by 2*dx per row;
// it is kept as q*E + r with 0 <= r < E so that stepping stays in 64 bits.
struct Edge {
  int64_t ya, yb;
  int64_t xa, dx, d;
  int64_t q, r, e, stepQ, stepR;
  int64_t x;  // crossing of the current row
  void Start(int64_t y) {
    e = 2 * d;
    const Int128 n = Int128(2) * xa * d - d + (Int128(2) * (y - ya) + 1) * dx;
    q = FloorDiv(n, e);
    r = static_cast<int64_t>(n - Int128(q) * e);
    stepQ = FloorDiv(Int128(2) * dx, e);
    stepR = 2 * dx - stepQ * e;
  }
  int64_t Crossing() const { return q + (r > 0 ? 1 : 0); }
  void Step() {
    q += stepQ;
    r += stepR;
    if (r >= e) {
      r -= e;
      ++q;
    }
  }
};

}  // namespace

void ScanPolygon(std::span<const TPoint> points, const TRect& limit,
                 const std::function<void(int y, int x0, int x1)>& emit) {
  const size_t n = points.size();
  if (n < 3 || limit.IsEmpty()) return;
  std::vector<Edge> edges;
  edges.reserve(n);
  int64_t minY = INT64_MAX, maxY = INT64_MIN;
  for (size_t i = 0; i < n; ++i) {
    TPoint a = points[i], b = points[(i + 1) % n];
    if (a.Y == b.Y) continue;
    if (a.Y > b.Y) std::swap(a, b);
    Edge e{};
    e.ya = a.Y;
    e.yb = b.Y;
    e.xa = a.X;
    e.dx = int64_t{b.X} - a.X;
    e.d = e.yb - e.ya;
    if (e.yb <= limit.Top || e.ya >= limit.Bottom) continue;
    minY = std::min(minY, e.ya);
    maxY = std::max(maxY, e.yb);
    edges.push_back(e);
  }
  if (edges.empty()) return;
  const int64_t y0 = std::max<int64_t>(minY, limit.Top), y1 = std::min<int64_t>(maxY, limit.Bottom);
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ya < b.ya; });
  std::vector<Edge> active;
  size_t next = 0;
  for (int64_t y = y0; y < y1; ++y) {
    // Drop finished edges, add the ones starting here (or above the first row computed).
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge& e) { return e.yb <= y; }),
                 active.end());
    while (next < edges.size() && edges[next].ya <= y) {
      Edge e = edges[next++];
      if (e.yb <= y) continue;
      e.Start(y);
      active.push_back(e);
    }
    for (Edge& e : active) {
      e.x = e.Crossing();
      e.Step();
    }
    // The order of the crossings changes little from row to row: insertion sort is near linear.
    for (size_t i = 1; i < active.size(); ++i) {
      if (active[i - 1].x <= active[i].x) continue;
      Edge t = active[i];
      size_t j = i;
      for (; j > 0 && active[j - 1].x > t.x; --j) active[j] = active[j - 1];
      active[j] = t;
    }
    for (size_t i = 0; i + 1 < active.size(); i += 2) {
      const int64_t a = std::max<int64_t>(active[i].x, limit.Left), b = std::min<int64_t>(active[i + 1].x, limit.Right);
      if (a < b) emit(static_cast<int>(y), static_cast<int>(a), static_cast<int>(b));
    }
  }
}

}  // namespace vrx::raster
