// Attribute text forms: exact, locale-free, and strict about what counts as a number.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/xml/XmlValueText_p.h"

namespace vrx::xmltext {
namespace {

// Canonical means the text is exactly what FormatInt64 would write for the number. "007" and "-0"
// are refused because formatting 7 and 0 again would give "7" and "0", so the original text would
// be lost.
TEST(XmlValueText, CanonicalIntegersOnly) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"-1", -1},
      {"2147483647", 2147483647},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"007", std::nullopt},
      {"-0", std::nullopt},
      {"+1", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1e5", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCanonicalInt64(c.text), c.value) << c.text;
    if (c.value) {
      // The way back holds for accepted texts alone; a refused one has no number to format.
      EXPECT_EQ(FormatInt64(*c.value), c.text);
    }
  }
  // The 32-bit form has its own limits: 2147483648 is fine as an int64_t but one past the int32_t
  // maximum.
  EXPECT_EQ(ParseCanonicalInt32("-2147483648"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ParseCanonicalInt32("2147483648"), std::nullopt);
}

// The lenient form takes outer blanks, a plus sign and leading zeros, which the canonical form
// refuses. A fraction, a hex prefix or a value outside int32_t still gives no number instead of a
// truncated one.
TEST(XmlValueText, LenientIntegersForTypedReads) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {" 12 ", 12},
      {"+7", 7},
      {"007", 7},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLenientInt32(c.text), c.value) << c.text;
}

TEST(XmlValueText, DoublesRoundTripBitExactly) {
  const double values[] = {0.0,
                           -0.0,
                           0.1,
                           1.0 / 3.0,
                           1e-300,
                           5e-324,
                           1e300,
                           -123456789.125,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    const std::string text = FormatDouble(v);
    auto back = ParseDouble(text);
    ASSERT_TRUE(back) << text;
    // Compared as bits because 0.0 == -0.0 holds for doubles, so a lost sign would go unnoticed
    // with a plain comparison.
    EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(v)) << text;
  }
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  // The text carries just enough digits to read back as the same double, here sixteen threes.
  EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(FormatDouble(-0.0), "-0");
  // NaN is unequal to itself, so it cannot join the table above; being NaN again is enough.
  EXPECT_TRUE(std::isnan(*ParseDouble(FormatDouble(std::nan("")))));
  // "1e999" is refused as out of range and not read as infinity, although infinity itself makes
  // the round trip.
  for (const char* bad : {"", "1,5", " 1", "1e999", "0x1p3", "1.5x"}) EXPECT_FALSE(ParseDouble(bad)) << bad;
}

// One tick is 1/10000 of a unit, so 123456 is 12.3456, and 75000 is written "7.5" with its
// trailing zeros dropped.
TEST(XmlValueText, CurrencyIsExactTenThousandths) {
  struct Case {
    int64_t ticks;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {10000, "1"},
      {-5, "-0.0005"},
      {123456, "12.3456"},
      {75000, "7.5"},
      {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCurrencyTicks(c.ticks), c.text);
    EXPECT_EQ(ParseCurrencyTicks(c.text), c.ticks) << c.text;
  }
  // Parsing accepts a trailing zero that formatting would not write: 1 * 10000 + 5000 = 15000.
  EXPECT_EQ(ParseCurrencyTicks("1.50"), 15000);
  // A fifth decimal is refused, not rounded. 922337203685477.5808 is one tick above the int64_t
  // maximum, though its negative is the valid minimum.
  for (const char* bad : {"", "1.", ".5", "1.23456", "922337203685477.5808", "1,5", "-"})
    EXPECT_FALSE(ParseCurrencyTicks(bad)) << bad;
}

TEST(XmlValueText, DateTimesUseCalendarFormWhereExact) {
  struct Case {
    double days;
    const char* text;
  };
  // Day 0 is 1899-12-30 and the fraction is the time of day: 0.1 of 86400 seconds is 8640 seconds,
  // or 02:24:00. Values before day 0 or after 9999-12-31 stay numbers, and so does -0.0, whose
  // sign a date could not carry.
  const Case cases[] = {
      {0.0, "1899-12-30"},
      {1.0, "1899-12-31"},
      {45000.0, "2023-03-15"},
      {45000.5, "2023-03-15T12:00:00"},
      {45000.0 + (13 * 3600000.0 + 45 * 60000.0 + 30 * 1000.0 + 250) / 86400000.0, "2023-03-15T13:45:30.250"},
      {2958465.0, "9999-12-31"},
      {-1.0, "-1"},
      {-0.0, "-0"},
      {2958466.0, "2958466"},
      {0.1, "1899-12-30T02:24:00"},
      {0.123456789, "0.123456789"},  // not a whole millisecond: kept as its number
  };
  for (const Case& c : cases) {
    const std::string text = FormatDateTime(c.days);
    EXPECT_EQ(text, c.text) << c.days;
    auto back = ParseDateTime(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(c.days)) << text;
  }
  // Leap days and the day count before 1899-12-30 (whole part back, fraction forward).
  EXPECT_EQ(ParseDateTime("2000-02-29"), 36585.0);
  // The whole part -1 picks 1899-12-29, and the fraction .25 then counts forward from that
  // midnight to 06:00, giving -1.25 and not -0.75.
  EXPECT_EQ(ParseDateTime("1899-12-29T06:00:00"), -1.25);
  for (const char* bad : {"2023-02-29", "2023-13-01", "2023-01-01T24:00:00", "2023-01-01T12:00", "0000-01-01",
                          "2023-1-01", "2023-01-01 12:00:00"})
    EXPECT_FALSE(ParseDateTime(bad)) << bad;
}

// Words match in either case with blanks around them, and a number is true unless it is zero, so
// "-3" is true. Other text gives no value, not false.
TEST(XmlValueText, LenientBooleans) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  const Case cases[] = {{"true", true}, {"FALSE", false}, {" True ", true},      {"1", true},
                        {"-3", true},   {"0", false},     {"yes", std::nullopt}, {"", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseLenientBool(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace vrx::xmltext
