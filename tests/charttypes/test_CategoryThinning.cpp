// Category labels thinned (the X axis's LabelThinning) and turned (LabelAngle), on every
// frame, read back from the pixels of the plot an 800 x 600 picture has: the labels kept never
// run into each other (each reads back whole, with clear columns on both sides), the first
// category is always among them and the rest follow at one stride, and the category grid
// lines and ticks stand only where kept labels do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/ColBarTestUtil.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "support/TestSupport.h"
#include "support/TextReader.h"

namespace vrx {
namespace {

// Colours nothing else in these pictures has.
constexpr TColor kCategoryInk = static_cast<TColor>(0x13C407);
constexpr TColor kGridInk = static_cast<TColor>(0x7A2FD0);
constexpr TColor kCategoryAxisInk = static_cast<TColor>(0x05F0E9);
constexpr TColor kValueAxisInk = static_cast<TColor>(0x9D6A11);

constexpr int kPlotW = 780, kPlotH = 514;  // the plot bitmap of an 800 x 600 picture

struct TypeCase {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  bool horizontal;  // the bar charts: the categories up the left
  bool flat;        // the grid and the ticks are checked on the flat charts
  bool slots;       // categories in slots, labelled at their centres
};

const TypeCase kTypes[] = {
    {"line", [] { return std::make_unique<TVRXChartCTLine>(nullptr); }, false, true, false},
    {"column", [] { return std::make_unique<TVRXChartCTColumn>(nullptr); }, false, true, true},
    {"bar", [] { return std::make_unique<TVRXChartCTBar>(nullptr); }, true, true, true},
    {"column3d", [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); }, false, false, true},
    {"bar3d", [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); }, true, false, true},
    {"area3d", [] { return std::make_unique<TVRXChartCTAreaLine3D>(nullptr); }, false, false, false},
};

const TypeCase& Type(const std::string& name) {
  return *std::find_if(std::begin(kTypes), std::end(kTypes), [&](const TypeCase& t) { return t.name == name; });
}

// `count` months from 1958-03 on, as a long monthly record names them.
std::vector<std::string> Months(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", 1958 + (i + 2) / 12, (i + 2) % 12 + 1);
    names.emplace_back(buf);
  }
  return names;
}

// One series rising from 330 to 410 over the categories, on a scale of 0 .. 500, drawn by the
// chart type into a plot bitmap; the category labels in kCategoryInk, the category grid in
// kGridInk (the value grid off), the category axis line and ticks in kCategoryAxisInk, the
// value axis line in kValueAxisInk, the columns and bars invisible (so that the grid shows
// through them), no markers or value labels.
struct Scene {
  TVRXChart chart{nullptr};
  std::unique_ptr<TVRXChartCTAbstract> type;
  TBitmap plot;

  Scene(const TypeCase& tc, const std::vector<std::string>& names, bool thinning, TVRXLabelAngle angle = la0,
        int width = kPlotW, int height = kPlotH, int rightIndent = 0, bool dates = false)
      : plot(test::WhiteBitmap(width, height)) {
    const int n = static_cast<int>(names.size());
    std::vector<double> values;
    for (int i = 0; i < n; ++i) values.push_back(330 + 80.0 * i / std::max(1, n - 1));
    test::FillTable(chart, {values});
    for (int i = 0; i < n; ++i) chart.Data()->SetColumnsNames(i, names[static_cast<size_t>(i)]);
    TVRXChartArea& area = *chart.ChartArea();
    area.SetShowMarkers(false);
    area.SetInnerIndentRight(rightIndent);
    // The category grid runs across the category axis: vertical lines, or horizontal ones
    // for the bars.
    area.SetMajorGridHorizontal(tc.horizontal);
    area.SetMajorGridVertical(!tc.horizontal);
    area.MajorGridLineVertical()->SetColor(kGridInk);
    area.MajorGridLineHorizontal()->SetColor(kGridInk);
    TVRXChartYAxis& yAxis = *area.YAxis();
    yAxis.SetAutoScale(false);
    yAxis.SetMinValue(Variant(0));
    yAxis.SetMaxValue(Variant(500));
    yAxis.SetMajorStep(Variant(100));
    TVRXChartXAxis& xAxis = *area.XAxis();
    xAxis.Font()->SetColor(kCategoryInk);
    xAxis.SetLabelThinning(thinning);
    xAxis.SetLabelAngle(angle);
    xAxis.SetDateCategories(dates);
    type = tc.make();
    if (auto* t = dynamic_cast<TVRXChartRectangular2DCT*>(type.get())) {
      t->AxisLines().XLine()->SetColor(kCategoryAxisInk);
      t->AxisLines().YLine()->SetColor(kValueAxisInk);
      t->LabelSettings().SetShow(false);
    } else if (auto* t = dynamic_cast<TVRXChartColumnBar2D*>(type.get())) {
      t->AxisLines().XLine()->SetColor(kCategoryAxisInk);
      t->AxisLines().YLine()->SetColor(kValueAxisInk);
      t->LabelSettings().SetShow(false);
      t->Sizing().SetTransparency(0);
    } else if (auto* t = dynamic_cast<TVRXChartSolid3D*>(type.get())) {
      t->LabelSettings().SetShow(false);
    } else if (auto* t = dynamic_cast<TVRXChartCTArea3D*>(type.get())) {
      t->LabelSettings().SetShow(false);
    }
    chart.SetChartType(type.get());
    type->DrawOn(&plot, Rect(0, 0, plot.Width(), plot.Height()), chart.Data(), &area);
  }
  ~Scene() { chart.SetChartType(nullptr); }

  const TFont& CategoryFont() { return *chart.ChartArea()->XAxis()->Font(); }
  // The characters the labels are read in, and a white margin the plot is read inside (a label
  // moved up to the plot bitmap's edge reads whole there), taken off the places read.
  std::string readChars = "0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  int readMargin = 0;
  // The category labels read back from the whole plot bitmap.
  test::TextReader::Reading Labels() {
    const test::TextReader reader(CategoryFont(), readChars);
    if (readMargin == 0) return reader.Read(plot, Rect(0, 0, plot.Width(), plot.Height()), kCategoryInk);
    TBitmap framed = test::WhiteBitmap(plot.Width() + 2 * readMargin, plot.Height() + 2 * readMargin);
    framed.Canvas()->Draw(readMargin, readMargin, plot);
    test::TextReader::Reading r = reader.Read(framed, Rect(0, 0, framed.Width(), framed.Height()), kCategoryInk);
    for (auto& t : r.texts) t.x -= readMargin, t.y -= readMargin;
    return r;
  }
  // Where a label read back stands: the place it is centred on, along the category axis.
  int Place(const test::TextReader::Text& t, bool horizontal) {
    return horizontal ? t.y + CategoryFont().TextHeight("1") / 2 : t.x + t.width / 2;
  }
  // The places of `ink` along the category axis, across the plot at `across` (a row of a
  // vertical frame, a column of a horizontal one).
  std::vector<int> InkAlong(bool horizontal, int across, TColor ink) {
    std::vector<int> at;
    const int n = horizontal ? plot.Height() : plot.Width();
    for (int i = 0; i < n; ++i)
      if ((horizontal ? plot.Canvas()->Pixel(across, i) : plot.Canvas()->Pixel(i, across)) == ink) at.push_back(i);
    return at;
  }
  // The line of `ink` across the category axis (the category axis line: its row, or column
  // when horizontal) or along it (the value axis line: its column, or row).
  int LineOf(bool horizontal, TColor ink, bool across = true) {
    const bool byRows = across != horizontal;
    int best = 0, most = -1;
    for (int a = 0; a < (byRows ? plot.Height() : plot.Width()); ++a) {
      int n = 0;
      for (int i = 0; i < (byRows ? plot.Width() : plot.Height()); ++i)
        n += (byRows ? plot.Canvas()->Pixel(i, a) : plot.Canvas()->Pixel(a, i)) == ink;
      if (n > most) most = n, best = a;
    }
    return best;
  }
  int AxisAt(bool horizontal) { return LineOf(horizontal, kCategoryAxisInk); }
};

// Checks the labels read: all of them whole, none unreadable (two that overlap or touch read
// as neither), the first category first, the rest at one stride in the categories' order.
// Returns their category indices.
std::vector<int> ExpectThinnedLabels(Scene& s, const std::vector<std::string>& names, bool horizontal) {
  const test::TextReader::Reading r = s.Labels();
  EXPECT_TRUE(r.unreadable.empty()) << r.unreadable.size() << " blots, the first at " << r.unreadable[0].box.Left
                                    << ", " << r.unreadable[0].box.Top;
  std::vector<test::TextReader::Text> texts = r.texts;
  // Along the axis: left to right, or from the bottom up.
  std::sort(texts.begin(), texts.end(), [&](const auto& a, const auto& b) {
    return horizontal ? a.y > b.y : a.x < b.x;
  });
  std::vector<int> kept;
  for (const auto& t : texts) {
    const auto it = std::find(names.begin(), names.end(), t.text);
    EXPECT_NE(it, names.end()) << t.text;
    if (it != names.end()) kept.push_back(static_cast<int>(it - names.begin()));
  }
  if (kept.empty()) {
    ADD_FAILURE() << "no label read";
    return kept;
  }
  EXPECT_EQ(kept.front(), 0) << "the first category is kept";
  for (size_t i = 2; i < kept.size(); ++i) EXPECT_EQ(kept[i] - kept[i - 1], kept[1] - kept[0]) << i;
  // Nothing the stride could still have kept is left out at the end.
  if (kept.size() > 1) {
    EXPECT_GT(kept.back() + (kept[1] - kept[0]), static_cast<int>(names.size()) - 1);
  }
  return kept;
}

struct ThinCase {
  const char* type;
  int months;
};

class CategoryThinning : public testing::TestWithParam<ThinCase> {};

TEST_P(CategoryThinning, KeptLabelsNeverRunIntoEachOther) {
  const TypeCase& tc = Type(GetParam().type);
  const std::vector<std::string> names = Months(GetParam().months);
  Scene s(tc, names, true);
  const std::vector<int> kept = ExpectThinnedLabels(s, names, tc.horizontal);
  EXPECT_GT(kept.size(), 3u);
  EXPECT_LT(kept.size(), names.size() / 3);
}

// The category grid lines and ticks stand at the kept labels: on the points of the line chart
// one each, exactly at the label's place; on slots a grid line and a major tick at the border
// before each kept slot and at the axis's end, a minor tick at each kept label's place.
TEST_P(CategoryThinning, GridLinesAndTicksOnlyAtKeptLabels) {
  const TypeCase& tc = Type(GetParam().type);
  if (!tc.flat) GTEST_SKIP() << "the 3D frames' grids stand on their back planes";
  const std::vector<std::string> names = Months(GetParam().months);
  Scene s(tc, names, true);
  std::vector<int> places;
  for (const auto& t : s.Labels().texts) places.push_back(s.Place(t, tc.horizontal));
  std::sort(places.begin(), places.end());
  ASSERT_GT(places.size(), 3u);
  const int axis = s.AxisAt(tc.horizontal);
  // Across the plot a few pixels off the category axis, and the outside ticks just beyond it.
  std::vector<int> grid = s.InkAlong(tc.horizontal, tc.horizontal ? axis + 4 : axis - 4, kGridInk);
  const std::vector<int> ticks = s.InkAlong(tc.horizontal, tc.horizontal ? axis - 1 : axis + 1, kCategoryAxisInk);
  // The value axis line is drawn over the first category's grid line.
  const int valueAxis = s.LineOf(tc.horizontal, kValueAxisInk, false);
  if (std::find(grid.begin(), grid.end(), valueAxis) == grid.end()) grid.push_back(valueAxis);
  std::sort(grid.begin(), grid.end());
  if (!tc.slots) {
    EXPECT_EQ(grid, places);
    EXPECT_EQ(ticks, places);
    return;
  }
  ASSERT_EQ(grid.size(), places.size() + 1);
  // Each kept label's slot begins at the grid line before it, within half a slot: the line at
  // its left, or below it for the bars (whose first slot is at the bottom, and whose axis ends
  // at the top grid line).
  const double halfSlot = (grid.back() - grid.front()) / (2.0 * static_cast<double>(names.size()));
  for (size_t i = 0; i < places.size(); ++i) {
    const int border = tc.horizontal ? grid[i + 1] : grid[i];
    EXPECT_LE(std::abs(places[i] - border), halfSlot + 1) << i;
  }
  std::set<int> expected(grid.begin(), grid.end());
  expected.insert(places.begin(), places.end());
  EXPECT_EQ(std::set<int>(ticks.begin(), ticks.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(MonthlyRecords, CategoryThinning,
                         testing::Values(ThinCase{"line", 741}, ThinCase{"line", 120}, ThinCase{"column", 741},
                                         ThinCase{"column", 120}, ThinCase{"bar", 741}, ThinCase{"bar", 120},
                                         ThinCase{"column3d", 120}, ThinCase{"bar3d", 120},
                                         ThinCase{"area3d", 741}),
                         [](const testing::TestParamInfo<ThinCase>& info) {
                           return std::string(info.param.type) + "_" + std::to_string(info.param.months);
                         });

// Where every label fits, thinning keeps them all: the picture is the one without it.
TEST(CategoryThinningFits, TwelveMonthsDrawAsWithoutThinning) {
  const std::vector<std::string> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (const TypeCase& tc : kTypes) {
    Scene off(tc, names, false), on(tc, names, true);
    EXPECT_EQ(test::DifferingPixels(off.plot, on.plot), 0) << tc.name;
  }
}

// One category has no category axis to label (as without thinning); of two, both are kept
// where they fit, the first alone where they do not. (The line chart's last category stands on
// the plot's right edge: the indent leaves its label room there.)
TEST(CategoryThinningFew, OneAndTwoCategories) {
  struct Case {
    const char* type;
    int narrowWidth, narrowHeight, rightIndent;
  };
  for (const Case& c : {Case{"line", 120, kPlotH, 40}, Case{"column", 150, kPlotH, 0}, Case{"bar", kPlotW, 45, 0}}) {
    const TypeCase& tc = Type(c.type);
    SCOPED_TRACE(c.type);
    Scene one(tc, {"2019-01"}, true);
    EXPECT_EQ(test::CountPixels(one.plot, kCategoryInk), 0);
    const std::vector<std::string> two = {"2019-01", "2019-02"};
    Scene wide(tc, two, true, la0, kPlotW, kPlotH, c.rightIndent);
    EXPECT_EQ(ExpectThinnedLabels(wide, two, tc.horizontal), (std::vector<int>{0, 1}));
    Scene narrow(tc, two, true, la0, c.narrowWidth, c.narrowHeight, c.rightIndent);
    EXPECT_EQ(ExpectThinnedLabels(narrow, two, tc.horizontal), (std::vector<int>{0}));
  }
}

// The bar charts make room at the left for the name of a single category, which they do not
// draw (one category has no axis to label).
TEST(CategoryThinningFew, TheBarsKeepTheRoomOfASingleName) {
  const std::string longer = "A much longer name";
  Scene shortName(Type("bar"), {"A"}, true), longName(Type("bar"), {longer}, true);
  const TFont& font = longName.CategoryFont();
  EXPECT_EQ(longName.AxisAt(true), shortName.AxisAt(true) + font.TextWidth(longer) - font.TextWidth("A"));
  // The 3D frame on its side likewise.
  TBitmap scratch(kPlotW, kPlotH);
  TVRXFrame3DStyle style;
  style.orientation = foHorizontal;
  const int x0Short = TVRXChartFrame3D(scratch, *shortName.chart.ChartArea(), *shortName.chart.Data(), 20, style).X0();
  const int x0Long = TVRXChartFrame3D(scratch, *longName.chart.ChartArea(), *longName.chart.Data(), 20, style).X0();
  EXPECT_EQ(x0Long, x0Short + font.TextWidth(longer) - font.TextWidth("A"));
}

// Many more categories than pixels: a handful of labels, the first one first.
TEST(CategoryThinningHuge, TwoHundredThousandColumns) {
  std::vector<std::string> names;
  for (int i = 0; i < 200000; ++i) names.push_back("d" + std::to_string(i + 1));
  Scene s(Type("column"), names, true);
  const std::vector<int> kept = ExpectThinnedLabels(s, names, false);
  EXPECT_GE(kept.size(), 5u);
  EXPECT_LE(kept.size(), 40u);
}

// ---- Turned labels ----

// The ink of the labels the line chart's frame keeps, each rasterised alone in `font`.
int KeptInk(Scene& s, const TFont& font) {
  TBitmap scratch(kPlotW, kPlotH);
  const TVRXChartFrame2D frame(scratch, *s.chart.ChartArea(), *s.chart.Data());
  int ink = 0;
  for (const TVRXCategoryLabel& l : frame.CategoryLabels()) {
    const TTextRaster r = font.Rasterize(l.text);
    ink += static_cast<int>(std::count_if(r.Coverage.begin(), r.Coverage.end(), [](uint8_t a) { return a != 0; }));
  }
  return ink;
}

struct Ink {
  int l = kPlotW, t = kPlotH, r = -1, b = -1, count = 0;
};
Ink InkOf(TBitmap& bmp, TColor ink) {
  Ink box;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) == ink) {
        box.l = std::min(box.l, x), box.t = std::min(box.t, y);
        box.r = std::max(box.r, x), box.b = std::max(box.b, y);
        ++box.count;
      }
  return box;
}

// Labels turned by 45 or 90 degrees, thinned: every pixel of every kept label is drawn and
// none is shared with another (overlapping labels would share some), all of it below the plot
// and inside the picture's edge, and the turn keeps more labels than level labels do.
TEST(TurnedCategoryLabels, KeepApartBelowThePlotInsideThePicture) {
  const std::vector<std::string> names = Months(120);
  Scene level(Type("line"), names, true);
  const int levelKept = static_cast<int>(ExpectThinnedLabels(level, names, false).size());
  for (const TVRXLabelAngle angle : {la45, la90}) {
    SCOPED_TRACE(angle == la45 ? "45" : "90");
    Scene s(Type("line"), names, true, angle);
    TFont turned;
    turned.Assign(&s.CategoryFont());
    turned.SetEscapement(angle == la45 ? 450 : 900);
    const Ink ink = InkOf(s.plot, kCategoryInk);
    EXPECT_EQ(ink.count, KeptInk(s, turned));
    const int axis = s.AxisAt(false);
    const int edge = s.chart.ChartArea()->Edge()->Width();
    EXPECT_GT(ink.t, axis + 2);
    EXPECT_GE(ink.l, edge);
    EXPECT_LT(ink.r, kPlotW - edge);
    EXPECT_LT(ink.b, kPlotH - edge);
    TBitmap scratch(kPlotW, kPlotH);
    const TVRXChartFrame2D frame(scratch, *s.chart.ChartArea(), *s.chart.Data());
    EXPECT_GT(static_cast<int>(frame.CategoryLabels().size()), levelKept);
    EXPECT_EQ(frame.CategoryLabels().front().index, 0);
  }
}

// Twenty long names turned by 45 degrees, every one kept: each pixel of each is drawn and none
// is shared with another, the first's too (it hangs left of the plot, which starts later for it
// rather than pushing it onto its neighbour).
void ExpectLongNamesApart(const char* type) {
  std::vector<std::string> names;
  for (int i = 1; i <= 20; ++i) names.push_back("Northern district " + std::to_string(i));
  Scene s(Type(type), names, true, la45);
  TFont turned;
  turned.Assign(&s.CategoryFont());
  turned.SetEscapement(450);
  int ink = 0;
  for (const std::string& n : names) {
    const TTextRaster r = turned.Rasterize(n);
    ink += static_cast<int>(std::count_if(r.Coverage.begin(), r.Coverage.end(), [](uint8_t a) { return a != 0; }));
  }
  EXPECT_EQ(InkOf(s.plot, kCategoryInk).count, ink) << type;
}

TEST(TurnedCategoryLabels, LongNamesKeepApartFromTheFirst) {
  for (const char* type : {"line", "column", "column3d"}) ExpectLongNamesApart(type);
}

// The 3D areas' first point stands at the plot's start, so their first label hangs furthest.
TEST(TurnedCategoryLabels, LongNamesKeepApartFromTheFirstOnThe3DAreas) { ExpectLongNamesApart("area3d"); }

// Labels turned by LabelAngle take at most a third of the plot bitmap's height, whatever the
// names' length: the plot keeps at least 40 % of it (its value labels stay apart), and every
// label kept is drawn whole inside the picture, longer names ending in an ellipsis.
struct SquashCase {
  const char* type;
  TVRXLabelAngle angle;
  int length;  // of the names, in characters
  int width, height;
};
TEST(TurnedCategoryLabels, LongNamesDoNotSquashThePlot) {
  const SquashCase cases[] = {
      {"line", la45, 60, 400, 300},  {"line", la90, 60, 400, 300},   {"column", la45, 40, 400, 300},
      {"column", la90, 40, 400, 300}, {"line", la45, 120, 800, 600}, {"column", la90, 12, 400, 300},
  };
  for (const SquashCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.angle == la45 ? " 45 " : " 90 ") + std::to_string(c.length) + " at " +
                 std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
      std::string n = "Region " + std::to_string(i + 1) + " ";
      while (static_cast<int>(n.size()) < c.length) n += "district ";
      names.push_back(n.substr(0, static_cast<size_t>(c.length)));
    }
    Scene s(Type(c.type), names, true, c.angle, c.width, c.height);
    TBitmap scratch(c.width, c.height);
    const TVRXChartFrame2D frame(scratch, *s.chart.ChartArea(), *s.chart.Data());
    EXPECT_GE(frame.H(), c.height * 2 / 5);
    TFont turned;
    turned.Assign(&s.CategoryFont());
    turned.SetEscapement(c.angle == la45 ? 450 : 900);
    int ink = 0;
    bool cut = false;
    for (const TVRXCategoryLabel& l : frame.CategoryLabels()) {
      const TTextRaster r = turned.Rasterize(l.text);
      ink += static_cast<int>(std::count_if(r.Coverage.begin(), r.Coverage.end(), [](uint8_t a) { return a != 0; }));
      cut = cut || l.text.find("\xE2\x80\xA6") != std::string::npos;
    }
    const Ink drawn = InkOf(s.plot, kCategoryInk);
    EXPECT_EQ(drawn.count, ink);
    EXPECT_LT(drawn.b, c.height);
    EXPECT_EQ(cut, c.length > 12);
  }
}

// The automatic turn: level where every label fits, and where thinning keeps enough labels to
// read by (120 months as words: every tenth); turned by 45 degrees where that labels every one
// of a dozen long names; the bar charts' labels, beside the plot, stay level whatever the
// setting.
TEST(TurnedCategoryLabels, AutomaticTurnAndTheBars) {
  const std::vector<std::string> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  Scene few(Type("line"), months, true, laAuto);
  TBitmap scratch(kPlotW, kPlotH);
  EXPECT_EQ(TVRXChartFrame2D(scratch, *few.chart.ChartArea(), *few.chart.Data()).CategoryTurn(), 0);
  Scene fewLevel(Type("line"), months, true, la0);
  EXPECT_EQ(test::DifferingPixels(few.plot, fewLevel.plot), 0);

  Scene many(Type("line"), Months(120), true, laAuto);
  const TVRXChartFrame2D level(scratch, *many.chart.ChartArea(), *many.chart.Data());
  EXPECT_EQ(level.CategoryTurn(), 0);
  EXPECT_GE(level.CategoryLabels().size(), 6u);
  ExpectThinnedLabels(many, Months(120), false);

  std::vector<std::string> districts;
  for (int i = 1; i <= 12; ++i) districts.push_back("Northern district " + std::to_string(i));
  Scene longNames(Type("line"), districts, true, laAuto);
  const TVRXChartFrame2D frame(scratch, *longNames.chart.ChartArea(), *longNames.chart.Data());
  EXPECT_EQ(frame.CategoryTurn(), 450);
  EXPECT_EQ(frame.CategoryLabels().size(), districts.size());
  const Ink ink = InkOf(longNames.plot, kCategoryInk);
  EXPECT_GT(ink.b - ink.t, 2 * longNames.CategoryFont().TextHeight("1"));

  for (const char* name : {"bar", "bar3d"}) {
    Scene turned(Type(name), Months(120), true, la90), level(Type(name), Months(120), true, la0);
    EXPECT_EQ(test::DifferingPixels(turned.plot, level.plot), 0) << name;
  }
}

// The automatic turn asks the date plan first: sixty years of months read level, a label on
// the Januaries of every few years, where the same names as words are labelled level at a
// round stride of months.
TEST(DateCategoryLabels, TheAutomaticTurnKeepsDatesLevel) {
  std::vector<std::string> names;
  for (int i = 0; i < 720; ++i) {
    const int month = i % 12 + 1;
    names.push_back(std::to_string(1964 + i / 12) + (month < 10 ? "-0" : "-") + std::to_string(month));
  }
  TBitmap scratch(kPlotW, kPlotH);
  Scene dates(Type("line"), names, true, laAuto, kPlotW, kPlotH, 0, true);
  const TVRXChartFrame2D level(scratch, *dates.chart.ChartArea(), *dates.chart.Data());
  EXPECT_EQ(level.CategoryTurn(), 0);
  EXPECT_GE(level.CategoryLabels().size(), 4u);
  for (const TVRXCategoryLabel& l : level.CategoryLabels()) EXPECT_EQ(l.text.find('-'), std::string::npos) << l.text;
  Scene words(Type("line"), names, true, laAuto, kPlotW, kPlotH, 0, false);
  const TVRXChartFrame2D stride(scratch, *words.chart.ChartArea(), *words.chart.Data());
  EXPECT_EQ(stride.CategoryTurn(), 0);
  ASSERT_GE(stride.CategoryLabels().size(), 2u);
  EXPECT_EQ(stride.CategoryLabels()[1].index % 10, 0) << stride.CategoryLabels()[1].text;
}

// Sixty years of months named YYYY-MM, with DateCategories on: the labels come from the date
// plan, years on their Januaries, instead of a stride. Each label read back names a January
// and stands where that category's place lies on the line through the others (places are
// linear in the index on every frame), and no two touch.
TEST(DateCategoryLabels, SixtyYearsOfMonthsAreLabelledOnJanuariesApart) {
  std::vector<std::string> names;
  std::ifstream in(test::DataPath("realshapes/co2_60y.csv"));
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) names.push_back(line.substr(0, line.find(',')));
  ASSERT_EQ(names.size(), 720u);
  for (const TypeCase& tc : kTypes) {
    SCOPED_TRACE(tc.name);
    for (const bool thinning : {false, true}) {
      Scene s(tc, names, thinning, la0, kPlotW, kPlotH, 0, true);
      const test::TextReader::Reading r = s.Labels();
      EXPECT_TRUE(r.unreadable.empty()) << r.unreadable.size() << " blots";
      std::vector<test::TextReader::Text> texts = r.texts;
      std::sort(texts.begin(), texts.end(), [&](const auto& a, const auto& b) {
        return tc.horizontal ? a.y > b.y : a.x < b.x;
      });
      ASSERT_GE(texts.size(), 3u);
      EXPECT_LE(texts.size(), 30u);
      std::vector<int> index;
      for (const auto& t : texts) {
        const auto it = std::find(names.begin(), names.end(), t.text + "-01");
        ASSERT_NE(it, names.end()) << t.text << " is no January of the table";
        index.push_back(static_cast<int>(it - names.begin()));
      }
      for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_GT(index[i], index[i - 1]);
        if (tc.horizontal)
          EXPECT_GT(texts[i - 1].y, texts[i].y + s.CategoryFont().TextHeight("1") - 1) << texts[i].text;
        else
          EXPECT_GT(texts[i].x, texts[i - 1].x + texts[i - 1].width) << texts[i].text;
      }
      // Places along the axis: linear in the index, through the first and the last label.
      const double p0 = s.Place(texts.front(), tc.horizontal), p1 = s.Place(texts.back(), tc.horizontal);
      const double slope = (p1 - p0) / (index.back() - index.front());
      for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_NEAR(s.Place(texts[i], tc.horizontal), p0 + slope * (index[i] - index.front()), 2.5) << texts[i].text;
      // On the line chart's points the grid lines stand at the labels, one each.
      if (tc.flat && !tc.slots) {
        const std::vector<int> grid = s.InkAlong(false, kPlotH / 2, kGridInk);
        ASSERT_EQ(grid.size(), texts.size());
        for (size_t i = 0; i < grid.size(); ++i) EXPECT_NEAR(grid[i], s.Place(texts[i], false), 2) << texts[i].text;
      }
    }
  }
}

// The automatic turn on word categories as vrxchart labels them (thinned, laAuto): short names
// d1, d2, ... and long ones "Eastern district 1", ..., on the plot bitmaps of 800 x 600 and
// 400 x 300 pictures. Level while enough labels stay, at round strides; 45 degrees only for a
// few long names; never a turn that would take more than a quarter of the plot's height. Every
// case's labels read back whole and apart, at one stride from the first.
struct AutoTurnCase {
  const char* names;  // "short" or "long"
  int count;
  bool small;  // 400 x 300 rather than 800 x 600
  int turn;
  int stride;
};

class AutomaticTurn : public testing::TestWithParam<AutoTurnCase> {};

TEST_P(AutomaticTurn, PicksTheTurnAndTheStride) {
  const AutoTurnCase& c = GetParam();
  std::vector<std::string> names;
  const std::string stem = std::string(c.names) == "long" ? "Eastern district " : "d";
  for (int i = 1; i <= c.count; ++i) names.push_back(stem + std::to_string(i));
  const int w = c.small ? 380 : kPlotW, h = c.small ? 214 : kPlotH;
  Scene s(Type("line"), names, true, laAuto, w, h);
  s.readChars += ' ';
  s.readMargin = 4;
  TBitmap scratch(w, h);
  const TVRXChartFrame2D frame(scratch, *s.chart.ChartArea(), *s.chart.Data());
  const std::vector<TVRXCategoryLabel>& kept = frame.CategoryLabels();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(frame.CategoryTurn(), c.turn);
  EXPECT_EQ(kept.size() > 1 ? kept[1].index - kept[0].index : c.count, c.stride);
  if (c.turn == 0) ExpectThinnedLabels(s, names, false);
}

INSTANTIATE_TEST_SUITE_P(
    WordCategories, AutomaticTurn,
    testing::Values(AutoTurnCase{"short", 5, false, 0, 1}, AutoTurnCase{"short", 12, false, 0, 1},
                    AutoTurnCase{"short", 30, false, 0, 2}, AutoTurnCase{"short", 120, false, 0, 10},
                    AutoTurnCase{"short", 1000, false, 0, 100}, AutoTurnCase{"short", 100000, false, 0, 10000},
                    AutoTurnCase{"long", 5, false, 0, 1}, AutoTurnCase{"long", 12, false, 450, 1},
                    AutoTurnCase{"long", 30, false, 0, 5}, AutoTurnCase{"long", 120, false, 0, 20},
                    AutoTurnCase{"long", 1000, false, 0, 200}, AutoTurnCase{"long", 100000, false, 0, 20000},
                    AutoTurnCase{"short", 5, true, 0, 1}, AutoTurnCase{"short", 12, true, 0, 2},
                    AutoTurnCase{"short", 30, true, 0, 3}, AutoTurnCase{"short", 120, true, 0, 20},
                    AutoTurnCase{"short", 1000, true, 0, 200}, AutoTurnCase{"short", 100000, true, 0, 20000},
                    AutoTurnCase{"long", 5, true, 0, 2}, AutoTurnCase{"long", 12, true, 0, 4},
                    AutoTurnCase{"long", 30, true, 0, 11}, AutoTurnCase{"long", 120, true, 0, 50},
                    AutoTurnCase{"long", 1000, true, 0, 371}, AutoTurnCase{"long", 100000, true, 0, 50000}),
    [](const testing::TestParamInfo<AutoTurnCase>& info) {
      return std::string(info.param.names) + "_" + std::to_string(info.param.count) +
             (info.param.small ? "_400x300" : "_800x600");
    });

// Dates keep their plan: 120 months level, on Januaries, at both sizes.
TEST(AutomaticTurn, MonthlyDatesKeepTheirPlanLevel) {
  for (const bool small : {false, true}) {
    const int w = small ? 380 : kPlotW, h = small ? 214 : kPlotH;
    Scene s(Type("line"), Months(120), true, laAuto, w, h, 0, true);
    TBitmap scratch(w, h);
    const TVRXChartFrame2D frame(scratch, *s.chart.ChartArea(), *s.chart.Data());
    EXPECT_EQ(frame.CategoryTurn(), 0) << small;
    EXPECT_GE(frame.CategoryLabels().size(), 4u) << small;
    for (const TVRXCategoryLabel& l : frame.CategoryLabels()) EXPECT_EQ((l.index + 2) % 12 % 6, 0) << l.text;
  }
}

}  // namespace
}  // namespace vrx
