/*
 * Checks numeric helpers that must give a defined result for every double or int in the tables,
 * including infinities, NaN and values outside the target range. One table drives Round and Trunc
 * and derives the expected int results through ClampToInt, so a fault in ClampToInt shows up there
 * as well as in its own checks. Another table covers MulDiv, whose rule for halves differs from
 * that of Round. The remaining tests call the saturating and range helpers directly.
 */
#include "framework/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vrx {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();

struct RoundCase {
  double in;
  int64_t round, trunc;
};

class RoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundingTest, RoundHalvesToEvenAndTruncTowardZero) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(Round(c.in), c.round) << c.in;
  EXPECT_EQ(Trunc(c.in), c.trunc) << c.in;
  // The int forms must equal the 64-bit result clamped afterwards, so 1e300 ends at the largest
  // int.
  EXPECT_EQ(RoundToInt(c.in), ClampToInt(c.round)) << c.in;
  EXPECT_EQ(TruncToInt(c.in), ClampToInt(c.trunc)) << c.in;
}

// Some rows defeat the shortcut of adding 0.5 and taking the floor: 0.49999999999999994 + 0.5 is
// already 1.0 in a double, and 4503599627370497 + 0.5 becomes 4503599627370498.
INSTANTIATE_TEST_SUITE_P(Table, RoundingTest,
                         ::testing::Values(RoundCase{0.5, 0, 0}, RoundCase{1.5, 2, 1}, RoundCase{2.5, 2, 2},
                                           RoundCase{-2.5, -2, -2}, RoundCase{-0.5, 0, 0},
                                           RoundCase{-1.5, -2, -1}, RoundCase{150.5, 150, 150},
                                           RoundCase{2.4999999999999996, 2, 2}, RoundCase{2.51, 3, 2},
                                           RoundCase{-2.51, -3, -2}, RoundCase{0.49999999999999994, 0, 0},
                                           RoundCase{4503599627370497.0, 4503599627370497, 4503599627370497},
                                           RoundCase{-0.0, 0, 0},
                                           // Beyond the range and not a number: saturate, never UB.
                                           RoundCase{1e300, kI64Max, kI64Max},
                                           RoundCase{-1e300, kI64Min, kI64Min},
                                           RoundCase{kInf, kI64Max, kI64Max},
                                           RoundCase{-kInf, kI64Min, kI64Min}, RoundCase{kNaN, 0, 0}));

TEST(SaturatingTest, IntConversionsClampToTheIntRange) {
  EXPECT_EQ(RoundToInt(3e9), kIntMax);
  EXPECT_EQ(RoundToInt(-3e9), kIntMin);
  // Truncation comes before the range test, so 2147483647.9 is just the largest int.
  EXPECT_EQ(TruncToInt(2147483647.9), kIntMax);
  EXPECT_EQ(TruncToInt(-2147483648.9), kIntMin);
  EXPECT_EQ(RoundToInt(kNaN), 0);
  EXPECT_EQ(ClampToInt(int64_t{1} << 40), kIntMax);
  EXPECT_EQ(ClampToInt(-(int64_t{1} << 40)), kIntMin);
  EXPECT_EQ(ClampToInt(-7.9), -7);
  EXPECT_EQ(SaturatingAdd(kIntMax, 1), kIntMax);
  EXPECT_EQ(SaturatingSub(kIntMin, 1), kIntMin);
  // The product is 2^32, which would wrap to 0 in 32 bits.
  EXPECT_EQ(SaturatingMul(65536, 65536), kIntMax);
  EXPECT_EQ(SaturatingMul(-65536, 65536), kIntMin);
  EXPECT_EQ(SaturatingAdd(2, 3), 5);
  EXPECT_EQ(Ceil(1.2), 2);
  EXPECT_EQ(Floor(-1.2), -2);
  EXPECT_EQ(Ceil(kNaN), 0);
}

struct MulDivCase {
  int a, b, c, expected;
};

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZeroWithWideIntermediate) {
  const MulDivCase& m = GetParam();
  EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected) << m.a << "*" << m.b << "/" << m.c;
}

// 5 * 1 / 2 is 2.5 and gives 3, where halves to even would give 2. 100000 * 100000 exceeds an int,
// yet the quotient fits, so the product needs 64 bits. A zero divisor or a quotient that does not
// fit returns -1, which a caller cannot tell from a true -1.
INSTANTIATE_TEST_SUITE_P(Table, MulDivTest,
                         ::testing::Values(MulDivCase{10, 10, 3, 33}, MulDivCase{5, 1, 2, 3},
                                           MulDivCase{-5, 1, 2, -3}, MulDivCase{5, -1, -2, 3},
                                           MulDivCase{7, 1, 2, 4}, MulDivCase{100000, 100000, 100000, 100000},
                                           MulDivCase{kIntMax, 2, 2, kIntMax},
                                           MulDivCase{kIntMin, 1, 1, kIntMin},
                                           MulDivCase{kIntMax, kIntMax, 1, -1}, MulDivCase{1, 2, 0, -1},
                                           MulDivCase{0, 5, 7, 0}));

TEST(MathTest, HelpersBehave) {
  EXPECT_EQ(Min(3, 2), 2);
  EXPECT_EQ(Max(-1.5, 2.0), 2.0);
  EXPECT_EQ(EnsureRange(15, 0, 10), 10);
  EXPECT_EQ(EnsureRange(-1, 0, 10), 0);
  EXPECT_DOUBLE_EQ(Frac(-1.25), -0.25);
  // 0.1 + 0.2 is 0.30000000000000004 in a double, so only a comparison with a tolerance calls the
  // two equal.
  EXPECT_TRUE(SameValue(0.1 + 0.2, 0.3));
  EXPECT_FALSE(SameValue(1.0, 1.0001));
}

}  // namespace
}  // namespace vrx
