/*
 * Keeps a pixel set as one flat list of spans plus an index of where each row's spans begin.
 * Polygon filling and rectangle clipping feed spans through one builder, which merges touching
 * neighbours; its Finish sets the bounds, so it must run before the region is used. Queries go
 * through Row, which turns a y into a slice of the list. The index counts from the top row, so
 * moving a region leaves it unchanged.
 */
#include "framework/graphics/Region.h"

#include <algorithm>

#include "framework/graphics/RasterScan.h"

namespace vrx {

// Collects spans row by row (rows in increasing order, spans left to right) into a region.
class TRegionBuilder {
 public:
  explicit TRegionBuilder(TRegion& r) : r_(r) {
    r_.spans_.clear();
    r_.rowStart_.clear();
  }
  void Add(int y, int x0, int x1) {
    if (x0 >= x1) return;
    if (r_.rowStart_.empty()) {
      top_ = y;
      r_.rowStart_.push_back(0);
    }
    // Opens rows up to y, giving skipped rows an equal start and end so that they read as empty.
    // For a first span at y 5, rowStart_ grows from {0} to {0, 0}, and its last entry becomes 1
    // once the span is stored.
    while (top_ + static_cast<int64_t>(r_.rowStart_.size()) - 1 <= y)
      r_.rowStart_.push_back(static_cast<uint32_t>(r_.spans_.size()));
    // Extend the row's last span when they touch.
    if (r_.rowStart_[r_.rowStart_.size() - 2] < r_.spans_.size() && r_.spans_.back().X1 >= x0) {
      r_.spans_.back().X1 = std::max(r_.spans_.back().X1, x1);
    } else {
      r_.spans_.push_back({x0, x1});
    }
    r_.rowStart_.back() = static_cast<uint32_t>(r_.spans_.size());
    left_ = std::min(left_, x0);
    right_ = std::max(right_, x1);
    bottom_ = y + 1;
  }
  void Finish() {
    if (r_.rowStart_.empty()) {
      r_ = TRegion();
      return;
    }
    r_.rowStart_.resize(static_cast<size_t>(bottom_ - top_) + 1);
    r_.bounds_ = TRect{left_, top_, right_, bottom_};
  }

 private:
  TRegion& r_;
  int top_ = 0, bottom_ = 0;
  int left_ = INT32_MAX, right_ = INT32_MIN;
};

TRegion TRegion::FromRect(const TRect& rect) {
  TRegion r;
  if (rect.IsEmpty()) return r;
  r.bounds_ = rect;
  const size_t rows = static_cast<size_t>(int64_t{rect.Bottom} - rect.Top);
  r.rowStart_.resize(rows + 1);
  for (size_t i = 0; i <= rows; ++i) r.rowStart_[i] = static_cast<uint32_t>(i);
  r.spans_.assign(rows, Span{rect.Left, rect.Right});
  return r;
}

TRegion TRegion::FromPolygon(std::span<const TPoint> points, const TRect& limit) {
  constexpr int kReach = 1 << 20;
  const TRect bound = limit.IsEmpty() ? TRect{-kReach, -kReach, kReach, kReach} : limit;
  TRegion r;
  TRegionBuilder b(r);
  raster::ScanPolygon(points, bound, [&b](int y, int x0, int x1) { b.Add(y, x0, x1); });
  b.Finish();
  return r;
}

std::span<const TRegion::Span> TRegion::Row(int y) const {
  if (y < bounds_.Top || y >= bounds_.Bottom) return {};
  const size_t i = static_cast<size_t>(int64_t{y} - bounds_.Top);
  return std::span<const Span>(spans_.data() + rowStart_[i], rowStart_[i + 1] - rowStart_[i]);
}

bool TRegion::Contains(int x, int y) const {
  for (const Span& s : Row(y)) {
    if (x < s.X0) return false;
    if (x < s.X1) return true;
  }
  return false;
}

TRegion TRegion::Intersect(const TRect& rect) const {
  TRegion r;
  TRegionBuilder b(r);
  // Spans clipped to nothing reach Add with x0 >= x1 and are dropped there, so rows that lose all
  // their pixels at the top or bottom do not count towards the new bounds.
  const int y0 = std::max(rect.Top, bounds_.Top), y1 = std::min(rect.Bottom, bounds_.Bottom);
  for (int y = y0; y < y1; ++y)
    for (const Span& s : Row(y)) b.Add(y, std::max(s.X0, rect.Left), std::min(s.X1, rect.Right));
  b.Finish();
  return r;
}

void TRegion::Offset(int dx, int dy) {
  if (IsEmpty()) return;
  for (Span& s : spans_) {
    s.X0 += dx;
    s.X1 += dx;
  }
  bounds_ = TRect{bounds_.Left + dx, bounds_.Top + dy, bounds_.Right + dx, bounds_.Bottom + dy};
}

bool operator==(const TRegion& a, const TRegion& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
  if (!(a.bounds_ == b.bounds_)) return false;
  for (int y = a.bounds_.Top; y < a.bounds_.Bottom; ++y) {
    // Comparing span by span is enough because touching spans were merged when the rows were
    // built.
    auto ra = a.Row(y), rb = b.Row(y);
    if (ra.size() != rb.size()) return false;
    for (size_t i = 0; i < ra.size(); ++i)
      if (ra[i].X0 != rb[i].X0 || ra[i].X1 != rb[i].X1) return false;
  }
  return true;
}

}  // namespace vrx
