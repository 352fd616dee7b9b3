// What the program turns on for a pie or a doughnut it makes from a table (MakeReadable), that
// the other chart types get none of it, and that --set still reaches each setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "CliRun.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Font.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "support/TextReader.h"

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

// The legend picture lists what the pie draws, as the whole chart's legend does: the countries
// of 2 % or more, then "Other".
TEST_F(RunCli, ThePiesLegendPictureEndsInOther) {
  const std::string png = Path("legend.png");
  ASSERT_EQ(Run({"render", test::DataPath("realshapes/countries.csv"), "-o", png, "--type", "pie", "--part",
                 "legend"}),
            0)
      << err_.str();
  TPngImage image;
  image.LoadFromFile(png);
  TBitmap bmp(image.Bitmap());
  bmp.SetPixelFormat(pf24bit);
  TFont font;
  font.SetSize(8);
  const test::TextReader reader(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ");
  // One row: the entries' order is their texts' from left to right.
  std::vector<test::TextReader::Text> texts =
      reader.Read(bmp, Rect(0, 0, bmp.Width(), bmp.Height()), clBlack).texts;
  std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  std::vector<std::string> names;
  for (const test::TextReader::Text& t : texts) names.push_back(t.text);
  const std::vector<std::string> expected{"China",   "India",  "United States", "Indonesia",
                                          "Pakistan", "Nigeria", "Brazil",       "Bangladesh",
                                          "Russia",   "Mexico",  "Other"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace vrx::cli
