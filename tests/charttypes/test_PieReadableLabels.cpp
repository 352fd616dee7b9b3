// Readable pies and doughnuts on their pixels: whole charts drawn with the overlap-free layout
// (name-and-share labels, an "Other" slice where asked), the label boxes found in the picture
// by their frame's colour and their texts read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/PieTestScene.h"
#include "charttypes/VRXChartCTDoughnut.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "framework/core/SysUtils.h"
#include "support/TextReader.h"

namespace vrx {
namespace {

// The label boxes' frame: no slice, legend or title has this colour.
constexpr TColor kFrame = static_cast<TColor>(0x3A0BC7);

// One slice before any layout: its label name and its raw value. Shares are worked out from the
// total, so the values need not add up to 100.
struct Slice {
  std::string name;
  double value;
};

// Reads the slices from the test data, one per line as name, comma, value. The first comma ends
// the name, so a name can't contain one; a line without a comma is skipped. std::stod throws if
// the value doesn't start with a number, and a file that doesn't open gives an empty list.
std::vector<Slice> Countries() {
  std::ifstream in(test::DataPath("realshapes/countries.csv"));
  std::vector<Slice> out;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const size_t comma = line.find(',');
    if (comma != std::string::npos) out.push_back({line.substr(0, comma), std::stod(line.substr(comma + 1))});
  }
  return out;
}

// One slice of 500 beside 99 of 1: of the total 599, Large takes about 83.5 % and each small one
// about 0.17 %. The number in each small name keeps the names distinct, which the check for a
// label shown twice relies on.
std::vector<Slice> Tiny() {
  std::vector<Slice> out{{"Large", 500}};
  for (int i = 0; i < 99; ++i) out.push_back({"Small " + std::to_string(i), 1});
  return out;
}

struct Case {
  // Used both as the test's name suffix and in the saved picture's file name, so it keeps to
  // letters, digits and underscores.
  const char* name;
  // A plain function pointer: the lambdas in the case lists convert to it only because they
  // capture nothing.
  std::vector<Slice> (*slices)();
  int width, height;
  bool doughnut;
  // In percent of the total: 2 merges the slices below 2 %, and the cases with 0 expect no
  // merging.
  double otherShare;
  // Labels that must show at least (-1: every slice's): where a side's column is full, the
  // smallest slices go without.
  int minShown;
};

// A chart of the slices, drawn opaque with the readable settings; ShareDecimals 1, then
// whatever `more` sets.
struct Drawing {
  test::PieScene scene;
  std::unique_ptr<TVRXChartCTCircular> type;
  // A placeholder size; the constructor replaces the bitmap once it knows the case's width and
  // height.
  TBitmap bmp{1, 1};

  explicit Drawing(const Case& c, const std::function<void(TVRXChartCTCircular&)>& more = {}) {
    const std::vector<Slice> slices = c.slices();
    test::Rows rows;
    // Each slice becomes a row with a single value, in the order of the list, so index i below
    // means the same slice in the rows, the series and the names.
    for (const Slice& s : slices) rows.push_back({s.value});
    scene.Add(rows);
    for (size_t i = 0; i < slices.size(); ++i) scene.series[i]->SetSeriesName(slices[i].name);
    scene.FillEachRowApart();
    // Outlines in the fill's colour, as vrxchart draws them: a slice's pixels are its colour.
    for (int i = 0; i < scene.chart.SeriesObjects()->Count(); ++i) {
      TVRXChartSeriesCollectionItem* entry = scene.chart.SeriesObjects()->Items(i);
      // Copies the colour out of the fill, so this loop has to come after FillEachRowApart.
      entry->Line()->SetColor(entry->Fill()->SolidColor());
    }
    if (c.doughnut)
      type = std::make_unique<TVRXChartCTDoughnut>(nullptr);
    else
      type = std::make_unique<TVRXChartCTPie2D>(nullptr);
    // PieOtherTest compares pixels with the slice colours exactly; a see-through slice would blend
    // with what lies under it and match none of them.
    type->SetPieTransparency(255);
    type->SetLabelContent(plcNameShare);
    type->SetShareDecimals(1);
    type->SetLabelLayout(pllAvoidOverlaps);
    type->SetOtherShare(c.otherShare);
    // Runs after the defaults above, so it can override them, and before the frame and background
    // below, so every drawing keeps the frame colour that FindBoxes looks for.
    if (more) more(*type);
    TVRXChartLabel& label = *type->LabelSettings().Label();
    label.Edge()->SetColor(kFrame);
    // A solid white ground keeps slices from showing through a label, so the reader sees the text
    // on one even colour.
    label.Background()->SetStyle(cbsSolid);
    label.Background()->SetSolidColor(clWhite);
    scene.chart.SetChartType(type.get());
    bmp = TBitmap(c.width, c.height);
    scene.chart.DrawTo(*bmp.Canvas());
    test::SavePng(bmp, std::string("pie_readable_") + c.name + ".png");
  }
  // Members are destroyed in reverse order, so type goes before scene. Detaching it first keeps
  // the chart from holding a pointer to a destroyed chart type.
  ~Drawing() { scene.chart.SetChartType(nullptr); }
};

// Canvas() can't be called on a const bitmap, hence the cast; the pixel is only read.
TColor At(const TBitmap& bmp, int x, int y) { return const_cast<TBitmap&>(bmp).Canvas()->Pixel(x, y); }

// The label boxes: each 8-connected set of frame pixels must be a whole rectangle's outline
// (a box that another overlaps, touches or the picture's edge cuts is not one).
struct Boxes {
  std::vector<TRect> boxes;
  std::vector<std::string> faults;
};

// Scans row by row and flood-fills from each frame pixel not yet seen, then tests the connected
// part against its bounding rectangle. A part that fails adds a fault but still goes into boxes,
// so callers that need whole boxes must look at faults as well.
Boxes FindBoxes(const TBitmap& bmp) {
  const int w = bmp.Width(), h = bmp.Height();
  std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  Boxes out;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[static_cast<size_t>(y0) * w + x0] || At(bmp, x0, y0) != kFrame) continue;
      std::vector<TPoint> part, stack{TPoint{x0, y0}};
      // Pixels are marked when pushed, not when popped. Otherwise a pixel reached from two
      // neighbours would be stacked twice and part.size() would no longer be the pixel count
      // compared below.
      seen[static_cast<size_t>(y0) * w + x0] = 1;
      while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        part.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.X + dx, y = p.Y + dy;
            if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<size_t>(y) * w + x] ||
                At(bmp, x, y) != kFrame)
              continue;
            seen[static_cast<size_t>(y) * w + x] = 1;
            stack.push_back(TPoint{x, y});
          }
      }
      // Starts inside out, so the first pixel sets all four sides. Right and Bottom are exclusive,
      // one past the last pixel.
      TRect b{w, h, -1, -1};
      for (const TPoint& p : part) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X + 1);
        b.Bottom = std::max(b.Bottom, p.Y + 1);
      }
      // The two sums count each corner twice, hence the minus 4: a box 10 wide and 6 high has 20 +
      // 12 - 4 = 28 outline pixels.
      const int64_t outline = 2 * (int64_t{b.Right} - b.Left) + 2 * (int64_t{b.Bottom} - b.Top) - 4;
      // The count alone could match by chance, so the two loops below also check all four sides;
      // together they leave no pixel for the inside. The size limits reject solid bars: one 2 wide
      // and 5 high has 10 pixels, exactly its outline.
      bool whole = static_cast<int64_t>(part.size()) == outline && b.Right - b.Left > 2 && b.Bottom - b.Top > 2;
      for (int x = b.Left; whole && x < b.Right; ++x) whole = At(bmp, x, b.Top) == kFrame && At(bmp, x, b.Bottom - 1) == kFrame;
      for (int y = b.Top; whole && y < b.Bottom; ++y) whole = At(bmp, b.Left, y) == kFrame && At(bmp, b.Right - 1, y) == kFrame;
      if (!whole)
        out.faults.push_back("frame pixels at (" + std::to_string(b.Left) + ", " + std::to_string(b.Top) + ") - (" +
                             std::to_string(b.Right) + ", " + std::to_string(b.Bottom) + ") are not one box's outline");
      out.boxes.push_back(b);
    }
  return out;
}

class PieReadableTest : public ::testing::TestWithParam<Case> {};

TEST_P(PieReadableTest, LabelsNeverOverlapAndStayInsideThePicture) {
  const Case& c = GetParam();
  Drawing d(c);
  const Boxes found = FindBoxes(d.bmp);
  for (const std::string& f : found.faults) ADD_FAILURE() << f;
  for (size_t i = 0; i < found.boxes.size(); ++i) {
    const TRect& a = found.boxes[i];
    // The strict comparisons leave at least one free pixel between a box and each edge of the
    // picture.
    EXPECT_TRUE(a.Left > 0 && a.Top > 0 && a.Right < c.width && a.Bottom < c.height) << "box " << i;
    for (size_t j = i + 1; j < found.boxes.size(); ++j) {
      const TRect& b = found.boxes[j];
      // Crossing or touching frames already show up as faults, since their pixels join into one
      // part. This test also catches a small box lying wholly inside a larger one, where both
      // outlines are intact.
      EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
          << "boxes " << i << " and " << j;
    }
  }
  // Each box holds one label, name and share, of a slice drawn.
  const TFont& font = *d.type->LabelSettings().Label()->Font();
  const test::TextReader reader(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.% ");
  std::vector<std::string> names;
  for (const TRect& b : found.boxes) {
    const test::TextReader::Reading r = reader.Read(d.bmp, b, font.Color());
    ASSERT_EQ(r.texts.size(), 1u) << "box at (" << b.Left << ", " << b.Top << ")";
    const std::string& t = r.texts[0].text;
    // Keeps t.size() - 3 below from wrapping round, and stops the test since the lines after it
    // depend on it.
    ASSERT_GE(t.size(), 4u) << t;
    EXPECT_EQ(t.substr(t.size() - 2), " %") << t;
    // The search starts at the last character before " %", so it finds the space in front of the
    // share: in "Coal 50.0 %" it starts at index 8 and finds index 4, leaving "Coal". Spaces
    // within a name, as in "Almost all", are kept.
    names.push_back(t.substr(0, t.rfind(' ', t.size() - 3)));
  }
  std::vector<Slice> slices = c.slices();
  const int expected = c.minShown >= 0 ? c.minShown : static_cast<int>(slices.size());
  EXPECT_GE(static_cast<int>(names.size()), expected);
  // With -1 the count must match exactly; otherwise minShown is only a lower bound.
  if (c.minShown < 0) {
    EXPECT_EQ(names.size(), slices.size());
  }
  // adjacent_find only sees equal neighbours, so the names have to be sorted first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a label twice";
}

// Cases with room for every label use -1; the crowded ones give a minimum. With an Other share of
// 2, the countries come down to 11 labels: ten kept and Other.
INSTANTIATE_TEST_SUITE_P(
    Pies, PieReadableTest,
    ::testing::Values(
        Case{"countries_800x600", Countries, 800, 600, false, 0, 30},
        Case{"countries_400x300", Countries, 400, 300, false, 0, 12},
        Case{"countries_other_800x600", Countries, 800, 600, false, 2, 11},
        Case{"countries_other_400x300", Countries, 400, 300, false, 2, 11},
        Case{"one", [] { return std::vector<Slice>{{"Alone", 5}}; }, 400, 300, false, 0, -1},
        Case{"two", [] { return std::vector<Slice>{{"Most", 3}, {"Rest", 1}}; }, 400, 300, false, 0, -1},
        Case{"three", [] { return std::vector<Slice>{{"Coal", 5}, {"Gas", 3}, {"Wind", 2}}; }, 400, 300, false, 0,
             -1},
        Case{"almost_all", [] { return std::vector<Slice>{{"Almost all", 999}, {"Sliver", 0.5}, {"Crumb", 0.5}}; },
             800, 600, false, 0, -1},
        Case{"tiny", Tiny, 800, 600, false, 0, 28},
        Case{"doughnut_countries_800x600", Countries, 800, 600, true, 0, 30},
        Case{"doughnut_countries_400x300", Countries, 400, 300, true, 0, 12},
        Case{"doughnut_countries_other_400x300", Countries, 400, 300, true, 2, 11},
        Case{"doughnut_three", [] { return std::vector<Slice>{{"Coal", 5}, {"Gas", 3}, {"Wind", 2}}; }, 400, 300,
             true, 0, -1},
        Case{"doughnut_almost_all",
             [] { return std::vector<Slice>{{"Almost all", 999}, {"Sliver", 0.5}, {"Crumb", 0.5}}; }, 800, 600, true,
             0, -1},
        Case{"doughnut_tiny", Tiny, 400, 300, true, 0, 10}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// ---- The "Other" slice ----

double ShareOf(const std::string& text) { return std::stod(text.substr(text.rfind(' ', text.size() - 3) + 1)); }

// The parameter chooses the doughnut (true) or the pie (false).
class PieOtherTest : public ::testing::TestWithParam<bool> {};

// The countries below 2 % become one grey slice named "Other", drawn last; the labels read
// back name exactly the countries kept and "Other", and their shares add up to 100 %.
TEST_P(PieOtherTest, OtherMergesTheSlicesBelowTheShare) {
  const Case c{"other", Countries, 800, 600, GetParam(), 2, 11};
  Drawing d(c);
  const std::vector<Slice> slices = Countries();
  double total = 0;
  for (const Slice& s : slices) total += s.value;
  std::map<std::string, double> want;
  double other = 0;
  // The conditional picks the variable to add to. want[s.name] is evaluated only for a slice that
  // is kept, so merged slices leave no entry in the map. With a total of 200, a value of 3 is 1.5
  // % and goes to other, while a value of 4 is exactly 2 % and stays.
  for (const Slice& s : slices) (s.value / total < 0.02 ? other : want[s.name]) += s.value / total * 100;
  want["Other"] = other;
  ASSERT_EQ(want.size(), 11u);

  const TFont& font = *d.type->LabelSettings().Label()->Font();
  const test::TextReader reader(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.% ");
  std::map<std::string, double> read;
  double sum = 0;
  for (const TRect& b : FindBoxes(d.bmp).boxes) {
    const test::TextReader::Reading r = reader.Read(d.bmp, b, font.Color());
    ASSERT_EQ(r.texts.size(), 1u);
    const std::string& t = r.texts[0].text;
    // A repeated name would overwrite its entry here but still count twice in sum.
    read[t.substr(0, t.rfind(' ', t.size() - 3))] = ShareOf(t);
    sum += ShareOf(t);
  }
  // Equal sizes, together with finding each wanted name below, mean that the two sets of names are
  // the same.
  ASSERT_EQ(read.size(), want.size());
  for (const auto& [name, share] : want) {
    ASSERT_EQ(read.count(name), 1u) << name;
    // Labels show one decimal, so a printed share can be off by up to 0.05; the 1e-9 allows for
    // floating-point error at that limit.
    EXPECT_NEAR(read[name], share, 0.05 + 1e-9) << name;
  }
  // Each of the 11 labels may be off by 0.05, so the sum may be off by 0.55.
  EXPECT_NEAR(sum, 100, 0.05 * 11);

  // The grey covers Other's share of the disc (or ring) beside the slices kept.
  int grey = 0, kept = 0;
  const TColor otherColour = TVRXChartCTCircular::kOtherColour;
  std::map<TColor, bool> fills;
  // Includes the rows that were merged: if one were still drawn in its own colour, it would count
  // as kept and lower the grey's part. Only the keys matter; the map serves as a set.
  for (int r = 0; r < static_cast<int>(slices.size()); ++r) fills[test::SliceColour(static_cast<size_t>(r))] = true;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const TColor col = At(d.bmp, x, y);
      grey += col == otherColour;
      kept += fills.count(col) != 0;
    }
  // Pixels of any other colour are left out of both counts, and the tolerance is one percentage
  // point of the disc.
  EXPECT_NEAR(static_cast<double>(grey) / (grey + kept), other / 100, 0.01);
  // The legend follows: the rows kept, then Other.
  const TVRXLegendEntries entries = d.type->LegendEntries(d.scene.Data());
  // Must hold before front() and back() are used, which are undefined on an empty list.
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries.front().name, "China");
  EXPECT_EQ(entries.back().name, "Other");
  EXPECT_EQ(entries.back().fill->SolidColor(), otherColour);
}

INSTANTIATE_TEST_SUITE_P(PieAndDoughnut, PieOtherTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Doughnut" : "Pie"; });

// ---- The share in the labels' number format ----

struct FormatCase {
  const char* name;
  const char* format;  // LabelsFormat
  int decimals;        // ShareDecimals
  bool comma;          // the process's decimal separator is ','
  std::vector<std::string> texts;  // the labels read back, sorted
};

class PieShareFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Three slices of 55, 30 and 15 %: each label's share is written by LabelsFormat, with
// ShareDecimals where the format has no decimals of its own.
TEST_P(PieShareFormatTest, TheLabelsWriteTheirSharesInTheFormat) {
  const FormatCase& f = GetParam();
  // The setting is global to the process and has to be in place before Drawing, whose constructor
  // draws the labels.
  if (f.comma) FormatSettings().DecimalSeparator = ',';
  const Case c{f.name, [] { return std::vector<Slice>{{"Coal", 5.5}, {"Gas", 3}, {"Wind", 1.5}}; }, 400, 300,
               false, 0, -1};
  // The constructor calls this lambda before it returns, so capturing f by reference is fine. It
  // replaces the ShareDecimals of 1 set there.
  Drawing d(c, [&](TVRXChartCTCircular& type) {
    type.SetShareDecimals(f.decimals);
    type.LabelSettings().SetFormat(f.format);
  });
  // The text is already in the bitmap, so the separator can go back now. Doing it before the first
  // ASSERT, which may leave the test early, keeps the comma out of later tests.
  ResetFormatSettings();
  const TFont& font = *d.type->LabelSettings().Label()->Font();
  // Just the letters of the three names and the "coal" suffix, with the digits and signs. Both
  // separators are included, so a wrong one can be read and shows up in the comparison.
  const test::TextReader reader(font, "CGWacdilnos0123456789.,% ");
  std::vector<std::string> texts;
  for (const TRect& b : FindBoxes(d.bmp).boxes) {
    const test::TextReader::Reading r = reader.Read(d.bmp, b, font.Color());
    ASSERT_EQ(r.texts.size(), 1u) << "box at (" << b.Left << ", " << b.Top << ")";
    texts.push_back(r.texts[0].text);
  }
  // Boxes come in the order the scan meets them, which depends on the layout; sorting makes the
  // list comparable with f.texts.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, f.texts);
}

// In own_decimals the format's ".0" wins over ShareDecimals 2, giving "55 %". In suffix, the share
// with its percent sign takes the place of {}, giving "55 % coal".
INSTANTIATE_TEST_SUITE_P(
    Formats, PieShareFormatTest,
    ::testing::Values(
        FormatCase{"none", "", 1, false, {"Coal 55.0 %", "Gas 30.0 %", "Wind 15.0 %"}},
        FormatCase{"system", "L", 1, true, {"Coal 55,0 %", "Gas 30,0 %", "Wind 15,0 %"}},
        FormatCase{"own_decimals", ".0", 2, false, {"Coal 55 %", "Gas 30 %", "Wind 15 %"}},
        FormatCase{"suffix", "{} coal", 0, false, {"Coal 55 % coal", "Gas 30 % coal", "Wind 15 % coal"}}),
    [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vrx
