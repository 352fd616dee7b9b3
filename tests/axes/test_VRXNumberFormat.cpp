/*
 * Checks how TVRXNumberFormat reads a pattern and turns numbers into text. Two tables of cases
 * drive the main paths: FormatValue, which picks the decimals from the value alone, and Format,
 * which is also told how many decimals the axis scale needs. Single tests cover shares,
 * separators, the parsed parts of a pattern and its rejection. The separator test changes settings
 * that outlive the format objects, so it has to reset them.
 */
#include "axes/VRXNumberFormat.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx {
namespace {

struct ValueCase {
  const char* pattern;
  double value;
  const char* text;
};

class NumberFormatValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NumberFormatValueTest, WritesALoneValue) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(TVRXNumberFormat(c.pattern).FormatValue(c.value), c.text) << c.pattern << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormatValueTest,
    ::testing::Values(
        // The empty format writes what value labels always showed.
        ValueCase{"", 0.1 + 0.2, "0.3"}, ValueCase{"", 2100000000, "2100000000"},
        ValueCase{",", 2100000000, "2,100,000,000"}, ValueCase{"{,}", -1234567.25, "-1,234,567.25"},
        ValueCase{",.2", 1234.5, "1,234.50"}, ValueCase{".0", 2.5, "2"},
        ValueCase{"f", 2.0 / 3, "0.666666666666667"},
        // A minus goes before the prefix; a value that rounds to 0 has none.
        ValueCase{"${,.2}", -5, "-$5.00"}, ValueCase{".2", -0.001, "0.00"},
        ValueCase{"{} kg", 12.5, "12.5 kg"}, ValueCase{"{{{,}}}", 1000, "{1,000}"},
        // SI: three significant digits alone; a mantissa rounding to 1000 takes the next unit.
        ValueCase{"s", 2252073549, "2.25G"}, ValueCase{"s", 650000000, "650M"}, ValueCase{"s", 950, "950"},
        ValueCase{"s", 999999.7, "1M"}, ValueCase{"s", -41500, "-41.5k"}, ValueCase{"s", 3.2e12, "3.2T"},
        ValueCase{"s", 0, "0"}, ValueCase{"s", 0.0123, "0.0123"}, ValueCase{".1s", 1500, "1.5k"},
        ValueCase{".1s", 2e6, "2.0M"}, ValueCase{"{s} t", 2500000, "2.5M t"},
        ValueCase{"%", 0.3121, "31.2 %"}, ValueCase{".0%", 0.3121, "31 %"}, ValueCase{"%", 1, "100 %"},
        // Beyond 10^15 and below 10^-5, the general format's scientific form.
        ValueCase{",", 1e300, "1E300"}, ValueCase{"s", 1e300, "1E300"}, ValueCase{",", 3e-9, "3E-9"},
        ValueCase{"s", -2.5e18, "-2.5E18"}, ValueCase{",", 1.0 / 0.0, "INF"}));

TEST(NumberFormat, TheEmptyFormatKeepsTheAxisTexts) {
  const TVRXNumberFormat none;
  EXPECT_TRUE(none.Empty());
  // The sum is about 5.6E-17 instead of 0; rounding to the tick's one decimal removes that rest,
  // and the trailing zero goes too.
  EXPECT_EQ(none.Format(-0.3 + 3 * 0.1, 1), "0");
  EXPECT_EQ(none.Format(2100000000, 0), "2100000000");
  EXPECT_EQ(none.FormatShare(0.25), "25 %");
}

struct TickCase {
  const char* pattern;
  double value;
  int decimals;  // what the scale says the value needs
  const char* text;
};

class NumberFormatTickTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(NumberFormatTickTest, AutomaticDecimalsComeFromTheScale) {
  const TickCase& c = GetParam();
  EXPECT_EQ(TVRXNumberFormat(c.pattern).Format(c.value, c.decimals), c.text) << c.pattern << " " << c.value;
}

// Automatic decimals are an upper limit, so 1.5 with 2 decimals stays 1.5, while the fixed .2 pads
// 3 to 3.00. A unit shifts the limit: 1250 needs 0 decimals as it stands but up to 3 in thousands,
// hence 1.25k.
INSTANTIATE_TEST_SUITE_P(Table, NumberFormatTickTest,
                         ::testing::Values(TickCase{",", 2500000000, 0, "2,500,000,000"},
                                           TickCase{",", 1.25, 2, "1.25"}, TickCase{",", 1.5, 2, "1.5"},
                                           // The unit's decimals: 1500 is 1.5k, 250 is 250.
                                           TickCase{"s", 1500000000, 0, "1.5G"}, TickCase{"s", 250, 0, "250"},
                                           TickCase{"s", 1250, 0, "1.25k"}, TickCase{"s", 0.3, 1, "0.3"},
                                           // Percent needs two fewer: 0.25 by 0.05 reads 25 %.
                                           TickCase{"%", 0.25, 2, "25 %"}, TickCase{"%", 0.125, 3, "12.5 %"},
                                           // Fixed decimals win over the scale's.
                                           TickCase{".2", 3, 0, "3.00"}, TickCase{"{.0s}", 1500, 0, "2k"},
                                           TickCase{"s", 1.2e300, 0, "1.2E300"},
                                           TickCase{",", 7e-10, 10, "7E-10"}));

TEST(NumberFormat, SystemSeparatorsOnRequest) {
  // Both separators differ from the built-in ones, so a pattern without L shows that it ignores
  // the settings and one with L that it follows them.
  FormatSettings().DecimalSeparator = ',';
  FormatSettings().ThousandSeparator = '.';
  EXPECT_EQ(TVRXNumberFormat(",").FormatValue(1234.5), "1,234.5");
  EXPECT_EQ(TVRXNumberFormat(",L").FormatValue(1234.5), "1.234,5");
  EXPECT_EQ(TVRXNumberFormat("L.2").Format(0.5, 1), "0,50");
  // Without this the swapped separators would stay in force for later tests in the same process.
  ResetFormatSettings();
}

// FormatShare keeps the pattern's fixed decimals but overrides its kind, so even s gives 50 %.
// Without fixed decimals it shows three significant digits: 1/3 reads 33.3 %.
TEST(NumberFormat, AShareIsAlwaysAPercentage) {
  EXPECT_EQ(TVRXNumberFormat("{.0%}").FormatShare(0.3121), "31 %");
  EXPECT_EQ(TVRXNumberFormat(".1").FormatShare(0.3121), "31.2 %");
  EXPECT_EQ(TVRXNumberFormat("s").FormatShare(0.5), "50 %");
  EXPECT_EQ(TVRXNumberFormat("{}").FormatShare(1.0 / 3), "33.3 %");
}

TEST(NumberFormat, ReadsItsPattern) {
  const TVRXNumberFormat f("€ {L,.2s} net");
  EXPECT_EQ(f.Pattern(), "€ {L,.2s} net");
  EXPECT_EQ(f.Prefix(), "€ ");
  EXPECT_EQ(f.Suffix(), " net");
  EXPECT_EQ(f.Kind(), TVRXNumberFormat::nkSI);
  EXPECT_TRUE(f.Thousands());
  EXPECT_TRUE(f.SystemSeparators());
  EXPECT_EQ(f.Decimals(), 2);
  // -1 marks automatic decimals, which .* asks for explicitly.
  EXPECT_EQ(TVRXNumberFormat(".*").Decimals(), -1);
  EXPECT_TRUE(TVRXNumberFormat("{.15}") == TVRXNumberFormat("{.15}"));
}

// The list covers unbalanced braces, a second field, unknown letters, repeated or conflicting
// flags, and bad decimals: .15 is accepted above, .16 is not.
TEST(NumberFormat, APatternThatIsNoneFailsAndSaysWhy) {
  for (const char* pattern : {"{", "}", "a{,}b}", "{,}{,}", "x", "text only {", ".", ".16", ",,", "s%", "LL",
                              ". 2", ".2.2", "{,x}"}) {
    std::string why;
    TVRXNumberFormat f;
    EXPECT_FALSE(TVRXNumberFormat::TryParse(pattern, f, &why)) << pattern;
    EXPECT_FALSE(why.empty()) << pattern;
    // The braces matter: with parentheses the statement would declare a new variable named
    // pattern, and the constructor would never see the text.
    EXPECT_THROW(TVRXNumberFormat{pattern}, EConvertError) << pattern;
  }
}

}  // namespace
}  // namespace vrx
