/*
 * Checks how Variant picks a kind for a value, writes it as text, computes, compares and converts,
 * and which exception each failure raises. Three tables of cases drive parameterized tests for
 * kind and text, arithmetic, and comparison; plain tests cover conversions, settings and the
 * assignment operators. Text depends on format settings shared by the whole process, so the
 * fixtures reset them before each test. Results are mostly checked with Identical where the kind
 * matters, since == also holds between different kinds of number.
 */
#include "framework/core/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in vrx and outside the
// unnamed namespace. The kind is printed beside the text because text alone is ambiguous: Empty
// and Null both give "", and Integer 5 and Int64 5 both give "5".
void PrintTo(const Variant& v, std::ostream* os) {
  *os << VarTypeName(v.VarType()) << "(" << v.ToString() << ")";
}

namespace {

Currency Curr(double v) { return Currency::FromDouble(v); }
// Day and month differ, so the expected text "1/2/2020" also shows that the month comes first.
const TDateTime kDay = EncodeDate(2020, 1, 2);

class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormatSettings(); }
  // Resetting afterwards too keeps a separator changed by one test from reaching tests that run
  // later in the same process.
  void TearDown() override { ResetFormatSettings(); }
};

struct KindCase {
  Variant v;
  TVarType type;
  const char* text;
};

class VariantKindTest : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override { ResetFormatSettings(); }
};

TEST_P(VariantKindTest, KindAndText) {
  EXPECT_EQ(GetParam().v.VarType(), GetParam().type);
  EXPECT_EQ(GetParam().v.ToString(), GetParam().text);
}

// The kind follows the C++ type, except that an unsigned value too big for 32 signed bits widens:
// 5u is an Integer, 3000000000u (above 2147483647) an Int64, while int64_t{5} stays Int64 although
// it is small. The sum 0.1 + 0.2 is slightly above 0.3 in binary, so its row shows that text is
// rounded to fewer digits than the double holds.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantKindTest,
    ::testing::Values(
        KindCase{Variant(), varEmpty, ""}, KindCase{Variant::Null(), varNull, ""},
        KindCase{Variant(true), varBoolean, "True"}, KindCase{Variant(false), varBoolean, "False"},
        KindCase{Variant(5), varInteger, "5"}, KindCase{Variant(short{-3}), varInteger, "-3"},
        KindCase{Variant(5u), varInteger, "5"}, KindCase{Variant(3000000000u), varInt64, "3000000000"},
        KindCase{Variant(int64_t{5}), varInt64, "5"}, KindCase{Variant(5LL), varInt64, "5"},
        KindCase{Variant(12.5), varDouble, "12.5"}, KindCase{Variant(0.1 + 0.2), varDouble, "0.3"},
        KindCase{Variant(1e15), varDouble, "1E15"}, KindCase{Variant(1.5f), varDouble, "1.5"},
        KindCase{Variant(Curr(1.5)), varCurrency, "1.5"},
        KindCase{Variant(Curr(-0.0001)), varCurrency, "-0.0001"},
        // A date-time: the date alone at midnight, the time alone on day 0.
        KindCase{Variant(kDay), varDate, "1/2/2020"},
        KindCase{Variant(EncodeTime(9, 30, 0, 0)), varDate, "9:30:00 AM"},
        KindCase{Variant(TDateTime(kDay.value + 0.5)), varDate, "1/2/2020 12:00:00 PM"},
        KindCase{Variant("abc"), varString, "abc"}, KindCase{Variant(std::string("x y")), varString, "x y"},
        KindCase{Variant(std::string_view("sv")), varString, "sv"}));

// Expected result of an operation: a value (compared with Identical: same kind and value), or an
// exception kind.
enum class Throws { kNo, kConvert, kVariant };

// One row of the arithmetic table. Ordinary rows stop at expected and get Throws::kNo by default;
// rows that must throw put {} there, and the test does not look at it.
struct ArithCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  Variant a;
  char op;
  Variant b;
  Variant expected;
  Throws throws = Throws::kNo;
};

// Any operator character other than '+', '-' and '*' divides, so a mistyped one in a row is not
// reported.
Variant Apply(const Variant& a, char op, const Variant& b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

class VariantArithmeticTest : public ::testing::TestWithParam<ArithCase> {
 protected:
  void SetUp() override { ResetFormatSettings(); }
};

TEST_P(VariantArithmeticTest, PromotesAsTheFrameworkDoes) {
  const ArithCase& c = GetParam();
  switch (c.throws) {
    case Throws::kConvert:
      EXPECT_THROW(Apply(c.a, c.op, c.b), EConvertError);
      break;
    case Throws::kVariant:
      EXPECT_THROW(Apply(c.a, c.op, c.b), EVariantError);
      break;
    case Throws::kNo: {
      Variant r = Apply(c.a, c.op, c.b);
      // With == a result of the wrong kind would pass, because Integer 1 equals Double 1.0;
      // Identical rejects that pair.
      EXPECT_TRUE(r.Identical(c.expected))
          << "got " << ::testing::PrintToString(r) << ", want " << ::testing::PrintToString(c.expected);
    }
  }
}

const int kIntMax = std::numeric_limits<int32_t>::max();
const int64_t kI64Max = std::numeric_limits<int64_t>::max();

// Currency stays Currency beside an Integer but becomes Double beside a Double, and 1 / 3 keeps
// four decimals, 0.3333. A date less a date is a Double count of days. Text beside a number is
// read as a Double ("12" + 1 is 13.0), but '+' on two texts joins them: "12" + "1" is "121". Null
// wins before text is parsed, so "abc" * Null raises nothing. Integer overflow widens to Int64;
// Int64 overflow throws. True counts as -1, so true + 1 is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantArithmeticTest,
    ::testing::Values(
        ArithCase{"IntPlusInt", 2, '+', 3, 5}, ArithCase{"IntTimesInt", 6, '*', 7, 42},
        ArithCase{"IntPlusDouble", 2, '+', 0.5, 2.5}, ArithCase{"IntMinusDouble", 5, '-', 7.5, -2.5},
        ArithCase{"IntPlusCurrency", 2, '+', Curr(0.25), Curr(2.25)},
        ArithCase{"CurrencyTimesCurrency", Curr(1.5), '*', Curr(1.5), Curr(2.25)},
        ArithCase{"CurrencyDivInt", Curr(10), '/', 4, Curr(2.5)},
        ArithCase{"CurrencyDivCurrencyRounds", Curr(1), '/', Curr(3), Curr(0.3333)},
        ArithCase{"DoublePlusCurrency", 0.5, '+', Curr(1), 1.5},
        ArithCase{"CurrencyMinusDouble", Curr(1), '-', 0.25, 0.75},
        ArithCase{"DatePlusInt", kDay, '+', 1, TDateTime(kDay.value + 1)},
        ArithCase{"IntPlusDate", 1, '+', kDay, TDateTime(kDay.value + 1)},
        ArithCase{"DatePlusDouble", kDay, '+', 0.5, TDateTime(kDay.value + 0.5)},
        ArithCase{"DateMinusInt", kDay, '-', 2, TDateTime(kDay.value - 2)},
        ArithCase{"DateMinusDate", kDay, '-', TDateTime(kDay.value - 3), 3.0},
        ArithCase{"DateTimesInt", TDateTime(2.0), '*', 2, 4.0},
        ArithCase{"NumericTextPlusInt", "12", '+', 1, 13.0},
        ArithCase{"IntPlusNumericText", 1, '+', "12.5", 13.5}, ArithCase{"TextTimesText", "2", '*', "3", 6.0},
        ArithCase{"TextPlusTextConcatenates", "12", '+', "1", "121"},
        ArithCase{"TextNotANumber", "abc", '+', 1, {}, Throws::kConvert},
        ArithCase{"TextMinusTextNotANumber", "a", '-', "b", {}, Throws::kConvert},
        ArithCase{"IntDivIntGivesDouble", 7, '/', 2, 3.5},
        ArithCase{"IntOverflowGrows", kIntMax, '+', 1, int64_t{kIntMax} + 1},
        ArithCase{"Int64StaysInt64", int64_t{2}, '+', 3, int64_t{5}},
        ArithCase{"Int64Overflow", kI64Max, '+', 1, {}, Throws::kVariant},
        ArithCase{"IntDivZero", 1, '/', 0, {}, Throws::kVariant},
        ArithCase{"DoubleDivZero", 1.0, '/', 0.0, {}, Throws::kVariant},
        ArithCase{"CurrencyDivZero", Curr(1), '/', 0, {}, Throws::kVariant},
        ArithCase{"CurrencyOverflow", Curr(9e14), '*', 100, {}, Throws::kVariant},
        ArithCase{"NullPropagates", Variant::Null(), '+', 1, Variant::Null()},
        ArithCase{"NullPropagatesRight", "abc", '*', Variant::Null(), Variant::Null()},
        ArithCase{"EmptyIsZero", Variant(), '+', 1, 1},
        ArithCase{"EmptyTimesDouble", Variant(), '*', 2.5, 0.0},
        ArithCase{"EmptyBesideText", Variant(), '+', "a", "a"},
        ArithCase{"EmptyPlusEmpty", Variant(), '+', Variant(), 0},
        ArithCase{"TrueIsMinusOne", true, '+', 1, 0}, ArithCase{"BoolTimesDouble", true, '*', 2.5, -2.5}),
    [](const ::testing::TestParamInfo<ArithCase>& info) { return std::string(info.param.name); });

struct CompareCase {
  const char* name;
  Variant a, b;
  int expected;  // -1, 0, 1; 2 for unordered
};

class VariantCompareTest : public ::testing::TestWithParam<CompareCase> {
 protected:
  void SetUp() override { ResetFormatSettings(); }
};

// The unordered code 2 matches none of -1, 0 and 1, so for NaN these lines expect every operator
// to be false except !=.
TEST_P(VariantCompareTest, NumericWhereBothAreNumbersTextOtherwise) {
  const CompareCase& c = GetParam();
  const Variant& a = c.a;
  const Variant& b = c.b;
  EXPECT_EQ(a == b, c.expected == 0);
  EXPECT_EQ(a != b, c.expected != 0);
  EXPECT_EQ(a < b, c.expected == -1);
  EXPECT_EQ(a > b, c.expected == 1);
  EXPECT_EQ(a <= b, c.expected == -1 || c.expected == 0);
  EXPECT_EQ(a >= b, c.expected == 1 || c.expected == 0);
  // The reverse comparison mirrors it.
  EXPECT_EQ(b < a, c.expected == 1);
  EXPECT_EQ(b == a, c.expected == 0);
}

// 9007199254740993 is 2^53 + 1, which a double rounds to 2^53, so Int64Exact fails if integers are
// compared as doubles. "10" is above the number 9 but below the text "9", because two texts
// compare by character. Empty acts as 0 beside a number and as "" beside text, whereas Null ranks
// below even -1e300 and Empty.
INSTANTIATE_TEST_SUITE_P(
    Table, VariantCompareTest,
    ::testing::Values(
        CompareCase{"IntDouble", 1, 1.0, 0}, CompareCase{"IntDoubleLess", 1, 2.5, -1},
        CompareCase{"CurrencyDouble", Curr(1.5), 1.5, 0}, CompareCase{"CurrencyInt", Curr(2), 2, 0},
        CompareCase{"CurrencyIntGreater", Curr(2.0001), 2, 1},
        CompareCase{"Int64Exact", int64_t{9007199254740993}, int64_t{9007199254740992}, 1},
        CompareCase{"DateDouble", kDay, kDay.value, 0}, CompareCase{"DateInt", kDay, 1, 1},
        CompareCase{"BoolTrueIsMinusOne", true, -1, 0}, CompareCase{"TextText", "abc", "abd", -1},
        CompareCase{"TextIsCaseSensitive", "B", "a", -1}, CompareCase{"TextEqual", "x", "x", 0},
        CompareCase{"NumericTextAgainstNumber", "10", 9, 1},
        CompareCase{"NumericTextEqualsNumber", "2.5", 2.5, 0},
        CompareCase{"TextAgainstTextIsByText", "10", "9", -1},
        CompareCase{"NonNumericTextAgainstNumber", "abc", 5, 1},
        CompareCase{"NullNull", Variant::Null(), Variant::Null(), 0},
        CompareCase{"NullBelowNumber", Variant::Null(), -1e300, -1},
        CompareCase{"NullBelowEmpty", Variant::Null(), Variant(), -1},
        CompareCase{"EmptyEmpty", Variant(), Variant(), 0}, CompareCase{"EmptyZero", Variant(), 0, 0},
        CompareCase{"EmptyBlankText", Variant(), "", 0}, CompareCase{"EmptyBelowOne", Variant(), 1, -1},
        CompareCase{"EmptyAboveNegative", Variant(), -0.5, 1},
        CompareCase{"NaNUnordered", std::numeric_limits<double>::quiet_NaN(), 1.0, 2}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

TEST_F(VariantTest, ConversionsAndTheirFailures) {
  EXPECT_EQ(Variant(2.5).ToInteger(), 2);  // halves to even
  EXPECT_EQ(Variant(3.5).ToInteger(), 4);
  EXPECT_EQ(Variant(-2.5).ToInt64(), -2);
  EXPECT_EQ(Variant(Curr(2.5)).ToInteger(), 2);
  EXPECT_EQ(Variant(Curr(-3.5)).ToInteger(), -4);
  EXPECT_EQ(Variant("12").ToInteger(), 12);
  // Text with a fraction is accepted and rounded like a number: 12.5 lies halfway and goes to the
  // even 12.
  EXPECT_EQ(Variant("12.5").ToInteger(), 12);
  EXPECT_EQ(Variant("9223372036854775807").ToInt64(), kI64Max);  // exact, not through a double
  EXPECT_EQ(Variant(true).ToInteger(), -1);
  EXPECT_EQ(Variant().ToDouble(), 0.0);
  EXPECT_EQ(Variant(kDay).ToDouble(), kDay.value);
  EXPECT_EQ(Variant(" 1.5 ").ToDouble(), 1.5);
  // raw counts ten-thousandths, so 7 is stored as 70000 and 0.125 as 1250.
  EXPECT_EQ(Variant(1.00005).ToCurrency().raw, 10001);  // 1.00005 is a little above the half
  EXPECT_EQ(Variant(0.125).ToCurrency().raw, 1250);
  EXPECT_EQ(Variant("1.00005").ToCurrency().raw, 10000);  // exact text: half to even
  EXPECT_EQ(Variant(7).ToCurrency().raw, 70000);
  EXPECT_EQ(Variant("1/2/2020").ToDateTime(), kDay);
  // Text that is no written date but is a number is taken as a day count, the same as the number
  // itself.
  EXPECT_EQ(Variant("43832").ToDateTime().value, 43832.0);
  EXPECT_EQ(Variant(43832).ToDateTime().value, 43832.0);
  EXPECT_TRUE(Variant("TRUE").ToBoolean());
  // The test is for nonzero, not for the rounded integer, which would be 0 here.
  EXPECT_TRUE(Variant(0.5).ToBoolean());
  EXPECT_FALSE(Variant().ToBoolean());

  // Two exception kinds are kept apart below: EVariantError when the value has no place in the
  // target type (out of range, NaN, Null), EConvertError when text cannot be read. Empty, unlike
  // Null, converts to 0 or False above.
  EXPECT_THROW(Variant(3e9).ToInteger(), EVariantError);
  EXPECT_THROW(Variant(int64_t{1} << 40).ToInteger(), EVariantError);
  EXPECT_THROW(Variant(1e300).ToInt64(), EVariantError);
  EXPECT_THROW(Variant(std::nan("")).ToInt64(), EVariantError);
  EXPECT_THROW(Variant(1e300).ToCurrency(), EVariantError);
  EXPECT_THROW(Variant::Null().ToDouble(), EVariantError);
  EXPECT_THROW(Variant::Null().ToInteger(), EVariantError);
  EXPECT_THROW(Variant::Null().ToCurrency(), EVariantError);
  EXPECT_THROW(Variant::Null().ToDateTime(), EVariantError);
  EXPECT_THROW(Variant::Null().ToBoolean(), EVariantError);
  EXPECT_THROW(Variant("abc").ToDouble(), EConvertError);
  EXPECT_THROW(Variant("abc").ToInteger(), EConvertError);
  EXPECT_THROW(Variant("abc").ToCurrency(), EConvertError);
  EXPECT_THROW(Variant("abc").ToDateTime(), EConvertError);
  EXPECT_THROW(Variant("yes").ToBoolean(), EConvertError);
  // Here the constructor itself throws: the value is 2^64 - 1, and the widest integer kind is a
  // signed 64-bit one.
  EXPECT_THROW(Variant(18446744073709551615ull), EVariantError);
  // The throw was already demanded above; this second call is for the message, which names both
  // the source and the target kind.
  try {
    Variant::Null().ToDouble();
  } catch (const EVariantError& e) {
    EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (Double)");
  }
}

TEST_F(VariantTest, AsTypeConverts) {
  EXPECT_TRUE(Variant("12").AsType(varInteger).Identical(Variant(12)));
  EXPECT_TRUE(Variant(12).AsType(varString).Identical(Variant("12")));
  EXPECT_TRUE(Variant(2.5).AsType(varCurrency).Identical(Variant(Curr(2.5))));
  EXPECT_TRUE(Variant(1).AsType(varDate).Identical(Variant(TDateTime(1.0))));
  EXPECT_TRUE(Variant(1).AsType(varNull).IsNull());
  // ToString on Null gives an empty text, but AsType to varString refuses it, so the two are not
  // interchangeable for Null.
  EXPECT_THROW(Variant::Null().AsType(varString), EVariantError);
  EXPECT_FALSE(Variant(1).Identical(Variant(1.0)));
}

TEST_F(VariantTest, TextFollowsTheProcessWideSettings) {
  // This changes the settings for the whole process, and conversions in both directions follow at
  // once; TearDown puts them back.
  FormatSettings().DecimalSeparator = ',';
  EXPECT_EQ(Variant(12.5).ToString(), "12,5");
  EXPECT_EQ(Variant(Curr(0.25)).ToString(), "0,25");
  EXPECT_EQ(Variant("2,5").ToDouble(), 2.5);
  EXPECT_EQ(Variant("2,5") + 1, Variant(3.5));
  // The point is not accepted as a fallback once the comma is the separator.
  EXPECT_THROW(Variant("2.5").ToDouble(), EConvertError);
}

TEST_F(VariantTest, UnaryMinusAndCompoundAssignment) {
  // Negating -2147483648 gives 2147483648, one more than an Integer can hold, so the result widens
  // to Int64 instead of wrapping.
  EXPECT_TRUE((-Variant(std::numeric_limits<int32_t>::min())).Identical(Variant(int64_t{1} << 31)));
  EXPECT_TRUE((-Variant(Curr(1.5))).Identical(Variant(Curr(-1.5))));
  EXPECT_TRUE((-Variant("2")).Identical(Variant(-2.0)));
  EXPECT_TRUE((-Variant::Null()).IsNull());
  // The value runs 10, 15, 30, 29.5, 14.75: it turns from Integer to Double at the subtraction,
  // and the final kind must be Double too.
  Variant v = 10;
  v += 5;
  v *= 2;
  v -= 0.5;
  v /= 2;
  EXPECT_TRUE(v.Identical(Variant(14.75)));
}

}  // namespace
}  // namespace vrx
