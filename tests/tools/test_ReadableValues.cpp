// What vrxchart turns on for a chart it makes from a table, and that --set and `properties`
// reach each of it.
#include "Readable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ChartInput.h"
#include "ChartTable.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTColumn.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"

namespace vrx::cli {
namespace {

// The sign is ignored and the largest value decides for the whole table: -2500000 gives "s" as
// 2100000000 does, and 12500 gives "," although 980 stands beside it. Values in the hundreds,
// fractions and a table whose one cell is empty get no format.
TEST(Readable, TheNumberFormatFollowsTheLargestMagnitude) {
  struct Case {
    const char* csv;
    const char* format;
  } cases[] = {{"q,a,b\nQ1,2100000000,650000000\n", "s"}, {"m,loss\nJan,-2500000\n", "s"},
               {"d,visits\nd1,12500\nd2,980\n", ","},     {"m,ppm\nJan,320\nFeb,420.5\n", ""},
               {"y,anomaly\n1950,-0.47\n", ""},           {"m,a\nJan,\n", ""}};
  for (const Case& c : cases) EXPECT_EQ(ReadableNumberFormat(ParseCsv(c.csv, "t.csv")), c.format) << c.csv;
}

TEST(Readable, NiceScaleAndFormatsForTheAxisAndTheValueLabels) {
  ChartDocument doc = BuildChart(ParseCsv("q,a\nQ1,2100000000\nQ2,3200000000\n", "t.csv"));
  SetChartType(doc, "column");
  MakeReadable(doc);
  const TVRXChartYAxis& y = *doc.chart->ChartArea()->YAxis();
  EXPECT_EQ(y.ScaleMode(), smNice);
  EXPECT_FALSE(y.IncludeZero());  // columns keep 0 whatever it says
  EXPECT_EQ(y.LabelFormat(), "s");
  // The cast is unchecked and holds only because the type was set to "column" above. The label
  // text shows that the "s" format reached the value labels as well as the axis.
  EXPECT_EQ(static_cast<TVRXChartCTColumn*>(doc.chart->ChartType())->LabelSettings().Text(2100000000),
            "2.1G");
  // A pie takes the same format for its values; its shares keep their decimals (no `.N` in "s").
  ChartDocument pie = BuildChart(ParseCsv("k,v\na,2100000\nb,1\n", "t.csv"), TableLayout::seriesPerRow);
  SetChartType(pie, "pie");
  EXPECT_NO_THROW(MakeReadable(pie));
  EXPECT_EQ(pie.chart->ChartArea()->YAxis()->LabelFormat(), "s");
}

// Value labels only on a few points in all, markers only on a few series: more cover each other.
TEST(Readable, ValueLabelsAndMarkersOnlyWhereFewEnough) {
  // The rows sit on both sides of each limit. At 800 wide 60 points keep their labels (1 x 60, 6 x
  // 10) and 61 lose them; at 400 the edge lies between 30 and 31, and at 1600 120 still pass.
  // Markers go by the series alone: 7 x 8 is only 56 points, so it keeps labels but loses markers.
  struct Case {
    int series, categories;
    bool labels, markers;
    int width = 800;  // of the picture: the label budget grows with it
  } cases[] = {{1, 60, true, true},         {1, 61, false, true},       {6, 10, true, true},
               {7, 8, true, false},         {17, 12, false, false},     {1, 30, true, true, 400},
               {1, 31, false, true, 400},   {6, 10, false, true, 400},  {1, 120, true, true, 1600}};
  for (const Case& c : cases) {
    std::string csv = "k";
    for (int s = 0; s < c.series; ++s) csv += ",s" + std::to_string(s);
    csv += "\n";
    for (int i = 0; i < c.categories; ++i) {
      csv += "c" + std::to_string(i);
      for (int s = 0; s < c.series; ++s) csv += "," + std::to_string(i + s);
      csv += "\n";
    }
    for (const char* type : {"line", "column", "area3d"}) {
      ChartDocument doc = BuildChart(ParseCsv(csv, "t.csv"));
      SetChartType(doc, type);
      // Read after the type is set and before MakeReadable, so a type that starts without markers
      // is expected to stay without them.
      const bool markersBefore = doc.chart->ChartArea()->ShowMarkers();
      MakeReadable(doc, c.width);
      const std::string described = DescribeProperties(doc);
      // Matches any property whose name ends in "Labels", so one search serves all three types.
      // LabelsAvoidOverlaps cannot match, as its name goes on after "Labels".
      const bool labelsOn = described.find("Labels = True") != std::string::npos;
      EXPECT_EQ(labelsOn, c.labels) << type << " " << c.series << "x" << c.categories << " at " << c.width;
      // Never on columns: their tops mark the values.
      const bool columns = std::string_view(type) == "column";
      EXPECT_EQ(doc.chart->ChartArea()->ShowMarkers(), c.markers && markersBefore && !columns)
          << type << " " << c.series << "x" << c.categories << " at " << c.width;
    }
  }
}

TEST(Readable, SetReachesEveryPropertyAndPropertiesListsThem) {
  ChartDocument doc = BuildChart(ParseCsv("m,ppm\nJan,320\nFeb,420\n", "t.csv"));
  SetChartType(doc, "line");
  MakeReadable(doc);
  const std::string listed = DescribeProperties(doc);
  // The line breaks around each entry make it match a whole line, so "LabelFormat = " passes only
  // with an empty value, which is what a largest value of 420 gives.
  for (const char* line : {"\nChartArea.YAxis.ScaleMode = smNice\n",
                           "\nChartArea.YAxis.IncludeZero = False\n", "\nChartArea.YAxis.LabelFormat = \n",
                           "\nChartArea.YAxis.Logarithmic = False\n", "\nChartType.LabelsFormat = \n"})
    EXPECT_NE(listed.find(line), std::string::npos) << line << listed;
  for (const char* setting : {"ChartArea.YAxis.ScaleMode=smRule", "ChartArea.YAxis.IncludeZero=True",
                              "ChartArea.YAxis.LabelFormat=${,.2}", "ChartArea.YAxis.Logarithmic=True",
                              "ChartType.LabelsFormat={.1s} ppm"})
    ApplySetting(doc, setting);
  const TVRXChartYAxis& y = *doc.chart->ChartArea()->YAxis();
  EXPECT_EQ(y.ScaleMode(), smRule);
  EXPECT_TRUE(y.IncludeZero());
  EXPECT_EQ(y.LabelFormat(), "${,.2}");
  EXPECT_TRUE(y.Logarithmic());
  EXPECT_NE(DescribeProperties(doc).find("\nChartType.LabelsFormat = {.1s} ppm\n"), std::string::npos);
  // ADD_FAILURE is reached only if the unclosed pattern is accepted; an exception of another type
  // leaves the test and fails it.
  try {
    ApplySetting(doc, "ChartArea.YAxis.LabelFormat={,");
    ADD_FAILURE() << "a pattern that is none was taken";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find("'{,' is no number format"), std::string::npos) << e.what();
  }
  // The refused setting must leave the format set before it in place.
  EXPECT_EQ(y.LabelFormat(), "${,.2}");
}

}  // namespace
}  // namespace vrx::cli
