// Each readable-chart feature on the edges of its data, drawn through a whole chart as vrxchart
// makes it from a CSV table: one category, two, a million (on a smaller picture, where the
// labels are thinned); a range of zero (all equal, all zero); steps below 1e-9; values of 1e300
// of one sign and of both; long names at the ends of a short axis. Every picture must draw
// without failing; its value labels must read back whole and distinct (none cut, none on
// another, no "INF" or "NAN", which read as no number), at most 15 of them on a nice scale; its
// level category labels must read back whole and apart, each a category's name (dates are
// labelled in their own words). Pies and doughnuts are only drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "ChartTable.h"
#include "Readable.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "support/TextReader.h"

namespace vrx::cli {
namespace {

// Inks nothing else in these pictures has.
constexpr const char* kValueInk = "$00C417";     // the value axis's labels
constexpr const char* kCategoryInk = "$D02F7A";  // the category axis's labels
constexpr TColor kValueColor = static_cast<TColor>(0x00C417);
constexpr TColor kCategoryColor = static_cast<TColor>(0xD02F7A);

// One feature as switched on: a chart type, made readable as vrxchart makes a CSV table's chart
// or drawn with the library's defaults, and the settings (--set paths) that turn it on.
enum Kind : unsigned {
  kPlain = 0,
  kNice = 1,     // a nice scale: at most 15 value labels
  kThinned = 2,  // category labels thinned: a million categories draw a handful
  kAuto = 4,     // category labels may be turned by laAuto (turned ones are not read back here)
  kTurned = 8,   // category labels turned by la45 or la90 (read back in test_CategoryThinning)
  kDates = 16,   // its categories are named as dates
  kSlow = 32,    // draws a million points too slowly for a test (the 3D areas: about 12 s)
  kRound = 64,   // a pie or doughnut: no axes (its labels are read in test_PieReadableLabels)
};
struct Feature {
  const char* name;
  const char* type;
  bool readable;
  std::vector<std::string> settings;
  unsigned kind = kPlain;
};

const std::vector<Feature>& Features() {
  static const std::vector<Feature> features = {
      {"nice",
       "line",
       false,
       {"ChartArea.YAxis.ScaleMode=smNice", "ChartArea.YAxis.IncludeZero=False"},
       kNice},
      {"nice_columns", "column", false, {"ChartArea.YAxis.ScaleMode=smNice"}, kNice},
      {"format_si",
       "line",
       false,
       {"ChartArea.YAxis.ScaleMode=smNice", "ChartArea.YAxis.LabelFormat=${s}"},
       kNice},
      {"format_fixed",
       "column",
       false,
       {"ChartArea.YAxis.ScaleMode=smNice", "ChartArea.YAxis.LabelFormat=,.2"},
       kNice},
      {"format_percent",
       "bar",
       false,
       {"ChartArea.YAxis.ScaleMode=smNice", "ChartArea.YAxis.LabelFormat=%"},
       kNice},
      {"thinning", "column", false, {"ChartArea.XAxis.LabelThinning=True"}, kThinned},
      {"thinning_bars", "bar", false, {"ChartArea.XAxis.LabelThinning=True"}, kThinned},
      {"thinning_45",
       "line",
       false,
       {"ChartArea.XAxis.LabelThinning=True", "ChartArea.XAxis.LabelAngle=la45"},
       kThinned | kTurned},
      {"thinning_90",
       "line",
       false,
       {"ChartArea.XAxis.LabelThinning=True", "ChartArea.XAxis.LabelAngle=la90"},
       kThinned | kTurned},
      {"thinning_auto",
       "line",
       false,
       {"ChartArea.XAxis.LabelThinning=True", "ChartArea.XAxis.LabelAngle=laAuto"},
       kThinned | kAuto},
      {"dates",
       "line",
       false,
       {"ChartArea.XAxis.DateCategories=True", "ChartArea.XAxis.LabelAngle=laAuto"},
       kThinned | kDates},
      {"log_columns", "column", false, {"ChartArea.YAxis.Logarithmic=True"}},
      {"log_bars", "bar", false, {"ChartArea.YAxis.Logarithmic=True", "ChartArea.YAxis.LabelFormat=s"}},
      {"density",
       "line",
       false,
       {"ChartType.AutoHideDensity=0.2", "ChartArea.XAxis.LabelThinning=True"},
       kThinned},
      {"column_share",
       "column",
       false,
       {"ChartType.ColumnAutoSizeShare=60", "ChartArea.XAxis.LabelThinning=True"},
       kThinned},
      {"readable_line", "line", true, {}, kNice | kThinned | kAuto},
      {"readable_column", "column", true, {}, kNice | kThinned | kAuto},
      {"readable_bar", "bar", true, {}, kNice | kThinned},
      {"readable_area3d", "area3d", true, {}, kNice | kThinned | kAuto | kSlow},
      {"readable_dates", "line", true, {}, kNice | kThinned | kDates},
      {"readable_pie", "pie", true, {}, kRound},
      {"readable_doughnut", "doughnut", true, {"ChartType.OtherShare=0"}, kRound},
  };
  return features;
}

// The data's edge: how many categories, and the value of category i.
struct Edge {
  const char* name;
  int count;
  std::function<double(int)> value;
  int width = 800, height = 600;
  bool many = false;  // only where the category labels are thinned
  bool longNames = false;
};

const std::vector<Edge>& Edges() {
  static const std::vector<Edge> edges = {
      {"one", 1, [](int) { return 42.0; }},
      {"two", 2, [](int i) { return 10.0 + 5 * i; }},
      {"all_equal", 12, [](int) { return 7.0; }},
      {"all_zero", 12, [](int) { return 0.0; }},
      {"step_below_1e-9", 12, [](int i) { return 1 + i * 2e-10; }},
      {"tiny", 12, [](int i) { return (i + 1) * 3e-10; }},
      {"huge", 12, [](int i) { return (i + 1) * 1e300; }},
      {"huge_both_signs", 12, [](int i) { return (i - 5.5) * 3e299; }},
      {"million", 1000000, [](int i) { return 100 + i % 97; }, 400, 300, true},
      // Names longer than the room at the axis's ends.
      {"long_names", 5, [](int i) { return 10.0 + i; }, 400, 300, false, true},
  };
  return edges;
}

// Category i's name: a word, a long one, or a day from 1 January 1990 on.
std::string Name(int i, bool dates, bool longName) {
  if (!dates) return (longName ? "Eastern district c" : "c") + std::to_string(i + 1);
  // Days of the proleptic calendar, counted from 1990-01-01 (civil-from-days).
  const long z = 7305 + i + 719468;  // 1990-01-01 is day 7305 from 1970-01-01
  const long era = z / 146097, doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04ld-%02ld-%02ld", y, m, d);
  return buf;
}

std::string Csv(const Edge& e, bool dates) {
  std::string csv = "name,value\n";
  csv.reserve(static_cast<size_t>(e.count) * 24);
  char value[32];
  for (int i = 0; i < e.count; ++i) {
    std::snprintf(value, sizeof value, "%.17g", e.value(i));
    csv += Name(i, dates, e.longNames) + "," + value + "\n";
  }
  return csv;
}

// How many rows the ink spans from its first to its last: labels under a plot in one row, or
// turned.
int InkRows(TBitmap& bmp, TColor ink) {
  int first = -1, last = -1;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) == ink) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

struct Case {
  const Feature* feature;
  const Edge* edge;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Feature& f : Features())
    for (const Edge& e : Edges())
      if (e.many && ((f.kind & kThinned) == 0 || (f.kind & kSlow) != 0)) {
        continue;  // every one of a million labels drawn is a band by the drawing rules
      } else if (e.longNames && ((f.kind & kThinned) == 0 || (f.kind & kTurned) != 0)) {
        // Unthinned long names run into each other by the rules; turned by hand on a small
        // picture they leave the plot too short for the rule scale's value labels, which is
        // what the automatic turn's depth limit is for.
        continue;
      } else {
        cases.push_back({&f, &e});
      }
  return cases;
}

class FeatureEdges : public testing::TestWithParam<Case> {};

TEST_P(FeatureEdges, DrawsWithDistinctValueLabelsAndCategoryLabelsApart) {
  const Feature& f = *GetParam().feature;
  const Edge& e = *GetParam().edge;
  ChartDocument doc = BuildChart(ParseCsv(Csv(e, (f.kind & kDates) != 0), "edge.csv"), LayoutFor(f.type));
  SetChartType(doc, f.type);
  if (f.readable) MakeReadable(doc);
  for (const std::string& s : f.settings) ApplySetting(doc, s);
  // A million value labels and markers are a heap whatever the axes do (and slow to draw).
  if (e.many) {
    ApplySetting(doc, "ChartArea.ShowMarkers=False");
    for (const char* p : {"ShowLabels", "ShowColumnsLabels", "ShowAreaLabels"})
      if (FindProperty(*doc.chart->ChartType(), p))
        ApplySetting(doc, std::string("ChartType.") + p + "=False");
  }
  ApplySetting(doc, std::string("ChartArea.YAxis.Font.Color=") + kValueInk);
  ApplySetting(doc, std::string("ChartArea.XAxis.Font.Color=") + kCategoryInk);
  TBitmap bmp(e.width, e.height);
  TCanvas& canvas = *bmp.Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, e.width, e.height));
  ASSERT_NO_THROW(doc.chart->DrawTo(canvas));
  if ((f.kind & kRound) != 0) return;
  const TRect all = Rect(0, 0, e.width, e.height);

  // The value labels: numbers in the axis's format, distinct, readable, not too many.
  const TVRXChartArea& area = *doc.chart->ChartArea();
  const test::TextReader values(*area.YAxis()->Font(), "0123456789.-+E%,$kMGT ");
  const test::TextReader::Reading v = values.Read(bmp, all, kValueColor);
  EXPECT_TRUE(v.unreadable.empty()) << v.unreadable.size() << " value label blots, the first at "
                                    << v.unreadable[0].box.Left << ", " << v.unreadable[0].box.Top;
  std::set<std::string> seen;
  for (const auto& t : v.texts) EXPECT_TRUE(seen.insert(t.text).second) << "twice: " << t.text;
  EXPECT_GE(v.texts.size(), 1u);
  if ((f.kind & kNice) != 0) {
    EXPECT_LE(v.texts.size(), 15u);
  }

  // The category labels: whole and apart, each a name (dates are labelled in their own words).
  const test::TextReader categories(*area.XAxis()->Font(),
                                    "0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ");
  if ((f.kind & kTurned) != 0) return;
  if ((f.kind & kAuto) != 0 && InkRows(bmp, kCategoryColor) > categories.CellHeight()) return;
  const test::TextReader::Reading c = categories.Read(bmp, all, kCategoryColor);
  EXPECT_TRUE(c.unreadable.empty()) << c.unreadable.size() << " category label blots, the first at "
                                    << c.unreadable[0].box.Left << ", " << c.unreadable[0].box.Top;
  if (e.count >= 2) {
    EXPECT_GE(c.texts.size(), 1u);
  }
  std::set<std::string> names;
  for (const auto& t : c.texts) {
    EXPECT_TRUE(names.insert(t.text).second) << "twice: " << t.text;
    if ((f.kind & kDates) == 0) {
      const std::string prefix = e.longNames ? "Eastern district c" : "c";
      const bool isName = t.text.size() > prefix.size() && t.text.compare(0, prefix.size(), prefix) == 0 &&
                          std::stoi(t.text.substr(prefix.size())) >= 1 &&
                          std::stoi(t.text.substr(prefix.size())) <= e.count;
      EXPECT_TRUE(isName) << t.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FeatureEdges, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name =
                               std::string(info.param.feature->name) + "_" + info.param.edge->name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vrx::cli
