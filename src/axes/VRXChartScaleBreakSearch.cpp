#include "axes/VRXChartScaleBreakSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

namespace vrx {

namespace {

// Below this many cells a comparison sort is quicker than the radix passes.
constexpr size_t kRadixMinCells = 1024;

// The order of the scan: ascending, -0.0 before 0.0 (equal values, but one fixed order keeps
// the limits' bits the same however the cells were sorted). NaN is never compared here.
bool CellLess(double x, double y) { return x < y || (x == y && std::signbit(x) && !std::signbit(y)); }

// The double's bits turned into an unsigned key of the same order: negative numbers have all
// bits flipped, others only the sign bit.
inline uint64_t OrderKey(double d) {
  const uint64_t b = std::bit_cast<uint64_t>(d);
  return b ^ ((b >> 63) != 0 ? ~uint64_t{0} : uint64_t{1} << 63);
}
inline double FromOrderKey(uint64_t k) {
  return std::bit_cast<double>(k ^ ((k >> 63) != 0 ? uint64_t{1} << 63 : ~uint64_t{0}));
}

// LSD radix sort of a[0 .. n) (no NaN) in 11-bit digits, stable from pass to pass. Each pass
// counts its own digit over the order it starts from: counted up front, the high digits of
// neighbouring cells (alike in chart data) would bump one counter after another and wait on
// each other. A digit that is the same in every key is skipped. The two key buffers are kept
// per thread for the next render (the same table each time) unless they are very large.
void RadixSort(double* a, size_t n) {
  constexpr int kBits = 11, kPasses = 6;
  constexpr size_t kBuckets = size_t{1} << kBits;
  constexpr size_t kKeptKeys = size_t{1} << 22;
  static thread_local std::vector<uint64_t> keptKeys, keptOther;
  std::vector<uint64_t> ownKeys, ownOther;
  std::vector<uint64_t>& keys = n <= kKeptKeys ? keptKeys : ownKeys;
  std::vector<uint64_t>& other = n <= kKeptKeys ? keptOther : ownOther;
  if (keys.size() < n) keys.resize(n);
  if (other.size() < n) other.resize(n);
  uint64_t* src = keys.data();
  uint64_t* dst = other.data();
  for (size_t i = 0; i < n; ++i) src[i] = OrderKey(a[i]);
  uint32_t counts[kBuckets];
  for (int p = 0; p < kPasses; ++p) {
    const int shift = p * kBits;
    std::fill(std::begin(counts), std::end(counts), 0u);
    for (size_t i = 0; i < n; ++i) ++counts[(src[i] >> shift) & (kBuckets - 1)];
    if (counts[(src[0] >> shift) & (kBuckets - 1)] == n) continue;  // one digit for all: no change
    uint32_t sum = 0;
    for (uint32_t& c : counts) {
      const uint32_t k = c;
      c = sum;
      sum += k;
    }
    for (size_t i = 0; i < n; ++i) {
      const uint64_t k = src[i];
      dst[counts[(k >> shift) & (kBuckets - 1)]++] = k;
    }
    std::swap(src, dst);
  }
  for (size_t i = 0; i < n; ++i) a[i] = FromOrderKey(src[i]);
}

// Whether hi / lo, rounded, can exceed `best` (>= 1, finite): false only when hi lies
// certainly below lo * best, so the division may be skipped (with its answer: no new
// largest ratio). The product is taken a few units of rounding low, so that its own
// rounding can never make a quotient above `best` look smaller.
inline bool MayExceed(double hi, double lo, double best) {
  if (!(best >= 1.0) || !(lo >= 0x1p-1000)) return true;
  return !(hi < lo * best * (1.0 - 0x1p-50));
}

// The scan over the sorted cells (sorted here, in place).
TVRXScaleBreakGaps SortedScan(std::vector<double>& values) {
  TVRXScaleBreakGaps g;
  const size_t n = values.size();
  g.cells = n;
  if (n == 0) return g;
  // NaN does not order: it goes last (in no particular order), where the scan passes over it.
  double* a = values.data();
  const size_t numbers = static_cast<size_t>(std::partition(a, a + n, [](double v) { return !std::isnan(v); }) - a);
  if (numbers < kRadixMinCells) {
    std::sort(a, a + numbers, CellLess);
  } else {
    RadixSort(a, numbers);
  }
  size_t i = 0;
  double prev = a[0];
  while (prev < 0 && i < n - 1) {
    const double x = a[++i];
    if (x < 0) {
      const double hi = std::max(std::fabs(x), std::fabs(prev));
      const double lo = std::min(std::fabs(x), std::fabs(prev));
      if (MayExceed(hi, lo, g.negRatio)) {
        const double r = hi / lo;
        if (r > g.negRatio) {
          g.negRatio = r;
          g.negIdx = i;
        }
      }
    }
    prev = x;
  }
  while (i < n - 1) {
    const double x = a[++i];
    if (x >= 0 && std::min(x, prev) != 0) {
      const double hi = std::max(x, prev);
      const double lo = std::min(x, prev);
      if (MayExceed(hi, lo, g.posRatio)) {
        const double r = hi / lo;
        if (r > g.posRatio) {
          g.posRatio = r;
          g.posIdx = i;
        }
      }
    }
    prev = x;
  }
  g.negAt = a[g.negIdx];
  g.negBefore = g.negIdx >= 1 ? a[g.negIdx - 1] : 0.0;
  g.posAt = a[g.posIdx];
  g.posBefore = g.posIdx >= 1 ? a[g.posIdx - 1] : 0.0;
  return g;
}

// A candidate for the largest ratio: its index in the sorted cells and the cells at and
// before it. The scan keeps the first of equal ratios (it replaces only on a larger one).
struct Candidate {
  double ratio = 0;
  size_t idx = 0;
  double at = 0, before = 0;
  void Offer(double r, size_t i, double x, double prev) {
    if (r > ratio || (r == ratio && ratio > 0 && i < idx)) {
      ratio = r;
      idx = i;
      at = x;
      before = prev;
    }
  }
  void Offer(const Candidate& c) {
    if (c.ratio > 0) Offer(c.ratio, c.idx, c.at, c.before);
  }
};

// The ratio of two neighbours, as the scan divides: the larger magnitude by the smaller.
inline double NegRatio(double prev, double x) {
  return std::max(std::fabs(x), std::fabs(prev)) / std::min(std::fabs(x), std::fabs(prev));
}
inline double PosRatio(double prev, double x) { return std::max(x, prev) / std::min(x, prev); }

// The cells grouped by the top 16 bits of their order key (sign, exponent, 4 bits of the
// mantissa): the groups follow each other in sorted order, and the neighbours within one
// group of normal numbers differ by a ratio below 17 / 16. The scan's pairs are then the
// pairs between neighbouring groups (the largest of one, the smallest of the next), known
// from each group's count and extremes, and the pairs inside the groups, which matter only
// where a group's own extremes are further apart than the best pair found between groups:
// only such groups are collected and sorted. Zeros and NaN are counted apart (zeros pair
// with nothing, NaN comes last). Too many such groups, and the whole table is sorted.
class TBucketScan {
 public:
  static constexpr int kShift = 48;
  static constexpr size_t kBuckets = size_t{1} << (64 - kShift);

  // False when the cells need the full sort instead.
  bool Run(std::span<const double> values, TVRXScaleBreakGaps& g);

 private:
  struct Bucket {
    uint64_t lo = 0, hi = 0;  // smallest and largest key
    uint32_t count = 0;
    uint32_t slot = 0;  // 1 + index into lists_ when its inside is looked at, else 0
  };
  std::vector<Bucket> table_ = std::vector<Bucket>(kBuckets);
  std::vector<uint32_t> touched_;
  std::vector<std::vector<double>> lists_;
};

bool TBucketScan::Run(std::span<const double> values, TVRXScaleBreakGaps& g) {
  const size_t n = values.size();
  size_t negZeros = 0, posZeros = 0;
  bool anyNaN = false;
  double firstNaN = 0;
  touched_.clear();
  for (const double v : values) {
    const uint64_t b = std::bit_cast<uint64_t>(v);
    if ((b << 1) > (uint64_t{0x7FF0000000000000} << 1)) {  // NaN, of either sign
      if (!anyNaN) firstNaN = v;
      anyNaN = true;
      continue;
    }
    if ((b << 1) == 0) {
      ++((b >> 63) != 0 ? negZeros : posZeros);
      continue;
    }
    const uint64_t k = OrderKey(v);
    Bucket& e = table_[k >> kShift];
    if (e.count++ == 0) {
      touched_.push_back(static_cast<uint32_t>(k >> kShift));
      e.lo = e.hi = k;
    } else {
      e.lo = std::min(e.lo, k);
      e.hi = std::max(e.hi, k);
    }
  }
  std::sort(touched_.begin(), touched_.end());
  const auto reset = [&] {
    for (const uint32_t t : touched_) table_[t] = Bucket{};
  };
  const uint32_t firstPositive = static_cast<uint32_t>(kBuckets / 2);
  // Sorted order: negative groups, -0.0, 0.0, positive groups, NaN.
  size_t negatives = 0;
  for (const uint32_t t : touched_)
    if (t < firstPositive) negatives += table_[t].count;
  const size_t positivesStart = negatives + negZeros + posZeros;

  // Pairs between groups, and inside groups of one value (ratio 1, or NaN for infinities).
  Candidate neg, pos;
  double best[2] = {0, 0};
  {
    size_t start = 0;
    const Bucket* prev[2] = {nullptr, nullptr};
    for (const uint32_t t : touched_) {
      const Bucket& e = table_[t];
      const int side = t < firstPositive ? 0 : 1;
      if (side == 1 && prev[1] == nullptr) start = positivesStart;
      Candidate& c = side == 0 ? neg : pos;
      const auto ratio = side == 0 ? NegRatio : PosRatio;
      const double lo = FromOrderKey(e.lo);
      if (prev[side] != nullptr) c.Offer(ratio(FromOrderKey(prev[side]->hi), lo), start, lo, FromOrderKey(prev[side]->hi));
      if (e.count >= 2 && e.lo == e.hi) c.Offer(ratio(lo, lo), start + 1, lo, lo);
      prev[side] = &e;
      start += e.count;
    }
    best[0] = neg.ratio;
    best[1] = pos.ratio;
  }
  // Groups whose inside may hold a ratio as large as the best between groups.
  size_t collected = 0;
  lists_.resize(0);
  for (const uint32_t t : touched_) {
    Bucket& e = table_[t];
    if (e.count < 2 || e.lo == e.hi) continue;
    const int side = t < firstPositive ? 0 : 1;
    const double lo = FromOrderKey(e.lo), hi = FromOrderKey(e.hi);
    const double bound = side == 0 ? NegRatio(lo, hi) : PosRatio(lo, hi);
    if (bound < best[side]) continue;  // every pair inside is smaller than a pair outside
    collected += e.count;
    if (collected > n / 4) {
      reset();
      return false;
    }
    lists_.emplace_back();
    lists_.back().reserve(e.count);
    e.slot = static_cast<uint32_t>(lists_.size());
  }
  if (!lists_.empty()) {
    for (const double v : values) {
      const uint64_t b = std::bit_cast<uint64_t>(v);
      if ((b << 1) > (uint64_t{0x7FF0000000000000} << 1) || (b << 1) == 0) continue;
      const uint32_t slot = table_[OrderKey(v) >> kShift].slot;
      if (slot != 0) lists_[slot - 1].push_back(v);
    }
    size_t start = 0;
    bool positiveSeen = false;
    for (const uint32_t t : touched_) {
      const Bucket& e = table_[t];
      const int side = t < firstPositive ? 0 : 1;
      if (side == 1 && !positiveSeen) {
        start = positivesStart;
        positiveSeen = true;
      }
      if (e.slot != 0) {
        std::vector<double>& list = lists_[e.slot - 1];
        std::sort(list.begin(), list.end());
        Candidate inside;
        for (size_t j = 1; j < list.size(); ++j) {
          const double r = side == 0 ? NegRatio(list[j - 1], list[j]) : PosRatio(list[j - 1], list[j]);
          if (r > inside.ratio) inside = Candidate{r, start + j, list[j], list[j - 1]};
        }
        (side == 0 ? neg : pos).Offer(inside);
      }
      start += e.count;
    }
  }
  // The smallest cell, where both scans point when they find nothing.
  double first;
  if (!touched_.empty() && touched_.front() < firstPositive) {
    first = FromOrderKey(table_[touched_.front()].lo);
  } else if (negZeros > 0) {
    first = -0.0;
  } else if (posZeros > 0) {
    first = 0.0;
  } else if (!touched_.empty()) {
    first = FromOrderKey(table_[touched_.front()].lo);
  } else {
    first = anyNaN ? firstNaN : 0.0;
  }
  reset();
  g.cells = n;
  g.negRatio = neg.ratio;
  g.negIdx = neg.ratio > 0 ? neg.idx : 0;
  g.negAt = neg.ratio > 0 ? neg.at : first;
  g.negBefore = neg.ratio > 0 ? neg.before : 0.0;
  g.posRatio = pos.ratio;
  g.posIdx = pos.ratio > 0 ? pos.idx : 0;
  g.posAt = pos.ratio > 0 ? pos.at : first;
  g.posBefore = pos.ratio > 0 ? pos.before : 0.0;
  return true;
}

// Above this many cells the grouping pays.
constexpr size_t kBucketMinCells = 4096;

}  // namespace

TVRXScaleBreakGaps VRXScanScaleBreakGaps(std::span<const double> values) {
  if (values.size() >= kBucketMinCells) {
    // Kept per thread: the table of groups is reused by every render.
    static thread_local TBucketScan scan;
    TVRXScaleBreakGaps g;
    if (scan.Run(values, g)) return g;
  }
  std::vector<double> sorted(values.begin(), values.end());
  return SortedScan(sorted);
}

}  // namespace vrx
