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

// Each label's extent, asked for once, and the narrowest and widest of them.
struct TExtents {
  std::vector<double> extents;
  double narrowest = HUGE_VAL, widest = 0;
};

TExtents Measure(int64_t count, const std::function<double(int64_t)>& extent) {
  TExtents m;
  m.extents.resize(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const double e = std::max(0.0, extent(i));
    m.extents[static_cast<size_t>(i)] = e;
    m.narrowest = std::min(m.narrowest, e);
    m.widest = std::max(m.widest, e);
  }
  return m;
}

// The stride after k among 1 .. 5, then 10, 20, 25 and 50 times the powers of ten.
int64_t NextRoundStride(int64_t k) {
  if (k < 5) return k + 1;
  int64_t p = 1;
  while (p <= INT64_MAX / 10 && p * 10 <= k) p *= 10;
  // k lies in [p, 10 p): the round strides there are p (from 10 on), 2 p, 2.5 p and 5 p.
  for (const int64_t r : {2 * p, p >= 10 ? p / 2 * 5 : 2 * p, 5 * p})
    if (r > k) return r;
  return p <= INT64_MAX / 10 ? 10 * p : INT64_MAX;
}

}  // namespace

int64_t CategoryLabelStride(int64_t count, const std::function<double(int64_t)>& extent, double pitch) {
  if (count <= 1) return 1;
  if (!(pitch > 0) || !std::isfinite(pitch)) return count;
  const TExtents m = Measure(count, extent);
  // Any two labels need the narrowest's room, and the widest's room is enough for any two:
  // the stride lies between, and each stride tried costs count / k comparisons at most.
  const int64_t lo = StrideFor(m.narrowest, pitch, count);
  const int64_t hi = StrideFor(m.widest, pitch, count);
  for (int64_t k = lo; k < hi; ++k)
    if (Fits(m.extents, k, pitch)) return k;
  return hi;
}

int64_t RoundCategoryLabelStride(int64_t count, const std::function<double(int64_t)>& extent, double pitch) {
  if (count <= 1) return 1;
  if (!(pitch > 0) || !std::isfinite(pitch)) return count;
  const TExtents m = Measure(count, extent);
  const int64_t lo = StrideFor(m.narrowest, pitch, count);
  const int64_t hi = StrideFor(m.widest, pitch, count);
  // From the first round stride at or above lo; any at or above hi fits.
  int64_t k = 1;
  while (k < lo) k = NextRoundStride(k);
  for (; k < hi && k < count; k = NextRoundStride(k))
    if (Fits(m.extents, k, pitch)) return k;
  return std::min(k, count);
}

int64_t CategoryLabelsKept(int64_t count, int64_t stride) {
  if (count <= 0) return 0;
  return (count - 1) / std::max<int64_t>(1, stride) + 1;
}

int CategoryAutoTurn(int64_t count, int64_t level, int64_t at45, int64_t at90, bool longNames) {
  // Enough level labels to read the axis by; a turn must keep clearly more than the turn
  // before it (half as many again).
  constexpr int64_t kUseful = kCategoryLabelsToReadBy;
  const auto kept = [count](int64_t stride) { return CategoryLabelsKept(count, stride); };
  const auto clearlyMore = [&](int64_t stride, int64_t than) { return 2 * kept(stride) >= 3 * kept(than); };
  if (level <= 1) return 0;
  int turn = 0;
  int64_t stride = level;
  // 45 degrees on few categories only (the turn labels at least every third), where level
  // labels are too few to read by, or where the turn labels every category of a short list of
  // long names (which level labels would leave gaps in).
  const bool few = at45 >= 1 && at45 <= 3;
  if (few && (kept(level) < kUseful || (longNames && at45 == 1)) && clearlyMore(at45, level)) {
    turn = 450;
    stride = at45;
  }
  // 90 degrees only for short names, where neither keeps enough labels to read by.
  if (!longNames && at90 >= 1 && kept(stride) < kUseful && clearlyMore(at90, stride)) turn = 900;
  return turn;
}

std::vector<int> StrideIndices(int count, int64_t stride) {
  if (stride < 1) stride = 1;
  std::vector<int> out;
  if (count <= 0) return out;
  out.reserve(static_cast<size_t>((count - 1) / stride + 1));
  for (int64_t i = 0; i < count; i += stride) out.push_back(static_cast<int>(i));
  return out;
}

std::string CutWithEllipsis(const std::string& name, const std::function<bool(const std::string&)>& fits) {
  if (fits(name)) return name;
  std::vector<size_t> starts;  // of the UTF-8 characters, and the end
  for (size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(name.size());
  const auto cut = [&](size_t chars) {
    std::string head = name.substr(0, starts[chars]);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    return head + "\xE2\x80\xA6";
  };
  size_t lo = 0, hi = starts.size() - 1;  // cut(lo) is taken as fitting; the whole name does not
  while (lo + 1 < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (fits(cut(mid)))
      lo = mid;
    else
      hi = mid;
  }
  return cut(lo);
}

}  // namespace vrx
