#include "charttypes/VRXChartPieLabels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "charttypes/VRXChartCTCircular.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"

namespace vrx::piechart {

std::vector<TSlice> Slices(const TVRXChartData& data, int col, double otherShare) {
  std::vector<TSlice> slices;
  const TSliceTotal total(data, col);
  if (total.Empty()) return slices;
  const int rows = data.GetRowCount();
  size_t below = 0;
  for (int i = 0; i < rows; ++i) {
    const double v = SliceValue(data, col, i);
    if (!(v > 0)) continue;
    const TSlice slice{i, v, total.Fraction(v)};
    below += slice.fraction * 100 < otherShare;
    slices.push_back(slice);
  }
  // One slice alone keeps its name, and "Other" never takes the whole pie: a pie of 1,000
  // equal slices under a 2 % share would read "Other 100 %" and show nothing of the data.
  if (below < 2 || below == slices.size()) return slices;
  TSlice other{kOtherRow, 0, 0};
  std::erase_if(slices, [&](const TSlice& s) {
    if (!(s.fraction * 100 < otherShare)) return false;
    other.value += s.value;
    other.fraction += s.fraction;
    return true;
  });
  slices.push_back(other);
  return slices;
}

// ---- Label placement ----

namespace {

struct Item {
  size_t index;     // into the requests
  double want;      // the wanted top of the box
  double angle;     // the slice's middle
  int width, height;
  double weight;
};

// Tops for the boxes of `items` (in this order, kBoxGap apart) each as near its wanted top as
// can be in the least squares (adjacent violators pooled), inside lo .. hi. False when their
// heights do not fit.
bool Spread(const std::vector<Item>& items, int lo, int hi, std::vector<int>& tops) {
  const size_t n = items.size();
  tops.assign(n, 0);
  if (n == 0) return true;
  // The offset of each box below the first when all stand packed.
  std::vector<int64_t> offset(n, 0);
  for (size_t i = 1; i < n; ++i) offset[i] = offset[i - 1] + items[i - 1].height + kBoxGap;
  const int64_t packed = offset[n - 1] + items[n - 1].height;
  if (packed > int64_t{hi} - lo) return false;
  // Pooled means of want - offset, kept non-decreasing.
  struct Block {
    double sum;
    size_t count;
    double Mean() const { return sum / static_cast<double>(count); }
  };
  std::vector<Block> blocks;
  for (size_t i = 0; i < n; ++i) {
    blocks.push_back({items[i].want - static_cast<double>(offset[i]), 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].Mean() > blocks.back().Mean()) {
      const Block last = blocks.back();
      blocks.pop_back();
      blocks.back().sum += last.sum;
      blocks.back().count += last.count;
    }
  }
  const double first = lo, last = static_cast<double>(int64_t{hi} - packed);
  size_t i = 0;
  for (const Block& b : blocks) {
    const double u = std::clamp(b.Mean(), first, last);
    for (size_t k = 0; k < b.count; ++k, ++i)
      tops[i] = static_cast<int>(std::llround(u + static_cast<double>(offset[i])));
  }
  // Rounding may bring neighbours a pixel too near or past an end: packed forwards, then back.
  for (size_t k = 0; k < n; ++k) {
    int64_t t = std::max<int64_t>(tops[k], lo);
    if (k > 0) t = std::max<int64_t>(t, int64_t{tops[k - 1]} + items[k - 1].height + kBoxGap);
    tops[k] = static_cast<int>(t);
  }
  for (size_t k = n; k-- > 0;) {
    int64_t t = std::min<int64_t>(tops[k], int64_t{hi} - items[k].height);
    if (k + 1 < n) t = std::min<int64_t>(t, int64_t{tops[k + 1]} - kBoxGap - items[k].height);
    tops[k] = static_cast<int>(t);
  }
  return true;
}

bool WantsRight(double angle) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360.0;
  return a < 180.0;
}

TPoint Pt(double x, double y) { return TPoint{RoundToInt(x), RoundToInt(y)}; }

}  // namespace

namespace {

// Lays out one side's labels (right: dir 1, left: -1) about the ring of radii (rxl, ryl);
// returns whether they were stacked.
bool LayOutSide(std::vector<Item>& items, double dir, const TRect& bounds, double cx, double cy, double rxl,
                double ryl, std::vector<TLabelPlace>& places) {
  for (Item& it : items) it.want = cy + CosDeg(it.angle) * ryl - it.height / 2.0;
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.want < b.want; });
  // Along the circle.
  std::vector<int> tops;
  bool along = Spread(items, bounds.Top, bounds.Bottom, tops);
  for (size_t k = 0; along && k < items.size(); ++k) {
    const double centre = tops[k] + items[k].height / 2.0;
    along = std::abs(tops[k] - items[k].want) <= items[k].height + kBoxGap &&
            std::abs(centre - cy) <= ryl + items[k].height;
  }
  if (along) {
    for (size_t k = 0; k < items.size(); ++k) {
      const Item& it = items[k];
      const int centre = tops[k] + it.height / 2;
      const double dy = (centre - cy) / ryl;
      const double ax = cx + dir * rxl * std::sqrt(std::max(0.0, 1 - dy * dy));
      int left = dir > 0 ? static_cast<int>(std::ceil(ax)) + kBoxPad
                         : static_cast<int>(std::floor(ax)) - kBoxPad - it.width;
      left = std::clamp(left, bounds.Left, bounds.Right - it.width);
      TLabelPlace& p = places[it.index];
      p = TLabelPlace{};
      p.shown = true;
      p.box = TRect{left, tops[k], left + it.width, tops[k] + it.height};
      p.leader = {Pt(ax, centre), TPoint{dir > 0 ? left : left + it.width - 1, centre}};
    }
    return false;
  }
  // Stacked in a column: the heaviest that fit, then in their order again.
  std::vector<size_t> byWeight(items.size());
  std::iota(byWeight.begin(), byWeight.end(), size_t{0});
  std::stable_sort(byWeight.begin(), byWeight.end(),
                   [&](size_t a, size_t b) { return items[a].weight > items[b].weight; });
  std::vector<bool> keep(items.size(), false);
  int64_t used = 0;
  const int64_t height = int64_t{bounds.Bottom} - bounds.Top;
  for (size_t k : byWeight) {
    const int64_t more = items[k].height + (used > 0 ? kBoxGap : 0);
    if (used + more > height) continue;
    used += more;
    keep[k] = true;
  }
  std::vector<Item> kept;
  for (size_t k = 0; k < items.size(); ++k) {
    places[items[k].index] = TLabelPlace{};
    if (keep[k]) kept.push_back(items[k]);
  }
  Spread(kept, bounds.Top, bounds.Bottom, tops);
  const double ringSide = cx + dir * rxl;
  const int column =
      dir > 0 ? static_cast<int>(std::ceil(ringSide)) + kGutter : static_cast<int>(std::floor(ringSide)) - kGutter;
  for (size_t k = 0; k < kept.size(); ++k) {
    const Item& it = kept[k];
    const int centre = tops[k] + it.height / 2;
    int left = dir > 0 ? column + kBoxPad : column - kBoxPad - it.width;
    left = std::clamp(left, bounds.Left, bounds.Right - it.width);
    TLabelPlace& p = places[it.index];
    p.shown = true;
    p.stacked = true;
    p.box = TRect{left, tops[k], left + it.width, tops[k] + it.height};
    const TPoint onRing = Pt(cx + SinDeg(it.angle) * rxl, cy + CosDeg(it.angle) * ryl);
    p.leader = {onRing, TPoint{RoundToInt(ringSide), onRing.Y}, TPoint{column, centre},
                TPoint{dir > 0 ? left : left + it.width - 1, centre}};
  }
  return true;
}

}  // namespace

TLabelLayout LayOutLabels(const std::vector<TLabelRequest>& labels, const TRect& bounds, double cx, double cy,
                          double rx, double ry) {
  TLabelLayout out;
  out.places.resize(labels.size());
  if (labels.empty() || !(rx > 0) || !(ry > 0) || bounds.Right <= bounds.Left || bounds.Bottom <= bounds.Top)
    return out;
  const double room[2] = {static_cast<double>(bounds.Right) - cx, cx - static_cast<double>(bounds.Left)};
  // What a label needs beside the pie but its width: along the circle, and in a column.
  constexpr double kAlong = kRingReach + kBoxPad, kStacked = kAlong + kGutter;
  std::vector<Item> sides[2];
  int tallest = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const TLabelRequest& l = labels[i];
    const int s = WantsRight(l.angle) ? 0 : 1;
    if (l.width <= 0 || l.height <= 0 || l.width > room[s] - kStacked - kMinScale * rx) continue;
    sides[s].push_back({i, 0, l.angle, l.width, l.height, l.weight});
    tallest = std::max(tallest, l.height);
  }
  int widest[2] = {0, 0};
  for (int s = 0; s < 2; ++s)
    for (const Item& it : sides[s]) widest[s] = std::max(widest[s], it.width);
  const double vertical = std::min(cy - bounds.Top, static_cast<double>(bounds.Bottom) - cy);
  // The scale first leaves room along the circle; a side that must stack asks for its gutter
  // too, and the sides are laid out again (at most twice more: a side only ever starts to stack).
  bool stacked[2] = {false, false};
  for (;;) {
    double scale = 1;
    for (int s = 0; s < 2; ++s)
      if (!sides[s].empty()) scale = std::min(scale, (room[s] - (stacked[s] ? kStacked : kAlong) - widest[s]) / rx);
    if (tallest > 0) scale = std::min(scale, (vertical - kRingReach - tallest / 2.0) / ry);
    scale = std::clamp(scale, kMinScale, 1.0);
    out.scale = scale;
    const double rxl = rx * scale + kRingReach, ryl = ry * scale + kRingReach;
    bool again = false;
    for (int s = 0; s < 2; ++s) {
      const bool now = LayOutSide(sides[s], s == 0 ? 1 : -1, bounds, cx, cy, rxl, ryl, out.places);
      again = again || (now && !stacked[s]);
      stacked[s] = stacked[s] || now;
    }
    if (!again) return out;
  }
}

}  // namespace vrx::piechart
