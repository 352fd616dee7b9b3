/*
 * Records the elements of one drawing as simple shapes and point runs, then answers which of them
 * lies under a given pixel. The Add methods first ask Accepts whether the canvas counts, reduce
 * what they get to rectangles, quadrilaterals, bands or wedges, and pass these to Push, while
 * point runs and plot parts go into lists of their own. Find moves the point into plot coordinates
 * and tries the shapes through a grid, then the runs, then the plot parts. BuildGrid runs inside
 * the first Find after a shape was added, so recording stays cheap. Clear must come before each
 * new drawing, or the old elements keep answering.
 */
#include "control/VRXHitTest.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "appearance/VRXChartUtilsSolid.h"
#include "framework/core/Math.h"

namespace vrx {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The grid's limits: a question looks at one cell, a build touches each shape's cells.
constexpr int kMaxCellsAcross = 4096;
constexpr int64_t kMaxCells = 1 << 16;
// Lower limit for the cell width and height that BuildGrid first works out, since a finer grid
// than the pixels asked about gains nothing.
constexpr float kMinCell = 1.0f;

// Geometry is kept as float to keep the shapes small; whole pixel coordinates up to 16777216
// survive the conversion exactly.
float F(double v) { return static_cast<float>(v); }

}  // namespace

// Forgets shapes, runs, parts and the chosen canvas, but leaves the origin as it was set.
void TVRXHitMap::Clear() {
  canvas_ = nullptr;
  anyCanvas_ = false;
  shapes_.clear();
  runCount_ = 0;  // the runs' storage is kept for the next drawing's points
  parts_.clear();
  gridBuilt_ = false;
  cellStart_.clear();
  cellItems_.clear();
}

// The first canvas that is not null claims the map until Clear, and a different one is refused
// from then on. Null passes without claiming anything, which lets the composite Add methods check
// their canvas once and then record their pieces with null.
bool TVRXHitMap::Accepts(const TCanvas* canvas) {
  if (canvas == nullptr) return true;
  if (!anyCanvas_) {
    anyCanvas_ = true;
    canvas_ = canvas;
  }
  return canvas == canvas_;
}

// Every shape enters here, because a grid built earlier would not list the new one. Runs and plot
// parts are not in the grid and need no rebuild.
void TVRXHitMap::Push(const TShape& s) {
  shapes_.push_back(s);
  gridBuilt_ = false;
}

// The sides may come in either order, for example a bar that grows left from its base; they are
// sorted so that the containment test can rely on left <= right and top <= bottom.
void TVRXHitMap::AddRect(const TCanvas* canvas, int series, int category, double value, int left, int top,
                         int right, int bottom) {
  if (!Accepts(canvas)) return;
  const float l = F(std::min(left, right)), r = F(std::max(left, right));
  const float t = F(std::min(top, bottom)), b = F(std::max(top, bottom));
  Push(TShape{kRect, series, category, value, {l, t, r, b, 0, 0, 0, 0}, {l, t, r, b}});
}

void TVRXHitMap::AddQuad(const TCanvas* canvas, int series, int category, double value,
                         const TPoint (&c)[4]) {
  if (!Accepts(canvas)) return;
  TShape s{kQuad, series, category, value, {}, {}};
  // The box starts inside out, so the first corner sets all four sides. The corners are pixels
  // that belong to the face, so right and bottom go one further to be exclusive: corners from X 10
  // to 19 give a box from 10 to 20.
  float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
  for (int i = 0; i < 4; ++i) {
    s.g[2 * i] = F(c[i].X);
    s.g[2 * i + 1] = F(c[i].Y);
    l = std::min(l, s.g[2 * i]);
    r = std::max(r, s.g[2 * i] + 1);
    t = std::min(t, s.g[2 * i + 1]);
    b = std::max(b, s.g[2 * i + 1] + 1);
  }
  s.box[0] = l, s.box[1] = t, s.box[2] = r, s.box[3] = b;
  Push(s);
}

// The three faces carry the same series and category, so a hit on any of them gives the same
// answer. With front (10, 5, 19, 30) and depth 4, the front covers X 10 to 20 and Y 5 to 31,
// exclusive at the end, and the top face runs (10, 5), (19, 5), (23, 1), (14, 1).
void TVRXHitMap::AddBox(const TCanvas* canvas, int series, int category, double value, const TRect& front,
                        int depth) {
  if (!Accepts(canvas)) return;
  const int l = std::min(front.Left, front.Right), r = std::max(front.Left, front.Right);
  const int t = std::min(front.Top, front.Bottom), b = std::max(front.Top, front.Bottom);
  // Saturating: a box at the int limit (extreme margins) is recorded where it is clipped to.
  AddRect(nullptr, series, category, value, l, t, SaturatingAdd(r, 1), SaturatingAdd(b, 1));
  // Without depth the element is its front face alone.
  if (depth <= 0) return;
  const int rd = SaturatingAdd(r, depth), ld = SaturatingAdd(l, depth);
  const int td = SaturatingSub(t, depth), bd = SaturatingSub(b, depth);
  const TPoint top[4] = {{l, t}, {r, t}, {rd, td}, {ld, td}};
  AddQuad(nullptr, series, category, value, top);
  const TPoint right[4] = {{r, t}, {rd, td}, {rd, bd}, {r, b}};
  AddQuad(nullptr, series, category, value, right);
}

void TVRXHitMap::AddBand(const TCanvas* canvas, int series, int category, double value, int x0, int x1,
                         int top0, int top1, int bottom0, int bottom1) {
  if (!Accepts(canvas)) return;
  // Top and bottom are swapped along with X, so each height stays with its own end; Contains
  // divides by x1 - x0 and expects it not to be negative.
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(top0, top1);
    std::swap(bottom0, bottom1);
  }
  TShape s{kBand, series, category, value, {F(x0), F(x1), F(top0), F(top1), F(bottom0), F(bottom1), 0, 0},
           {}};
  s.box[0] = F(x0);
  s.box[2] = F(x1) + 1;
  s.box[1] = F(std::min({top0, top1, bottom0, bottom1}));
  s.box[3] = F(std::max({top0, top1, bottom0, bottom1})) + 1;
  Push(s);
}

// Written as !(rx > 0), the test turns away NaN radii as well as zero and negative ones, which
// Contains would otherwise divide by. The box is that of the whole ellipse, whatever the sweep, so
// the angle is left to Contains.
void TVRXHitMap::AddWedge(const TCanvas* canvas, int series, int category, double value, double cx, double cy,
                          double rx, double ry, double inner, double from, double sweep) {
  if (!Accepts(canvas) || !(rx > 0) || !(ry > 0)) return;
  // Brings the start angle into one turn, -90 becoming 270, because Contains corrects a difference
  // by a single turn only.
  double a = std::fmod(from, 360.0);
  if (a < 0) a += 360.0;
  Push(TShape{kWedge,
              series,
              category,
              value,
              {F(cx), F(cy), F(rx), F(ry), F(inner), F(a), F(sweep), 0},
              {F(cx - rx), F(cy - ry), F(cx + rx + 1), F(cy + ry + 1)}});
}

void TVRXHitMap::AddPointRun(const TCanvas* canvas, int series, std::span<const TPoint> points, int radius) {
  if (!Accepts(canvas) || points.empty()) return;
  // Slots left from an earlier drawing are reused before the list grows, so their point storage is
  // not allocated again.
  if (runCount_ == runs_.size()) runs_.emplace_back();
  TPointRun& run = runs_[runCount_++];
  run.series = series;
  run.radius = std::max(radius, 0);
  run.points.assign(points.begin(), points.end());
}

void TVRXHitMap::AddAreaRun(const TCanvas* canvas, int series, std::span<const TPoint> points, int baseY,
                            int perCategory) {
  if (!Accepts(canvas)) return;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (size_t j = 0; j + 1 < points.size(); ++j) {
    const TPoint a = points[j], b = points[j + 1];
    if (perCategory > 1) {
      // Rounds the stretch's middle to the nearest category. With perCategory 4, stretches 0 and 1
      // give (1 + 4) / 8 = 0 and (3 + 4) / 8 = 0, stretches 2 to 5 give 1, and stretch 6 gives 17
      // / 8 = 2. With an odd count the middle stretch goes to the later category.
      const int category =
          static_cast<int>((2 * j + 1 + perCategory) / (2 * static_cast<size_t>(perCategory)));
      AddBand(nullptr, series, category, nan, a.X, b.X, a.Y, b.Y, baseY, baseY);
      continue;
    }
    // The sum is formed in 64 bits, since two large int coordinates could overflow.
    const int mx = static_cast<int>((int64_t{a.X} + b.X) / 2);
    // The height is taken at the rounded mx, not halfway between the two heights, so both halves
    // stay on the line: from (0, 0) to (3, 30), mx is 1 and my is 10, not 15. A vertical stretch
    // has no slope to divide by and uses a.Y.
    const int my = b.X == a.X ? a.Y
                              : static_cast<int>(a.Y + (static_cast<double>(b.Y) - a.Y) * (static_cast<double>(mx) - a.X) /
                                                           (static_cast<double>(b.X) - a.X));
    AddBand(nullptr, series, static_cast<int>(j), nan, a.X, mx, a.Y, my, baseY, baseY);
    AddBand(nullptr, series, static_cast<int>(j + 1), nan, mx, b.X, my, b.Y, baseY, baseY);
  }
}

// A single point has no stretches but still gets both end faces.
void TVRXHitMap::AddRunTop(const TCanvas* canvas, int series, std::span<const TPoint> points, int depth,
                           int left, int right, int baseY, int perCategory) {
  if (!Accepts(canvas) || depth <= 0 || points.empty()) return;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto back = [depth](TPoint p) { return TPoint{SaturatingAdd(p.X, depth), SaturatingSub(p.Y, depth)}; };
  for (size_t j = 0; j + 1 < points.size(); ++j) {
    const TPoint a = points[j], b = points[j + 1];
    if (perCategory > 1) {
      const int category =
          static_cast<int>((2 * j + 1 + perCategory) / (2 * static_cast<size_t>(perCategory)));
      const TPoint face[4] = {a, b, back(b), back(a)};
      AddQuad(nullptr, series, category, nan, face);
      continue;
    }
    const TPoint m{static_cast<int>((int64_t{a.X} + b.X) / 2), static_cast<int>((int64_t{a.Y} + b.Y) / 2)};
    const TPoint first[4] = {a, m, back(m), back(a)};
    AddQuad(nullptr, series, static_cast<int>(j), nan, first);
    const TPoint second[4] = {m, b, back(b), back(m)};
    AddQuad(nullptr, series, static_cast<int>(j + 1), nan, second);
  }
  const TPoint first = points.front(), last = points.back();
  const TPoint start{left, baseY}, end{right, baseY};
  const TPoint leftEnd[4] = {start, first, back(first), back(start)};
  AddQuad(nullptr, series, 0, nan, leftEnd);
  const TPoint rightEnd[4] = {last, end, back(end), back(last)};
  const size_t per = static_cast<size_t>(std::max(perCategory, 1));
  // The last point's category is the number of stretches divided by `per`, rounded up: 9 points
  // with 4 stretches per category give 11 / 4 = 2. A single point gives 0.
  AddQuad(nullptr, series, static_cast<int>((points.size() - 1 + per - 1) / per), nan, rightEnd);
}

// Fewer than two points, or no steps, leave nothing to interpolate, and the points come back
// unchanged.
std::vector<TPoint> SplineOutline(std::span<const TPoint> points, int steps, double tension) {
  std::vector<TPoint> out;
  const size_t n = points.size();
  if (n < 2 || steps < 1) return std::vector<TPoint>(points.begin(), points.end());
  out.reserve((n - 1) * static_cast<size_t>(steps) + 1);
  for (size_t j = 0; j + 1 < n; ++j) {
    // The first and last stretch lack an outer neighbour, so their own end point stands in for it.
    const TPoint a = points[j > 0 ? j - 1 : 0], b = points[j], c = points[j + 1],
                 e = points[std::min(j + 2, n - 1)];
    const double t1x = HermitSplineTangent(a.X, c.X, tension), t1y = HermitSplineTangent(a.Y, c.Y, tension);
    const double t2x = HermitSplineTangent(b.X, e.X, tension), t2y = HermitSplineTangent(b.Y, e.Y, tension);
    // Later stretches skip step 0, the joint the stretch before already ended on; doubled points
    // would shift the stretch count AddAreaRun and AddRunTop derive categories from. Three points
    // with 4 steps give 5 + 4 = 9.
    for (int i = j == 0 ? 0 : 1; i <= steps; ++i)
      out.push_back(TPoint{RoundToInt(HermitSplineCoord(b.X, c.X, t1x, t2x, static_cast<size_t>(i), steps)),
                           RoundToInt(HermitSplineCoord(b.Y, c.Y, t1y, t2y, static_cast<size_t>(i), steps))});
  }
  return out;
}

// The X order AddPointRun asks for applies here too. The swap leaves the slot's former points in
// the caller's vector, so its content must not be used afterwards.
void TVRXHitMap::AdoptPointRun(int series, std::vector<TPoint>&& points, int radius) {
  if (points.empty()) return;
  if (runCount_ == runs_.size()) runs_.emplace_back();
  TPointRun& run = runs_[runCount_++];
  run.series = series;
  run.radius = std::max(radius, 0);
  run.points.swap(points);
}

// Empty or inverted rectangles are dropped, as no pixel could lie in them.
void TVRXHitMap::AddPlotPart(TVRXHitPart part, const TRect& r) {
  if (r.Right > r.Left && r.Bottom > r.Top) parts_.push_back(TPlotPart{part, r});
}

size_t TVRXHitMap::PointCount() const {
  size_t n = 0;
  for (size_t k = 0; k < runCount_; ++k) n += runs_[k].points.size();
  return n;
}

// Expects a point already inside the shape's box, as Find makes sure: a quadrilateral shrunk to
// one point, for instance, has only zero cross products and would accept every point.
bool TVRXHitMap::Contains(const TShape& s, double px, double py) {
  // Rectangles cover whole pixels; the other shapes are asked at the pixel's centre.
  const double x = px + 0.5, y = py + 0.5;
  switch (s.kind) {
    case kRect:
      return px >= s.g[0] && px < s.g[2] && py >= s.g[1] && py < s.g[3];
    case kQuad: {
      // For a convex outline the point is inside when it lies on the same side of all four edges.
      // Either winding works, because only a mix of signs rejects, and a zero, on the edge itself,
      // counts as inside.
      bool pos = false, neg = false;
      for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double ax = s.g[2 * i], ay = s.g[2 * i + 1];
        const double bx = s.g[2 * j], by = s.g[2 * j + 1];
        // The outline's pixels belong to the face: the corners are pixel centres.
        const double cross = (bx - ax) * (y - 0.5 - ay) - (by - ay) * (x - 0.5 - ax);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
      }
      return !(pos && neg);
    }
    case kBand: {
      const double x0 = s.g[0], x1 = s.g[1];
      if (x < x0 || x > x1 + 1) return false;
      // Position along the band from 0 to 1, used to interpolate both edges. A band of a single
      // column has no length to divide by and takes its left heights.
      const double t = x1 > x0 ? std::clamp((x - 0.5 - x0) / (x1 - x0), 0.0, 1.0) : 0.0;
      const double top = s.g[2] + t * (s.g[3] - s.g[2]);
      const double bottom = s.g[4] + t * (s.g[5] - s.g[4]);
      // The edges are ordered here because an area may hang below its base row as well as stand
      // above it.
      return y >= std::min(top, bottom) && y <= std::max(top, bottom) + 1;
    }
    case kWedge: {
      // Dividing by the radii turns the ellipse into a unit circle, so `inner` and the outer edge
      // compare directly with rho.
      const double dx = (x - s.g[0]) / s.g[2], dy = (y - s.g[1]) / s.g[3];
      const double rho = std::sqrt(dx * dx + dy * dy);
      if (rho > 1 || rho < s.g[4]) return false;
      if (s.g[6] >= 360) return true;
      // The arguments are dx, dy rather than the usual dy, dx, which puts 0 degrees straight down
      // and lets angles grow toward the right.
      double a = std::atan2(dx, dy) * 180 / kPi;
      if (a < 0) a += 360;
      double d = a - s.g[5];
      // Carries a slice across the 0 degree mark: from 350 over 20 degrees, a point at 5 gives
      // -345, then 15, and is a hit.
      if (d < 0) d += 360;
      return d <= s.g[6];
    }
  }
  return false;
}

// An empty map also counts as built; its cols_ of 0 tells Find to skip the grid.
void TVRXHitMap::BuildGrid() const {
  gridBuilt_ = true;
  cellStart_.clear();
  cellItems_.clear();
  cols_ = rows_ = 0;
  if (shapes_.empty()) return;
  float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
  for (const TShape& s : shapes_) {
    l = std::min(l, s.box[0]);
    t = std::min(t, s.box[1]);
    r = std::max(r, s.box[2]);
    b = std::max(b, s.box[3]);
  }
  gx0_ = l;
  gy0_ = t;
  // About one cell per shape, shaped like the average shape: a shape then covers a few cells
  // and a cell holds a few shapes, whether they are many thin columns or a few wide bars.
  double sumW = 0, sumH = 0;
  for (const TShape& s : shapes_) {
    sumW += s.box[2] - s.box[0];
    sumH += s.box[3] - s.box[1];
  }
  const double n = static_cast<double>(shapes_.size());
  const double avgW = std::max(1.0, sumW / n), avgH = std::max(1.0, sumH / n);
  const double w = std::max(1.0f, r - l), h = std::max(1.0f, b - t);
  const double target = std::clamp(n, 1.0, static_cast<double>(kMaxCells));
  // Solves cw * ch * target = w * h with ch / cw = avgH / avgW. For 100 columns of 8 by 200 over
  // 1000 by 400, cw is the root of 160, about 12.6, and ch about 316, which makes 80 by 2 cells.
  double cw = std::sqrt(w * h * avgW / (avgH * target));
  cw = std::max(cw, static_cast<double>(kMinCell));
  double ch = std::max(cw * avgH / avgW, static_cast<double>(kMinCell));
  cols_ = std::clamp(static_cast<int>(std::ceil(w / cw)), 1, kMaxCellsAcross);
  rows_ = std::clamp(static_cast<int>(std::ceil(h / ch)), 1, kMaxCellsAcross);
  // Halves the longer side until the total fits: 4096 by 64 goes to 2048 and then to 1024 by 64,
  // exactly 65536.
  while (static_cast<int64_t>(cols_) * rows_ > kMaxCells) {
    if (cols_ > rows_)
      cols_ = (cols_ + 1) / 2;
    else
      rows_ = (rows_ + 1) / 2;
  }
  // Taken again from the final counts, so that the cells cover the whole extent after rounding and
  // halving.
  cellW_ = static_cast<float>(w / cols_);
  cellH_ = static_cast<float>(h / rows_);
  // The clamp puts a box that ends on the grid's far edge into the last cell. Right and bottom are
  // exclusive yet their cell is included, which can list a shape once too often but never leaves
  // it out.
  auto span = [&](const TShape& s, int& c0, int& c1, int& r0, int& r1) {
    c0 = std::clamp(static_cast<int>((s.box[0] - gx0_) / cellW_), 0, cols_ - 1);
    c1 = std::clamp(static_cast<int>((s.box[2] - gx0_) / cellW_), 0, cols_ - 1);
    r0 = std::clamp(static_cast<int>((s.box[1] - gy0_) / cellH_), 0, rows_ - 1);
    r1 = std::clamp(static_cast<int>((s.box[3] - gy0_) / cellH_), 0, rows_ - 1);
  };
  // Counted first, then filled in recording order: each cell's list is ascending.
  const size_t cells = static_cast<size_t>(cols_) * rows_;
  // One entry more than there are cells, with each count stored one place later, so the running
  // sum yields the start offsets: counts 2, 0, 3 become 0, 2, 2, 5, and cell k ends where cell k +
  // 1 begins.
  cellStart_.assign(cells + 1, 0);
  int c0, c1, r0, r1;
  for (const TShape& s : shapes_) {
    span(s, c0, c1, r0, r1);
    for (int j = r0; j <= r1; ++j)
      for (int i = c0; i <= c1; ++i) ++cellStart_[static_cast<size_t>(j) * cols_ + i + 1];
  }
  for (size_t k = 0; k < cells; ++k) cellStart_[k + 1] += cellStart_[k];
  cellItems_.resize(cellStart_[cells]);
  // Write positions are a copy, as cellStart_ must keep the starts for Find.
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (uint32_t n = 0; n < shapes_.size(); ++n) {
    span(shapes_[n], c0, c1, r0, r1);
    for (int j = r0; j <= r1; ++j)
      for (int i = c0; i <= c1; ++i) cellItems_[fill[static_cast<size_t>(j) * cols_ + i]++] = n;
  }
}

TVRXHitTestResult TVRXHitMap::Find(int x, int y) const {
  TVRXHitTestResult result;
  const double px = static_cast<double>(x) - originX_;
  const double py = static_cast<double>(y) - originY_;
  if (!gridBuilt_) BuildGrid();
  if (cols_ > 0) {
    const double fi = std::floor((px - gx0_) / cellW_), fj = std::floor((py - gy0_) / cellH_);
    // Checked as doubles before any cast, so a point far outside the grid cannot overflow an
    // index.
    if (fi >= 0 && fj >= 0 && fi < cols_ && fj < rows_) {
      const size_t cell = static_cast<size_t>(fj) * cols_ + static_cast<size_t>(fi);
      // The shape drawn last lies on top.
      for (uint32_t k = cellStart_[cell + 1]; k > cellStart_[cell]; --k) {
        const TShape& s = shapes_[cellItems_[k - 1]];
        // A cell also lists shapes that only touch it, so the box sorts out most misses before the
        // exact test.
        if (px < s.box[0] || px >= s.box[2] || py < s.box[1] || py >= s.box[3]) continue;
        if (!Contains(s, px, py)) continue;
        result.part = hpElement;
        result.series = s.series;
        result.category = s.category;
        result.value = s.value;
        return result;
      }
    }
  }
  // The nearest point of any run within its radius; a later run wins a tie.
  int64_t best = std::numeric_limits<int64_t>::max();
  const int64_t ix = int64_t{x} - originX_, iy = int64_t{y} - originY_;
  for (size_t k = 0; k < runCount_; ++k) {
    const TPointRun& run = runs_[k];
    const std::vector<TPoint>& p = run.points;
    // Skips to the first point that can be within the radius; this is why X must not decrease
    // along a run.
    auto first = std::lower_bound(p.begin(), p.end(), ix - run.radius,
                                  [](const TPoint& a, int64_t v) { return a.X < v; });
    const int64_t r2 = int64_t{run.radius} * run.radius;
    for (auto it = first; it != p.end() && it->X <= ix + run.radius; ++it) {
      const int64_t dx = it->X - ix, dy = it->Y - iy;
      const int64_t d2 = dx * dx + dy * dy;
      // An equal distance is not skipped, so within a run the later point wins too: halfway
      // between points at X 10 and 14 of the same height, the second one answers.
      if (d2 > r2 || d2 > best) continue;
      best = d2;
      result.part = hpElement;
      result.series = run.series;
      result.category = static_cast<int>(it - p.begin());
      result.value = std::numeric_limits<double>::quiet_NaN();  // the table's, read by the chart
    }
  }
  if (result.part == hpElement) return result;
  // Searched backward, so where parts overlap the one added last answers.
  for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
    if (px >= it->r.Left && px < it->r.Right && py >= it->r.Top && py < it->r.Bottom) {
      result.part = it->part;
      return result;
    }
  return result;
}

}  // namespace vrx
