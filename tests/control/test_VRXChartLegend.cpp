/*
 * Checks a chart legend by comparing its computed boxes, its drawn pixels and its stored settings
 * with numbers worked out by hand. The layout tests build a scene with its own chart, series and
 * yellow bitmap, ask SpaceLeftAfter what room remains for the chart, then draw into the same 400 x
 * 300 room and read pixels back. Both calls must get the same room and data, since the expected
 * boxes lie in the bands that the first call takes away. The wrapping tests reuse that scene with
 * many generated entries and count red squares to learn how many were drawn. The last tests need
 * no bitmap: they run the setters against a live chart control, then pass one set of unusual
 * values through copying and through a saved document.
 */
#include "control/VRXChartLegend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <memory>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "control/VRXChart.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/streaming/Published.h"

namespace vrx {
namespace {

// A chart whose data table lists one series per name; "B" and "D" each measure 8 x 13 with
// the default font.
struct LegendScene {
  // Members are destroyed in reverse order, so the bitmap goes first, then the series, then the
  // chart whose entries were pointed at them.
  TVRXChart chart{nullptr};
  // The scene owns the series and hands the chart raw pointers. Holding them by unique_ptr keeps
  // each address fixed while the vector grows.
  std::vector<std::unique_ptr<TVRXChartSeries>> series;
  TBitmap bmp{400, 300};
  // With no arguments the scene has an empty legend, which the placement tests rely on for their 3
  // x 8 box.
  explicit LegendScene(std::vector<const char*> names = {}, std::vector<TColor> fills = {}) {
    for (size_t i = 0; i < names.size(); ++i) {
      series.push_back(std::make_unique<TVRXChartSeries>(nullptr));
      series.back()->SetSeriesName(names[i]);
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
      entry->SetSeries(series.back().get());
      // The fills may be fewer than the names; entries past the end keep the fill they were
      // created with.
      if (i < fills.size()) {
        entry->Fill()->SetStyle(cbsSolid);
        entry->Fill()->SetSolidColor(fills[i]);
      }
    }
    // Yellow is the colour of untouched canvas. Frames and text are black and the sample squares
    // red or blue, so one pixel tells which of them is there.
    bmp.Canvas()->Brush()->SetColor(clYellow);
    bmp.Canvas()->FillRect(Rect(0, 0, 400, 300));
  }
  TVRXChartLegend& legend() { return *chart.Legend(); }
  TVRXChartData* data() { return chart.Data(); }
  TRect DrawLegend() {
    // The -1 corners are a marker: a legend that is not drawn must leave the output alone, and
    // tests then expect (-1, -1, -1, -1) back.
    TRect box{-1, -1, -1, -1};
    legend().Draw(*bmp.Canvas(), Rect(0, 0, 400, 300), data(), box);
    return box;
  }
};

// The box sizes in later tests are built from these numbers: margins of 5, a gap of 5 between
// entries, an icon of 6 plus 2 after it, and an indent of 4. Changing a default means recomputing
// those boxes.
TEST(ChartLegendTest, InitialValues) {
  TVRXChartLegend legend(nullptr);
  EXPECT_TRUE(legend.Show());
  EXPECT_FALSE(legend.Overlap());
  EXPECT_TRUE(legend.HorizontalListing());
  EXPECT_EQ(legend.Alignment(), laTop);
  EXPECT_EQ(legend.MarginEdge(), 5);
  EXPECT_EQ(legend.MarginChart(), 5);
  EXPECT_EQ(legend.SpaceBtwLines(), 5);
  EXPECT_EQ(legend.IconSize(), 6);
  EXPECT_EQ(legend.SpaceAfterIcon(), 2);
  EXPECT_EQ(legend.InnerIndentLeft(), 4);
  EXPECT_FALSE(legend.IsChanged());  // set directly, not through the setters
}

TEST(ChartLegendTest, TwoSeriesListedHorizontally) {
  LegendScene s({"B", "D"}, {clRed, clBlue});
  // LW = 2 * (6 + 2) + 16 + 4 + 4 + 5 = 45, LH = 13 + 8 = 21.
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 31, 400, 300));
  // The box is centred by taking half its width, rounded down, from the middle: 200 - 45 / 2 = 200
  // - 22 = 178, and 178 + 45 = 223. Vertically it starts at the margin of 5 and ends at 5 + 21 =
  // 26.
  EXPECT_EQ(s.DrawLegend(), Rect(178, 5, 223, 26));
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178, 5), clBlack);   // frame
  EXPECT_EQ(s.bmp.Canvas()->Pixel(177, 5), clYellow);  // outside
  // Right and bottom are exclusive, so the last frame pixel of a box ending at (223, 26) is (222,
  // 25).
  EXPECT_EQ(s.bmp.Canvas()->Pixel(222, 25), clBlack);
  // cbsNone: the box shows what lay below it.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(179, 6), clYellow);
  // The name is taller than the square: square at (4, 4 + (13 - 6) / 2) = (4, 7).
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178 + 4, 5 + 7), clBlack);  // square frame
  // One pixel further in both directions than the square's corner, to step over its black frame
  // onto the fill.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178 + 5, 5 + 8), clRed);    // square fill
  // Second entry: x = 4 + 8 + 8 + 5 = 25.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178 + 26, 5 + 8), clBlue);
}

TEST(ChartLegendTest, TwoSeriesListedVertically) {
  LegendScene s({"B", "D"}, {clRed, clBlue});
  s.legend().SetHorizontalListing(false);
  // LW = 4 + 4 + 8 + 6 + 2 = 24, LH = 5 + 4 + 4 + 26 = 39.
  EXPECT_EQ(s.DrawLegend(), Rect(188, 5, 212, 44));
  // Rows at y = 4 and y = 4 + 13 + 5 = 22; squares centred on the text lines.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(188 + 5, 5 + 4 + 4), clRed);
  // The second row starts at 22; centring the square adds (13 - 6) / 2 = 3 and stepping over its
  // frame adds 1, hence 22 + 4. Across, the indent of 4 plus 1 for the frame gives 5.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(188 + 5, 5 + 22 + 4), clBlue);
}

TEST(ChartLegendTest, ASquareTallerThanTheNameCentresTheName) {
  LegendScene s({"B"}, {clRed});
  s.legend().SetIconSize(20);
  // LW = 20 + 2 + 8 + 8 - 0 = 38, LH = 20 + 8 = 28; square (4, 4)-(24, 24) in the box.
  const TRect box = s.DrawLegend();
  // Centred as before: 200 - 38 / 2 = 181 on the left and 181 + 38 = 219 on the right, with 5 + 28
  // = 33 at the bottom.
  EXPECT_EQ(box, Rect(181, 5, 219, 33));
  EXPECT_EQ(s.bmp.Canvas()->Pixel(181 + 4, 5 + 4), clBlack);
  EXPECT_EQ(s.bmp.Canvas()->Pixel(181 + 10, 5 + 10), clRed);
  // The name's ink lies within rows 4 + (20 - 13) / 2 = 7 .. 20 of the box.
  for (int y = 1; y < 27; ++y)
    for (int x = 26; x < 34; ++x)
      if (s.bmp.Canvas()->Pixel(181 + x, 5 + y) == clBlack) {
        EXPECT_GE(y, 7);
        EXPECT_LT(y, 20);
      }
}

// One alignment with the two rectangles it must give: rest is what SpaceLeftAfter leaves, box is
// where Draw puts the legend. For TopRight the top band takes 18 and the right band 13, so rest is
// (0, 18, 387, 300). The box ends at 400 - 5 = 395 and starts 3 before it, at 392.
struct PlacementCase {
  const char* name;
  TVRXLegendAlignment alignment;
  TRect rest;
  TRect box;
};

// No series: the box is 3 x 8 (the gap term -5 included); bands take LH + 10 = 18 or LW + 10 = 13.
const PlacementCase kPlacements[] = {
    {"Top", laTop, {0, 18, 400, 300}, {199, 5, 202, 13}},
    {"TopRight", laTopRight, {0, 18, 387, 300}, {392, 5, 395, 13}},
    {"TopLeft", laTopLeft, {13, 18, 400, 300}, {5, 5, 8, 13}},
    {"Bottom", laBottom, {0, 0, 400, 282}, {199, 287, 202, 295}},
    {"BottomLeft", laBottomLeft, {13, 0, 400, 282}, {5, 287, 8, 295}},
    {"BottomRight", laBottomRight, {0, 0, 387, 282}, {392, 287, 395, 295}},
    {"Left", laLeft, {13, 0, 400, 300}, {5, 146, 8, 154}},
    {"Right", laRight, {0, 0, 387, 300}, {392, 146, 395, 154}},
    {"Absolute", laAbsolute, {0, 0, 400, 300}, {30, 40, 33, 48}},
};

class ChartLegendPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Uses an empty legend so that the numbers depend on the placement alone. Corner alignments take a
// band on two sides, the four plain sides take one, and the absolute one takes none.
TEST_P(ChartLegendPlacementTest, TakesItsBandsAndSitsInThem) {
  const PlacementCase& c = GetParam();
  LegendScene s;
  s.legend().SetAlignment(c.alignment);
  // The absolute position is set for every alignment, so the expected boxes also show that only
  // laAbsolute uses it.
  s.legend().SetAbsoluteX(30);
  s.legend().SetAbsoluteY(40);
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), c.rest);
  EXPECT_EQ(s.DrawLegend(), c.box);
  EXPECT_EQ(s.bmp.Canvas()->Pixel(c.box.Left, c.box.Top), clBlack);
  EXPECT_EQ(s.bmp.Canvas()->Pixel(c.box.Right - 1, c.box.Bottom - 1), clBlack);
  // The corner named by the exclusive right and bottom edges lies just outside the frame and must
  // still be yellow.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(c.box.Right, c.box.Bottom), clYellow);
}

// The lambda turns each case's name into the test's suffix. GoogleTest wants these suffixes unique
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Alignments, ChartLegendPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartLegendTest, EmptyVerticalLegendIs16By3) {
  LegendScene s;
  s.legend().SetHorizontalListing(false);
  // Without entries the width is the two indents plus the icon and its space, 4 + 4 + 6 + 2 = 16.
  // The height is 4 + 4 less one gap of 5, which leaves 3.
  EXPECT_EQ(s.DrawLegend(), Rect(192, 5, 208, 8));
}

TEST(ChartLegendTest, HiddenLegendTakesNoRoomAndDrawsNothing) {
  LegendScene s({"B"});
  s.legend().SetShow(false);
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 0, 400, 300));
  EXPECT_EQ(s.DrawLegend(), Rect(-1, -1, -1, -1));  // output left as it was
  // Samples every third pixel each way. ASSERT stops at the first wrong one instead of reporting
  // up to 13400 failures.
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 400; x += 3) ASSERT_EQ(s.bmp.Canvas()->Pixel(x, y), clYellow);
}

TEST(ChartLegendTest, OverlappingLegendTakesNoRoomButIsDrawn) {
  LegendScene s({"B", "D"});
  s.legend().SetOverlap(true);
  // Without Overlap the same two entries would take the top 31 rows; here the whole room stays
  // free while the box below is where it would be anyway.
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 0, 400, 300));
  EXPECT_EQ(s.DrawLegend(), Rect(178, 5, 223, 26));
}

TEST(ChartLegendTest, FarOffTheCanvasDrawsOnlyWhatShows) {
  LegendScene s({"B"});
  s.legend().SetAlignment(laAbsolute);
  // One entry is 4 + 6 + 2 + 8 + 4 = 24 wide, so adding the width to this left edge would pass
  // INT32_MAX; the right edge must stop there instead of wrapping to a negative number.
  s.legend().SetAbsoluteX(INT32_MAX - 10);
  s.legend().SetAbsoluteY(INT32_MIN);
  const TRect box = s.DrawLegend();
  EXPECT_EQ(box.Left, INT32_MAX - 10);
  EXPECT_EQ(box.Right, INT32_MAX);  // saturated
  s.legend().SetAbsoluteX(390);
  s.legend().SetAbsoluteY(295);
  // Now the start is on the canvas but the indent pushes the content as far right as an int
  // allows. The frame's corner at (390, 295) must still be painted.
  s.legend().SetInnerIndentLeft(INT32_MAX);
  s.DrawLegend();
  EXPECT_EQ(s.bmp.Canvas()->Pixel(390, 295), clBlack);
}

// ---- Wrapping ----

// `count` series named "S1", "S2", ..., each with a red square.
LegendScene& Populate(LegendScene& s, int count, const char* prefix = "S") {
  // Entries are appended to whatever the scene already holds, and the numbering starts at 1 on
  // each call.
  for (int i = 0; i < count; ++i) {
    s.series.push_back(std::make_unique<TVRXChartSeries>(nullptr));
    s.series.back()->SetSeriesName(prefix + std::to_string(i + 1));
    TVRXChartSeriesCollectionItem* entry = s.chart.SeriesObjects()->Add();
    entry->SetSeries(s.series.back().get());
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(clRed);
  }
  return s;
}

// Red squares of the entries drawn: the top-left corners of red runs.
int CountSquares(TBitmap& bmp, const TRect& box) {
  int count = 0;
  // Starting at 1 at the least keeps the looks at x - 1 and y - 1 inside the bitmap. A pixel
  // counts when it is red and neither its left nor its upper neighbour is, so a square counts once
  // whatever its size. The box (-1, -1, -1, -1) of an undrawn legend gives 0.
  for (int y = std::max(box.Top, 1); y < box.Bottom; ++y)
    for (int x = std::max(box.Left, 1); x < box.Right; ++x)
      count += bmp.Canvas()->Pixel(x, y) == clRed && bmp.Canvas()->Pixel(x - 1, y) != clRed &&
               bmp.Canvas()->Pixel(x, y - 1) != clRed;
  return count;
}

bool SameBitmaps(TBitmap& a, TBitmap& b) {
  // Runs over the size of the first bitmap only, so both must have the same size, as the bitmaps
  // of two scenes do.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y)) return false;
  return true;
}

struct FitsCase {
  const char* name;
  TVRXLegendAlignment alignment;
  bool horizontal;
};
// The placements whose one row or column is what wrapping would grow from.
const FitsCase kFits[] = {{"Top", laTop, true},      {"Bottom", laBottom, true}, {"Left", laLeft, false},
                          {"Right", laRight, false}, {"Absolute", laAbsolute, true}};

class ChartLegendFitsTest : public ::testing::TestWithParam<std::tuple<FitsCase, int>> {};

// A legend that fits on one row (one column at the sides) takes the room and draws the pixels
// it does without Wrap.
TEST_P(ChartLegendFitsTest, WrapLeavesItAsItWas) {
  const auto& [c, count] = GetParam();
  LegendScene plain, wrapped;
  // Both scenes get the same entries and settings; Wrap is switched on afterwards in one of them,
  // so a difference can only come from wrapping.
  for (LegendScene* s : {&plain, &wrapped}) {
    Populate(*s, count);
    s->legend().SetAlignment(c.alignment);
    s->legend().SetHorizontalListing(c.horizontal);
    s->legend().SetAbsoluteX(30);
    s->legend().SetAbsoluteY(40);
  }
  wrapped.legend().SetWrap(true);
  const TRect room = Rect(0, 0, 400, 300);
  EXPECT_EQ(wrapped.legend().SpaceLeftAfter(room, wrapped.data()), plain.legend().SpaceLeftAfter(room, plain.data()));
  // This line also does the drawing in both scenes, so it must come before the bitmaps are
  // compared.
  EXPECT_EQ(wrapped.DrawLegend(), plain.DrawLegend());
  EXPECT_TRUE(SameBitmaps(wrapped.bmp, plain.bmp));
}

INSTANTIATE_TEST_SUITE_P(Placements, ChartLegendFitsTest,
                         ::testing::Combine(::testing::ValuesIn(kFits), ::testing::Values(0, 1, 3)),
                         [](const auto& info) {
                           // Joins placement and entry count, as in Top_3, because the placement
                           // name alone would repeat for each count.
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

struct CrowdCase {
  const char* name;
  TVRXLegendAlignment alignment;
};
const CrowdCase kCrowds[] = {{"Top", laTop},           {"TopLeft", laTopLeft},       {"TopRight", laTopRight},
                             {"Bottom", laBottom},     {"BottomLeft", laBottomLeft}, {"BottomRight", laBottomRight},
                             {"Left", laLeft},         {"Right", laRight}};

class ChartLegendCrowdTest : public ::testing::TestWithParam<std::tuple<CrowdCase, int>> {};

// However many entries: the legend's ink stays inside its box, the box inside the room less
// the edge margin, off the rest it leaves for the chart area, within its share of the room.
TEST_P(ChartLegendCrowdTest, StaysInsideItsShareOfTheRoom) {
  const auto& [c, count] = GetParam();
  LegendScene s;
  Populate(s, count);
  s.legend().SetAlignment(c.alignment);
  s.legend().SetWrap(true);
  const TRect room = Rect(0, 0, 400, 300);
  const TRect rest = s.legend().SpaceLeftAfter(room, s.data());
  const TRect box = s.DrawLegend();
  EXPECT_GE(box.Left, 5);
  EXPECT_GE(box.Top, 5);
  EXPECT_LE(box.Right, 395);
  EXPECT_LE(box.Bottom, 295);
  // Two half-open rectangles overlap when each starts before the other ends, on both axes.
  // Touching edges are therefore allowed, but no shared pixel is.
  EXPECT_FALSE(box.Left < rest.Right && rest.Left < box.Right && box.Top < rest.Bottom && rest.Top < box.Bottom);
  const bool side = c.alignment == laLeft || c.alignment == laRight;
  // The share is one third, measured across the band: width for left and right, height for the
  // others. Multiplying by 3 avoids rounding: at the sides 133 passes with 399, while 134 fails
  // with 402.
  EXPECT_LE(3 * (side ? box.Right - box.Left : box.Bottom - box.Top), side ? 400 : 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool inBox = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
      // Every pixel of the bitmap is checked, so ink that runs over the frame by a single pixel
      // fails the test and is reported with its position.
      ASSERT_TRUE(inBox || s.bmp.Canvas()->Pixel(x, y) == clYellow) << x << "," << y;
    }
  const int squares = CountSquares(s.bmp, box);
  EXPECT_GT(squares, 0);
  // Only the 1000-entry case has to leave entries out. For 17 and 60 the first half is true and
  // nothing is demanded beyond at least one square.
  EXPECT_TRUE(count < 100 || squares < count) << squares;
}

INSTANTIATE_TEST_SUITE_P(Placements, ChartLegendCrowdTest,
                         ::testing::Combine(::testing::ValuesIn(kCrowds), ::testing::Values(17, 60, 1000)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// A smaller font is tried before entries are left out: 50 short names do not all fit at 8
// points, and all fit once the font may shrink.
TEST(ChartLegendTest, WrappedLegendShrinksItsFontBeforeLeavingEntriesOut) {
  // Draws 50 entries with the given smallest font size and returns how many appear. A new scene
  // per call keeps the first drawing out of the second count.
  auto shown = [](int floor) {
    LegendScene s;
    Populate(s, 50);
    s.legend().SetWrap(true);
    s.legend().SetMinFontSize(floor);
    // The bitmap is passed by reference and DrawLegend finishes before CountSquares starts to
    // read, so the count sees the drawn legend whichever argument is evaluated first.
    return CountSquares(s.bmp, s.DrawLegend());
  };
  EXPECT_LT(shown(8), 50);
  EXPECT_EQ(shown(6), 50);
}

// A name wider than the room ends in an ellipsis inside the box, where without Wrap the box
// runs off the room.
TEST(ChartLegendTest, ANameWiderThanTheRoomIsCutWithAnEllipsis) {
  LegendScene plain;
  Populate(plain, 1, std::string(80, 'W').c_str());
  // Confirms that the name really is too wide; otherwise the checks with Wrap on would prove
  // nothing.
  EXPECT_GT(plain.DrawLegend().Right, 400);

  LegendScene s;
  Populate(s, 1, std::string(80, 'W').c_str());
  s.legend().SetWrap(true);
  const TRect box = s.DrawLegend();
  EXPECT_GE(box.Left, 5);
  EXPECT_LE(box.Right, 395);
  EXPECT_GT(box.Right - box.Left, 370);  // the name takes the row, less at most a character
  // The last ink of the name: three dots on the baseline, each a short stroke.
  int last = 0;
  // Columns are scanned from left to right, so the final value is the rightmost one with black
  // ink. The loops leave out the outermost pixels because the box's frame is black too.
  for (int x = box.Left + 1; x < box.Right - 1; ++x)
    for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
      if (s.bmp.Canvas()->Pixel(x, y) == clBlack) last = x;
  ASSERT_GT(last, 0);
  TFont font;
  // The string is the UTF-8 form of the ellipsis character, measured in a default font to learn
  // how many columns at the end of the name belong to it.
  const int dots = font.TextWidth("\xE2\x80\xA6");
  // The limits start the wrong way round, so the first black pixel found sets both.
  int top = box.Bottom, bottom = box.Top;
  // Looks at the last dots - 1 columns, one fewer than the ellipsis is wide, to keep ink of the
  // letter before it out of the measurement.
  for (int x = last - dots + 2; x <= last; ++x)
    for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
      if (s.bmp.Canvas()->Pixel(x, y) == clBlack) top = std::min(top, y), bottom = std::max(bottom, y);
  // Dots cover at most three rows here, whereas a cut-off W without an ellipsis would reach much
  // higher.
  EXPECT_LE(bottom - top, 2) << "ink of rows " << top << " to " << bottom;
  EXPECT_LE(last, box.Right - 1 - 4);  // within the inner indent
}

// Where not even "+N more" fits, the legend is neither drawn nor given room.
TEST(ChartLegendTest, AWrappedLegendWithoutRoomIsLeftOut) {
  LegendScene s;
  Populate(s, 17);
  s.legend().SetWrap(true);
  s.legend().SetMaxShare(5);  // 15 of 300 pixels less the margins: no room for a line
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 0, 400, 300));
  EXPECT_EQ(s.DrawLegend(), Rect(-1, -1, -1, -1));
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 400; x += 3) ASSERT_EQ(s.bmp.Canvas()->Pixel(x, y), clYellow);
}

// One setter call and its effect. marksChanged is what IsChanged must return afterwards; a pending
// repaint is expected in every case, so it has no field.
struct SetterCase {
  const char* name;
  std::function<void(TVRXChartLegend&)> set;
  bool marksChanged;
};

class ChartLegendSetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(ChartLegendSetterTest, RepaintsAndMarksAsTheLayoutNeeds) {
  TVRXCustomChart chart(nullptr);
  chart.SetBounds(0, 0, 10, 10);
  // The control gets its window handle first, and the messages are worked off once the legend
  // exists. Without that, a paint left over from the setup could pass for the setter's own.
  chart.HandleNeeded();
  TVRXChartLegend legend(&chart);
  Application().ProcessMessages();
  GetParam().set(legend);
  EXPECT_EQ(legend.IsChanged(), GetParam().marksChanged);
  EXPECT_TRUE(chart.PaintPending());
  // Works off the repaint just requested while the chart and the legend are both still alive.
  Application().ProcessMessages();
}

// ShowSameValue, Background, Edge and Font pass in what the legend already holds, and a repaint is
// still expected. A setter that returned early on an equal value would fail here.
INSTANTIATE_TEST_SUITE_P(
    Setters, ChartLegendSetterTest,
    ::testing::Values(
        SetterCase{"ShowSameValue", [](TVRXChartLegend& l) { l.SetShow(true); }, true},
        SetterCase{"AbsoluteX", [](TVRXChartLegend& l) { l.SetAbsoluteX(1); }, true},
        SetterCase{"AbsoluteY", [](TVRXChartLegend& l) { l.SetAbsoluteY(1); }, true},
        SetterCase{"Overlap", [](TVRXChartLegend& l) { l.SetOverlap(true); }, true},
        SetterCase{"Background", [](TVRXChartLegend& l) { l.SetBackground(l.Background()); }, false},
        SetterCase{"Edge", [](TVRXChartLegend& l) { l.SetEdge(l.Edge()); }, true},
        SetterCase{"Font", [](TVRXChartLegend& l) { l.SetFont(l.Font()); }, true},
        SetterCase{"MarginEdge", [](TVRXChartLegend& l) { l.SetMarginEdge(1); }, true},
        SetterCase{"MarginChart", [](TVRXChartLegend& l) { l.SetMarginChart(1); }, true},
        SetterCase{"HorizontalListing", [](TVRXChartLegend& l) { l.SetHorizontalListing(false); }, true},
        SetterCase{"SpaceBtwLines", [](TVRXChartLegend& l) { l.SetSpaceBtwLines(1); }, true},
        SetterCase{"IconSize", [](TVRXChartLegend& l) { l.SetIconSize(1); }, false},
        SetterCase{"InnerIndentLeft", [](TVRXChartLegend& l) { l.SetInnerIndentLeft(1); }, false},
        SetterCase{"InnerIndentRight", [](TVRXChartLegend& l) { l.SetInnerIndentRight(1); }, false},
        SetterCase{"InnerIndentTop", [](TVRXChartLegend& l) { l.SetInnerIndentTop(1); }, false},
        SetterCase{"InnerIndentBottom", [](TVRXChartLegend& l) { l.SetInnerIndentBottom(1); }, false},
        SetterCase{"SpaceAfterIcon", [](TVRXChartLegend& l) { l.SetSpaceAfterIcon(1); }, false},
        SetterCase{"Alignment", [](TVRXChartLegend& l) { l.SetAlignment(laLeft); }, true},
        SetterCase{"Wrap", [](TVRXChartLegend& l) { l.SetWrap(true); }, true},
        SetterCase{"MinFontSize", [](TVRXChartLegend& l) { l.SetMinFontSize(4); }, true},
        SetterCase{"MaxShare", [](TVRXChartLegend& l) { l.SetMaxShare(50); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives the settings values unlike the initial ones. Related numbers differ from each other, such
// as 17 to 20 for the four indents, so a copy that swaps two fields is noticed. A new setting has
// to be added here and in ExpectAllAway together.
void SetAllAway(TVRXChartLegend& l) {
  l.SetShow(false);
  l.SetAbsoluteX(11);
  l.SetAbsoluteY(12);
  l.SetOverlap(true);
  l.Background()->SetStyle(cbsSolid);
  l.Edge()->SetColor(clNavy);
  l.Font()->SetSize(12);
  l.SetMarginEdge(13);
  l.SetMarginChart(14);
  l.SetHorizontalListing(false);
  l.SetSpaceBtwLines(15);
  l.SetIconSize(16);
  l.SetInnerIndentLeft(17);
  l.SetInnerIndentRight(18);
  l.SetInnerIndentTop(19);
  l.SetInnerIndentBottom(20);
  l.SetSpaceAfterIcon(21);
  l.SetAlignment(laBottomRight);
  l.SetWrap(true);
  l.SetMinFontSize(9);
  l.SetMaxShare(50);
}

void ExpectAllAway(TVRXChartLegend& l) {
  EXPECT_FALSE(l.Show());
  EXPECT_EQ(l.AbsoluteX(), 11);
  EXPECT_EQ(l.AbsoluteY(), 12);
  EXPECT_TRUE(l.Overlap());
  EXPECT_EQ(l.Background()->Style(), cbsSolid);
  EXPECT_EQ(l.Edge()->Color(), clNavy);
  EXPECT_EQ(l.Font()->Size(), 12);
  EXPECT_EQ(l.MarginEdge(), 13);
  EXPECT_EQ(l.MarginChart(), 14);
  EXPECT_FALSE(l.HorizontalListing());
  EXPECT_EQ(l.SpaceBtwLines(), 15);
  EXPECT_EQ(l.IconSize(), 16);
  EXPECT_EQ(l.InnerIndentLeft(), 17);
  EXPECT_EQ(l.InnerIndentRight(), 18);
  EXPECT_EQ(l.InnerIndentTop(), 19);
  EXPECT_EQ(l.InnerIndentBottom(), 20);
  EXPECT_EQ(l.SpaceAfterIcon(), 21);
  EXPECT_EQ(l.Alignment(), laBottomRight);
  EXPECT_TRUE(l.Wrap());
  EXPECT_EQ(l.MinFontSize(), 9);
  EXPECT_EQ(l.MaxShare(), 50);
}

TEST(ChartLegendTest, AssignCopiesEverythingWithoutMarking) {
  TVRXChartLegend src(nullptr);
  SetAllAway(src);
  TVRXChartLegend dst(nullptr);
  dst.Assign(&src);
  ExpectAllAway(dst);
  // Assign has to bring over the values without leaving the target marked as changed, unlike most
  // of the setters.
  EXPECT_FALSE(dst.IsChanged());
  TVRXChartLine line(nullptr);
  // A chart line is no legend, so Assign must refuse it with an exception rather than copy part of
  // it.
  EXPECT_THROW(dst.Assign(&line), EConvertError);
}

TEST(ChartLegendTest, StateDocumentRoundTripAndMissingValues) {
  TVRXChartLegend src(nullptr);
  SetAllAway(src);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  src.SaveStateToXML(doc.FindElement("Chart"), "");
  // Goes through the document's text and parses it again, so the values must survive being written
  // as strings, not just being held in nodes.
  IVRXXmlNode reread = VRXLoadXmlDocumentFromString(doc.SaveToString());
  TVRXChartLegend dst(nullptr);
  dst.LoadStateFromXML(reread.FindElement("Chart"), "");
  ExpectAllAway(dst);
  EXPECT_FALSE(dst.IsChanged());

  IVRXXmlNode empty = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  // The legend's element exists but holds nothing, so the load finds the legend and then misses
  // each value in it.
  empty.FindElement("Chart").AddElement("ChartLegend");
  TVRXChartLegend zero(nullptr);
  zero.LoadStateFromXML(empty.FindElement("Chart"), "");
  // The initial true, and the 6 and 5 checked below, must be overwritten: a missing older value
  // reads as false or 0, not as the value the object had before.
  EXPECT_FALSE(zero.Show());
  EXPECT_FALSE(zero.HorizontalListing());
  EXPECT_EQ(zero.IconSize(), 0);
  EXPECT_EQ(zero.MarginEdge(), 0);
  EXPECT_EQ(zero.Alignment(), laTop);
  // Wrapping came later: a document without its elements reads as the defaults, not as 0.
  EXPECT_FALSE(zero.Wrap());
  EXPECT_EQ(zero.MinFontSize(), TVRXChartLegend::kDefaultMinFontSize);
  EXPECT_EQ(zero.MaxShare(), TVRXChartLegend::kDefaultMaxShare);
}

// The defaults are not written, so a chart that keeps them writes the document it always did.
TEST(ChartLegendTest, StateDocumentLeavesTheWrapDefaultsOut) {
  TVRXChartLegend legend(nullptr);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  legend.SaveStateToXML(doc.FindElement("Chart"), "");
  const IVRXXmlNode e = doc.FindElement("Chart").FindElement("ChartLegend");
  // A fresh legend holds the defaults, so none of the three elements may be present. The load test
  // above relies on the same rule from the other side when it expects defaults for absent
  // elements.
  for (const char* name : {"Wrap", "MinFontSize", "MaxShare"}) EXPECT_TRUE(e.FindElement(name).IsNull()) << name;
}

TEST(ChartLegendTest, PublishedDefaultsAreTheInitialValues) {
  TVRXChartLegend legend(nullptr);
  const TClassInfo* info = ClassInfoOf(legend);
  ASSERT_NE(info, nullptr);
  int scalars = 0;
  for (const TPropInfo* p : info->Properties()) {
    // Only plain values are compared with their published defaults; properties of other kinds are
    // skipped and not counted.
    if (!p->IsScalar()) continue;
    ++scalars;
    EXPECT_TRUE(p->HoldsDefault(legend)) << p->name;
  }
  // The fixed count catches a property that was added or dropped without a matching change here.
  // It equals the 21 setters tried above less Background, Edge and Font.
  EXPECT_EQ(scalars, 18);
}

}  // namespace
}  // namespace vrx
