#include "charttypes/VRXChartCTAreaLine3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "charttypes/AxisLabelTestUtil.h"
#include "appearance/VRXChartLabel.h"
#include "charttypes/Area3DHandCase.h"
#include "charttypes/AreaTestScene.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChartTitleBox.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

using test::Area3DHandCase;
using test::AreaScene;
using test::CountColour;
using test::ExpectedPixel;
using test::ExpectNear;
using test::kOutline;
using test::Transitions;

// ---- Properties ----

TEST(AreaLine3DTest, InitialValuesAndRegistration) {
  TVRXChartCTAreaLine3D type(nullptr);
  // These numbers are the baseline for the rest of the tests: the setter test writes the same
  // values again, and the depth and offset sums below start from depth 100 and Indent3D 5.
  EXPECT_EQ(type.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().YDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().Margin(), 4);
  EXPECT_TRUE(type.LabelSettings().Show());
  EXPECT_EQ(type.AreaTransparency(), 200);
  EXPECT_EQ(type.Planes().Depth(), 100);
  EXPECT_EQ(type.Indent3D(), 5);
  EXPECT_TRUE(type.Shaded());
  EXPECT_FALSE(type.NoEdge());
  EXPECT_FALSE(type.Stacked());
  for (TVRXChartBackground* b :
       {type.Planes().LeftFill(), type.Planes().BottomFill(), type.Planes().BackFill()})
    EXPECT_EQ(b->Style(), cbsNone);
  // A fresh object already counts as changed, which is why tests that look for a change call
  // NoChanged first.
  EXPECT_TRUE(type.IsChanged());
  EXPECT_FALSE(type.StacksHighestValue());
  EXPECT_FALSE(type.LetsScaleBreakMoveLimits());
  // StacksHighestValue follows the Stacked flag: false on the fresh object, true once stacking is
  // on.
  type.SetStacked(true);
  EXPECT_TRUE(type.StacksHighestValue());
  // The factory returns the abstract base, so the dynamic_cast is what proves that the id is
  // registered for this very class and not for another chart type.
  std::unique_ptr<TVRXChartCTAbstract> made = MakeChartType(ChartAreaLine3DID);
  EXPECT_NE(dynamic_cast<TVRXChartCTAreaLine3D*>(made.get()), nullptr);
}

// Pins the list of published properties, their order and their defaults, then sends three changed
// values through the text form and back. Adding, renaming or moving a published property breaks
// the list comparison and must be matched here.
TEST(AreaLine3DTest, PublishedPropertiesInOrderWithTheirInitialValuesAsDefaults) {
  TVRXChartCTAreaLine3D type(nullptr);
  const TClassInfo* info = ClassInfoOf(type);
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const TPropInfo* p : info->Properties()) {
    names.push_back(p->name);
    // Only stored scalar properties that are not components are asked for a default. On an
    // untouched object each must report that it holds it, so the declared default and the
    // constructor's value cannot drift apart.
    if (p->IsScalar() && p->IsStored(type) && p->kind != TPropKind::Component) {
      EXPECT_TRUE(p->HoldsDefault(type)) << p->name;
    }
  }
  const std::vector<std::string> expected = {"Name",
                                             "Tag",
                                             "Series",
                                             "About",
                                             "LabelsXDeviation",
                                             "LabelsYDeviation",
                                             "LabelsMargin",
                                             "ShowAreaLabels",
                                             "AreaLabels",
                                             "AreaTransparency",
                                             "ChartDepth",
                                             "BottomPlaneLine",
                                             "BackPlaneLine",
                                             "BottomPlaneFill",
                                             "LeftPlaneLine",
                                             "LeftPlaneFill",
                                             "LeftZGrid",
                                             "Indent3D",
                                             "Shaded",
                                             "NoEdge",
                                             "Stacked",
                                             "BackPlaneFill",
                                             "AutoHideDensity",
                                             "LabelsFormat",
                                             "LabelsAvoidOverlaps",
                                             "DepthShare"};
  EXPECT_EQ(names, expected);
  // Two scalars and one property of an owned object are changed, so the round trip covers nested
  // objects as well as plain values.
  type.SetIndent3D(7);
  type.SetNoEdge(true);
  type.Planes().BottomFill()->SetStyle(cbsSolid);
  TVRXChartCTAreaLine3D back(nullptr);
  ReadObjectFromText(WriteObjectToText(type), back);
  EXPECT_EQ(back.Indent3D(), 7);
  EXPECT_TRUE(back.NoEdge());
  EXPECT_EQ(back.Planes().BottomFill()->Style(), cbsSolid);
}

// Runs each setter on an attached chart and expects both the changed flag and a pending repaint.
// The first ten write the value the property already holds, so a setter that returns early on an
// equal value would fail.
TEST(AreaLine3DTest, SettersMarkChangedAndRepaintTheAttachedChart) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 40, 30);
  // The chart gets its window handle up front, since the test asks it whether a paint is pending.
  chart.HandleNeeded();
  TVRXChartCTAreaLine3D type(nullptr);
  chart.SetChartType(&type);
  TVRXChartLine line(nullptr);
  TVRXChartBackground fill(nullptr);
  const std::vector<std::function<void()>> setters = {
      [&] { type.LabelSettings().SetXDeviation(0); },
      [&] { type.LabelSettings().SetYDeviation(0); },
      [&] { type.LabelSettings().SetMargin(4); },
      [&] { type.LabelSettings().SetShow(true); },
      [&] { type.SetAreaTransparency(200); },
      [&] { type.Planes().SetDepth(100); },
      [&] { type.SetIndent3D(5); },
      [&] { type.SetShaded(true); },
      [&] { type.SetNoEdge(false); },
      [&] { type.SetStacked(false); },
      [&] { type.Planes().SetBottomLine(&line); },
      [&] { type.Planes().SetBackLine(&line); },
      [&] { type.Planes().SetLeftLine(&line); },
      [&] { type.SetLeftZGrid(&line); },
      [&] { type.Planes().SetBottomFill(&fill); },
      [&] { type.Planes().SetLeftFill(&fill); },
      [&] { type.Planes().SetBackFill(&fill); },
      [&] { type.LabelSettings().SetLabel(type.LabelSettings().Label()); },
      [&] { type.Planes().BackFill()->SetSolidColor(clRed); },  // owned objects report to the chart
      [&] { type.LabelSettings().Label()->SetIndent(3); },
  };
  for (size_t i = 0; i < setters.size(); ++i) {
    // Both signals are reset before each setter: pending messages are processed so an earlier
    // repaint is used up, and NoChanged clears the flag. Without this, the setter before would
    // make the next one pass.
    Application().ProcessMessages();
    type.NoChanged();
    EXPECT_FALSE(type.IsChanged());
    setters[i]();
    EXPECT_TRUE(type.IsChanged()) << i;
    EXPECT_TRUE(chart.PaintPending()) << i;
  }
  // The type is declared after the chart and so is destroyed first; it is detached while both
  // still exist.
  chart.SetChartType(nullptr);
}

// Assigning a fill copies its contents and keeps the held object. The pointer taken before the
// write must still be the one returned after it, so callers may hold on to it, and the local fill
// stays owned by the test.
TEST(AreaLine3DTest, WritingBackPlaneFillCopiesIntoTheHeldOne) {
  TVRXChartCTAreaLine3D type(nullptr);
  TVRXChartBackground fill(nullptr);
  fill.SetStyle(cbsSolid);
  fill.SetSolidColor(clLime);
  TVRXChartBackground* held = type.Planes().BackFill();
  type.Planes().SetBackFill(&fill);
  EXPECT_EQ(type.Planes().BackFill(), held);
  EXPECT_EQ(held->Style(), cbsSolid);
  EXPECT_EQ(held->SolidColor(), clLime);
}

// Every source value differs from its default, so a property that Assign misses shows up as the
// default in the target.
TEST(AreaLine3DTest, AssignCopiesAllButIndentAndStackingAndOnlyFromTheSameForm) {
  TVRXChartCTAreaLine3D src(nullptr);
  src.LabelSettings().SetXDeviation(3);
  src.LabelSettings().SetYDeviation(-2);
  src.LabelSettings().SetMargin(9);
  src.LabelSettings().SetShow(false);
  src.SetAreaTransparency(77);
  src.Planes().SetDepth(44);
  src.SetShaded(false);
  src.SetNoEdge(true);
  src.SetIndent3D(12);
  src.SetStacked(true);
  src.LabelSettings().Label()->SetIndent(6);
  src.Planes().LeftLine()->SetColor(clRed);
  src.Planes().BackLine()->SetColor(clBlue);
  src.Planes().BottomLine()->SetWidth(3);
  src.Planes().LeftFill()->SetStyle(cbsSolid);
  src.Planes().BottomFill()->SetSolidColor(clAqua);
  src.Planes().BackFill()->SetStyle(cbsSolid);
  src.LeftZGrid()->SetColor(clYellow);
  TVRXChartCTAreaLine3D dst(nullptr);
  dst.Assign(&src);
  EXPECT_EQ(dst.LabelSettings().XDeviation(), 3);
  EXPECT_EQ(dst.LabelSettings().YDeviation(), -2);
  EXPECT_EQ(dst.LabelSettings().Margin(), 9);
  EXPECT_FALSE(dst.LabelSettings().Show());
  EXPECT_EQ(dst.AreaTransparency(), 77);
  EXPECT_EQ(dst.Planes().Depth(), 44);
  EXPECT_FALSE(dst.Shaded());
  EXPECT_TRUE(dst.NoEdge());
  EXPECT_EQ(dst.LabelSettings().Label()->Indent(), 6);
  EXPECT_EQ(dst.Planes().LeftLine()->Color(), clRed);
  EXPECT_EQ(dst.Planes().BackLine()->Color(), clBlue);
  EXPECT_EQ(dst.Planes().BottomLine()->Width(), 3);
  EXPECT_EQ(dst.Planes().LeftFill()->Style(), cbsSolid);
  EXPECT_EQ(dst.Planes().BottomFill()->SolidColor(), clAqua);
  EXPECT_EQ(dst.Planes().BackFill()->Style(), cbsSolid);
  EXPECT_EQ(dst.LeftZGrid()->Color(), clYellow);
  // The source has Indent3D 12 and Stacked true, yet the target keeps its own 5 and false: Assign
  // leaves these two alone.
  EXPECT_EQ(dst.Indent3D(), 5);
  EXPECT_FALSE(dst.Stacked());
  // The spline form and the column chart are other chart types.
  TVRXChartCTAreaSpline3D spline(nullptr);
  TVRXChartCTColumn3D column(nullptr);
  // Assign needs the same chart type on both sides. The spline form is refused in both directions
  // although it shares the 3D area base class.
  EXPECT_THROW(dst.Assign(&spline), EConvertError);
  EXPECT_THROW(dst.Assign(&column), EConvertError);
  EXPECT_THROW(spline.Assign(&dst), EConvertError);
}

// ---- State document ----

TEST(AreaLine3DTest, StateDocumentRoundTrip) {
  TVRXChartCTAreaLine3D type(nullptr);
  // Each value set here differs both from the initial value and from the zero or false that a
  // missing element gives, so a field that was not saved or not loaded cannot pass by chance.
  type.SetAreaTransparency(33);
  type.LabelSettings().SetShow(false);
  type.LabelSettings().SetYDeviation(-4);
  type.LabelSettings().SetXDeviation(6);
  type.LabelSettings().SetMargin(12);
  type.Planes().SetDepth(55);
  type.SetIndent3D(8);
  type.SetShaded(false);
  type.SetNoEdge(true);
  type.SetStacked(true);
  // 0.125 is a power of two and exact in binary, so it can be compared with EXPECT_EQ after the
  // trip through text.
  type.LabelSettings().SetAutoHideDensity(0.125);
  type.LabelSettings().Label()->SetIndent(7);
  type.Planes().LeftLine()->SetColor(clRed);
  type.Planes().BottomLine()->SetWidth(3);
  type.Planes().BottomFill()->SetStyle(cbsSolid);
  type.Planes().LeftFill()->SetSolidColor(clBlue);
  type.LeftZGrid()->SetColor(clYellow);
  type.Planes().BackFill()->SetStyle(cbsSolid);
  type.Planes().BackLine()->SetColor(clRed);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  type.SaveStateToXML(root, "X");
  // Saving adds two children to the root: the ChartType id and one element whose name is
  // AreaLine3D followed by the caller's suffix, here X. The suffix lets a load pick its own
  // element.
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.FindElement("ChartType").ReadAttr("value", Variant()).ToInteger(), 1);
  const IVRXXmlNode e = root.FindElement("AreaLine3DX");
  ASSERT_FALSE(e.IsNull());
  // Eighteen children in all: the eleven named in the loop below, plus seven that are only counted
  // here and are checked through their loaded values.
  ASSERT_EQ(e.ChildCount(), 7 + 11);
  for (const char* name :
       {"ChartLabel", "ChartLineLeftPlaneLine", "ChartLineBottomPlaneLine", "ChartBackgroundBottomPlaneFill",
        "ChartBackgroundLeftPlaneFill", "ChartLineLeftZGrid", "ChartBackgroundBackPlaneFill", "NoLine",
        "Indent3D", "Stacked", "AutoHideDensity"})
    EXPECT_FALSE(e.FindElement(name).IsNull()) << name;
  // The NoEdge property is stored under the element name NoLine, so an element called NoEdge must
  // not appear. The back plane's line is not written at all.
  EXPECT_TRUE(e.FindElement("NoEdge").IsNull());
  EXPECT_TRUE(e.FindElement("ChartLineBackPlaneLine").IsNull());

  TVRXChartCTAreaLine3D back(nullptr);
  // The flag is cleared first so the check after loading shows that the load itself does not mark
  // the object as changed.
  back.NoChanged();
  back.LoadStateFromXML(root, "X");
  EXPECT_FALSE(back.IsChanged());  // straight into the fields
  EXPECT_EQ(back.AreaTransparency(), 33);
  EXPECT_FALSE(back.LabelSettings().Show());
  EXPECT_EQ(back.LabelSettings().YDeviation(), -4);
  EXPECT_EQ(back.LabelSettings().XDeviation(), 6);
  EXPECT_EQ(back.LabelSettings().Margin(), 12);
  EXPECT_EQ(back.Planes().Depth(), 55);
  EXPECT_EQ(back.Indent3D(), 8);
  EXPECT_FALSE(back.Shaded());
  EXPECT_TRUE(back.NoEdge());
  EXPECT_TRUE(back.Stacked());
  EXPECT_EQ(back.LabelSettings().AutoHideDensity(), 0.125);
  EXPECT_EQ(back.LabelSettings().Label()->Indent(), 7);
  EXPECT_EQ(back.Planes().LeftLine()->Color(), clRed);
  EXPECT_EQ(back.Planes().BottomLine()->Width(), 3);
  EXPECT_EQ(back.Planes().BottomFill()->Style(), cbsSolid);
  EXPECT_EQ(back.Planes().LeftFill()->SolidColor(), clBlue);
  EXPECT_EQ(back.LeftZGrid()->Color(), clYellow);
  EXPECT_EQ(back.Planes().BackFill()->Style(), cbsSolid);
  EXPECT_EQ(back.Planes().BackLine()->Color(), clBlack);  // not part of the document

  // Without the element: zeros and false.
  TVRXChartCTAreaLine3D empty(nullptr);
  // The root has no element with suffix Y. Loading then does not keep the constructor's values:
  // depth 100, indent 5 and margin 4 all become 0, and the flags that start true become false.
  empty.LoadStateFromXML(root, "Y");
  EXPECT_EQ(empty.Planes().Depth(), 0);
  EXPECT_EQ(empty.Indent3D(), 0);
  EXPECT_EQ(empty.LabelSettings().Margin(), 0);
  EXPECT_FALSE(empty.Shaded());
  EXPECT_FALSE(empty.LabelSettings().Show());
}

// ---- Areas ----

// The area routines straight onto the scene's plot (40, 50) .. (340, 250), scale 0 .. 200.
struct Rows {
  // The plot is 200 pixels high for a scale of 0 to 200, so a value of 60 stands 60 pixels above
  // its base. The type is not attached to the scene's chart; it is handed the chart's data on each
  // call.
  AreaScene s;
  TVRXChartCTAreaLine3D type{nullptr};
  explicit Rows(const std::vector<std::vector<double>>& rows) {
    s.Table(rows);
    s.Scale(0, 200, 20);
    // Point labels are off by default here because their ink would disturb the colour counts and
    // transitions. Tests that need them switch them on again.
    type.LabelSettings().SetShow(false);
  }
  // Clears the bitmap before drawing, so one object can be drawn several times with different
  // settings and each result stands alone. The flag picks the stacked or the row routine directly,
  // whatever the type's own Stacked property says.
  void Draw(bool stacked) {
    s.Clear(s.bmp);
    if (stacked)
      type.DrawAreaLinesStacked(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight,
                                AreaScene::kTop, AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
    else
      type.DrawAreaLines(*s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kRight,
                         AreaScene::kTop, AreaScene::kBottom, TVRXValueScale(*s.Axis()), false);
  }
};

// Each row is 100 / 3 - 2 * 5 = 23 deep. The first sits at 100 - 5 - 23 = 72 and the following
// ones 23 + 5 = 28 further forward, at 44 and 16. The first row is therefore the rearmost and is
// painted over by later ones.
TEST(AreaLine3DAreasTest, ThreeRowsLieAtTheirDepthOffsets) {
  // D = 100, Indent3D 5: row depth 23, rows at offsets 72, 44 and 16. Down the column x = 200:
  // row 0's top face (y 65 .. 87) and front (88 .. 122), row 1's top and front, row 2's top
  // and front down to its base at 250 - 16.
  Rows f({{90, 90}, {60, 60}, {30, 30}});
  f.type.SetNoEdge(true);
  f.Draw(false);
  test::SavePng(f.s.bmp, "arealine3d_rows.png");
  // Row 0 with value 90 has its front top at 250 - 72 - 90 = 88 and its back top 23 higher, at 65.
  // The same sum gives 146 and 123 for row 1, 204 and 181 for row 2. The last change, 235, is the
  // first white row below the base at 234.
  ExpectNear(Transitions(f.s.bmp, 200), {65, 88, 123, 146, 181, 204, 235}, 1);
  // The front faces in the series' colours (shading costs the lowest bit of each channel).
  EXPECT_EQ(f.s.At(200, 105) & 0xFEFEFE, clRed & 0xFEFEFE);
  EXPECT_EQ(f.s.At(200, 163) & 0xFEFEFE, clBlue & 0xFEFEFE);
  EXPECT_EQ(f.s.At(200, 219) & 0xFEFEFE, clYellow & 0xFEFEFE);
  // StripHeight is the free floor in front of the foremost row: 16, the last row's offset, for
  // three rows, and the indent of 5 when stacked. With no rows it returns 0, so an empty table is
  // a valid argument.
  EXPECT_EQ(TVRXChartCTAreaLine3D::StripHeight(100, 3, 5, false), 16);
  EXPECT_EQ(TVRXChartCTAreaLine3D::StripHeight(100, 3, 5, true), 5);
  EXPECT_EQ(TVRXChartCTAreaLine3D::StripHeight(100, 0, 5, false), 0);
}

// Checks that the top between two points is a straight line, using an unshaded face so that the
// colour can be compared exactly.
TEST(AreaLine3DAreasTest, TwoCategoriesGiveAStraightSlope) {
  Rows f({{20, 100}});
  f.type.SetNoEdge(true);
  f.type.SetShaded(false);
  f.Draw(false);
  // One row: depth 100 - 10 = 90, offset 5. The front face's top runs from (45, 225) to
  // (345, 145): halfway it stands at 185.
  const int x = 195;
  int top = -1;
  // Searches down the column 90 pixels to the right, because the back face is moved right and up
  // by the row depth. Its top is expected at 185 - 90 = 95, and the first pixel that is not white
  // must be within one row of it.
  for (int y = 0; y < 300 && top < 0; ++y)
    if (f.s.At(x + 90, y) != clWhite) top = y;  // the back face, 90 further in
  EXPECT_NEAR(top, 185 - 90, 1);
  EXPECT_EQ(f.s.At(x, 190), clRed);
  // The front face reaches down to its base at 250 - 5 = 245; this samples the row just above it.
  EXPECT_EQ(f.s.At(x, 250 - 5 - 1), clRed);
}

TEST(AreaLine3DAreasTest, NoEdgeLeavesNoOutlineEitherWay) {
  for (const bool stacked : {false, true}) {
    Rows f({{50, 80, 40}, {30, 20, 60}});
    f.Draw(stacked);
    // The first drawing must contain outline pixels, otherwise the zero count after SetNoEdge
    // would prove nothing.
    EXPECT_GT(CountColour(f.s.bmp, kOutline), 50) << stacked;
    f.type.SetNoEdge(true);
    f.Draw(stacked);
    EXPECT_EQ(CountColour(f.s.bmp, kOutline), 0) << stacked;
  }
}

// An area needs two points to span a width. With a single category neither routine may touch the
// bitmap, and labels are switched on to show that they are left out as well.
TEST(AreaLine3DAreasTest, FewerThanTwoCategoriesDrawNothing) {
  for (const bool stacked : {false, true}) {
    Rows f({{50}, {30}});
    f.type.LabelSettings().SetShow(true);
    f.Draw(stacked);
    // The scene's bitmap is 400 by 300, so 120000 white pixels means that nothing at all was
    // drawn.
    EXPECT_EQ(CountColour(f.s.bmp, clWhite), 400 * 300) << stacked;
  }
}

// Draws one table with a real 0 and one with the empty marker in the same cell, and expects
// identical pictures. With labels on, the label text is compared too, so the empty cell must also
// read as zero.
TEST(AreaLine3DAreasTest, AnEmptyCellPlotsAndReadsAsZero) {
  for (const bool stacked : {false, true}) {
    Rows zero({{40, 0, 60}, {20, 30, 10}});
    zero.type.LabelSettings().SetShow(true);
    zero.Draw(stacked);
    Rows empty({{40, 0, 60}, {20, 30, 10}});
    // The marker is put into column 1 of row 0, over the 0 in {40, 0, 60}. The assertion after it
    // makes sure the table kept the marker and did not turn it into a number, which would make the
    // comparison empty.
    empty.s.RawCell(1, 0, Variant(EmptyID));
    ASSERT_EQ(empty.s.chart.Data()->GetTableValue(1, 0), EmptyID);
    empty.type.LabelSettings().SetShow(true);
    empty.Draw(stacked);
    EXPECT_EQ(test::DifferingPixels(zero.s.bmp, empty.s.bmp), 0) << stacked;
  }
}

TEST(AreaLine3DAreasTest, StackedSlabIsAThirdOfTheDepthBehindTheIndent) {
  // One series of 60: the slab's layers d = 33 .. 0 start e pixels behind the floor's front.
  struct Case {
    int indent, e;
  };
  // At depth 100 the offset e follows the indent only up to 50: an indent of 80 gives the same
  // picture as 50. The slab's own thickness stays at 33 in all three cases.
  for (const Case c : {Case{5, 5}, Case{50, 50}, Case{80, 50}}) {
    Rows f({{60, 60}});
    f.type.SetIndent3D(c.indent);
    f.type.SetNoEdge(true);
    f.Draw(true);
    const int x = 250;
    const int frontTop = 250 - 60 - c.e;
    // From the top: the back layer's top (33 higher), the front layer's outline row, the front
    // fill, and white below the front layer's base.
    ExpectNear(Transitions(f.s.bmp, x), {frontTop - 33, frontTop + 1, 250 - c.e + 1}, 1);
  }
}

// The first series is drawn at the top of the pile, the reverse of what adding from the bottom
// would suggest. Here red covers 50 to 80 and blue 0 to 50, sampled at 65 and 25.
TEST(AreaLine3DAreasTest, TheFirstStackedSeriesIsTheTopBand) {
  Rows f({{30, 30}, {50, 50}});
  f.type.SetNoEdge(true);
  f.type.SetShaded(false);
  f.Draw(true);
  // Pile top 80, the second series below 50; e = 5.
  EXPECT_EQ(f.s.At(200, 250 - 5 - 65), clRed);
  EXPECT_EQ(f.s.At(200, 250 - 5 - 25), clBlue);
}

// There is no pixel check: the test passes when both area routines and the full drawing return for
// values near the limits of int and far outside the scale. Sums of depth, indent and position must
// not be done in plain int without a limit.
TEST(AreaLine3DAreasTest, HugeDepthsValuesAndIndentsSaturate) {
  struct Case {
    int depth, indent;
    double value;
  };
  for (const Case c : {Case{2000000000, 5, 50}, Case{-2000000000, 5, 50}, Case{100, 2000000000, 50},
                       Case{100, -2000000000, 1e300}, Case{2147483647, -2147483647 - 1, -1e300}}) {
    for (const bool stacked : {false, true}) {
      Rows f({{c.value, 10, c.value}, {20, c.value, 30}});
      f.type.Planes().SetDepth(c.depth);
      f.type.SetIndent3D(c.indent);
      f.type.LabelSettings().SetShow(true);
      f.Draw(stacked);
      TBitmap plot(300, 200);
      f.type.DrawOn(&plot, Rect(0, 0, 300, 200), f.s.chart.Data(), f.s.chart.ChartArea());
    }
  }
}

// ---- Whole drawing ----

struct Framed {
  // Setup for the complete drawing, with frame, floor and axes, on a bitmap of its own. The scale
  // starts at -40, so the zero line lies above the plot's bottom and the area below it can be
  // tested.
  AreaScene s;
  TBitmap plot{400, 300};
  TVRXChartCTAreaLine3D type{nullptr};
  explicit Framed(const std::vector<std::vector<double>>& rows) {
    s.Table(rows);
    s.Scale(-40, 100, 20);
    type.LabelSettings().SetShow(false);
    // Transparency 255 and no edges leave plain faces, so that single pixels can be compared with
    // the series colours.
    type.SetAreaTransparency(255);
    type.SetNoEdge(true);
  }
  void Draw() {
    s.Clear(plot);
    type.DrawOn(&plot, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
  }
  TVRXFrame3DStyle Style() const {
    TVRXFrame3DStyle st;
    st.xLabelGap = 15;
    return st;
  }
  // Builds a second frame from the same chart area, data and depth, and asks it for pixel
  // positions. It works on a scratch bitmap so the plot under test is untouched. The depth is read
  // at the time of the call, so change it before calling.
  TVRXChartFrame3D Frame() {
    static TBitmap scratch(400, 300);
    return TVRXChartFrame3D(scratch, *s.chart.ChartArea(), *s.chart.Data(), type.Planes().Depth(), Style());
  }
};

// The drawing order matters here: areas first, then the front strip of a filled floor again.
// Without that second step, the part of the front row that dips below zero would cover the floor.
TEST(AreaLine3DDrawTest, TheFloorsFrontStripHidesWhatLiesBelowZero) {
  // Three rows; the front row dips to -40 in its middle. The strip in front of it (16 rows
  // above the zero line) is restored after the areas when the floor is filled.
  const std::vector<std::vector<double>> rows = {{50, 50, 50}, {40, 40, 40}, {30, -40, 30}};
  Framed filled(rows);
  filled.type.Planes().BottomFill()->SetStyle(cbsSolid);
  filled.type.Planes().BottomFill()->SetSolidColor(clLime);
  filled.Draw();
  test::SavePng(filled.plot, "arealine3d_strip.png");
  const TVRXChartFrame3D fr = filled.Frame();
  const int mid = (fr.X0() + fr.X1()) / 2;
  const int z = fr.Zero();
  // Samples 14, 10, 6 and 2 rows above the zero line, all inside the strip of 16. The column is 3
  // to the right of the middle, off the category point that lies exactly there.
  for (int y = z - 14; y <= z - 2; y += 4) EXPECT_EQ(filled.plot.Canvas()->Pixel(mid + 3, y), clLime) << y;
  // Below the zero line (in front of the floor) the dip shows.
  EXPECT_NE(filled.plot.Canvas()->Pixel(mid, z + 10), clWhite);

  // An unfilled floor restores nothing: the dip shows through the strip.
  Framed open(rows);
  open.Draw();
  // Same spot in the strip, but with an unfilled floor it shows the third series' yellow front
  // face, one low bit less per channel from the shading.
  EXPECT_EQ(open.plot.Canvas()->Pixel(mid + 3, z - 6) & 0xFEFEFE, clYellow & 0xFEFEFE);
}

TEST(AreaLine3DDrawTest, CategoryTicksSitOnTheCategoryPoints) {
  Framed f({{20, 60, 40, 80}});
  // An unusual colour ties the sampled pixels to the bottom line's pen, which draws both the X
  // ticks and the floor's outline.
  f.type.Planes().BottomLine()->SetColor(0x123456);
  f.type.Planes().SetDepth(40);
  f.s.chart.ChartArea()->XAxis()->SetMajorTick(ttOutside);
  f.s.chart.ChartArea()->XAxis()->SetMajorTickSize(6);
  f.Draw();
  const TVRXChartFrame3D fr = f.Frame();
  for (int k = 0; k < 4; ++k) {
    // Four categories are spread over the full width with points at 0, 1/3, 2/3 and 1, so the
    // first and last tick stand on the plot's edges. The sample is 3 rows down, halfway along the
    // tick of 6.
    const int x = fr.X0() + static_cast<int>((1.0 / 3) * k * fr.W());
    EXPECT_EQ(f.plot.Canvas()->Pixel(x, fr.Zero() + 3), 0x123456) << k;
  }
  // The floor's right depth edge in the floor's pen.
  EXPECT_EQ(f.plot.Canvas()->Pixel(fr.X1() + 20, fr.Zero() - 20), 0x123456);
}

TEST(AreaLine3DDrawTest, YLabelsAreNotRounded) {
  // A scale in steps of 0.5: the labels read 0.5, 1.5 and so on, each as TextOut writes it.
  Framed f({{0, 0}, {0, 0}});
  f.s.Scale(0, 3, 0.5);
  f.Draw();
  test::SavePng(f.plot, "arealine3d_half_steps.png");
  const TVRXChartFrame3D fr = f.Frame();
  // From 0 to 3 in steps of 0.5 there are six steps; the loop checks the labels 0 to 2.5, and the
  // value at the top of the scale is not looked at.
  ASSERT_EQ(fr.StepCount(), 6);
  for (int k = 0; k < 6; ++k) {
    const double v = 0.5 * k;
    const std::string text = FloatToStr(v);
    TBitmap expected(400, 300);
    TCanvas& ec = *expected.Canvas();
    ec.Brush()->SetColor(clWhite);
    ec.FillRect(Rect(0, 0, 400, 300));
    ec.SetFont(f.s.Axis()->Font());
    ec.Brush()->SetStyle(bsClear);
    // The label is centred on its tick: the tick's row less half the text height. The reference
    // text is written at that spot on a blank bitmap with the axis font and a clear brush.
    const int y = fr.Y1() - fr.Pos(v);
    ec.TextOut(fr.ValueLabelsAt(), y - ec.TextHeight(text) / 2, text);
    int ink = 0;
    // Only pixels that carry ink in the reference are compared, and only up to 8 columns before
    // the axis, so ticks and lines in the plot do not count as differences.
    for (int py = 0; py < 300; ++py)
      for (int px = 0; px < fr.X0() - 8; ++px)
        if (ec.Pixel(px, py) != clWhite) {
          ++ink;
          EXPECT_EQ(f.plot.Canvas()->Pixel(px, py), ec.Pixel(px, py)) << text << " " << px << "," << py;
        }
    // Guards against an empty comparison, for example if the text were written outside the
    // searched columns.
    EXPECT_GT(ink, 5) << text;
  }
}

// Fixes the small shifts of the floor outline, which differ between the two forms. Corner Q3 (140,
// 160) is drawn at (139, 159) by the straight form but at (139, 160) by the spline form.
TEST(AreaLine3DDrawTest, TheFloorOutlineIsMovedByAPixelPerForm) {
  // Floor Q0 (100, 200), Q1 (300, 200), Q2 (340, 160), Q3 (140, 160): the left half runs
  // (200, 200) -> Q0 -> Q3 -> (240, 160), the right half (200, 200) -> Q1 -> Q2 -> (240, 160).
  // The straight form draws it one row up and (but the first point) one column left; the
  // spline form moves the first two points up, the second and third left.
  const std::array<TPoint, 4> floor{{{100, 200}, {300, 200}, {340, 160}, {140, 160}}};
  const std::array<TPoint, 4> leftPlane{{{100, 50}, {100, 200}, {140, 160}, {140, 10}}};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TVRXChartCTArea3D>()> make;
    // Points that must carry the line and points that must stay white. The second list holds the
    // unshifted positions, so a line drawn without the shift, or two pixels thick, is caught.
    std::vector<TPoint> on, off;
  };
  const std::vector<Case> cases = {
      {"straight",
       [] { return std::make_unique<TVRXChartCTAreaLine3D>(nullptr); },
       {{150, 199}, {99, 199}, {139, 159}, {299, 199}, {339, 159}, {250, 159}},
       {{150, 200}, {250, 160}, {330, 170}, {340, 160}}},
      {"spline",
       [] { return std::make_unique<TVRXChartCTAreaSpline3D>(nullptr); },
       {{150, 199}, {99, 199}, {139, 160}, {299, 199}, {339, 160}, {250, 160}},
       {{150, 200}, {250, 159}, {330, 170}, {340, 160}}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TVRXChartCTArea3D> type = c.make();
    type->Planes().BottomLine()->SetColor(clRed);
    TBitmap b(400, 300);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 400, 300));
    // Both halves go onto the same bitmap, left first, since each call draws only its own half of
    // the floor.
    for (const bool left : {true, false})
      type->DrawPlaneLines(*b.Canvas(), left, leftPlane, floor, TRect{140, 10, 340, 160}, false, true, false);
    for (const TPoint p : c.on)
      EXPECT_EQ(b.Canvas()->Pixel(p.X, p.Y), clRed) << c.name << " " << p.X << "," << p.Y;
    for (const TPoint p : c.off)
      EXPECT_EQ(b.Canvas()->Pixel(p.X, p.Y), clWhite) << c.name << " " << p.X << "," << p.Y;
  }
}

// ---- Pictures ----

TEST(AreaLine3DChartTest, ChartsThroughTheControl) {
  struct Variant3D {
    const char* file;
    std::function<void(TVRXChartCTAreaLine3D&)> setup;
  };
  const std::vector<Variant3D> variants = {
      {"arealine3d_chart.png", [](auto&) {}},
      {"arealine3d_chart_stacked.png", [](auto& t) { t.SetStacked(true); }},
      {"arealine3d_chart_floor.png",
       [](auto& t) {
         t.Planes().BottomFill()->SetStyle(cbsSolid);
         t.Planes().BottomFill()->SetSolidColor(0xE0E0E0);
         t.Planes().LeftFill()->SetStyle(cbsSolid);
         t.Planes().LeftFill()->SetSolidColor(0xF0F0F0);
         t.LabelSettings().SetShow(false);
       }},
  };
  for (const Variant3D& v : variants) {
    TVRXChart chart(nullptr);
    chart.TitleBox()->SetText("Area 3D");
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.Data()->SetTableSize(5, 3);
    // Values are written here by series and then category, while SetTableValue takes the column
    // before the row. The third series holds a -10, so one area crosses the zero line.
    const double values[3][5] = {{30, 45, 25, 60, 50}, {20, 15, 35, 25, 30}, {10, 25, -10, 15, 20}};
    const char* names[] = {"North", "South", "East"};
    for (int r = 0; r < 3; ++r) {
      chart.SeriesObjects()->Items(r)->Fill()->SetStyle(cbsSolid);
      chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(test::kFills[static_cast<size_t>(r)]);
      chart.Data()->SetRowsNames(r, names[r]);
      for (int c = 0; c < 5; ++c) chart.Data()->SetTableValue(values[r][c], c, r);
    }
    for (int c = 0; c < 5; ++c) chart.Data()->SetColumnsNames(c, "Q" + std::to_string(c + 1));
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    TVRXChartCTAreaLine3D type(nullptr);
    type.Planes().SetDepth(60);
    v.setup(type);
    chart.SetChartType(&type);
    TBitmap bmp(480, 360);
    chart.DrawTo(*bmp.Canvas());
    test::SavePng(bmp, v.file);
    // After drawing, the data's stacked-maximum setting has to agree with the type's Stacked flag,
    // since the automatic scale needs the pile height and not the single highest value when
    // stacking.
    EXPECT_EQ(chart.Data()->HighestForStacked(), type.Stacked()) << v.file;
    EXPECT_GT(CountColour(bmp, clWhite), 0);
    chart.SetChartType(nullptr);
  }
}

// ---- A whole Draw worked out by hand (Area3DHandCase.h) ----

void ExpectPixels(Area3DHandCase& f, const std::vector<ExpectedPixel>& want, const char* form) {
  // Each entry carries its own description, so a failure names the part of the drawing as well as
  // the position and the form.
  for (const ExpectedPixel& p : want)
    EXPECT_EQ(f.At(p.x, p.y), p.colour) << form << ": " << p.what << " at " << p.x << "," << p.y;
}

// The box of `text` written in `font` with its top-left cell at (x, y) over `ground` is in the
// plot as TextOut writes it.
void ExpectText(Area3DHandCase& f, const TVRXChartFont* font, const std::string& text, int x, int y,
                const char* form, TColor ground = clWhite) {
  // The reference is drawn over the same ground colour as the plot, since every pixel of the text
  // box is compared, background included. Any line or face that runs through the box therefore
  // fails the test.
  TBitmap expected(400, 300);
  TCanvas& c = *expected.Canvas();
  c.Brush()->SetColor(ground);
  c.FillRect(Rect(0, 0, 400, 300));
  c.SetFont(font);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(x, y, text);
  int ink = 0;
  for (int py = y; py < y + c.TextHeight(text); ++py)
    for (int px = x; px < x + c.TextWidth(text); ++px) {
      if (c.Pixel(px, py) != ground) ++ink;
      EXPECT_EQ(f.At(px, py), c.Pixel(px, py)) << form << " \"" << text << "\" at " << px << "," << py;
    }
  // A few ink pixels are required so that an empty text or a blank box cannot pass.
  EXPECT_GT(ink, 3) << form << " " << text;
}

TEST(AreaLine3DHandTest, TheFrameTicksAndLabelsOfBothFormsLieOnTheHandLayout) {
  TVRXChartCTAreaLine3D straight(nullptr);
  TVRXChartCTAreaSpline3D spline(nullptr);
  // Both forms run through one set of expectations: frame, ticks and labels must not depend on how
  // the tops of the areas are drawn.
  for (TVRXChartCTArea3D* type : std::vector<TVRXChartCTArea3D*>{&straight, &spline}) {
    const char* form = type == &straight ? "straight" : "spline";
    Area3DHandCase f(*type);
    f.Draw();
    if (type == &straight) test::SavePng(f.plot, "arealine3d_hand.png");
    const int d = Area3DHandCase::kDepth;
    std::vector<ExpectedPixel> want;
    // Back-plane lines at 60 and 80 above the back row's left end (those at 0 and 100 lie
    // under the back plane's outline); the vertical line of category B (A's is the left
    // plane's back edge, C's the back plane's right edge).
    for (int k = 3; k <= 4; ++k)
      want.push_back({"back-plane line", f.x0 + d + 3, f.y1 - f.Pos(20 * k) - d, Area3DHandCase::kGridH});
    want.push_back({"back-plane vertical line", f.Px(1) + d, f.y0 - d + 5, Area3DHandCase::kGridV});
    want.push_back({"left plane's back edge", f.x0 + d, f.y0 - d + 5, Area3DHandCase::kLeft});
    want.push_back({"back plane's right edge", f.x1 + d, f.y0 - d + 5, Area3DHandCase::kBack});
    // Y ticks (2 long, outside) and depth lines at 0 .. 80; nothing at the scale's top.
    for (int k = 0; k <= 4; ++k)
      want.push_back({"Y tick", f.x0 - 2, f.y1 - f.Pos(20 * k), Area3DHandCase::kLeft});
    for (int k = 2; k <= 4; ++k)
      want.push_back({"left-plane depth line", f.x0 + 5, f.y1 - f.Pos(20 * k) - 5, Area3DHandCase::kZGrid});
    want.push_back({"no tick at 100", f.x0 - 2, f.y0, clWhite});
    // X ticks on the category points, below the zero line.
    for (int k = 0; k < 3; ++k) want.push_back({"X tick", f.Px(k), f.y1 + 2, Area3DHandCase::kBottom});
    // The floor's right depth edge, drawn last: over the front row's back corner and over
    // the back row's right side.
    want.push_back({"right depth edge", f.x1 + 30, f.y1 - 30, Area3DHandCase::kBottom});
    want.push_back({"right depth edge", f.x1 + 45, f.y1 - 45, Area3DHandCase::kBottom});
    ExpectPixels(f, want, form);

    const TVRXChartFont* yFont = f.s.Axis()->Font();
    TBitmap scratch(10, 10);
    TCanvas& c = *scratch.Canvas();
    c.SetFont(yFont);
    for (int k = 0; k <= 4; ++k) {
      const std::string text = IntToStr(20 * k);
      // Y labels start at column 6 and are centred on their tick by height; X labels below are
      // centred on the category point by width and start 15 rows under the zero line.
      ExpectText(f, yFont, text, 6, f.y1 - f.Pos(20 * k) - c.TextHeight(text) / 2, form);
    }
    const TVRXChartFont* xFont = f.s.chart.ChartArea()->XAxis()->Font();
    c.SetFont(xFont);
    for (int k = 0; k < 3; ++k) {
      const std::string text(1, static_cast<char>('A' + k));
      ExpectText(f, xFont, text, f.Px(k) - c.TextWidth(text) / 2, f.y1 + 15, form);
    }
  }
}

TEST(AreaLine3DHandTest, RowsFacesAndOutlines) {
  // D 60, two series, Indent3D 5: b = 30 - 10 = 20; S0 at offset 60 - 5 - 20 = 35, S1 at
  // 35 - 25 = 10. Shading halves the side faces and costs the front faces their lowest bit.
  TVRXChartCTAreaLine3D type(nullptr);
  Area3DHandCase f(type);
  f.Draw();
  // Front faces lose only the lowest bit of each channel, so 0xFF becomes 0xFE. Top faces are
  // halved, to 0x7F in the series' channel.
  const TColor red = clRed & 0xFEFEFE, blue = clBlue & 0xFEFEFE;
  // Offsets inside a row are its front offset plus a share of its depth of 20: S1 is sampled at 10
  // for the front and 20 for the middle of its top, S0 at 35 and 45. Between A and B the top of S0
  // lies at the mean of 40 and 80.
  ExpectPixels(f,
               {
                   {"S1 front face", f.Px(1) + 10, f.y1 - f.Pos(10) - 10, blue},
                   {"S1 front edge at B", f.Px(1) + 10, f.y1 - f.Pos(20) - 10, kOutline},
                   {"S1 top face over A .. B", (f.Px(0) + f.Px(1)) / 2 + 10, f.y1 - f.Pos(20) - 20, 0x7F0000},
                   {"S1 front's left edge", f.Px(0) + 10, f.y1 - f.Pos(10) - 10, kOutline},
                   {"S1 front's base", f.Px(1), f.y1 - 10, kOutline},
                   {"S0 front face", f.Px(1) + 35, f.y1 - f.Pos(60) - 35, red},
                   {"S0 depth edge at B", f.Px(1) + 45, f.y1 - f.Pos(80) - 45, kOutline},
                   {"S0 top face over A .. B", (f.Px(0) + f.Px(1)) / 2 + 45,
                    f.y1 - (f.Pos(40) + f.Pos(80)) / 2 - 45, 0x00007F},
                   {"left of S1", f.Px(0) + 5, f.y1 - f.Pos(10) - 10, clWhite},
                   // The floor's front edge, one row up, in the strip in front of S1.
                   {"floor's front edge", (f.x0 + f.x1) / 2, f.y1 - 1, Area3DHandCase::kBottom},
                   {"floor's left end", f.x0 - 1, f.y1 - 1, Area3DHandCase::kBottom},
               },
               "straight");
}

TEST(AreaLine3DHandTest, NoEdgeCornersTakeTheFrontFacesColour) {
  // A cleared pen still marks the front corners (the depth edges end there): in the face's
  // own colour, shaded or not.
  for (const bool shaded : {true, false}) {
    TVRXChartCTAreaLine3D type(nullptr);
    Area3DHandCase f(type);
    type.SetNoEdge(true);
    type.SetShaded(shaded);
    f.Draw();
    const TColor mask = shaded ? 0xFEFEFE : 0xFFFFFF;
    EXPECT_EQ(CountColour(f.plot, kOutline), 0) << shaded;
    // Looks for the wrong variant of blue: the full colour when shading is on, the reduced one
    // when it is off. A corner mark in the unshaded colour on a shaded face would be found here.
    EXPECT_EQ(CountColour(f.plot, shaded ? clBlue : (clBlue & 0xFEFEFE)), 0) << shaded;
    EXPECT_EQ(f.At(f.Px(2) + 10, f.y1 - f.Pos(40) - 10), clBlue & mask) << shaded;
    EXPECT_EQ(f.At(f.Px(0) + 10, f.y1 - 10), clBlue & mask) << shaded;
  }
}

TEST(AreaLine3DHandTest, TheStackedSlab) {
  // L = Round(60 / 3) = 20 layers behind the front one, e = Indent3D 5. Pile tops 60, 100,
  // 100; S1 below at 20, 20, 40. Inner layers in the shade (each channel less 100), the back
  // layer outlined, the right corner marked on every layer.
  TVRXChartCTAreaLine3D type(nullptr);
  Area3DHandCase f(type);
  type.SetStacked(true);
  f.Draw();
  // Offsets are e plus the layer number: 5 is the front layer, 15 an inner one and 25 the back
  // one. The shaded red is 255 - 100 = 155, which is 0x9B. Three rows above the floor line lies
  // below the slab's base at 5, so it stays white.
  ExpectPixels(f,
               {
                   {"S0 band", f.Px(1) + 5, f.y1 - f.Pos(60) - 5, clRed},
                   {"S1 band", f.Px(1) + 5, f.y1 - f.Pos(10) - 5, clBlue},
                   {"S0 top edge", f.Px(1) + 5, f.y1 - f.Pos(100) - 5, kOutline},
                   {"inner layer above the pile", f.Px(1) + 15, f.y1 - f.Pos(100) - 15, 0x00009B},
                   {"back layer's top", f.Px(1) + 25, f.y1 - f.Pos(100) - 25, kOutline},
                   {"inner layer's corner mark", f.x1 + 15, f.y1 - f.Pos(100) - 15, kOutline},
                   {"below the slab", f.Px(1), f.y1 - 3, clWhite},
               },
               "straight stacked");
}

TEST(AreaLine3DHandTest, PointLabelsAndTheirMarkers) {
  // S0 at A: the point (px(0) + 35, Y1 - pos(40) - 35). The square marker LabelsMargin (4)
  // right of it; the label box (text + 2 * Indent) centred on X + 4 + 30, its top 8 above.
  TVRXChartCTAreaLine3D type(nullptr);
  Area3DHandCase f(type);
  type.LabelSettings().SetShow(true);
  type.LabelSettings().SetXDeviation(3);
  type.LabelSettings().SetYDeviation(-2);
  f.Draw();
  test::SavePng(f.plot, "arealine3d_hand_labels.png");
  // The label belongs to the front face's corner: S0 sits at offset 35, which moves the point
  // right and up by 35 from its place on the axes.
  const int px = f.Px(0) + 35, py = f.y1 - f.Pos(40) - 35;
  TBitmap scratch(10, 10);
  TCanvas& c = *scratch.Canvas();
  c.SetFont(type.LabelSettings().Label()->Font());
  const std::string text = "S0: 40";
  const int tw = c.TextWidth(text), th = c.TextHeight(text);
  // The deviations move the box only, while the marker stays at px + 4. Horizontally the centre is
  // px + 4 + 3 + 30, less half the text width and the indent of 2; vertically the top is 8 above
  // the point, moved by the deviation of -2.
  const int left = px + 4 + 3 + 30 - (tw / 2 + 2), top = py - 2 - 8;
  ExpectPixels(f,
               {
                   {"marker", px + 4, py, clBlack},
                   {"box's top-left", left, top, clBlack},
                   {"box's bottom-right", left + tw + 4, top + th + 3, clBlack},
                   {"below the box", left + 1, top + th + 4, clRed & 0xFEFEFE},
               },
               "labels");
  ExpectText(f, type.LabelSettings().Label()->Font(), text, left + 2, top + 2, "labels", clRed & 0xFEFEFE);
}


// ---- A scale of one step ----

// -0.47 .. 1.17 by 1 has two ticks, -0.47 and 0.53: the frame leaves the top of a scale unlabelled, the one label alone would give
// no scale to read, so both are labelled.
TEST(AreaLine3DFrameTest, AScaleOfOneStepLabelsBothItsTicks) {
  const test::AxisLabelScene& scene = test::FindAxisLabelScene("Anomalies");
  // Stops here if the shared scene no longer holds these two labels, because the test's reasoning
  // rests on a scale with exactly one step.
  ASSERT_EQ(scene.labels, (std::vector<std::string>{"-0.47", "0.53"}));
  TVRXChartCTAreaLine3D chart(nullptr);
  test::ExpectAxisLabels(chart, scene, scene.labels, false, [&] { chart.LabelSettings().SetShow(false); },
                         "arealine3d_axis_OneStep.png");
}

}  // namespace
}  // namespace vrx
