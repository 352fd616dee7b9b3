/*
 * Turns form text into a tree of objects, properties and values and prints such a tree back. The
 * parser makes one pass with a single cursor, advancing index, line and column together. Each
 * grammar rule is a method that starts at its first character, consumes what it recognises and
 * returns a node stamped with its start position; the first error throws, so no partial tree is
 * returned. The printer walks the tree recursively, appending to one string, and picks spellings
 * that the parser reads back as the same kind of value.
 */
#include "framework/streaming/FormText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/core/Exceptions.h"

namespace vrx::form {

std::string_view KindName(TValueKind kind) {
  switch (kind) {
    case TValueKind::Integer: return "an integer";
    case TValueKind::Float: return "a float";
    case TValueKind::Currency: return "a currency";
    case TValueKind::Date: return "a date";
    case TValueKind::String: return "a string";
    case TValueKind::Ident: return "an identifier";
    case TValueKind::Set: return "a set";
    case TValueKind::List: return "a list";
    case TValueKind::Collection: return "a collection";
    case TValueKind::Binary: return "binary data";
  }
  // Reached only when the argument is outside the enumerators, since each of them returns above.
  return "a value";
}

// The factories set the kind and the one field it uses. The position stays 0/0 and, for numbers,
// text stays empty, while the parser stores the literal's spelling there. The printer works from
// integer and number, so a parsed $FF prints as 255.
TValue TValue::MakeInteger(int64_t v) {
  TValue r;
  r.kind = TValueKind::Integer;
  r.integer = v;
  return r;
}
TValue TValue::MakeFloat(double v) {
  TValue r;
  r.kind = TValueKind::Float;
  r.number = v;
  return r;
}
// The raw amount is stored unscaled: 12.5 must be passed as 125000.
TValue TValue::MakeCurrency(int64_t raw) {
  TValue r;
  r.kind = TValueKind::Currency;
  r.integer = raw;
  return r;
}
TValue TValue::MakeDate(double days) {
  TValue r;
  r.kind = TValueKind::Date;
  r.number = days;
  return r;
}
TValue TValue::MakeString(std::string s) {
  TValue r;
  r.kind = TValueKind::String;
  r.text = std::move(s);
  return r;
}
TValue TValue::MakeIdent(std::string s) {
  TValue r;
  r.kind = TValueKind::Ident;
  r.text = std::move(s);
  return r;
}
TValue TValue::MakeBinary(std::string bytes) {
  TValue r;
  r.kind = TValueKind::Binary;
  r.text = std::move(bytes);
  return r;
}
TValue TValue::MakeList() {
  TValue r;
  r.kind = TValueKind::List;
  return r;
}
TValue TValue::MakeSet() {
  TValue r;
  r.kind = TValueKind::Set;
  return r;
}
TValue TValue::MakeCollection() {
  TValue r;
  r.kind = TValueKind::Collection;
  return r;
}

std::string AtPos(TTextPos pos, std::string_view message) {
  // Positions count from 1, so a line of 0 marks a node made in memory and the prefix is left out.
  if (pos.line <= 0) return std::string(message);
  return "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column) + ": " +
         std::string(message);
}

void ThrowReadError(TTextPos pos, std::string_view message) { throw EReadError(AtPos(pos, message)); }

// Folds A to Z only and ignores the locale, so the bytes of UTF-8 sequences compare exactly.
static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  // Besides being quick, the length test keeps b[i] in range in the loop below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Parser: a hand-written recursive descent over the characters, tracking line and column.

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for a non-digit. That includes the '\0' Peek gives at the end of the text, which is
// what stops the digit loops there.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes one code point in one to four bytes. For example 0x20AC takes the third branch and gives
// E2 82 AC. It checks nothing itself: StringValue refuses surrogates and codes above 0x10FFFF
// before calling it.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") Advance(3);  // a UTF-8 byte order mark
  }

  TObjectNode Form() {
    SkipBlanks();
    TObjectNode root = Object(0);
    SkipBlanks();
    if (!AtEnd()) Fail("unexpected text after the final 'end'");
    return root;
  }

  TValue SingleValue() {
    SkipBlanks();
    TValue v = Value(0);
    SkipBlanks();
    if (!AtEnd()) Fail("unexpected text after the value");
    return v;
  }

 private:
  // Fail reports the cursor, for a character that is wrong where it stands. FailAt reports a
  // remembered position, so that an unterminated string or list is reported at its opening rather
  // than at the end of the text.
  [[noreturn]] void Fail(std::string_view message) const { ThrowReadError(Pos(), message); }
  [[noreturn]] void FailAt(TTextPos pos, std::string_view message) const { ThrowReadError(pos, message); }

  TTextPos Pos() const { return {line_, col_}; }
  bool AtEnd() const { return i_ >= s_.size(); }
  // Past the end this yields '\0', which is no identifier character, digit or delimiter, so
  // scanning loops stop without a bounds test. Where a NUL in the text must be told from the end,
  // as inside quotes, AtEnd is asked first.
  char Peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
  // Moves the cursor one byte at a time because line and column must follow it. Only '\n' starts a
  // new line, so "\r\n" counts once. Code that sets i_ directly has to restore line_ and col_ as
  // well, as StringValue does.
  void Advance(size_t n = 1) {
    for (size_t k = 0; k < n && i_ < s_.size(); ++k, ++i_) {
      if (s_[i_] == '\n') {
        ++line_;
        col_ = 1;
      } else {
        ++col_;
      }
    }
  }

  void SkipBlanks() {
    while (!AtEnd()) {
      char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else {
        break;
      }
    }
  }

  // Called on entry to each object and value, before any further recursion. A nested object, a
  // property's value and a list item each add one level; values inside a collection item lie two
  // below the collection, one for the item and one for the property.
  void CheckDepth(int depth) const {
    if (depth > kMaxNesting) Fail("nesting deeper than " + std::to_string(kMaxNesting) + " levels");
  }

  // A name: identifier parts joined by dots ("Legend.Font.Name").
  std::string Name(std::string_view what) {
    if (AtEnd()) Fail("unexpected end of text, expected " + std::string(what));
    if (!IsIdentStart(Peek())) Fail("expected " + std::string(what));
    size_t start = i_;
    for (;;) {
      while (IsIdentChar(Peek())) Advance();
      // The dot is taken only when another identifier follows. In "Series1." the name ends before
      // the dot, which is left for the caller to reject.
      if (Peek() == '.' && IsIdentStart(Peek(1))) {
        Advance();
        continue;
      }
      break;
    }
    return std::string(s_.substr(start, i_ - start));
  }

  // A plain identifier (no dots).
  std::string Word(std::string_view what) {
    if (AtEnd()) Fail("unexpected end of text, expected " + std::string(what));
    if (!IsIdentStart(Peek())) Fail("expected " + std::string(what));
    size_t start = i_;
    while (IsIdentChar(Peek())) Advance();
    return std::string(s_.substr(start, i_ - start));
  }

  void Expect(char c) {
    SkipBlanks();
    if (AtEnd()) Fail(std::string("unexpected end of text, expected '") + c + "'");
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    Advance();
  }

  // Looks at the identifier ahead without consuming it.
  std::string_view PeekWord() const {
    // Gives an empty view at the end or before a non-identifier; that equals no keyword, so
    // callers fall through to a method that reports the error. The view points into the source
    // text, not into a copy.
    size_t j = i_;
    if (j >= s_.size() || !IsIdentStart(s_[j])) return {};
    while (j < s_.size() && IsIdentChar(s_[j])) ++j;
    return s_.substr(i_, j - i_);
  }

  // The word ahead decides each step: "end" closes the object, "object" recurses, anything else is
  // read as a property. Keywords match in any case.
  TObjectNode Object(int depth) {
    CheckDepth(depth);
    TObjectNode obj;
    obj.pos = Pos();
    std::string kw = Word("'object'");
    if (!SameText(kw, "object")) FailAt(obj.pos, "expected 'object', found '" + kw + "'");
    SkipBlanks();
    TTextPos namePos = Pos();
    std::string first = Word("an object name or class name");
    SkipBlanks();
    // Only the colon tells the two header forms apart. In "object Form1: TForm" the first word is
    // the name; in "object TFont" no colon follows, so that word becomes the class and the name
    // stays empty.
    if (Peek() == ':') {
      Advance();
      SkipBlanks();
      obj.name = std::move(first);
      obj.className = Word("a class name");
    } else {
      obj.className = std::move(first);
    }
    (void)namePos;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("unexpected end of text, expected 'end' of object '" + Describe(obj) + "'");
      std::string_view w = PeekWord();
      if (SameText(w, "end")) {
        Advance(3);
        return obj;
      }
      if (SameText(w, "object")) {
        obj.children.push_back(Object(depth + 1));
        continue;
      }
      // Once a child has been read no property is accepted, which matches the order PrintObject
      // writes.
      if (!obj.children.empty()) Fail("expected 'object' or 'end' (properties come before child objects)");
      obj.properties.push_back(Property(depth));
    }
  }

  static std::string Describe(const TObjectNode& obj) {
    return obj.name.empty() ? obj.className : obj.name + ": " + obj.className;
  }

  TPropertyNode Property(int depth) {
    TPropertyNode p;
    p.pos = Pos();
    p.name = Name("a property name, 'object' or 'end'");
    // Without this test, a stray "item" would be reported as a missing '=' after a property of
    // that name.
    if (SameText(p.name, "item")) FailAt(p.pos, "'item' outside a collection");
    Expect('=');
    SkipBlanks();
    p.value = Value(depth + 1);
    return p;
  }

  // The first character alone selects the kind, so no alternative is tried and undone. The cursor
  // must already be past any blanks.
  TValue Value(int depth) {
    CheckDepth(depth);
    if (AtEnd()) Fail("unexpected end of text, expected a value");
    char c = Peek();
    if (c == '\'' || c == '#') return StringValue();
    if (IsDigit(c) || c == '-' || c == '$') return Number();
    if (c == '[') return SetValue();
    if (c == '(') return ListValue(depth);
    if (c == '<') return CollectionValue(depth);
    if (c == '{') return BinaryValue();
    if (IsIdentStart(c)) {
      TValue v;
      v.pos = Pos();
      v.text = Name("a value");
      // These two spellings are case-sensitive and must be the whole name: "inf" or "Inf.X" stays
      // an identifier. Negative infinity begins with '-' and is handled in Number.
      if (v.text == "NaN" || v.text == "Inf") {
        v.kind = TValueKind::Float;
        v.number = v.text == "NaN" ? std::numeric_limits<double>::quiet_NaN()
                                   : std::numeric_limits<double>::infinity();
      } else {
        v.kind = TValueKind::Ident;
      }
      return v;
    }
    // Control characters are shown as '?' so that they do not end up raw in the message.
    Fail(std::string("unexpected character '") + (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F ? std::string(1, c) : "?") +
         "', expected a value");
  }

  // Scans the literal first and converts it afterwards, because the kind is known only at its end:
  // a 'c' or 'd' suffix, then a fraction or exponent, otherwise an integer.
  TValue Number() {
    TValue v;
    v.pos = Pos();
    size_t start = i_;
    bool negative = false;
    if (Peek() == '-') {
      negative = true;
      Advance();
      if (Peek() == 'I' && PeekWord() == "Inf") {
        Advance(3);
        v.kind = TValueKind::Float;
        v.number = -std::numeric_limits<double>::infinity();
        v.text = "-Inf";
        return v;
      }
    }
    if (Peek() == '$') {
      Advance();
      uint64_t acc = 0;
      int digits = 0;
      while (HexDigit(Peek()) >= 0) {
        // Sixteen digits fill the 64 bits, so the shift below loses nothing. The bits are taken as
        // they are: $FFFFFFFFFFFFFFFF reads as -1. The letters c and d are digits here, so $1c is
        // 28 and not a currency.
        if (++digits > 16) FailAt(v.pos, "hexadecimal number too long");
        acc = (acc << 4) | static_cast<uint64_t>(HexDigit(Peek()));
        Advance();
      }
      if (digits == 0) FailAt(v.pos, "expected hexadecimal digits after '$'");
      if (IsIdentChar(Peek())) Fail("unexpected character after a number");
      v.kind = TValueKind::Integer;
      // Negating while still unsigned avoids signed overflow when the top bit is set.
      v.integer = negative ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
      v.text = std::string(s_.substr(start, i_ - start));
      return v;
    }
    if (!IsDigit(Peek())) FailAt(v.pos, "expected digits");
    while (IsDigit(Peek())) Advance();
    bool isFloat = false;
    if (Peek() == '.' && IsDigit(Peek(1))) {
      isFloat = true;
      Advance();
      while (IsDigit(Peek())) Advance();
    }
    // An 'e' counts as an exponent only if a digit follows, directly or after a sign. Otherwise it
    // is left in place and rejected below as a character after the number.
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
      isFloat = true;
      Advance(2);
      while (IsDigit(Peek())) Advance();
    }
    std::string_view lit = s_.substr(start, i_ - start);
    v.text = std::string(lit);
    char suffix = Peek();
    // The suffix must end the word, so "12cm" is an error and not 12 followed by "m". The literal
    // handed on excludes the suffix but keeps the sign.
    if ((suffix == 'c' || suffix == 'd') && !IsIdentChar(Peek(1))) {
      Advance();
      if (suffix == 'c') {
        v.kind = TValueKind::Currency;
        v.integer = ParseCurrency(lit, v.pos);
      } else {
        v.kind = TValueKind::Date;
        v.number = ParseDouble(lit, v.pos);
      }
      return v;
    }
    if (IsIdentChar(suffix) || suffix == '.') Fail("unexpected character after a number");
    if (isFloat) {
      v.kind = TValueKind::Float;
      v.number = ParseDouble(lit, v.pos);
    } else {
      v.kind = TValueKind::Integer;
      int64_t n = 0;
      // from_chars takes the minus sign itself, so the most negative 64-bit integer can be read.
      auto [p, ec] = std::from_chars(lit.data(), lit.data() + lit.size(), n);
      if (ec != std::errc() || p != lit.data() + lit.size()) FailAt(v.pos, "integer out of range");
      v.integer = n;
    }
    return v;
  }

  double ParseDouble(std::string_view lit, TTextPos pos) const {
    double d = 0;
    auto [p, ec] = std::from_chars(lit.data(), lit.data() + lit.size(), d);
    if (p != lit.data() + lit.size()) FailAt(pos, "malformed number");
    if (ec == std::errc::result_out_of_range) {
      // Underflow below the smallest denormal reads as a signed zero; overflow is an error.
      size_t e = lit.find_first_of("eE");
      if (e == std::string_view::npos || lit.find('-', e) == std::string_view::npos)
        FailAt(pos, "number out of range");
      // from_chars leaves d untouched when out of range, so the zero is set here: 1e-400 gives 0.0
      // and -1e-400 gives -0.0, while 1e400 has no minus in its exponent and has failed above.
      d = lit[0] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc()) {
      FailAt(pos, "malformed number");
    }
    return d;
  }

  // Exact decimal to ten-thousandths: no detour through binary floating point.
  int64_t ParseCurrency(std::string_view lit, TTextPos pos) const {
    bool neg = false;
    size_t k = 0;
    if (k < lit.size() && lit[k] == '-') {
      neg = true;
      ++k;
    }
    if (lit.find_first_of("eE") != std::string_view::npos) FailAt(pos, "a currency has no exponent");
    // Accumulate as a negative number so that the most negative amount fits.
    int64_t acc = 0;
    // -1 means no point seen yet; from the point on it counts the decimals. For "12.5" acc runs
    // -1, -12, -125 with one decimal, three paddings make it -125000, and the final negation gives
    // 125000.
    int decimals = -1;
    for (; k < lit.size(); ++k) {
      char c = lit[k];
      if (c == '.') {
        decimals = 0;
        continue;
      }
      if (decimals >= 0 && ++decimals > 4) FailAt(pos, "a currency has at most four decimals");
      int d = c - '0';
      // Tests before multiplying, since signed overflow is undefined. With d = 8 the bound is
      // exactly the minimum plus 8, divided by 10, so the last digit of the most negative amount
      // still passes.
      if (acc < (std::numeric_limits<int64_t>::min() + d) / 10) FailAt(pos, "currency out of range");
      acc = acc * 10 - d;
    }
    for (int pad = decimals < 0 ? 0 : decimals; pad < 4; ++pad) {
      if (acc < std::numeric_limits<int64_t>::min() / 10) FailAt(pos, "currency out of range");
      acc *= 10;
    }
    if (!neg) {
      // The minimum has no positive counterpart, so the largest positive amount is
      // 922337203685477.5807, one step less than the negative side allows.
      if (acc == std::numeric_limits<int64_t>::min()) FailAt(pos, "currency out of range");
      acc = -acc;
    }
    return acc;
  }

  // Joins adjacent pieces into one string: 'a'#10'b' is three pieces and one value. Quoted bytes
  // are copied unchanged; a '#' code, decimal or hexadecimal after '$', is turned into UTF-8.
  TValue StringValue() {
    TValue v;
    v.kind = TValueKind::String;
    v.pos = Pos();
    for (;;) {
      if (Peek() == '\'') {
        TTextPos open = Pos();
        Advance();
        for (;;) {
          if (AtEnd()) FailAt(open, "unterminated string");
          char c = Peek();
          if (c == '\n' || c == '\r') FailAt(open, "unterminated string (line break inside quotes)");
          if (c == '\'') {
            // A doubled quote stands for one quote and the string goes on; a single one closes the
            // piece.
            if (Peek(1) == '\'') {
              v.text += '\'';
              Advance(2);
              continue;
            }
            Advance();
            break;
          }
          v.text += c;
          Advance();
        }
      } else if (Peek() == '#') {
        TTextPos at = Pos();
        Advance();
        uint32_t cp = 0;
        int digits = 0;
        if (Peek() == '$') {
          Advance();
          while (HexDigit(Peek()) >= 0) {
            cp = cp * 16 + static_cast<uint32_t>(HexDigit(Peek()));
            // Checking after every digit keeps cp small enough that the next multiplication cannot
            // wrap around.
            if (++digits > 6 || cp > 0x10FFFF) FailAt(at, "character code out of range");
            Advance();
          }
        } else {
          while (IsDigit(Peek())) {
            cp = cp * 10 + static_cast<uint32_t>(Peek() - '0');
            if (++digits > 7 || cp > 0x10FFFF) FailAt(at, "character code out of range");
            Advance();
          }
        }
        if (digits == 0) FailAt(at, "expected a character code after '#'");
        if (cp >= 0xD800 && cp <= 0xDFFF) FailAt(at, "character code is a surrogate");
        AppendUtf8(v.text, cp);
      } else {
        break;
      }
      // Long strings may continue on the next line after a '+'.
      size_t save = i_;
      int sl = line_, sc = col_;
      SkipBlanks();
      if (Peek() == '+') {
        Advance();
        SkipBlanks();
        if (Peek() != '\'' && Peek() != '#') Fail("expected a string after '+'");
        continue;
      }
      // No '+' followed, so the blanks are given back. Pieces join without '+' only when they
      // touch; if the blanks stayed consumed, the list ('a' 'b') would yield one string instead of
      // two.
      i_ = save;
      line_ = sl;
      col_ = sc;
      if (Peek() != '\'' && Peek() != '#') break;
    }
    return v;
  }

  TValue SetValue() {
    TValue v = TValue::MakeSet();
    v.pos = Pos();
    Advance();  // [
    SkipBlanks();
    if (Peek() == ']') {
      Advance();
      return v;
    }
    for (;;) {
      SkipBlanks();
      TValue m;
      m.kind = TValueKind::Ident;
      m.pos = Pos();
      // A member is required after '[' and after each comma, so a trailing comma is an error; the
      // empty set has already returned above.
      m.text = Word("a set member");
      v.items.push_back(std::move(m));
      SkipBlanks();
      if (AtEnd()) FailAt(v.pos, "unterminated set, expected ']'");
      if (Peek() == ',') {
        Advance();
        continue;
      }
      if (Peek() == ']') {
        Advance();
        return v;
      }
      Fail("expected ',' or ']' in a set");
    }
  }

  TValue ListValue(int depth) {
    TValue v = TValue::MakeList();
    v.pos = Pos();
    Advance();  // (
    for (;;) {
      SkipBlanks();
      if (AtEnd()) FailAt(v.pos, "unterminated list, expected ')'");
      if (Peek() == ')') {
        Advance();
        return v;
      }
      // Items are separated by blanks alone and may be of different kinds, including further
      // lists.
      v.items.push_back(Value(depth + 1));
    }
  }

  TValue CollectionValue(int depth) {
    TValue v = TValue::MakeCollection();
    v.pos = Pos();
    Advance();  // <
    for (;;) {
      SkipBlanks();
      if (AtEnd()) FailAt(v.pos, "unterminated collection, expected '>'");
      if (Peek() == '>') {
        Advance();
        return v;
      }
      TItemNode item;
      item.pos = Pos();
      std::string kw = Word("'item' or '>'");
      if (!SameText(kw, "item")) FailAt(item.pos, "expected 'item' or '>', found '" + kw + "'");
      for (;;) {
        SkipBlanks();
        if (AtEnd()) FailAt(item.pos, "unexpected end of text, expected 'end' of a collection item");
        if (SameText(PeekWord(), "end")) {
          Advance(3);
          break;
        }
        item.properties.push_back(Property(depth + 1));
      }
      v.collection.push_back(std::move(item));
    }
  }

  TValue BinaryValue() {
    TValue v = TValue::MakeBinary({});
    v.pos = Pos();
    Advance();  // {
    // Holds the first digit of a byte until its partner arrives, -1 when none is pending. Blanks
    // may fall between the two. In "0A" the 0 is held, then (0 << 4) | 10 appends byte 10.
    int high = -1;
    for (;;) {
      if (AtEnd()) FailAt(v.pos, "unterminated binary data, expected '}'");
      char c = Peek();
      if (c == '}') {
        if (high >= 0) Fail("odd number of hexadecimal digits in binary data");
        Advance();
        return v;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
        continue;
      }
      int d = HexDigit(c);
      if (d < 0) Fail("expected hexadecimal digits in binary data");
      if (high < 0) {
        high = d;
      } else {
        v.text += static_cast<char>((high << 4) | d);
        high = -1;
      }
      Advance();
    }
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
  int col_ = 1;
};

}  // namespace

// The parser only views the text, which must live through the call. Nodes hold their own string
// copies, so the tree may outlive it.
TObjectNode ParseForm(std::string_view text) { return Parser(text).Form(); }
TValue ParseValue(std::string_view text) { return Parser(text).SingleValue(); }

// ---------------------------------------------------------------------------------------------
// Printer.

std::string FormatFloat(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  char buf[64];
  // to_chars gives the shortest digits that read back to the same double, at most 24 characters,
  // so the buffer cannot run out.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  std::string s(buf, p);
  // A whole number such as 3 comes out as "3" and would be read back as an integer, hence "3.0".
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

std::string FormatCurrencyRaw(int64_t raw) {
  // Work on the magnitude as unsigned so that the most negative amount prints too.
  bool neg = raw < 0;
  uint64_t mag = neg ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string s = std::to_string(mag / 10000);
  unsigned frac = static_cast<unsigned>(mag % 10000);
  if (frac != 0) {
    char buf[8];
    // The zero padding keeps the decimal places: 120305 has a remainder of 305, which must become
    // "0305" to print 12.0305 and not 12.305.
    std::snprintf(buf, sizeof buf, "%04u", frac);
    std::string f(buf);
    while (!f.empty() && f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return neg ? "-" + s : s;
}

namespace {

// Control characters become '#' codes outside the quotes, because the parser refuses line breaks
// inside them; "a", line feed, "b" gives 'a'#10'b'. Other text is always quoted, so a digit after
// a code cannot be taken as part of it. Bytes from 0x80 up pass through as UTF-8.
std::string QuoteString(const std::string& s) {
  // The loop would write nothing at all for an empty string and leave the property without a
  // value.
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      if (open) {
        out += '\'';
        open = false;
      }
      out += '#';
      out += std::to_string(c);
    } else {
      if (!open) {
        out += '\'';
        open = true;
      }
      if (ch == '\'') out += '\'';
      out += ch;
    }
  }
  if (open) out += '\'';
  return out;
}

void Indent(std::string& out, int n) { out.append(static_cast<size_t>(n), ' '); }

// Declared ahead because collection items hold properties and properties hold values, so the two
// printers call each other.
void PrintProperties(std::string& out, const std::vector<TPropertyNode>& props, int indent);

// Appends without a final line break; the caller ends the line. The indent is that of the line the
// value starts on, and nested lines go two further in.
void PrintValueTo(std::string& out, const TValue& v, int indent) {
  switch (v.kind) {
    case TValueKind::Integer: out += std::to_string(v.integer); break;
    case TValueKind::Float: out += FormatFloat(v.number); break;
    case TValueKind::Currency: out += FormatCurrencyRaw(v.integer) + "c"; break;
    case TValueKind::Date: {
      std::string s = FormatFloat(v.number);
      if (s == "NaN" || s == "Inf" || s == "-Inf") s = "0.0";  // not a date; never produced by the writer
      out += s + "d";
      break;
    }
    case TValueKind::String: out += QuoteString(v.text); break;
    case TValueKind::Ident: out += v.text; break;
    case TValueKind::Set: {
      out += '[';
      for (size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ", ";
        out += v.items[i].text;
      }
      out += ']';
      break;
    }
    case TValueKind::List: {
      out += '(';
      // Each item has its own line and the bracket follows the last directly; an empty list is
      // "()". Neighbouring strings stay separate when read because no '+' joins them.
      for (const TValue& item : v.items) {
        out += '\n';
        Indent(out, indent + 2);
        PrintValueTo(out, item, indent + 2);
      }
      out += ')';
      break;
    }
    case TValueKind::Collection: {
      out += '<';
      for (const TItemNode& item : v.collection) {
        out += '\n';
        Indent(out, indent + 2);
        out += "item\n";
        PrintProperties(out, item.properties, indent + 4);
        Indent(out, indent + 2);
        out += "end";
      }
      out += '>';
      break;
    }
    case TValueKind::Binary: {
      static const char* hex = "0123456789ABCDEF";
      out += '{';
      for (size_t i = 0; i < v.text.size(); ++i) {
        // Starts a new line before every 32nd byte, giving 64 digits a line. Empty data never gets
        // here and prints as "{}".
        if (i % 32 == 0) {
          out += '\n';
          Indent(out, indent + 2);
        }
        unsigned char c = static_cast<unsigned char>(v.text[i]);
        out += hex[c >> 4];
        out += hex[c & 15];
      }
      out += '}';
      break;
    }
  }
}

void PrintProperties(std::string& out, const std::vector<TPropertyNode>& props, int indent) {
  for (const TPropertyNode& p : props) {
    Indent(out, indent);
    out += p.name;
    out += " = ";
    PrintValueTo(out, p.value, indent);
    out += '\n';
  }
}

// Properties go before children, the only order the parser accepts, and the colon is written only
// with a name, which is how the parser tells a name from a class.
void PrintObject(std::string& out, const TObjectNode& obj, int indent) {
  Indent(out, indent);
  out += "object ";
  if (!obj.name.empty()) out += obj.name + ": ";
  out += obj.className;
  out += '\n';
  PrintProperties(out, obj.properties, indent + 2);
  for (const TObjectNode& child : obj.children) PrintObject(out, child, indent + 2);
  Indent(out, indent);
  out += "end\n";
}

}  // namespace

std::string PrintForm(const TObjectNode& root) {
  std::string out;
  PrintObject(out, root, 0);
  return out;
}

std::string PrintValue(const TValue& value, int indent) {
  std::string out;
  PrintValueTo(out, value, indent);
  return out;
}

}  // namespace vrx::form
