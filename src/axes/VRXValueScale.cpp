#include "axes/VRXValueScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"

namespace vrx {

namespace {

// More steps than a bitmap has pixels along a side put several on every pixel: nothing more
// can be read. The bound keeps the tick and label loops short (a step of 1e-300 would
// otherwise loop for ever, and a million steps take minutes in an instrumented build).
constexpr int kMaxSteps = TBitmap::kMaxSide;

}  // namespace

// ---- TVRXValueScale ----

TVRXValueScale::TVRXValueScale() : minV_(0), maxV_(100), stepV_(10) { Read(); }

TVRXValueScale::TVRXValueScale(const TVRXChartYAxis& axis)
    : minV_(axis.GetMinValue()), maxV_(axis.GetMaxValue()), stepV_(axis.GetMajorStep()),
      break_(axis.ScaleBreak()) {
  Read();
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
  if (!(range_ > 0)) range_ = 1.0;
}

TVRXValueTicks TVRXValueScale::Ticks(bool singlePrecision, bool percent,
                                     std::function<double(double)> labelValue) const {
  return TVRXValueTicks(*this, singlePrecision, percent, std::move(labelValue));
}

int ScaleStepCount(const Variant& min, const Variant& max, const Variant& step, bool single,
                   double* stepsOut) {
  double steps;
  if (single) {
    const float range = static_cast<float>((max - min).ToDouble());
    steps = static_cast<double>(range / static_cast<float>(step.ToDouble()));
  } else {
    steps = (max - min).ToDouble() / step.ToDouble();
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
  if (percent_) return percent_->Value(k);
  return (minV_ + Variant(k) * stepV_).ToDouble();
}

std::string TVRXValueTicks::Text(int k) const {
  if (percent_) return percent_->Text(k);
  return Format(Shown(Value(k)));
}

std::string TVRXValueTicks::Indicator(const TVRXChartData& data) const {
  return percent_ ? std::string() : data.ValIndicator();
}

}  // namespace vrx
