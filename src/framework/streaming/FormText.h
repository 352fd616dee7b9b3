#pragma once
// The syntax of the form text: a tree of objects, properties and values as read from text
// (with the line and column of every node) and printed back. Meaning (which class, which
// property) is given to the tree by FormStream; this layer only knows the grammar.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vrx::form {

// 1-based line and byte column of a node in its text; 0/0 for nodes made in memory.
struct TTextPos {
  int line = 0;
  int column = 0;
};

enum class TValueKind : uint8_t {
  Integer,     // 12, -3, $FF
  Float,       // 1.5, 1e-300, -0.0, NaN, Inf, -Inf
  Currency,    // 12.5c: a decimal with at most four places
  Date,        // 45322.5d: days since 1899-12-30
  String,      // 'it''s', 'a'#10'b'
  Ident,       // clRed, True, Series1, Owner.Series1
  Set,         // [fsBold, fsItalic]: items are identifiers
  List,        // ( value value ... )
  Collection,  // < item ... end item ... end >
  Binary,      // { 0A1B... }
};

// The name of a kind as messages use it ("a float", "a string").
std::string_view KindName(TValueKind kind);

struct TPropertyNode;

// One collection item: its properties.
struct TItemNode {
  TTextPos pos;
  std::vector<TPropertyNode> properties;
};

// A value of form text as written (number, string, identifier, set, list), with its place.
struct TValue {
  TValueKind kind = TValueKind::Integer;
  TTextPos pos;
  int64_t integer = 0;       // Integer; Currency in ten-thousandths
  double number = 0.0;       // Float, Date
  std::string text;          // String (UTF-8), Ident, Binary bytes; the literal's spelling for numbers
  std::vector<TValue> items;            // List items, Set members (identifiers)
  std::vector<TItemNode> collection;    // Collection items

  static TValue MakeInteger(int64_t v);
  static TValue MakeFloat(double v);
  static TValue MakeCurrency(int64_t raw);
  static TValue MakeDate(double days);
  static TValue MakeString(std::string s);
  static TValue MakeIdent(std::string s);
  static TValue MakeBinary(std::string bytes);
  static TValue MakeList();
  static TValue MakeSet();
  static TValue MakeCollection();
};

// A property of form text: its dotted name and value.
struct TPropertyNode {
  std::string name;  // dotted path as written: "Legend.Font.Name"
  TTextPos pos;
  TValue value;
};

// An object of form text: name, class, properties and owned objects.
struct TObjectNode {
  std::string name;       // empty for an unnamed object
  std::string className;
  TTextPos pos;
  std::vector<TPropertyNode> properties;
  std::vector<TObjectNode> children;
};

// Nesting of objects, collections and lists deeper than this is refused (a stack guard).
constexpr int kMaxNesting = 64;

// Parses a whole form: exactly one object, then nothing but blanks. Throws EReadError
// "line L, column C: ..." on any syntax error or truncated text.
TObjectNode ParseForm(std::string_view text);
// Parses one value alone ("clRed", "[fsBold]", "'Tahoma'"), as a command line gives it.
TValue ParseValue(std::string_view text);

// Prints a form; the output parses back to an equal tree.
std::string PrintForm(const TObjectNode& root);
// Prints one value as it appears after "Name = " (multi-line for lists and collections,
// indented by `indent` spaces after each line break).
std::string PrintValue(const TValue& value, int indent = 0);

// Shortest text of a double that reads back to the same bits, always with a '.' or an
// exponent so that it reads as a float ("1.0", "1e+300", "-0.0"); NaN, Inf, -Inf.
std::string FormatFloat(double v);
// "12.5" for 125000 ten-thousandths: the exact decimal, trailing zeros dropped.
std::string FormatCurrencyRaw(int64_t raw);

// "line L, column C: message" (or the message alone for a position 0/0).
std::string AtPos(TTextPos pos, std::string_view message);
[[noreturn]] void ThrowReadError(TTextPos pos, std::string_view message);

// ASCII case-insensitive equality, as names in forms are compared.
bool SameText(std::string_view a, std::string_view b);

}  // namespace vrx::form
