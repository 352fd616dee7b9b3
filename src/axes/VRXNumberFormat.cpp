/*
 * Parses a short pattern into a number format and writes values with it. TryParse fills a local
 * format and hands it over only when the whole pattern is good; the constructor turns a failure
 * into an exception. Format, FormatValue and the one-argument FormatShare settle the empty format
 * first and otherwise go through Write, where a decimals argument of -1 asks for automatic
 * decimals. Write scales the value, chooses scientific or positional text and puts sign, prefix
 * and suffix around it. FormatShare with decimals builds its text itself, without Write's
 * rounding.
 */
#include "axes/VRXNumberFormat.h"

#include <algorithm>
#include <cmath>

#include "axes/VRXChartAxis.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"

namespace vrx {

namespace {

// Runs in step with kSIUnits: Write uses one index, 0 to 4, for both tables.
constexpr const char* kSIPrefixes[] = {"", "k", "M", "G", "T"};
constexpr double kSIUnits[] = {1.0, 1e3, 1e6, 1e9, 1e12};
constexpr const char* kPercentSign = " %";
constexpr int kMaxDecimals = 15;

// Digits before the point (0 for |v| < 1).
int WholeDigits(double v) {
  v = std::fabs(v);
  return v >= 1 ? static_cast<int>(std::floor(std::log10(v))) + 1 : 0;
}

// Where the framework's general format turns scientific, the formats do too.
bool Scientific(double v) {
  const double a = std::fabs(v);
  // Zero is excluded first, since it would otherwise pass as smaller than 1e-5.
  return a != 0 && (a >= 1e15 || a < 1e-5);
}

// `v` rounded to `decimals` places (as FormatAxisValue rounds); -0 reads 0.
double RoundedTo(double v, int decimals) {
  const double p = std::pow(10.0, decimals);
  const double scaled = v * p;
  // From about 2^52 on a double has no fraction left to round, so such a value stays as it is.
  // Ties go to the even digit in the default rounding mode: 0.125 to 2 places gives 12.5, then 12,
  // then 0.12.
  if (std::isfinite(p) && std::fabs(scaled) < 4.5e15) v = std::nearbyint(scaled) / p;
  return v == 0 ? 0.0 : v;
}

// Trailing zeros after the decimal separator go, and the separator with them.
void DropTrailingZeros(std::string& text, char separator) {
  // Without a separator the zeros belong to the whole number: 100 would shrink to 1.
  if (text.find(separator) == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == separator) text.pop_back();
}

bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

}  // namespace

TVRXNumberFormat::TVRXNumberFormat(std::string_view pattern) {
  std::string why;
  if (!TryParse(pattern, *this, &why))
    throw EConvertError("'" + std::string(pattern) + "' is no number format: " + why);
}

bool TVRXNumberFormat::TryParse(std::string_view pattern, TVRXNumberFormat& out, std::string* error) {
  TVRXNumberFormat f;
  f.pattern_ = std::string(pattern);
  std::string field;
  if (pattern.find_first_of("{}") == std::string_view::npos) {
    field = std::string(pattern);
  } else {
    // Text, one braced field, text; doubled braces are literal ones.
    std::string* text = &f.prefix_;
    bool seen = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
      const char c = pattern[i];
      // Tested before a single brace gets its meaning, so "{{" outside the field never opens one.
      const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
      if ((c == '{' || c == '}') && doubled) {
        *text += c;
        ++i;
        continue;
      }
      if (c == '}') return Fail(error, "a '}' without its '{' (write '}}' for the brace itself)");
      if (c != '{') {
        *text += c;
        continue;
      }
      if (seen) return Fail(error, "more than one {field}");
      // The first '}' ends the field; doubling has no effect inside it.
      const size_t close = pattern.find('}', i + 1);
      if (close == std::string_view::npos) return Fail(error, "a '{' without its '}'");
      field = std::string(pattern.substr(i + 1, close - i - 1));
      seen = true;
      text = &f.suffix_;
      i = close;
    }
    if (!seen) return Fail(error, "no {field} among the text");
  }
  bool kindSeen = false, decimalsSeen = false;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ',') {
      if (f.thousands_) return Fail(error, "',' given twice");
      f.thousands_ = true;
    } else if (c == 'L') {
      if (f.system_) return Fail(error, "'L' given twice");
      f.system_ = true;
    } else if (c == 's' || c == '%' || c == 'f') {
      if (kindSeen) return Fail(error, "more than one of 's', '%', 'f'");
      kindSeen = true;
      f.kind_ = c == 's' ? nkSI : c == '%' ? nkPercent : nkPlain;
    } else if (c == '.') {
      if (decimalsSeen) return Fail(error, "decimals given twice");
      decimalsSeen = true;
      // ".*" leaves decimals_ at -1 but still counts as given, so ".*.2" is refused.
      if (i + 1 < field.size() && field[i + 1] == '*') {
        ++i;
        continue;
      }
      size_t j = i + 1;
      int n = 0;
      // Stops as soon as n passes the limit, so a long run of digits cannot overflow: ".999999"
      // ends at 99 and is refused below.
      while (j < field.size() && field[j] >= '0' && field[j] <= '9' && n <= kMaxDecimals)
        n = n * 10 + (field[j++] - '0');
      if (j == i + 1) return Fail(error, "'.' wants a number of decimals or '*'");
      if (n > kMaxDecimals) return Fail(error, "at most 15 decimals");
      f.decimals_ = n;
      i = j - 1;
    } else {
      return Fail(error,
                  std::string("'") + c + "' is not part of a field (',', '.N', '.*', 's', '%', 'f', 'L')");
    }
  }
  // Reached only on success: a failed parse leaves the caller's format untouched.
  out = std::move(f);
  return true;
}

std::string TVRXNumberFormat::Write(double v, int decimals, TKind kind) const {
  const TFormatSettings fs = system_ ? FormatSettings() : DefaultFormatSettings();
  // NaN and the infinities return here, without prefix, suffix or percent sign.
  if (!std::isfinite(v)) return FloatToStr(v, fs);
  const double shown = kind == nkPercent ? v * 100 : v;
  // The given decimals are the value's; percent shows it a hundred times larger.
  if (decimals >= 0 && kind == nkPercent) decimals = std::max(0, decimals - 2);
  const bool compact = kind != nkPlain;
  std::string text;
  if (Scientific(shown)) {
    // The mantissa's decimals: the shown value's, moved by its exponent.
    const int e = static_cast<int>(std::floor(std::log10(std::fabs(shown))));
    // The format's own decimals count for the mantissa directly. The caller's are moved by the
    // exponent: 0.0000025 with 7 decimals has e = -6, so 7 - 6 = 1 decimal, 2.5 before the
    // exponent.
    int mantissa = decimals_ >= 0 ? decimals_ : decimals >= 0 ? decimals + e : compact ? 2 : 14;
    mantissa = std::clamp(mantissa, 0, 14);
    text = FloatToStrF(shown, ffGeneral, mantissa + 1, 0, fs);
  } else {
    int unit = 0;
    // The bound of 4 keeps unit + 1 inside the table.
    if (kind == nkSI)
      while (unit < 4 && std::fabs(shown) >= kSIUnits[unit + 1]) ++unit;
    double m = 0;
    int d = 0;
    // A mantissa that rounds up to 1000 reads in the next unit (999999.7 is 1M, not 1000k).
    for (;;) {
      m = shown / kSIUnits[unit];
      // Dividing by the unit moves the point 3 places per step, so the caller's decimals grow by 3
      // * unit: 2100000 with 0 decimals becomes 2.1 with 6, whose zeros are dropped later. Compact
      // kinds aim at 3 significant digits: 31.46 gets 1 decimal, 0.0412 gets 4.
      if (decimals_ >= 0)
        d = decimals_;
      else if (decimals >= 0)
        d = decimals + 3 * unit;
      else if (compact)
        d = m == 0 ? 0
                   : std::max(0, 3 - (std::fabs(m) >= 1
                                          ? WholeDigits(m)
                                          : static_cast<int>(std::floor(std::log10(std::fabs(m)))) + 1));
      else
        d = AxisLabelDecimals(m, m, m);
      d = std::clamp(d, 0, 18);
      // Rounded before the test below, which must see the number as it will read. 999999.7 gives
      // 999.9997 k, rounded to 1000, so the loop runs again with M. This also turns a tiny
      // negative into 0, so no "-0" is written.
      m = RoundedTo(m, d);
      if (kind != nkSI || unit == 4 || std::fabs(m) < 1000) break;
      ++unit;
    }
    text = FloatToStrF(m, thousands_ ? ffNumber : ffFixed, 15, d, fs);
    // Only automatic decimals lose their zeros; a fixed ".2" keeps 2.50.
    if (decimals_ < 0) DropTrailingZeros(text, fs.DecimalSeparator);
    text += kSIPrefixes[unit];
  }
  // The sign goes before the prefix.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.erase(0, 1);
  std::string out = negative ? "-" : "";
  out += prefix_;
  out += text;
  if (kind == nkPercent) out += kPercentSign;
  out += suffix_;
  return out;
}

std::string TVRXNumberFormat::Format(double value, int decimals) const {
  if (Empty()) return FormatAxisValue(value, decimals);
  // A negative count is raised to 0, because Write would take it as a request for automatic
  // decimals.
  return Write(value, std::max(0, decimals), kind_);
}

std::string TVRXNumberFormat::FormatValue(double value) const {
  if (Empty()) return FloatToStr(value);
  return Write(value, -1, kind_);
}

std::string TVRXNumberFormat::FormatShare(double fraction) const {
  if (Empty()) return TVRXNumberFormat("{%}").Write(fraction, -1, nkPercent);
  return Write(fraction, -1, nkPercent);
}

std::string TVRXNumberFormat::FormatShare(double fraction, int decimals) const {
  // These decimals are those of the percent number itself, not of the fraction as in Write, so
  // nothing is subtracted: 0.125 with 1 decimal reads 12.5 %.
  const int d = decimals_ >= 0 ? decimals_ : std::clamp(decimals, 0, kMaxDecimals);
  // FloatToStrF's fixed text whatever the format: a format changes a share's separators and
  // the text around it, never how it rounds (31.5 % reads 32 % with and without one).
  if (Empty()) return FloatToStrF(fraction * 100, ffFixed, 15, d) + kPercentSign;
  const TFormatSettings fs = system_ ? FormatSettings() : DefaultFormatSettings();
  std::string text = FloatToStrF(fraction * 100, thousands_ ? ffNumber : ffFixed, 15, d, fs);
  const bool negative = !text.empty() && text.front() == '-';
  // Taken off here and put back before the prefix, as in Write.
  if (negative) text.erase(0, 1);
  return (negative ? "-" : "") + prefix_ + text + kPercentSign + suffix_;
}

}  // namespace vrx
