/*
 * Exercises the legend of a chart by measuring its box, drawing it on a bitmap and reading pixels
 * back, then checks its setters, copying, XML state and published defaults. The drawing tests go
 * through one scene that holds a chart, its series and a yellow canvas. Expected rectangles are
 * worked out by hand from the initial margins, gaps and indents and from the 8 x 13 text size, so
 * a change to a default or to the font moves most of them. Rectangles exclude their right and
 * bottom edges.
 */
#include "control/VRXChartLegend.h"

#include <gtest/gtest.h>

#include <functional>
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
#include "framework/streaming/Published.h"

namespace vrx {
namespace {

// A chart whose data table lists one series per name; "B" and "D" each measure 8 x 13 with
// the default font.
struct LegendScene {
  TVRXChart chart{nullptr};
  std::vector<std::unique_ptr<TVRXChartSeries>> series;
  TBitmap bmp{400, 300};
  // Names beyond the end of fills keep the entry's initial fill. Each series lives behind its own
  // unique_ptr, so the raw pointer handed to the entry stays valid while the vector grows.
  explicit LegendScene(std::vector<const char*> names = {}, std::vector<TColor> fills = {}) {
    for (size_t i = 0; i < names.size(); ++i) {
      series.push_back(std::make_unique<TVRXChartSeries>(nullptr));
      series.back()->SetSeriesName(names[i]);
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
      entry->SetSeries(series.back().get());
      if (i < fills.size()) {
        entry->Fill()->SetStyle(cbsSolid);
        entry->Fill()->SetSolidColor(fills[i]);
      }
    }
    // Yellow differs from the black frame and the red and blue fills used below, so a yellow pixel
    // means nothing was painted there.
    bmp.Canvas()->Brush()->SetColor(clYellow);
    bmp.Canvas()->FillRect(Rect(0, 0, 400, 300));
  }
  TVRXChartLegend& legend() { return *chart.Legend(); }
  TVRXChartData* data() { return chart.Data(); }
  // The box starts at -1 on all sides, so a caller can tell a Draw that never wrote it from one
  // that did. Drawing does not clear the bitmap: a second call in the same test paints over the
  // first.
  TRect DrawLegend() {
    TRect box{-1, -1, -1, -1};
    legend().Draw(*bmp.Canvas(), Rect(0, 0, 400, 300), data(), box);
    return box;
  }
};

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

// Across the top the band is margin 5, box 21 and margin 5, hence the rest starts at 31. Centring
// 45 in 400 leaves 355, split as 178 on the left and 177 on the right.
TEST(ChartLegendTest, TwoSeriesListedHorizontally) {
  LegendScene s({"B", "D"}, {clRed, clBlue});
  // LW = 2 * (6 + 2) + 16 + 4 + 4 + 5 = 45, LH = 13 + 8 = 21.
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 31, 400, 300));
  EXPECT_EQ(s.DrawLegend(), Rect(178, 5, 223, 26));
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178, 5), clBlack);   // frame
  EXPECT_EQ(s.bmp.Canvas()->Pixel(177, 5), clYellow);  // outside
  EXPECT_EQ(s.bmp.Canvas()->Pixel(222, 25), clBlack);
  // cbsNone: the box shows what lay below it.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(179, 6), clYellow);
  // The name is taller than the square: square at (4, 4 + (13 - 6) / 2) = (4, 7).
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178 + 4, 5 + 7), clBlack);  // square frame
  // One pixel inside the square's frame on both axes; the blue probe below does the same for a
  // square starting at x = 25.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178 + 5, 5 + 8), clRed);    // square fill
  // Second entry: x = 4 + 8 + 8 + 5 = 25.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(178 + 26, 5 + 8), clBlue);
}

// Width now follows the widest name instead of the sum, and the gap of 5 separates rows. The box
// is centred at 200 - 12 = 188 and ends at 5 + 39 = 44.
TEST(ChartLegendTest, TwoSeriesListedVertically) {
  LegendScene s({"B", "D"}, {clRed, clBlue});
  s.legend().SetHorizontalListing(false);
  // LW = 4 + 4 + 8 + 6 + 2 = 24, LH = 5 + 4 + 4 + 26 = 39.
  EXPECT_EQ(s.DrawLegend(), Rect(188, 5, 212, 44));
  // Rows at y = 4 and y = 4 + 13 + 5 = 22; squares centred on the text lines.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(188 + 5, 5 + 4 + 4), clRed);
  // The 6-pixel square sits 3 below the top of its 13-pixel row, at 22 + 3 = 25, so row 26 is its
  // first filled one.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(188 + 5, 5 + 22 + 4), clBlue);
}

TEST(ChartLegendTest, ASquareTallerThanTheNameCentresTheName) {
  LegendScene s({"B"}, {clRed});
  s.legend().SetIconSize(20);
  // LW = 20 + 2 + 8 + 8 - 0 = 38, LH = 20 + 8 = 28; square (4, 4)-(24, 24) in the box.
  const TRect box = s.DrawLegend();
  EXPECT_EQ(box, Rect(181, 5, 219, 33));
  EXPECT_EQ(s.bmp.Canvas()->Pixel(181 + 4, 5 + 4), clBlack);
  EXPECT_EQ(s.bmp.Canvas()->Pixel(181 + 10, 5 + 10), clRed);
  // The name's ink lies within rows 4 + (20 - 13) / 2 = 7 .. 20 of the box.
  for (int y = 1; y < 27; ++y)
    for (int x = 26; x < 34; ++x)
      if (s.bmp.Canvas()->Pixel(181 + x, 5 + y) == clBlack) {
        // The scan covers the name's columns, from 4 + 20 + 2 = 26 for 8 pixels, and skips rows 0
        // and 27, where the box frame is black as well.
        EXPECT_GE(y, 7);
        EXPECT_LT(y, 20);
      }
}

// One alignment with its two expected results: rest is the area left for the chart, box the
// rectangle drawn. The name becomes part of the test name, so it must be unique and made of
// letters, digits or underscores. Corner alignments cut a band from both sides they touch:
// laTopRight gives up 18 rows at the top and 13 columns at the right.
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

TEST_P(ChartLegendPlacementTest, TakesItsBandsAndSitsInThem) {
  const PlacementCase& c = GetParam();
  LegendScene s;
  // The absolute position is set in all cases, which also shows that the other eight alignments
  // ignore it. Under laAbsolute the box starts exactly at (30, 40), with no margin added, and
  // takes no room.
  s.legend().SetAlignment(c.alignment);
  s.legend().SetAbsoluteX(30);
  s.legend().SetAbsoluteY(40);
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), c.rest);
  EXPECT_EQ(s.DrawLegend(), c.box);
  EXPECT_EQ(s.bmp.Canvas()->Pixel(c.box.Left, c.box.Top), clBlack);
  EXPECT_EQ(s.bmp.Canvas()->Pixel(c.box.Right - 1, c.box.Bottom - 1), clBlack);
  // Just past the exclusive corner, so the frame must not reach it. The margin of 5 keeps this
  // pixel on the bitmap even for the bottom right case.
  EXPECT_EQ(s.bmp.Canvas()->Pixel(c.box.Right, c.box.Bottom), clYellow);
}

INSTANTIATE_TEST_SUITE_P(Alignments, ChartLegendPlacementTest, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// With no entries the width is the indents and the square with its space, 4 + 4 + 6 + 2 = 16. The
// height is 8 plus (0 - 1) gaps of 5, which gives 3.
TEST(ChartLegendTest, EmptyVerticalLegendIs16By3) {
  LegendScene s;
  s.legend().SetHorizontalListing(false);
  EXPECT_EQ(s.DrawLegend(), Rect(192, 5, 208, 8));
}

TEST(ChartLegendTest, HiddenLegendTakesNoRoomAndDrawsNothing) {
  LegendScene s({"B"});
  s.legend().SetShow(false);
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 0, 400, 300));
  EXPECT_EQ(s.DrawLegend(), Rect(-1, -1, -1, -1));  // output left as it was
  // Every third pixel is enough: the square of "B" would have its corner at (188 + 4, 5 + 7) =
  // (192, 12), which is on this grid. ASSERT stops at the first mismatch instead of reporting
  // thousands.
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 400; x += 3) ASSERT_EQ(s.bmp.Canvas()->Pixel(x, y), clYellow);
}

// Same box as for the two filled series above, since the fill has no part in the size.
TEST(ChartLegendTest, OverlappingLegendTakesNoRoomButIsDrawn) {
  LegendScene s({"B", "D"});
  s.legend().SetOverlap(true);
  EXPECT_EQ(s.legend().SpaceLeftAfter(Rect(0, 0, 400, 300), s.data()), Rect(0, 0, 400, 300));
  EXPECT_EQ(s.DrawLegend(), Rect(178, 5, 223, 26));
}

TEST(ChartLegendTest, FarOffTheCanvasDrawsOnlyWhatShows) {
  LegendScene s({"B"});
  s.legend().SetAlignment(laAbsolute);
  // One entry makes the box 24 wide, so left plus width would pass the int range. The right edge
  // has to stop at INT32_MAX rather than wrap to a negative value.
  s.legend().SetAbsoluteX(INT32_MAX - 10);
  s.legend().SetAbsoluteY(INT32_MIN);
  const TRect box = s.DrawLegend();
  EXPECT_EQ(box.Left, INT32_MAX - 10);
  EXPECT_EQ(box.Right, INT32_MAX);  // saturated
  s.legend().SetAbsoluteX(390);
  s.legend().SetAbsoluteY(295);
  // Now the width itself exceeds the int range while the top left corner lies on the canvas, so
  // the visible corner of the frame must still be painted.
  s.legend().SetInnerIndentLeft(INT32_MAX);
  s.DrawLegend();
  EXPECT_EQ(s.bmp.Canvas()->Pixel(390, 295), clBlack);
}

// One setter call and whether it must leave IsChanged set. A repaint is expected in all cases, so
// it needs no field.
struct SetterCase {
  const char* name;
  std::function<void(TVRXChartLegend&)> set;
  bool marksChanged;
};

class ChartLegendSetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(ChartLegendSetterTest, RepaintsAndMarksAsTheLayoutNeeds) {
  TVRXCustomChart chart(nullptr);
  chart.SetBounds(0, 0, 10, 10);
  chart.HandleNeeded();
  TVRXChartLegend legend(&chart);
  // Handles whatever creating the chart's window queued, so that a paint pending after the setter
  // comes from the setter alone.
  Application().ProcessMessages();
  GetParam().set(legend);
  EXPECT_EQ(legend.IsChanged(), GetParam().marksChanged);
  EXPECT_TRUE(chart.PaintPending());
  // Delivers the pending paint while the chart and the legend still exist.
  Application().ProcessMessages();
}

// Show gets the value it already has, and Background, Edge and Font get the legend's own objects
// back, so these cases show that a setter repaints without comparing values. Background, the icon
// size, the space after the icon and the inner indents repaint without marking.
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
        SetterCase{"Alignment", [](TVRXChartLegend& l) { l.SetAlignment(laLeft); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves the legend's properties off their initial values. The legend's own numbers run from 11 to
// 21 without a repeat, so two fields swapped in copying or loading would show. Keep it in step
// with ExpectAllAway: a property added to one needs its line in the other.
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
}

TEST(ChartLegendTest, AssignCopiesEverythingWithoutMarking) {
  TVRXChartLegend src(nullptr);
  SetAllAway(src);
  TVRXChartLegend dst(nullptr);
  dst.Assign(&src);
  ExpectAllAway(dst);
  // The setters mark most of these properties, so copying must either bypass them or clear the
  // mark afterwards.
  EXPECT_FALSE(dst.IsChanged());
  // A chart line is no legend, and Assign must refuse it with an exception.
  TVRXChartLine line(nullptr);
  EXPECT_THROW(dst.Assign(&line), EConvertError);
}

TEST(ChartLegendTest, StateDocumentRoundTripAndMissingValues) {
  TVRXChartLegend src(nullptr);
  SetAllAway(src);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  src.SaveStateToXML(doc.FindElement("Chart"), "");
  // Goes through text and a fresh parse, so only what was really written to the document can reach
  // dst.
  IVRXXmlNode reread = VRXLoadXmlDocumentFromString(doc.SaveToString());
  TVRXChartLegend dst(nullptr);
  dst.LoadStateFromXML(reread.FindElement("Chart"), "");
  ExpectAllAway(dst);
  EXPECT_FALSE(dst.IsChanged());

  IVRXXmlNode empty = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  // An element without values must load as false and zero rather than leave the initial values:
  // Show goes from true to false, IconSize from 6 to 0.
  empty.FindElement("Chart").AddElement("ChartLegend");
  TVRXChartLegend zero(nullptr);
  zero.LoadStateFromXML(empty.FindElement("Chart"), "");
  EXPECT_FALSE(zero.Show());
  EXPECT_FALSE(zero.HorizontalListing());
  EXPECT_EQ(zero.IconSize(), 0);
  EXPECT_EQ(zero.MarginEdge(), 0);
  EXPECT_EQ(zero.Alignment(), laTop);
}

TEST(ChartLegendTest, PublishedDefaultsAreTheInitialValues) {
  TVRXChartLegend legend(nullptr);
  const TClassInfo* info = ClassInfoOf(legend);
  ASSERT_NE(info, nullptr);
  int scalars = 0;
  for (const TPropInfo* p : info->Properties()) {
    // Background, Edge and Font are objects and are not compared here.
    if (!p->IsScalar()) continue;
    ++scalars;
    EXPECT_TRUE(p->HoldsDefault(legend)) << p->name;
  }
  // Fifteen is the eighteen setters tested above less those three objects. The count also keeps
  // the loop from passing on an empty property list, and must be raised when a scalar is
  // published.
  EXPECT_EQ(scalars, 15);
}

}  // namespace
}  // namespace vrx
