/*
 * Converts numbers, currency amounts, booleans and date-times to text and back, and adds small
 * ASCII string helpers. Number output passes through Decimal, a digit string with a decimal
 * exponent that is rounded on its digits and then laid out by a float format or a picture string.
 * Number input is split into a ParsedNumber first; date-time output is decoded once into Parts and
 * written by the recursive Format, and date-time input is read by a Scanner. Overloads without a
 * settings argument use the one shared object behind FormatSettings(). The Try functions report
 * bad input by returning false, and the throwing conversions are thin wrappers that turn this into
 * EConvertError.
 */
#include "framework/core/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/core/Exceptions.h"

namespace vrx {

// ---------------------------------------------------------------------------------------------
// Settings

TFormatSettings DefaultFormatSettings() { return TFormatSettings{}; }

// The object is built on first use, so it is ready even for calls made during static
// initialisation. Callers get a reference: a change made through it affects every later conversion
// that is given no settings of its own, and no lock is taken here.
TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

// Assigns into the shared object, so references obtained earlier stay valid and see the defaults.
void ResetFormatSettings() { FormatSettings() = DefaultFormatSettings(); }

namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a value: value = 0.d1d2d3... * 10^exponent, no trailing zeros in digits;
// empty digits mean zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  // Equals the number of integer digits when positive: 12.5 is "125" with exponent 2, and 0.004 is
  // "4" with exponent -2.
  int exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

// Restores the rule that digits have no trailing zeros. The exponent stays, as it counts from the
// front: "1200" with exponent 4 becomes "12" with exponent 4. Digits that are all zeros, or none,
// become the zero form; the sign is left alone.
void StripTrailingZeros(Decimal& d) {
  size_t n = d.digits.find_last_not_of('0');
  if (n == std::string::npos) {
    d.digits.clear();
    d.exponent = 0;
  } else {
    d.digits.resize(n + 1);
  }
}

// Declared ahead because DecimalFromDouble rounds its exact ties with it.
void RoundToDecimals(Decimal& d, int decimals);

// The digits of a finite a > 0 correctly rounded to n significant digits (1..18): the
// standard library rounds the exact binary value, exact ties to the even digit.
Decimal DigitsOf(double a, int n) {
  Decimal d;
  char buf[64];
  // The precision counts digits after the point, and one digit stands before it, hence n - 1 for n
  // significant digits.
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, n - 1);
  const char* end = res.ptr;
  const char* e = std::find(static_cast<const char*>(buf), end, 'e');
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  int exp10 = 0;
  // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is left
  // for it to read.
  if (e < end) std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp10);
  // The text has one digit before the point while Decimal has none, so the exponent is one higher:
  // 12.5 prints as 1.25e+01 and gets exponent 2.
  d.exponent = exp10 + 1;
  StripTrailingZeros(d);
  return d;
}

// True when the exact value of a finite a > 0 is a decimal of p + 1 significant digits whose
// last is 5 (p is 1..17): halfway between its two neighbours of p digits. With a = m * 2^e, m
// odd, the exact decimal's significant digits are those of m * 5^-e when e < 0 (ending in 5),
// and of m / 5^e (with the e zeros after it) when e >= 0.
bool IsDecimalTie(double a, int p) {
  int x = 0;
  const double f = std::frexp(a, &x);
  // frexp gives a fraction in [0.5, 1), so scaling by 2^53 yields an integer and loses no bits.
  uint64_t m = static_cast<uint64_t>(std::ldexp(f, 53));  // exact: a double has 53 bits at most
  int e = x - 53;
  // Makes m odd. The loop ends because a > 0 gives m at least one set bit; zero must not get here.
  while ((m & 1) == 0) {
    m >>= 1;
    ++e;
  }
  uint64_t low = 1;  // 10^p
  for (int i = 0; i < p; ++i) low *= 10;
  const uint64_t limit = low * 10;
  uint64_t n = m;
  if (e < 0) {
    for (int i = 0; i < -e; ++i) {
      // Testing before the multiplication also keeps n within limit, at most 10^18, so it cannot
      // overflow, and it ends the loop early for very small values.
      if (n > limit / 5) return false;  // already more than p + 1 digits
      n *= 5;
    }
  } else {
    for (int i = 0; i < e; ++i) {
      if (n % 5 != 0) return false;  // fewer decimal zeros than factors of 2: ends in an even digit
      n /= 5;
    }
    // n is odd, so being divisible by 5 means that it ends in 5.
    if (n % 5 != 0) return false;
  }
  // Exactly p + 1 digits are wanted. For p = 1, 2.5 is 5 * 2^-1, which gives n = 25 and a tie; 0.5
  // gives n = 5, which is already a single digit and no tie.
  return n >= low && n < limit;
}

// The double's exact binary value rounded once to `precision` significant digits (1..17).
// Finite v only. Rounding the shortest text that reads back as v instead would round twice
// (-8994.848978686265, exactly -8994.84897868626467..., would end in ...627). An exact tie
// rounds away from zero, as every other decimal rounding of this unit does.
Decimal DecimalFromDouble(double v, int precision) {
  Decimal d;
  const bool negative = std::signbit(v);
  // Zero is handled apart because the shifting loop in IsDecimalTie would not end for it. The sign
  // of -0.0 is kept.
  if (v == 0.0) {
    d.negative = negative;
    return d;
  }
  const double a = std::fabs(v);
  if (IsDecimalTie(a, precision)) {
    d = DigitsOf(a, precision + 1);  // the exact digits
    // Decimals are counted from the point, so precision - exponent keeps exactly `precision`
    // digits. For 2.5 at precision 1 the digits "25" become "3", where to_chars alone would give
    // the even 2.
    RoundToDecimals(d, precision - d.exponent);
  } else {
    d = DigitsOf(a, precision);
  }
  d.negative = negative;
  return d;
}

// Works on the integer count and so involves no binary rounding.
Decimal DecimalFromCurrency(Currency c) {
  Decimal d;
  d.negative = c.raw < 0;
  // Negated as unsigned, because the lowest int64 value has no positive counterpart in int64.
  uint64_t mag = c.raw < 0 ? uint64_t(0) - static_cast<uint64_t>(c.raw) : static_cast<uint64_t>(c.raw);
  if (mag == 0) {
    d.negative = false;
    return d;
  }
  d.digits = std::to_string(mag);
  // The last four digits of the count are decimals: 12.5 has raw 125000, six digits, so the
  // exponent is 2.
  d.exponent = static_cast<int>(d.digits.size()) - 4;
  StripTrailingZeros(d);
  return d;
}

// Keeps at most `decimals` digits after the decimal point, halves away from zero.
void RoundToDecimals(Decimal& d, int decimals) {
  if (d.IsZero()) return;
  // The number of leading digits that survive. It can be zero or negative for small values, as the
  // exponent is then zero or negative.
  long keep = long{d.exponent} + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  // Even the first dropped place is a zero here, so the value is below half a unit and vanishes:
  // 0.0004 at two decimals has exponent -3 and keep -1.
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  // The first dropped digit alone decides, which rounds halves away from zero. With keep == 0 no
  // digit is left but a carry is still possible: 0.006 at two decimals becomes 0.01.
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    // Passes the carry through trailing nines. If it runs off the front, a new leading 1 raises
    // the exponent: 9.99 at one decimal goes from "99" to "100" with exponent 2, which is 10.
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
      d.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  StripTrailingZeros(d);
}

// Integer part digits (at least "0") and fraction digits (as many as the digits give).
void SplitFixed(const Decimal& d, std::string& ip, std::string& fp) {
  ip.clear();
  fp.clear();
  if (d.IsZero()) {
    ip = "0";
    return;
  }
  if (d.exponent <= 0) {
    ip = "0";
    // A negative exponent stands for zeros right after the point: "4" with exponent -2 gives the
    // fraction "004".
    fp.assign(static_cast<size_t>(-d.exponent), '0');
    fp += d.digits;
    return;
  }
  size_t e = static_cast<size_t>(d.exponent);
  if (d.digits.size() <= e) {
    ip = d.digits;
    // The stripped zeros of a whole number are put back: "12" with exponent 4 gives "1200".
    ip.append(e - d.digits.size(), '0');
  } else {
    ip = d.digits.substr(0, e);
    fp = d.digits.substr(e);
  }
}

// Expects digits without a sign. A separator of '\0' turns grouping off.
std::string GroupThousands(const std::string& ip, char sep) {
  if (sep == '\0' || ip.size() <= 3) return ip;
  std::string r;
  size_t lead = ip.size() % 3;
  // The first group takes what is left over from groups of three, 1 digit for 1234567; a remainder
  // of 0 means a full group, or the text would start with a separator.
  if (lead == 0) lead = 3;
  r.append(ip, 0, lead);
  for (size_t i = lead; i < ip.size(); i += 3) {
    r.push_back(sep);
    r.append(ip, i, 3);
  }
  return r;
}

// min_digits pads and does not cut: -5 with two digits gives "E-05", and 123 keeps its three
// digits.
std::string ExponentText(int exp10, int min_digits, bool plus) {
  std::string r = "E";
  if (exp10 < 0) {
    r.push_back('-');
  } else if (plus) {
    r.push_back('+');
  }
  std::string digits = std::to_string(exp10 < 0 ? -exp10 : exp10);
  if (static_cast<int>(digits.size()) < min_digits)
    r.append(static_cast<size_t>(min_digits) - digits.size(), '0');
  return r + digits;
}

// Scientific form of d with at least `mantissa_digits` digits in the mantissa (0: as needed).
std::string Scientific(const Decimal& d, int mantissa_digits, int exp_digits, bool plus,
                       const TFormatSettings& fs) {
  // The first digit goes before the separator and the rest after it: "125" with exponent 2 and
  // four mantissa digits reads 1.250E+1 when a plus is asked for.
  std::string m = d.IsZero() ? std::string("0") : d.digits;
  if (static_cast<int>(m.size()) < mantissa_digits)
    m.append(static_cast<size_t>(mantissa_digits) - m.size(), '0');
  std::string r;
  if (d.negative && !d.IsZero()) r.push_back('-');
  r.push_back(m[0]);
  if (m.size() > 1) {
    r.push_back(fs.DecimalSeparator);
    r.append(m, 1, std::string::npos);
  }
  return r + ExponentText(d.IsZero() ? 0 : d.exponent - 1, exp_digits, plus);
}

// The shortest plain form, without padding or grouping. At precision 15 a number of 15 integer
// digits is still written out, while 10^15 has exponent 16 and becomes 1E15. A negative zero loses
// its sign.
std::string General(const Decimal& d, int precision, int exp_digits, const TFormatSettings& fs) {
  if (d.IsZero()) return "0";
  // Fixed while the integer part fits the precision and |v| >= 0.00001 (0.1E-4).
  if (d.exponent > precision || d.exponent < -4) return Scientific(d, 0, exp_digits, false, fs);
  std::string ip, fp;
  SplitFixed(d, ip, fp);
  std::string r = d.negative ? "-" : "";
  r += ip;
  if (!fp.empty()) {
    r.push_back(fs.DecimalSeparator);
    r += fp;
  }
  return r;
}

// Unsigned fixed text with `decimals` decimals, optionally grouped.
std::string FixedBody(Decimal d, int decimals, bool group, const TFormatSettings& fs) {
  RoundToDecimals(d, decimals);
  std::string ip, fp;
  SplitFixed(d, ip, fp);
  if (group) ip = GroupThousands(ip, fs.ThousandSeparator);
  if (decimals > 0) {
    // This can only lengthen fp, since RoundToDecimals has already left at most `decimals` digits.
    fp.resize(static_cast<size_t>(decimals), '0');
    ip.push_back(fs.DecimalSeparator);
    ip += fp;
  }
  return ip;
}

// Takes a copy, so the caller's digits stay unrounded. It serves to drop the minus sign of values
// such as -0.001 that show as 0.00, and to choose a picture section.
bool RoundsToZero(Decimal d, int decimals) {
  RoundToDecimals(d, decimals);
  return d.IsZero();
}

// Places sign and currency string around an unsigned body. The positive and negative layouts are
// chosen by separate settings, and a number outside the listed cases takes the default branch.
std::string CurrencyText(const std::string& body, bool negative, const TFormatSettings& fs) {
  const std::string& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1:
        return body + c;
      case 2:
        return c + " " + body;
      case 3:
        return body + " " + c;
      default:
        return c + body;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1:
      return "-" + c + body;
    case 2:
      return c + "-" + body;
    case 3:
      return c + body + "-";
    case 4:
      return "(" + body + c + ")";
    case 5:
      return "-" + body + c;
    case 6:
      return body + "-" + c;
    case 7:
      return body + c + "-";
    case 8:
      return "-" + body + " " + c;
    case 9:
      return "-" + c + " " + body;
    case 10:
      return body + " " + c + "-";
    case 11:
      return c + " " + body + "-";
    case 12:
      return c + " -" + body;
    case 13:
      return body + "- " + c;
    case 14:
      return "(" + c + " " + body + ")";
    case 15:
      return "(" + body + " " + c + ")";
    default:
      return "(" + c + body + ")";
  }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Formats a decimal already rounded to `precision` significant digits.
std::string FormatDecimal(const Decimal& d, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& fs) {
  switch (format) {
    case ffExponent:
      // The meaning of `digits` depends on the format: here, and in the general format, it is the
      // least number of exponent digits; in the fixed formats it is the number of decimals.
      return Scientific(d, precision, Clamp(digits, 0, 4), true, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      // The integer part has more digits than the precision provides, so the missing ones would be
      // made-up zeros; General switches to the scientific form under this same condition.
      if (d.exponent > precision && !d.IsZero()) return General(d, precision, 0, fs);
      int decimals = Clamp(digits, 0, 18);
      // The sign is decided after rounding to the decimals shown, so no "-0.00" appears.
      bool negative = d.negative && !RoundsToZero(d, decimals);
      std::string body = FixedBody(d, decimals, format != ffFixed, fs);
      if (format == ffCurrency) return CurrencyText(body, negative, fs);
      return negative ? "-" + body : body;
    }
    case ffGeneral:
    default:
      return General(d, precision, Clamp(digits, 0, 4), fs);
  }
}

// Callers use this before any digits are taken, so format, precision and settings have no effect
// on these texts.
std::string NonFinite(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Numbers to text

std::string FloatToStr(double v) { return FloatToStr(v, FormatSettings()); }

std::string FloatToStr(double v, const TFormatSettings& fs) {
  if (!std::isfinite(v)) return NonFinite(v);
  // At 15 digits the binary noise of a sum disappears: 0.1 + 0.2 prints as 0.3.
  return General(DecimalFromDouble(v, 15), 15, 0, fs);
}

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(v, format, precision, digits, FormatSettings());
}

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  if (!std::isfinite(v)) return NonFinite(v);
  // The upper bound matters to IsDecimalTie, whose limit of 10^(precision + 1) must fit in 64
  // bits, and to DigitsOf, which is then asked for at most 18 digits.
  precision = Clamp(precision, 1, 17);
  return FormatDecimal(DecimalFromDouble(v, precision), format, precision, digits, fs);
}

namespace {

// One section of a picture format, taken apart.
struct Picture {
  std::string prefix, suffix;  // literal text before the first / after the last placeholder
  // Counted from the first '0' on, so a '#' after it counts as well: "0#" asks for two digits and
  // "#,##0" for one.
  int int_zeros = 0;           // '0's before the decimal point
  bool any_int_placeholder = false;
  int min_decimals = 0, max_decimals = 0;
  bool group = false;
  bool scientific = false, exp_plus = false;
  char exp_char = 'E';
  int exp_digits = 0;
};

// Reads the section in a single pass. Literal text goes to the prefix until the first placeholder
// and to the suffix from then on, even when it stands between placeholders.
Picture ParsePicture(std::string_view f) {
  Picture p;
  bool seen_digit = false, after_point = false, done = false;
  std::string* literal = &p.prefix;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '\'' || c == '"') {
      size_t close = f.find(c, i + 1);
      // A quote that is not closed takes the rest of the section as literal text.
      if (close == std::string_view::npos) close = f.size();
      literal->append(f.substr(i + 1, close - i - 1));
      i = close;
      continue;
    }
    if (!done && (c == '0' || c == '#')) {
      seen_digit = true;
      literal = &p.suffix;
      if (after_point) {
        ++p.max_decimals;
        // A '0' makes the decimals before it mandatory too: ".#0" has a minimum of 2.
        if (c == '0') p.min_decimals = p.max_decimals;
      } else {
        p.any_int_placeholder = true;
        if (c == '0' || p.int_zeros > 0) ++p.int_zeros;
      }
    } else if (!done && c == '.' && !after_point) {
      after_point = true;
      seen_digit = true;
      literal = &p.suffix;
    } else if (!done && c == ',' && seen_digit) {
      // The place of the comma among the digits does not matter. Before the first placeholder it
      // falls through to the last branch and is plain text.
      p.group = true;
    } else if (!done && seen_digit && (c == 'E' || c == 'e') && i + 1 < f.size() &&
               (f[i + 1] == '+' || f[i + 1] == '-')) {
      // An E is an exponent only after a placeholder and with a sign behind it; otherwise it is
      // literal text. The zeros that follow set the least number of exponent digits.
      p.scientific = true;
      p.exp_char = c;
      p.exp_plus = f[i + 1] == '+';
      i += 2;
      while (i < f.size() && f[i] == '0') {
        ++p.exp_digits;
        ++i;
      }
      // Steps back onto the last character consumed, because the for loop advances once more.
      --i;
      // What follows the exponent is literal text, apart from quotes, which are still taken off.
      done = true;
    } else {
      literal->push_back(c);
    }
  }
  return p;
}

// Splits at semicolons outside quotes. The result has at least one element, possibly empty, so
// callers may read the first without a check.
std::vector<std::string_view> Sections(std::string_view f) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '\'' || c == '"') {
      size_t close = f.find(c, i + 1);
      i = close == std::string_view::npos ? f.size() : close;
    } else if (c == ';') {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(f.substr(start));
  return out;
}

// The magnitude of d laid out by the picture.
std::string ApplyPicture(Decimal d, const Picture& p, const TFormatSettings& fs) {
  // The sign is left to FormatFloat, since a section for negative values brings its own notation.
  d.negative = false;
  std::string body;
  if (p.scientific) {
    int int_digits = p.int_zeros > 0 ? p.int_zeros : 1;
    // Moves the point so that int_digits digits stand before it, and puts the difference into the
    // exponent: 1234.5 under "0.00E+00" becomes 1.23 with exponent 3.
    int exp10 = d.IsZero() ? 0 : d.exponent - int_digits;
    Decimal m = d;
    if (!m.IsZero()) m.exponent = int_digits;
    RoundToDecimals(m, p.max_decimals);
    if (!m.IsZero() && m.exponent > int_digits) {  // rounding carried into a new digit
      // Without this 9996 under "0.00E+00" would come out as 10.00E+03; now it is 1.00E+04.
      m.exponent = int_digits;
      ++exp10;
    }
    std::string ip, fp;
    SplitFixed(m, ip, fp);
    if (static_cast<int>(ip.size()) < p.int_zeros)
      ip.insert(0, static_cast<size_t>(p.int_zeros) - ip.size(), '0');
    if (static_cast<int>(fp.size()) < p.min_decimals) fp.resize(static_cast<size_t>(p.min_decimals), '0');
    body = ip;
    if (!fp.empty()) body += fs.DecimalSeparator + fp;
    std::string e = ExponentText(exp10, p.exp_digits, p.exp_plus);
    // ExponentText starts with a capital E, which is replaced by the letter used in the picture.
    e[0] = p.exp_char;
    return body + e;
  }
  RoundToDecimals(d, p.max_decimals);
  std::string ip, fp;
  SplitFixed(d, ip, fp);
  // SplitFixed gives at least "0" for the integer part; without a '0' placeholder it is dropped,
  // so 0.5 under "#.##" reads ".5".
  if (ip == "0" && p.int_zeros == 0) ip.clear();
  if (static_cast<int>(ip.size()) < p.int_zeros)
    ip.insert(0, static_cast<size_t>(p.int_zeros) - ip.size(), '0');
  // Grouping follows the zero padding, so the added zeros are grouped as well: 12 under "000,000"
  // gives 000,012 with a comma as separator.
  if (p.group) ip = GroupThousands(ip, fs.ThousandSeparator);
  if (static_cast<int>(fp.size()) < p.min_decimals) fp.resize(static_cast<size_t>(p.min_decimals), '0');
  body = ip;
  if (!fp.empty()) body += fs.DecimalSeparator + fp;
  // A picture of '#' alone would otherwise show nothing for zero.
  if (body.empty() && p.any_int_placeholder) body = "0";
  return body;
}

}  // namespace

std::string FormatFloat(std::string_view format, double v) {
  return FormatFloat(format, v, FormatSettings());
}

// Up to three sections: positive, negative and zero. A missing or empty second or third section
// falls back to the first.
std::string FormatFloat(std::string_view format, double v, const TFormatSettings& fs) {
  if (!std::isfinite(v)) return NonFinite(v);
  if (format.empty()) return FloatToStr(v, fs);
  std::vector<std::string_view> sections = Sections(format);
  Decimal d = DecimalFromDouble(v, 15);
  Picture first = ParsePicture(sections[0]);
  // Zero is judged after rounding by the first section, so under "0.00;(0.00);none" the value
  // -0.001 prints as "none". A scientific picture has no such cut-off, and only a true zero
  // counts.
  bool zero = first.scientific ? d.IsZero() : RoundsToZero(d, first.max_decimals);
  if (zero && sections.size() >= 3 && !sections[2].empty()) {
    Picture z = ParsePicture(sections[2]);
    return z.prefix + ApplyPicture(d, z, fs) + z.suffix;
  }
  // No minus sign is added here; the negative section must show the sign in its own way, such as
  // with parentheses.
  if (d.negative && !zero && sections.size() >= 2 && !sections[1].empty()) {
    Picture n = ParsePicture(sections[1]);
    return n.prefix + ApplyPicture(d, n, fs) + n.suffix;
  }
  std::string sign = d.negative && !zero ? "-" : "";
  return sign + first.prefix + ApplyPicture(d, first, fs) + first.suffix;
}

std::string CurrToStr(Currency v) { return CurrToStr(v, FormatSettings()); }

std::string CurrToStr(Currency v, const TFormatSettings& fs) {
  // A 64-bit count has at most 19 digits, and its smallest step of 0.0001 has exponent -3, so
  // General stays in its fixed form for every currency value.
  return General(DecimalFromCurrency(v), 19, 0, fs);
}

std::string CurrToStrF(Currency v, TFloatFormat format, int digits) {
  return CurrToStrF(v, format, digits, FormatSettings());
}

std::string CurrToStrF(Currency v, TFloatFormat format, int digits, const TFormatSettings& fs) {
  return FormatDecimal(DecimalFromCurrency(v), format, 19, digits, fs);
}

std::string IntToStr(int v) { return std::to_string(v); }
std::string IntToStr(long v) { return std::to_string(v); }
std::string IntToStr(long long v) { return std::to_string(v); }

// ---------------------------------------------------------------------------------------------
// Text to numbers

namespace {

// Counts control characters as blanks too. The cast keeps bytes from 0x80 up from turning negative
// where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The result points into the caller's text and is valid only as long as that text is.
std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
  return true;
}

// A parsed decimal number: sign, all mantissa digits, and the power of ten of the last one.
struct ParsedNumber {
  bool negative = false;
  std::string digits;  // mantissa digits, leading zeros kept
  // Goes down by one for each decimal read: "12.50" gives digits "1250" and exp10 -2.
  long exp10 = 0;      // value = digits * 10^exp10
};

// Accepts a sign, digits with an optional separator, and an exponent, with blanks around the
// whole. ".5" and "5." pass, "." does not, and thousand separators are refused. out is written
// only on success.
bool ParseNumber(std::string_view s, char decimal_separator, ParsedNumber& out) {
  s = TrimView(s);
  size_t i = 0;
  ParsedNumber p;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) p.negative = s[i++] == '-';
  bool any = false;
  while (i < s.size() && IsDigit(s[i])) {
    p.digits.push_back(s[i++]);
    any = true;
  }
  if (i < s.size() && s[i] == decimal_separator) {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      p.digits.push_back(s[i++]);
      --p.exp10;
      any = true;
    }
  }
  if (!any) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i >= s.size() || !IsDigit(s[i])) return false;
    long e = 0;
    while (i < s.size() && IsDigit(s[i])) {
      // Stops the exponent from growing long before it could overflow, while the remaining digits
      // are still consumed. A value this large is out of range in any case.
      if (e < 100000) e = e * 10 + (s[i] - '0');
      ++i;
    }
    p.exp10 += eneg ? -e : e;
  }
  if (i != s.size()) return false;
  out = std::move(p);
  return true;
}

// Control characters in the input are escaped, so the message stays on one readable line.
[[noreturn]] void ThrowNotA(std::string_view s, const char* what) {
  throw EConvertError("'" + EscapeControlChars(s) + "' is not a valid " + what);
}

}  // namespace

bool TryStrToFloat(std::string_view s, double& out) { return TryStrToFloat(s, out, FormatSettings()); }

bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs) {
  std::string_view t = TrimView(s);
  // The words are tested first because ParseNumber accepts digits only.
  if (EqualsNoCase(t, "NAN")) {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (EqualsNoCase(t, "INF") || EqualsNoCase(t, "+INF")) {
    out = std::numeric_limits<double>::infinity();
    return true;
  }
  if (EqualsNoCase(t, "-INF")) {
    out = -std::numeric_limits<double>::infinity();
    return true;
  }
  ParsedNumber p;
  if (!ParseNumber(t, fs.DecimalSeparator, p)) return false;
  size_t first = p.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    out = p.negative ? -0.0 : 0.0;
    return true;
  }
  // The text is rebuilt without leading zeros or a separator, so from_chars can read it whatever
  // the settings: "12,50" with a comma separator becomes "1250e-2". The sign is applied at the
  // end.
  std::string text = p.digits.substr(first) + "e" + std::to_string(p.exp10);
  double v = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // One error code covers both too large and too small. Digit count plus exponent tells them
  // apart: 1e400 gives 401 and is refused, 1e-400 gives -399 and reads as zero.
  if (ec == std::errc::result_out_of_range) {
    // Decimal magnitude: the number of digits before the point of the normalised mantissa.
    long magnitude = static_cast<long>(p.digits.size() - first) + p.exp10;
    if (magnitude > 0) return false;  // beyond the double range
    v = 0.0;
  } else if (ec != std::errc() || ptr != text.data() + text.size()) {
    return false;
  }
  out = p.negative ? -v : v;
  return true;
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings()); }

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
  double v;
  if (!TryStrToFloat(s, v, fs)) ThrowNotA(s, "floating point value");
  return v;
}

bool TryStrToCurr(std::string_view s, Currency& out) { return TryStrToCurr(s, out, FormatSettings()); }

// Works in integers throughout, so a decimal text reaches its ten-thousandths without passing
// through a double.
bool TryStrToCurr(std::string_view s, Currency& out, const TFormatSettings& fs) {
  ParsedNumber p;
  if (!ParseNumber(s, fs.DecimalSeparator, p)) return false;
  size_t first = p.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    out = Currency();
    return true;
  }
  std::string digits = p.digits.substr(first);
  long exp = p.exp10 + 4;  // in ten-thousandths
  // More than 19 digits cannot fit in the 64-bit count. The test also bounds the loops below and
  // keeps the digit sums inside uint64_t.
  if (static_cast<long>(digits.size()) + exp > 19) return false;
  // Whole ten-thousandths and the dropped tail, rounded halves to even.
  uint64_t mag = 0;
  bool round_up = false;
  if (exp >= 0) {
    for (char c : digits) mag = mag * 10 + static_cast<uint64_t>(c - '0');
    for (long k = 0; k < exp; ++k) {
      if (mag > std::numeric_limits<uint64_t>::max() / 10) return false;
      mag *= 10;
    }
  } else {
    // The number of digits that form whole ten-thousandths: "1.00005" has digits "100005" and exp
    // -1, so five are kept and one is dropped.
    long keep = static_cast<long>(digits.size()) + exp;
    for (long k = 0; k < keep; ++k)
      mag = mag * 10 + static_cast<uint64_t>(digits[static_cast<size_t>(k)] - '0');
    if (keep >= 0) {
      char first_dropped = digits[static_cast<size_t>(keep)];
      bool rest_nonzero = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
      // An exact half goes up only when the kept count is odd: 1.00005 stays 1.0000 and 1.00015
      // becomes 1.0002.
      if (first_dropped > '5' || (first_dropped == '5' && (rest_nonzero || (mag % 2) == 1))) round_up = true;
    }
    // keep < 0: below half a ten-thousandth, reads as 0.
  }
  if (round_up) ++mag;
  // The negative side reaches one unit further. The check follows the rounding, which may itself
  // step over the limit.
  uint64_t limit = p.negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (mag > limit) return false;
  out = Currency::FromRaw(p.negative ? static_cast<int64_t>(uint64_t(0) - mag) : static_cast<int64_t>(mag));
  return true;
}

Currency StrToCurr(std::string_view s) { return StrToCurr(s, FormatSettings()); }

Currency StrToCurr(std::string_view s, const TFormatSettings& fs) {
  Currency c;
  if (!TryStrToCurr(s, c, fs)) ThrowNotA(s, "floating point value");
  return c;
}

// Reads decimal digits, or hexadecimal ones after "$" or "0x", with an optional sign in front of
// the prefix. out is untouched on failure.
bool TryStrToInt64(std::string_view s, int64_t& out) {
  std::string_view t = TrimView(s);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches empty text, a lone sign and a prefix with no digits after it.
  if (i >= t.size()) return false;
  uint64_t mag = 0;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (IsDigit(c)) {
      d = c - '0';
    } else if (base == 16 && ToUpperAscii(c) >= 'A' && ToUpperAscii(c) <= 'F') {
      d = ToUpperAscii(c) - 'A' + 10;
    } else {
      return false;
    }
    // Tested before multiplying, so mag does not pass the limit. The limit is the signed one for
    // hexadecimal too, so sixteen F digits are refused and do not read as -1.
    if (mag > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    mag = mag * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  out = negative ? static_cast<int64_t>(uint64_t(0) - mag) : static_cast<int64_t>(mag);
  return true;
}

bool TryStrToInt(std::string_view s, int& out) {
  int64_t v;
  // v is compared only after a successful parse, as it has no value before that.
  if (!TryStrToInt64(s, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

int StrToInt(std::string_view s) {
  int v;
  if (!TryStrToInt(s, v)) ThrowNotA(s, "integer value");
  return v;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v)) ThrowNotA(s, "integer value");
  return v;
}

// Any failure gives def, a number outside the int range included.
int StrToIntDef(std::string_view s, int def) {
  int v;
  return TryStrToInt(s, v) ? v : def;
}

// ---------------------------------------------------------------------------------------------
// Date-times to text

namespace {

// Fixed English names, independent of the settings; Format indexes them with month - 1.
constexpr const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonthNames[12] = {"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
// Sunday comes first to match DayOfWeek, whose 1 is Sunday.
constexpr const char* kShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

// `at` must not exceed s.size(), because the unsigned subtraction would wrap around.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
  return s.size() - at >= prefix.size() && EqualsNoCase(s.substr(at, prefix.size()), prefix);
}

// Whether the format, from `at` on, holds an am/pm specifier (quoted text skipped).
bool HasAmPmAhead(std::string_view f, size_t at) {
  for (size_t i = at; i < f.size(); ++i) {
    char c = f[i];
    if (c == '\'' || c == '"') {
      size_t close = f.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if ((c == 'a' || c == 'A') && (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
                                          StartsWithNoCase(f, i, "ampm"))) {
      return true;
    }
  }
  return false;
}

// Pads to the width but does not shorten: year 5 at width 4 gives 0005.
void AppendNumber(std::string& out, int v, int width) {
  std::string d = std::to_string(v);
  if (static_cast<int>(d.size()) < width) out.append(static_cast<size_t>(width) - d.size(), '0');
  out += d;
}

struct Parts {
  int year, month, day, hour, min, sec, msec, dow;
  bool date_zero;  // date part is 0 (1899-12-30)
  bool time_zero;  // time of day is 0
};

// Decoding once up front lets nested patterns share the same parts.
Parts Decode(TDateTime dt) {
  Parts p{};
  DecodeDateTime(dt, p.year, p.month, p.day, p.hour, p.min, p.sec, p.msec);
  p.dow = DayOfWeek(dt);
  p.date_zero = DateOf(dt).value == 0.0;
  // Taken from the decoded parts, so a time that rounds to midnight counts as none.
  p.time_zero = p.hour == 0 && p.min == 0 && p.sec == 0 && p.msec == 0;
  return p;
}

// Declared ahead because AppendDateTime and Format call each other.
void Format(std::string& out, std::string_view f, const Parts& p, const TFormatSettings& fs, int depth);

// Leaves out the part that is zero: a whole day prints its date alone, and a time on the zero date
// prints the time alone. If both are zero the date is printed, so the result does not stay empty
// for lack of a part.
void AppendDateTime(std::string& out, const Parts& p, const TFormatSettings& fs, int depth) {
  if (!p.date_zero || p.time_zero) Format(out, fs.ShortDateFormat, p, fs, depth + 1);
  if (!p.time_zero) {
    if (!p.date_zero) out.push_back(' ');
    Format(out, fs.LongTimeFormat, p, fs, depth + 1);
  }
}

// Walks the pattern one specifier at a time. A run of the same letter, in either case, is one
// specifier whose length picks the form; patterns from the settings are expanded by a call one
// level deeper.
void Format(std::string& out, std::string_view f, const Parts& p, const TFormatSettings& fs, int depth) {
  if (depth > 2) return;  // a pattern naming itself would never end
  bool last_was_hour = false;
  size_t i = 0;
  while (i < f.size()) {
    char c = f[i];
    char u = ToUpperAscii(c);
    size_t run = 1;
    // Quotes, separators and the letter A are handled singly; their branches set the length
    // themselves where they take more than one character.
    if (u != '\'' && u != '"' && u != 'A' && u != '/' && u != ':') {
      while (i + run < f.size() && ToUpperAscii(f[i + run]) == u) ++run;
    }
    switch (u) {
      case 'Y':
        if (run <= 2) {
          // One or two letters give the last two digits of the year; three or more give four.
          AppendNumber(out, p.year % 100, 2);
        } else {
          AppendNumber(out, p.year, 4);
        }
        last_was_hour = false;
        break;
      case 'M':
        // M means minutes when an hour came before it. Separators and quoted text leave the flag
        // set, which is why "hh:mm" works; other specifiers clear it.
        if (last_was_hour) {
          AppendNumber(out, p.min, run >= 2 ? 2 : 1);
        } else if (run == 1 || run == 2) {
          AppendNumber(out, p.month, static_cast<int>(run));
        } else if (run == 3) {
          out += kShortMonthNames[p.month - 1];
        } else {
          out += kLongMonthNames[p.month - 1];
        }
        last_was_hour = false;
        break;
      case 'D':
        if (run <= 2) {
          AppendNumber(out, p.day, static_cast<int>(run));
        } else if (run == 3) {
          out += kShortDayNames[p.dow - 1];
        } else if (run == 4) {
          out += kLongDayNames[p.dow - 1];
        } else if (run == 5) {
          Format(out, fs.ShortDateFormat, p, fs, depth + 1);
        } else {
          Format(out, fs.LongDateFormat, p, fs, depth + 1);
        }
        last_was_hour = false;
        break;
      case 'H': {
        int h = p.hour;
        // An am/pm mark later in this same pattern switches to the 12-hour clock: 0 becomes 12 and
        // 15 becomes 3.
        if (HasAmPmAhead(f, i + run)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        AppendNumber(out, h, run >= 2 ? 2 : 1);
        last_was_hour = true;
        break;
      }
      case 'N':
        AppendNumber(out, p.min, run >= 2 ? 2 : 1);
        last_was_hour = false;
        break;
      case 'S':
        AppendNumber(out, p.sec, run >= 2 ? 2 : 1);
        last_was_hour = false;
        break;
      case 'Z':
        AppendNumber(out, p.msec, run >= 3 ? 3 : 1);
        last_was_hour = false;
        break;
      case 'T':
        Format(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
        last_was_hour = false;
        break;
      case 'C':
        AppendDateTime(out, p, fs, depth);
        last_was_hour = false;
        break;
      case 'A': {
        bool pm = p.hour >= 12;
        if (StartsWithNoCase(f, i, "am/pm")) {
          // The case of the specifier's first letter picks the case of the output.
          std::string_view src = f.substr(i + (pm ? 3 : 0), 2);
          out += src;
          run = 5;
        } else if (StartsWithNoCase(f, i, "a/p")) {
          // Copies the letter from the pattern itself, so its case is kept.
          out.push_back(f[i + (pm ? 2 : 0)]);
          run = 3;
        } else if (StartsWithNoCase(f, i, "ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          run = 4;
        } else {
          out.push_back(c);
        }
        break;
      }
      case '/':
        // A slash or colon in a pattern stands for the separator in the settings; to get the
        // character itself it must be quoted.
        out.push_back(fs.DateSeparator);
        break;
      case ':':
        out.push_back(fs.TimeSeparator);
        break;
      case '\'':
      case '"': {
        size_t close = f.find(c, i + 1);
        if (close == std::string_view::npos) close = f.size();
        out.append(f.substr(i + 1, close - i - 1));
        // Covers the closing quote as well, when there is one, so that it does not open a new
        // quoted text.
        run = close < f.size() ? close - i + 1 : close - i;
        break;
      }
      default:
        out.append(f.substr(i, run));
        break;
    }
    i += run;
  }
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime dt) {
  return FormatDateTime(format, dt, FormatSettings());
}

std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs) {
  std::string out;
  Parts p = Decode(dt);
  // An empty format behaves like "c".
  if (format.empty()) {
    AppendDateTime(out, p, fs, 0);
  } else {
    Format(out, format, p, fs, 0);
  }
  return out;
}

std::string DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, FormatSettings()); }
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs) { return FormatDateTime("c", dt, fs); }
std::string DateToStr(TDateTime dt) { return DateToStr(dt, FormatSettings()); }
std::string DateToStr(TDateTime dt, const TFormatSettings& fs) {
  std::string out;
  // Starts at depth 1, the same level the short date pattern has when reached through "c", so it
  // expands equally in both cases.
  Format(out, fs.ShortDateFormat, Decode(dt), fs, 1);
  return out;
}
std::string TimeToStr(TDateTime dt) { return TimeToStr(dt, FormatSettings()); }
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs) {
  std::string out;
  Format(out, fs.LongTimeFormat, Decode(dt), fs, 1);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Text to date-times

namespace {

// A cursor over the text that moves forward only. A failed Char or Word may have skipped blanks
// but consumes nothing else, so alternatives can be tried one after the other.
struct Scanner {
  std::string_view s;
  size_t i = 0;
  void SkipBlanks() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  bool AtEnd() {
    SkipBlanks();
    return i >= s.size();
  }
  // Up to 9 digits; `count` gets the number of digits read.
  bool Number(int& v, int& count) {
    SkipBlanks();
    size_t start = i;
    v = 0;
    while (i < s.size() && IsDigit(s[i]) && i - start < 9) v = v * 10 + (s[i++] - '0');
    count = static_cast<int>(i - start);
    return count > 0;
  }
  bool Char(char c) {
    SkipBlanks();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool Word(std::string_view w) {
    SkipBlanks();
    // An empty word must not match, or an empty am string in the settings would turn every time
    // into a morning one.
    if (!w.empty() && StartsWithNoCase(s, i, w)) {
      i += w.size();
      return true;
    }
    return false;
  }
};

// Order of day, month and year in a date pattern: "MDY", "DMY", "YMD".
std::string DateOrder(std::string_view f) {
  // Notes each letter at its first appearance, so "dd/mm/yyyy" gives "DMY". A pattern that lacks
  // one of the three falls back to "MDY".
  std::string order;
  for (size_t i = 0; i < f.size() && order.size() < 3; ++i) {
    char c = f[i];
    if (c == '\'' || c == '"') {
      size_t close = f.find(c, i + 1);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    char u = ToUpperAscii(c);
    if ((u == 'D' || u == 'M' || u == 'Y') && order.find(u) == std::string::npos) order.push_back(u);
  }
  if (order.size() != 3) return "MDY";
  return order;
}

// Reads two or three numbers and assigns them by the order of the short date pattern. The ranges
// of day, month and year are left to TryEncodeDate.
bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& out) {
  int n[3], len[3];
  int count = 0;
  if (!sc.Number(n[0], len[0])) return false;
  count = 1;
  if (!sc.Char(fs.DateSeparator) || !sc.Number(n[1], len[1])) return false;
  count = 2;
  if (sc.Char(fs.DateSeparator)) {
    if (!sc.Number(n[2], len[2])) return false;
    count = 3;
  }
  std::string order = DateOrder(fs.ShortDateFormat);
  int y = 0, m = 0, d = 0, ylen = 4;
  int cur_year, cur_month, cur_day;
  DecodeDate(Date(), cur_year, cur_month, cur_day);
  if (count == 2) {
    // With two numbers the year is taken from today and its letter leaves the order: "DMY" is read
    // as "DM".
    order.erase(order.find('Y'), 1);
    y = cur_year;
  }
  for (int k = 0; k < count; ++k) {
    switch (order[static_cast<size_t>(k)]) {
      case 'Y':
        y = n[k];
        ylen = len[k];
        break;
      case 'M':
        m = n[k];
        break;
      default:
        d = n[k];
        break;
    }
  }
  // With 2024 as the current year, 30 reads as 2030 and 80 as 1980, because 2080 lies more than 50
  // years ahead. A year typed with three or more digits is taken literally, so 0099 is the year
  // 99.
  if (y <= 99 && ylen <= 2) {
    // Two-digit years fall in the 50 years around the current one.
    y += cur_year / 100 * 100;
    if (y < cur_year - 50) y += 100;
    if (y > cur_year + 50) y -= 100;
  }
  return TryEncodeDate(y, m, d, out);
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& out) {
  int h = 0, mi = 0, se = 0, ms = 0, len = 0;
  if (!sc.Number(h, len)) return false;
  bool separated = false;
  if (sc.Char(fs.TimeSeparator)) {
    separated = true;
    if (!sc.Number(mi, len)) return false;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(se, len)) return false;
      if (sc.Char(fs.DecimalSeparator)) {
        if (!sc.Number(ms, len) || len > 3) return false;
        // The digits are a decimal fraction of a second, so ".5" must become 500 milliseconds and
        // not 5.
        for (int k = len; k < 3; ++k) ms *= 10;
      }
    }
  }
  int half = -1;  // 0 am, 1 pm
  // The longer words are tried before the single letter; otherwise "AM" would leave its M behind
  // and fail the end test.
  if (sc.Word(fs.TimeAMString) || sc.Word("AM") || sc.Word("A")) {
    half = 0;
  } else if (sc.Word(fs.TimePMString) || sc.Word("PM") || sc.Word("P")) {
    half = 1;
  }
  // A bare number is no time: "12" is refused, while "3 pm" and "12:00" pass.
  if (!separated && half < 0) return false;
  if (half >= 0) {
    if (h < 1 || h > 12) return false;
    // 12 stands for hour 0 of its half: 12 am gives 0 and 12 pm gives 12.
    if (h == 12) h = 0;
    if (half == 1) h += 12;
  }
  return TryEncodeTime(h, mi, se, ms, out);
}

}  // namespace

bool TryStrToDate(std::string_view s, TDateTime& out) { return TryStrToDate(s, out, FormatSettings()); }
bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
  Scanner sc{TrimView(s)};
  TDateTime d;
  // Text left over after the date is an error, and out keeps its old value.
  if (!ScanDate(sc, fs, d) || !sc.AtEnd()) return false;
  out = d;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime& out) { return TryStrToTime(s, out, FormatSettings()); }
bool TryStrToTime(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
  Scanner sc{TrimView(s)};
  TDateTime t;
  if (!ScanTime(sc, fs, t) || !sc.AtEnd()) return false;
  out = t;
  return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& out) {
  return TryStrToDateTime(s, out, FormatSettings());
}
// Tries a date, then a date followed by a time, and at last a time alone. Once a date has been
// read the text is not tried again as a time.
bool TryStrToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
  std::string_view t = TrimView(s);
  Scanner sc{t};
  TDateTime d;
  if (ScanDate(sc, fs, d)) {
    if (sc.AtEnd()) {
      out = d;
      return true;
    }
    TDateTime tm;
    if (ScanTime(sc, fs, tm) && sc.AtEnd()) {
      // Before the zero date the fraction is an absolute time of day, so it is subtracted: day -1
      // at 06:00 is -1.25.
      out = TDateTime(d.value < 0 ? d.value - tm.value : d.value + tm.value);
      return true;
    }
    return false;
  }
  // Starts again from the whole text, because the failed date scan has already moved the scanner.
  return TryStrToTime(t, out, fs);
}

TDateTime StrToDateTime(std::string_view s) { return StrToDateTime(s, FormatSettings()); }
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDateTime(s, v, fs)) ThrowNotA(s, "date and time");
  return v;
}
TDateTime StrToDate(std::string_view s) { return StrToDate(s, FormatSettings()); }
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToDate(s, v, fs)) ThrowNotA(s, "date");
  return v;
}
TDateTime StrToTime(std::string_view s) { return StrToTime(s, FormatSettings()); }
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime v;
  if (!TryStrToTime(s, v, fs)) ThrowNotA(s, "time");
  return v;
}

// ---------------------------------------------------------------------------------------------
// Booleans

std::string BoolToStr(bool b, bool use_bool_strs) {
  if (use_bool_strs) return b ? "True" : "False";
  // The numeric form of true is -1; TryStrToBool reads it back, as it takes any number other than
  // zero for true.
  return b ? "-1" : "0";
}

bool TryStrToBool(std::string_view s, bool& out) {
  std::string_view t = TrimView(s);
  if (EqualsNoCase(t, "True")) {
    out = true;
    return true;
  }
  if (EqualsNoCase(t, "False")) {
    out = false;
    return true;
  }
  double v;
  // Numbers are read with the shared settings, so the decimal separator set there applies.
  if (TryStrToFloat(t, v)) {
    out = v != 0.0;
    return true;
  }
  return false;
}

bool StrToBool(std::string_view s) {
  bool b;
  if (!TryStrToBool(s, b)) ThrowNotA(s, "boolean value");
  return b;
}

// ---------------------------------------------------------------------------------------------
// Strings

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && IsBlank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole. A backslash is not doubled, so
// the result is meant for display and cannot be reversed for certain.
std::string EscapeControlChars(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) {
      r += ch;
    } else if (c == '\t') {
      r += "\\t";
    } else if (c == '\n') {
      r += "\\n";
    } else if (c == '\r') {
      r += "\\r";
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Two hexadecimal digits, high half first: byte 27 becomes \x1B.
      r += "\\x";
      r += kHex[c >> 4];
      r += kHex[c & 0xF];
    }
  }
  return r;
}

// Changes a to z only, so the bytes of multi-byte characters are kept.
std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ToUpperAscii(c);
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = ToLowerAscii(c);
  return r;
}

// Compares upper-cased bytes as unsigned values, so bytes from 0x80 up sort after ASCII. If one
// text is the beginning of the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(ToUpperAscii(a[i]));
    unsigned char y = static_cast<unsigned char>(ToUpperAscii(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

int CompareStr(std::string_view a, std::string_view b) {
  int c = a.compare(b);
  // compare promises only a sign, so it is reduced to -1, 0 or 1.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string QuotedStr(std::string_view s) {
  std::string r = "'";
  for (char c : s) {
    r.push_back(c);
    // A quote inside the text is doubled: it's becomes 'it''s'.
    if (c == '\'') r.push_back('\'');
  }
  r.push_back('\'');
  return r;
}

}  // namespace vrx
