#pragma once
// Category names read as dates and times, and the plan of which categories a date axis
// labels and how.
//
// A list of names is a date axis when every name that is not blank is an ISO 8601 date or
// date-time and the dates run one way (earliest first or latest first). The plan labels the
// categories on calendar boundaries (every N years at multiples of N, every January, quarter
// starts, every Monday, every N hours from midnight) at the finest step whose labels do not
// overlap at the axis's pitch, each named in the format of the step's unit. Reading and
// planning take time linear in the number of categories; only the labels a step keeps are
// written and measured, so a fine step that crowds is given up at its first overlap.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

class TVRXChartData;

// How much of a date and time a name writes, coarse to fine.
enum class TVRXDatePrecision : uint8_t { Year, Month, Day, Minute, Second };

// A category name read as a date: the civil date and time as written (proleptic Gregorian),
// and the offset from UTC when the name writes one.
struct TVRXCategoryDate {
  int year = 0;                      // 0 .. 9999
  int month = 1;                     // 1 .. 12
  int day = 1;                       // 1 .. the month's length
  int hour = 0;                      // 0 .. 23
  int minute = 0;                    // 0 .. 59
  int second = 0;                    // 0 .. 59; a fraction written after it is dropped
  std::optional<int> offsetMinutes;  // "Z": 0, "+05:30": 330, "-08:00": -480
  TVRXDatePrecision precision = TVRXDatePrecision::Year;
  bool operator==(const TVRXCategoryDate&) const = default;
};

// Reads one name: "YYYY", "YYYY-MM", "YYYY-MM-DD", "YYYY-MM-DDThh:mm" with optional ":ss"
// (and ".fraction") and optional zone "Z" or "+hh:mm" / "-hh:mm", the "T" also written as
// one space. Every field has its full width of digits ("2023-1-5" is none), the day exists in
// its month (2023-02-30 is none, 2024-02-29 is one), hours run 00 .. 23. Nothing else around
// the name: none for anything else.
std::optional<TVRXCategoryDate> ParseCategoryDate(std::string_view name);

// The dated categories of a list, read into one zone. A name that writes an offset is moved
// into the axis's zone, the offset of the first name that writes one; names without an
// offset are taken as written in that zone (so a list without offsets reads as written).
struct TVRXCategoryDates {
  struct Entry {
    int index = 0;       // the category
    int32_t days = 0;    // since 1970-01-01, in the axis's zone
    int32_t second = 0;  // of that day, 0 .. 86399
    int32_t year = 0;    // the civil date of `days`
    uint8_t month = 1;
    uint8_t day = 1;
  };
  int count = 0;               // the categories, blank ones included
  std::vector<Entry> entries;  // the dated ones, earliest first (a latest-first list reversed)
  // The coarsest that any name writes: the plan never labels finer than every name can say.
  TVRXDatePrecision precision = TVRXDatePrecision::Second;
  // The median distance between neighbouring dates, in seconds (0 for a single date).
  int64_t spacing = 0;
};

// None when the list is no date axis: a name that is not blank does not read as a date, the
// dates do not run one way, or no name is dated. Blank names (empty or only spaces and tabs)
// are allowed anywhere: such categories keep their place and are never labelled.
std::optional<TVRXCategoryDates> ReadCategoryDates(std::span<const std::string> names);
// The same over a data table's category names (GetColumnsNames(0 .. ColCount - 1)).
std::optional<TVRXCategoryDates> ReadCategoryDates(const TVRXChartData& data);

// The unit of a plan's labels and their format:
//   Year   "1987"
//   Month  "Jan 1987" on every label, or where that crowds, "Jan" .. "Dec" with the year
//          ("1987") in place of each January and the first label "Mar 1987"
//   Week, Day  "12 Mar"; each 1 January reads "1988", and the first label, and the first of
//          each new year, "12 Mar 1987"
//   Hour, Minute  "14:00"; each midnight reads the day "13 Mar", and the first label, and
//          the first of each new day, "13 Mar 14:00"
enum class TVRXDateUnit : uint8_t { Minute, Hour, Day, Week, Month, Year };

// One label of a date axis: the category it stands at and its text.
struct TVRXDateLabel {
  int index = 0;  // the category labelled
  std::string text;
  bool operator==(const TVRXDateLabel&) const = default;
};

// Which categories a date axis labels: the calendar unit and step of its boundaries.
struct TVRXDatePlan {
  TVRXDateUnit unit = TVRXDateUnit::Year;
  // Units from one boundary to the next: years 1, 2, 5, 10, 20, 50, ...; months 1, 3
  // (quarter starts), 6; weeks 1 (Mondays); days 1; hours 1, 2, 3, 6, 12; minutes 1, 5, 10,
  // 15, 30. Boundaries stand at multiples of the step (years divisible by it, hours from
  // midnight).
  int step = 1;
  // In category order. A category is labelled when it is the first dated one at or after a
  // boundary (missing categories move the label to the next one that exists), except that
  // the earliest category is labelled only when it lies on a boundary itself.
  std::vector<TVRXDateLabel> labels;
};

// A label's extent along the axis in pixels (its width on a horizontal axis).
using TVRXLabelExtent = std::function<int(const std::string&)>;

// Free pixels kept between two neighbouring labels, unless the caller asks for others.
inline constexpr int kDateLabelGap = 4;

// The finest step whose labels, each centred on its category, keep `gap` pixels apart when
// neighbouring categories stand `pitch` pixels apart. Steps finer than the names can say
// (months of names that write only years) or shorter than three quarters of the dates'
// spacing (days of monthly data) are not tried. When no step keeps a label (a span that
// reaches no boundary), the earliest category is labelled in the finest format tried. A pitch
// not above 0 (or no number) stands every category on one spot, where one label fits. Empty
// dates give an empty plan.
TVRXDatePlan PlanDateLabels(const TVRXCategoryDates& dates, double pitch, const TVRXLabelExtent& extent,
                            int gap = kDateLabelGap);

// ReadCategoryDates(data), then PlanDateLabels: none when the table's names are no date axis.
std::optional<TVRXDatePlan> PlanDateCategories(const TVRXChartData& data, double pitch,
                                               const TVRXLabelExtent& extent, int gap = kDateLabelGap);

}  // namespace vrx
