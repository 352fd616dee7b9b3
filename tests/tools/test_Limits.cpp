// Inputs at the ends of what is accepted: values of any finite size, and the work the drawing
// and reading does for them kept within bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "ChartInput.h"
#include "ChartTable.h"
#include "CliRun.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTypeContract.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/PngImage.h"

namespace vrx::cli {
namespace {

const char* const kHugeValues[] = {"9.3e18", "1e19", "1e300", "-1e300", "1.7e308"};
const char* const kAxisTypes[] = {"line",     "column", "bar",    "area",    "spline",
                                  "column3d", "bar3d",  "area3d", "spline3d"};

std::string HugeTable(const std::string& value) { return "k,a,b\nc1," + value + ",1\nc2,2,3\n"; }

}  // namespace

// Every chart with axes draws a value the CSV reader accepts, however large, with the
// program's look and with the library's plain one.
TEST_F(RunCli, ValuesOfAnyFiniteSizeDrawWithAScale) {
  for (const char* value : kHugeValues) {
    const std::string csv = Write("huge.csv", HugeTable(value));
    for (const char* type : kAxisTypes) {
      for (const bool plain : {false, true}) {
        std::vector<std::string> args = {"render", csv,       "-o",     Path("huge.png"),
                                         "--size", "400x300", "--type", type};
        if (plain) args.push_back("--plain");
        ASSERT_EQ(Run(args), 0) << value << " " << type << " " << plain << ": " << err_.str();
        TPngImage png;
        png.LoadFromFile(Path("huge.png"));
        EXPECT_EQ(png.Width(), 400) << value << " " << type;
      }
      // The scale the drawing reads: a few finite ticks, the data inside it.
      ChartDocument doc = BuildChart(ParseCsv(HugeTable(value), "huge.csv"));
      SetChartType(doc, type);
      TBitmap picture(400, 300);
      doc.chart->DrawTo(*picture.Canvas());
      const TVRXChartArea& area = *doc.chart->ChartArea();
      const TVRXValueScale scale =
          TVRXValueScale(*area.YAxis(), 250, area.ChartType()->ValueAxisUse()).Along(250);
      const TVRXValueTicks ticks = scale.Ticks(false);
      ASSERT_TRUE(ticks.Any()) << value << " " << type;
      EXPECT_LE(ticks.Count(), 40) << value << " " << type;
      for (int k = 0; k <= ticks.Count(); ++k)
        EXPECT_TRUE(std::isfinite(ticks.Value(k))) << value << " " << type;
      const int at = scale.Pos(std::stod(value));
      EXPECT_GE(at, 0) << value << " " << type;
      EXPECT_LE(at, 250) << value << " " << type;
    }
  }
}

// Margins, indents and spaces below 0 are taken as 0 when set (the value set is never drawn),
// and no value of them makes a drawing allocate a bitmap larger than its picture.
TEST(Limits, MarginsAndIndentsOfAnySizeDrawWithinThePicture) {
  const char* const properties[] = {
      "ChartArea.MarginLeft",       "ChartArea.MarginTop",         "ChartArea.MarginRight",
      "ChartArea.MarginBottom",     "ChartArea.InnerIndentLeft",   "ChartArea.InnerIndentTop",
      "ChartArea.InnerIndentRight", "ChartArea.InnerIndentBottom", "Legend.MarginEdge",
      "Legend.MarginChart",         "Legend.SpaceBtwLines",        "Legend.IconSize",
      "Legend.SpaceAfterIcon",      "Legend.InnerIndentLeft",      "Legend.InnerIndentTop",
      "Legend.InnerIndentRight",    "Legend.InnerIndentBottom",    "TitleBox.MarginEdge",
      "TitleBox.MarginChart",       "TitleBox.IconMargin",         "TitleBox.InnerIndentLeft",
      "TitleBox.InnerIndentTop",    "TitleBox.InnerIndentRight",   "TitleBox.InnerIndentBottom",
  };
  const char* const values[] = {"-100000", "-2147483648", "-1", "100000", "2147483647"};
  constexpr int kWidth = 800, kHeight = 600;
  for (const char* property : properties) {
    for (const char* value : values) {
      for (const char* type : {"column", "bar3d", "pie"}) {
        ChartDocument doc = BuildChart(ParseCsv("k,a,b\nc1,5,1\nc2,2,3\n", "t.csv"));
        SetChartType(doc, type);
        ApplySetting(doc, std::string(property) + "=" + value);
        if (value[0] == '-') {
          EXPECT_NE(DescribeProperties(doc).find(std::string(property) + " = 0\n"), std::string::npos)
              << property << "=" << value;
        }
        TBitmap picture(kWidth, kHeight);
        TBitmap::ResetLargestAllocation();
        doc.chart->DrawTo(*picture.Canvas());
        EXPECT_LE(TBitmap::LargestAllocation(), int64_t{kWidth} * kHeight)
            << property << "=" << value << " " << type;
      }
    }
  }
}

// A state document's negative margins and indents load as 0, as --set takes them.
TEST_F(RunCli, NegativeMarginsAndIndentsOfAStateDocumentLoadAsZero) {
  ChartDocument made = BuildChart(ParseCsv("k,a\nc1,5\n", "t.csv"));
  WriteState(made, Path("look.xml"));
  std::ifstream in(Path("look.xml"));
  std::stringstream text;
  text << in.rdbuf();
  std::string look = text.str();
  size_t edits = 0;
  for (const char* name : {"<MarginLeft value=\"", "<InnerIndentBottom value=\"", "<MarginEdge value=\""}) {
    for (size_t at = look.find(name); at != std::string::npos; at = look.find(name, at + 1)) {
      look.insert(at + std::string(name).size(), "-1000");
      ++edits;
    }
  }
  ASSERT_GE(edits, 5u);  // the area's margin and indent, the legend's and the title box's
  Write("negative.xml", look);
  ChartDocument doc = BuildChart(ParseCsv("k,a\nc1,5\n", "t.csv"));
  ApplyState(doc, Path("negative.xml"));
  const std::string listed = DescribeProperties(doc);
  for (const char* path : {"ChartArea.MarginLeft", "ChartArea.InnerIndentBottom", "Legend.InnerIndentBottom",
                           "Legend.MarginEdge", "TitleBox.InnerIndentBottom", "TitleBox.MarginEdge"})
    EXPECT_NE(listed.find(std::string(path) + " = 0\n"), std::string::npos) << path;
}

// Input is refused beyond the input limit, naming the file and the limit: a regular file by its
// size before it is read, a pipe as soon as the limit is passed; a device that never ends
// (/dev/zero) is no file at all and refused before any byte is read, whatever the limit.
TEST_F(RunCli, InputBeyondTheLimitIsRefusedNamingTheFileAndTheLimit) {
  const std::string small = Write("small.csv", std::string(2048, 'x'));
  const std::string pipe = Path("pipe.csv");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The writer fills less than a pipe's buffer, so it ends whether or not all is read.
  std::thread writer([&pipe] { std::ofstream(pipe, std::ios::binary) << std::string(2048, 'x'); });
  struct Case {
    std::string file;
    size_t limit;
    std::string message;
  } cases[] = {
      {small, 1024, small + ": the file has 2048 bytes, more than the input limit of 1024 bytes"},
      {pipe, 1024, pipe + ": more than the input limit of 1024 bytes to read"},
      {"/dev/zero", kMaxInputBytes,
       "/dev/zero: not a regular file (a character device): give a file or a pipe"},
  };
  for (const Case& c : cases) {
    try {
      ReadWholeFile(c.file, c.limit);
      ADD_FAILURE() << c.file << " was read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  writer.join();
  EXPECT_EQ(ReadWholeFile(small, 2048).size(), 2048u);
  // The program names the device and fails without reading it.
  EXPECT_EQ(Run({"render", "/dev/zero", "-o", Path("zero.png")}), 1);
  EXPECT_NE(err_.str().find("/dev/zero: not a regular file"), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(Path("zero.png")));
  // The program's own limit, on a sparse file that takes no room on the disk.
  const std::string huge = Path("huge.csv");
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, kMaxInputBytes + 1);
  EXPECT_EQ(Run({"render", huge, "-o", Path("huge.png")}), 1);
  EXPECT_NE(err_.str().find(huge + ": the file has 1073741825 bytes, more than the input limit of 1024 MiB"),
            std::string::npos)
      << err_.str();
  std::filesystem::remove(huge);
}

}  // namespace vrx::cli
