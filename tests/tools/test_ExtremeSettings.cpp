// Every whole-number property that --set reaches, at the int limits and at a billion, on every
// chart type: the chart draws, or the value is refused when set, naming the property. The
// layout (margins, indents, tick sizes, edge and pen widths, font sizes) saturates or works
// in a wider type instead of overflowing; the sanitizer build (VRX_SANITIZE) checks the
// arithmetic of every case.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "ChartTable.h"
#include "Options.h"
#include "Readable.h"
#include "control/VRXChart.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx::cli {
namespace {

const char* const kValues[] = {"2147483647", "1000000000", "-2147483648"};

// A chart as `render` makes it from a small table.
ChartDocument MadeChart(const std::string& type) {
  ChartDocument doc = BuildChart(ParseCsv("k,North,South\nJan,5,2\nFeb,-3,4\nMar,7,1\n", "t.csv"));
  SetChartType(doc, type);
  FitLayoutToChartType(doc);
  MakeReadable(doc);
  return doc;
}

// The paths of the chart's and its chart type's properties that hold a whole number.
std::vector<std::string> WholeNumberPaths(ChartDocument& doc) {
  std::vector<std::string> paths;
  std::istringstream lines(DescribeProperties(doc));
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    const std::string value = line.substr(eq + 3);
    const size_t digits = value.find_first_not_of("-0123456789");
    if (!value.empty() && value != "-" && digits == std::string::npos) paths.push_back(line.substr(0, eq));
  }
  return paths;
}

class ExtremeSettings : public ::testing::TestWithParam<std::string> {};

TEST_P(ExtremeSettings, EveryWholeNumberAtTheLimitDrawsOrIsRefusedNamingIt) {
  ChartDocument probe = MadeChart(GetParam());
  const std::vector<std::string> paths = WholeNumberPaths(probe);
  ASSERT_GT(paths.size(), 40u);
  for (const std::string& path : paths) {
    for (const char* value : kValues) {
      SCOPED_TRACE(path + "=" + value);
      ChartDocument doc = MadeChart(GetParam());
      try {
        ApplySetting(doc, path + "=" + value);
      } catch (const UsageError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        continue;
      }
      TBitmap picture(240, 180);
      try {
        doc.chart->DrawTo(*picture.Canvas());
      } catch (const Exception& e) {
        // A drawing refused for the value says which property holds it.
        EXPECT_NE(e.Message().find(path.substr(path.rfind('.') + 1)), std::string::npos) << e.Message();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ChartTypes, ExtremeSettings, ::testing::ValuesIn(ChartTypeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace vrx::cli
