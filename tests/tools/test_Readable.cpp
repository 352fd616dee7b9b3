// Charts that `vrxchart render` makes from a table, checked on their pixels: the legend of 17
// and of 60 series, and of a pie of 60 countries whose small slices make one "Other" entry, in
// every placement, at 800 x 600 and 400 x 300, stays whole inside the picture, keeps clear of
// the plot, and shows every entry or the ones that fit and "+N more" for the rest. The legend's
// background and the plot's edge are given colours of their own so that the picture tells where
// each lies; the layout does not depend on colours.
// Every picture is written to the build's test-output/cli/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "ChartInput.h"
#include "charttypes/VRXChartCTCircular.h"
#include "CliRun.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Font.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "support/TextReader.h"

namespace vrx::cli {
namespace {

constexpr TColor kLegendFill = 0x00D0F0FF;
constexpr TColor kPlotEdge = 0x00563412;

TColor At(const TBitmap& bmp, int x, int y) {
  const uint8_t* p = bmp.ScanLine(y) + static_cast<ptrdiff_t>(x) * bmp.BytesPerPixel();
  return static_cast<TColor>(p[2] | (p[1] << 8) | (p[0] << 16));
}

// The smallest rectangle holding every pixel of colour `c`; empty when there is none.
TRect Extent(const TBitmap& bmp, TColor c) {
  TRect r{bmp.Width(), bmp.Height(), 0, 0};
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (At(bmp, x, y) == c) r = Rect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                                       std::max(r.Bottom, y + 1));
  return r;
}

bool Empty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
TRect Grow(const TRect& r, int by) { return Rect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by); }
bool Meet(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The squares of the entries inside the legend's fill: connected pieces of any colour but the
// fill's and the text's black.
int CountSquares(const TBitmap& bmp, const TRect& inner) {
  const int w = inner.Right - inner.Left;
  std::vector<char> seen(static_cast<size_t>(w) * (inner.Bottom - inner.Top), 0);
  auto square = [&](int x, int y) {
    const TColor c = At(bmp, x, y);
    return c != kLegendFill && c != clBlack;
  };
  int count = 0;
  std::vector<TPoint> stack;
  for (int y = inner.Top; y < inner.Bottom; ++y)
    for (int x = inner.Left; x < inner.Right; ++x) {
      char& s = seen[static_cast<size_t>(y - inner.Top) * w + (x - inner.Left)];
      if (s || !square(x, y)) continue;
      ++count;
      s = 1;
      stack.push_back(TPoint{x, y});
      while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        for (const TPoint d : {TPoint{1, 0}, TPoint{-1, 0}, TPoint{0, 1}, TPoint{0, -1}}) {
          const int nx = p.X + d.X, ny = p.Y + d.Y;
          if (nx < inner.Left || ny < inner.Top || nx >= inner.Right || ny >= inner.Bottom) continue;
          char& n = seen[static_cast<size_t>(ny - inner.Top) * w + (nx - inner.Left)];
          if (n || !square(nx, ny)) continue;
          n = 1;
          stack.push_back(TPoint{nx, ny});
        }
      }
    }
  return count;
}

// N of a "+N more" entry, read at the legend font's sizes from 8 points down to the floor of 6.
std::optional<int> ReadMore(const TBitmap& bmp, const TRect& inner) {
  for (int points = 8; points >= 6; --points) {
    TFont font;
    font.SetSize(points);
    const test::TextReader reader(font, "+0123456789 more");
    for (const test::TextReader::Text& t : reader.Read(bmp, inner, clBlack).texts) {
      std::smatch m;
      if (std::regex_match(t.text, m, std::regex(R"(\+(\d+) more)"))) return std::stoi(m[1]);
    }
  }
  return std::nullopt;
}

struct Table {
  const char* name;
  const char* file;  // under tests/data/realshapes
  const char* type;
  int entries;          // the legend's entries when all are shown
  const char* setting;  // one more --set, or null
  bool other;           // the last entry is the pie's "Other"
};
// The pie lists the 10 countries of 2 % or more and one "Other"; without Other, all 60.
const Table kTables[] = {{"generation", "generation", "line", 17, nullptr, false},
                         {"countries", "countries", "pie", 60, "ChartType.OtherShare=0", false},
                         {"countriesOther", "countries", "pie", 11, nullptr, true}};
const char* const kPlacements[] = {"laTop",    "laTopLeft",    "laTopRight", "laBottom",
                                   "laBottomLeft", "laBottomRight", "laLeft",     "laRight"};
const char* const kSizes[] = {"800x600", "400x300"};

class LegendPicture : public RunCli {
 protected:
  // Renders `csv` as `vrxchart render` does, the legend placed as given (and `setting`, where
  // given, applied), and checks the picture; `other`: the last of the `entries` is "Other".
  void CheckLegend(const std::string& csv, const std::string& type, int entries, const std::string& placement,
                   const std::string& size, const char* setting = nullptr, bool other = false);
};

void LegendPicture::CheckLegend(const std::string& csv, const std::string& type, int entries,
                                const std::string& placement, const std::string& size, const char* setting,
                                bool other) {
  const std::string png = Path("chart.png");
  std::vector<std::string> args{"render", csv, "-o", png, "--type", type, "--size", size,
                                "--set", "Legend.Alignment=" + placement,
                                "--set", "Legend.Background.Style=cbsSolid",
                                "--set", "Legend.Background.SolidColor=$00D0F0FF",
                                "--set", "ChartArea.Edge.Color=$00563412"};
  if (setting != nullptr) args.insert(args.end(), {"--set", setting});
  ASSERT_EQ(Run(args), 0) << err_.str();
  TPngImage image;
  image.LoadFromFile(png);
  TBitmap bmp(image.Bitmap());
  bmp.SetPixelFormat(pf24bit);

  // The fill lies inside the frame, and the frame inside the picture.
  const TRect inner = Extent(bmp, kLegendFill);
  ASSERT_FALSE(Empty(inner));
  const TRect box = Grow(inner, 1);
  ASSERT_GE(box.Left, 0);
  ASSERT_GE(box.Top, 0);
  ASSERT_LE(box.Right, bmp.Width());
  ASSERT_LE(box.Bottom, bmp.Height());
  EXPECT_EQ(At(bmp, box.Left, box.Top), clBlack);
  EXPECT_EQ(At(bmp, box.Right - 1, box.Bottom - 1), clBlack);

  // Not even touching the plot's edge: where the legend covered part of the plot, the edge
  // would end at the legend, or run around it.
  const TRect plot = Extent(bmp, kPlotEdge);
  ASSERT_FALSE(Empty(plot));
  EXPECT_FALSE(Meet(box, Grow(plot, 1))) << "legend " << box.Left << "," << box.Top << "-" << box.Right << ","
                                         << box.Bottom << " plot " << plot.Left << "," << plot.Top << "-"
                                         << plot.Right << "," << plot.Bottom;
  // The plot keeps most of the room across the legend's band.
  if (placement == "laLeft" || placement == "laRight") {
    EXPECT_GE(2 * (plot.Right - plot.Left), bmp.Width());
  } else {
    EXPECT_GE(5 * (plot.Bottom - plot.Top), 2 * bmp.Height());
  }

  // Every entry is shown, or is counted in the last one.
  const int squares = CountSquares(bmp, inner);
  const std::optional<int> more = ReadMore(bmp, inner);
  EXPECT_EQ(squares + more.value_or(0), entries) << squares << " squares, +" << more.value_or(0) << " more";
  if (entries <= 17 && size == "800x600") {
    EXPECT_FALSE(more) << "+" << more.value_or(0) << " more";
  }
  // The "Other" entry wraps with the rest: shown in its grey unless counted in "+N more".
  if (other && !more) {
    bool grey = false;
    for (int y = inner.Top; y < inner.Bottom && !grey; ++y)
      for (int x = inner.Left; x < inner.Right && !grey; ++x)
        grey = At(bmp, x, y) == TVRXChartCTCircular::kOtherColour;
    EXPECT_TRUE(grey) << "no square of Other's grey in the legend";
  }
}

class ReadableLegend : public LegendPicture,
                       public ::testing::WithParamInterface<std::tuple<Table, const char*, const char*>> {};

TEST_P(ReadableLegend, StaysInsideThePictureAndOffThePlot) {
  const auto& [table, placement, size] = GetParam();
  CheckLegend(test::DataPath(std::string("realshapes/") + table.file + ".csv"), table.type, table.entries,
              placement, size, table.setting, table.other);
}

INSTANTIATE_TEST_SUITE_P(
    SeriesPlacementsSizes, ReadableLegend,
    ::testing::Combine(::testing::ValuesIn(kTables), ::testing::ValuesIn(kPlacements), ::testing::ValuesIn(kSizes)),
    [](const ::testing::TestParamInfo<std::tuple<Table, const char*, const char*>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param) + "_" +
             std::get<2>(info.param);
    });

TEST_F(LegendPicture, AThousandSeriesShowWhatFitsAndCountTheRest) {
  std::string csv = "day";
  for (int i = 1; i <= 1000; ++i) csv += ",series " + std::to_string(i);
  csv += "\n";
  for (int day = 1; day <= 3; ++day) {
    csv += std::to_string(day);
    for (int i = 1; i <= 1000; ++i) csv += "," + std::to_string((i * 7 + day) % 50);
    csv += "\n";
  }
  const std::string file = Write("thousand.csv", csv);
  for (const char* placement : {"laTop", "laRight"})
    for (const char* size : {"800x600", "400x300"}) {
      SCOPED_TRACE(std::string(placement) + " " + size);
      CheckLegend(file, "column", 1000, placement, size);
    }
}

// A chart made from a table wraps its legend, and --set still has the last word; a form's look
// is its own.
TEST_F(RunCli, OnlyAChartMadeFromATableWrapsItsLegend) {
  auto wraps = [&](const std::string& xml) {
    std::ifstream in(xml);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("<Wrap value=\"true\"") != std::string::npos;
  };
  ASSERT_EQ(Run({"state", csv_, "-o", Path("made.xml")}), 0) << err_.str();
  EXPECT_TRUE(wraps(Path("made.xml")));
  ASSERT_EQ(Run({"state", csv_, "-o", Path("unwrapped.xml"), "--set", "Legend.Wrap=False"}), 0) << err_.str();
  EXPECT_FALSE(wraps(Path("unwrapped.xml")));
  ASSERT_EQ(Run({"properties", csv_}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Legend.Wrap = True\n"), std::string::npos) << out_.str();

  const std::string form = Write("chart.vfm", WriteComponentToText(*LoadChartInput(csv_).root));
  ASSERT_EQ(Run({"state", form, "-o", Path("form.xml")}), 0) << err_.str();
  EXPECT_FALSE(wraps(Path("form.xml")));
  ASSERT_EQ(Run({"properties", form}), 0) << err_.str();
  EXPECT_NE(out_.str().find("Legend.Wrap = False\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vrx::cli
