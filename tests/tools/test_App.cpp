// The program's subcommands working together, run in-process: a look saved by `state` draws
// what `render` draws, the table's layout follows the chart type wherever it came from, pies
// with nothing to draw are refused, and a table's many points draw without markers and labels.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "ChartInput.h"
#include "CliRun.h"
#include "Options.h"
#include "Readable.h"
#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

// Empty when both PNG files hold the same pixels, else what differs.
std::string PixelDifference(const std::string& a, const std::string& b) {
  TPngImage pa, pb;
  pa.LoadFromFile(a);
  pb.LoadFromFile(b);
  TBitmap ba(pa.Bitmap()), bb(pb.Bitmap());
  ba.SetPixelFormat(pf24bit);
  bb.SetPixelFormat(pf24bit);
  if (ba.Width() != bb.Width() || ba.Height() != bb.Height()) {
    return "sizes differ: " + std::to_string(ba.Width()) + "x" + std::to_string(ba.Height()) + " and " +
           std::to_string(bb.Width()) + "x" + std::to_string(bb.Height());
  }
  long differing = 0;
  for (int y = 0; y < ba.Height(); ++y) {
    const uint8_t* ra = ba.ScanLine(y);
    const uint8_t* rb = bb.ScanLine(y);
    for (int x = 0; x < ba.Width() * 3; x += 3)
      differing += ra[x] != rb[x] || ra[x + 1] != rb[x + 1] || ra[x + 2] != rb[x + 2];
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ between " + a + " and " + b;
}

std::vector<std::string> ExampleCsvFiles() {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(VRX_EXAMPLES_DIR)) {
    if (e.path().extension() == ".csv") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A chart type and an example table.
class RoundTrip : public RunCli,
                  public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

// What a state document keeps is all a chart made from the same table needs: drawn from it,
// the chart is the one `render --type` draws.
TEST_P(RoundTrip, StateDocumentDrawsWhatRenderDraws) {
  const auto& [type, csv] = GetParam();
  ASSERT_EQ(Run({"render", csv, "-o", Path("direct.png"), "--type", type}), 0) << err_.str();
  ASSERT_EQ(Run({"state", csv, "-o", Path("look.xml"), "--type", type}), 0) << err_.str();
  ASSERT_EQ(Run({"render", csv, "-o", Path("from-state.png"), "--state", Path("look.xml")}), 0) << err_.str();
  EXPECT_EQ(PixelDifference(Path("direct.png"), Path("from-state.png")), "");
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndExample, RoundTrip,
                         ::testing::Combine(::testing::ValuesIn(ChartTypeNames()),
                                            ::testing::ValuesIn(ExampleCsvFiles())),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
                           return std::get<0>(info.param) + "_" +
                                  fs::path(std::get<1>(info.param)).stem().string();
                         });

// A pie's look, from a state document or from a form file, lays a many-row table out a slice
// per row, as --type pie does (a series per column would give one ring per category).
TEST_F(RunCli, LayoutFollowsTheChartTypeOfTheLook) {
  const std::string csv =
      Write("rows.csv", "Browser,Share,Other\nAlpha,31,1\nBeta,22,2\nGamma,14,3\nDelta,11,4\n");
  for (const char* type : {"pie", "doughnut"}) {
    ASSERT_EQ(Run({"render", csv, "-o", Path("direct.png"), "--type", type, "--size", "320x240"}), 0)
        << err_.str();
    ASSERT_EQ(Run({"state", csv, "-o", Path("look.xml"), "--type", type}), 0) << err_.str();
    // A form of a chart of that type, dressed as render dresses a chart made from a table; only
    // its look is taken, so its own series do not matter.
    ChartDocument form = LoadChartInput(csv);
    SetChartType(form, type);
    MakeReadable(form);
    const std::string vfm = Write("look.vfm", WriteComponentToText(*form.root));
    for (const std::string& look : {Path("look.xml"), vfm}) {
      ASSERT_EQ(Run({"render", csv, "-o", Path("looked.png"), "--state", look, "--size", "320x240"}), 0)
          << type << " " << look << ": " << err_.str();
      EXPECT_EQ(PixelDifference(Path("direct.png"), Path("looked.png")), "") << type << " " << look;
    }
  }
}

// The pie and the doughnut draw only values above 0: with none the plot would be empty, which
// is refused naming the file; negative values left out are named, and the picture is drawn.
TEST_F(RunCli, SliceValuesThatDrawNothingAreReported) {
  struct Case {
    const char* csv;
    int status;
    const char* message;  // on stderr after "vrxchart: " and the file
  };
  const Case cases[] = {
      {"S,V\nA,0\nB,0\n", 1, "no positive values to draw"},
      {"S,V\nA,-1\nB,-2.5\n", 1, "no positive values to draw"},
      {"S,V\nA,\nB,\n", 1, "no positive values to draw"},
      {"S,V\n", 1, "no positive values to draw"},
      {"S,V\nA,3\nB,-2\nC,0\nD,-1.5\n", 0, "negative values are left out of the %s: B (-2), D (-1.5)"},
  };
  for (const char* type : {"pie", "doughnut"}) {
    for (const Case& c : cases) {
      const std::string csv = Write("values.csv", c.csv);
      EXPECT_EQ(Run({"render", csv, "-o", Path("out.png"), "--type", type, "--size", "200x150"}), c.status)
          << type << " " << c.csv << ": " << err_.str();
      std::string message = c.message;
      if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, type);
      EXPECT_NE(err_.str().find(csv + ": " + message), std::string::npos)
          << type << " " << c.csv << ": " << err_.str();
      EXPECT_EQ(fs::exists(Path("out.png")), c.status == 0) << type << " " << c.csv;
      fs::remove(Path("out.png"));
    }
  }
  // The column chart draws negative values: no word about them.
  ASSERT_EQ(Run({"render", Write("neg.csv", "S,V\nA,-1\n"), "-o", Path("out.png"), "--type", "column"}), 0);
  EXPECT_EQ(err_.str(), "");
}

// A chart made from a table thins its category labels and turns them where that keeps more;
// a form file keeps its own settings, and --set reaches both.
TEST_F(RunCli, ChartsFromTablesKeepTheirCategoryLabelsApart) {
  ASSERT_EQ(Run({"properties", csv_}), 0) << err_.str();
  EXPECT_NE(out_.str().find("\nChartArea.XAxis.LabelThinning = True\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("\nChartArea.XAxis.LabelAngle = laAuto\n"), std::string::npos);

  ChartDocument made = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
  const std::string vfm = Write("plain.vfm", WriteComponentToText(*made.root));
  ASSERT_EQ(Run({"properties", vfm}), 0) << err_.str();
  EXPECT_NE(out_.str().find("\nChartArea.XAxis.LabelThinning = False\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("\nChartArea.XAxis.LabelAngle = la0\n"), std::string::npos);

  ASSERT_EQ(Run({"state", csv_, "-o", Path("look.xml"), "--set", "ChartArea.XAxis.LabelAngle=la45"}), 0)
      << err_.str();
  ChartDocument doc = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
  ApplyState(doc, Path("look.xml"));
  const TVRXChartXAxis& xAxis = *doc.chart->ChartArea()->XAxis();
  EXPECT_TRUE(xAxis.LabelThinning());
  EXPECT_EQ(xAxis.LabelAngle(), la45);
}

// A chart made from a table labels date names as dates; --set reaches the switch, and a
// form file keeps its own setting.
TEST_F(RunCli, ChartsOfTablesReadDateCategories) {
  const std::string csv = Write("months.csv", "Month,Sales\n2023-01,3\n2023-02,4\n");
  const std::string on = "\nChartArea.XAxis.DateCategories = True\n";
  ASSERT_EQ(Run({"properties", csv}), 0) << err_.str();
  EXPECT_NE(out_.str().find(on), std::string::npos);
  const auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(Run({"state", csv, "-o", Path("on.xml")}), 0) << err_.str();
  EXPECT_NE(read(Path("on.xml")).find("<DateCategories value=\"true\""), std::string::npos);
  ASSERT_EQ(Run({"state", csv, "-o", Path("off.xml"), "--set", "ChartArea.XAxis.DateCategories=False"}), 0)
      << err_.str();
  EXPECT_EQ(read(Path("off.xml")).find("DateCategories"), std::string::npos);

  const std::string vfm = Write("chart.vfm", WriteComponentToText(*LoadChartInput(csv).root));
  ASSERT_EQ(Run({"properties", vfm}), 0) << err_.str();
  EXPECT_NE(out_.str().find("\nChartArea.XAxis.DateCategories = False\n"), std::string::npos);
}

// A chart made from a table leaves out the markers and value labels of points that stand closer
// than 16 pixels (741 days on an 800-pixel picture), and keeps those of ten points; the
// switch's 0 (the library's default) draws them at any density.
TEST_F(RunCli, TablesOfManyPointsDrawWithoutMarkersAndValueLabels) {
  struct Kind {
    const char* type;
    const char* labelSwitch;
  };
  const Kind kinds[] = {{"line", "ShowLabels"},
                        {"area", "ShowAreaLabels"},
                        {"column", "ShowColumnsLabels"},
                        {"bar3d", "ShowColumnsLabels"}};
  std::string ten = "Day,Riders\n";
  for (int i = 0; i < 10; ++i) ten += "d" + std::to_string(i) + "," + std::to_string(40 + i * i % 7) + "\n";
  const std::string sparse = Write("ten.csv", ten);
  const std::string dense = test::DataPath("realshapes/daily.csv");
  for (const Kind& k : kinds) {
    const std::string type = k.type;
    auto render = [&](const std::string& csv, const std::string& png, std::vector<std::string> settings) {
      std::vector<std::string> args = {"render", csv, "-o", Path(png), "--type", type};
      for (const std::string& s : settings) args.insert(args.end(), {"--set", s});
      ASSERT_EQ(Run(args), 0) << type << ": " << err_.str();
    };
    const std::string markers = "ChartArea.ShowMarkers=True", always = "ChartType.AutoHideDensity=0";
    // So many points have no value labels to begin with; they are asked for here, so that the
    // density is what leaves them out.
    const std::string labels = std::string("ChartType.") + k.labelSwitch + "=True";
    render(dense, "dense.png", {markers, labels});
    render(dense, "dense-bare.png",
           {"ChartArea.ShowMarkers=False", std::string("ChartType.") + k.labelSwitch + "=False"});
    render(dense, "dense-always.png", {markers, labels, always});
    EXPECT_EQ(PixelDifference(Path("dense.png"), Path("dense-bare.png")), "") << type;
    EXPECT_NE(PixelDifference(Path("dense.png"), Path("dense-always.png")), "") << type;
    render(sparse, "sparse.png", {markers});
    render(sparse, "sparse-always.png", {markers, always});
    EXPECT_EQ(PixelDifference(Path("sparse.png"), Path("sparse-always.png")), "") << type;
  }
}

}  // namespace
}  // namespace vrx::cli
