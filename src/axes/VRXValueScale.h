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

#include <vector>

#include "axes/VRXChartAxis.h"
#include "axes/VRXNumberFormat.h"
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

// How a chart type lays its values on the value axis: what the chart area asks of it before
// it picks the scale of a drawing (TVRXChartCTAbstract::ValueAxisUse).
struct TVRXValueAxisUse {
  bool alongWidth = false;  // the bar charts: the axis runs along the plot's width
  bool fromZero = true;     // columns, bars and areas grow from 0: a nice scale holds it
  bool percent = false;     // full-stacked piles fill the axis: it reads percent, linearly
  int depth = 0;            // what a 3D chart's depth takes from the axis's length
  int depthShare = 0;       // a 3D chart's DepthShare: the depth is FittedDepth of the plot
  // A vertical axis: the gap the frame keeps between the plot and the category labels' row
  // (the 3D column chart's is 2).
  int categoryGap = 15;
};

// The data a scale is fitted to: the lowest and highest value of the table's cells (where
// the table stacks, the lowest and highest sums of a category's negative and positive
// values) and the lowest value above 0. Cells read as the renderers read them (an empty
// cell is 0); non-finite values are left out. All 0 without data.
struct TVRXValueExtent {
  double lowest = 0, highest = 0;
  double lowestPositive = 0;  // 0 without a value above 0
};
TVRXValueExtent ValueExtent(const TVRXChartData& data);

// The depth a 3D chart draws in a plot of `width` x `height` pixels: `depth`, or with a
// `share` of 1 .. 100 (per cent) at most that share of the plot's shorter side (a depth meant
// for a large picture would take a small one's whole axis; below 0 it counts as 0 then).
int FittedDepth(int depth, int share, int width, int height);

// The nice scale of data from `low` to `high` along `length` pixels: ticks at the multiples
// of a step of 1, 2, 2.5 or 5 times a power of ten, from the last one at or below the data
// to the first one at or above it, with `includeZero` 0 among them. Of the steps that put
// the ticks at least 40 pixels apart, with at most 14 steps (15 ticks), the one nearest 60
// pixels is taken (a plot shorter than 40 pixels gets one step). All-zero data keeps its one
// level, 0 .. 0 (no steps; the ticks label it once). Other data without a range is given
// one: a single value v is widened by 5 % of |v| on both sides (by 1 where that is lost in
// v's precision); ranges below 10^-12 of the values' magnitude count as none, since 15
// significant digits would not tell their ticks apart. Non-finite
// limits read 0, and magnitudes beyond 10^306 are taken as 10^306, so that the ticks stay
// finite. A length of 0 or less is taken as 400 pixels.
struct TVRXNiceScale {
  double min = 0, max = 1, step = 1;
  int steps = 1;  // (max - min) / step; 0 for the one level of all-zero data
};
TVRXNiceScale NiceScale(double low, double high, int length, bool includeZero);

// The decades of a logarithmic scale over `lowest` .. `highest` (both above 0, else the
// decade 1 .. 10) along `length` pixels: from the power of ten at or below the lowest to the
// one at or above the highest (one decade at least), with ticks every `every` decades: 1,
// or where that gives more than 14 steps or ticks closer than 40 pixels, 2, 3, 5, 10, 20,
// ... (the limits widened to multiples of it). A length of 0 or less is taken as 400.
struct TVRXLogDecades {
  int first = 0, last = 1;  // the exponents of the limits
  int every = 1;
};
TVRXLogDecades LogDecades(double lowest, double highest, int length);

// The value scale of one drawing: the fitted axis's limits and step, and value-to-pixel mapping.
class TVRXValueScale {
 public:
  // The scale 0 .. 100 by 10, no break, no length.
  TVRXValueScale();
  // The scale a drawing of this axis maps through, picked for a value axis `length` pixels
  // long used as `use` says. Linear with the axis's reads as they stand (GetMinValue,
  // GetMaxValue, GetMajorStep), unless the axis asks for another: with ScaleMode smNice
  // and AutoScale on, the NiceScale of its data's ValueExtent (0 held unless IncludeZero is
  // off and the values do not grow from it; data beyond 10^306, where NiceScale stops, keeps
  // the rule's scale); with Logarithmic (not on a percent axis), the
  // LogDecades of the stored limits or the data (see TVRXChartYAxis::Logarithmic), ticks
  // at the powers of ten and no scale break. The axis's break and label format go with it.
  explicit TVRXValueScale(const TVRXChartYAxis& axis, int length = 0, const TVRXValueAxisUse& use = {});
  // A scale of these limits and step, without a break.
  TVRXValueScale(const Variant& min, const Variant& max, const Variant& step);
  // A logarithmic scale over these decades, without a break.
  static TVRXValueScale Logarithmic(const TVRXLogDecades& decades);

  // The limits and the major step, as doubles and as the axis's variants (tick values are
  // computed in the variant arithmetic, Min + k * Step).
  double Min() const { return min_; }
  double Max() const { return max_; }
  double Step() const { return step_; }
  const Variant& MinValue() const { return minV_; }
  const Variant& MaxValue() const { return maxV_; }
  const Variant& StepValue() const { return stepV_; }
  // The axis's scale break (none for a scale made from values; a disabled one on a
  // logarithmic scale).
  const TVRXChartScaleBreak* Break() const { return break_; }
  // Whether the values map by their logarithms; then Step() is the number of decades
  // between ticks.
  bool IsLogarithmic() const { return log_; }
  // How the labels are written (the axis's LabelFormat).
  const TVRXNumberFormat& Format() const { return format_; }

  // The same scale laid along `length` pixels (a plot's height, or its width for the bars).
  TVRXValueScale Along(int length) const {
    TVRXValueScale s = *this;
    s.length_ = length;
    return s;
  }
  int Length() const { return length_; }

  // The pixel offset of `value` from the start of the length:
  // Round(Length * ((value - Min) / (Max - Min))), halves to even, with the range taken as 1
  // where it is not above 0 (limits farther apart than the largest double are halved first).
  // Values outside the range map outside 0 .. Length; huge and non-finite values saturate at
  // the int range (NaN gives 0). A logarithmic scale maps log10(value) between log10(Min) and
  // log10(Max) alike, and values of 0 and below (and NaN) to 0, its floor.
  int Pos(double value) const {
    if (log_) return LogPos(value);
    return RoundPixel(static_cast<double>(length_) * ((value * half_ - halfMin_) / range_));
  }

  // The ticks of this scale and their label texts (see TVRXValueTicks).
  TVRXValueTicks Ticks(bool singlePrecision, bool percent = false,
                       std::function<double(double)> labelValue = {}) const;

 private:
  friend class TVRXValueTicks;
  void Read();
  void ReadLogarithmic(const TVRXLogDecades& decades);
  int LogPos(double value) const;

  Variant minV_, maxV_, stepV_;
  double min_ = 0, max_ = 100, step_ = 10;
  double range_ = 100;  // Max - Min, or 1 where that is not above 0
  double half_ = 1;     // 0.5 where Max - Min is beyond the doubles: the mapping's scale
  double halfMin_ = 0;  // Min * half_
  int length_ = 0;
  const TVRXChartScaleBreak* break_ = nullptr;
  TVRXNumberFormat format_;
  bool log_ = false;
  double logMin_ = 0, logRange_ = 1;  // log10(Min), log10(Max) - log10(Min)
  int logFirst_ = 0;                  // the exponent of Min
};

// a + b, a - b and a * b of scale values (limits, steps, tick values) in the axis's variant
// arithmetic, or in doubles where that has no result: integers beyond 64 bits and currency
// beyond its range give the double of the same operation instead of a "Variant overflow".
// Wherever the variant arithmetic has a result, it is that result, bit for bit. Anything
// else that fails (text that is no number) fails as the variant's operation does.
Variant ScaleSum(const Variant& a, const Variant& b);
Variant ScaleDifference(const Variant& a, const Variant& b);
Variant ScaleProduct(const Variant& a, const Variant& b);

// The number of whole steps of a scale: (Max - Min) / Step, formatted with 15 significant
// digits and parsed back (so 4.9999999999999999 counts as 5), then its whole part; `single`
// holds the range and the quotient in 32-bit floats first. `steps` receives the unrounded
// quotient. Non-finite or huge quotients saturate (at most TBitmap::kMaxSide steps: more than
// a bitmap has pixels along a side cannot be read). The range is ScaleDifference(Max, Min);
// one beyond the doubles counts Max / Step - Min / Step, and one or a step beyond the floats
// is not held in them.
int ScaleStepCount(const Variant& min, const Variant& max, const Variant& step, bool single, double* steps);

// The ticks of the value axis in one drawing and the texts of their labels, for every flat and
// 3D chart type. Ticks stand at Min + k * Step for k = 0 .. Count() (ScaleStepCount; the
// axis's variant arithmetic); a scale of one value (Max = Min, as all-zero data gives) has the
// one tick k = 0 at its value. With `percent` (a full-stacked chart, whose piles fill the
// maximum) the ticks are those of FullStackedPercentTicks and read "0 %" .. "100 %", unless
// the scale gives no percentage to read. A label shows its tick's value, moved by `labelValue`
// where given, with the decimals the scale needs (AxisLabelDecimals): those of Min and Step,
// and of the distance a label is moved by (a scale break's band width), written in the
// scale's number format (FormatAxisValue's text for the empty one). On a logarithmic scale
// the ticks stand at the powers of ten, every Step() decades, each label with the decimals
// of its own value, and there are minor ticks at 2 .. 9 times each power (with one decade a
// step).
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
  // A shown value written as the labels are (the decimals and the format of this scale).
  std::string Format(double shown) const;
  // The values of the minor ticks, from the lowest (none but on a logarithmic scale).
  std::vector<double> MinorValues() const;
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
  TVRXNumberFormat format_;
  bool log_ = false;
  int logFirst_ = 0, logEvery_ = 1;  // the exponent of tick 0, decades between ticks
};

}  // namespace vrx
