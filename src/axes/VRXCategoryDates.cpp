/*
 * Turns category names into calendar labels in two stages. Reading parses the names, moves them
 * into one zone, checks that they run one way and stores them earliest first with their coarsest
 * precision and median spacing. Planning walks a table of calendar steps from fine to coarse,
 * skips those the names or the spacing rule out, and takes the first whose labels keep clear of
 * each other. Planning relies on the time order and the civil fields that reading leaves in the
 * entries, while each entry's index still points at its place in the original list.
 */
#include "axes/VRXCategoryDates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "data/VRXChartData.h"

namespace vrx {

namespace {

// English, whatever the process's locale: a picture reads the same everywhere.
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// `m` must be 1 to 12, as it indexes the table unchecked; the parser tests the month before it
// asks for the length.
int DaysInMonth(int y, int m) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[static_cast<size_t>(m - 1)];
}

// Integer division in C++ rounds towards zero, which would put the day before 1970 into day 0.
// This rounds down instead: -1 over 86400 gives -1, and FloorMod then gives 86399. It keeps steps
// equally long on both sides of zero.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if (a % b != 0 && (a < 0) != (b < 0)) --q;
  return q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a proleptic Gregorian date, and back (whole 400-year eras, so
// no table and no loop).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, so a leap day is the last day of
  // the shifted year and does not disturb the month formula.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March. 1 April has shifted month 1, and (153 + 2) / 5 + 1 - 1 =
  // 31, the length of March.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01, so
  // that 1970-01-01 comes out as 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. It writes only the year, month and day of `e`; the caller sets
// `days` and `second` itself, and they must agree with `z`.
void CivilFromDays(int64_t z, TVRXCategoryDates::Entry& e) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365, so the last day of a leap year is not counted
  // into the next year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  e.year = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  e.month = static_cast<uint8_t>(m);
  e.day = static_cast<uint8_t>(doy - (153 * mp + 2) / 5 + 1);
}

// `width` digits at `pos` into `out`.
bool Digits(std::string_view s, size_t pos, size_t width, int& out) {
  // A field that runs past the end fails here, so callers may ask for digits without testing the
  // length first. On failure `out` keeps its old value.
  if (pos + width > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// Seconds since 1970-01-01 in the axis's zone. The product is widened first, as 32 bits would
// overflow from day 24856 on.
int64_t Instant(const TVRXCategoryDates::Entry& e) { return int64_t{e.days} * kSecondsPerDay + e.second; }

}  // namespace

std::optional<TVRXCategoryDate> ParseCategoryDate(std::string_view s) {
  TVRXCategoryDate d;
  if (!Digits(s, 0, 4, d.year)) return std::nullopt;
  // Each accepted length returns before the next separator is read, so the index that follows is
  // within the name. The fields not written keep their defaults: "1987" stands for 1 January 1987,
  // 00:00.
  if (s.size() == 4) return d;
  if (s[4] != '-' || !Digits(s, 5, 2, d.month) || d.month < 1 || d.month > 12) return std::nullopt;
  d.precision = TVRXDatePrecision::Month;
  if (s.size() == 7) return d;
  if (s[7] != '-' || !Digits(s, 8, 2, d.day) || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  d.precision = TVRXDatePrecision::Day;
  if (s.size() == 10) return d;
  // The order of these tests matters: the length is checked before s[13] is read, since the two
  // hour digits only prove 13 characters.
  if ((s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, d.hour) || d.hour > 23 || s.size() < 16 ||
      s[13] != ':' || !Digits(s, 14, 2, d.minute) || d.minute > 59)
    return std::nullopt;
  d.precision = TVRXDatePrecision::Minute;
  size_t pos = 16;
  if (pos < s.size() && s[pos] == ':') {
    if (!Digits(s, 17, 2, d.second) || d.second > 59) return std::nullopt;
    d.precision = TVRXDatePrecision::Second;
    pos = 19;
    if (pos < s.size() && s[pos] == '.') {
      const size_t first = ++pos;
      while (pos < s.size() && IsDigit(s[pos])) ++pos;
      // A point needs at least one digit after it, so "12:00:00." is no date.
      if (pos == first) return std::nullopt;
    }
  }
  if (pos < s.size()) {
    if (s[pos] == 'Z') {
      d.offsetMinutes = 0;
      ++pos;
    } else if (s[pos] == '+' || s[pos] == '-') {
      int h = 0;
      int m = 0;
      // The bound on pos + 3 must come before the colon is read; the two calls to Digits check
      // their own bounds.
      if (!Digits(s, pos + 1, 2, h) || h > 23 || pos + 3 >= s.size() || s[pos + 3] != ':' ||
          !Digits(s, pos + 4, 2, m) || m > 59)
        return std::nullopt;
      // The sign covers hours and minutes together: "-08:30" gives -(8 * 60 + 30) = -510.
      d.offsetMinutes = (s[pos] == '-' ? -1 : 1) * (h * 60 + m);
      pos += 6;
    }
  }
  // Anything left over, even a trailing space, makes the name no date.
  if (pos != s.size()) return std::nullopt;
  return d;
}

namespace {

// The reading of both overloads; `nameAt(i)` yields the name of category i.
template <class NameAt>
std::optional<TVRXCategoryDates> ReadDates(int count, const NameAt& nameAt) {
  TVRXCategoryDates out;
  out.count = std::max(count, 0);
  out.entries.reserve(static_cast<size_t>(out.count));
  // Each entry's written offset, kept once any name writes one (until then no name has).
  constexpr int kNoOffset = -100000;
  std::optional<int> zone;
  std::vector<int> offsets;
  for (int i = 0; i < count; ++i) {
    auto&& name = nameAt(i);
    if (IsBlank(name)) continue;
    const std::optional<TVRXCategoryDate> d = ParseCategoryDate(name);
    if (!d) return std::nullopt;
    // The first written offset becomes the axis's zone. The entries read so far get the marker, so
    // that offsets[k] belongs to entries[k] from here on; this has to happen before the current
    // entry is appended. The marker cannot be a real offset, as those stay within 1439 minutes of
    // zero.
    if (d->offsetMinutes && !zone) {
      zone = *d->offsetMinutes;
      offsets.assign(out.entries.size(), kNoOffset);
    }
    if (zone) offsets.push_back(d->offsetMinutes.value_or(kNoOffset));
    // The enum runs from coarse to fine, so the minimum is the coarsest precision.
    out.precision = std::min(out.precision, d->precision);
    TVRXCategoryDates::Entry e;
    e.index = i;
    e.days = static_cast<int32_t>(DaysFromCivil(d->year, d->month, d->day));
    e.second = d->hour * 3600 + d->minute * 60 + d->second;
    e.year = d->year;
    e.month = static_cast<uint8_t>(d->month);
    e.day = static_cast<uint8_t>(d->day);
    out.entries.push_back(e);
  }
  if (out.entries.empty()) return std::nullopt;

  if (zone) {
    for (size_t k = 0; k < out.entries.size(); ++k) {
      if (offsets[k] == kNoOffset || offsets[k] == *zone) continue;
      TVRXCategoryDates::Entry& e = out.entries[k];
      // Moves the instant by the difference of the offsets. With a zone of 0,
      // 2024-01-01T00:30+01:00 becomes 1800 - 3600 = -1800 seconds from that midnight, which is
      // 2023-12-31 at second 84600 (23:30). The civil date is therefore recomputed, and the order
      // is judged only after this loop.
      const int64_t t = Instant(e) + int64_t{*zone - offsets[k]} * 60;
      const int64_t days = FloorDiv(t, kSecondsPerDay);
      e.days = static_cast<int32_t>(days);
      e.second = static_cast<int32_t>(t - days * kSecondsPerDay);
      CivilFromDays(days, e);
    }
  }

  bool rising = true;
  bool falling = true;
  for (size_t k = 1; k < out.entries.size(); ++k) {
    const int64_t a = Instant(out.entries[k - 1]);
    const int64_t b = Instant(out.entries[k]);
    rising = rising && a <= b;
    falling = falling && a >= b;
  }
  // Equal neighbours break neither direction, so repeated dates are allowed. A list of equal dates
  // counts as rising and is not reversed.
  if (!rising && !falling) return std::nullopt;
  // Reversing before the spacing is measured keeps the distances below from being negative.
  if (!rising) std::reverse(out.entries.begin(), out.entries.end());

  // The median of evenly spread neighbour distances: gaps and weekends do not move it.
  const size_t pairs = out.entries.size() - 1;
  if (pairs > 0) {
    const size_t samples = std::min<size_t>(pairs, 4095);
    std::vector<int64_t> d(samples);
    for (size_t k = 0; k < samples; ++k) {
      // Up to 4095 pairs this is simply p = k; beyond that the samples are spread over the whole
      // list. The product is formed in a wide type so that it does not overflow where size_t has
      // 32 bits.
      const size_t p = static_cast<size_t>(static_cast<unsigned long long>(pairs) * k / samples);
      d[k] = Instant(out.entries[p + 1]) - Instant(out.entries[p]);
    }
    // Only the middle element has to be in place, so no full sort is needed. For distances of 1,
    // 1, 1, 1 and 3 days the result is 1 day; an even number of samples takes the upper of the two
    // middle ones.
    std::nth_element(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(samples / 2), d.end());
    out.spacing = d[samples / 2];
  }
  return out;
}

}  // namespace

std::optional<TVRXCategoryDates> ReadCategoryDates(std::span<const std::string> names) {
  return ReadDates(static_cast<int>(std::min<size_t>(names.size(), 0x7fffffff)),
                   [names](int i) -> const std::string& { return names[static_cast<size_t>(i)]; });
}

std::optional<TVRXCategoryDates> ReadCategoryDates(const TVRXChartData& data) {
  const TVRXChartDataRow names(data, 0);
  return ReadDates(data.GetColCount(), [&names](int i) { return names.Name(i); });
}

// ---- The plan ----

namespace {

using Entry = TVRXCategoryDates::Entry;

// One candidate step of the plan. `seconds` serves only to compare the step with the dates'
// spacing; where a step begins is decided on the calendar by Bucket and OnBoundary.
struct Scheme {
  TVRXDateUnit unit;
  int step;
  bool full;                // months: "Jan 1987" on every label
  TVRXDatePrecision needs;  // what the names must write
  int64_t seconds;          // the step's nominal length
};

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;
constexpr int64_t kMonth = 2629746;  // a Gregorian year's twelfth
constexpr int64_t kYear = 31556952;

using enum TVRXDateUnit;
constexpr TVRXDatePrecision kTime = TVRXDatePrecision::Minute;
constexpr TVRXDatePrecision kDate = TVRXDatePrecision::Day;
constexpr TVRXDatePrecision kMonthly = TVRXDatePrecision::Month;
constexpr TVRXDatePrecision kYearly = TVRXDatePrecision::Year;

// Fine to coarse: the first whose labels fit is the plan.
constexpr Scheme kSchemes[] = {
    {Minute, 1, false, kTime, kMinute},
    {Minute, 5, false, kTime, 5 * kMinute},
    {Minute, 10, false, kTime, 10 * kMinute},
    {Minute, 15, false, kTime, 15 * kMinute},
    {Minute, 30, false, kTime, 30 * kMinute},
    {Hour, 1, false, kTime, kHour},
    {Hour, 2, false, kTime, 2 * kHour},
    {Hour, 3, false, kTime, 3 * kHour},
    {Hour, 6, false, kTime, 6 * kHour},
    {Hour, 12, false, kTime, 12 * kHour},
    {Day, 1, false, kDate, kSecondsPerDay},
    {Week, 1, false, kDate, 7 * kSecondsPerDay},
    {Month, 1, true, kMonthly, kMonth},
    {Month, 1, false, kMonthly, kMonth},
    {Month, 3, true, kMonthly, 3 * kMonth},
    {Month, 3, false, kMonthly, 3 * kMonth},
    {Month, 6, true, kMonthly, 6 * kMonth},
    {Month, 6, false, kMonthly, 6 * kMonth},
    {Year, 1, false, kYearly, kYear},
    {Year, 2, false, kYearly, 2 * kYear},
    {Year, 5, false, kYearly, 5 * kYear},
    {Year, 10, false, kYearly, 10 * kYear},
    {Year, 20, false, kYearly, 20 * kYear},
    {Year, 50, false, kYearly, 50 * kYear},
    {Year, 100, false, kYearly, 100 * kYear},
    {Year, 200, false, kYearly, 200 * kYear},
    {Year, 500, false, kYearly, 500 * kYear},
    {Year, 1000, false, kYearly, 1000 * kYear},
    {Year, 2000, false, kYearly, 2000 * kYear},
    {Year, 5000, false, kYearly, 5000 * kYear},
    {Year, 10000, false, kYearly, 10000 * kYear},
};

// Which step of the scheme a date falls in: a category starts a label's run where this changes.
int64_t Bucket(const Entry& e, const Scheme& s) {
  switch (s.unit) {
    case Minute:
      // Counting from 1970 still gives steps that start at midnight, because the minute steps in
      // the table divide 1440 and the hour steps divide 24. A step that did not would drift from
      // day to day.
      return FloorDiv(int64_t{e.days} * 1440 + e.second / 60, s.step);
    case Hour:
      return FloorDiv(int64_t{e.days} * 24 + e.second / 3600, s.step);
    case Day:
      return e.days;
    case Week:
      return FloorDiv(int64_t{e.days} + 3, 7);  // 1970-01-01 was a Thursday; weeks start on Mondays
    case Month:
      // Months are numbered through the years, so quarters begin in January, April, July and
      // October: April 1987 is 1987 * 12 + 3 = 23847, and 23847 / 3 = 7949 exactly.
      return FloorDiv(int64_t{e.year} * 12 + e.month - 1, s.step);
    case Year:
      return FloorDiv(e.year, s.step);
  }
  return 0;
}

// Whether the date is the start of its step.
bool OnBoundary(const Entry& e, const Scheme& s) {
  // Asked only about the earliest date, which has no predecessor whose bucket could differ. It
  // must agree with Bucket on where a step starts.
  switch (s.unit) {
    case Minute:
      return e.second % (60 * s.step) == 0;
    case Hour:
      return e.second % (3600 * s.step) == 0;
    case Day:
      return e.second == 0;
    case Week:
      return e.second == 0 && FloorMod(int64_t{e.days} + 3, 7) == 0;
    case Month:
      return e.second == 0 && e.day == 1 && (e.month - 1) % s.step == 0;
    case Year:
      return e.second == 0 && e.day == 1 && e.month == 1 && FloorMod(e.year, s.step) == 0;
  }
  return false;
}

std::string YearText(int32_t y) {
  // Widened before negation, which would overflow for the smallest 32-bit value. Moving a date in
  // year 0 into another zone can yield year -1, written "-0001".
  std::string digits = std::to_string(y < 0 ? -int64_t{y} : int64_t{y});
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return y < 0 ? "-" + digits : digits;
}

std::string MonthText(const Entry& e) { return kMonthNames[static_cast<size_t>(e.month - 1)]; }

std::string DayText(const Entry& e) { return std::to_string(e.day) + " " + MonthText(e); }

std::string TimeText(const Entry& e) {
  const int h = e.second / 3600;
  const int m = e.second / 60 % 60;
  std::string t = "00:00";
  t[0] = static_cast<char>('0' + h / 10);
  t[1] = static_cast<char>('0' + h % 10);
  t[3] = static_cast<char>('0' + m / 10);
  t[4] = static_cast<char>('0' + m % 10);
  return t;
}

// The label of `e` under the scheme; `prev` is the label before it (null for the first),
// where the larger unit is named once more when it has changed.
std::string LabelText(const Entry& e, const Entry* prev, const Scheme& s) {
  switch (s.unit) {
    case Year:
      return YearText(e.year);
    case Month:
      if (s.full) return MonthText(e) + " " + YearText(e.year);
      // January carries the year in place of its name, even as the first label, so this test comes
      // before the one on `prev`.
      if (e.month == 1) return YearText(e.year);
      if (prev == nullptr || prev->year != e.year) return MonthText(e) + " " + YearText(e.year);
      return MonthText(e);
    case Week:
    case Day:
      if (e.month == 1 && e.day == 1) return YearText(e.year);
      if (prev == nullptr || prev->year != e.year) return DayText(e) + " " + YearText(e.year);
      return DayText(e);
    case Hour:
    case Minute:
      // Any second of the first minute counts as midnight. If midnight is missing from the data,
      // the first label of the new day falls through to the next test and reads, for example, "13
      // Mar 00:05".
      if (e.second < 60) return DayText(e);  // midnight
      if (prev == nullptr || prev->days != e.days) return DayText(e) + " " + TimeText(e);
      return TimeText(e);
  }
  return {};
}

// The labels of one scheme into `labels`; false at the first two that overlap, or when the
// scheme labels nothing.
bool TryScheme(const TVRXCategoryDates& dates, const Scheme& s, double pitch, const TVRXLabelExtent& extent,
               int gap, std::vector<TVRXDateLabel>& labels) {
  // The caller passes the same vector for every scheme, so labels left by a failed try have to go.
  labels.clear();
  const Entry* prev = nullptr;
  double prevExtent = 0;
  int64_t prevBucket = 0;
  for (size_t k = 0; k < dates.entries.size(); ++k) {
    const Entry& e = dates.entries[k];
    const int64_t b = Bucket(e, s);
    // Later dates are kept where the bucket changes, so a missing boundary date hands its label to
    // the next date that exists.
    const bool kept = k == 0 ? OnBoundary(e, s) : b != prevBucket;
    // Updated before the skip below, so the comparison is with the preceding date and not with the
    // last labelled one.
    prevBucket = b;
    if (!kept) continue;
    std::string text = LabelText(e, prev, s);
    const double w = extent(text);
    if (prev != nullptr) {
      // Centred labels: each reaches half its extent towards the other.
      const double apart = std::fabs(static_cast<double>(e.index) - prev->index) * pitch;
      // Both sides are doubled to avoid halving. Extents of 30 and 40 with a gap of 4 need centres
      // 39 pixels apart: 78 against 30 + 40 + 8.
      if (2 * apart < w + prevExtent + 2.0 * gap) return false;
    }
    labels.push_back({e.index, std::move(text)});
    // `prev` points into dates.entries, which does not change here; the next text is worded
    // against this label, not against the unlabelled dates between.
    prev = &e;
    prevExtent = w;
  }
  return !labels.empty();
}

TVRXDatePlan Finished(const TVRXCategoryDates& dates, const Scheme& s, std::vector<TVRXDateLabel> labels) {
  TVRXDatePlan plan;
  plan.unit = s.unit;
  plan.step = s.step;
  plan.labels = std::move(labels);
  // A latest-first list was planned in time order: its labels come back in category order.
  if (dates.entries.front().index > dates.entries.back().index)
    std::reverse(plan.labels.begin(), plan.labels.end());
  return plan;
}

}  // namespace

TVRXDatePlan PlanDateLabels(const TVRXCategoryDates& dates, double pitch, const TVRXLabelExtent& extent,
                            int gap) {
  if (dates.entries.empty()) return {};
  // No pitch (or none that is a number) puts every category on one spot: one label fits.
  if (!(pitch >= 0)) pitch = 0;
  const Scheme* finest = nullptr;
  std::vector<TVRXDateLabel> labels;
  for (const Scheme& s : kSchemes) {
    if (dates.precision < s.needs) continue;
    // Skips steps shorter than three quarters of the spacing, in whole numbers. For a spacing of
    // 31 days (2678400 s) the week fails, 2419200 against 8035200, while the month passes with
    // 10518984. A spacing of 0 rules out nothing.
    if (s.seconds * 4 < dates.spacing * 3) continue;
    // Remembered before the try, so the fallback below has a format even if no scheme succeeds.
    if (finest == nullptr) finest = &s;
    if (TryScheme(dates, s, pitch, extent, gap, labels)) return Finished(dates, s, std::move(labels));
  }
  // No boundary in the span: the earliest date, named in full.
  const Scheme& s = finest != nullptr ? *finest : kSchemes[std::size(kSchemes) - 1];
  const Entry& first = dates.entries.front();
  // Passing no previous label makes LabelText name the larger unit, as for any first label. In a
  // latest-first list this entry is the dated category with the highest index.
  return Finished(dates, s, {{first.index, LabelText(first, nullptr, s)}});
}

std::optional<TVRXDatePlan> PlanDateCategories(const TVRXChartData& data, double pitch,
                                               const TVRXLabelExtent& extent, int gap) {
  const std::optional<TVRXCategoryDates> dates = ReadCategoryDates(data);
  // No value means the names are no date axis, which a caller can tell apart from a plan.
  if (!dates) return std::nullopt;
  return PlanDateLabels(*dates, pitch, extent, gap);
}

}  // namespace vrx
