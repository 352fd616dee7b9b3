#pragma once
// The value scale of one drawing: the Y axis's minimum, maximum and major step read once,
// after the chart area has fitted the axis (automatic scale, stacking, the scale break's
// limits), the scale break that goes with it, and the one mapping from a value to a pixel
// offset along a given length. Every rectangular renderer, the frames, the value axis's
// ticks and labels and the break lines map through it, so that a new kind of step, number
// format or scale changes this unit and nothing else.
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "axes/VRXChartAxis.h"
#include "framework/core/Math.h"
#include "framework/core/Variant.h"

namespace vrx {

class TVRXChartData;
class TVRXChartScaleBreak;

// Round(v), halves to the even neighbour, into the int range (NaN gives 0), as RoundToInt,
// but without a library call for the pixel loops: within the int range, adding and taking
// away 1.5 * 2^52 leaves an integer next to v, the nearest one in the default rounding mode.
// Where it is not certainly the nearest (a directed rounding mode, or v halfway between two
// integers) RoundToInt decides, so the result never depends on the rounding mode.
inline int RoundPixel(double v) {
  if (v > -2147483648.0 && v < 2147483647.0) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52: the sum's unit is 1
    const double r = (v + kShift) - kShift;
    if (std::fabs(v - r) < 0.5) return static_cast<int>(r);  // v - r is exact
  }
  return RoundToInt(v);
}

class TVRXValueTicks;

class TVRXValueScale {
 public:
  // The scale 0 .. 100 by 10, no break, no length.
  TVRXValueScale();
  // The axis's reads as they stand (GetMinValue, GetMaxValue, GetMajorStep) and its break.
  explicit TVRXValueScale(const TVRXChartYAxis& axis);
  // A scale of these limits and step, without a break.
  TVRXValueScale(const Variant& min, const Variant& max, const Variant& step);

  // The limits and the major step, as doubles and as the axis's variants (tick values are
  // computed in the variant arithmetic, Min + k * Step).
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Step() const { return step_; }
  const Variant& MinValue() const { return minV_; }
  const Variant& MaxValue() const { return maxV_; }
  const Variant& StepValue() const { return stepV_; }
  // The axis's scale break (none for a scale made from values).
  const TVRXChartScaleBreak* Break() const { return break_; }

  // The same scale laid along `length` pixels (a plot's height, or its width for the bars).
  TVRXValueScale Along(int length) const {
    TVRXValueScale s = *this;
    s.length_ = length;
    return s;
  }
  int Length() const { return length_; }

  // The pixel offset of `value` from the start of the length:
  // Round(Length * ((value - Min) / (Max - Min))), halves to even, with the range taken as 1
  // where it is not above 0. Values outside the range map outside 0 .. Length; huge and
  // non-finite values saturate at the int range (NaN gives 0).
  int Pos(double value) const { return RoundPixel(static_cast<double>(length_) * ((value - min_) / range_)); }

  // The ticks of this scale and their label texts (see TVRXValueTicks).
  TVRXValueTicks Ticks(bool singlePrecision, bool percent = false,
                       std::function<double(double)> labelValue = {}) const;

 private:
  void Read();

  Variant minV_, maxV_, stepV_;
  double min_ = 0, max_ = 100, step_ = 10;
  double range_ = 100;  // Max - Min, or 1 where that is not above 0
  int length_ = 0;
  const TVRXChartScaleBreak* break_ = nullptr;
};

// The number of whole steps of a scale: (Max - Min) / Step, formatted with 15 significant
// digits and parsed back (so 4.9999999999999999 counts as 5), then its whole part; `single`
// holds the range and the quotient in 32-bit floats first. `steps` receives the unrounded
// quotient. Non-finite or huge quotients saturate (at most TBitmap::kMaxSide steps: more than
// a bitmap has pixels along a side cannot be read).
int ScaleStepCount(const Variant& min, const Variant& max, const Variant& step, bool single, double* steps);

// The ticks of the value axis in one drawing and the texts of their labels, for every flat and
// 3D chart type. Ticks stand at Min + k * Step for k = 0 .. Count() (ScaleStepCount; the
// axis's variant arithmetic); a scale of one value (Max = Min, as all-zero data gives) has the
// one tick k = 0 at its value. With `percent` (a full-stacked chart, whose piles fill the
// maximum) the ticks are those of FullStackedPercentTicks and read "0 %" .. "100 %", unless
// the scale gives no percentage to read. A label shows its tick's value, moved by `labelValue`
// where given, with the decimals the scale needs (AxisLabelDecimals, FormatAxisValue): those
// of Min and Step, and of the distance a label is moved by (a scale break's band width).
class TVRXValueTicks {
 public:
  TVRXValueTicks(const TVRXValueScale& scale, bool singlePrecision, bool percent = false,
                 std::function<double(double)> labelValue = {});

  // The scale's reads.
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Step() const { return step_; }
  // (Max - Min) / Step before it was made whole.
  double Steps() const { return steps_; }
  // Whether there is any tick, and the last one's k.
  bool Any() const { return any_; }
  int Count() const { return n_; }
  // A scale of one value: its only tick, k = 0, is also its top.
  bool Flat() const { return flat_; }
  bool Percent() const { return percent_.has_value(); }
  // The value at tick k.
  double Value(int k) const;
  // The label of tick k, without the data table's ValIndicator.
  std::string Text(int k) const;
  // A shown value written as the labels are (the decimals of this scale).
  std::string Format(double shown) const { return FormatAxisValue(shown, decimals_); }
  // What follows each label: the data table's ValIndicator; nothing on a percent axis, whose
  // texts carry their "%".
  std::string Indicator(const TVRXChartData& data) const;

 private:
  double Shown(double v) const { return labelValue_ ? labelValue_(v) : v; }

  Variant minV_, stepV_;
  double min_ = 0, max_ = 0, step_ = 1, steps_ = 0;
  int n_ = 0;
  bool any_ = false;
  bool flat_ = false;
  int decimals_ = 0;
  std::optional<TVRXPercentTicks> percent_;
  std::function<double(double)> labelValue_;
};

}  // namespace vrx
