#include "axes/VRXValueScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "axes/VRXChartScaleBreak.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"

namespace vrx {

namespace {

// More steps than a bitmap has pixels along a side put several on every pixel: nothing more
// can be read. The bound keeps the tick and label loops short (a step of 1e-300 would
// otherwise loop for ever, and a million steps take minutes in an instrumented build).
constexpr int kMaxSteps = TBitmap::kMaxSide;

// The largest magnitude a nice scale reaches.
constexpr double kNiceMagnitude = 1e306;

// What a scale picked for a length is picked for when no length is known.
constexpr int kUnknownLength = 400;
// Ticks stand at least this far apart, and as near as may be to the second.
constexpr double kLeastSpacing = 40;
constexpr double kBestSpacing = 60;
// The share of the axis the data should use at least.
constexpr double kLeastCoverage = 2.0 / 3.0;
// At most this many steps (one tick more).
constexpr int kMostSteps = 14;
// The exponents of the powers of ten a logarithmic scale may reach (all normal doubles).
constexpr int kLowestExponent = -307;
constexpr int kHighestExponent = 308;

// 10^e, the double nearest to it (10^e for |e| <= 22 is exact arithmetic; beyond, the text
// "1e<e>" is read as the compiler would read the literal).
double Pow10(int e) {
  if (e >= 0 && e <= 22) return std::pow(10.0, e);
  char buf[16];
  std::snprintf(buf, sizeof buf, "1e%d", e);
  return std::strtod(buf, nullptr);
}

// c * 10^e, rounded once: a division by the exact power where e < 0 (0.1 * 3 is not 0.3,
// 3 / 10 is).
double Scaled(double c, int e) { return e >= 0 ? c * Pow10(e) : c / Pow10(-e); }

int FloorDivInt(int a, int m) { return a >= 0 ? a / m : -((-a + m - 1) / m); }
int CeilDivInt(int a, int m) { return -FloorDivInt(-a, m); }

// The break a logarithmic scale carries: none drawn, no value moved.
const TVRXChartScaleBreak& NoBreak() {
  static const TVRXChartScaleBreak none(nullptr);
  return none;
}

enum class ScaleOp { kAdd, kSub, kMul };

double DoubleOp(ScaleOp op, double a, double b) {
  switch (op) {
    case ScaleOp::kAdd:
      return a + b;
    case ScaleOp::kSub:
      return a - b;
    case ScaleOp::kMul:
      break;
  }
  return a * b;
}

Variant VariantOp(ScaleOp op, const Variant& a, const Variant& b) {
  switch (op) {
    case ScaleOp::kAdd:
      return a + b;
    case ScaleOp::kSub:
      return a - b;
    case ScaleOp::kMul:
      break;
  }
  return a * b;
}

bool OverflowsInt64(ScaleOp op, int64_t a, int64_t b) {
  int64_t r = 0;
  switch (op) {
    case ScaleOp::kAdd:
      return __builtin_add_overflow(a, b, &r);
    case ScaleOp::kSub:
      return __builtin_sub_overflow(a, b, &r);
    case ScaleOp::kMul:
      break;
  }
  return __builtin_mul_overflow(a, b, &r);
}

Variant ScaleOperation(ScaleOp op, const Variant& a, const Variant& b) {
  // Integers are checked beforehand, so that a tick loop over a huge integer scale does not
  // throw at every tick.
  if (a.IsOrdinal() && b.IsOrdinal()) {
    if (OverflowsInt64(op, a.ToInt64(), b.ToInt64()))
      return Variant(DoubleOp(op, a.ToDouble(), b.ToDouble()));
    return VariantOp(op, a, b);
  }
  try {
    return VariantOp(op, a, b);
  } catch (const EVariantError&) {
    // Currency beyond its range; what is no number fails as it did.
    const auto number = [](const Variant& v) { return v.IsNumeric() || v.IsDate() || v.IsEmpty(); };
    if (!number(a) || !number(b)) throw;
    return Variant(DoubleOp(op, a.ToDouble(), b.ToDouble()));
  }
}

}  // namespace

Variant ScaleSum(const Variant& a, const Variant& b) { return ScaleOperation(ScaleOp::kAdd, a, b); }
Variant ScaleDifference(const Variant& a, const Variant& b) { return ScaleOperation(ScaleOp::kSub, a, b); }
Variant ScaleProduct(const Variant& a, const Variant& b) { return ScaleOperation(ScaleOp::kMul, a, b); }

// ---- Fitting ----

int FittedDepth(int depth, int share, int width, int height) {
  if (share <= 0) return depth;
  const int64_t side = std::max(0, std::min(width, height));
  const int64_t most = side * std::min(share, 100) / 100;
  return static_cast<int>(std::clamp<int64_t>(depth, 0, most));
}

TVRXValueExtent ValueExtent(const TVRXChartData& data) {
  TVRXValueExtent x;
  const int rows = data.GetRowCount();
  const int cols = data.GetColCount();
  bool any = false;
  const auto cell = [](double v) { return v == static_cast<double>(EmptyID) ? 0.0 : v; };
  const auto positive = [&x](double v) {
    if (v > 0 && (x.lowestPositive == 0 || v < x.lowestPositive)) x.lowestPositive = v;
  };
  if (data.HighestForStacked()) {
    // The piles grow from 0, the negative values downwards, the positive ones upwards.
    std::vector<double> up(static_cast<size_t>(std::max(cols, 0)), 0.0), down(up);
    for (int r = 0; r < rows; ++r) {
      const TVRXChartDataRow row(data, r);
      for (int c = 0; c < cols; ++c) {
        const double v = cell(row.Value(c));
        if (!std::isfinite(v)) continue;
        positive(v);
        (v > 0 ? up : down)[static_cast<size_t>(c)] += v;
      }
    }
    for (int c = 0; c < cols && rows > 0; ++c) {
      x.lowest = std::min(x.lowest, down[static_cast<size_t>(c)]);
      x.highest = std::max(x.highest, up[static_cast<size_t>(c)]);
    }
    return x;
  }
  for (int r = 0; r < rows; ++r) {
    const TVRXChartDataRow row(data, r);
    for (int c = 0; c < cols; ++c) {
      const double v = cell(row.Value(c));
      if (!std::isfinite(v)) continue;
      positive(v);
      x.lowest = any ? std::min(x.lowest, v) : v;
      x.highest = any ? std::max(x.highest, v) : v;
      any = true;
    }
  }
  return x;
}

TVRXNiceScale NiceScale(double low, double high, int length, bool includeZero) {
  const auto clean = [](double v) {
    return std::isfinite(v) ? std::clamp(v, -kNiceMagnitude, kNiceMagnitude) : 0.0;
  };
  low = clean(low);
  high = clean(high);
  if (low > high) std::swap(low, high);
  if (includeZero) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }
  const double magnitude = std::max(std::fabs(low), std::fabs(high));
  // All-zero data keeps the one level it has always been drawn at.
  if (magnitude == 0) return TVRXNiceScale{0, 0, 1, 0};
  if (!(high - low > magnitude * 1e-12)) {
    const double v = low / 2 + high / 2;
    double spread = std::fabs(v) * 0.05;
    if (!(v + spread > v) || !(v - spread < v)) spread = 1;
    low = v - spread;
    high = v + spread;
  }
  if (length <= 0) length = kUnknownLength;
  const double span = high - low;
  TVRXNiceScale best, fewest;
  double bestScore = std::numeric_limits<double>::infinity();
  bool found = false, anyFewest = false;
  const int from = static_cast<int>(std::floor(std::log10(span / kMostSteps))) - 1;
  const int to = static_cast<int>(std::floor(std::log10(span))) + 1;
  for (int e = from; e <= to; ++e) {
    for (const double c : {1.0, 2.0, 2.5, 5.0}) {
      const double step = Scaled(c, e);
      // Ticks at the multiples of the step around the data; a quotient a hair off a whole
      // number (0.3 / 0.1) counts as that number.
      const double k0 = std::floor(low / step + 1e-9);
      const double k1 = std::max(k0 + 1, std::ceil(high / step - 1e-9));
      const double n = k1 - k0;
      if (n > kMostSteps) continue;
      TVRXNiceScale s{Scaled(k0 * c, e), Scaled(k1 * c, e), step, static_cast<int>(n)};
      if (!anyFewest || s.steps < fewest.steps) {
        fewest = s;
        anyFewest = true;
      }
      const double spacing = static_cast<double>(length) / n;
      if (spacing < kLeastSpacing) continue;
      // Spacing near the best; an axis the data leave more than a third empty counts against
      // the step: for data from -24 to 120 on 200 pixels, -50 .. 150 (4 steps of 50 pixels,
      // 72 % of the axis used) rather than -100 .. 200 (3 of 67, 48 %).
      const double coverage = span / (n * step);
      const double score = std::fabs(std::log(spacing / kBestSpacing)) +
                           std::max(0.0, std::log(kLeastCoverage / coverage));
      if (score < bestScore) {
        best = s;
        bestScore = score;
        found = true;
      }
    }
  }
  return found ? best : fewest;
}

TVRXLogDecades LogDecades(double lowest, double highest, int length) {
  const auto usable = [](double v) { return v > 0 && std::isfinite(v); };
  if (!usable(highest)) return {};
  if (!usable(lowest)) lowest = highest;
  if (lowest > highest) std::swap(lowest, highest);
  if (length <= 0) length = kUnknownLength;
  // A value a hair off a power of ten (log10 of 1000 may read 2.9999999999999996) is on it.
  int first = static_cast<int>(std::floor(std::log10(lowest) + 1e-9));
  int last = static_cast<int>(std::ceil(std::log10(highest) - 1e-9));
  first = std::clamp(first, kLowestExponent, kHighestExponent - 1);
  last = std::clamp(last, first + 1, kHighestExponent);
  TVRXLogDecades d;
  for (const int every : {1, 2, 3, 5, 10, 20, 30, 50, 100, 200, 300, 500}) {
    d.every = every;
    d.first = std::max(FloorDivInt(first, every) * every, kLowestExponent);
    d.last = std::min(CeilDivInt(last, every) * every, kHighestExponent);
    const int n = (d.last - d.first + every - 1) / every;
    if (n <= kMostSteps && static_cast<double>(length) / n >= kLeastSpacing) break;
  }
  return d;
}

// ---- TVRXValueScale ----

// ---- TVRXValueScale ----

TVRXValueScale::TVRXValueScale() : minV_(0), maxV_(100), stepV_(10) { Read(); }

TVRXValueScale::TVRXValueScale(const TVRXChartYAxis& axis, int length, const TVRXValueAxisUse& use) {
  break_ = axis.ScaleBreak();
  format_ = axis.NumberFormat();
  const TVRXChartData* data = axis.Data();
  if (axis.Logarithmic() && !use.percent) {
    double lowest = 0, highest = 0;
    const double storedMin = axis.StoredMinValue().ToDouble(), storedMax = axis.StoredMaxValue().ToDouble();
    if (!axis.AutoScale() && axis.UseMinValue() && storedMin > 0 && storedMax > storedMin) {
      lowest = storedMin;
      highest = storedMax;
    } else if (data != nullptr) {
      const TVRXValueExtent x = ValueExtent(*data);
      lowest = x.lowestPositive;
      highest = x.highest;
    }
    ReadLogarithmic(LogDecades(lowest, highest, length));
    break_ = &NoBreak();
    return;
  }
  if (axis.ScaleMode() == smNice && axis.AutoScale() && data != nullptr) {
    const TVRXValueExtent x = ValueExtent(*data);
    // The nice scale stops at 10^306 (its ticks stay finite); data beyond it is drawn on the
    // rule's scale, which holds any finite value.
    if (std::max(std::fabs(x.lowest), std::fabs(x.highest)) <= kNiceMagnitude) {
      const TVRXNiceScale nice = NiceScale(x.lowest, x.highest, length, use.fromZero || axis.IncludeZero());
      minV_ = Variant(nice.min);
      maxV_ = Variant(nice.max);
      stepV_ = Variant(nice.step);
      Read();
      return;
    }
  }
  minV_ = axis.GetMinValue();
  maxV_ = axis.GetMaxValue();
  stepV_ = axis.GetMajorStep();
  Read();
}

TVRXValueScale TVRXValueScale::Logarithmic(const TVRXLogDecades& decades) {
  TVRXValueScale s;
  s.ReadLogarithmic(decades);
  return s;
}

void TVRXValueScale::ReadLogarithmic(const TVRXLogDecades& decades) {
  log_ = true;
  logFirst_ = decades.first;
  minV_ = Variant(Pow10(decades.first));
  maxV_ = Variant(Pow10(decades.last));
  stepV_ = Variant(decades.every);
  Read();
  logMin_ = decades.first;
  logRange_ = std::max(1, decades.last - decades.first);
}

int TVRXValueScale::LogPos(double value) const {
  if (!(value > 0)) return 0;
  return RoundPixel(static_cast<double>(length_) * ((std::log10(value) - logMin_) / logRange_));
}

TVRXValueScale::TVRXValueScale(const Variant& min, const Variant& max, const Variant& step)
    : minV_(min), maxV_(max), stepV_(step) {
  Read();
}

void TVRXValueScale::Read() {
  min_ = minV_.ToDouble();
  max_ = maxV_.ToDouble();
  step_ = stepV_.ToDouble();
  range_ = max_ - min_;
  // Limits farther apart than the largest double are mapped at half their size (times 1
  // otherwise, which leaves every value as it is).
  half_ = 1.0;
  if (std::isinf(range_) && std::isfinite(min_) && std::isfinite(max_)) {
    half_ = 0.5;
    range_ = max_ * half_ - min_ * half_;
  }
  halfMin_ = min_ * half_;
  if (!(range_ > 0)) range_ = 1.0;
}

TVRXValueTicks TVRXValueScale::Ticks(bool singlePrecision, bool percent,
                                     std::function<double(double)> labelValue) const {
  return TVRXValueTicks(*this, singlePrecision, percent, std::move(labelValue));
}

int ScaleStepCount(const Variant& min, const Variant& max, const Variant& step, bool single,
                   double* stepsOut) {
  double steps;
  const double range = ScaleDifference(max, min).ToDouble();
  const double by = step.ToDouble();
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  if (single && std::fabs(range) <= kFloatMax && std::fabs(by) <= kFloatMax) {
    const float singleRange = static_cast<float>(range);
    steps = static_cast<double>(singleRange / static_cast<float>(by));
  } else if (std::isinf(range) && std::isfinite(max.ToDouble()) && std::isfinite(min.ToDouble())) {
    // Limits farther apart than the largest double count their steps one at a time.
    steps = max.ToDouble() / by - min.ToDouble() / by;
  } else {
    steps = range / by;
  }
  if (stepsOut != nullptr) *stepsOut = steps;
  if (!(steps > 0)) return 0;
  if (!std::isfinite(steps) || steps >= kMaxSteps) return kMaxSteps;
  // The text round trip with 15 significant digits: 4.9999999999999999 counts as 5.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", steps);
  const double parsed = std::strtod(buf, nullptr);
  return std::clamp(TruncToInt(parsed), 0, kMaxSteps);
}

// ---- TVRXValueTicks ----

TVRXValueTicks::TVRXValueTicks(const TVRXValueScale& scale, bool singlePrecision, bool percent,
                               std::function<double(double)> labelValue)
    : minV_(scale.MinValue()), stepV_(scale.StepValue()), labelValue_(std::move(labelValue)) {
  min_ = scale.Min();
  max_ = scale.Max();
  step_ = scale.Step();
  format_ = scale.Format();
  if (scale.IsLogarithmic()) {
    // The powers of ten; a percent axis is never logarithmic (the scale says so).
    log_ = true;
    logFirst_ = scale.logFirst_;
    logEvery_ = std::max(1, TruncToInt(step_));
    n_ = std::max(1, TruncToInt(scale.logRange_)) / logEvery_;
    steps_ = n_;
    any_ = true;
    return;
  }
  n_ = ScaleStepCount(minV_, scale.MaxValue(), stepV_, singlePrecision, &steps_);
  // All-zero data scales to 0 .. 0: one level, which is labelled like any other.
  flat_ = !(steps_ > 0) && max_ == min_ && std::isfinite(min_) && step_ > 0;
  any_ = steps_ > 0 || flat_;
  if (percent) percent_ = FullStackedPercentTicks(min_, max_, step_);
  if (percent_) {
    n_ = std::min(percent_->count, kMaxSteps);
    any_ = true;
    flat_ = false;
    return;
  }
  if (!any_) {
    decimals_ = AxisLabelDecimals(min_, step_, min_);
    return;
  }
  const double bottom = Value(0), top = Value(n_);
  const double largest = std::max(std::fabs(Shown(bottom)), std::fabs(Shown(top)));
  decimals_ = AxisLabelDecimals(min_, step_, largest);
  // Labels moved through a scale break show the value at their tick, the band's width
  // included: its decimals count too. Each band moves one end of the scale.
  if (labelValue_)
    decimals_ = std::max(decimals_, AxisLabelDecimals(Shown(bottom) - bottom, Shown(top) - top, largest));
}

double TVRXValueTicks::Value(int k) const {
  if (log_) return Pow10(logFirst_ + k * logEvery_);
  if (percent_) return percent_->Value(k);
  const double v = ScaleSum(minV_, ScaleProduct(Variant(k), stepV_)).ToDouble();
  // On limits farther apart than the largest double, k * Step alone may be beyond it: the
  // sum is then formed exactly and rounded once (a last tick a hair beyond the largest double
  // stands at it).
  if (std::isinf(v) && std::isfinite(min_) && std::isfinite(step_)) {
    const double most = std::numeric_limits<double>::max();
    return std::clamp(std::fma(k, step_, min_), -most, most);
  }
  return v;
}

std::string TVRXValueTicks::Text(int k) const {
  if (percent_) return percent_->Text(k);
  return Format(Shown(Value(k)));
}

std::string TVRXValueTicks::Format(double shown) const {
  // On a logarithmic scale each power of ten has the decimals it needs itself (0.001 three,
  // 1000 none).
  if (log_) return format_.Format(shown, AxisLabelDecimals(shown, shown, shown));
  return format_.Format(shown, decimals_);
}

std::vector<double> TVRXValueTicks::MinorValues() const {
  std::vector<double> values;
  if (!log_ || logEvery_ != 1) return values;
  for (int k = 0; k < n_; ++k) {
    const double power = Value(k);
    for (int m = 2; m <= 9; ++m) values.push_back(m * power);
  }
  return values;
}

std::string TVRXValueTicks::Indicator(const TVRXChartData& data) const {
  return percent_ ? std::string() : data.ValIndicator();
}

}  // namespace vrx
