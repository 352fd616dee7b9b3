/*
 * Checks what a chart background paints into rectangles and polygons and how its settings pass
 * through setters, Assign, XML and the published properties. The drawing tests paint on a small
 * bitmap of a known colour, then compare single pixels, colour counts or sets of touched positions
 * with values worked out by hand or with a reference drawing. Gradients add a step: drawing builds
 * the colour table that GradientArray returns, so the table is read only after a draw or a load.
 * Loading from XML stores raw values, while the setters clamp and compare first, and several tests
 * rest on that difference.
 */
#include "appearance/VRXChartBackground.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "AppearanceTestUtil.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

using test::PixelSet;

// ---- Gradient bands ----

struct BandCase {
  int width;
  int lod;
  // Fewer than lod when the rectangle is narrower than that, and never below 2 in these cases.
  int bands;                      // entries in the colour table
  std::vector<int> entryOfColumn;  // colour-table entry each column shows
};

class GradientBands : public ::testing::TestWithParam<BandCase> {};

// Draws at columns 2 to 1 + width and rows 1 to 3 of a bitmap that is 4 wider and 5 high, so there
// is a white margin in which stray pixels show up.
TEST_P(GradientBands, Layout) {
  const BandCase& c = GetParam();
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsGradient);
  bg.SetGradientColorBegin(rgb(0, 0, 0));
  bg.SetGradientColorEnd(rgb(255, 200, 100));
  bg.SetGradientMaxLOD(c.lod);
  TBitmap bmp = test::White(c.width + 4, 5);
  bg.DrawBackground(*bmp.Canvas(), Rect(2, 1, 2 + c.width, 4));
  ASSERT_EQ(static_cast<int>(bg.GradientArray().size()), c.bands);
  std::vector<TColor> table;
  // The last argument is the index of the last entry, not the count: 50 bands pass 49. The size
  // check above has to come first, because the loop below indexes this table by expected band.
  HGradienCalc(rgb(0, 0, 0), rgb(255, 200, 100), table, c.bands - 1);
  EXPECT_EQ(bg.GradientArray(), table);
  for (int x = 0; x < c.width; ++x) {
    for (int y = 1; y < 4; ++y) ASSERT_EQ(bmp.Canvas()->Pixel(2 + x, y), table[c.entryOfColumn[x]]) << x;
  }
  // Nothing outside the rectangle.
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(bmp.Canvas()->Pixel(1, y), clWhite);
    EXPECT_EQ(bmp.Canvas()->Pixel(2 + c.width, y), clWhite);
  }
  for (int x = 0; x < bmp.Width(); ++x) EXPECT_EQ(bmp.Canvas()->Pixel(x, 4), clWhite);
}

// Column x belongs to band x / 2, so width 100 gives 0, 0, 1, 1 and so on up to 49, 49, which is
// 50 bands.
std::vector<int> TwoPixelBands(int width) {
  std::vector<int> v;
  for (int x = 0; x < width; ++x) v.push_back(x / 2);
  return v;
}

// The rows fit a band count of min(width, lod) raised to at least 2, with band k starting at
// column k * width / bands, rounded down. Width 7 with 3 bands starts them at 0, 2 and 4, so the
// last band takes the spare column. Width 1 with 2 bands starts both at 0, which leaves the first
// one empty.
INSTANTIATE_TEST_SUITE_P(Widths, GradientBands,
                         ::testing::Values(BandCase{100, 50, 50, TwoPixelBands(100)},
                                           BandCase{7, 3, 3, {0, 0, 1, 1, 2, 2, 2}},
                                           // The first band is 0 wide: the second colour shows.
                                           BandCase{1, 50, 2, {1}},
                                           // More bands allowed than columns: one per column.
                                           BandCase{5, 50, 5, {0, 1, 2, 3, 4}},
                                           BandCase{10, 1, 2, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}}),
                         [](const auto& info) {
                           // Builds names such as W7L3. Test names must be unique within the
                           // suite, so two cases may not share both width and lod.
                           return "W" + std::to_string(info.param.width) + "L" + std::to_string(info.param.lod);
                         });

// Only Style is written, so the missing GradientMaxLOD loads as 0, a value the setter would raise
// to 1. Drawing must cope with it and still use a begin and an end colour.
TEST(Background, GradientOfLODZeroFromADocumentUsesTwoBands) {
  TVRXChartBackground bg(nullptr);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartBackground");
  WriteIntProp(e, "Style", cbsGradient);
  bg.LoadStateFromXML(doc.FindElement("Chart"), "");
  ASSERT_EQ(bg.GradientMaxLOD(), 0);
  TBitmap bmp = test::White(10, 2);
  bg.DrawBackground(*bmp.Canvas(), Rect(0, 0, 10, 2));
  EXPECT_EQ(bg.GradientArray().size(), 2u);
}

// Left 2 and right -2 give a width of 4, so columns 2 to 5 are painted. With two bands, columns 2
// and 3 show the begin colour and 4 and 5 the end colour, and column 6 is already outside.
TEST(Background, ReversedRectangleGradientStartsAtLeft) {
  // The area is |width| x |height| from (Left, Top), as the gradient bitmap drawn there is.
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsGradient);
  bg.SetGradientMaxLOD(2);
  TBitmap bmp = test::White(12, 4);
  bg.DrawBackground(*bmp.Canvas(), Rect(2, 0, -2, 2));
  EXPECT_EQ(bmp.Canvas()->Pixel(2, 0), clWhite);  // the begin colour is white
  EXPECT_EQ(bmp.Canvas()->Pixel(4, 1), bg.GradientArray()[1]);
  EXPECT_EQ(bmp.Canvas()->Pixel(6, 1), clWhite);
}

// ---- Styles ----

TBitmap Pattern3x2() {
  // Six different colours, none of them white, so a tile shifted by one column or row shows, and
  // so does a pixel that was never painted.
  TBitmap img(3, 2);
  const TColor colors[2][3] = {{clRed, clLime, clBlue}, {clYellow, clBlack, clAqua}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.Canvas()->SetPixel(x, y, colors[y][x]);
  return img;
}

TEST(Background, TiledRepeatsThePictureFromTheTopLeft) {
  TBitmap img = Pattern3x2();
  TPicture pic;
  pic.SetGraphic(&img);
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsImageTiled);
  bg.SetImage(&pic);
  // Also with the area reaching outside the bitmap on the left and top.
  for (TRect r : {Rect(1, 2, 9, 7), Rect(-4, -1, 6, 5)}) {
    TBitmap bmp = test::White(10, 8);
    bg.DrawBackground(*bmp.Canvas(), r);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 10; ++x) {
        const bool inside = r.Contains({x, y});
        // The inside test guards the remainders, which would be negative left of or above the
        // area. With the area starting at (-4, -1), bitmap pixel (0, 0) shows picture pixel (4 %
        // 3, 1 % 2) = (1, 1), the black one.
        const TColor want = inside ? img.Canvas()->Pixel((x - r.Left) % 3, (y - r.Top) % 2) : clWhite;
        ASSERT_EQ(bmp.Canvas()->Pixel(x, y), want) << x << "," << y;
      }
    }
  }
}

// The bitmap starts black so that white paint can be seen. Stretching an empty picture leaves it
// untouched, while tiling one paints the 4 x 4 area white, 16 pixels.
TEST(Background, EmptyPictureTiledIsWhiteStretchedIsNothing) {
  TVRXChartBackground bg(nullptr);
  TBitmap bmp(6, 6);  // black
  bg.SetStyle(cbsImageStretched);
  bg.DrawBackground(*bmp.Canvas(), Rect(1, 1, 5, 5));
  EXPECT_TRUE(test::PixelsNot(bmp, clBlack).empty());
  bg.SetStyle(cbsImageTiled);
  bg.DrawBackground(*bmp.Canvas(), Rect(1, 1, 5, 5));
  EXPECT_EQ(test::CountColorIn(bmp, clWhite), 16);
}

// One red pixel has to grow to the whole area of 4 x 3 = 12 pixels.
TEST(Background, StretchedFillsTheRectangle) {
  TBitmap img(1, 1);
  img.Canvas()->SetPixel(0, 0, clRed);
  TPicture pic;
  pic.SetGraphic(&img);
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsImageStretched);
  bg.SetImage(&pic);
  TBitmap bmp = test::White(8, 8);
  bg.DrawBackground(*bmp.Canvas(), Rect(2, 2, 6, 5));
  EXPECT_EQ(test::CountColorIn(bmp, clRed), 12);
}

// cbsNone paints nothing but still changes the canvas: brush and pen are left clear. Code that
// draws on the same canvas afterwards must set its own. The solid part covers 3 x 2 = 6 pixels and
// leaves the brush solid.
TEST(Background, NoneLeavesTheAreaAndSolidFills) {
  TVRXChartBackground bg(nullptr);
  TBitmap bmp = test::White(8, 8);
  bg.DrawBackground(*bmp.Canvas(), Rect(0, 0, 8, 8));
  EXPECT_TRUE(test::PixelsNot(bmp).empty());
  EXPECT_EQ(bmp.Canvas()->Brush()->Style(), bsClear);
  EXPECT_EQ(bmp.Canvas()->Pen()->Style(), psClear);
  bg.SetStyle(cbsSolid);
  bg.SetSolidColor(clRed);
  bg.DrawBackground(*bmp.Canvas(), Rect(1, 1, 4, 3));
  EXPECT_EQ(test::CountColorIn(bmp, clRed), 6);
  EXPECT_EQ(bmp.Canvas()->Brush()->Style(), bsSolid);
}

TEST(Background, DrawRectangleFillsThenOutlines) {
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsSolid);
  bg.SetSolidColor(clRed);
  TVRXChartLine edge(nullptr);
  edge.SetColor(clBlue);
  TBitmap bmp = test::White(10, 10);
  bg.DrawRectangle(*bmp.Canvas(), edge, 1, 2, 7, 8);
  // Right and bottom are exclusive, so the shape spans columns 1 to 6 and rows 2 to 7. The outline
  // is two rows of 6 plus two sides of 4, 20 pixels, and leaves 4 x 4 for the fill.
  EXPECT_EQ(test::CountColorIn(bmp, clBlue), 2 * 6 + 2 * 4);  // outline at right - 1, bottom - 1
  EXPECT_EQ(test::CountColorIn(bmp, clRed), 4 * 4);
  EXPECT_EQ(bmp.Canvas()->Pixel(6, 7), clBlue);
  EXPECT_EQ(bmp.Canvas()->Pixel(7, 8), clWhite);
  EXPECT_EQ(bmp.Canvas()->Brush()->Style(), bsClear);
}

TEST(Background, HugeRectanglesNeedNoHugeBitmaps) {
  TBitmap img = Pattern3x2();
  TPicture pic;
  pic.SetGraphic(&img);
  TVRXChartBackground bg(nullptr);
  bg.SetImage(&pic);
  TBitmap bmp = test::White(8, 8);
  // The width from INT_MIN to INT_MAX does not fit an int, so size arithmetic and temporary
  // bitmaps must depend on the canvas instead. The solid style runs last because the pixel check
  // after the loop expects its colour.
  for (TVRXChartBackgroundStyle st : {cbsGradient, cbsImageTiled, cbsSolid}) {
    bg.SetStyle(st);
    bg.DrawBackground(*bmp.Canvas(), Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    bg.DrawBackgroundReg(*bmp.Canvas(), std::vector<TPoint>{{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}});
  }
  EXPECT_EQ(bmp.Canvas()->Pixel(4, 4), clWhite);  // the solid colour
}

// ---- Polygons ----

const std::vector<TPoint> kTriangle{{1, 1}, {14, 3}, {4, 12}};

TEST(Background, PolygonSolidFillsLikeAPolygonAndDropsTheClip) {
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsSolid);
  bg.SetSolidColor(clRed);
  TBitmap a = test::White(16, 16), b = test::White(16, 16);
  a.Canvas()->SelectClipRect(Rect(0, 0, 3, 3));  // the caller's clip is replaced, then removed
  a.Canvas()->Pen()->SetColor(clBlue);
  bg.DrawBackgroundReg(*a.Canvas(), kTriangle);
  EXPECT_FALSE(a.Canvas()->HasClipRegion());
  // The reference is built by hand with the same clip, pen and brush, so the rounding of the
  // slanted edges is the same in both bitmaps.
  b.Canvas()->SelectClipPolygon(kTriangle);
  b.Canvas()->Pen()->SetColor(clBlue);
  b.Canvas()->Brush()->SetColor(clRed);
  b.Canvas()->Polygon(kTriangle);
  // PixelSet holds positions without colours, so equal sets prove the shape only. The red count
  // below shows that the solid colour was used.
  EXPECT_EQ(test::PixelsNot(a), test::PixelsNot(b));
  EXPECT_GT(test::CountColorIn(a, clRed), 20);
}

TEST(Background, PolygonGradientStaysInsideThePolygon) {
  TVRXChartBackground bg(nullptr);
  bg.SetStyle(cbsGradient);
  bg.SetGradientColorBegin(clRed);
  bg.SetGradientColorEnd(clBlue);
  TBitmap bmp = test::White(16, 16), mask = test::White(16, 16);
  // A dotted pen beforehand proves that the draw itself sets the pen back to solid.
  bmp.Canvas()->Pen()->SetStyle(psDot);
  bg.DrawBackgroundReg(*bmp.Canvas(), kTriangle);
  EXPECT_EQ(bmp.Canvas()->Pen()->Style(), psSolid);
  EXPECT_EQ(bmp.Canvas()->Brush()->Style(), bsClear);
  EXPECT_FALSE(bmp.Canvas()->HasClipRegion());
  mask.Canvas()->SelectClipPolygon(kTriangle);
  mask.Canvas()->Brush()->SetColor(clBlack);
  // Filling the whole bitmap through the polygon clip marks exactly the pixels the clip lets
  // through, which is the set the gradient may touch.
  mask.Canvas()->FillRect(Rect(0, 0, 16, 16));
  const PixelSet inside = test::PixelsNot(mask);
  for (const auto& p : test::PixelsNot(bmp)) EXPECT_TRUE(inside.count(p)) << p.first << "," << p.second;
  // Band count from the bounding rectangle's width (13 columns, at most 50 bands).
  EXPECT_EQ(bg.GradientArray().size(), 13u);
}

// Two points make no area, so nothing is drawn, yet the caller's clip is still removed. With four
// points cbsNone draws the outline in the canvas pen and leaves the inside alone, as (6, 6) shows.
TEST(Background, PolygonNoneOutlinesOnlyAndTooFewPointsDrawNothing) {
  TVRXChartBackground bg(nullptr);
  TBitmap bmp = test::White(16, 16);
  bmp.Canvas()->SelectClipRect(Rect(0, 0, 8, 8));
  bg.DrawBackgroundReg(*bmp.Canvas(), std::vector<TPoint>{{1, 1}, {9, 9}});
  EXPECT_TRUE(test::PixelsNot(bmp).empty());
  EXPECT_FALSE(bmp.Canvas()->HasClipRegion());
  bmp.Canvas()->Pen()->SetColor(clBlack);
  bg.DrawBackgroundReg(*bmp.Canvas(), std::vector<TPoint>{{1, 1}, {12, 1}, {12, 12}, {1, 12}});
  EXPECT_EQ(bmp.Canvas()->Pixel(6, 6), clWhite);
  EXPECT_EQ(bmp.Canvas()->Pixel(1, 1), clBlack);
}

// The result holds the smallest and largest coordinates as they are, with no extra 1 on the right
// and bottom. A single point therefore gives a rectangle of zero size, and an empty list gives all
// zeros.
TEST(Background, BoundedRect) {
  EXPECT_EQ(TVRXChartBackground::GetBoundedRect(kTriangle), Rect(1, 1, 14, 12));
  EXPECT_EQ(TVRXChartBackground::GetBoundedRect(std::vector<TPoint>{{-3, 5}}), Rect(-3, 5, -3, 5));
  EXPECT_EQ(TVRXChartBackground::GetBoundedRect({}), Rect(0, 0, 0, 0));
}

// ---- Properties ----

TEST(Background, InitialValuesAndChangedFromTheStart) {
  TVRXChartBackground bg(nullptr);
  // A new object counts as changed, so tests that watch the flag call NoChanged first.
  EXPECT_TRUE(bg.IsChanged());
  EXPECT_EQ(bg.Style(), cbsNone);
  EXPECT_EQ(bg.SolidColor(), clWhite);
  EXPECT_EQ(bg.GradientColorBegin(), clWhite);
  EXPECT_EQ(bg.GradientColorEnd(), clGray);
  EXPECT_EQ(bg.GradientAngle(), 0);
  EXPECT_EQ(bg.GradientMaxLOD(), 50);
  // Before the first gradient draw the table holds a single zero entry; it is not empty.
  EXPECT_EQ(bg.GradientArray(), std::vector<TColor>{0});
  EXPECT_TRUE(bg.Image()->Empty());
}

// Each pair is the value passed in and the value stored. The setter limits to 1..1000, so 5000
// becomes 1000, and -3 and 0 both become 1.
class LODClamp : public ::testing::TestWithParam<std::pair<int, int>> {};
TEST_P(LODClamp, Stores) {
  TVRXChartBackground bg(nullptr);
  bg.SetGradientMaxLOD(GetParam().first);
  EXPECT_EQ(bg.GradientMaxLOD(), GetParam().second);
}
INSTANTIATE_TEST_SUITE_P(Values, LODClamp,
                         ::testing::Values(std::pair{5000, 1000}, std::pair{-3, 1}, std::pair{0, 1},
                                           std::pair{1000, 1000}, std::pair{7, 7}, std::pair{INT_MIN, 1}));

TEST(Background, SettersMarkChangedAndRepaintOnlyOnChange) {
  test::CountingObserver chart;
  TVRXChartBackground bg(&chart);
  bg.NoChanged();
  bg.SetStyle(cbsNone);
  bg.SetGradientMaxLOD(50);
  bg.SetGradientMaxLOD(5000);
  bg.SetGradientMaxLOD(1000);  // equal once clamped
  // Only the step from 50 to 1000 counts. The first two calls pass the current values, and the
  // last one passes what 5000 had already been clamped to.
  EXPECT_EQ(chart.objectChanged, 1);
  bg.NoChanged();
  // The angle marks changed and repaints, but does not change the picture.
  bg.SetStyle(cbsGradient);
  TBitmap a = test::White(20, 3), b = test::White(20, 3);
  bg.DrawBackground(*a.Canvas(), Rect(0, 0, 20, 3));
  bg.NoChanged();
  bg.SetGradientAngle(45);
  EXPECT_TRUE(bg.IsChanged());
  // The three notifications are the LOD, the style and the angle. Drawing in between adds none.
  EXPECT_EQ(chart.objectChanged, 3);
  bg.DrawBackground(*b.Canvas(), Rect(0, 0, 20, 3));
  EXPECT_EQ(test::PixelsNot(a), test::PixelsNot(b));
  // The sets above compare positions only, so one row is compared by colour as well.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(a.Canvas()->Pixel(x, 1), b.Canvas()->Pixel(x, 1));
  // Passing the object its own picture is no change and must not notify.
  bg.SetImage(bg.Image());
  EXPECT_EQ(chart.objectChanged, 3);
}

TEST(Background, AssignCopiesRawFieldsButNotTheTable) {
  TVRXChartBackground a(nullptr), b(nullptr);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartBackground");
  WriteIntProp(e, "Style", cbsSolid);
  WriteIntProp(e, "SolidColor", clRed);
  WriteIntProp(e, "GradientMaxLOD", 4000);  // out of the setter's range
  WriteIntList(e, "GradientArray", {1, 2, 3});
  // Loading bypasses the setter's clamp, which is the way to get 4000 into the object and to show
  // that Assign copies the field without clamping either.
  a.LoadStateFromXML(doc.FindElement("Chart"), "");
  // Clears the flag a new object starts with; otherwise the check that Assign leaves it alone
  // could not hold.
  b.NoChanged();
  b.Assign(&a);
  EXPECT_EQ(b.Style(), cbsSolid);
  EXPECT_EQ(b.SolidColor(), clRed);
  EXPECT_EQ(b.GradientMaxLOD(), 4000);
  EXPECT_EQ(b.GradientArray(), std::vector<TColor>{0});
  EXPECT_FALSE(b.IsChanged());
  TVRXChartLine foreign(nullptr);
  EXPECT_THROW(b.Assign(&foreign), EConvertError);
}

TEST(Background, XmlRoundTripWithItsColourTable) {
  TVRXChartBackground a(nullptr);
  a.SetStyle(cbsGradient);
  // Three different bytes, so swapped colour channels would not survive the comparison.
  a.SetSolidColor(0x010203);
  a.SetGradientColorBegin(clRed);
  a.SetGradientColorEnd(clBlue);
  a.SetGradientAngle(30);
  a.SetGradientMaxLOD(3);
  TBitmap bmp = test::White(30, 2);
  // The draw builds the table that is saved below. A width of 30 with at most 3 bands gives 3
  // entries.
  a.DrawBackground(*bmp.Canvas(), Rect(0, 0, 30, 2));
  ASSERT_EQ(a.GradientArray().size(), 3u);

  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  a.SaveStateToXML(root, "Plane");
  IVRXXmlNode list = root.FindElement("ChartBackgroundPlane").FindElement("GradientArray");
  ASSERT_EQ(list.ChildCount(), 3);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(ReadIntProp(list, "i" + std::to_string(k)), a.GradientArray()[static_cast<size_t>(k)]);

  TVRXChartBackground b(nullptr);
  // Goes through the text form, so writing and parsing are covered too. The suffix must match the
  // one used for saving, as it is part of the element name.
  b.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart"), "Plane");
  EXPECT_EQ(b.Style(), cbsGradient);
  EXPECT_EQ(b.SolidColor(), 0x010203);
  EXPECT_EQ(b.GradientColorBegin(), clRed);
  EXPECT_EQ(b.GradientColorEnd(), clBlue);
  EXPECT_EQ(b.GradientAngle(), 30);
  EXPECT_EQ(b.GradientMaxLOD(), 3);
  EXPECT_EQ(b.GradientArray(), a.GradientArray());
}

// A missing value does not fall back to the initial one: the solid colour goes from white to 0 and
// the LOD from 50 to 0.
TEST(Background, MissingValuesReadZeroAndAMissingListEmptiesTheTable) {
  TVRXChartBackground bg(nullptr);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  bg.LoadStateFromXML(doc.FindElement("Chart"), "");
  EXPECT_EQ(bg.Style(), cbsNone);
  EXPECT_EQ(bg.SolidColor(), 0);
  EXPECT_EQ(bg.GradientColorBegin(), 0);
  EXPECT_EQ(bg.GradientColorEnd(), 0);
  EXPECT_EQ(bg.GradientMaxLOD(), 0);
  EXPECT_TRUE(bg.GradientArray().empty());
}

TEST(Background, ListEntriesWithoutValueKeepTheCurrentOne) {
  TVRXChartBackground bg(nullptr);
  // The old entries act as defaults for the load. The number of child elements gives the new size,
  // and each slot is then looked up by its name.
  bg.SetGradientArray({5, 6});
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode list = doc.FindElement("Chart").AddElement("ChartBackground").AddElement("GradientArray");
  list.AddElement("i0");  // no value: keeps 5
  list.AddElement("i1").WriteAttr("value", Variant(9));
  list.AddElement("x");  // counted, not named i2: the new entry stays 0
  bg.LoadStateFromXML(doc.FindElement("Chart"), "");
  EXPECT_EQ(bg.GradientArray(), (std::vector<TColor>{5, 9, 0}));
}

TEST(Background, ValueThatDoesNotConvertLeavesTheObjectAsItWas) {
  TVRXChartBackground bg(nullptr);
  bg.SetSolidColor(clRed);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartBackground");
  // This value converts, yet the object must stay red because a later one fails. Loading therefore
  // has to read the values before it stores them.
  WriteIntProp(e, "SolidColor", clBlue);
  e.AddElement("GradientMaxLOD").WriteAttr("value", Variant("many"));
  EXPECT_THROW(bg.LoadStateFromXML(doc.FindElement("Chart"), ""), Exception);
  EXPECT_EQ(bg.SolidColor(), clRed);
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

// The published defaults are declared apart from the constructor's values, and the two must agree.
// A stream that leaves out defaults would otherwise restore a different object.
TEST(Background, PublishedDefaultsAreTheInitialValues) {
  TVRXChartBackground bg(nullptr);
  const TClassInfo* info = ClassInfoOf(bg);
  ASSERT_NE(info, nullptr);
  for (const char* name :
       {"Style", "SolidColor", "GradientColorBegin", "GradientColorEnd", "GradientAngle", "GradientMaxLOD"}) {
    const TPropInfo* p = info->FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->HoldsDefault(bg)) << name;
  }
  ASSERT_NE(info->FindProperty("Image"), nullptr);
  EXPECT_EQ(info->FindProperty("Image")->kind, TPropKind::Picture);
  // Counter check: 10 differs from the default of 50, so HoldsDefault cannot simply return true.
  bg.SetGradientMaxLOD(10);
  EXPECT_FALSE(info->FindProperty("GradientMaxLOD")->HoldsDefault(bg));
}

}  // namespace
}  // namespace vrx
