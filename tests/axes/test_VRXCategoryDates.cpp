/*
 * Checks two steps that follow each other: ReadCategoryDates turns a list of category names into
 * dated entries, or into nothing, and PlanDateLabels picks from those entries the labels that fit
 * at a given pixel distance between neighbours. The names come from small generators built on
 * std::chrono or plain month arithmetic, so the expected calendar does not lean on the code under
 * test. PlanAt and PlanOver run both steps with a text measure of fixed width, which makes the
 * pixel sums in the tests exact. ExpectReadable then checks order and spacing, and each test adds
 * the unit, step and texts it expects.
 */
#include "axes/VRXCategoryDates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vrx {
namespace {

namespace chr = std::chrono;
using P = TVRXDatePrecision;
using U = TVRXDateUnit;

// ---- Names, made with the standard calendar ----

std::string DateName(chr::year_month_day d) {
  // Ten characters and the terminator fit as long as the year has four digits; the longest list
  // here, a million days from 1900, ends in the 4600s.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// The sum is done on sys_days, a plain day count, and converted back for DateName, so month ends
// and leap days come out right: 2023-02-28 plus one day is 2023-03-01.
std::vector<std::string> Days(chr::year_month_day first, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(DateName(chr::sys_days(first) + chr::days(i)));
  return names;
}

// `month` counts from 1, but the sum runs on months counted from 0 so that division and remainder
// split it. Months(2020, 11, 30) has m = 12 at i = 2, which gives year 2020 + 1 and month 0 + 1,
// "2021-01".
std::vector<std::string> Months(int year, int month, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const int m = month - 1 + i;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", year + m / 12, m % 12 + 1);
    names.emplace_back(buf);
  }
  return names;
}

// Hourly from midnight of `day`, "YYYY-MM-DDThh:00".
std::vector<std::string> Hours(chr::year_month_day day, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // "T00:00" takes six characters and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "T%02d:00", i % 24);
    // The day moves on after every 24 names while the hour starts over: i = 25 gives the next day
    // at T01:00.
    names.push_back(DateName(chr::sys_days(day) + chr::days(i / 24)) + buf);
  }
  return names;
}

// Six pixels a character, as the digits of an 8-point face about are.
int SixPerChar(const std::string& s) { return static_cast<int>(s.size()) * 6; }

// Keeps the pitch beside the plan, because labels hold category indices and ExpectReadable needs
// pixels.
struct Planned {
  TVRXDatePlan plan;
  double pitch = 0;
};

// The plan of `names` with neighbours `pitch` pixels apart.
Planned PlanAt(const std::vector<std::string>& names, double pitch) {
  const std::optional<TVRXCategoryDates> dates = ReadCategoryDates(names);
  // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded here
  // and an empty plan returned, which ExpectReadable then rejects.
  EXPECT_TRUE(dates.has_value());
  if (!dates) return {};
  return {PlanDateLabels(*dates, pitch, SixPerChar), pitch};
}

// The plan of `names` spread over `width` pixels.
Planned PlanOver(const std::vector<std::string>& names, double width) {
  // Each name gets an equal share of the width, blank ones included: 720 months over 800 pixels
  // are about 1.11 pixels apart.
  return PlanAt(names, width / static_cast<double>(names.size()));
}

// Positions in the result count labels, not categories; use TextAt to ask by category.
std::vector<std::string> Texts(const TVRXDatePlan& plan) {
  std::vector<std::string> t;
  for (const TVRXDateLabel& l : plan.labels) t.push_back(l.text);
  return t;
}

// The label of category `index`, "" when it has none.
std::string TextAt(const TVRXDatePlan& plan, int index) {
  for (const TVRXDateLabel& l : plan.labels)
    if (l.index == index) return l.text;
  return "";
}

// What every plan promises: labels in category order, each on a dated category, and no two
// neighbours closer than their half extents and the gap.
void ExpectReadable(const Planned& p, const std::vector<std::string>& names) {
  // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
  const auto& labels = p.plan.labels;
  ASSERT_FALSE(labels.empty());
  for (size_t k = 0; k < labels.size(); ++k) {
    // The range is checked before the index is used as a subscript into `names`.
    ASSERT_GE(labels[k].index, 0);
    ASSERT_LT(labels[k].index, static_cast<int>(names.size()));
    EXPECT_FALSE(names[static_cast<size_t>(labels[k].index)].empty()) << labels[k].index;
    if (k == 0) continue;
    EXPECT_LT(labels[k - 1].index, labels[k].index);
    // Texts are taken as centred on their category, so each reaches half its width towards the
    // other. "2023" and "Feb" measure 24 and 18 pixels and need 21 plus kDateLabelGap between
    // their centres.
    const double apart = (labels[k].index - labels[k - 1].index) * p.pitch;
    EXPECT_GE(apart, (SixPerChar(labels[k].text) + SixPerChar(labels[k - 1].text)) / 2.0 + kDateLabelGap)
        << labels[k - 1].text << " / " << labels[k].text;
  }
}

// ---- Reading one name ----

struct ParseCase {
  // An `expected` of nullopt means the name must be refused.
  const char* name;
  std::optional<TVRXCategoryDate> expected;
};

// Parts a name does not write default to the first month, the first day and midnight, so "1987"
// and "1987-01-01" differ only in precision. The offset is in minutes, and nullopt (none written)
// is not the same as 0 (written as Z or -00:00).
TVRXCategoryDate At(P precision, int y, int mo = 1, int d = 1, int h = 0, int mi = 0, int s = 0,
                    std::optional<int> offset = std::nullopt) {
  return TVRXCategoryDate{y, mo, d, h, mi, s, offset, precision};
}

TEST(CategoryDates, ParsesTheIsoFormsAndNothingElse) {
  // Offsets carry their sign through to minutes: +05:30 is 5 * 60 + 30 = 330 and -08:00 is -480. A
  // fraction of a second is accepted but dropped, so 07.250 reads as 7.
  const ParseCase cases[] = {
      {"1987", At(P::Year, 1987)},
      {"0000", At(P::Year, 0)},
      {"1987-03", At(P::Month, 1987, 3)},
      {"2023-12-31", At(P::Day, 2023, 12, 31)},
      {"2024-02-29", At(P::Day, 2024, 2, 29)},  // leap year
      {"2000-02-29", At(P::Day, 2000, 2, 29)},  // divisible by 400
      {"2023-03-12T14:05", At(P::Minute, 2023, 3, 12, 14, 5)},
      {"2023-03-12 14:05", At(P::Minute, 2023, 3, 12, 14, 5)},
      {"2023-03-12T23:59:59", At(P::Second, 2023, 3, 12, 23, 59, 59)},
      {"2023-03-12T14:05:07.250", At(P::Second, 2023, 3, 12, 14, 5, 7)},
      {"2023-03-12T14:05Z", At(P::Minute, 2023, 3, 12, 14, 5, 0, 0)},
      {"2023-03-12T14:05:07+05:30", At(P::Second, 2023, 3, 12, 14, 5, 7, 330)},
      {"2023-03-12 14:05-08:00", At(P::Minute, 2023, 3, 12, 14, 5, 0, -480)},
      {"2023-03-12T14:05-00:00", At(P::Minute, 2023, 3, 12, 14, 5, 0, 0)},
      // None of these.
      {"", std::nullopt},
      {"987", std::nullopt},
      {"19870", std::nullopt},
      {"2023-02-30", std::nullopt},
      {"2023-02-29", std::nullopt},  // no leap year
      {"1900-02-29", std::nullopt},  // a century not divisible by 400
      {"2023-04-31", std::nullopt},
      {"2023-13-01", std::nullopt},
      {"2023-00-10", std::nullopt},
      {"2023-01-00", std::nullopt},
      {"2023-1-5", std::nullopt},
      {"2023-01-5", std::nullopt},
      {"2023/01/05", std::nullopt},
      {"20230105", std::nullopt},
      {" 2023-01-05", std::nullopt},
      {"2023-01-05 ", std::nullopt},
      {"2023-01-05T", std::nullopt},
      {"2023-01-05T14", std::nullopt},
      {"2023-01-05T24:00", std::nullopt},
      {"2023-01-05T14:60", std::nullopt},
      {"2023-01-05T14:05:60", std::nullopt},
      {"2023-01-05T14:05:07.", std::nullopt},
      {"2023-01-05t14:05", std::nullopt},
      {"2023-01-05Z", std::nullopt},
      {"2023-01-05T14:05+0530", std::nullopt},
      {"2023-01-05T14:05+05", std::nullopt},
      {"2023-01-05T14:05+24:00", std::nullopt},
      {"2023-01-05T14:05Z+01:00", std::nullopt},
      {"Jan 2023", std::nullopt},
      {"-100", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseCategoryDate(c.name), c.expected);
  }
}

// ---- Reading a list ----

TEST(CategoryDates, AListIsADateAxisOnlyWhenEveryNameThatIsNotBlankIsOne) {
  struct Case {
    std::vector<std::string> names;
    bool dated;
  } cases[] = {
      {{"2023-01", "2023-02", "2023-03"}, true},
      {{"2023-01", "", "2023-03", "  ", "2023-05"}, true},  // blanks keep their place
      {{"", "2023-01"}, true},
      {{"2023-01", "2023-02", "total"}, false},
      {{"2023-01", "2023-02-30"}, false},
      {{"", " ", "\t"}, false},
      {{}, false},
      {{"2023-03", "2023-01", "2023-02"}, false},  // no one direction
      {{"2023-03", "2023-02", "2023-01"}, true},   // latest first
      {{"2023-01", "2023-01", "2023-02"}, true},   // repeated dates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    // Blanks are skipped in the judgement, so a list with nothing but blanks, like an empty one,
    // has no date to make an axis of.
    EXPECT_EQ(ReadCategoryDates(c.names).has_value(), c.dated);
  }
}

TEST(CategoryDates, ReadsEveryOffsetIntoTheZoneOfTheFirstThatWritesOne) {
  // The change to summer time: 01:00 + 01:00 and 03:00 + 02:00 are an hour apart, and a name
  // without offset is read in the axis's zone.
  const std::vector<std::string> names = {"2023-03-26T00:30", "2023-03-26T01:00+01:00",
                                          "2023-03-26T03:00+02:00", "2023-03-26T01:00Z",
                                          "2023-03-26T02:30+00:00"};
  const std::optional<TVRXCategoryDates> dates = ReadCategoryDates(names);
  ASSERT_TRUE(dates.has_value());
  ASSERT_EQ(dates->entries.size(), 5u);
  // The second name is the first with an offset, so the axis runs at +01:00. 03:00+02:00 and
  // 01:00Z are both 02:00 there, 7200 seconds into the day, and 02:30+00:00 is 03:30, or 12600.
  const int seconds[] = {1800, 3600, 7200, 7200, 12600};
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(dates->entries[k].index, static_cast<int>(k));
    EXPECT_EQ(dates->entries[k].second, seconds[k]) << k;
  }
  // Across midnight and a year's end the civil date moves with it.
  const auto moved =
      ReadCategoryDates(std::vector<std::string>{"2024-01-01T01:00+02:00", "2023-12-31T23:30Z"});
  ASSERT_TRUE(moved.has_value());
  // The first name sets +02:00, so 23:30Z on 31 December becomes 01:30 on 1 January, 5400 seconds
  // into the day.
  const TVRXCategoryDates::Entry& e = moved->entries[1];
  EXPECT_EQ(e.year, 2024);
  EXPECT_EQ(e.month, 1);
  EXPECT_EQ(e.day, 1);
  EXPECT_EQ(e.second, 5400);
}

TEST(CategoryDates, ListKnowsItsCoarsestPrecisionAndTypicalSpacing) {
  const auto mixed = ReadCategoryDates(std::vector<std::string>{"2023-01-01", "2023-02", "2023-03-01T10:00"});
  ASSERT_TRUE(mixed.has_value());
  // Day, month and minute are mixed here, and one month name is enough to make the whole list
  // monthly.
  EXPECT_EQ(mixed->precision, P::Month);
  // Business days: weekends make one gap in five, the median stays a day.
  std::vector<std::string> business;
  const std::vector<std::string> days = Days(chr::year(2023) / 1 / 2, 98);  // from a Monday
  for (size_t i = 0; i < days.size(); ++i)
    if (i % 7 < 5) business.push_back(days[i]);
  // Fourteen weeks leave 70 names with 69 gaps: 56 of one day and 13 of three days over the
  // weekends. A mean would be pulled above a day, the median is not.
  const auto b = ReadCategoryDates(business);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->spacing, 86400);
  // A single date has no gap to measure, which is reported as 0.
  EXPECT_EQ(ReadCategoryDates(std::vector<std::string>{"1987"})->spacing, 0);
}

// ---- Plans ----

TEST(CategoryDatePlan, SixtyYearsOfMonthsAt800PixelsLabelEveryFiveOrTenYears) {
  const std::vector<std::string> names = Months(1964, 1, 60 * 12);
  const Planned p = PlanOver(names, 800);
  ExpectReadable(p, names);
  EXPECT_EQ(p.plan.unit, U::Year);
  // A year is about 13.3 pixels wide here and its text 24, so single years cannot fit. Either step
  // is accepted, and the checks below follow whichever was chosen.
  EXPECT_TRUE(p.plan.step == 5 || p.plan.step == 10) << p.plan.step;
  for (const TVRXDateLabel& l : p.plan.labels) {
    const std::string& name = names[static_cast<size_t>(l.index)];
    EXPECT_EQ(name.substr(5), "01") << name;  // January
    EXPECT_EQ(l.text, name.substr(0, 4));
    EXPECT_EQ(std::stoi(l.text) % p.plan.step, 0) << l.text;
  }
  // Labels sit on multiples of the step, not on the list's start: after 1964 the first is 1965 for
  // 5 and 1970 for 10.
  EXPECT_EQ(p.plan.labels.front().text, p.plan.step == 5 ? "1965" : "1970");
}

TEST(CategoryDatePlan, TwoYearsOfDaysLabelTheMonthsWithTheYearAtEachJanuary) {
  const std::vector<std::string> names = Days(chr::year(2023) / 1 / 1, 732);
  const Planned p = PlanOver(names, 800);
  ExpectReadable(p, names);
  EXPECT_EQ(p.plan.unit, U::Month);
  EXPECT_EQ(p.plan.step, 1);
  // 365 days of 2023 and 366 of 2024 leave one of the 732 names for 2025-01-01, so 24 months are
  // followed by a 25th label on the very last category.
  ASSERT_EQ(p.plan.labels.size(), 25u);
  for (const TVRXDateLabel& l : p.plan.labels) EXPECT_EQ(names[static_cast<size_t>(l.index)].substr(8), "01");
  const std::vector<std::string> texts = Texts(p.plan);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 14),
            (std::vector<std::string>{"2023", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                      "Nov", "Dec", "2024", "Feb"}));
  EXPECT_EQ(texts.back(), "2025");
}

TEST(CategoryDatePlan, ThreeDaysOfHoursLabelEverySixHoursWithTheDayAtMidnight) {
  const std::vector<std::string> names = Hours(chr::year(2023) / 3 / 13, 72);
  const Planned p = PlanOver(names, 800);
  ExpectReadable(p, names);
  EXPECT_EQ(p.plan.unit, U::Hour);
  EXPECT_EQ(p.plan.step, 6);
  EXPECT_EQ(Texts(p.plan), (std::vector<std::string>{"13 Mar", "06:00", "12:00", "18:00", "14 Mar", "06:00",
                                                     "12:00", "18:00", "15 Mar", "06:00", "12:00", "18:00"}));
  // With one name an hour, the label six hours on is also six categories on.
  EXPECT_EQ(p.plan.labels[1].index, 6);
}

TEST(CategoryDatePlan, TheStepsOnTheirCalendarBoundaries) {
  // Ten weeks of days: the Mondays, the year on the first.
  {
    const std::vector<std::string> names = Days(chr::year(2023) / 3 / 1, 70);
    const Planned p = PlanOver(names, 800);
    ExpectReadable(p, names);
    EXPECT_EQ(p.plan.unit, U::Week);
    for (const TVRXDateLabel& l : p.plan.labels)
      EXPECT_EQ(chr::weekday(chr::sys_days(chr::year(2023) / 3 / 1) + chr::days(l.index)), chr::Monday);
    // 1 March 2023 is a Wednesday, so the first Monday is five categories in and the days before
    // it stay without a label.
    EXPECT_EQ(p.plan.labels[0].text, "6 Mar 2023");
    EXPECT_EQ(p.plan.labels[1].text, "13 Mar");
  }
  // Three years of months: quarter starts, month and year on each.
  {
    const std::vector<std::string> names = Months(2021, 2, 36);
    const Planned p = PlanOver(names, 800);
    ExpectReadable(p, names);
    EXPECT_EQ(p.plan.unit, U::Month);
    EXPECT_EQ(p.plan.step, 3);
    // The list starts in February, inside a quarter, so the first label waits for April; three
    // quarters later comes January 2022.
    EXPECT_EQ(Texts(p.plan)[0], "Apr 2021");
    EXPECT_EQ(Texts(p.plan)[3], "Jan 2022");
  }
  // A week of hours: every twelve hours, into the new year.
  {
    const std::vector<std::string> names = Hours(chr::year(2023) / 12 / 30, 24 * 7);
    const Planned p = PlanOver(names, 800);
    ExpectReadable(p, names);
    EXPECT_EQ(p.plan.unit, U::Hour);
    EXPECT_EQ(p.plan.step, 12);
    EXPECT_EQ(Texts(p.plan)[0], "30 Dec");
    EXPECT_EQ(Texts(p.plan)[1], "12:00");
    // Four steps of twelve hours are 48 hours, from 30 December to midnight of 1 January.
    EXPECT_EQ(Texts(p.plan)[4], "1 Jan");
  }
  // Years written as years: never finer than a year, every N at multiples of N.
  {
    std::vector<std::string> names;
    for (int y = 1987; y <= 2023; ++y) names.push_back(std::to_string(y));
    const Planned wide = PlanOver(names, 2000);
    EXPECT_EQ(wide.plan.unit, U::Year);
    EXPECT_EQ(wide.plan.step, 1);
    EXPECT_EQ(wide.plan.labels.size(), names.size());
    // Years are about 4.05 pixels apart, so five of them give 20 pixels, less than the 24 of one
    // text, while ten give 40.
    const Planned narrow = PlanOver(names, 150);
    ExpectReadable(narrow, names);
    EXPECT_EQ(narrow.plan.step, 10);
    EXPECT_EQ(Texts(narrow.plan), (std::vector<std::string>{"1990", "2000", "2010", "2020"}));
  }
  // Monthly data written as days is labelled by months, not as "1 Jan", "1 Feb".
  {
    std::vector<std::string> names;
    for (const std::string& m : Months(2023, 1, 12)) names.push_back(m + "-01");
    // The names have day precision, but their spacing of about a month must decide the unit.
    const Planned p = PlanOver(names, 2000);
    EXPECT_EQ(p.plan.unit, U::Month);
    EXPECT_EQ(Texts(p.plan)[1], "Feb 2023");
  }
}

TEST(CategoryDatePlan, OneCategoryAndTwo) {
  // A lone name has no spacing, so its own precision sets the unit; with two, the distance between
  // them counts too, as in the pair of day names a year apart that is labelled by years.
  struct Case {
    std::vector<std::string> names;
    U unit;
    std::vector<std::string> texts;
  } cases[] = {
      {{"1987"}, U::Year, {"1987"}},
      {{"2023-03"}, U::Month, {"Mar 2023"}},
      {{"2023-03-15"}, U::Day, {"15 Mar 2023"}},
      {{"2023-03-15T14:37"}, U::Minute, {"15 Mar 14:37"}},
      // Seconds on no minute's start: the earliest is named all the same.
      {{"2023-03-15T14:37:20", "2023-03-15T14:37:40"}, U::Minute, {"15 Mar 14:37"}},
      {{"2023-01-01", "2024-01-01"}, U::Year, {"2023", "2024"}},
      {{"2023-03-15", "2023-03-16"}, U::Day, {"15 Mar 2023", "16 Mar"}},
      {{"2023-03-15T23:00", "2023-03-16T00:00"}, U::Hour, {"15 Mar 23:00", "16 Mar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    const Planned p = PlanOver(c.names, 400);
    EXPECT_EQ(p.plan.unit, c.unit);
    EXPECT_EQ(Texts(p.plan), c.texts);
    EXPECT_EQ(p.plan.labels.front().index, 0);
  }
  // Two categories on one spot: one label, at the first multiple of a year step that keeps one.
  const auto two = ReadCategoryDates(std::vector<std::string>{"2023-01-01", "2024-01-01"});
  // NaN is listed because every ordered comparison with it is false, so a test such as `pitch <=
  // 0` would let it through.
  for (const double pitch : {0.0, std::numeric_limits<double>::quiet_NaN(), -3.0})
    EXPECT_EQ(PlanDateLabels(*two, pitch, SixPerChar).labels, (std::vector<TVRXDateLabel>{{1, "2024"}}))
        << pitch;
}

TEST(CategoryDatePlan, AMillionDaysLabelCenturiesOnTheirFirstDay) {
  const std::vector<std::string> names = Days(chr::year(1900) / 1 / 1, 1'000'000);
  const Planned p = PlanOver(names, 800);
  ExpectReadable(p, names);
  EXPECT_EQ(p.plan.unit, U::Year);
  // The days span some 2738 years at about 0.29 pixels a year. Centuries give 28 labels, 29 pixels
  // apart; steps of 50 would exceed the upper bound and steps of 1000 would fall below the lower
  // one.
  EXPECT_GE(p.plan.labels.size(), 4u);
  EXPECT_LE(p.plan.labels.size(), 30u);
  for (const TVRXDateLabel& l : p.plan.labels) {
    const std::string& name = names[static_cast<size_t>(l.index)];
    EXPECT_EQ(name.substr(4), "-01-01");
    EXPECT_EQ(std::stoi(l.text) % p.plan.step, 0);
  }
}

TEST(CategoryDatePlan, GapsMoveTheLabelToTheFirstCategoryThatExists) {
  // 2000 .. 2009 monthly, without January 2003 and without the summer of 2005.
  std::vector<std::string> names;
  // Zero-padded names of equal length sort as text in date order, so plain string comparison cuts
  // out May to September 2005.
  for (const std::string& m : Months(2000, 1, 120))
    if (m != "2003-01" && (m < "2005-05" || m > "2005-09")) names.push_back(m);
  const auto indexOf = [&names](const std::string& n) {
    return static_cast<int>(std::find(names.begin(), names.end(), n) - names.begin());
  };
  // Seven months from January 2005 to January 2006 still fit a year apart.
  const Planned years = PlanAt(names, 4.1);
  ExpectReadable(years, names);
  ASSERT_EQ(years.plan.unit, U::Year);
  ASSERT_EQ(years.plan.step, 1);
  EXPECT_EQ(years.plan.labels[3], (TVRXDateLabel{indexOf("2003-02"), "2003"}));
  EXPECT_EQ(years.plan.labels[4], (TVRXDateLabel{indexOf("2004-01"), "2004"}));

  // April and October 2005 are now neighbours, 26 pixels apart. Two texts with the year take 48
  // there, so ExpectReadable passes only with short ones such as "Apr" and "Oct" at 18.
  const Planned quarters = PlanAt(names, 26);
  ExpectReadable(quarters, names);
  ASSERT_EQ(quarters.plan.unit, U::Month);
  ASSERT_EQ(quarters.plan.step, 3);
  // Collects the category names rather than the label texts, since a text may leave out its year.
  std::vector<std::string> in2005;
  for (const TVRXDateLabel& l : quarters.plan.labels)
    if (names[static_cast<size_t>(l.index)].starts_with("2005"))
      in2005.push_back(names[static_cast<size_t>(l.index)]);
  // The third quarter has no month left; October starts its own.
  EXPECT_EQ(in2005, (std::vector<std::string>{"2005-01", "2005-04", "2005-10"}));
  EXPECT_EQ(TextAt(quarters.plan, indexOf("2003-02")), "Feb 2003");

  // Months concise: the year comes back with the first month of a year that has no January.
  const Planned months = PlanAt(names, 40);
  ASSERT_EQ(months.plan.unit, U::Month);
  ASSERT_EQ(months.plan.step, 1);
  EXPECT_EQ(TextAt(months.plan, indexOf("2002-12")), "Dec");
  EXPECT_EQ(TextAt(months.plan, indexOf("2003-02")), "Feb 2003");
  EXPECT_EQ(TextAt(months.plan, indexOf("2003-03")), "Mar");
}

TEST(CategoryDatePlan, BlanksAreNeverLabelledAndLatestFirstListsMirror) {
  std::vector<std::string> names = Months(2020, 11, 30);
  names[2] = "";    // 2021-01
  names[14] = " ";  // 2022-01
  const Planned p = PlanAt(names, 6);
  ExpectReadable(p, names);
  ASSERT_EQ(p.plan.unit, U::Year);
  // Each blank January hands its year to February, at 3 and 15; January 2023 exists at 26.
  // November 2020 at 0 is only 18 pixels from the label at 3, too close for two texts of 24.
  EXPECT_EQ(p.plan.labels, (std::vector<TVRXDateLabel>{{3, "2021"}, {15, "2022"}, {26, "2023"}}));

  std::vector<std::string> reversed(names.rbegin(), names.rend());
  const Planned r = PlanAt(reversed, 6);
  ExpectReadable(r, reversed);
  // Index i becomes 29 - i, so 26, 15 and 3 turn into 3, 14 and 26. The label stays on the
  // earliest month of its year, though that month now comes last of its year in the list.
  EXPECT_EQ(r.plan.labels, (std::vector<TVRXDateLabel>{{3, "2023"}, {14, "2022"}, {26, "2021"}}));
}

}  // namespace
}  // namespace vrx
