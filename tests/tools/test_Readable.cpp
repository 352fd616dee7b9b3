// What the program turns on for a chart it makes from a table (MakeReadable), chart type by
// chart type, and that --set still reaches each setting.
#include <gtest/gtest.h>

#include <string>

#include "ChartInput.h"
#include "CliRun.h"
#include "framework/streaming/FormStream.h"

namespace vrx::cli {
namespace {

bool Lists(const std::string& listing, const std::string& line) {
  return listing.find(line + "\n") != std::string::npos;
}

TEST_F(RunCli, PiesAndDoughnutsFromATableReadWell) {
  for (const std::string& type : ChartTypeNames()) {
    ASSERT_EQ(Run({"properties", csv_, "--type", type}), 0) << type << ": " << err_.str();
    const std::string listing = out_.str();
    if (type == "pie" || type == "doughnut") {
      EXPECT_TRUE(Lists(listing, "ChartType.LabelContent = plcNameShare")) << type << "\n" << listing;
      EXPECT_TRUE(Lists(listing, "ChartType.LabelLayout = pllAvoidOverlaps")) << type;
      EXPECT_TRUE(Lists(listing, "ChartType.OtherShare = 2.0")) << type;
      EXPECT_TRUE(Lists(listing, "ChartType.ShareDecimals = 0")) << type;
    } else {
      EXPECT_EQ(listing.find("LabelLayout"), std::string::npos) << type;
    }
  }
}

TEST_F(RunCli, SetReachesEveryPieSetting) {
  ASSERT_EQ(Run({"state", csv_, "-o", Path("look.xml"), "--type", "doughnut", "--set", "ChartType.OtherShare=5.5",
                 "--set", "ChartType.LabelContent=plcShare", "--set", "ChartType.ShareDecimals=2", "--set",
                 "ChartType.LabelLayout=pllAtSlice"}),
            0)
      << err_.str();
  // The state document carries them to another chart.
  ChartDocument looked = LoadChartInput(csv_);
  ApplyState(looked, Path("look.xml"));
  const std::string listing = DescribeProperties(looked);
  for (const char* line : {"ChartType.OtherShare = 5.5", "ChartType.LabelContent = plcShare",
                           "ChartType.ShareDecimals = 2", "ChartType.LabelLayout = pllAtSlice"})
    EXPECT_TRUE(Lists(listing, line)) << line << "\n" << listing;
}

// A form file keeps the look it was saved with.
TEST_F(RunCli, AFormKeepsItsOwnPieSettings) {
  ChartDocument made = LoadChartInput(csv_);
  SetChartType(made, "pie");
  const std::string vfm = Write("pie.vfm", WriteComponentToText(*made.root));
  ASSERT_EQ(Run({"properties", vfm}), 0) << err_.str();
  EXPECT_TRUE(Lists(out_.str(), "ChartType.LabelLayout = pllAtSlice")) << out_.str();
  EXPECT_TRUE(Lists(out_.str(), "ChartType.OtherShare = 0.0"));
}

}  // namespace
}  // namespace vrx::cli
