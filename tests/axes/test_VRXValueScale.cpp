#include "axes/VRXValueScale.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "axes/VRXChartAxis.h"
#include "data/DataTestUtil.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"

namespace vrx {
namespace {

// The mapping as the axis wrote it before there was a scale object, and the line chart's own
// rounding of it (which followed the floating-point rounding mode): the scale must give the
// same pixels as both in the default mode.
int AxisFormula(int height, double min, double max, double v) {
  double range = max - min;
  if (!(range > 0)) range = 1.0;
  return ClampToInt(Round(static_cast<double>(height) * ((v - min) / range)));
}
int ShiftRounding(double v) {
  if (v > -2147483648.0 && v < 2147483647.0) {
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int>((v + kShift) - kShift);
  }
  return RoundToInt(v);
}

TEST(ValueScaleTest, RoundPixelIsHalvesToEvenSaturating) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int expected;
  } cases[] = {{0.5, 0},          {1.5, 2},           {2.5, 2},         {-0.5, 0},
               {-1.5, -2},        {-2.5, -2},         {0.49999999999999994, 0},
               {2.4, 2},          {-2.6, -3},         {2147483646.5, 2147483646},
               {2147483647.0, 2147483647},            {1e300, 2147483647},
               {-2147483648.0, -2147483647 - 1},      {-1e300, -2147483647 - 1},
               {inf, 2147483647}, {-inf, -2147483647 - 1},            {nan, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundPixel(c.v), c.expected) << c.v;
}

// In every rounding mode the result is that of the framework's Round.
TEST(ValueScaleTest, RoundPixelDoesNotFollowTheRoundingMode) {
  std::mt19937_64 gen(13);
  std::uniform_real_distribution<double> wide(-3e9, 3e9);
  std::uniform_int_distribution<int> halves(-2000, 2000);
  const int before = std::fegetround();
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    ASSERT_EQ(std::fesetround(mode), 0);
    for (int i = 0; i < 20000; ++i) {
      const double v = i % 2 == 0 ? wide(gen) : halves(gen) / 2.0;
      ASSERT_EQ(RoundPixel(v), RoundToInt(v)) << v << " in mode " << mode;
    }
  }
  std::fesetround(before);
}

// The pixels of the axis's formula and of the line chart's former rounding, on random scales
// and values (inside, outside and far outside the scale).
TEST(ValueScaleTest, PosGivesThePixelsOfBothFormerMappings) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> limit(-1e4, 1e4);
  std::uniform_int_distribution<int> length(0, 5000);
  std::uniform_real_distribution<double> spread(-3, 3);
  for (int i = 0; i < 2000; ++i) {
    double min = limit(gen), max = limit(gen);
    if (i % 50 == 0) max = min;  // a scale of one value maps with the range 1
    const int h = length(gen);
    const TVRXValueScale scale = TVRXValueScale(Variant(min), Variant(max), Variant(10)).Along(h);
    for (int k = 0; k < 50; ++k) {
      const double v = min + (max - min) * spread(gen) * (k % 10 == 0 ? 1e6 : 1);
      const int expected = AxisFormula(h, min, max, v);
      ASSERT_EQ(scale.Pos(v), expected) << min << " .. " << max << " along " << h << ": " << v;
      double range = max - min;
      if (!(range > 0)) range = 1.0;
      ASSERT_EQ(ShiftRounding(static_cast<double>(h) * ((v - min) / range)), expected);
    }
  }
}

TEST(ValueScaleTest, ReadsTheAxisOnceAndKeepsItsLimitsAlongAnyLength) {
  TVRXChartYAxis axis(nullptr);
  axis.SetMaxValue(Variant(200));
  axis.SetMajorStep(Variant(25));
  const TVRXValueScale scale(axis);
  axis.SetMaxValue(Variant(400));  // later changes do not reach a scale already read
  EXPECT_EQ(scale.Min(), 0);
  EXPECT_EQ(scale.Max(), 200);
  EXPECT_EQ(scale.Step(), 25);
  EXPECT_EQ(scale.Break(), axis.ScaleBreak());
  const TVRXValueScale along = scale.Along(100);
  EXPECT_EQ(along.Length(), 100);
  EXPECT_EQ(along.Max(), 200);
  EXPECT_EQ(along.Pos(100), 50);
  EXPECT_EQ(along.Pos(-50), -25);
  EXPECT_EQ(scale.Along(400).Pos(100), 200);
}

TEST(ValueScaleTest, TicksStandAtTheStepsOfTheScale) {
  const TVRXValueTicks ticks = TVRXValueScale(Variant(-20), Variant(60), Variant(20)).Ticks(false);
  ASSERT_TRUE(ticks.Any());
  EXPECT_EQ(ticks.Count(), 4);
  EXPECT_EQ(ticks.Value(0), -20);
  EXPECT_EQ(ticks.Value(4), 60);
  EXPECT_EQ(ticks.Text(1), "0");
}

TEST(ValueScaleTest, StepCountIsTheWholePartOfTheRoundedQuotient) {
  struct Case {
    Variant min, max, step;
    bool single;
    int n;
  } cases[] = {
      {Variant(0), Variant(100), Variant(25), false, 4},
      {Variant(0), Variant(0.3), Variant(0.1), false, 3},  // 2.9999999999999996 counts as 3
      {Variant(0), Variant(2), Variant(0.5), false, 4},
      {Variant(0), Variant(7), Variant(2), false, 3},
      {Variant(0), Variant(0), Variant(10), false, 0},
      {Variant(10), Variant(0), Variant(10), false, 0},
      {Variant(0), Variant(100), Variant(-5), false, 0},
      {Variant(0), Variant(1e300), Variant(1e-300), false, TBitmap::kMaxSide},  // bounded, not endless
      {Variant(0), Variant(100), Variant(25), true, 4},
      // Beyond the floats the single-precision count is made in doubles; limits farther apart
      // than the largest double count their steps one at a time.
      {Variant(0), Variant(1e300), Variant(1e299), true, 10},
      {Variant(-1.7e308), Variant(1.7e308), Variant(1.7e307), false, 20},
      {Variant(int64_t{-9000000000000000000}), Variant(int64_t{9000000000000000000}),
       Variant(int64_t{1000000000000000000}), false, 18},
  };
  for (const Case& c : cases) {
    double steps = 0;
    EXPECT_EQ(ScaleStepCount(c.min, c.max, c.step, c.single, &steps), c.n) << c.max.ToDouble();
  }
}

// ---- Arithmetic beyond the 64-bit integers ----

TEST(ScaleArithmetic, IsTheVariantsWhereItHasAResultAndDoublesBeyond) {
  const int64_t big = std::numeric_limits<int64_t>::max();
  const int64_t small = std::numeric_limits<int64_t>::min();
  enum Op { add, sub, mul };
  struct Case {
    Variant a, b;
    Op op;
    TVarType type;
    double value;
  } cases[] = {
      {Variant(3), Variant(4), mul, varInteger, 12},
      {Variant(2000000000), Variant(2000000000), add, varInt64, 4e9},
      {Variant(big), Variant(-1), add, varInt64, static_cast<double>(big - 1)},
      {Variant(2.5), Variant(4), mul, varDouble, 10},
      {Variant(Currency::FromInt64(3)), Variant(2), mul, varCurrency, 6},
      {Variant(big), Variant(1), add, varDouble, 9223372036854775808.0},
      {Variant(small), Variant(1), sub, varDouble, -9223372036854775808.0},
      {Variant(int64_t{230584300921369396}), Variant(41), mul, varDouble, 230584300921369396.0 * 41},
      {Variant(true), Variant(small), add, varDouble, static_cast<double>(small) - 1},
      {Variant(Currency::FromInt64(900000000000000)), Variant(100), mul, varDouble, 9e16},
  };
  for (const Case& c : cases) {
    const Variant r =
        c.op == add ? ScaleSum(c.a, c.b) : (c.op == sub ? ScaleDifference(c.a, c.b) : ScaleProduct(c.a, c.b));
    EXPECT_EQ(r.VarType(), c.type) << c.value;
    EXPECT_EQ(r.ToDouble(), c.value);
    if (c.type != varDouble || c.a.VarType() == varDouble) {
      const Variant plain = c.op == add ? c.a + c.b : (c.op == sub ? c.a - c.b : c.a * c.b);
      EXPECT_TRUE(r.Identical(plain)) << c.value;
    }
  }
  EXPECT_THROW(ScaleSum(Variant("abc"), Variant(big)), EConvertError);
  EXPECT_TRUE(ScaleProduct(Variant::Null(), Variant(big)).IsNull());
}

// A hand-set integer scale near the 64-bit range has ticks; limits farther apart than the
// largest double map end to end.
TEST(ValueScaleTest, ScalesNearTheEndsOfTheNumbersHaveTicksAndPixels) {
  const TVRXValueTicks ints =
      TVRXValueScale(Variant(int64_t{-9000000000000000000}), Variant(int64_t{9000000000000000000}),
                     Variant(int64_t{1000000000000000000}))
          .Ticks(false);
  ASSERT_EQ(ints.Count(), 18);
  EXPECT_EQ(ints.Value(18), 9e18);
  const TVRXValueScale wide =
      TVRXValueScale(Variant(-1.7e308), Variant(1.7e308), Variant(1.7e307)).Along(400);
  EXPECT_EQ(wide.Pos(-1.7e308), 0);
  EXPECT_EQ(wide.Pos(0), 200);
  EXPECT_EQ(wide.Pos(1.7e308), 400);
  EXPECT_EQ(wide.Ticks(false).Count(), 20);
}

// ---- The nice scale ----

struct NiceCase {
  double low, high;
  int length;
  bool includeZero;
  double min, max, step;
};

class NiceScaleTest : public ::testing::TestWithParam<NiceCase> {};

TEST_P(NiceScaleTest, PicksTheStepNearestSixtyPixels) {
  const NiceCase& c = GetParam();
  const TVRXNiceScale s = NiceScale(c.low, c.high, c.length, c.includeZero);
  EXPECT_DOUBLE_EQ(s.min, c.min) << c.low << " .. " << c.high;
  EXPECT_DOUBLE_EQ(s.max, c.max) << c.low << " .. " << c.high;
  EXPECT_DOUBLE_EQ(s.step, c.step) << c.low << " .. " << c.high;
}

INSTANTIATE_TEST_SUITE_P(Table, NiceScaleTest,
                         ::testing::Values(
                             // 0 .. 100 on 400 pixels: by 20 (80 px) is nearer 60 than by 10 (40 px).
                             NiceCase{0, 100, 400, true, 0, 100, 20},
                             // CO2 without 0 fills the plot; with it, it starts at 0.
                             NiceCase{320, 420, 500, false, 320, 420, 10},
                             NiceCase{320, 420, 500, true, 0, 450, 50},
                             // Losses only: 0 is the top.
                             NiceCase{-86, -3, 400, true, -100, 0, 20},
                             // Anomalies around 0 in their own decimals.
                             NiceCase{-0.47, 1.17, 400, false, -0.5, 1.25, 0.25},
                             // An axis left more than a third empty counts against a step: by
                             // 50 (4 steps of 50 px, 72 % used), not by 100 (-100 .. 200, 48 %).
                             NiceCase{-24, 120, 200, true, -50, 150, 50},
                             // Billions.
                             NiceCase{650000000, 3200000000, 450, true, 0, 3500000000, 500000000},
                             // No range: all 0 keeps its one level, one value is widened by 5 % around it.
                             NiceCase{0, 0, 400, true, 0, 0, 1}, NiceCase{0, 0, 400, false, 0, 0, 1},
                             NiceCase{42.5, 42.5, 400, false, 40, 45, 1},
                             NiceCase{1e300, 1e300, 400, false, 9.4e299, 1.06e300, 2e298},
                             // Steps below 1e-9, and values of 1e300.
                             NiceCase{0, 5e-9, 400, true, 0, 5e-9, 1e-9},
                             NiceCase{0, 1e300, 400, true, 0, 1e300, 2e299},
                             // A plot shorter than 40 pixels gets the fewest steps.
                             NiceCase{0, 100, 20, true, 0, 100, 100},
                             // What is no number reads 0; beyond 10^306 is taken as 10^306.
                             NiceCase{std::numeric_limits<double>::quiet_NaN(), 10, 400, true, 0, 10, 2},
                             NiceCase{-1e308, 1e308, 400, true, -1e306, 1e306, 2.5e305}));

// On random data the scale holds the data, its limits are multiples of a 1-2-2.5-5 step, it
// has at most 15 ticks, and they stand roughly 40 to 90 pixels apart (farther where fewer
// than 15 would not do: a step that halves 16 steps leaves 8).
TEST(NiceScale, HoldsTheDataWithRoundTicksApart) {
  std::mt19937_64 gen(41);
  std::uniform_real_distribution<double> exponent(-12, 12);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> length(200, 1200);
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, exponent(gen));
    const double a = unit(gen) * magnitude,
                 b = i % 3 == 0 ? a + std::fabs(unit(gen)) * magnitude * 1e-3 : unit(gen) * magnitude;
    const bool zero = i % 2 == 0;
    const int len = length(gen);
    const TVRXNiceScale s = NiceScale(a, b, len, zero);
    const double lo = std::min(a, b), hi = std::max(a, b);
    ASSERT_LE(s.min, lo) << a << " " << b;
    ASSERT_GE(s.max, hi) << a << " " << b;
    if (zero) {
      ASSERT_TRUE(s.min <= 0 && s.max >= 0);
    }
    ASSERT_GE(s.steps, 1);
    ASSERT_LE(s.steps, 14);
    const double mantissa = s.step / std::pow(10.0, std::floor(std::log10(s.step) + 1e-9));
    ASSERT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                std::fabs(mantissa - 2.5) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
        << s.step;
    EXPECT_NEAR(s.min / s.step, std::round(s.min / s.step), 1e-6);
    EXPECT_NEAR((s.max - s.min) / s.step, s.steps, 1e-6);
    const double spacing = static_cast<double>(len) / s.steps;
    ASSERT_GE(spacing, 40) << a << " .. " << b << " along " << len;
    if (len <= 7 * 90) {
      ASSERT_LE(spacing, 100) << a << " .. " << b << " along " << len;
    }
  }
}

// ---- The logarithmic scale ----

struct DecadeCase {
  double lowest, highest;
  int length;
  int first, last, every;
};

class LogDecadesTest : public ::testing::TestWithParam<DecadeCase> {};

TEST_P(LogDecadesTest, SpansWholePowersOfTen) {
  const DecadeCase& c = GetParam();
  const TVRXLogDecades d = LogDecades(c.lowest, c.highest, c.length);
  EXPECT_EQ(d.first, c.first) << c.lowest << " .. " << c.highest;
  EXPECT_EQ(d.last, c.last) << c.lowest << " .. " << c.highest;
  EXPECT_EQ(d.every, c.every) << c.lowest << " .. " << c.highest;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogDecadesTest,
    ::testing::Values(DecadeCase{1, 1000, 400, 0, 3, 1}, DecadeCase{320, 420, 400, 2, 3, 1},
                      DecadeCase{100, 100, 400, 2, 3, 1}, DecadeCase{0.004, 7, 400, -3, 1, 1},
                      // Fifteen decades on 300 pixels: every third.
                      DecadeCase{1e-3, 1e12, 300, -3, 12, 3}, DecadeCase{1, 1e300, 400, 0, 300, 30},
                      // No positive value: the decade 1 .. 10.
                      DecadeCase{0, 0, 400, 0, 1, 1}, DecadeCase{-5, -1, 400, 0, 1, 1},
                      DecadeCase{0, 50, 400, 1, 2, 1}, DecadeCase{5e-324, 1, 400, -307, 0, 50}));

TEST(LogScale, MapsLogarithmsAndPutsWhatIsNotPositiveAtTheFloor) {
  const TVRXValueScale s = TVRXValueScale::Logarithmic({0, 3, 1}).Along(300);
  EXPECT_TRUE(s.IsLogarithmic());
  EXPECT_EQ(s.Min(), 1);
  EXPECT_EQ(s.Max(), 1000);
  EXPECT_EQ(s.Pos(1), 0);
  EXPECT_EQ(s.Pos(10), 100);
  EXPECT_EQ(s.Pos(1000), 300);
  EXPECT_EQ(s.Pos(31.622776601683793), 150);
  EXPECT_EQ(s.Pos(1e6), 600);
  for (const double v : {0.0, -5.0, -1e300, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(s.Pos(v), 0) << v;
}

TEST(LogScale, TicksAtThePowersOfTenAndMinorTicksBetween) {
  const TVRXValueTicks ticks = TVRXValueScale::Logarithmic({-3, 1, 1}).Ticks(false);
  ASSERT_EQ(ticks.Count(), 4);
  const std::vector<std::string> texts = {"0.001", "0.01", "0.1", "1", "10"};
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(ticks.Text(k), texts[static_cast<size_t>(k)]) << k;
  EXPECT_DOUBLE_EQ(ticks.Value(2), 0.1);
  const std::vector<double> minor = ticks.MinorValues();
  ASSERT_EQ(minor.size(), 32u);
  EXPECT_DOUBLE_EQ(minor.front(), 0.002);
  EXPECT_DOUBLE_EQ(minor.back(), 9);
  // Every third decade has no minor ticks.
  const TVRXValueTicks sparse = TVRXValueScale::Logarithmic({-3, 12, 3}).Ticks(false);
  EXPECT_EQ(sparse.Count(), 5);
  EXPECT_EQ(sparse.Text(5), "1000000000000");
  EXPECT_TRUE(sparse.MinorValues().empty());
}

// ---- Scales picked from an axis ----

// An axis reading a table of one series.
struct AxisOnData {
  explicit AxisOnData(const std::vector<double>& values) : chart(nullptr), axis(nullptr) {
    TVRXChartData* data = chart.Data();
    data->SetTableSize(static_cast<int>(values.size()), 1);
    for (size_t c = 0; c < values.size(); ++c) data->SetTableValue(values[c], static_cast<int>(c), 0);
    data->Refresh();
    axis.SetData(data);
    axis.SetAutoScale(true);
  }
  test::DataChart chart;
  TVRXChartYAxis axis;
};

TEST(ValueExtent, ReadsTheCellsOrThePiles) {
  test::DataChart chart(nullptr);
  TVRXChartData* data = chart.Data();
  EXPECT_EQ(ValueExtent(*data).highest, 0);
  data->SetTableSize(2, 2);
  const double cells[2][2] = {{320, -4}, {415, 12}};  // [row][col]
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) data->SetTableValue(cells[r][c], c, r);
  TVRXValueExtent x = ValueExtent(*data);
  EXPECT_EQ(x.lowest, -4);
  EXPECT_EQ(x.highest, 415);
  EXPECT_EQ(x.lowestPositive, 12);
  data->SetHighestForStacked(true);
  x = ValueExtent(*data);
  EXPECT_EQ(x.lowest, -4);
  EXPECT_EQ(x.highest, 735);
}

TEST(ValueScaleFromAxis, TheRuleScaleIsTheAxisAsItStands) {
  AxisOnData d({320, 415});
  const TVRXValueScale scale(d.axis, 500);
  EXPECT_EQ(scale.Min(), d.axis.GetMinValue().ToDouble());
  EXPECT_EQ(scale.Max(), d.axis.GetMaxValue().ToDouble());
  EXPECT_EQ(scale.Step(), d.axis.GetMajorStep().ToDouble());
  EXPECT_EQ(scale.Break(), d.axis.ScaleBreak());
}

// Data beyond the 64-bit multiples the automatic scale rounds to is scaled in doubles: the
// stored limits hold it, the step is a tenth of the larger side, and every scale has a few
// finite ticks and puts the data inside the plot.
TEST(ValueScaleFromAxis, DataOfAnyFiniteSizeHasAScaleThatHoldsIt) {
  const double most = std::numeric_limits<double>::max();
  const std::vector<std::vector<double>> tables = {{1, 9.3e18},   {1, 1e19},    {3, 1e300},
                                                   {-1e300, 3},   {1, 1.7e308}, {-1.7e308, 1.7e308},
                                                   {-most, most}, {2.4e18, 2}};
  for (const std::vector<double>& values : tables) {
    for (const TVRXValueScaleMode mode : {smRule, smNice}) {
      AxisOnData d(values);
      d.axis.SetScaleMode(mode);
      const double lowest = std::min(values[0], values[1]), highest = std::max(values[0], values[1]);
      if (mode == smRule) {
        EXPECT_GE(d.axis.StoredMaxValue().ToDouble(), highest) << highest;
        EXPECT_EQ(d.axis.StoredMajorStep().ToDouble(), -d.axis.StoredMinValue().ToDouble() / 10) << highest;
      }
      const TVRXValueScale scale = TVRXValueScale(d.axis, 400).Along(400);
      const TVRXValueTicks ticks = scale.Ticks(false);
      ASSERT_TRUE(ticks.Any()) << lowest << " " << highest;
      EXPECT_GE(ticks.Count(), 1);
      EXPECT_LE(ticks.Count(), 40) << lowest << " " << highest;
      for (int k = 0; k <= ticks.Count(); ++k)
        EXPECT_TRUE(std::isfinite(ticks.Value(k))) << highest << " " << k;
      for (const double v : values) {
        EXPECT_GE(scale.Pos(v), 0) << v;
        EXPECT_LE(scale.Pos(v), 400) << v;
      }
    }
  }
}

TEST(ValueScaleFromAxis, TheNiceScaleHoldsZeroUnlessTheValuesAreOnlyPoints) {
  AxisOnData d({320, 415});
  d.axis.SetScaleMode(smNice);
  d.axis.SetIncludeZero(false);
  TVRXValueAxisUse points;
  points.fromZero = false;
  const TVRXValueScale line(d.axis, 500, points);
  EXPECT_EQ(line.Min(), 320);
  EXPECT_EQ(line.Max(), 420);
  EXPECT_EQ(line.Step(), 10);
  // Columns grow from 0 whatever IncludeZero says.
  const TVRXValueScale columns(d.axis, 500);
  EXPECT_EQ(columns.Min(), 0);
  EXPECT_EQ(columns.Max(), 450);
  // Without AutoScale the stored scale is drawn.
  d.axis.SetAutoScale(false);
  EXPECT_EQ(TVRXValueScale(d.axis, 500, points).Max(), d.axis.GetMaxValue().ToDouble());
}

// The data at 0 and below are left out of a logarithmic scale and drawn at its floor.
TEST(ValueScaleFromAxis, ALogarithmicScaleLeavesOutWhatIsNotPositive) {
  AxisOnData d({-5, 0, 20, 300});
  d.axis.SetLogarithmic(true);
  const TVRXValueScale scale = TVRXValueScale(d.axis, 400).Along(200);
  EXPECT_TRUE(scale.IsLogarithmic());
  EXPECT_EQ(scale.Min(), 10);
  EXPECT_EQ(scale.Max(), 1000);
  EXPECT_EQ(scale.Pos(-5), 0);
  EXPECT_EQ(scale.Pos(0), 0);
  EXPECT_EQ(scale.Pos(100), 100);
  EXPECT_FALSE(scale.Break()->Enabled());
  // Stored limits are used where asked for and both above 0, widened to their decades.
  d.axis.SetAutoScale(false);
  d.axis.SetUseMinValue(true);
  d.axis.SetMaxValue(Variant(5000));
  d.axis.SetMinValue(Variant(2));
  const TVRXValueScale stored(d.axis, 400);
  EXPECT_EQ(stored.Min(), 1);
  EXPECT_EQ(stored.Max(), 10000);
  // A percent axis stays linear.
  TVRXValueAxisUse percent;
  percent.percent = true;
  EXPECT_FALSE(TVRXValueScale(d.axis, 400, percent).IsLogarithmic());
  // All data at 0 or below: the decade 1 .. 10.
  AxisOnData none({-3, 0});
  none.axis.SetLogarithmic(true);
  EXPECT_EQ(TVRXValueScale(none.axis, 400).Max(), 10);
}

// Automatic decimals never show two ticks with the same text, in any format, on scales of
// small and huge steps, of one value and of none.
TEST(ValueScaleFromAxis, NoTwoTicksReadTheSame) {
  const std::vector<std::vector<double>> tables = {{0, 1},
                                                   {0, 0.25, 1},
                                                   {-1, 0.25},
                                                   {0, 4e-9},
                                                   {3e-10, 9e-10},
                                                   {1e300, 0},
                                                   {42.5, 42.5},
                                                   {0, 0},
                                                   {1e300, 1e300},
                                                   {-0.47, 1.17},
                                                   {650000000, 3200000000},
                                                   {0.1, 0.2, 0.3},
                                                   {999999, 1000001},
                                                   {1e-300, 0},
                                                   {-86, -3},
                                                   {1e14, 1e14 + 1}};
  for (const char* pattern : {"", ",", "s", "%", ",s", "{.*}", ",L"}) {
    for (const auto& values : tables) {
      for (const bool logarithmic : {false, true}) {
        AxisOnData d(values);
        d.axis.SetScaleMode(smNice);
        d.axis.SetIncludeZero(false);
        d.axis.SetLabelFormat(pattern);
        d.axis.SetLogarithmic(logarithmic);
        TVRXValueAxisUse points;
        points.fromZero = false;
        const TVRXValueTicks ticks = TVRXValueScale(d.axis, 400, points).Ticks(false);
        ASSERT_TRUE(ticks.Any());
        ASSERT_LE(ticks.Count(), 14);
        std::set<std::string> texts;
        for (int k = 0; k <= ticks.Count(); ++k)
          EXPECT_TRUE(texts.insert(ticks.Text(k)).second)
              << "'" << pattern << "' " << values.front() << " .. " << values.back() << ": " << ticks.Text(k);
      }
    }
    // Scales set by hand, of the steps named above.
    struct Stored {
      double min, max, step;
    } const scales[] = {{0, 1, 0.1},       {-1, 1, 0.25},         {0, 1e-8, 1e-9},     {3e-10, 9e-10, 1e-10},
                        {0, 1e301, 1e300}, {1e300, 2e300, 1e299}, {-0.47, 1.53, 0.25}, {5, 5, 1}};
    for (const Stored& st : scales) {
      TVRXChartYAxis axis(nullptr);
      axis.SetUseMinValue(true);
      axis.LoadStoredMaxValue(Variant(st.max));
      axis.LoadStoredMinValue(Variant(st.min));
      axis.SetMajorStep(Variant(st.step));
      axis.SetLabelFormat(pattern);
      const TVRXValueTicks ticks = TVRXValueScale(axis, 400).Ticks(false);
      ASSERT_TRUE(ticks.Any());
      std::set<std::string> texts;
      for (int k = 0; k <= ticks.Count(); ++k)
        EXPECT_TRUE(texts.insert(ticks.Text(k)).second)
            << "'" << pattern << "' " << st.min << " by " << st.step << ": " << ticks.Text(k);
    }
  }
}

}  // namespace
}  // namespace vrx
