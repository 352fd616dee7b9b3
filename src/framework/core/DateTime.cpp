/*
 * Converts between calendar fields and a TDateTime, a double whose whole part counts days from
 * 1899-12-30 and whose fraction is the time of day. Encoding validates the fields, turns the date
 * into a day number and adds the time as a fraction. Decoding goes through Split, which yields a
 * whole day and its milliseconds, and CivilFromDays turns the day back into a date. Before day 0
 * the fraction still counts forward within its day, so -1.25 is 06:00 on 1899-12-29.
 */
#include "framework/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "framework/core/Exceptions.h"

namespace vrx {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the year's end.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
  // negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the March-based year. The 153 / 5 term gives the days before each month: April is month
  // 1, and (153 + 2) / 5 = 31, the length of March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4 and doe is
  // 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, working in the same March-based years and eras.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Removes the leap days accumulated within the era before dividing by 365, so that the last day
  // of a leap year does not spill into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr int64_t kUnixToDelphi = 25569;  // days from 1899-12-30 to 1970-01-01
constexpr double kMinDate = -693593.0;    // 0001-01-01
constexpr double kMaxDate = 2958466.0;    // 10000-01-01 (exclusive)

// Splits into a day number and the milliseconds of that day, rounding to the millisecond.
void Split(TDateTime dt, int64_t& day, int64_t& ms) {
  double v = dt.value;
  // Values that are not finite or lie out of range become day 0, midnight, so they decode as
  // 1899-12-30. The extra 1.0 admits times on the first day: -693593.75 is 0001-01-01 18:00.
  if (!std::isfinite(v) || v <= kMinDate - 1.0 || v >= kMaxDate) {
    day = 0;
    ms = 0;
    return;
  }
  double whole = std::trunc(v);
  double frac = std::fabs(v - whole);
  day = static_cast<int64_t>(whole);
  ms = static_cast<int64_t>(std::llround(frac * static_cast<double>(kMSecsPerDay)));
  // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at 0 ms.
  // This keeps ms below one day for DecodeTime.
  if (ms >= kMSecsPerDay) {
    ms -= kMSecsPerDay;
    day += v < 0 ? -1 : 1;
  }
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Returns 0 for a bad month, which also keeps the table index within bounds.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  // The month is tested before DaysInAMonth is asked. On failure `result` is left unchanged.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  result = TDateTime(static_cast<double>(DaysFromCivil(year, month, day) + kUnixToDelphi));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r;
  if (!TryEncodeDate(year, month, day, r))
    throw EConvertError("Invalid argument to date encode: " + std::to_string(year) + "-" +
                        std::to_string(month) + "-" + std::to_string(day));
  return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    return false;
  int64_t ms = ((int64_t{hour} * 60 + min) * 60 + sec) * 1000 + msec;
  result = TDateTime(static_cast<double>(ms) / static_cast<double>(kMSecsPerDay));
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime r;
  if (!TryEncodeTime(hour, min, sec, msec, r))
    throw EConvertError("Invalid argument to time encode: " + std::to_string(hour) + ":" +
                        std::to_string(min) + ":" + std::to_string(sec) + "." + std::to_string(msec));
  return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, min, sec, msec);
  // Before day 0 the time must move the value away from zero: day -1 at 06:00 is -1 - 0.25 =
  // -1.25.
  return TDateTime(d.value < 0 ? d.value - t.value : d.value + t.value);
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  int64_t d, ms;
  Split(dt, d, ms);
  CivilFromDays(d - kUnixToDelphi, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
  int64_t d, ms;
  Split(dt, d, ms);
  // Peels off units from the smallest up: 3723004 ms leaves msec 4, then sec 3, min 2 and hour 1.
  msec = static_cast<int>(ms % 1000);
  ms /= 1000;
  sec = static_cast<int>(ms % 60);
  ms /= 60;
  min = static_cast<int>(ms % 60);
  hour = static_cast<int>(ms / 60);
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
  DecodeDate(dt, year, month, day);
  DecodeTime(dt, hour, min, sec, msec);
}

int DayOfWeek(TDateTime dt) {
  int64_t d, ms;
  Split(dt, d, ms);
  // 1899-12-30 was a Saturday (7).
  int64_t r = (d + 6) % 7;
  // The remainder of a negative number is negative in C++. For day -7 it is -1, which becomes 6
  // and so 7, Saturday again.
  if (r < 0) r += 7;
  return static_cast<int>(r) + 1;
}

TDateTime DateOf(TDateTime dt) {
  int64_t d, ms;
  Split(dt, d, ms);
  return TDateTime(static_cast<double>(d));
}

TDateTime TimeOf(TDateTime dt) {
  int64_t d, ms;
  Split(dt, d, ms);
  // Never negative, even for dates before day 0: -1.25 gives 0.25.
  return TDateTime(static_cast<double>(ms) / static_cast<double>(kMSecsPerDay));
}

TDateTime Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  // A leap second may be reported as 60, which EncodeTime would reject, so it is capped at 59.
  // Milliseconds are negative for a clock set before 1970 and become 0.
  return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec > 59 ? 59 : tm.tm_sec, ms < 0 ? 0 : ms);
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

}  // namespace vrx
