/*
 * Converts attribute values between their C++ types and text that does not follow the process's
 * locale. The integer and currency parsers share one path: the sign is split off, Digits reads the
 * rest as an unsigned magnitude under a limit that depends on the sign, and Signed joins the two.
 * Date-times are split into calendar fields and then parsed back, so that a value the calendar
 * form would alter falls through to plain number text. Parsers give an empty optional for text
 * they do not accept, and no state is kept between calls.
 */
#include "framework/xml/XmlValueText_p.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vrx::xmltext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Unsigned magnitude of a run of digits, nothing if empty, not all digits or above `limit`.
std::optional<uint64_t> Digits(std::string_view s, uint64_t limit) {
  if (s.empty()) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    const auto d = static_cast<uint64_t>(c - '0');
    // Tested before the multiplication, so v * 10 + d can neither wrap nor pass the limit. With
    // limit 2147483647 and v = 214748364, digit 7 gives (limit - 7) / 10 = 214748364 and passes,
    // while 8 gives 214748363 and is refused. The limit must be at least 9, or limit - d would
    // wrap.
    if (v > (limit - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

constexpr uint64_t kInt64MaxMagnitude = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

// Signed value from a sign flag and magnitude, the magnitude already checked to fit.
int64_t Signed(bool negative, uint64_t mag) {
  // Negating in unsigned arithmetic lets the magnitude 2^63, which has no positive int64_t, become
  // the smallest int64_t.
  return negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
}

// Proleptic Gregorian calendar arithmetic on day numbers counted from 1970-01-01.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the year before. The leap day then ends the
  // shifted year, and one formula gives the days before each month.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down; yoe then
  // stays within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

unsigned DaysInMonth(int64_t y, unsigned m) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// Day 0 of the date-time scale, 1899-12-30, on the 1970-01-01 scale.
constexpr int64_t kDateDelta = -25569;
constexpr double kMsPerDay = 86400000.0;
// 9999-12-31 is the last day written in calendar form.
constexpr double kLastCalendarDay = 2958465.0;

// Fixed-width field of digits at s[pos..pos+n).
std::optional<unsigned> Field(std::string_view s, size_t pos, size_t n) {
  if (pos + n > s.size()) return std::nullopt;
  auto v = Digits(s.substr(pos, n), 1u << 20);
  if (!v) return std::nullopt;
  return static_cast<unsigned>(*v);
}

std::optional<double> ParseCalendar(std::string_view s) {
  // YYYY-MM-DD[THH:MM:SS[.mmm]]
  if (s.size() != 10 && s.size() != 19 && s.size() != 23) return std::nullopt;
  if (s[4] != '-' || s[7] != '-') return std::nullopt;
  auto y = Field(s, 0, 4), mo = Field(s, 5, 2), d = Field(s, 8, 2);
  // The month range is tested before DaysInMonth, which indexes its table with m - 1 and so needs
  // 1 to 12.
  if (!y || !mo || !d || *y < 1 || *mo < 1 || *mo > 12 || *d < 1 || *d > DaysInMonth(*y, *mo))
    return std::nullopt;
  unsigned h = 0, mi = 0, sec = 0, ms = 0;
  if (s.size() >= 19) {
    if (s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
    auto fh = Field(s, 11, 2), fm = Field(s, 14, 2), fs = Field(s, 17, 2);
    if (!fh || !fm || !fs || *fh > 23 || *fm > 59 || *fs > 59) return std::nullopt;
    h = *fh, mi = *fm, sec = *fs;
    if (s.size() == 23) {
      if (s[19] != '.') return std::nullopt;
      auto fms = Field(s, 20, 3);
      if (!fms) return std::nullopt;
      ms = *fms;
    }
  }
  // Moves to the date-time scale: 1970-01-01 is day 0 before this line and day 25569 after it.
  const int64_t day = DaysFromCivil(*y, *mo, *d) - kDateDelta;
  // 18:00:00 is 64800000 ms and gives 0.75, so that time on 1899-12-29, day -1, becomes -1.75.
  const double frac = static_cast<double>(((h * 60 + mi) * 60 + sec) * 1000 + ms) / kMsPerDay;
  // Before day 0 the whole part counts back and the fraction still counts forward.
  return day >= 0 ? static_cast<double>(day) + frac : static_cast<double>(day) - frac;
}

}  // namespace

std::string FormatInt64(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::optional<int64_t> ParseCanonicalInt64(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  // Refuses empty text, a lone minus, leading zeros and minus zero: "0" passes, "007" and "-0" do
  // not.
  if (s.empty() || (s.front() == '0' && (s.size() > 1 || negative))) return std::nullopt;
  auto mag = Digits(s, kInt64MaxMagnitude + (negative ? 1 : 0));
  if (!mag) return std::nullopt;
  return Signed(negative, *mag);
}

std::optional<int32_t> ParseCanonicalInt32(std::string_view s) {
  auto v = ParseCanonicalInt64(s);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<int32_t> ParseLenientInt32(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is not.
  // A blank between sign and digits is refused, as Digits takes nothing but digits.
  auto mag = Digits(s, kMax + (negative ? 1 : 0));
  if (!mag) return std::nullopt;
  return static_cast<int32_t>(Signed(negative, *mag));
}

std::string FormatDouble(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::optional<double> ParseDouble(std::string_view s) {
  if (s.empty()) return std::nullopt;
  double v = 0;
  // from_chars stops at the first character it cannot use, so the end pointer is checked as well;
  // otherwise "1.5x" would read as 1.5.
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // A value beyond the double range is refused rather than taken as infinity.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string FormatCurrencyTicks(int64_t ticks) {
  const bool negative = ticks < 0;
  const uint64_t mag = negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  std::string out = negative ? "-" : "";
  out += std::to_string(mag / 10000);
  // The zero padding keeps the place value: 500 ticks give ".0500", cut to ".05". As frac is not
  // zero here, the trimming stops at a digit before it reaches the point.
  if (unsigned frac = static_cast<unsigned>(mag % 10000); frac != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%04u", frac);
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  return out;
}

std::optional<int64_t> ParseCurrencyTicks(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  std::string_view whole = s, frac;
  if (auto dot = s.find('.'); dot != std::string_view::npos) {
    whole = s.substr(0, dot);
    frac = s.substr(dot + 1);
    if (frac.empty() || frac.size() > 4) return std::nullopt;
  }
  const uint64_t limit = kInt64MaxMagnitude + (negative ? 1 : 0);
  // Bounding the whole part by limit / 10000 keeps the later multiplication within the limit; the
  // fraction is then tested against what is left. Empty digits are refused, so ".5" does not
  // parse.
  auto w = Digits(whole, limit / 10000);
  if (!w) return std::nullopt;
  uint64_t f = 0;
  if (!frac.empty()) {
    auto fd = Digits(frac, 9999);
    if (!fd) return std::nullopt;
    f = *fd;
    // Scales a short fraction to ten-thousandths: "5" becomes 5000 and "05" becomes 500.
    for (size_t i = frac.size(); i < 4; ++i) f *= 10;
  }
  const uint64_t mag = *w * 10000;
  if (f > limit - mag) return std::nullopt;
  return Signed(negative, mag + f);
}

std::string FormatDateTime(double days) {
  // NaN fails both comparisons and so ends up as number text, as do negative values.
  if (days >= 0 && days < kLastCalendarDay + 1) {
    const double day = std::floor(days);
    const long long ms = std::llround((days - day) * kMsPerDay);
    // A fraction just below 1 can round up to 86400000 ms, which would print as hour 24; such a
    // value is left to the number form.
    if (ms < static_cast<long long>(kMsPerDay)) {
      int64_t y;
      unsigned m, d;
      CivilFromDays(static_cast<int64_t>(day) + kDateDelta, y, m, d);
      char buf[96];
      const auto t = static_cast<unsigned>(ms);
      if (t == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(y), m, d);
      else if (t % 1000 == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02u:%02u:%02u", static_cast<int>(y), m, d,
                      t / 3600000, t / 60000 % 60, t / 1000 % 60);
      else
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02u:%02u:%02u.%03u", static_cast<int>(y), m, d,
                      t / 3600000, t / 60000 % 60, t / 1000 % 60, t % 1000);
      // The calendar form is used only where it gives back the very same value.
      auto back = ParseCalendar(buf);
      // Comparing bits tells -0.0 from 0.0: both would print as 1899-12-30, but that reads back as
      // 0.0, so -0.0 is written as "-0".
      if (back && std::bit_cast<uint64_t>(*back) == std::bit_cast<uint64_t>(days)) return buf;
    }
  }
  return FormatDouble(days);
}

std::optional<double> ParseDateTime(std::string_view s) {
  if (auto v = ParseCalendar(s)) return v;
  return ParseDouble(s);
}

std::optional<bool> ParseLenientBool(std::string_view s) {
  s = Trim(s);
  auto equalsNoCase = [&](std::string_view word) {
    if (s.size() != word.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if ((s[i] | 0x20) != word[i]) return false;
    return true;
  };
  if (equalsNoCase("true")) return true;
  if (equalsNoCase("false")) return false;
  if (auto v = ParseLenientInt32(s)) return *v != 0;
  return std::nullopt;
}

}  // namespace vrx::xmltext
