/*
 * Draws chart title boxes onto small bitmaps and reads the pixels back, so frame, icon and text
 * positions are checked as exact coordinates. Each part gets its own colour, and the helper that
 * finds a colour's bounding box turns the drawing into a rectangle to compare. Draw takes the free
 * rectangle and returns what is left for the rest of the chart, so both the box and the remainder
 * are tested. Other tests put the box in a live chart and pump the application's messages to tell
 * repaints from the changed flag. The last ones cover copying, the XML state and the published
 * defaults.
 */
#include "control/VRXChartTitleBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "control/VRXChart.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"

namespace vrx {
namespace {

// With the default chart font this text measures 60 x 13 pixels.
constexpr const char* kText60x13 = "Chart data";

TBitmap WhiteBitmap(int w, int h, TColor colour = clWhite) {
  TBitmap bmp(w, h);
  bmp.Canvas()->Brush()->SetColor(colour);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

// A picture of w x h in `fill` whose top-left pixel is `corner`.
std::unique_ptr<TPicture> IconPicture(int w, int h, TColor fill, TColor corner) {
  TBitmap bmp = WhiteBitmap(w, h, fill);
  bmp.Canvas()->SetPixel(0, 0, corner);
  auto pic = std::make_unique<TPicture>();
  pic->Assign(&bmp);
  return pic;
}

// Bounding box of the pixels of `colour` (empty when there is none).
TRect InkBox(TBitmap& bmp, TColor colour) {
  // The box starts inverted, with left and top at the far edges and right and bottom at 0, so the
  // first hit sets all four sides. With no hit it comes back inverted, e.g. (400, 300, 0, 0),
  // which the callers test with IsEmpty.
  TRect box{bmp.Width(), bmp.Height(), 0, 0};
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) == colour) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and bottom are exclusive, hence the + 1: a single pixel at (3, 2) gives (3, 2, 4,
        // 3).
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// The layout tests below build on these numbers: the indents and the edge on both sides add 4 + 4
// + 2 * 1 = 10 to the width and to the height. Changing a default here shifts their expected
// rectangles too.
TEST(ChartTitleBoxTest, InitialValuesAndChangedFlag) {
  TVRXChartTitleBox box(nullptr);
  EXPECT_EQ(box.Text(), "VRXPlotVane");
  EXPECT_EQ(box.Alignment(), caBottom);
  EXPECT_EQ(box.IconAlignment(), caLeft);
  EXPECT_EQ(box.MarginEdge(), 5);
  EXPECT_EQ(box.MarginChart(), 5);
  EXPECT_EQ(box.IconMargin(), 5);
  EXPECT_EQ(box.InnerIndentLeft(), 4);
  EXPECT_EQ(box.InnerIndentRight(), 4);
  EXPECT_EQ(box.InnerIndentTop(), 4);
  EXPECT_EQ(box.InnerIndentBottom(), 4);
  EXPECT_EQ(box.Edge()->Width(), 1);
  EXPECT_TRUE(box.Icon()->Empty());
  // The constructor goes through the setters.
  EXPECT_TRUE(box.IsChanged());
}

// The worked example: initial values, no icon, a 60 x 13 text, a 400 x 300 rectangle.
TEST(ChartTitleBoxTest, ExampleBoxAtTheBottom) {
  TVRXChartTitleBox box(nullptr);
  box.SetText(kText60x13);
  // A green frame can be told from the black text, so each has its own bounding box.
  box.Edge()->SetColor(clGreen);
  TBitmap bmp = WhiteBitmap(400, 300);
  TCanvas& canvas = *bmp.Canvas();
  canvas.Font()->Assign(box.Font());
  // The expected coordinates hold only for a 60 x 13 text. Stopping here reports a different font
  // as such, not as a row of layout failures.
  ASSERT_EQ(canvas.TextExtent(kText60x13), (TSize{60, 13})) << "the test font measures differently";

  // The bottom band takes the edge margin, the box and the chart margin: 300 - 5 - 23 - 5 = 267.
  // The box is centred with each half rounded down on its own: 400/2 - 75/2 = 200 - 37 = 163.
  const TRect rest = box.Draw(canvas, Rect(0, 0, 400, 300));
  EXPECT_EQ(rest, Rect(0, 0, 400, 267));
  // W = 4 + 4 + 2 + 0 + 5 + 60 = 75, H = 4 + 4 + 2 + 13 = 23, box at (163, 272).
  EXPECT_EQ(InkBox(bmp, clGreen), Rect(163, 272, 163 + 75, 272 + 23));
  // Text at (4 + 5 + 0, 23/2 - 13/2) inside the box.
  const TRect ink = InkBox(bmp, clBlack);
  ASSERT_FALSE(ink.IsEmpty());
  // Glyphs need not fill their text cell, so the ink is only required to stay inside it.
  EXPECT_GE(ink.Left, 163 + 9);
  EXPECT_GE(ink.Top, 272 + 5);
  EXPECT_LE(ink.Right, 163 + 9 + 60);
  EXPECT_LE(ink.Bottom, 272 + 5 + 13);
}

// One placement with its expected result. Right and bottom of the rectangles are exclusive, and
// rest is what Draw must return.
struct LayoutCase {
  const char* name;
  TVRXChartAlignment alignment;
  TVRXChartAlignment iconAlignment;
  TRect boxRect;  // where the frame lands
  TPoint icon;    // icon's top-left, absolute
  TPoint text;    // text cell's top-left, absolute
  TRect rest;
};

// Text 60 x 13, icon 16 x 10, edge 1, rectangle (0, 0, 400, 300).
// Icon left/right: W = 10 + 16 + 5 + 60 = 91, H = 10 + 13 = 23.
// Icon top/bottom: W = 10 + 60 = 70, H = 10 + 10 + 5 + 13 = 38.
const LayoutCase kLayouts[] = {
    {"BottomIconLeft", caBottom, caLeft, {155, 272, 246, 295}, {159, 278}, {180, 277}, {0, 0, 400, 267}},
    {"TopIconRight", caTop, caRigth, {155, 5, 246, 28}, {155 + 69, 11}, {159, 10}, {0, 33, 400, 300}},
    {"LeftIconTop", caLeft, caTop, {5, 131, 75, 169}, {5 + 27, 135}, {10, 131 + 19}, {80, 0, 400, 300}},
    {"RightIconBottom",
     caRigth,
     caBottom,
     {325, 131, 395, 169},
     {325 + 27, 131 + 22},
     {330, 135},
     {0, 0, 320, 300}},
};

// Left to right, the parts follow each other from the indent: with the icon on the right, text at
// 155 + 4 = 159, then icon at 159 + 60 + 5 = 224. Across that direction they are centred with
// halves rounded down: icon top 272 + 23/2 - 10/2 = 278. Stacked parts work the same way turned
// round: icon left 5 + 70/2 - 16/2 = 32, text top 131 + 4 + 10 + 5 = 150. The chart margin is
// taken off the remainder as well, as in 5 + 70 + 5 = 80.
class ChartTitleBoxLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChartTitleBoxLayoutTest, PlacesFrameIconAndText) {
  const LayoutCase& c = GetParam();
  TVRXChartTitleBox box(nullptr);
  box.SetText(kText60x13);
  box.SetAlignment(c.alignment);
  box.SetIconAlignment(c.iconAlignment);
  box.Edge()->SetColor(clGreen);
  // Blue icon whose white top-left pixel is transparent.
  box.SetIcon(IconPicture(16, 10, clBlue, clWhite).get());
  // The ground is yellow because on a white one a transparent corner and a white one would look
  // the same.
  TBitmap bmp = WhiteBitmap(400, 300, clYellow);

  EXPECT_EQ(box.Draw(*bmp.Canvas(), Rect(0, 0, 400, 300)), c.rest);
  EXPECT_EQ(InkBox(bmp, clGreen), c.boxRect);
  // Every icon pixel but the transparent corner is drawn opaque.
  EXPECT_EQ(InkBox(bmp, clBlue), Rect(c.icon.X, c.icon.Y, c.icon.X + 16, c.icon.Y + 10));
  EXPECT_EQ(bmp.Canvas()->Pixel(c.icon.X, c.icon.Y), clYellow);
  const TRect ink = InkBox(bmp, clBlack);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, c.text.X);
  EXPECT_GE(ink.Top, c.text.Y);
  EXPECT_LE(ink.Right, c.text.X + 60);
  EXPECT_LE(ink.Bottom, c.text.Y + 13);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChartTitleBoxLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartTitleBoxTest, EmptyTextStillTakesItsBand) {
  TVRXChartTitleBox box(nullptr);
  box.SetText("");
  box.SetAlignment(caTop);
  box.Edge()->SetColor(clGreen);
  TBitmap bmp = WhiteBitmap(200, 100);
  bmp.Canvas()->Font()->Assign(box.Font());
  // The height of an empty text depends on the font, so it is measured with the box's own font and
  // not written as a number.
  const int th = bmp.Canvas()->TextHeight("");
  const TRect rest = box.Draw(*bmp.Canvas(), Rect(0, 0, 200, 100));
  // W = 10 + 0 + 5 + 0 = 15 (the icon margin counts without icon), H = 10 + TH.
  EXPECT_EQ(rest, Rect(0, 5 + 10 + th + 5, 200, 100));
  // The width 15 is halved to 7, which puts the left side at 100 - 7 = 93.
  EXPECT_EQ(InkBox(bmp, clGreen), Rect(100 - 7, 5, 100 - 7 + 15, 5 + 10 + th));
}

TEST(ChartTitleBoxTest, TooSmallRectangleIsNotGuarded) {
  TVRXChartTitleBox box(nullptr);
  box.SetText(kText60x13);
  TBitmap bmp = WhiteBitmap(40, 20);
  const TRect rest = box.Draw(*bmp.Canvas(), Rect(0, 0, 40, 20));
  // The bottom comes out at 20 - 5 - 23 - 5 = -13: Draw does not clamp the remainder to the
  // rectangle it was given.
  EXPECT_EQ(rest, Rect(0, 0, 40, 20 - 5 - 23 - 5));
  EXPECT_LT(rest.Bottom, rest.Top);  // inverted: the following parts cope
}

TEST(ChartTitleBoxTest, ExtremeMarginsSaturate) {
  TVRXChartTitleBox box(nullptr);
  box.SetMarginEdge(INT32_MAX);
  box.SetMarginChart(INT32_MAX);
  box.SetInnerIndentLeft(INT32_MAX);
  TBitmap bmp = WhiteBitmap(50, 50);
  const TRect rest = box.Draw(*bmp.Canvas(), Rect(0, 0, 50, 50));
  // Fifty less two margins of INT32_MAX is far below the 32-bit range. The result has to stop at
  // INT32_MIN; wrapping round would give a bottom that looks usable.
  EXPECT_EQ(rest.Bottom, INT32_MIN);
}

// x and y are where the icon's top-left pixel goes on the canvas; they may be negative or beyond
// its size.
struct IconCase {
  const char* name;
  int x, y;
};

class DrawIconTrnspTest : public ::testing::TestWithParam<IconCase> {};

// A 5 x 4 icon: red, with a white cross (column 2 and row 1) that lets the canvas through.
TEST_P(DrawIconTrnspTest, TransparentColourShowsTheCanvas) {
  const IconCase& c = GetParam();
  TBitmap iconBmp = WhiteBitmap(5, 4, clRed);
  for (int y = 0; y < 4; ++y) iconBmp.Canvas()->SetPixel(2, y, clWhite);
  for (int x = 0; x < 5; ++x) iconBmp.Canvas()->SetPixel(x, 1, clWhite);
  TVRXChartTitleBox box(nullptr);
  box.Icon()->Assign(&iconBmp);

  // A canvas whose every pixel differs from its neighbours.
  TBitmap bmp(12, 10);
  // Column and row go into separate bytes, so pixel (3, 2) holds 0x030207. A background pixel
  // taken from the wrong place therefore shows up as a wrong colour.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      bmp.Canvas()->SetPixel(x, y, static_cast<TColor>(0x010000 * x + 0x000100 * y + 7));
  // The snapshot must be taken before the icon is drawn, as it supplies the expected colour
  // wherever the canvas shows through.
  TBitmap before = bmp;
  box.DrawIconTrnsp(*bmp.Canvas(), c.x, c.y, clWhite);

  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      // j and i are the canvas position in icon coordinates. With the icon at (-2, -1), canvas (0,
      // 0) is j = 2, i = 1 on the white cross and stays as it was, while (1, 1) is j = 3, i = 2
      // and turns red. At (9, 8) only (9, 8) and (10, 8) turn red; at (40, -30) inIcon is false
      // everywhere.
      const int j = x - c.x;
      const int i = y - c.y;
      const bool inIcon = j >= 0 && j < 5 && i >= 0 && i < 4;
      const bool opaque = inIcon && j != 2 && i != 1;
      const TColor expected = opaque ? clRed : before.Canvas()->Pixel(x, y);
      ASSERT_EQ(bmp.Canvas()->Pixel(x, y), expected) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, DrawIconTrnspTest,
                         ::testing::Values(IconCase{"Inside", 3, 2}, IconCase{"OverTopLeft", -2, -1},
                                           IconCase{"OverBottomRight", 9, 8}, IconCase{"Outside", 40, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartTitleBoxTest, DrawIconTrnspWithoutIconDrawsNothing) {
  TVRXChartTitleBox box(nullptr);
  TBitmap bmp = WhiteBitmap(4, 4, clYellow);
  box.DrawIconTrnsp(*bmp.Canvas(), 0, 0, clWhite);
  EXPECT_EQ(InkBox(bmp, clYellow), Rect(0, 0, 4, 4));
}

// marksChanged is the expected IsChanged after the setter has run; a repaint is expected in either
// case.
struct SetterCase {
  const char* name;
  std::function<void(TVRXChartTitleBox&)> set;
  bool marksChanged;
};

class ChartTitleBoxSetterTest : public ::testing::TestWithParam<SetterCase> {};

// Every setter repaints (no comparison with the old value); those that move the box mark it.
TEST_P(ChartTitleBoxSetterTest, RepaintsAndMarksAsTheLayoutNeeds) {
  TVRXCustomChart chart(nullptr);
  chart.SetBounds(0, 0, 10, 10);
  chart.HandleNeeded();
  TVRXChartTitleBox box(&chart);
  // Works off paints requested during set-up, so that a pending paint seen later comes from the
  // setter under test.
  Application().ProcessMessages();
  // Construction leaves the box marked as changed; without this reset the cases that expect no
  // mark would fail.
  box.NoChanged();
  GetParam().set(box);
  EXPECT_EQ(box.IsChanged(), GetParam().marksChanged);
  EXPECT_TRUE(chart.PaintPending());
  // The application object is shared between tests, so the requested paint is handled while this
  // chart and box still exist.
  Application().ProcessMessages();
}

TVRXChartLine* WideLine() {
  // The line is static because the setter case receives only a pointer, which must stay valid
  // after this function returns. Its width of 3 differs from the initial edge width of 1.
  static TVRXChartLine line(nullptr);
  line.SetWidth(3);
  return &line;
}

// Several cases hand the box its current value, which must still request a paint. The icon, its
// margin and alignment, the indents and the background expect a paint without the mark.
INSTANTIATE_TEST_SUITE_P(
    Setters, ChartTitleBoxSetterTest,
    ::testing::Values(
        SetterCase{"Font", [](TVRXChartTitleBox& b) { b.SetFont(b.Font()); }, true},
        SetterCase{"AlignmentSameValue", [](TVRXChartTitleBox& b) { b.SetAlignment(b.Alignment()); }, true},
        SetterCase{"Background", [](TVRXChartTitleBox& b) { b.SetBackground(b.Background()); }, false},
        SetterCase{"Edge", [](TVRXChartTitleBox& b) { b.SetEdge(WideLine()); }, true},
        SetterCase{"Icon", [](TVRXChartTitleBox& b) { b.SetIcon(b.Icon()); }, false},
        SetterCase{"MarginEdge", [](TVRXChartTitleBox& b) { b.SetMarginEdge(7); }, true},
        SetterCase{"MarginChart", [](TVRXChartTitleBox& b) { b.SetMarginChart(7); }, true},
        SetterCase{"IconMargin", [](TVRXChartTitleBox& b) { b.SetIconMargin(7); }, false},
        SetterCase{"IconAlignment", [](TVRXChartTitleBox& b) { b.SetIconAlignment(caTop); }, false},
        SetterCase{"InnerIndentLeft", [](TVRXChartTitleBox& b) { b.SetInnerIndentLeft(7); }, false},
        SetterCase{"InnerIndentRight", [](TVRXChartTitleBox& b) { b.SetInnerIndentRight(7); }, false},
        SetterCase{"InnerIndentTop", [](TVRXChartTitleBox& b) { b.SetInnerIndentTop(7); }, false},
        SetterCase{"InnerIndentBottom", [](TVRXChartTitleBox& b) { b.SetInnerIndentBottom(7); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// SetText is the exception to the setters above: a new text alone neither requests a paint nor
// sets the mark.
TEST(ChartTitleBoxTest, TextIsStoredWithoutRepaintOrMark) {
  TVRXCustomChart chart(nullptr);
  chart.SetBounds(0, 0, 10, 10);
  chart.HandleNeeded();
  TVRXChartTitleBox box(&chart);
  Application().ProcessMessages();
  box.NoChanged();
  box.SetText("Other");
  EXPECT_EQ(box.Text(), "Other");
  EXPECT_FALSE(box.IsChanged());
  EXPECT_FALSE(chart.PaintPending());
}

// A title box with every value away from its initial one.
void SetAllAway(TVRXChartTitleBox& b) {
  b.SetText("Q3 revenue");
  b.Font()->SetSize(14);
  b.SetAlignment(caLeft);
  b.Background()->SetStyle(cbsSolid);
  b.Background()->SetSolidColor(clYellow);
  b.Edge()->SetWidth(3);
  b.Edge()->SetColor(clNavy);
  b.Icon()->Assign(IconPicture(3, 3, clRed, clRed).get());
  // The margins and indents run from 11 to 17 without repeats, so two values swapped while copying
  // or loading cannot go unnoticed.
  b.SetMarginEdge(11);
  b.SetMarginChart(12);
  b.SetIconMargin(13);
  b.SetIconAlignment(caRigth);
  b.SetInnerIndentLeft(14);
  b.SetInnerIndentRight(15);
  b.SetInnerIndentTop(16);
  b.SetInnerIndentBottom(17);
}

TEST(ChartTitleBoxTest, AssignCopiesTheListedValuesOnly) {
  TVRXChartTitleBox src(nullptr);
  SetAllAway(src);
  TVRXChartTitleBox dst(nullptr);
  // The target is fresh, so a value that is not copied shows its initial one: the icon margin
  // stays 5 although the source has 13.
  dst.Assign(&src);
  EXPECT_EQ(dst.Text(), "Q3 revenue");
  EXPECT_EQ(dst.Font()->Size(), 14);
  EXPECT_EQ(dst.Alignment(), caLeft);
  EXPECT_EQ(dst.Background()->Style(), cbsSolid);
  EXPECT_EQ(dst.Background()->SolidColor(), clYellow);
  EXPECT_EQ(dst.Edge()->Width(), 3);
  EXPECT_EQ(dst.Edge()->Color(), clNavy);
  EXPECT_EQ(dst.Icon()->Width(), 3);
  EXPECT_EQ(dst.MarginEdge(), 11);
  EXPECT_EQ(dst.MarginChart(), 12);
  EXPECT_EQ(dst.IconAlignment(), caRigth);
  // Not copied.
  EXPECT_EQ(dst.IconMargin(), 5);
  EXPECT_EQ(dst.InnerIndentLeft(), 4);
  EXPECT_EQ(dst.InnerIndentRight(), 4);
  EXPECT_EQ(dst.InnerIndentTop(), 4);
  EXPECT_EQ(dst.InnerIndentBottom(), 4);

  TVRXChartLine line(nullptr);
  // Assigning from an unrelated class raises an error instead of being ignored.
  EXPECT_THROW(dst.Assign(&line), EConvertError);
}

TEST(ChartTitleBoxTest, StateDocumentRoundTrip) {
  TVRXChartTitleBox src(nullptr);
  SetAllAway(src);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  IVRXXmlNode root = doc.FindElement("Chart");
  // The suffix is appended to the element's name, giving ChartTitleBoxX, and loading must pass the
  // same one. The child elements carry no suffix.
  src.SaveStateToXML(root, "X");
  IVRXXmlNode e = root.FindElement("ChartTitleBoxX");
  ASSERT_FALSE(e.IsNull());
  // The fallback -1 is not the expected alignment, so a missing attribute cannot pass as a match.
  EXPECT_EQ(e.FindElement("Alignment").ReadAttr("value", Variant(-1)).ToInteger(), caLeft);
  EXPECT_FALSE(e.FindElement("ChartFont").IsNull());
  EXPECT_FALSE(e.FindElement("ChartBackground").IsNull());
  EXPECT_FALSE(e.FindElement("ChartLine").IsNull());

  // Through text, as a file would carry it.
  IVRXXmlNode reread = VRXLoadXmlDocumentFromString(doc.SaveToString());
  TVRXChartTitleBox dst(nullptr);
  // Cleared first so that the check after loading means something: reading the state does not set
  // the mark, unlike calling SetMarginEdge or SetAlignment.
  dst.NoChanged();
  dst.LoadStateFromXML(reread.FindElement("Chart"), "X");
  EXPECT_FALSE(dst.IsChanged());
  EXPECT_EQ(dst.Text(), "Q3 revenue");
  EXPECT_EQ(dst.Font()->Size(), 14);
  EXPECT_EQ(dst.Alignment(), caLeft);
  EXPECT_EQ(dst.Background()->Style(), cbsSolid);
  EXPECT_EQ(dst.Background()->SolidColor(), clYellow);
  EXPECT_EQ(dst.Edge()->Width(), 3);
  EXPECT_EQ(dst.Edge()->Color(), clNavy);
  EXPECT_EQ(dst.MarginEdge(), 11);
  EXPECT_EQ(dst.MarginChart(), 12);
  // The state carries the icon margin and the indents, which Assign leaves out.
  EXPECT_EQ(dst.IconMargin(), 13);
  EXPECT_EQ(dst.IconAlignment(), caRigth);
  EXPECT_EQ(dst.InnerIndentLeft(), 14);
  EXPECT_EQ(dst.InnerIndentRight(), 15);
  EXPECT_EQ(dst.InnerIndentTop(), 16);
  EXPECT_EQ(dst.InnerIndentBottom(), 17);
  EXPECT_TRUE(dst.Icon()->Empty());  // the icon is not part of the state
}

TEST(ChartTitleBoxTest, MissingValuesReadAsZero) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  IVRXXmlNode root = doc.FindElement("Chart");
  // The element exists but has no children. Loading then overwrites the initial values with zero,
  // not keeping them: margins drop from 5 to 0, the alignment goes from caBottom to caTop, and the
  // text becomes "0".
  root.AddElement("ChartTitleBox");
  TVRXChartTitleBox box(nullptr);
  box.LoadStateFromXML(root, "");
  EXPECT_EQ(box.Text(), "0");
  EXPECT_EQ(box.Alignment(), caTop);
  EXPECT_EQ(box.IconAlignment(), caTop);
  EXPECT_EQ(box.MarginEdge(), 0);
  EXPECT_EQ(box.MarginChart(), 0);
  EXPECT_EQ(box.IconMargin(), 0);
  EXPECT_EQ(box.InnerIndentLeft(), 0);
  EXPECT_EQ(box.InnerIndentRight(), 0);
  EXPECT_EQ(box.InnerIndentTop(), 0);
  EXPECT_EQ(box.InnerIndentBottom(), 0);
}

TEST(ChartTitleBoxTest, UnconvertibleValueFailsAndLeavesTheBox) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartTitleBox");
  // The text is valid and only the margin cannot be converted. The box must still show its initial
  // text afterwards, so values have to be read before they are stored; storing them one by one
  // would leave a half-loaded box.
  e.AddElement("Text").WriteAttr("value", Variant("kept?"));
  e.AddElement("MarginEdge").WriteAttr("value", Variant("wide"));
  TVRXChartTitleBox box(nullptr);
  EXPECT_ANY_THROW(box.LoadStateFromXML(doc.FindElement("Chart"), ""));
  EXPECT_EQ(box.Text(), "VRXPlotVane");
  EXPECT_EQ(box.MarginEdge(), 5);
}

TEST(ChartTitleBoxTest, PublishedDefaultsAreTheInitialValues) {
  TVRXChartTitleBox box(nullptr);
  const TClassInfo* info = ClassInfoOf(box);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TVRXChartTitleBox");
  int scalars = 0;
  for (const TPropInfo* p : info->Properties()) {
    // Object properties such as the font have no single default value to compare; they are only
    // looked up by name below.
    if (!p->IsScalar()) continue;
    ++scalars;
    EXPECT_TRUE(p->HoldsDefault(box)) << p->name;
  }
  // The count keeps the loop from passing with nothing checked, and it has to be updated when a
  // scalar property is published or removed.
  EXPECT_EQ(scalars, 10);
  for (const char* name : {"Font", "Background", "Edge", "Icon"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;
}

}  // namespace
}  // namespace vrx
