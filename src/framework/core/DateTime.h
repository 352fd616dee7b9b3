#pragma once
// The framework's date-time: a double counting days since 1899-12-30 00:00, the fraction
// being the time of day. A distinct type, so that a date never passes for a plain double
// (a variant of a date prints as a date, not as a number).
//
// Negative values count days before 1899-12-30; their fraction is still the time of day,
// read as its absolute value (-1.25 is 1899-12-29 06:00), as in the framework.
#include <compare>
#include <cstdint>

namespace vrx {

// A date and time: days since 1899-12-30, the fraction the time of day.
struct TDateTime {
  double value = 0.0;  // days since 1899-12-30; fraction = time of day

  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double v) : value(v) {}
  constexpr double Value() const { return value; }

  friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.value == b.value; }
  friend constexpr std::partial_ordering operator<=>(TDateTime a, TDateTime b) { return a.value <=> b.value; }
  friend constexpr TDateTime operator+(TDateTime a, double days) { return TDateTime(a.value + days); }
  friend constexpr TDateTime operator-(TDateTime a, double days) { return TDateTime(a.value - days); }
  // Difference in days.
  friend constexpr double operator-(TDateTime a, TDateTime b) { return a.value - b.value; }
};

constexpr double kHoursPerDay = 24.0;
constexpr double kMinsPerDay = 24.0 * 60.0;
constexpr double kSecsPerDay = 24.0 * 60.0 * 60.0;
constexpr int64_t kMSecsPerDay = 24LL * 60 * 60 * 1000;

bool IsLeapYear(int year);
// Days in the month (1..12) of the year; 0 for a month out of range.
int DaysInAMonth(int year, int month);

// Year 1..9999, month 1..12, day 1..DaysInAMonth. Encode* throw EConvertError on a bad part.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
// Hour 0..23, minute 0..59, second 0..59, millisecond 0..999.
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// Date and time together: EncodeDate + EncodeTime (a negative date takes the time as its
// absolute fraction).
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// Splits a date-time into its parts. The time is rounded to the nearest millisecond first
// (so 23:59:59.9996 reads as the next day's midnight). Out-of-range values (beyond year
// 1..9999, or not finite) decode as 1899-12-30 00:00:00.000.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime dt);

// The date part (time dropped) and the time part (date dropped).
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

// The local clock: now, today at midnight, the time of day.
TDateTime Now();
TDateTime Date();
TDateTime Time();

}  // namespace vrx
