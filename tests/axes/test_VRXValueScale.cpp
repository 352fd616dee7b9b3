#include "axes/VRXValueScale.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "axes/VRXChartAxis.h"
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
  };
  for (const Case& c : cases) {
    double steps = 0;
    EXPECT_EQ(ScaleStepCount(c.min, c.max, c.step, c.single, &steps), c.n) << c.max.ToDouble();
  }
}

}  // namespace
}  // namespace vrx
