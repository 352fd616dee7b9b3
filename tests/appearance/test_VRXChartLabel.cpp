/*
 * Checks where a chart label puts its box, what it draws there, and how its settings are tracked,
 * copied and stored. PlaceBox turns text size, indent, anchor, alignment and centring into the
 * box's top left corner; Draw measures the text and paints frame, background and text from such a
 * corner. The pixel tests therefore repeat the sums of the placement tests on a real bitmap. The
 * label owns an edge, a background and a font, and the later tests show that the font is treated
 * differently from the other two in change tracking and ownership.
 */
#include "appearance/VRXChartLabel.h"

#include <gtest/gtest.h>

#include "AppearanceTestUtil.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

using test::CountingObserver;
using test::PixelSet;

// ---- Placement ----

struct PlaceCase {
  // The corner of the box that lies on the anchor point, unless centring overrides it.
  TVRXChartLableAlign align;
  TVRXChartLableCentring centring;
  // Top left of the box; the text itself starts one indent further in.
  TPoint expected;
};

class PlaceBoxTest : public ::testing::TestWithParam<PlaceCase> {};

// Text 30 x 12 with Indent 2 at (100, 50): a box 34 x 16.
TEST_P(PlaceBoxTest, PutsTheNamedCornerOnThePoint) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(TVRXChartLabel::PlaceBox(30, 12, 2, 100, 50, c.align, c.centring), c.expected);
}

// The box is 30 + 2 * 2 = 34 wide and 12 + 2 * 2 = 16 high. Right alignment gives 100 - 34 = 66,
// bottom 50 - 16 = 34, and centring 100 - 17 = 83 and 50 - 8 = 42. Horizontal centring works here
// with the two left corners, vertical with the two top ones, and both together with claLeftTop;
// the last five rows fall back to the plain corner.
INSTANTIATE_TEST_SUITE_P(
    Table, PlaceBoxTest,
    ::testing::Values(
        PlaceCase{claLeftTop, clcNone, {100, 50}}, PlaceCase{claRightBottom, clcNone, {66, 34}},
        PlaceCase{claLeftTop, clcHorzVert, {83, 42}}, PlaceCase{claLeftBottom, clcNone, {100, 34}},
        PlaceCase{claRightTop, clcNone, {66, 50}}, PlaceCase{claLeftTop, clcHorizontal, {83, 50}},
        PlaceCase{claLeftBottom, clcHorizontal, {83, 34}}, PlaceCase{claLeftTop, clcVertical, {100, 42}},
        PlaceCase{claRightTop, clcVertical, {66, 42}},
        // Combinations that centre nothing.
        PlaceCase{claRightBottom, clcHorzVert, {66, 34}}, PlaceCase{claLeftBottom, clcHorzVert, {100, 34}},
        PlaceCase{claRightTop, clcHorizontal, {66, 50}}, PlaceCase{claLeftBottom, clcVertical, {100, 34}},
        PlaceCase{claRightBottom, clcVertical, {66, 34}}));

TEST(PlaceBox, OddSizesTruncateAndHugeOnesSaturate) {
  // 31 div 2 = 15, 13 div 2 = 6.
  EXPECT_EQ(TVRXChartLabel::PlaceBox(31, 13, 2, 100, 50, claLeftTop, clcHorzVert), (TPoint{83, 42}));
  // The width would be 2000000000 + 2 * 2000000000, far above the int range, and subtracting it
  // from a negative anchor goes below it. Both coordinates must stop at the smallest int instead
  // of wrapping round.
  const TPoint p = TVRXChartLabel::PlaceBox(2000000000, 2000000000, 2000000000, -2000000000, -2000000000,
                                            claRightBottom, clcNone);
  EXPECT_EQ(p, (TPoint{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}));
}

// ---- Drawing ----

class LabelDraw : public ::testing::Test {
 protected:
  TBitmap bmp = test::White(200, 120);
  TVRXChartLabel label{nullptr};
  // Refers into bmp, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  TCanvas& canvas = *bmp.Canvas();
  TSize TextSize(const char* text) {
    // Text is measured with the canvas font, so the label's font has to be in place first. It
    // stays selected after the call.
    canvas.Font()->Assign(label.Font());
    return canvas.TextExtent(text);
  }
};

TEST_F(LabelDraw, FrameAroundTheTextAtTheCorner) {
  const TSize ts = TextSize("42");
  label.Draw(canvas, "42", 100, 50, claRightBottom, clcNone);
  const int w = ts.cx + 4, h = ts.cy + 4;  // box of the text plus twice the indent
  // With claRightBottom the anchor (100, 50) is the box's lower right corner, so the top left lies
  // one box size before it.
  const int left = 100 - w, top = 50 - h;
  // The frame's right edge lies one pixel further out than the box: right = left + w + 1.
  const PixelSet all = test::PixelsNot(bmp);
  // The starting limits lie outside the 200 x 120 bitmap, so the first pixel found replaces them.
  // If nothing was drawn they stay as they are and the checks below fail.
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (auto [x, y] : all)
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  EXPECT_EQ(minX, left);
  // Inclusive, so the frame is w + 1 columns wide, while its height is exactly h rows.
  EXPECT_EQ(maxX, left + w);
  EXPECT_EQ(minY, top);
  EXPECT_EQ(maxY, top + h - 1);
  for (int x = left; x <= left + w; ++x) {
    EXPECT_EQ(canvas.Pixel(x, top), clBlack) << x;
    EXPECT_EQ(canvas.Pixel(x, top + h - 1), clBlack) << x;
  }
  // Text inside the frame, starting at the indent.
  bool text = false;
  // One pixel strictly inside the frame is enough, since with the default background style only
  // the text can put it there.
  for (auto [x, y] : all) text |= x > left && x < left + w && y > top && y < top + h - 1;
  EXPECT_TRUE(text);
  EXPECT_EQ(canvas.Brush()->Style(), bsClear);
  EXPECT_EQ(canvas.Font()->Size(), label.Font()->Size());
}

// "12345" in the default face at a cell height of 12 pixels is 30 x 12: the box is 34 x 16
// and its frame 35 x 16 (the right edge lies one further out).
struct FrameCase {
  TVRXChartLableAlign align;
  TVRXChartLableCentring centring;
  TRect frame;  // exclusive right and bottom
};

class LabelFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(LabelFrameTest, FramesTheTextOnRealPixels) {
  TBitmap bmp = test::White(200, 120);
  TCanvas& canvas = *bmp.Canvas();
  TVRXChartLabel label(nullptr);
  label.Font()->SetHeight(12);
  canvas.Font()->Assign(label.Font());
  // The expected frames hold only for a text of 30 x 12. If the font measures differently, the
  // test stops here rather than reporting wrong pixels later.
  ASSERT_EQ(canvas.TextExtent("12345").cx, 30);
  ASSERT_EQ(canvas.TextExtent("12345").cy, 12);
  const FrameCase& c = GetParam();
  label.Draw(canvas, "12345", 100, 50, c.align, c.centring);
  const TRect& f = c.frame;
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (auto [x, y] : test::PixelsNot(bmp))
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  // The extremes are inclusive, and adding 1 turns them into the exclusive right and bottom of the
  // table.
  EXPECT_EQ((TRect{minX, minY, maxX + 1, maxY + 1}), f);
  for (int x = f.Left; x < f.Right; ++x) {
    EXPECT_EQ(canvas.Pixel(x, f.Top), clBlack);
    EXPECT_EQ(canvas.Pixel(x, f.Bottom - 1), clBlack);
  }
  for (int y = f.Top; y < f.Bottom; ++y) {
    EXPECT_EQ(canvas.Pixel(f.Left, y), clBlack);
    EXPECT_EQ(canvas.Pixel(f.Right - 1, y), clBlack);
  }
  // The text lies inside its indent: nothing drawn in the ring of 1 pixel inside the frame.
  for (int x = f.Left + 1; x < f.Right - 1; ++x) {
    EXPECT_EQ(canvas.Pixel(x, f.Top + 1), clWhite);
    EXPECT_EQ(canvas.Pixel(x, f.Bottom - 2), clWhite);
  }
  // Inside the frame: exactly the text put at (left + 2, top + 2).
  TBitmap ref = test::White(200, 120);
  ref.Canvas()->Font()->Assign(label.Font());
  // A clear brush keeps the reference from painting the text cell, so the two bitmaps can be
  // compared pixel by pixel.
  ref.Canvas()->Brush()->SetStyle(bsClear);
  ref.Canvas()->TextOut(f.Left + 2, f.Top + 2, "12345");
  for (int y = f.Top + 1; y < f.Bottom - 1; ++y)
    for (int x = f.Left + 1; x < f.Right - 1; ++x)
      ASSERT_EQ(canvas.Pixel(x, y), ref.Canvas()->Pixel(x, y)) << x << "," << y;
}

// For claLeftTop the frame runs from 100 to 100 + 34 + 1 = 135 and from 50 to 50 + 16 = 66. The
// last row equals the second because claRightBottom ignores clcHorzVert.
INSTANTIATE_TEST_SUITE_P(Table, LabelFrameTest,
                         ::testing::Values(FrameCase{claLeftTop, clcNone, {100, 50, 135, 66}},
                                           FrameCase{claRightBottom, clcNone, {66, 34, 101, 50}},
                                           FrameCase{claLeftTop, clcHorzVert, {83, 42, 118, 58}},
                                           FrameCase{claRightBottom, clcHorzVert, {66, 34, 101, 50}}));

// A label anchored near the int limit lies far off the canvas: it draws nothing and its
// box arithmetic saturates (the sanitizers catch an overflow here).
TEST_F(LabelDraw, FarOffAnchorDrawsNothing) {
  // The indents alone add 4 to a coordinate only 3 below the limit, so the right and bottom edges
  // cannot be computed in plain int. The next call does the same at the lower end by subtracting
  // the box size.
  label.Draw(canvas, "42", INT32_MAX - 3, INT32_MAX - 3, claLeftTop, clcNone);
  label.Draw(canvas, "42", INT32_MIN + 3, INT32_MIN + 3, claRightBottom, clcHorzVert);
  EXPECT_TRUE(test::PixelsNot(bmp).empty());
}

TEST_F(LabelDraw, WithoutBackgroundOnlyTheTextIsDrawn) {
  label.SetShowBackground(false);
  canvas.Brush()->SetColor(clRed);  // a solid brush must not paint the text cell
  label.Draw(canvas, "42", 100, 50, claLeftTop, clcNone);
  // Measured after the draw, because TextSize changes the canvas font. The text may only touch the
  // cell from (102, 52), the anchor plus the indent, although no frame is drawn.
  const TSize ts = TextSize("42");
  for (auto [x, y] : test::PixelsNot(bmp)) {
    EXPECT_GE(x, 102);
    EXPECT_LT(x, 102 + ts.cx);
    EXPECT_GE(y, 52);
    EXPECT_LT(y, 52 + ts.cy);
  }
  EXPECT_EQ(test::CountColorIn(bmp, clRed), 0);
  EXPECT_GT(test::PixelsNot(bmp).size(), 0u);
}

TEST_F(LabelDraw, SolidBackgroundFillsTheBox) {
  label.Background()->SetStyle(cbsSolid);
  label.Background()->SetSolidColor(clYellow);
  label.Edge()->SetColor(clBlue);
  label.Draw(canvas, "", 10, 10, claLeftTop, clcNone);
  // Empty text: the box is the indents and the text height.
  const int h = TextSize("").cy + 4;
  // The edge is drawn over the fill: the corner shows the edge colour, and the yellow starts
  // inside it, as the check at (12, 12) shows.
  EXPECT_EQ(canvas.Pixel(10, 10), clBlue);
  EXPECT_EQ(canvas.Pixel(14, 10 + h - 1), clBlue);  // empty text: 0 + 4 + 1 columns
  EXPECT_EQ(canvas.Pixel(15, 10), clWhite);
  EXPECT_EQ(canvas.Pixel(12, 12), clYellow);
  EXPECT_EQ(canvas.Pixel(10, 10 + h), clWhite);
}

// ---- Flags, owners, copying ----

TEST(Label, InitialState) {
  TVRXChartLabel label(nullptr);
  EXPECT_EQ(label.Indent(), 2);
  EXPECT_TRUE(label.ShowBackground());
  EXPECT_EQ(label.Edge()->Width(), 1);
  EXPECT_EQ(label.Edge()->Color(), clBlack);
  EXPECT_EQ(label.Edge()->Style(), psSolid);
  // ShowBackground is on but the style is cbsNone, so a new label draws its frame and leaves the
  // area inside it as it was.
  EXPECT_EQ(label.Background()->Style(), cbsNone);
}

TEST(Label, ChangedFlagFollowsEdgeAndBackgroundButNotTheFont) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(TVRXChartLabel&);
    bool changed;
  };
  const Case cases[] = {
      {"font", [](TVRXChartLabel& l) { l.Font()->SetSize(30); }, false},
      {"edge", [](TVRXChartLabel& l) { l.Edge()->SetWidth(3); }, true},
      {"background", [](TVRXChartLabel& l) { l.Background()->SetStyle(cbsSolid); }, true},
      {"indent", [](TVRXChartLabel& l) { l.SetIndent(5); }, true},
      {"same indent", [](TVRXChartLabel& l) { l.SetIndent(2); }, false},
      {"show background", [](TVRXChartLabel& l) { l.SetShowBackground(false); }, true},
      {"same edge object", [](TVRXChartLabel& l) { l.SetEdge(l.Edge()); }, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh label, so an earlier change cannot leak into a later one. NoChanged
    // runs first so that the flag can only come from the change under test.
    TVRXChartLabel label(nullptr);
    label.NoChanged();
    ASSERT_FALSE(label.IsChanged()) << c.what;
    c.change(label);
    EXPECT_EQ(label.IsChanged(), c.changed) << c.what;
    label.NoChanged();
    EXPECT_FALSE(label.IsChanged()) << c.what;
    // Clearing the label has to clear its parts as well; a flag left set in the edge or background
    // would make the label look changed again.
    EXPECT_FALSE(label.Edge()->IsChanged()) << c.what;
    EXPECT_FALSE(label.Background()->IsChanged()) << c.what;
  }
}

TEST(Label, SettersRepaintTheOwner) {
  CountingObserver chart;
  TVRXChartLabel label(&chart);
  TVRXChartLine edge(nullptr);
  edge.SetColor(clRed);
  label.SetEdge(&edge);
  EXPECT_EQ(label.Edge()->Color(), clRed);
  // SetEdge copies the values into the label's own edge and does not keep the pointer, so the
  // caller still owns the object passed in. The whole copy notifies the owner once.
  EXPECT_NE(label.Edge(), &edge);
  EXPECT_EQ(chart.objectChanged, 1);
  label.SetIndent(2);
  EXPECT_EQ(chart.objectChanged, 1);
}

TEST(Label, ResetOwnerMovesBackgroundAndEdgeButNotTheFont) {
  // Declared before the label, so both observers outlive it. That matters for the first one too,
  // since the font goes on pointing to it after the move.
  CountingObserver first, second;
  TVRXChartLabel label(&first);
  label.ResetOwner(&second);
  EXPECT_EQ(label.Owner(), &second);
  EXPECT_EQ(label.Edge()->Owner(), &second);
  EXPECT_EQ(label.Background()->Owner(), &second);
  EXPECT_EQ(label.Font()->Owner(), &first);
  EXPECT_EQ(first.objectChanged + second.objectChanged, 0);
}

TEST(Label, AssignCopiesEverything) {
  TVRXChartLabel src(nullptr), dst(nullptr);
  // The values set here differ from those of a new label, so a field that Assign skipped would
  // show up in dst.
  src.SetIndent(6);
  src.SetShowBackground(false);
  src.Edge()->SetColor(clGreen);
  src.Background()->SetStyle(cbsSolid);
  src.Font()->SetName("DejaVu Serif");
  dst.Assign(&src);
  EXPECT_EQ(dst.Indent(), 6);
  EXPECT_FALSE(dst.ShowBackground());
  EXPECT_EQ(dst.Edge()->Color(), clGreen);
  EXPECT_EQ(dst.Background()->Style(), cbsSolid);
  EXPECT_EQ(dst.Font()->Name(), "DejaVu Serif");
  TVRXChartLine foreign(nullptr);
  EXPECT_THROW(dst.Assign(&foreign), EConvertError);
}

// ---- XML state and form streams ----

TEST(LabelXml, RoundTrip) {
  TVRXChartLabel label(nullptr);
  label.SetIndent(7);
  label.SetShowBackground(true);
  label.Edge()->SetWidth(3);
  label.Edge()->SetColor(clRed);
  label.Background()->SetStyle(cbsSolid);
  label.Background()->SetSolidColor(clAqua);
  label.Font()->SetName("DejaVu Serif");
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  label.SaveStateToXML(doc.FindElement("Root"), "Value");
  const IVRXXmlNode e = doc.FindElement("Root").FindElement("ChartLabelValue");
  ASSERT_FALSE(e.IsNull());
  // Five children match the five things read back below: indent, background flag, edge, background
  // and font. A further stored setting would change this number.
  EXPECT_EQ(e.ChildCount(), 5);

  TVRXChartLabel back(nullptr);
  back.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Root"), "Value");
  EXPECT_EQ(back.Indent(), 7);
  EXPECT_TRUE(back.ShowBackground());
  EXPECT_EQ(back.Edge()->Width(), 3);
  EXPECT_EQ(back.Edge()->Color(), clRed);
  EXPECT_EQ(back.Background()->Style(), cbsSolid);
  EXPECT_EQ(back.Background()->SolidColor(), clAqua);
  EXPECT_EQ(back.Font()->Name(), "DejaVu Serif");
}

TEST(LabelXml, MissingValuesReadZero) {
  TVRXChartLabel label(nullptr);
  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  label.LoadStateFromXML(doc.FindElement("Root"), "");
  // A missing value reads as 0 or false and replaces the initial indent of 2 and the initial true;
  // it does not keep them.
  EXPECT_EQ(label.Indent(), 0);
  EXPECT_FALSE(label.ShowBackground());
}

TEST(LabelForm, WritesOnlyWhatDiffers) {
  TVRXChartLabel label(nullptr);
  // An indent of 2 is the default and is left out of the text. This works because the reading
  // object starts with the same default.
  EXPECT_EQ(WriteObjectToText(label).find("Indent"), std::string::npos);
  label.SetIndent(4);
  label.SetShowBackground(false);
  label.Edge()->SetWidth(2);
  const std::string text = WriteObjectToText(label);
  // Starts from the defaults, so the three values below can only have come from the text.
  TVRXChartLabel back(nullptr);
  ReadObjectFromText(text, back);
  EXPECT_EQ(back.Indent(), 4);
  EXPECT_FALSE(back.ShowBackground());
  EXPECT_EQ(back.Edge()->Width(), 2);
}

}  // namespace
}  // namespace vrx
