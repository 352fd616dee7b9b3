// The grammar layer: values print and parse back exactly, syntax errors name line and column.
#include "framework/streaming/FormText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "framework/core/Exceptions.h"

namespace vrx::form {
namespace {

// Checks that values and whole object trees survive a trip through their text form: what
// FormatFloat, PrintValue or PrintForm writes must read back through ParseValue or ParseForm with
// the same kind and content. The value suites run one test body over a table of parameters, so a
// new case is one more row. Malformed text must raise EReadError with a message that tells where
// and why. Bits exposes a double's bit pattern, because == would take -0.0 for 0.0.
uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

class FloatRoundTrip : public ::testing::TestWithParam<double> {};

TEST_P(FloatRoundTrip, PrintsAndParsesToTheSameBits) {
  double v = GetParam();
  std::string text = FormatFloat(v);
  TValue parsed = ParseValue(text);
  ASSERT_EQ(parsed.kind, TValueKind::Float) << text;
  // NaN is unequal to itself and its payload is not part of the contract, so only being NaN is
  // checked.
  if (std::isnan(v)) {
    EXPECT_TRUE(std::isnan(parsed.number));
  } else {
    EXPECT_EQ(Bits(parsed.number), Bits(v)) << text;
  }
  // The same number as a date item keeps its bits too.
  if (std::isfinite(v)) {
    // The suffix goes straight onto the float text, so 0.1 becomes 0.1d. Infinities and NaN are
    // left out of this step.
    TValue date = ParseValue(text + "d");
    ASSERT_EQ(date.kind, TValueKind::Date);
    EXPECT_EQ(Bits(date.number), Bits(v));
  }
}

// These values expose a printer that rounds: 0.1 and 1/3 have no finite binary form, doubles near
// 123456789012345678 lie 16 apart, and denormals carry fewer significant bits. The two zeros
// differ only in the sign bit.
INSTANTIATE_TEST_SUITE_P(
    Doubles, FloatRoundTrip,
    ::testing::Values(0.1, 1.0 / 3.0, 1e-300, -0.0, 0.0, 1.0, -2.5, 123456789012345678.0,
                      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                      2.2250738585072009e-308 /* largest denormal */, std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::lowest(), std::numeric_limits<double>::min(),
                      std::numeric_limits<double>::epsilon(), 45322.999999988426,
                      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::quiet_NaN()));

TEST(FormText, FloatTextIsAlwaysMarkedAsFloat) {
  EXPECT_EQ(FormatFloat(1.0), "1.0");
  EXPECT_EQ(FormatFloat(-0.0), "-0.0");
  EXPECT_EQ(FormatFloat(0.1), "0.1");
  EXPECT_EQ(FormatFloat(1e300), "1e+300");
  // Bare digits read as Integer, so a float printed as 1 instead of 1.0 would come back with
  // another kind.
  EXPECT_EQ(ParseValue("1").kind, TValueKind::Integer);
}

// raw counts ten-thousandths: 12.5 is stored as 125000 and -0.0001 as -1.
struct CurrencyCase {
  const char* text;
  int64_t raw;
  const char* printed;
};

class CurrencyText : public ::testing::TestWithParam<CurrencyCase> {};

TEST_P(CurrencyText, ParsesExactly) {
  const CurrencyCase& c = GetParam();
  TValue v = ParseValue(c.text);
  ASSERT_EQ(v.kind, TValueKind::Currency);
  EXPECT_EQ(v.integer, c.raw);
  // The printed text may be shorter than the input: 3.1000c comes back as 3.1c, without its
  // trailing zeros.
  EXPECT_EQ(PrintValue(v), c.printed);
}

// The limits are those of int64_t divided by 10000. The lowest amount has a magnitude one larger
// than INT64_MAX, so a parser that built the positive number first and then negated it would
// overflow.
INSTANTIATE_TEST_SUITE_P(Amounts, CurrencyText,
                         ::testing::Values(CurrencyCase{"12.5c", 125000, "12.5c"},
                                           CurrencyCase{"0c", 0, "0c"}, CurrencyCase{"-0.0001c", -1, "-0.0001c"},
                                           CurrencyCase{"922337203685477.5807c", INT64_MAX, "922337203685477.5807c"},
                                           CurrencyCase{"-922337203685477.5808c", INT64_MIN,
                                                        "-922337203685477.5808c"},
                                           CurrencyCase{"3.1000c", 31000, "3.1c"}));

// A quote inside a string is doubled, so two quotes print as six: four for the content and two
// around it. Control characters leave the quotes and become codes such as #10, while other UTF-8
// text stays readable.
TEST(FormText, StringsQuoteDoubleAndKeepUtf8) {
  struct {
    std::string value;
    std::string printed;
  } cases[] = {
      {"it's", "'it''s'"},
      {"", "''"},
      {"a\nb", "'a'#10'b'"},
      {"\t", "#9"},
      {"Grüße €", "'Grüße €'"},
      {"''", "''''''"},
  };
  for (const auto& c : cases) {
    TValue v = TValue::MakeString(c.value);
    EXPECT_EQ(PrintValue(v), c.printed);
    TValue back = ParseValue(c.printed);
    ASSERT_EQ(back.kind, TValueKind::String);
    EXPECT_EQ(back.text, c.value);
  }
  // The parser accepts more than these printed cases show: + joins pieces across a line break, and
  // #$20AC becomes the three UTF-8 bytes of the euro sign.
  EXPECT_EQ(ParseValue("'ab' +\n  'cd'#$20AC").text, "abcd\xE2\x82\xAC");
}

// The text must follow the printer's own layout to the last space, because the final check
// compares whole strings.
TEST(FormText, FormPrintsAndParsesBackEqual) {
  const char* text =
      "object Root: TRoot\n"
      "  Count = 3\n"
      "  Legend.Font.Style = [fsBold, fsItalic]\n"
      "  Items = <\n"
      "    item\n"
      "      Name = 'a'\n"
      "    end\n"
      "    item\n"
      "    end>\n"
      "  Values = (\n"
      "    1.5\n"
      "    2.25c\n"
      "    45322.5d\n"
      "    'x'\n"
      "    (\n"
      "      1))\n"
      "  Data = {\n"
      "    00FF7A}\n"
      "  Empty = ()\n"
      "  None = <>\n"
      "  object Child: TChild\n"
      "    Ref = Root.Other\n"
      "  end\n"
      "  object TUnnamed\n"
      "  end\n"
      "end\n";
  TObjectNode root = ParseForm(text);
  EXPECT_EQ(root.name, "Root");
  // A dotted name such as Legend.Font.Style counts as one property and is not split into nested
  // ones. The indexes below follow the order in the text.
  ASSERT_EQ(root.properties.size(), 7u);
  EXPECT_EQ(root.properties[1].name, "Legend.Font.Style");
  EXPECT_EQ(root.properties[1].value.items.size(), 2u);
  EXPECT_EQ(root.properties[2].value.collection.size(), 2u);
  // The length is given because the first byte is zero; without it the expected string would end
  // up empty.
  EXPECT_EQ(root.properties[4].value.text, std::string("\x00\xFF\x7A", 3));
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[1].name, "");
  EXPECT_EQ(root.children[1].className, "TUnnamed");
  // Lines and columns count from 1, so Ref, after four spaces on the 22nd line, is at column 5.
  EXPECT_EQ(root.children[0].properties[0].pos.line, 22);
  EXPECT_EQ(root.children[0].properties[0].pos.column, 5);
  EXPECT_EQ(PrintForm(root), text);
}

struct SyntaxError {
  const char* text;
  const char* message;  // expected to appear in the exception text, with line and column
};

class MalformedForm : public ::testing::TestWithParam<SyntaxError> {};

TEST_P(MalformedForm, ThrowsReadErrorWithPosition) {
  const SyntaxError& c = GetParam();
  try {
    ParseForm(c.text);
    FAIL() << "no error for: " << c.text;
  } catch (const EReadError& e) {
    // Only part of the message is matched, so a row may leave out the position or the tail of the
    // text.
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// After "  X = " a value starts at column 7, where unterminated strings and lists and out-of-range
// numbers are reported. Other errors point at the offending character: in {0A1} the closing brace
// at column 11 reveals the odd digit count. A missing end after a final newline is reported at
// column 1 of the next line. The code 1114112 is one past the last Unicode code point, 1114111.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedForm,
    ::testing::Values(
        SyntaxError{"", "line 1, column 1: unexpected end of text, expected 'object'"},
        SyntaxError{"object A: TA\n  X = 1\n", "line 3, column 1: unexpected end of text, expected 'end'"},
        SyntaxError{"object A: TA\n  X = \n", "line 3, column 1: unexpected end of text, expected a value"},
        SyntaxError{"object A: TA\n  X = 'abc\nend", "line 2, column 7: unterminated string"},
        SyntaxError{"object A: TA\n  X = (1 2\n", "line 2, column 7: unterminated list"},
        SyntaxError{"object A: TA\n  X = <\n item\n", "line 3, column 2: unexpected end of text"},
        SyntaxError{"object A: TA\n  X = <foo>\nend", "line 2, column 8: expected 'item' or '>'"},
        SyntaxError{"object A: TA\n  X = [a b]\nend", "line 2, column 10: expected ',' or ']'"},
        SyntaxError{"object A: TA\n  X = {0A1}\nend", "line 2, column 11: odd number"},
        SyntaxError{"object A: TA\n  X = {0G}\nend", "line 2, column 9: expected hexadecimal"},
        SyntaxError{"object A: TA\n  X = 99999999999999999999\nend", "line 2, column 7: integer out of range"},
        SyntaxError{"object A: TA\n  X = 1e999\nend", "line 2, column 7: number out of range"},
        SyntaxError{"object A: TA\n  X = 1.23456c\nend", "line 2, column 7: a currency has at most four"},
        SyntaxError{"object A: TA\n  X = 922337203685477.5808c\nend", "currency out of range"},
        SyntaxError{"object A: TA\n  X = 12abc\nend", "line 2, column 9: unexpected character after a number"},
        SyntaxError{"object A: TA\n  X = ?\nend", "line 2, column 7: unexpected character '?'"},
        SyntaxError{"object A: TA\n  X 1\nend", "line 2, column 5: expected '='"},
        SyntaxError{"object A: TA\n  object B: TB\n  end\n  X = 1\nend", "line 4, column 3: expected 'object' or 'end'"},
        SyntaxError{"object A: TA\nend\nend", "line 3, column 1: unexpected text after the final 'end'"},
        SyntaxError{"thing A: TA\nend", "line 1, column 1: expected 'object'"},
        SyntaxError{"object A:\n", "line 2, column 1: unexpected end of text, expected a class name"},
        SyntaxError{"object A: TA\n  X = #\nend", "line 2, column 7: expected a character code"},
        SyntaxError{"object A: TA\n  X = #1114112\nend", "character code out of range"},
        SyntaxError{"object A: TA\n  X = 'a' + 1\nend", "expected a string after '+'"},
        SyntaxError{"object A: TA\n  item = 1\nend", "line 2, column 3: 'item' outside a collection"}));

TEST(FormText, DeepNestingIsRefused) {
  std::string deep = "object A: TA\n  X = ";
  for (int i = 0; i < 10000; ++i) deep += '(';
  EXPECT_THROW(ParseForm(deep), EReadError);
  std::string objects;
  for (int i = 0; i < 10000; ++i) objects += "object A: TA\n";
  try {
    ParseForm(objects);
    FAIL();
  } catch (const EReadError& e) {
    // The message matters here: the objects are never closed, so running out of text would raise
    // EReadError as well.
    EXPECT_NE(std::string(e.what()).find("nesting deeper than"), std::string::npos) << e.what();
  }
}

// 1e-400 lies below the smallest denormal, about 4.9e-324. It becomes zero and keeps its sign,
// whereas the overflowing 1e999 is refused above.
TEST(FormText, UnderflowReadsAsSignedZero) {
  EXPECT_EQ(Bits(ParseValue("1e-400").number), Bits(0.0));
  EXPECT_EQ(Bits(ParseValue("-1e-400").number), Bits(-0.0));
}

}  // namespace
}  // namespace vrx::form
