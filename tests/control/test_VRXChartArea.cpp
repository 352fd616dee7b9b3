/*
 * Exercises the chart area and the chart around it: change marks, drawing, copying, XML state,
 * file exports and the making of chart types from a saved record. Drawing cases render to a bitmap
 * and then read single pixels or ask a small chart type what it saw in Draw. SetChartType hands
 * the chart type to the chart's area, and the area calls it back with a context holding the plot
 * bitmap, the area and the data. The kept picture is reused until a value or the size changes, so
 * the change mark links the setters to the drawing. Charts and chart types are mostly locals, so
 * their declaration order decides which is destroyed first.
 */
#include "control/VRXChartArea.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTLine.h"
#include "control/ChartTestTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

using test::TFillChartType;

// The fill colour acts as a marker: a pixel that still has it afterwards was not painted over,
// which is how the tests below recognise margins and unfilled plots.
TBitmap Filled(int w, int h, TColor colour) {
  TBitmap bmp(w, h);
  bmp.Canvas()->Brush()->SetColor(colour);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

// A new area starts out marked as changed, so its first draw renders instead of looking for a kept
// picture. Tests that watch the mark therefore clear it first.
TEST(ChartAreaTest, InitialValuesAndOwners) {
  TVRXChart chart(nullptr);
  TVRXChartArea& area = *chart.ChartArea();
  EXPECT_TRUE(area.ShowMarkers());
  EXPECT_TRUE(area.MajorGridVertical());
  EXPECT_TRUE(area.MajorGridHorizontal());
  EXPECT_EQ(area.MarginLeft(), 10);
  EXPECT_EQ(area.InnerIndentBottom(), 20);
  EXPECT_EQ(area.ShadowTransparency(), 255);
  EXPECT_EQ(area.ShadowColor(), clBlack);
  EXPECT_EQ(area.ShadowDepth(), 4);
  EXPECT_FALSE(area.Shadow());
  EXPECT_TRUE(area.IsChanged());
  EXPECT_EQ(area.ChartType(), nullptr);
  // The sub-objects report to the chart control, not to the area.
  for (TVRXChartPersistent* part : std::initializer_list<TVRXChartPersistent*>{
           area.Background(), area.MajorGridLineVertical(), area.MajorGridLineHorizontal(), area.XAxis(),
           area.YAxis(), area.Edge()})
    EXPECT_EQ(part->Owner(), &chart);
  // Walks the published property list rather than naming properties, so a scalar published later
  // is compared with its declared default without an edit here. The streamed name in the message
  // tells which one failed.
  const TClassInfo* info = ClassInfoOf(area);
  ASSERT_NE(info, nullptr);
  for (const TPropInfo* p : info->Properties()) {
    if (p->IsScalar()) {
      EXPECT_TRUE(p->HoldsDefault(area)) << p->name;
    }
  }
}

// The setter clamps rather than rejects: 50 becomes 20, while 20 itself is still allowed. Loading
// from XML does not go through this limit, as the round trip test shows.
TEST(ChartAreaTest, ShadowDepthIsAtMostTwenty) {
  TVRXChartArea area(nullptr);
  area.SetShadowDepth(50);
  EXPECT_EQ(area.ShadowDepth(), 20);
  area.SetShadowDepth(20);
  EXPECT_EQ(area.ShadowDepth(), 20);
}

// One parameter of the suite below: set must store a value the area already holds. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct SameValueCase {
  const char* name;
  std::function<void(TVRXChartArea&)> set;
};

class ChartAreaSameValueTest : public ::testing::TestWithParam<SameValueCase> {};

// Setters compare first: the value held (for objects, the very object) changes nothing.
TEST_P(ChartAreaSameValueTest, NeitherMarksNorRepaints) {
  TVRXCustomChart chart(nullptr);
  chart.SetBounds(0, 0, 10, 10);
  chart.HandleNeeded();
  TVRXChartArea area(&chart);
  // Both clean-ups must come before the setter. ProcessMessages delivers paints left over from
  // creating the window and the area, and NoChanged clears the mark a new area starts with;
  // otherwise either check could fail for reasons unrelated to the setter.
  Application().ProcessMessages();
  area.NoChanged();
  GetParam().set(area);
  EXPECT_FALSE(area.IsChanged());
  EXPECT_FALSE(chart.PaintPending());
}

// Scalar cases pass the initial value, such as 10 for the left margin, and object cases pass back
// the pointer the getter returned.
INSTANTIATE_TEST_SUITE_P(
    Setters, ChartAreaSameValueTest,
    ::testing::Values(SameValueCase{"MarginLeft", [](TVRXChartArea& a) { a.SetMarginLeft(10); }},
                      SameValueCase{"ShowMarkers", [](TVRXChartArea& a) { a.SetShowMarkers(true); }},
                      SameValueCase{"ShadowDepthClamped",
                                    [](TVRXChartArea& a) {
                                      // The initial depth is 4, so this first call is a real
                                      // change. Its mark and its paint are cleared again before 90
                                      // is set; 90 is clamped to 20, equals the held value and
                                      // must count as no change.
                                      a.SetShadowDepth(20);
                                      a.NoChanged();
                                      Application().ProcessMessages();
                                      a.SetShadowDepth(90);
                                    }},
                      SameValueCase{"Edge", [](TVRXChartArea& a) { a.SetEdge(a.Edge()); }},
                      SameValueCase{"Background", [](TVRXChartArea& a) { a.SetBackground(a.Background()); }},
                      SameValueCase{"YAxis", [](TVRXChartArea& a) { a.SetYAxis(a.YAxis()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Counterpart of the suite above with the same set-up: 11 instead of the initial 10 does mark and
// does leave a paint pending, which shows that the negative checks there can fail.
TEST(ChartAreaTest, ChangedValueMarksAndRepaints) {
  TVRXCustomChart chart(nullptr);
  chart.SetBounds(0, 0, 10, 10);
  chart.HandleNeeded();
  TVRXChartArea area(&chart);
  Application().ProcessMessages();
  area.NoChanged();
  area.SetMarginLeft(11);
  EXPECT_TRUE(area.IsChanged());
  EXPECT_TRUE(chart.PaintPending());
  // Delivers the pending paint while the chart and the area both still exist.
  Application().ProcessMessages();
}

// Follows one area through three draws: a first render, a repaint from the kept picture and a
// render at a new size. The draw counter of the chart type tells a render from a repaint.
TEST(ChartAreaTest, PlotBitmapIsTheRectangleLessTheMargins) {
  TVRXChart chart(nullptr);
  TVRXChartArea& area = *chart.ChartArea();
  area.Background()->SetStyle(cbsSolid);
  area.Background()->SetSolidColor(clSilver);
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  TBitmap bmp = Filled(200, 200, clYellow);
  area.DrawChart(*bmp.Canvas(), Rect(50, 60, 150, 160), chart.Data());
  EXPECT_EQ(type.draws, 1);
  // The target is 100 x 100 and each margin is 10, so the plot is 100 - 10 - 10 = 80 each way. On
  // the canvas it runs from (60, 70) up to but not including (140, 150).
  EXPECT_EQ(type.lastSize, (TSize{80, 80}));
  EXPECT_EQ(type.lastRect, Rect(0, 0, 200, 200));  // the canvas's clip rectangle, not R
  EXPECT_EQ(type.lastArea, &area);
  EXPECT_EQ(bmp.Canvas()->Pixel(60, 70), clBlack);  // edge at (R.Left + 10, R.Top + 10)
  // The last pixel inside the plot: 150 - 10 - 1 = 139 across and 160 - 10 - 1 = 149 down.
  // Together with (60, 70) it fixes both corners of the frame.
  EXPECT_EQ(bmp.Canvas()->Pixel(139, 149), clBlack);
  EXPECT_EQ(bmp.Canvas()->Pixel(61, 71), clRed);
  EXPECT_EQ(bmp.Canvas()->Pixel(59, 69), clYellow);  // margins are not drawn
  EXPECT_EQ(bmp.Canvas()->Pixel(140, 150), clYellow);
  // A completed draw clears the mark on the area and on the chart type alike. If either stayed
  // set, the next draw could not be served from the kept picture.
  EXPECT_FALSE(area.IsChanged());
  EXPECT_FALSE(type.IsChanged());
  // The kept picture has the size of the whole target rectangle, not the 80 x 80 of the plot.
  EXPECT_EQ(area.KeptPicture().Width(), 100);
  EXPECT_EQ(area.KeptPicture().Height(), 100);

  // Nothing changed: the kept picture is painted, the chart type is not called.
  TBitmap again = Filled(200, 200, clWhite);
  area.DrawChart(*again.Canvas(), Rect(50, 60, 150, 160), chart.Data());
  EXPECT_EQ(type.draws, 1);
  EXPECT_EQ(again.Canvas()->Pixel(61, 71), clRed);
  // This canvas was filled with white, so the yellow can only come from the first bitmap, whose
  // margin pixels were kept along with the plot.
  EXPECT_EQ(again.Canvas()->Pixel(59, 69), clYellow);  // the kept picture holds the margins too

  // Another size renders for that size.
  area.DrawChart(*again.Canvas(), Rect(0, 0, 120, 120), chart.Data());
  EXPECT_EQ(type.draws, 2);
  // 120 less two margins of 10. The size alone forces this render, since no property was set in
  // between.
  EXPECT_EQ(type.lastSize, (TSize{100, 100}));
}

// With the initial background nothing fills the plot: the frame appears at the margin corner (10,
// 10) and the canvas shows through in the middle.
TEST(ChartAreaTest, UnfilledPlotShowsTheCanvasWithoutChartType) {
  TVRXChart chart(nullptr);
  TVRXChartArea& area = *chart.ChartArea();
  TBitmap bmp = Filled(100, 100, clYellow);
  area.DrawChart(*bmp.Canvas(), Rect(0, 0, 100, 100), chart.Data());
  EXPECT_EQ(bmp.Canvas()->Pixel(10, 10), clBlack);  // frame
  EXPECT_EQ(bmp.Canvas()->Pixel(50, 50), clYellow);
}

TEST(ChartAreaTest, NoPlotAreaDrawsNothingAndKeepsTheFlag) {
  TVRXChart chart(nullptr);
  TVRXChartArea& area = *chart.ChartArea();
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  TBitmap bmp = Filled(100, 100, clYellow);
  // 60 + 40 uses up the full width of 100, so the plot is zero pixels wide.
  area.SetMarginLeft(60);
  area.SetMarginRight(40);
  area.DrawChart(*bmp.Canvas(), Rect(0, 0, 100, 100), chart.Data());
  EXPECT_EQ(type.draws, 0);
  // The mark has to survive a draw that rendered nothing, so that a later draw with room for a
  // plot renders rather than relying on a kept picture.
  EXPECT_TRUE(area.IsChanged());
  EXPECT_EQ(bmp.Canvas()->Pixel(50, 50), clYellow);
  // Huge margins saturate instead of overflowing.
  area.SetMarginLeft(INT32_MIN);
  // With both side margins at INT32_MIN the width would be 100 + 2 x 2147483648, far outside a
  // 32-bit int. The top margin of INT32_MAX leaves no height, so there is still no plot and the
  // chart type stays uncalled.
  area.SetMarginRight(INT32_MIN);
  area.SetMarginTop(INT32_MAX);
  area.DrawChart(*bmp.Canvas(), Rect(0, 0, 100, 100), chart.Data());
  EXPECT_EQ(type.draws, 0);
}

TEST(ChartAreaTest, ShadowFallsRightAndBelowThePlot) {
  TVRXChart chart(nullptr);
  TVRXChartArea& area = *chart.ChartArea();
  area.SetShadow(true);
  area.SetShadowDepth(4);
  TBitmap bmp = Filled(100, 100, clWhite);
  area.DrawChart(*bmp.Canvas(), Rect(0, 0, 100, 100), chart.Data());
  // Plot (10, 10)-(90, 90): the shadow strips cover columns 90..93 and rows 90..93, offset 4.
  EXPECT_EQ(bmp.Canvas()->Pixel(92, 50), clBlack);
  EXPECT_EQ(bmp.Canvas()->Pixel(50, 92), clBlack);
  EXPECT_EQ(bmp.Canvas()->Pixel(92, 12), clWhite);  // the L starts depth pixels down
  // The right strip ends at column 93, so column 95 is plain page again.
  EXPECT_EQ(bmp.Canvas()->Pixel(95, 50), clWhite);
  // The value works as an opacity: the initial 255 gave a fully black shadow above, and 0 leaves
  // the page white although Shadow is still on.
  area.SetShadowTransparency(0);
  TBitmap plain = Filled(100, 100, clWhite);
  area.DrawChart(*plain.Canvas(), Rect(0, 0, 100, 100), chart.Data());
  EXPECT_EQ(plain.Canvas()->Pixel(92, 50), clWhite);
}

// Gives the source values that differ from the initial ones, so each check on the target tells
// copied from not copied. Some of the values set here are deliberately absent from the copy and
// are checked separately below.
TEST(ChartAreaTest, AssignCopiesTheListedValuesWithoutMarking) {
  TVRXChart chart(nullptr);
  TFillChartType type(nullptr);
  TVRXChartArea src(nullptr);
  src.SetMarginLeft(1);
  src.SetMarginTop(2);
  src.SetMarginBottom(3);
  src.SetMarginRight(4);
  src.SetInnerIndentLeft(5);
  src.SetShowMarkers(false);
  src.SetMajorGridVertical(false);
  src.SetShadow(true);
  src.SetShadowDepth(7);
  src.SetShadowColor(clRed);
  src.Edge()->SetWidth(3);
  src.MajorGridLineVertical()->SetColor(clBlue);
  src.Background()->SetStyle(cbsSolid);
  src.YAxis()->SetMaxValue(Variant(500));
  src.SetChartType(&type);
  TVRXChartArea& dst = *chart.ChartArea();
  // A new area is marked, so the mark is cleared first; only then does an unmarked target after
  // Assign say something about Assign.
  dst.NoChanged();
  dst.Assign(&src);
  EXPECT_FALSE(dst.IsChanged());
  EXPECT_EQ(dst.MarginLeft(), 1);
  EXPECT_EQ(dst.MarginTop(), 2);
  EXPECT_EQ(dst.MarginBottom(), 3);
  EXPECT_EQ(dst.MarginRight(), 4);
  EXPECT_FALSE(dst.MajorGridVertical());
  EXPECT_TRUE(dst.Shadow());
  EXPECT_EQ(dst.ShadowDepth(), 7);
  EXPECT_EQ(dst.ShadowColor(), clRed);
  EXPECT_EQ(dst.MajorGridLineVertical()->Color(), clBlue);
  EXPECT_EQ(dst.Background()->Style(), cbsSolid);
  EXPECT_EQ(dst.YAxis()->StoredMaxValue().ToInteger(), 500);
  // SetChartType attached the type to src. Assign copies only the pointer, so dst refers to the
  // type while the type's own ChartArea still names src.
  EXPECT_EQ(dst.ChartType(), &type);  // the reference as it is, nothing attached
  EXPECT_EQ(type.ChartArea(), &src);
  // Not copied.
  EXPECT_EQ(dst.InnerIndentLeft(), 20);
  EXPECT_TRUE(dst.ShowMarkers());
  EXPECT_EQ(dst.Edge()->Width(), 1);
  TVRXChartLine line(nullptr);
  // Assigning from a class the area does not know how to copy raises the conversion error instead
  // of being ignored.
  EXPECT_THROW(dst.Assign(&line), EConvertError);
  // The copied reference is a plain one: copying from an area without chart type forgets it
  // without detaching the chart type from its own area.
  TVRXChartArea blank(nullptr);
  dst.Assign(&blank);
  EXPECT_EQ(dst.ChartType(), nullptr);
  EXPECT_EQ(type.ChartArea(), &src);
}

// A chart whose area copied another chart's chart type hears of that chart type's
// destruction; the chart type it had before is detached and can go without effect.
TEST(ChartAreaTest, CopiedChartTypeReferenceNeverDangles) {
  TVRXChart a(nullptr);
  TVRXChart b(nullptr);
  // Held by unique_ptr so that each chart type can be destroyed at a chosen point while both
  // charts are still alive.
  auto shared = std::make_unique<TFillChartType>(nullptr);
  auto own = std::make_unique<TFillChartType>(nullptr);
  a.SetChartType(shared.get());
  b.SetChartType(own.get());
  // Copies the other chart's area values, chart type reference included, into this chart's area.
  // This detaches own but does not attach shared a second time.
  b.SetChartArea(a.ChartArea());
  EXPECT_EQ(b.ChartType(), shared.get());
  EXPECT_EQ(shared->ChartArea(), a.ChartArea());  // still attached to the first chart only
  EXPECT_EQ(own->ChartArea(), nullptr);
  own.reset();
  EXPECT_EQ(b.ChartType(), shared.get());
  // Both charts must drop the reference here, although shared is attached to the first one only.
  // The second chart therefore needs its own way of hearing about the destruction.
  shared.reset();
  EXPECT_EQ(a.ChartType(), nullptr);
  EXPECT_EQ(b.ChartType(), nullptr);
  TBitmap bmp(100, 100);
  // Draws after both chart types are gone; a reference left behind would be used here.
  b.DrawTo(*bmp.Canvas());
}

// Saves an area, sends the document through text and loads it into a second area, then loads a
// nearly empty record to show what happens to missing elements.
TEST(ChartAreaTest, StateDocumentRoundTrip) {
  TVRXChartArea src(nullptr);
  src.SetMarginLeft(21);
  src.SetInnerIndentTop(22);
  src.SetMajorGridHorizontal(false);
  src.SetShadow(true);
  src.SetShadowColor(clOlive);
  src.SetShowMarkers(false);
  src.Edge()->SetWidth(3);
  src.Edge()->SetColor(clTeal);
  src.Edge()->SetStyle(psDash);
  src.XAxis()->SetMajorTickSize(7);
  src.YAxis()->SetMajorTickSize(9);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  src.SaveStateToXML(doc.FindElement("Chart"), "");
  IVRXXmlNode e = doc.FindElement("Chart").FindElement("ChartArea");
  EXPECT_FALSE(e.FindElement("ChartLineEdge").IsNull());
  EXPECT_FALSE(e.FindElement("ChartLineMajorGridLineVertical").IsNull());
  EXPECT_TRUE(e.FindElement("ChartType").IsNull());  // no chart type, no record

  // Parsing the saved string again makes the values pass through their written form, so a colour
  // or flag that cannot be read back from text would show up.
  IVRXXmlNode reread = VRXLoadXmlDocumentFromString(doc.SaveToString());
  TVRXChartArea dst(nullptr);
  // Clears the initial mark so that the check after loading proves that LoadStateFromXML sets it,
  // unlike Assign.
  dst.NoChanged();
  dst.LoadStateFromXML(reread.FindElement("Chart"), "");
  EXPECT_TRUE(dst.IsChanged());
  EXPECT_EQ(dst.MarginLeft(), 21);
  EXPECT_EQ(dst.InnerIndentTop(), 22);
  EXPECT_FALSE(dst.MajorGridHorizontal());
  EXPECT_TRUE(dst.Shadow());
  EXPECT_EQ(dst.ShadowColor(), clOlive);
  EXPECT_FALSE(dst.ShowMarkers());
  EXPECT_EQ(dst.Edge()->Width(), 3);
  EXPECT_EQ(dst.Edge()->Color(), clTeal);
  EXPECT_EQ(dst.Edge()->Style(), psDash);
  EXPECT_EQ(dst.XAxis()->MajorTickSize(), 7);
  EXPECT_EQ(dst.YAxis()->MajorTickSize(), 9);

  // Loaded values go straight in: a depth above 20 stays.
  IVRXXmlNode raw = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  raw.FindElement("Chart").AddElement("ChartArea").AddElement("ShadowDepth").WriteAttr("value", Variant(50));
  dst.LoadStateFromXML(raw.FindElement("Chart"), "");
  EXPECT_EQ(dst.ShadowDepth(), 50);
  // The record has no margin element, and a missing number loads as 0: neither the 21 loaded
  // before nor the initial 10 remains.
  EXPECT_EQ(dst.MarginLeft(), 0);
}

// Exports that have no picture to write throw and write no file.
TEST(ChartExportTest, NothingToExportThrowsAndWritesNoFile) {
  TVRXChart chart(nullptr);
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  const std::string legend = test::OutputPath("export_hidden_legend.bmp");
  // Removes a file left by an earlier run; otherwise the check that nothing was written could fail
  // on old output.
  std::remove(legend.c_str());
  chart.Legend()->SetShow(false);
  EXPECT_THROW(chart.SaveLegendToBMP(legend), EInvalidOperation);
  EXPECT_FALSE(std::filesystem::exists(legend));
  // The initial margins are 10 on every side: 20 x 20 leaves nothing, 21 x 21 one pixel.
  const std::string plot = test::OutputPath("export_no_plot.bmp");
  std::remove(plot.c_str());
  // Covers no width, no height, neither, and a negative width. One usable dimension is not enough:
  // 400 x 20 still fails because 20 - 10 - 10 = 0.
  for (auto [w, h] : {std::pair{20, 300}, {400, 20}, {0, 0}, {-5, 300}}) {
    EXPECT_THROW(chart.SaveChartAreaToBMP(plot, w, h), EInvalidOperation) << w << " x " << h;
    EXPECT_THROW(chart.SaveChartAreaToJPG(plot, w, h), EInvalidOperation) << w << " x " << h;
  }
  EXPECT_FALSE(std::filesystem::exists(plot));
  chart.SaveChartAreaToBMP(plot, 21, 21);
  TBitmap read;
  read.LoadFromFile(plot);
  EXPECT_EQ(read.Width(), 1);
}

// The sizes passed to the plot export are those of the area including its margins, while the file
// holds the plot alone. The whole-chart exports use the size as given.
TEST(ChartExportTest, PicturesHaveTheirSizes) {
  TVRXChart chart(nullptr);
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  const std::string whole = test::OutputPath("export_whole.bmp");
  chart.SaveToBMP(whole, 800, 600);
  TBitmap read;
  read.LoadFromFile(whole);
  EXPECT_EQ(read.Width(), 800);
  EXPECT_EQ(read.Height(), 600);

  const std::string plot = test::OutputPath("export_plot.bmp");
  chart.SaveChartAreaToBMP(plot, 400, 300);
  read.LoadFromFile(plot);
  // 400 - 2 x 10 = 380 wide and 300 - 2 x 10 = 280 high.
  EXPECT_EQ(read.Width(), 380);
  EXPECT_EQ(read.Height(), 280);
  EXPECT_EQ(read.Canvas()->Pixel(0, 0), clBlack);  // the plot's own frame
  EXPECT_EQ(read.Canvas()->Pixel(5, 5), clRed);

  const std::string legend = test::OutputPath("export_legend.bmp");
  chart.SaveLegendToBMP(legend);
  read.LoadFromFile(legend);
  EXPECT_EQ(read.Width(), 3);  // the empty legend's box
  EXPECT_EQ(read.Height(), 8);

  const std::string jpeg = test::OutputPath("export_whole.jpg");
  chart.SaveToJPG(jpeg, 320, 240);
  TPicture pic;
  pic.LoadFromFile(jpeg);
  EXPECT_EQ(pic.Width(), 320);
  const std::string png = test::OutputPath("export_whole.png");
  // One pixel more each way than the JPEG. The picture object is reused, so an image left over
  // from the previous load would give 320 and fail.
  chart.SaveToPNG(png, 321, 241);
  pic.LoadFromFile(png);
  EXPECT_EQ(pic.Width(), 321);
}

// The suffix is appended to the root element's name, giving ChartA, while the part elements looked
// up below it keep their plain names. Loading needs the same suffix to find the root.
TEST(ChartExportTest, StateDocumentWithSuffix) {
  TVRXChart src(nullptr);
  src.TitleBox()->SetText("Saved");
  src.Legend()->SetAlignment(laBottomLeft);
  src.Background()->SetStyle(cbsGradient);
  src.ChartArea()->SetMarginTop(33);
  const std::string file = test::OutputPath("chart_state_A.xml");
  src.SaveStateToXML(file, "A");
  IVRXXmlNode doc = VRXLoadXmlDocument(file);
  EXPECT_FALSE(doc.FindElement("ChartA").IsNull());
  IVRXXmlNode root = doc.FindElement("ChartA");
  EXPECT_FALSE(root.FindElement("ChartLegend").IsNull());
  EXPECT_FALSE(root.FindElement("ChartBackground").IsNull());
  EXPECT_FALSE(root.FindElement("ChartTitleBox").IsNull());
  EXPECT_FALSE(root.FindElement("ChartArea").IsNull());

  TVRXChart dst(nullptr);
  dst.LoadStateFromXML(file, "A");
  EXPECT_EQ(dst.TitleBox()->Text(), "Saved");
  EXPECT_EQ(dst.Legend()->Alignment(), laBottomLeft);
  EXPECT_EQ(dst.Background()->Style(), cbsGradient);
  EXPECT_EQ(dst.ChartArea()->MarginTop(), 33);
  EXPECT_TRUE(dst.ChartArea()->IsChanged());
  // The open error arises before anything is changed: the title loaded earlier is still there
  // afterwards.
  EXPECT_THROW(dst.LoadStateFromXML(test::OutputPath("no_such_state.xml"), ""), EFOpenError);
  EXPECT_EQ(dst.TitleBox()->Text(), "Saved");
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

// A chart type that answers the chart area's two questions as told and records what the
// axis and the data table show while it draws.
class TProbeType : public test::TFillChartType {
 public:
  TProbeType(bool stacks, bool breaks) : TFillChartType(nullptr), stacks_(stacks), breaks_(breaks) {}
  // Has to be called from the most derived destructor: once the base destructor runs, this class's
  // members are gone and virtual calls no longer reach its overrides.
  ~TProbeType() override { NotifyDestroying(); }
  bool StacksHighestValue() const override { return stacks_; }
  bool LetsScaleBreakMoveLimits() const override { return breaks_; }
  // Runs the base drawing first, which keeps the draw count, then reads the axis as the area
  // prepared it for this pass. The order matters: the maximum is recorded before it is overwritten
  // at the end.
  void Draw(const TVRXChartDrawContext& context) override {
    TFillChartType::Draw(context);
    TVRXChartArea* area = context.area;
    TVRXChartData* data = context.data;
    maxSeen = area->YAxis()->GetMaxValue();
    majorSeen = area->YAxis()->GetMajorStep();
    minorSeen = area->YAxis()->GetMinorStep();
    stackedSeen = data->HighestForStacked();
    area->YAxis()->SetMaxValue(Variant(12345));  // what a renderer changes is undone afterwards
  }
  // Filled during Draw and read by the tests once DrawTo has returned. They hold the latest pass
  // only.
  Variant maxSeen, majorSeen, minorSeen;
  bool stackedSeen = false;

 private:
  bool stacks_;
  bool breaks_;
};

// One series with 10, 20 and 1000: the largest gap (20 -> 1000) asks for a positive break
// with limits 1 % inside it, 20.2 and 990.
void FillOutlierData(TVRXChart& chart) {
  // Three rows and one column. SetTableValue takes the value first, then the row and the column.
  chart.Data()->SetTableSize(3, 1);
  chart.Data()->SetTableValue(10, 0, 0);
  chart.Data()->SetTableValue(20, 1, 0);
  chart.Data()->SetTableValue(1000, 2, 0);
}

// Here the chart type permits the break and auto scale is off. The pass has to shrink the axis for
// the renderer and afterwards undo what the renderer itself changed.
TEST(ChartAreaPassTest, ScaleBreakMovesTheLimitsOfAnUnstackedColumnChart) {
  TVRXChart chart(nullptr);
  FillOutlierData(chart);
  TVRXChartYAxis& axis = *chart.ChartArea()->YAxis();
  axis.ScaleBreak()->SetEnabled(true);
  TProbeType type(false, true);
  chart.SetChartType(&type);
  TBitmap bmp(400, 300);
  chart.DrawTo(*bmp.Canvas());
  ASSERT_EQ(type.draws, 1);
  // The break removes the span from 20.2 to 990, which is 969.8, so the axis has to reach only
  // 1000 - 969.8 = 30.2.
  EXPECT_DOUBLE_EQ(type.maxSeen.ToDouble(), 1000 - 990.0 + 20.2);
  EXPECT_EQ(type.majorSeen.ToInteger(), 10);
  EXPECT_EQ(type.minorSeen.ToInteger(), 5);
  // The maximum the renderer saw is restored; AutoScale has its former value.
  EXPECT_DOUBLE_EQ(axis.GetMaxValue().ToDouble(), 1000 - 990.0 + 20.2);
  EXPECT_FALSE(axis.AutoScale());
}

// Draws the same data with two chart types. The first declines the break and sees the full 1000;
// the second accepts it and sees 30.2 even though auto scale is on.
TEST(ChartAreaPassTest, ScaleBreakLeavesOtherChartTypesAndAutoScaleAlone) {
  TVRXChart chart(nullptr);
  FillOutlierData(chart);
  TVRXChartYAxis& axis = *chart.ChartArea()->YAxis();
  axis.ScaleBreak()->SetEnabled(true);
  axis.SetAutoScale(true);
  TProbeType type(false, false);
  chart.SetChartType(&type);
  TBitmap bmp(400, 300);
  chart.DrawTo(*bmp.Canvas());
  EXPECT_DOUBLE_EQ(type.maxSeen.ToDouble(), 1000);  // the automatic scale, untouched
  EXPECT_TRUE(axis.AutoScale());

  TProbeType breaking(false, true);
  chart.SetChartType(&breaking);
  chart.DrawTo(*bmp.Canvas());
  // Auto scale must not put the maximum back to 1000 during the pass, so the area switches it off
  // while the break is in force.
  EXPECT_DOUBLE_EQ(breaking.maxSeen.ToDouble(), 1000 - 990.0 + 20.2);
  EXPECT_TRUE(axis.AutoScale());  // switched back on after the pass
}

TEST(ChartAreaPassTest, StackingChartTypeSetsTheStackedSwitchAndRescales) {
  TVRXChart chart(nullptr);
  // One row with two series, so 300 and 450 belong to the same stack: their sum is 750 and the
  // highest single value is 450.
  chart.Data()->SetTableSize(1, 2);
  chart.Data()->SetTableValue(300, 0, 0);
  chart.Data()->SetTableValue(450, 0, 1);
  TVRXChartYAxis& axis = *chart.ChartArea()->YAxis();
  axis.SetAutoScale(true);
  TProbeType stacked(true, false);
  chart.SetChartType(&stacked);
  TBitmap bmp(400, 300);
  chart.DrawTo(*bmp.Canvas());
  EXPECT_TRUE(stacked.stackedSeen);
  EXPECT_TRUE(chart.Data()->HighestForStacked());
  EXPECT_DOUBLE_EQ(stacked.maxSeen.ToDouble(), 750);  // the stacked sum
  EXPECT_EQ(axis.StoredMaxValue().ToInteger(), 750);  // rescaled for it

  TProbeType plain(false, false);
  chart.SetChartType(&plain);
  chart.DrawTo(*bmp.Canvas());
  EXPECT_FALSE(plain.stackedSeen);
  // The switch lives in the data table and stays set after a stacked draw, as checked above. The
  // next draw with a chart type that does not stack has to clear it, which brings the scale back
  // down to 450.
  EXPECT_FALSE(chart.Data()->HighestForStacked());
  EXPECT_DOUBLE_EQ(plain.maxSeen.ToDouble(), 450);
}

// Registers a maker for one identifier for the length of a test.
class ScopedMaker {
 public:
  // The earlier maker is read in the initialiser list, before the body replaces it. Swapping these
  // two steps would save the new maker and lose the old one.
  ScopedMaker(int id, TChartTypeMaker maker) : id_(id), saved_(ChartTypeMakerOf(id)) {
    RegisterChartTypeMaker(id, std::move(maker));
  }
  // Being a destructor, this puts the maker back even when a failed ASSERT leaves the test early,
  // so later tests find the registry as it was.
  ~ScopedMaker() { RegisterChartTypeMaker(id_, saved_); }

 private:
  int id_;
  TChartTypeMaker saved_;
};

class TLoadingType : public TVRXChartCTAbstract {
 public:
  TLoadingType() : TVRXChartCTAbstract(nullptr) { ++alive; }
  ~TLoadingType() override {
    NotifyDestroying();
    --alive;
  }
  // Does not load anything; it only records whether the node it is handed contains the Pie
  // element. That shows the area passes its own ChartArea element on to the chart type.
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override {
    loadedFrom = node.FindElement("Pie" + suffix).IsNull() ? "" : "Pie";
  }
  std::string loadedFrom;
  // Counts living objects across all instances, so the test can see when the area frees a chart
  // type that it made itself.
  static inline int alive = 0;
};

TEST(ChartAreaLoadTest, MakesAndAttachesTheRecordedChartType) {
  // Must stay registered for both loads below. The 8 written into the document selects this maker.
  ScopedMaker pie(ChartPieID, [] { return std::make_unique<TLoadingType>(); });
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartArea");
  e.AddElement("ChartType").WriteAttr("value", Variant(8));
  e.AddElement("Pie");

  TVRXChart chart(nullptr);
  TFillChartType before(nullptr);
  // This chart type belongs to the test, not to the area. Replacing it during the load may detach
  // it but must not delete it.
  chart.SetChartType(&before);
  chart.ChartArea()->LoadStateFromXML(doc.FindElement("Chart"), "");
  auto* loaded = dynamic_cast<TLoadingType*>(chart.ChartType());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->loadedFrom, "Pie");
  EXPECT_EQ(loaded->ChartArea(), chart.ChartArea());
  EXPECT_EQ(loaded->MainOwner(), &chart);
  EXPECT_EQ(before.ChartArea(), nullptr);  // detached, still alive
  EXPECT_EQ(TLoadingType::alive, 1);
  // Loading again replaces (and frees) the chart type the area made.
  chart.ChartArea()->LoadStateFromXML(doc.FindElement("Chart"), "");
  EXPECT_EQ(TLoadingType::alive, 1);
  // The second load freed the object behind loaded, so from here on the pointer is compared but
  // not dereferenced.
  EXPECT_NE(chart.ChartType(), loaded);
  // Setting another chart type frees the one the area made, and the count drops to 0.
  chart.SetChartType(&before);
  EXPECT_EQ(TLoadingType::alive, 0);

  // An identifier outside 0 .. 9, or one nobody registered, makes no chart type.
  e.FindElement("ChartType").WriteAttr("value", Variant(12));
  chart.ChartArea()->LoadStateFromXML(doc.FindElement("Chart"), "");
  // An unusable identifier leaves the current chart type in place; it does not clear it.
  EXPECT_EQ(chart.ChartType(), &before);
}

// Every chart type the library makes, by the name of its class.
struct MadeType {
  std::string className;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
};

// The line chart is added by hand because it has no identifier of its own: its record carries the
// area chart's. The rest come from trying each identifier.
std::vector<MadeType> EveryChartType() {
  std::vector<MadeType> types;
  types.push_back({"TVRXChartCTLine", [] { return std::make_unique<TVRXChartCTLine>(nullptr); }});
  for (int id = 0; id < kChartTypeIDCount; ++id) {
    // This instance only supplies the class name and is dropped at the end of the round; make
    // builds a fresh one for each call.
    std::unique_ptr<TVRXChartCTAbstract> probe = MakeChartType(id);
    if (probe == nullptr) continue;  // not built
    // The identifier is captured by value because the function runs after the loop has ended.
    types.push_back({probe->ClassName(), [id] { return MakeChartType(id); }});
  }
  return types;
}

TEST(ChartAreaLoadTest, EveryChartTypeComesBackAsItsOwnClass) {
  const std::vector<MadeType> types = EveryChartType();
  // One entry per identifier plus the line chart. An identifier skipped for lack of a maker would
  // make the count too small, so the skip cannot hide a missing chart type.
  ASSERT_EQ(types.size(), 1u + kChartTypeIDCount);
  for (const MadeType& t : types) {
    // Declared before the chart that refers to it, so the chart is destroyed first.
    std::unique_ptr<TVRXChartCTAbstract> saved = t.make();
    TVRXChart src(nullptr);
    src.SetChartType(saved.get());
    const std::string file = test::OutputPath("chart_type_" + t.className + ".xml");
    src.SaveStateToXML(file, "");
    TVRXChart dst(nullptr);
    dst.LoadStateFromXML(file, "");
    ASSERT_NE(dst.ChartType(), nullptr) << t.className;
    EXPECT_EQ(dst.ChartType()->ClassName(), t.className);
  }
}

// The record of a line chart: the area chart's identifier, which readers that know nothing
// more make an area chart of, and its class beside it.
TEST(ChartAreaLoadTest, LineChartRecordsTheAreaIdentifierAndItsClass) {
  TVRXChartCTLine line(nullptr);
  TVRXChartArea area(nullptr);
  area.SetChartType(&line);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  area.SaveStateToXML(doc.FindElement("Chart"), "");
  const IVRXXmlNode e = doc.FindElement("Chart").FindElement("ChartArea");
  // The identifier alone would load as an area chart; the class name beside it is what tells the
  // two apart.
  EXPECT_EQ(ReadIntProp(e, xmltag::kChartType), ChartAreaLineID);
  EXPECT_EQ(ReadStrProp(e, xmltag::kChartTypeClass), "TVRXChartCTLine");
  EXPECT_FALSE(e.FindElement("AreaLine").IsNull());
  area.SetChartType(nullptr);
}

// Documents that carry the identifier alone, or a class that does not go with it, load the
// identifier's kind as they always did.
TEST(ChartAreaLoadTest, IdentifierAloneOrWithAStrangeClassLoadsTheIdentifiersKind) {
  // The rows show the rule: the class counts only when it goes with the identifier. The line class
  // is accepted beside the area identifier but ignored beside the pie identifier, which loads its
  // usual kind.
  struct Case {
    int id;
    const char* className;  // nullptr: no class element
    const char* loads;
  };
  const Case cases[] = {{ChartAreaLineID, nullptr, "TVRXChartCTAreaLine"},
                        {ChartAreaLineID, "TVRXChartCTNoSuchType", "TVRXChartCTAreaLine"},
                        {ChartAreaLineID, "TVRXChartCTLine", "TVRXChartCTLine"},
                        {ChartPieID, "TVRXChartCTLine", "TVRXChartCTPie2D"}};
  for (const Case& c : cases) {
    IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
    IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartArea");
    WriteIntProp(e, xmltag::kChartType, c.id);
    // For a null name the element is left out altogether, which is a different input from an
    // element with an unknown class.
    if (c.className != nullptr) WriteStrProp(e, xmltag::kChartTypeClass, c.className);
    TVRXChartArea area(nullptr);
    area.LoadStateFromXML(doc.FindElement("Chart"), "");
    ASSERT_NE(area.ChartType(), nullptr) << c.loads;
    EXPECT_EQ(area.ChartType()->ClassName(), c.loads) << c.id << " " << (c.className ? c.className : "-");
  }
}

// A chart type that draws a few shapes, for a whole picture of the chart around it.
class TShapesChartType : public TVRXChartCTAbstract {
 public:
  explicit TShapesChartType(TComponent* owner) : TVRXChartCTAbstract(owner) {}
  ~TShapesChartType() override { NotifyDestroying(); }
  // Places the shapes by integer fractions of the plot bitmap, so they scale with it. On an 80 x
  // 80 plot the ellipse would span (10, 13) to (40, 67).
  void Draw(const TVRXChartDrawContext& context) override {
    TBitmap* bitmap = context.plot;
    TCanvas& c = *bitmap->Canvas();
    const int w = bitmap->Width(), h = bitmap->Height();
    c.Pen()->SetColor(clNavy);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clSkyBlue);
    c.Ellipse(w / 8, h / 6, w / 2, h - h / 6);
    c.Brush()->SetColor(clMoneyGreen);
    c.Rectangle(w / 2, h / 3, w - w / 8, h - h / 8);
    // Widened only after the ellipse and the rectangle, so the thick pen applies to the diagonal
    // alone.
    c.Pen()->SetWidth(3);
    c.Pen()->SetColor(clMaroon);
    c.MoveTo(w / 10, h - h / 10);
    c.LineTo(w - w / 10, h / 10);
  }
};

// Two series, the legend at the top right and a shadowed plot: the picture a person looks at,
// and the landmarks that place its parts.
TEST(ChartPicture, LegendTopRightAndShadowedPlot) {
  // Declared first and so destroyed last: it owns the series created with new below and frees
  // them, after the chart and the chart type have gone.
  TComponent form(nullptr);
  TVRXChart chart(&form);
  chart.Background()->SetStyle(cbsSolid);
  chart.Background()->SetSolidColor(clWhite);
  chart.ChartArea()->Background()->SetStyle(cbsSolid);
  chart.ChartArea()->Background()->SetSolidColor(clCream);
  chart.ChartArea()->SetShadow(true);
  chart.ChartArea()->SetShadowDepth(6);
  // About half of 255, so the shadow blends with the white page. The checks below therefore ask
  // for "not white" rather than for an exact colour.
  chart.ChartArea()->SetShadowTransparency(128);
  chart.Legend()->SetAlignment(laTopRight);
  const TColor fills[] = {clRed, clBlue};
  for (int i = 0; i < 2; ++i) {
    auto* series = new TVRXChartSeries(&form);
    series->SetSeriesName(i == 0 ? "North" : "South");
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
    entry->SetSeries(series);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(fills[i]);
  }
  TShapesChartType type(&form);
  chart.SetChartType(&type);
  TBitmap bmp(400, 300);
  chart.DrawTo(*bmp.Canvas());
  TPicture picture;
  picture.SetGraphic(&bmp);
  picture.SaveToFile(test::OutputPath("chart_legend_topright_shadow.bmp"));

  TCanvas& c = *bmp.Canvas();
  // The legend sits against the top right corner, the plot fill and its frame keep their place.
  EXPECT_EQ(c.Pixel(398, 2), clWhite);
  // Any black pixel in columns 300 to 399 of row 5 is accepted, so the check does not depend on
  // the exact width of the legend.
  bool legendFrame = false;
  for (int x = 300; x < 400; ++x) legendFrame = legendFrame || c.Pixel(x, 5) == clBlack;
  EXPECT_TRUE(legendFrame);
  // The shadow: darker than the page just right of and below the plot frame, white beyond it.
  const TRect plot = chart.Legend()->SpaceLeftAfter(Rect(0, 0, 400, 267), chart.Data());
  // Takes the rectangle the legend leaves over and removes the area's margin, which gives the
  // first column right of the plot. The next line does the same for the row below it.
  const int right = plot.Right - chart.ChartArea()->MarginRight();
  const int bottom = plot.Bottom - chart.ChartArea()->MarginBottom();
  // With depth 6 the strip covers right to right + 5: two pixels out lies inside the shadow, eight
  // pixels out is past it.
  EXPECT_NE(c.Pixel(right + 2, (plot.Top + bottom) / 2), clWhite);
  EXPECT_EQ(c.Pixel(right + 8, (plot.Top + bottom) / 2), clWhite);
  EXPECT_NE(c.Pixel((plot.Left + right) / 2, bottom + 2), clWhite);
}

}  // namespace
}  // namespace vrx
