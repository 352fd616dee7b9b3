/*
 * Checks the conversions between text and numbers, currency, dates and times, along with small
 * string helpers. Most tests pass a TFormatSettings explicitly; a few use the overloads that read
 * the process-wide settings, and the fixture that changes those restores them afterwards. Tables
 * pin single results, while random tests compare float output with a reference built from the
 * exact decimal value and compare the throwing parsers with their Try forms. Failed Try calls must
 * leave the output alone, and the throwing forms must raise EConvertError.
 */
#include "framework/core/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every test starts and ends with the default process-wide settings.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormatSettings(); }
  // This runs even when an assertion ends the test early, so a changed separator cannot leak into
  // tests that pass no settings.
  void TearDown() override { ResetFormatSettings(); }
};

struct FloatTextCase {
  double value;
  const char* text;
};

class FloatToStrTest : public ::testing::TestWithParam<FloatTextCase> {};

TEST_P(FloatToStrTest, GeneralFormatWith15Digits) {
  EXPECT_EQ(FloatToStr(GetParam().value, DefaultFormatSettings()), GetParam().text);
}

// The value is rounded to 15 significant digits first, and the layout is chosen from the result:
// 999999999999999.9 becomes 1 followed by 15 zeros, needs 16 integer digits and so prints as 1E15.
// On the small side 0.00001 is still written out and 0.000001 is not. Trailing zeros are dropped,
// and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrTest,
    ::testing::Values(
        FloatTextCase{12.5, "12.5"}, FloatTextCase{0.1 + 0.2, "0.3"},
        FloatTextCase{1.0 / 3.0, "0.333333333333333"}, FloatTextCase{2.0 / 3.0, "0.666666666666667"},
        FloatTextCase{1e15, "1E15"}, FloatTextCase{123456789012345.0, "123456789012345"},
        FloatTextCase{1234567890123456.0, "1.23456789012346E15"}, FloatTextCase{999999999999999.9, "1E15"},
        FloatTextCase{0.00001, "0.00001"}, FloatTextCase{0.000001, "1E-6"}, FloatTextCase{1.5e-7, "1.5E-7"},
        FloatTextCase{-1.5e-7, "-1.5E-7"}, FloatTextCase{0.0, "0"}, FloatTextCase{-0.0, "0"},
        FloatTextCase{-12.5, "-12.5"}, FloatTextCase{100.0, "100"}, FloatTextCase{0.1, "0.1"},
        FloatTextCase{1e100, "1E100"}, FloatTextCase{2.675, "2.675"},
        FloatTextCase{std::numeric_limits<double>::max(), "1.79769313486232E308"},
        // Below the normal range too the exact value is rounded: the least double is
        // 4.94065645841246544...E-324, whatever shorter text reads back as it.
        FloatTextCase{5e-324, "4.94065645841247E-324"},
        FloatTextCase{2.2250738585072014e-308, "2.2250738585072E-308"},
        // Rounded once from the exact value -8994.84897868626467...: rounding its shortest
        // text -8994.848978686265 instead would end in ...627.
        FloatTextCase{-8994.848978686265, "-8994.84897868626"},
        // Exact decimal ties round away from zero.
        FloatTextCase{1234567890123445.0, "1.23456789012345E15"},
        FloatTextCase{-1234567890123445.0, "-1.23456789012345E15"},
        FloatTextCase{100000000000000.25, "100000000000000"},
        FloatTextCase{10000000000000.25, "10000000000000.3"},
        FloatTextCase{kNaN, "NAN"}, FloatTextCase{kInf, "INF"}, FloatTextCase{-kInf, "-INF"}));

// precision counts significant digits. digits counts decimals for the fixed, number and currency
// formats, but is the least number of exponent digits for the exponent format and for general text
// that needs an exponent.
struct FloatFCase {
  double value;
  TFloatFormat format;
  int precision, digits;
  const char* text;
};

class FloatToStrFTest : public ::testing::TestWithParam<FloatFCase> {};

TEST_P(FloatToStrFTest, Formats) {
  const FloatFCase& c = GetParam();
  EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, DefaultFormatSettings()), c.text);
}

// Fixed output rounds twice: to precision first, then to digits. 2.675 is stored slightly low, so
// 15 digits give 2.67500000000000 and then 2.68, while 17 digits give 2.6749999999999998 and then
// 2.67. With precision 3 and digits 5, 1.23456789 becomes 1.23 and is padded to 1.23000. A number
// with more integer digits than the precision switches to scientific text, as 1e20 does, and a
// negative that rounds to zero loses its minus.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrFTest,
    ::testing::Values(
        FloatFCase{1234.5678, ffFixed, 15, 2, "1234.57"}, FloatFCase{2.675, ffFixed, 15, 2, "2.68"},
        FloatFCase{0.125, ffFixed, 15, 2, "0.13"}, FloatFCase{-0.125, ffFixed, 15, 2, "-0.13"},
        FloatFCase{-0.001, ffFixed, 15, 2, "0.00"}, FloatFCase{3.0, ffFixed, 15, 0, "3"},
        FloatFCase{9.999, ffFixed, 15, 2, "10.00"}, FloatFCase{0.5, ffFixed, 15, 0, "1"},
        FloatFCase{1.23456789, ffFixed, 3, 5, "1.23000"}, FloatFCase{1e20, ffFixed, 15, 2, "1E20"},
        FloatFCase{1234567.891, ffNumber, 15, 2, "1,234,567.89"}, FloatFCase{-123.0, ffNumber, 15, 0, "-123"},
        FloatFCase{1234.5, ffCurrency, 15, 2, "$1,234.50"},
        FloatFCase{-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
        FloatFCase{1234.5, ffExponent, 4, 2, "1.235E+03"}, FloatFCase{0.0, ffExponent, 3, 0, "0.00E+0"},
        FloatFCase{-0.00012, ffExponent, 2, 3, "-1.2E-004"}, FloatFCase{1e15, ffGeneral, 15, 2, "1E15"},
        FloatFCase{1.5e-7, ffGeneral, 15, 2, "1.5E-07"}, FloatFCase{12.345, ffGeneral, 3, 0, "12.3"},
        // The precision's digits come from the exact value, rounded once; then the decimals.
        FloatFCase{-8994.848978686265, ffFixed, 15, 11, "-8994.84897868626"},
        FloatFCase{2.675, ffFixed, 17, 2, "2.67"}, FloatFCase{0.25, ffGeneral, 1, 0, "0.3"},
        FloatFCase{2.5e21, ffExponent, 1, 0, "3E+21"},
        FloatFCase{0.1, ffExponent, 17, 0, "1.0000000000000001E-1"},
        FloatFCase{kNaN, ffFixed, 15, 2, "NAN"}));

// A number's text taken apart: its significant digits (no leading or trailing zeros) and the
// power of ten of the first of them. Reads FloatToStr's fixed and scientific layouts alike.
struct DecimalText {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  // Compares sign, digits and exponent, which works only because both sides strip zeros in the
  // same way.
  bool operator==(const DecimalText&) const = default;
};

// Prints the digits behind "0.", so the exponent goes up by one: 12.5 has digits 125 and exponent
// 1 and shows as 0.125E2.
std::ostream& operator<<(std::ostream& os, const DecimalText& d) {
  return os << (d.negative ? "-" : "") << "0." << d.digits << "E" << d.exponent + 1;
}

// Expects the text of a finite number with '.' as the decimal separator. For "-1.5E-7" the digits
// are 15 and the exponent is -7 + 1 - 1 - 0 = -7. For "0.00012" the first nonzero digit has index
// 4, so the exponent is 0 + 1 - 1 - 4 = -4.
DecimalText Decode(std::string_view text) {
  DecimalText d;
  if (!text.empty() && text[0] == '-') {
    d.negative = true;
    text.remove_prefix(1);
  }
  int exp10 = 0;
  if (const size_t e = text.find_first_of("Ee"); e != std::string_view::npos) {
    // stoi takes a leading plus or minus and leading zeros, so "E+03", "E-004" and "E15" are all
    // read.
    exp10 = std::stoi(std::string(text.substr(e + 1)));
    text = text.substr(0, e);
  }
  const size_t point = text.find('.');
  // Without a point the whole mantissa counts as integer digits.
  const int intDigits = static_cast<int>(point == std::string_view::npos ? text.size() : point);
  int first = -1;  // index among all mantissa digits
  int index = 0;
  for (char c : text) {
    if (c == '.') continue;
    if (first < 0 && c != '0') first = index;
    // Zeros are skipped only before the first nonzero digit; later ones hold their place until the
    // trailing ones are cut below. The index advances in both cases, as the exponent depends on
    // it.
    if (first >= 0) d.digits.push_back(c);
    ++index;
  }
  // On an empty string the search returns npos, and npos + 1 wraps to 0, so the erase is valid and
  // removes nothing.
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  // Zero returns a fresh value without the sign read above, which makes "-0" and "0" equal.
  if (d.digits.empty()) return DecimalText{};
  d.exponent = exp10 + intDigits - 1 - first;
  return d;
}

// The exact decimal value of v: glibc's printf writes every digit of it (a double's exact
// expansion has at most 767 significant digits).
DecimalText Exact(double v) {
  // 800 decimals after the leading digit exceed the 767 digits a double can need, so printf rounds
  // nothing away. Sign, point and exponent fit easily in the rest of the buffer.
  std::vector<char> buf(1100);
  std::snprintf(buf.data(), buf.size(), "%.800e", v);
  return Decode(buf.data());
}

// An exact value rounded by hand to p significant digits. The first dropped digit decides
// alone: 5 or more rounds away from zero, so an exact halfway case (a 5 and only zeros after
// it) goes away from zero too.
DecimalText RoundedReference(const DecimalText& exact, int p) {
  // p must be at least 1, since the carry below starts at index p - 1.
  const size_t keep = static_cast<size_t>(p);
  std::string kept = exact.digits.substr(0, std::min(exact.digits.size(), keep));
  // Padding a short expansion with zeros makes kept exactly p long.
  kept.resize(keep, '0');
  int exponent = exact.exponent;
  // If the expansion has no more than p digits, nothing is dropped and the value stands as it is.
  if (exact.digits.size() > keep && exact.digits[keep] >= '5') {
    int i = p - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    // The carry ran through nothing but nines. Rounding 9.99 to two digits turns 99 into 00, then
    // 100, then 10, and the exponent rises from 0 to 1.
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[static_cast<size_t>(i)];
    }
  }
  // Decode strips trailing zeros too; without this step 10 and 1 would count as different digits
  // for the same number.
  kept.erase(kept.find_last_not_of('0') + 1);
  return DecimalText{exact.negative, kept, exponent};
}

// Random doubles of three kinds, from a fixed seed: any bit pattern; chart-like values of
// 1E-6 .. 1E17; and binary fractions with few digits, odd / 2^j, whose exact expansions are
// short enough to fall on decimal ties.
TEST(FloatToStrTest, RoundsTheExactValueOnceOnRandomDoubles) {
  // The engine's sequence is fixed by the C++ standard, but the distributions are not, so another
  // standard library may draw different values from the same seed.
  std::mt19937_64 random(20240612);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  std::uniform_int_distribution<int> decade(-6, 16);
  std::uniform_int_distribution<int> precision(1, 17);
  const TFormatSettings fs = DefaultFormatSettings();
  // Counts how often the random precision lands exactly on a halfway case, so that the test cannot
  // pass without trying that rule.
  int ties = 0;
  for (int n = 0; n < 60000; ++n) {
    double v = 0;
    switch (n % 3) {
      case 0: {
        const uint64_t bits = random();
        // Copying the bytes reads the bit pattern as a double without breaking the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        // This continue belongs to the for loop, so the round is skipped. NaN and infinities have
        // no decimal expansion, and a zero has no digits to round.
        if (!std::isfinite(v) || v == 0) continue;
        break;
      }
      case 1:
        v = unit(random) * std::pow(10.0, decade(random));
        break;
      default:
        // % binds tighter than |, so this is an odd number below 2^40, divided by a power of two
        // up to 2^47. Being odd, it cannot be reduced: 5 / 2^2 = 1.25 keeps its final 5 and is a
        // tie at two digits.
        v = std::ldexp(static_cast<double>(random() % (uint64_t{1} << 40) | 1),
                       -static_cast<int>(random() % 48));
        break;
    }
    if (random() & 1) v = -v;
    const DecimalText exact = Exact(v);
    // FloatToStr may choose either layout, and Decode brings both to the same form. ASSERT stops
    // at the first mismatch, and hexfloat prints the value without loss so that it can be
    // reproduced.
    ASSERT_EQ(Decode(FloatToStr(v, fs)), RoundedReference(exact, 15)) << std::hexfloat << v;
    const int p = precision(random);
    ASSERT_EQ(Decode(FloatToStrF(v, ffExponent, p, 0, fs)), RoundedReference(exact, p))
        << std::hexfloat << v << " to " << p;
    // A tie: the exact expansion has p + 1 digits and ends in 5.
    ties += exact.digits.size() == static_cast<size_t>(p) + 1 && exact.digits.back() == '5';
  }
  EXPECT_GT(ties, 100);  // the halfway rule was tried, not only the plain rounding
}

TEST(CurrencyFormatTest, CurrencyStringFollowsTheLayouts) {
  TFormatSettings fs;
  fs.CurrencyString = "EUR";
  // The index is the CurrencyFormat value: symbol before or after the number, then the same two
  // with a space.
  const char* positive[] = {"EUR1.50", "1.50EUR", "EUR 1.50", "1.50 EUR"};
  for (uint8_t f = 0; f < 4; ++f) {
    fs.CurrencyFormat = f;
    // The cast makes the failure message show a number, as a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positive[f]) << int(f);
  }
  // The index is the NegCurrFormat value. CurrencyFormat is still 3 from the loop above, yet the
  // first entry has the symbol in front and no space, so negative amounts depend on NegCurrFormat
  // alone.
  const char* negative[] = {"(EUR1.50)", "-EUR1.50",  "EUR-1.50",   "EUR1.50-",  "(1.50EUR)", "-1.50EUR",
                            "1.50-EUR",  "1.50EUR-",  "-1.50 EUR",  "-EUR 1.50", "1.50 EUR-", "EUR 1.50-",
                            "EUR -1.50", "1.50- EUR", "(EUR 1.50)", "(1.50 EUR)"};
  for (uint8_t f = 0; f < 16; ++f) {
    fs.NegCurrFormat = f;
    EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), negative[f]) << int(f);
  }
}

TEST(CurrToStrTest, ExactGeneralText) {
  TFormatSettings fs;
  EXPECT_EQ(CurrToStr(Currency::FromRaw(15000), fs), "1.5");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(1), fs), "0.0001");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-123400), fs), "-12.34");
  EXPECT_EQ(CurrToStr(Currency(), fs), "0");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(std::numeric_limits<int64_t>::max()), fs), "922337203685477.5807");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(std::numeric_limits<int64_t>::min()), fs), "-922337203685477.5808");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), ffCurrency, 2, fs), "$1.23");
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(12355), ffFixed, 3, fs), "1.236");
  fs.DecimalSeparator = ',';
  EXPECT_EQ(CurrToStr(Currency::FromRaw(15000), fs), "1,5");
}

struct ParseFloatCase {
  const char* text;
  bool ok;
  double value;
};

class StrToFloatTest : public ::testing::TestWithParam<ParseFloatCase> {};

// The starting value -777.0 shows whether a refused text changed the output. The value of a table
// row is not read when ok is false.
TEST_P(StrToFloatTest, ParsesOrRejects) {
  const ParseFloatCase& c = GetParam();
  TFormatSettings fs;
  double v = -777.0;
  ASSERT_EQ(TryStrToFloat(c.text, v, fs), c.ok) << c.text;
  if (!c.ok) {
    EXPECT_EQ(v, -777.0);  // untouched
    EXPECT_THROW(StrToFloat(c.text, fs), EConvertError);
  } else if (std::isnan(c.value)) {
    EXPECT_TRUE(std::isnan(v));
  } else {
    EXPECT_EQ(v, c.value) << c.text;
  }
}

// Spaces around the number are allowed but not inside it, and digits may be missing on one side of
// the point but not on both. A number too small for a double is accepted as 0, while one too large
// is refused, although the word "inf" is accepted. Hexadecimal is refused here, unlike in the
// integer parsers.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToFloatTest,
    ::testing::Values(ParseFloatCase{"12.5", true, 12.5}, ParseFloatCase{"  12.5 ", true, 12.5},
                      ParseFloatCase{"-1.5E-7", true, -1.5e-7}, ParseFloatCase{"1E15", true, 1e15},
                      ParseFloatCase{"2e3", true, 2000.0}, ParseFloatCase{"+3", true, 3.0},
                      ParseFloatCase{".5", true, 0.5}, ParseFloatCase{"5.", true, 5.0},
                      ParseFloatCase{"0.1", true, 0.1}, ParseFloatCase{"1e-400", true, 0.0},
                      ParseFloatCase{"NAN", true, kNaN}, ParseFloatCase{"inf", true, kInf},
                      ParseFloatCase{"-INF", true, -kInf}, ParseFloatCase{"abc", false, 0},
                      ParseFloatCase{"", false, 0}, ParseFloatCase{"   ", false, 0},
                      ParseFloatCase{"1,5", false, 0}, ParseFloatCase{"1.2.3", false, 0},
                      ParseFloatCase{"1e", false, 0}, ParseFloatCase{"1e400", false, 0},
                      ParseFloatCase{"-", false, 0}, ParseFloatCase{".", false, 0},
                      ParseFloatCase{"1 2", false, 0}, ParseFloatCase{"0x10", false, 0}));

TEST(StrToFloatTest, ReadsBackWhatFloatToStrWrites) {
  TFormatSettings fs;
  for (double v : {12.5, -0.3, 1.0 / 3.0, 1e15, 1.5e-7, 123456789012345.0, 6.02214076e23, -2.5e-300}) {
    double back = StrToFloat(FloatToStr(v, fs), fs);
    // Rounding to 15 digits can shift a value by up to 5e-15 of its size, so an exact match cannot
    // be expected, and the tolerance is twice that.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
  }
}

TEST(StrToFloatTest, MessageNamesTheText) {
  try {
    StrToFloat("abc");
    // Without this line a call that does not throw would let the test pass.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
  }
}

struct ParseCurrCase {
  const char* text;
  bool ok;
  int64_t raw;
};

class StrToCurrTest : public ::testing::TestWithParam<ParseCurrCase> {};

// The text is rounded as decimal digits and never passes through a binary double. "1.00005" is
// exactly 10000.5 ten-thousandths and goes to the even 10000, whereas
// Currency::FromDouble(1.00005) gives 10001 because its product lies just above the half.
TEST_P(StrToCurrTest, ExactWithHalvesToEven) {
  const ParseCurrCase& c = GetParam();
  Currency v = Currency::FromRaw(-7);
  ASSERT_EQ(TryStrToCurr(c.text, v, TFormatSettings{}), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(v.raw, c.raw) << c.text;
  } else {
    EXPECT_EQ(v.raw, -7);
  }
}

// "1.00015" is 10001.5 and goes to 10002. In "1.000051" the digit after the 5 breaks the tie, so
// it goes up to 10001. The range is not symmetric: 922337203685477.5808 is accepted only with a
// minus sign. NAN is refused because raw has no way to hold it.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToCurrTest,
    ::testing::Values(ParseCurrCase{"12.34", true, 123400}, ParseCurrCase{"1.00005", true, 10000},
                      ParseCurrCase{"1.00015", true, 10002}, ParseCurrCase{"1.000051", true, 10001},
                      ParseCurrCase{"-1.00005", true, -10000}, ParseCurrCase{"-1.00015", true, -10002},
                      ParseCurrCase{"0.00004", true, 0}, ParseCurrCase{"0.00006", true, 1},
                      ParseCurrCase{"1e2", true, 1000000}, ParseCurrCase{"0.000000001", true, 0},
                      ParseCurrCase{"922337203685477.5807", true, std::numeric_limits<int64_t>::max()},
                      ParseCurrCase{"-922337203685477.5808", true, std::numeric_limits<int64_t>::min()},
                      ParseCurrCase{"922337203685477.5808", false, 0}, ParseCurrCase{"1e30", false, 0},
                      ParseCurrCase{"x", false, 0}, ParseCurrCase{"NAN", false, 0}));

// The two flags are separate because a text may fit 64 bits and not 32. The value is compared only
// where the matching flag is true.
struct ParseIntCase {
  const char* text;
  bool ok32;
  bool ok64;
  int64_t value;
};

class StrToIntTest : public ::testing::TestWithParam<ParseIntCase> {};

TEST_P(StrToIntTest, DecimalAndHex) {
  const ParseIntCase& c = GetParam();
  int v32 = 0;
  int64_t v64 = 0;
  EXPECT_EQ(TryStrToInt(c.text, v32), c.ok32) << c.text;
  EXPECT_EQ(TryStrToInt64(c.text, v64), c.ok64) << c.text;
  if (c.ok32) {
    EXPECT_EQ(v32, c.value);
  } else {
    EXPECT_THROW(StrToInt(c.text), EConvertError);
  }
  if (c.ok64) {
    EXPECT_EQ(v64, c.value);
  }
}

// Hexadecimal is accepted after "$" or "0x". Both widths are tested at their last accepted value,
// and one step past it must fail instead of wrapping. "1.0" is refused even though it is a whole
// number.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntTest,
    ::testing::Values(ParseIntCase{"12", true, true, 12}, ParseIntCase{" -7 ", true, true, -7},
                      ParseIntCase{"$FF", true, true, 255}, ParseIntCase{"0x10", true, true, 16},
                      ParseIntCase{"-2147483648", true, true, -2147483648LL},
                      ParseIntCase{"2147483648", false, true, 2147483648LL},
                      ParseIntCase{"9223372036854775807", false, true, std::numeric_limits<int64_t>::max()},
                      ParseIntCase{"-9223372036854775808", false, true, std::numeric_limits<int64_t>::min()},
                      ParseIntCase{"9223372036854775808", false, false, 0},
                      ParseIntCase{"12a", false, false, 0}, ParseIntCase{"", false, false, 0},
                      ParseIntCase{"-", false, false, 0}, ParseIntCase{"1.0", false, false, 0}));

TEST(IntToStrTest, AllWidths) {
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  // Where int64_t is long, long long is still a separate type, so this call also shows that
  // overload resolution is not ambiguous.
  EXPECT_EQ(IntToStr(12LL), "12");
  EXPECT_EQ(StrToIntDef("zz", 5), 5);
}

// ---- Date-time text ----

struct DateTextCase {
  TDateTime dt;
  const char* format;  // nullptr: DateTimeToStr
  const char* text;
};

class DateTimeTextTest : public ::testing::TestWithParam<DateTextCase> {};

// A null format selects DateTimeToStr, which leaves out the time at midnight and the date on day
// 0. When both are zero the date is printed, so the text is never empty.
TEST_P(DateTimeTextTest, Formats) {
  const DateTextCase& c = GetParam();
  TFormatSettings fs;
  std::string s = c.format ? FormatDateTime(c.format, c.dt, fs) : DateTimeToStr(c.dt, fs);
  EXPECT_EQ(s, c.text) << (c.format ? c.format : "DateTimeToStr");
}

// An afternoon hour separates the 12-hour clock from the 24-hour one, and the one-digit minute and
// second show the zero padding.
const TDateTime kNewYearsEve = EncodeDateTime(2020, 12, 31, 13, 5, 7, 250);

// m and mm mean the month unless they follow an hour, where they mean minutes: "h:mm" gives 1:05,
// while "yyyy-mm" gives 2020-12. n always means minutes. An am/pm or a/p marker anywhere in the
// format turns h into the 12-hour clock, and its letters follow the case of the format. Quoted
// text is copied as it stands. Values that are no date, such as 1e300 or NaN, print as day 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeTextTest,
    ::testing::Values(DateTextCase{kNewYearsEve, nullptr, "12/31/2020 1:05:07 PM"},
                      DateTextCase{EncodeDate(2020, 1, 2), nullptr, "1/2/2020"},
                      DateTextCase{EncodeTime(9, 30, 0, 0), nullptr, "9:30:00 AM"},
                      DateTextCase{TDateTime(0.0), nullptr, "12/30/1899"},
                      DateTextCase{EncodeDateTime(2020, 1, 2, 0, 0, 1, 0), nullptr, "1/2/2020 12:00:01 AM"},
                      DateTextCase{TDateTime(-1.25), nullptr, "12/29/1899 6:00:00 AM"},
                      DateTextCase{kNewYearsEve, "yyyy-mm-dd hh:nn:ss.zzz", "2020-12-31 13:05:07.250"},
                      DateTextCase{kNewYearsEve, "dddd, mmmm d, yyyy", "Thursday, December 31, 2020"},
                      DateTextCase{kNewYearsEve, "ddd mmm yy", "Thu Dec 20"},
                      DateTextCase{kNewYearsEve, "h:mm am/pm", "1:05 pm"},
                      DateTextCase{kNewYearsEve, "H:MM AM/PM", "1:05 PM"},
                      DateTextCase{kNewYearsEve, "hh:mm a/p", "01:05 p"},
                      DateTextCase{kNewYearsEve, "ddddd", "12/31/2020"},
                      DateTextCase{kNewYearsEve, "dddddd", "Thursday, December 31, 2020"},
                      DateTextCase{kNewYearsEve, "t|tt", "1:05 PM|1:05:07 PM"},
                      DateTextCase{kNewYearsEve, "'d/m:' d/m \"yy\" z", "d/m: 31/12 yy 250"},
                      DateTextCase{EncodeDateTime(2021, 3, 4, 0, 7, 0, 0), "m/d h:n", "3/4 0:7"},
                      DateTextCase{TDateTime(1e300), "yyyy-mm-dd", "1899-12-30"},
                      DateTextCase{TDateTime(kNaN), nullptr, "12/30/1899"}));

TEST(DateTimeTextTest, ShortFormatsRoundTrip) {
  TFormatSettings fs;
  for (TDateTime dt :
       {kNewYearsEve, EncodeDate(1999, 7, 4), EncodeDateTime(2000, 2, 29, 0, 0, 1, 0),
        EncodeDateTime(1900, 1, 1, 12, 0, 0, 0), EncodeDateTime(9999, 12, 31, 23, 59, 59, 0)}) {
    std::string text = DateTimeToStr(dt, fs);
    TDateTime back = StrToDateTime(text, fs);
    EXPECT_NEAR(back.value, dt.value, 1.0 / kSecsPerDay) << text;  // the text holds whole seconds
    // This is stricter than the tolerance above: the text read back must print identically, so not
    // even one second may be lost.
    EXPECT_EQ(DateTimeToStr(back, fs), text);
  }
}

TEST(DateTimeTextTest, OtherSettingsRoundTrip) {
  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.DecimalSeparator = ',';
  fs.ShortDateFormat = "dd/mm/yyyy";  // '/' stands for the separator
  fs.LongTimeFormat = "hh:nn:ss";
  std::string text = DateTimeToStr(kNewYearsEve, fs);
  EXPECT_EQ(text, "31.12.2020 13:05:07");
  // The expected time has no milliseconds because "ss" does not print the 250 ms of the original.
  EXPECT_NEAR(StrToDateTime(text, fs).value, EncodeDateTime(2020, 12, 31, 13, 5, 7, 0).value, 1e-9);
  // The order of d, m and y in ShortDateFormat also governs reading, so this is 4 March and not 3
  // April. One-digit parts are accepted although the format pads to two.
  EXPECT_EQ(StrToDate("4.3.2021", fs).value, EncodeDate(2021, 3, 4).value);
  fs.ShortDateFormat = "yyyy-mm-dd";
  fs.DateSeparator = '-';
  EXPECT_EQ(StrToDate("2021-03-04", fs).value, EncodeDate(2021, 3, 4).value);
  // The digits after the decimal separator are a fraction of a second, so ",5" is 500 ms and not 5
  // ms.
  EXPECT_NEAR(StrToTime("13:05:07,5", fs).value, EncodeTime(13, 5, 7, 500).value, 1e-12);
}

struct ParseDateCase {
  const char* text;
  bool ok;
  TDateTime value;
};

class StrToDateTimeTest : public ::testing::TestWithParam<ParseDateCase> {};

TEST_P(StrToDateTimeTest, ParsesWithShortFormats) {
  const ParseDateCase& c = GetParam();
  TDateTime v(-5.0);
  ASSERT_EQ(TryStrToDateTime(c.text, v, TFormatSettings{}), c.ok) << c.text;
  if (c.ok) {
    // 1e-9 of a day is about 0.09 ms, so the tolerance absorbs floating-point noise but not an
    // error of one millisecond.
    EXPECT_NEAR(v.value, c.value.value, 1e-9) << c.text;
  } else {
    EXPECT_EQ(v.value, -5.0);
    EXPECT_THROW(StrToDateTime(c.text, TFormatSettings{}), EConvertError);
  }
}

// A time alone belongs to day 0. An hour without minutes is accepted only with a marker, so "12
// PM" is noon while "5" is refused. 12 AM is hour 0, and a marker after an hour above 12 is an
// error. Month and day are not swapped to rescue "13/1/2020".
INSTANTIATE_TEST_SUITE_P(
    Table, StrToDateTimeTest,
    ::testing::Values(ParseDateCase{"12/31/2020 1:05:07 PM", true, EncodeDateTime(2020, 12, 31, 13, 5, 7, 0)},
                      ParseDateCase{" 1/2/2020 ", true, EncodeDate(2020, 1, 2)},
                      ParseDateCase{"1/2/2020 13:05", true, EncodeDateTime(2020, 1, 2, 13, 5, 0, 0)},
                      ParseDateCase{"1/2/2020 12 AM", true, EncodeDate(2020, 1, 2)},
                      ParseDateCase{"13:05", true, EncodeTime(13, 5, 0, 0)},
                      ParseDateCase{"12 PM", true, EncodeTime(12, 0, 0, 0)},
                      ParseDateCase{"11:59:59.123 pm", true, EncodeTime(23, 59, 59, 123)},
                      ParseDateCase{"2/29/2020", true, EncodeDate(2020, 2, 29)},
                      ParseDateCase{"2/29/2021", false, {}}, ParseDateCase{"13/1/2020", false, {}},
                      ParseDateCase{"1/2/2020 25:00", false, {}},
                      ParseDateCase{"1/2/2020 13:00 PM", false, {}}, ParseDateCase{"1/2/2020 x", false, {}},
                      ParseDateCase{"abc", false, {}}, ParseDateCase{"", false, {}},
                      ParseDateCase{"5", false, {}}, ParseDateCase{"1/", false, {}}));

TEST(StrToDateTimeTest, ShortYearsAndMissingYear) {
  TFormatSettings fs;
  int cy, cm, cd;
  // A date without a year takes the current one, so the expectation is read from the clock.
  DecodeDate(Date(), cy, cm, cd);
  int y, m, d;
  DecodeDate(StrToDate("3/4", fs), y, m, d);
  EXPECT_EQ(y, cy);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(d, 4);
  // Two-digit years land within 50 years of now.
  for (const char* text : {"1/1/00", "1/1/49", "1/1/50", "1/1/99"}) {
    DecodeDate(StrToDate(text, fs), y, m, d);
    EXPECT_LE(std::abs(y - cy), 50) << text;
    // In these texts the year begins at index 4. Together with the 50-year limit, the last two
    // digits fix the century without writing a year that would go out of date.
    EXPECT_EQ(y % 100, StrToInt(std::string_view(text).substr(4))) << text;
  }
  DecodeDate(StrToDate("1/1/0099", fs), y, m, d);
  EXPECT_EQ(y, 99);  // four digits written: taken as written
}

// FormatSettings() gives access to the shared object, so each assignment affects the calls after
// it. The order of the lines therefore matters, and the final checks hold only after the reset.
TEST_F(SettingsTest, ProcessWideSettingsAreHonouredAndReset) {
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  EXPECT_EQ(FloatToStr(12.5), "12,5");
  EXPECT_EQ(FloatToStr(-1.5e-7), "-1,5E-7");
  EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 1), "1.234,5");
  EXPECT_EQ(StrToFloat("12,5"), 12.5);
  double unused = 0;
  // '.' is now the thousand separator, and the parser refuses it instead of skipping it.
  EXPECT_FALSE(TryStrToFloat("12.5", unused));
  EXPECT_EQ(CurrToStr(StrToCurr("0,25")), "0,25");
  FormatSettings().ShortDateFormat = "d/m/yyyy";
  FormatSettings().DateSeparator = '-';
  // The '/' in the format is replaced by DateSeparator, so only that setting turns it into '-'.
  EXPECT_EQ(DateToStr(EncodeDate(2020, 12, 31)), "31-12-2020");
  EXPECT_EQ(StrToDate("31-12-2020").value, EncodeDate(2020, 12, 31).value);
  ResetFormatSettings();
  EXPECT_EQ(FloatToStr(12.5), "12.5");
  EXPECT_EQ(DateToStr(EncodeDate(2020, 12, 31)), "12/31/2020");
}

// Quoted input in messages: a NUL would cut the message short, an escape sequence would reach
// the terminal.
TEST(StringHelpersTest, EscapeControlCharsInQuotedInput) {
  // The text is a std::string with an explicit length where needed, because a plain literal would
  // end at the embedded NUL. Backslashes pass unchanged, so the result is meant for reading and
  // cannot be turned back: a typed \n looks the same as an escaped line feed.
  struct {
    std::string text;
    const char* escaped;
  } cases[] = {
      {"plain text, 'quotes' and \\", "plain text, 'quotes' and \\"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\tline\nreturn\r", "tab\\tline\\nreturn\\r"},
      {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
      {"\xC3\xA4\xFF", "\xC3\xA4\xFF"},  // bytes above ASCII pass unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControlChars(c.text), c.escaped) << c.escaped;
  try {
    // The literal is split because "\05" would be read as one octal escape. This way the string
    // holds '1', NUL and '5', and the length of 3 carries it past the NUL.
    StrToFloat(std::string("1\0" "5", 3));
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'1\\x005' is not a valid floating point value");
  }
}

TEST(StringHelpersTest, Behave) {
  EXPECT_EQ(Trim("\t a b \n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a "), "  a");
  EXPECT_EQ(UpperCase("abc\xC3\xA4z"), "ABC\xC3\xA4Z");  // UTF-8 bytes pass unchanged
  EXPECT_EQ(LowerCase("ABC"), "abc");
  EXPECT_TRUE(SameText("Label", "LABEL"));
  EXPECT_FALSE(SameText("Label", "Labels"));
  // Ignoring case puts a before b, whereas by character code 'B' would come first, as the
  // CompareStr check below shows.
  EXPECT_LT(CompareText("apple", "Banana"), 0);
  EXPECT_LT(CompareStr("B", "a"), 0);
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  // Without the second argument the result is a number, and with it a word.
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_EQ(BoolToStr(false, true), "False");
  EXPECT_TRUE(StrToBool("TRUE"));
  EXPECT_FALSE(StrToBool("0"));
  // Numeric text counts as true when it is not zero, fractions included.
  EXPECT_TRUE(StrToBool("2.5"));
  EXPECT_THROW(StrToBool("yes"), EConvertError);
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

struct PictureCase {
  const char* format;
  double value;
  const char* text;
};

class FormatFloatTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatFloatTest, PictureFormats) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatFloat(c.format, c.value, TFormatSettings{}), c.text) << c.format << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatFloatTest,
    ::testing::Values(PictureCase{"0.00", 1234.567, "1234.57"}, PictureCase{"#,##0.00", 1234.567, "1,234.57"},
                      PictureCase{"#,##0.00", -1234567.5, "-1,234,567.50"}, PictureCase{"0.##", 2.5, "2.5"},
                      PictureCase{"0.##", 2.0, "2"}, PictureCase{"#.##", 0.25, ".25"},
                      PictureCase{"000", 7.0, "007"}, PictureCase{"0", 2.5, "3"},
                      PictureCase{"0.0E+00", 1234.5, "1.2E+03"}, PictureCase{"0.00e-0", 0.000123, "1.23e-4"},
                      PictureCase{"0.0E+00", 9.99, "1.0E+01"}, PictureCase{"0 'pts'", 12.0, "12 pts"},
                      PictureCase{"$#,##0.00;($#,##0.00)", -5.5, "($5.50)"},
                      PictureCase{"$#,##0.00;($#,##0.00);'nil'", 0.001, "nil"},
                      PictureCase{"0.00", -0.001, "0.00"}, PictureCase{"", 12.5, "12.5"},
                      PictureCase{"0.00000000000", -8994.848978686265, "-8994.84897868626"},
                      PictureCase{"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"}));

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

// Random text from the characters the parsers care about: each parser either accepts it or
// fails cleanly, and the throwing form agrees with the Try form.
TEST(ParserRobustnessTest, RandomTextNeverBreaksTheParsers) {
  static constexpr char kAlphabet[] = "0123456789 +-.,:/eEAPMapmNIFx$";
  uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps without undefined behaviour, and the fixed start makes each run
    // see the same texts.
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a few steps, the lowest one simply
    // alternating, so they are dropped.
    return seed >> 8;
  };
  TFormatSettings fs;
  for (int n = 0; n < 20000; ++n) {
    // Lengths run from 0 to 23, so the empty text occurs too.
    std::string s(next() % 24, ' ');
    // The 1 subtracted leaves out the NUL that ends the array.
    for (char& c : s) c = kAlphabet[next() % (sizeof kAlphabet - 1)];
    double d;
    bool ok = TryStrToFloat(s, d, fs);
    if (ok) {
      EXPECT_NO_THROW(StrToFloat(s, fs)) << s;
    } else {
      EXPECT_THROW(StrToFloat(s, fs), EConvertError) << s;
    }
    Currency c;
    if (TryStrToCurr(s, c, fs)) {
      // This holds in one direction only: NAN and numbers beyond the Currency range are float text
      // but not currency text.
      EXPECT_TRUE(ok) << s;  // currency text is float text
    }
    int64_t i;
    if (TryStrToInt64(s, i)) {
      EXPECT_EQ(StrToInt64(s), i) << s;
    } else {
      EXPECT_THROW(StrToInt64(s), EConvertError) << s;
    }
    TDateTime dt;
    if (TryStrToDateTime(s, dt, fs)) {
      // Whatever was read prints and reads back as the same date-time to the second.
      TDateTime back;
      ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(dt, fs), back, fs)) << s;
      // The input may carry fractions of a second, which the printed text leaves out, so up to one
      // second may be lost.
      EXPECT_NEAR(back.value, dt.value, 1.0 / kSecsPerDay) << s;
    } else {
      EXPECT_THROW(StrToDateTime(s, fs), EConvertError) << s;
    }
  }
}

}  // namespace
}  // namespace vrx
