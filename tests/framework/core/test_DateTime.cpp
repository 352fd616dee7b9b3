/*
 * Checks the conversion between calendar parts and TDateTime, a double that counts days from 30
 * December 1899 and holds the time of day as its fraction, and then the fixed-point Currency type.
 * A table runs dates through encoding and decoding; separate tests cover refused parts, rounding
 * to the millisecond, the clock and Currency arithmetic. Throwing conversions raise EConvertError
 * or EVariantError, while their Try forms return false and leave the output as it was. The tests
 * share no state, so they can run in any order.
 */
#include "framework/core/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/core/Currency.h"
#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

struct DateCase {
  int y, m, d;
  double serial;
  int dow;  // 1 = Sunday
};

class EncodeDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(EncodeDateTest, SerialNumbersAndBack) {
  const DateCase& c = GetParam();
  // Exact comparison is sound here because whole day counts of this size are held by a double
  // without rounding.
  EXPECT_EQ(EncodeDate(c.y, c.m, c.d).value, c.serial);
  int y, m, d;
  DecodeDate(TDateTime(c.serial), y, m, d);
  EXPECT_EQ(y, c.y);
  EXPECT_EQ(m, c.m);
  EXPECT_EQ(d, c.d);
  EXPECT_EQ(DayOfWeek(TDateTime(c.serial)), c.dow);
}

INSTANTIATE_TEST_SUITE_P(Table, EncodeDateTest,
                         ::testing::Values(DateCase{1899, 12, 30, 0, 7}, DateCase{1899, 12, 29, -1, 6},
                                           DateCase{1900, 1, 1, 2, 2}, DateCase{2000, 1, 1, 36526, 7},
                                           DateCase{2000, 2, 29, 36585, 3}, DateCase{2020, 12, 31, 44196, 5},
                                           DateCase{1, 1, 1, -693593, 2},
                                           DateCase{9999, 12, 31, 2958465, 6}));

TEST(EncodeDateTest, RejectsBadParts) {
  // 3.0 is a marker: each refused call below must leave it in place, which the check after them
  // confirms.
  TDateTime out(3.0);
  EXPECT_FALSE(TryEncodeDate(2001, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, out));  // not a leap year
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, out));
  EXPECT_FALSE(TryEncodeDate(2000, 13, 1, out));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, out));
  EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, out));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, out));
  EXPECT_EQ(out.value, 3.0);
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
  EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2024, 13), 0);
}

TEST(DecodeTimeTest, PartsOfTheDay) {
  // The time comes from the size of the fraction, so -1.25 is 6:00 and not 18:00. Parts are
  // rounded to the nearest millisecond: 1e-9 of a day is 0.0864 ms and gives 0, while 1.5 ms gives
  // 2.
  struct {
    double value;
    int h, n, s, ms;
  } cases[] = {{0.5, 12, 0, 0, 0},           {0.75, 18, 0, 0, 0},
               {-1.25, 6, 0, 0, 0},          {EncodeTime(23, 59, 59, 999).value, 23, 59, 59, 999},
               {36526.0 + 1e-9, 0, 0, 0, 0}, {1.0 / 86400000.0 * 1.5, 0, 0, 0, 2}};
  for (const auto& c : cases) {
    int h, n, s, ms;
    DecodeTime(TDateTime(c.value), h, n, s, ms);
    EXPECT_EQ(h, c.h) << c.value;
    EXPECT_EQ(n, c.n) << c.value;
    EXPECT_EQ(s, c.s) << c.value;
    EXPECT_EQ(ms, c.ms) << c.value;
  }
  // Just short of midnight rounds into the next day.
  int y, m, d, h, n, s, ms;
  DecodeDateTime(TDateTime(36526.0 + (kMSecsPerDay - 0.4) / kMSecsPerDay), y, m, d, h, n, s, ms);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(h, 0);
  // Not representable: decodes as day 0 without undefined behaviour.
  DecodeDateTime(TDateTime(std::numeric_limits<double>::quiet_NaN()), y, m, d, h, n, s, ms);
  EXPECT_EQ(y, 1899);
  EXPECT_EQ(DateOf(TDateTime(36526.75)).value, 36526.0);
  EXPECT_EQ(TimeOf(TDateTime(36526.75)).value, 0.75);
  // For a day before the base date the time is taken away from the day number: day -1 at 6:00 is
  // -1 - 0.25.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0).value, -1.25);
}

TEST(NowTest, IsToday) {
  TDateTime now = Now();
  EXPECT_GT(now.value, 40000.0);  // after 2009
  EXPECT_GE(now.value, Date().value);
  EXPECT_LT(now.value - Date().value, 1.0);
}

// Currency keeps a whole number of ten-thousandths in raw, so sums are integer sums, and products
// and quotients are rescaled by 10000 and rounded with halves going to the even neighbour.
TEST(CurrencyTest, ArithmeticIsExactAndRoundsHalvesToEven) {
  // No tie of ten-thousandths is exact in binary; the product with 10000 decides.
  EXPECT_EQ(Currency::FromDouble(0.00015).raw, 1);      // 1.4999999999999998
  EXPECT_EQ(Currency::FromDouble(1.00005).raw, 10001);  // 10000.500000000002
  EXPECT_EQ(Currency::FromDouble(-2.5).raw, -25000);
  EXPECT_EQ(Currency::FromDouble(1.23456).raw, 12346);
  EXPECT_DOUBLE_EQ(Currency::FromRaw(12345).ToDouble(), 1.2345);
  EXPECT_EQ(Currency::FromRaw(-12345).Trunc(), -1);
  Currency a = Currency::FromDouble(1.5), b = Currency::FromDouble(0.0001);
  EXPECT_EQ((a + b).raw, 15001);
  EXPECT_EQ((a - b).raw, 14999);
  EXPECT_EQ((b * b).raw, 0);                                            // 1e-8 rounds to 0
  EXPECT_EQ((Currency::FromRaw(5) * Currency::FromRaw(5000)).raw, 2);   // 2.5 -> 2
  EXPECT_EQ((Currency::FromRaw(15) * Currency::FromRaw(5000)).raw, 8);  // 7.5 -> 8
  // In raw units this is 10000 * 10000 / 30000 = 3333.33, hence 3333.
  EXPECT_EQ((Currency::FromInt64(1) / Currency::FromInt64(3)).raw, 3333);
  EXPECT_EQ((Currency::FromInt64(2) / Currency::FromInt64(3)).raw, 6667);
  EXPECT_EQ((Currency::FromRaw(5) / 2).raw, 2);
  // -3.5 lies between -3 and -4, and the even one wins.
  EXPECT_EQ((Currency::FromRaw(-7) / 2).raw, -4);
  EXPECT_LT(b, a);
  Currency max = Currency::FromRaw(std::numeric_limits<int64_t>::max());
  EXPECT_THROW(max + b, EVariantError);
  EXPECT_THROW(-Currency::FromRaw(std::numeric_limits<int64_t>::min()), EVariantError);
  EXPECT_THROW(max * int64_t{2}, EVariantError);
  EXPECT_THROW(a / Currency(), EVariantError);
  // The value fits an int64_t, but not once it is scaled by 10000.
  EXPECT_THROW(Currency::FromInt64(std::numeric_limits<int64_t>::max()), EVariantError);
  EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), EVariantError);
  EXPECT_THROW(Currency::FromDouble(1e19), EVariantError);
  Currency out = Currency::FromRaw(9);
  EXPECT_FALSE(Currency::TryFromDouble(std::numeric_limits<double>::infinity(), out));
  EXPECT_EQ(out.raw, 9);
}

}  // namespace
}  // namespace vrx
