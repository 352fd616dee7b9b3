#include "framework/graphics/RasterScan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The integers x with p * x <= q, as [lo, hi) clamped to [x0, x1).
void HalfLine(Int128 p, Int128 q, int64_t x0, int64_t x1, int64_t& lo, int64_t& hi) {
  lo = x0;
  hi = x1;
  if (p > 0) {
    const Int128 m = FloorDiv128(q, p) + 1;
    if (m < hi) hi = m < lo ? lo : static_cast<int64_t>(m);
  } else if (p < 0) {
    const Int128 m = -FloorDiv128(q, -p);  // ceil(q / p)
    if (m > lo) lo = m > hi ? hi : static_cast<int64_t>(m);
  } else if (q < 0) {
    hi = lo;
  }
}

}  // namespace

uint64_t ISqrt(uint64_t v) {
  uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
  while (r > 0 && static_cast<Int128>(r) * r > v) --r;
  while (static_cast<Int128>(r + 1) * (r + 1) <= v) ++r;
  return r;
}

bool EllipseRow(const TRect& b, int64_t y, int64_t& x0, int64_t& x1) {
  const int64_t w = int64_t{b.Right} - b.Left, h = int64_t{b.Bottom} - b.Top;
  if (w <= 0 || h <= 0 || y < b.Top || y >= b.Bottom) return false;
  // With doubled coordinates about the centre: dx^2 / w^2 + dy^2 / h^2 <= 1.
  const int64_t dy = 2 * y + 1 - (int64_t{b.Top} + b.Bottom);
  const Int128 s = Int128(h) * h - Int128(dy) * dy;
  if (s < 0) return false;
  int64_t m;
  if (w < (1 << 15) && h < (1 << 15)) {
    // Boxes of a bitmap's size: w^2 * s < 2^60 and the root < 2^30, so the same floors come
    // out of 64-bit integers and a double's root, corrected by a step either way.
    // A circle's quotient is s itself: no division.
    const uint64_t m2 = w == h ? uint64_t(s) : uint64_t(w) * uint64_t(w) * uint64_t(s) / (uint64_t(h) * uint64_t(h));
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(m2)));
    while (r > 0 && r * r > m2) --r;
    while ((r + 1) * (r + 1) <= m2) ++r;
    m = static_cast<int64_t>(r);
  } else {
    // w, h < 2^32 (int boxes), so w^2 * s < 2^128 fits the unsigned product.
    __extension__ typedef unsigned __int128 U128;
    const U128 m2 = U128(uint64_t(w)) * uint64_t(w) * U128(s) / (U128(uint64_t(h)) * uint64_t(h));
    m = static_cast<int64_t>(ISqrt(static_cast<uint64_t>(m2)));
  }
  // 2x = c + dx; c and m lie within ±2^33, so the halvings are arithmetic shifts (floors).
  const int64_t c = int64_t{b.Left} + b.Right - 1;
  x0 = -((m - c) >> 1);  // ceil((c - m) / 2)
  x1 = ((c + m) >> 1) + 1;
  if (x0 >= x1) return false;
  return true;
}

Sweep::Sweep(Int128 ax_, Int128 ay_, Int128 bx_, Int128 by_) : ax(ax_), ay(ay_), bx(bx_), by(by_) {
  const Int128 k = Int128(1) << 30;
  narrow = ax > -k && ax < k && ay > -k && ay < k && bx > -k && bx < k && by > -k && by < k;
  const Int128 cr = ax * by - ay * bx, dot = ax * bx + ay * by;
  full = cr == 0 && dot > 0;
  if (ax == 0 && ay == 0) full = true;
  if (bx == 0 && by == 0) full = true;
  small = cr > 0;
}

TPoint RadialEnd(const TRect& b, int x, int y) {
  const double cx = (double(b.Left) + b.Right) / 2, cy = (double(b.Top) + b.Bottom) / 2;
  const double a = (double(b.Right) - b.Left) / 2, bb = (double(b.Bottom) - b.Top) / 2;
  const double vx = x - cx, vy = y - cy;
  const double k = std::sqrt((vx * vx) / (a * a) + (vy * vy) / (bb * bb));
  double px = cx, py = cy;
  if (k > 0) {
    px = cx + vx / k;
    py = cy + vy / k;
  }
  return TPoint{static_cast<int>(std::clamp(std::ceil(px - 0.5) - 1, double(b.Left), double(b.Right) - 1)),
                static_cast<int>(std::clamp(std::ceil(py - 0.5) - 1, double(b.Top), double(b.Bottom) - 1))};
}

int Sweep::Runs(int64_t vy, int64_t cx2, int64_t x0, int64_t x1, int64_t runs[4]) const {
  if (x0 >= x1) return 0;
  if (full) {
    runs[0] = x0;
    runs[1] = x1;
    return 1;
  }
  // With vx = 2x + 1 - cx2: a x v >= 0 is 2ay x <= ax vy + ay (cx2 - 1), and v x b >= 0 is
  // -2by x <= -(bx vy + by (cx2 - 1)). Each is a half-line of x.
  const Int128 k = Int128(cx2) - 1;
  int64_t l1, h1, l2, h2;
  HalfLine(2 * ay, ax * vy + ay * k, x0, x1, l1, h1);
  HalfLine(-2 * by, -(bx * vy + by * k), x0, x1, l2, h2);
  if (small) {
    const int64_t l = std::max(l1, l2), h = std::min(h1, h2);
    if (l >= h) return 0;
    runs[0] = l;
    runs[1] = h;
    return 1;
  }
  int n = 0;
  if (l1 >= h1) {
    l1 = l2;
    h1 = h2;
  } else if (l2 < h2) {
    if (l2 < l1) {
      std::swap(l1, l2);
      std::swap(h1, h2);
    }
    if (l2 <= h1) {  // overlapping or touching: one run
      h1 = std::max(h1, h2);
    } else {
      runs[0] = l1;
      runs[1] = h1;
      n = 1;
      l1 = l2;
      h1 = h2;
    }
  }
  if (l1 >= h1) return n;
  runs[2 * n] = l1;
  runs[2 * n + 1] = h1;
  return n + 1;
}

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

ColourRow::ColourRow(uint32_t bgr, int width, int bpp_) : bpp(bpp_) {
  const size_t n = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(bpp);
  bytes.resize(n);
  if (n == 0) return;
  for (size_t i = 0; i < static_cast<size_t>(bpp) && i < n; ++i) bytes[i] = static_cast<uint8_t>(bgr >> (8 * i));
  // Doubling copies: the pattern repeats every bpp bytes.
  for (size_t have = static_cast<size_t>(bpp); have < n; have *= 2)
    std::memcpy(bytes.data() + have, bytes.data(), std::min(have, n - have));
}

}  // namespace vrx::raster
