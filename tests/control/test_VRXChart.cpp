/*
 * Tests the chart control through what can be observed from outside: the pixels it draws, the
 * number of paints it makes, and the form text it writes and reads back. ChartScene and
 * WideLegendChart supply pictures of known geometry, while Shown gives a control a surface and
 * counts its paints around the message loop. The fill chart type counts its own draws, which tells
 * a fresh rendering from a kept one. Many tests depend on lifetimes: chart types and series live
 * outside the chart, and either side may be destroyed first. The form tests end by writing the
 * copy again and comparing the texts.
 */
#include "control/VRXChart.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartTypes.h"
#include "control/ChartTestTypes.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "data/DataTestUtil.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartSource.h"
#include "data/VRXChartValues.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

using test::TFillChartType;

// A chart drawn on a 400 x 300 bitmap with a solid yellow background and a 60 x 13 title.
struct ChartScene {
  // The bitmap needs no window, so these tests read the result of DrawTo directly. The title's
  // edge is green so that its box can be located by colour against the yellow background.
  TVRXChart chart{nullptr};
  TBitmap bmp{400, 300};
  ChartScene() {
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clYellow);
    chart.TitleBox()->SetText("Chart data");
    chart.TitleBox()->Edge()->SetColor(clGreen);
  }
  void Draw() { chart.DrawTo(*bmp.Canvas()); }
  TColor At(int x, int y) { return bmp.Canvas()->Pixel(x, y); }
};

// A chart control (or chart base) with a surface whose paints can be counted.
template <class Chart>
struct Shown {
  Chart chart{nullptr};
  // The surface has to exist before a paint can be counted. Running the loop here uses up the
  // first paint, so that tests start with nothing pending and a paint count of 1 for the chart
  // control.
  Shown() {
    chart.SetBounds(0, 0, 200, 150);
    chart.HandleNeeded();
    Application().ProcessMessages();
  }
  // Returns the paints made by this pass of the loop, not those made before the call. Several
  // tests ignore the result and call it just to use up pending paints.
  int64_t PaintsAfterLoop() {
    const int64_t before = chart.PaintCount();
    Application().ProcessMessages();
    return chart.PaintCount() - before;
  }
};
using ShownChart = Shown<TVRXChart>;
using ShownCustomChart = Shown<TVRXCustomChart>;

// The parts are created with the chart and point back to it. The collection is reached as the
// chart's own through OwnerComponent, and the data reads that same collection rather than one of
// its own. The chart type is the exception: it starts out null and is attached from outside.
TEST(ChartTest, OwnsItsPartsWithTheControlAsOwner) {
  TVRXChart chart(nullptr);
  ASSERT_NE(chart.Legend(), nullptr);
  ASSERT_NE(chart.Background(), nullptr);
  ASSERT_NE(chart.TitleBox(), nullptr);
  ASSERT_NE(chart.SeriesObjects(), nullptr);
  ASSERT_NE(chart.Data(), nullptr);
  ASSERT_NE(chart.ChartArea(), nullptr);
  EXPECT_EQ(chart.Legend()->Owner(), &chart);
  EXPECT_EQ(chart.Background()->Owner(), &chart);
  EXPECT_EQ(chart.TitleBox()->Owner(), &chart);
  EXPECT_EQ(chart.Data()->Owner(), &chart);
  EXPECT_EQ(chart.ChartArea()->Owner(), &chart);
  EXPECT_EQ(chart.SeriesObjects()->OwnerComponent(), &chart);
  EXPECT_EQ(chart.Data()->SeriesColl(), chart.SeriesObjects());
  EXPECT_EQ(chart.ChartArea()->YAxis()->Data(), chart.Data());
  EXPECT_EQ(chart.SeriesObjects()->Count(), 0);
  EXPECT_EQ(chart.ChartType(), nullptr);
  EXPECT_FALSE(chart.IsLoadingData());
  EXPECT_TRUE(chart.DoubleBuffered());
}

TEST(ChartTest, WithoutChartTypeThePlotShowsTheBackground) {
  ChartScene s;
  s.Draw();
  // Title box of the worked example: 75 x 23 at (163, 272).
  EXPECT_EQ(s.At(163, 272), clGreen);
  // The last pixel inside the box: 163 + 75 - 1 = 237 across and 272 + 23 - 1 = 294 down. The next
  // line tests the pixel just left of the box.
  EXPECT_EQ(s.At(237, 294), clGreen);
  EXPECT_EQ(s.At(162, 272), clYellow);
  // The legend without series: a 3 x 8 box centred at the top of what the title leaves.
  EXPECT_EQ(s.At(199, 5), clBlack);
  // The far corner of the legend box, 199 + 3 - 1 = 201 and 5 + 8 - 1 = 12.
  EXPECT_EQ(s.At(201, 12), clBlack);
  EXPECT_EQ(s.At(198, 5), clYellow);
  // Everything else above the title band is background: no frame, no plot fill.
  const TRect legendBox = Rect(199, 5, 202, 13);
  // Row 267 is where the title's band begins, 5 pixels above its box at 272, so the rows before it
  // hold nothing but the legend and the background.
  for (int y = 0; y < 267; ++y)
    for (int x = 0; x < 400; ++x)
      if (!legendBox.Contains(Point(x, y))) {
        // ASSERT ends the test at the first wrong pixel; EXPECT could report up to 267 x 400 =
        // 106800 of them.
        ASSERT_EQ(s.At(x, y), clYellow) << x << "," << y;
      }
}

TEST(ChartTest, ChartTypeDrawsIntoThePlotInsideTheMargins) {
  ChartScene s;
  TFillChartType type(nullptr);
  s.chart.SetChartType(&type);
  EXPECT_EQ(s.chart.ChartType(), &type);
  // Attaching sets two links on the chart type: the area it draws for and the chart it sends
  // repaint requests to.
  EXPECT_EQ(type.ChartArea(), s.chart.ChartArea());
  EXPECT_EQ(type.MainOwner(), &s.chart);
  s.Draw();
  EXPECT_EQ(type.draws, 1);
  EXPECT_EQ(type.lastArea, s.chart.ChartArea());
  // Plot rectangle (0, 18, 400, 267) (title band below, legend band above) less margins of
  // 10: the plot bitmap is (10, 28)-(390, 257), framed by the chart area's edge.
  EXPECT_EQ(s.At(9, 27), clYellow);
  // The first pixel of the plot bitmap belongs to the frame. The chart type fills from (1, 1)
  // inside its bitmap, so red starts at (11, 29).
  EXPECT_EQ(s.At(10, 28), clBlack);
  EXPECT_EQ(s.At(11, 29), clRed);
  // The plot bitmap is 380 x 229 and its last filled pixel is (378, 227), which lands at 10 + 378
  // = 388 and 28 + 227 = 255. The frame takes 389 and 256, and (390, 257) is the first pixel
  // outside.
  EXPECT_EQ(s.At(388, 255), clRed);
  EXPECT_EQ(s.At(390, 257), clYellow);
  EXPECT_EQ(s.At(163, 272), clGreen);
}

// Each step changes one thing, draws, and reads type.draws. The count rises only if the chart type
// was asked to render again, so it separates changes that need a new plot from those the kept
// picture survives.
TEST(ChartTest, KeptRenderingUntilSomethingMovesThePlot) {
  ChartScene s;
  TFillChartType type(nullptr);
  s.chart.SetChartType(&type);
  s.Draw();
  s.Draw();
  EXPECT_EQ(type.draws, 1);  // the second pass paints the kept picture
  EXPECT_EQ(s.At(11, 29), clRed);
  s.chart.TitleBox()->SetText("Other text");  // no changing setter: plot stays
  s.Draw();
  EXPECT_EQ(type.draws, 1);
  s.chart.TitleBox()->SetAlignment(caTop);  // moves the plot
  s.Draw();
  EXPECT_EQ(type.draws, 2);
  // Touch marks the chart type as changed and then asks its owner to repaint. The title and legend
  // stay as they are, so the mark alone must bring about the new rendering.
  type.Touch();  // the chart type's own change
  s.Draw();
  EXPECT_EQ(type.draws, 3);
  s.chart.Legend()->SetFont(s.chart.Legend()->Font());  // marks the legend: the plot may move
  s.Draw();
  EXPECT_EQ(type.draws, 4);
  s.chart.Legend()->SetIconSize(9);  // repaints without moving the plot
  s.Draw();
  EXPECT_EQ(type.draws, 4);
  // SetDataChanged on the chart has to reach the data object, whose mark is read before the
  // drawing and again after it.
  s.chart.SetDataChanged();
  EXPECT_TRUE(s.chart.Data()->IsChanged());
  s.Draw();
  EXPECT_EQ(type.draws, 5);
  // The drawing takes back the marks it acted on: the data's, set just above, and those the
  // earlier setters left on the title box, background and legend.
  EXPECT_FALSE(s.chart.Data()->IsChanged());
  EXPECT_FALSE(s.chart.TitleBox()->IsChanged());
  EXPECT_FALSE(s.chart.Background()->IsChanged());
  EXPECT_FALSE(s.chart.Legend()->IsChanged());
}

TEST(ChartTest, DestroyingTheAttachedChartTypeClearsIt) {
  ChartScene s;
  auto type = std::make_unique<TFillChartType>(nullptr);
  s.chart.SetChartType(type.get());
  s.Draw();
  // The destructor of TFillChartType calls NotifyDestroying, which is how the chart and its area
  // hear of it. Both must drop their pointer, or the next drawing would call a dead object.
  type.reset();
  EXPECT_EQ(s.chart.ChartType(), nullptr);
  EXPECT_EQ(s.chart.ChartArea()->ChartType(), nullptr);
  // Pixel (11, 29) was red while the type was attached. Silver there shows that the kept picture
  // went with its chart type and that the background fills the plot again.
  s.chart.Background()->SetSolidColor(clSilver);
  s.Draw();
  EXPECT_EQ(s.At(11, 29), clSilver);
}

TEST(ChartTest, DestroyingTheChartDetachesTheChartType) {
  TFillChartType type(nullptr);
  {
    // The inner scope destroys the chart while the chart type lives on, the reverse of the test
    // above.
    TVRXChart chart(nullptr);
    chart.SetChartType(&type);
  }
  EXPECT_EQ(type.ChartArea(), nullptr);
  EXPECT_EQ(type.MainOwner(), nullptr);
  // Touch ends in a repaint request to the owner. With a pointer to the destroyed chart left in
  // place, this call would use freed memory.
  type.Touch();  // reaches nobody
}

TEST(ChartTest, ReplacingTheChartTypeDropsTheOldLink) {
  TVRXChart chart(nullptr);
  auto first = std::make_unique<TFillChartType>(nullptr);
  TFillChartType second(nullptr);
  chart.SetChartType(first.get());
  // Attaching a second type must clear the links of the first, although nobody detached it
  // explicitly.
  chart.SetChartType(&second);
  EXPECT_EQ(first->ChartArea(), nullptr);
  EXPECT_EQ(first->MainOwner(), nullptr);
  // The first type's destruction must not clear the chart's link, which now belongs to the second.
  first.reset();  // no longer attached: the chart keeps its new type
  EXPECT_EQ(chart.ChartType(), &second);
  chart.SetChartType(nullptr);
  EXPECT_EQ(second.ChartArea(), nullptr);
}

TEST(ChartTest, PaintDrawsOnTheSurface) {
  ShownChart shown;
  EXPECT_EQ(shown.chart.PaintCount(), 1);
  // Two changes in a row ask for two repaints, yet the loop paints once, because pending requests
  // are merged until it runs.
  shown.chart.Background()->SetStyle(cbsSolid);
  shown.chart.Background()->SetSolidColor(clNavy);
  EXPECT_EQ(shown.PaintsAfterLoop(), 1);
  // Row 20 lies below the small box of an empty legend, so the pixel shows the plain background.
  EXPECT_EQ(shown.chart.Canvas()->Pixel(100, 20), clNavy);
}

TEST(ChartTest, DrawingAWindowlessChartIsHarmless) {
  TVRXChart chart(nullptr);
  TFillChartType type(nullptr);
  chart.SetChartType(&type);
  chart.Draw();  // its canvas has no surface yet: nothing to draw on
  // On a shown chart, clearing this flag paints at once, so the call also covers the immediate
  // repaint of a chart without a surface.
  chart.SetIsLoadingData(false);
  EXPECT_EQ(chart.PaintCount(), 0);
  // A zero-sized bitmap gives an empty clip rectangle.
  TBitmap empty;
  // With no pixels to draw on, the chart type must not be called at all, which is why its draw
  // count stays at 0.
  chart.DrawTo(*empty.Canvas());
  EXPECT_EQ(type.draws, 0);
}

// The loading flag holds back painting during a bulk change, so filling the collection costs one
// paint at the end. The test compares raw paint counts without running the loop, since a paint
// made inside a call shows up at once.
TEST(ChartTest, ClearingTheLoadingFlagRepaintsAtOnce) {
  ShownChart shown;
  const int64_t before = shown.chart.PaintCount();
  shown.chart.SetIsLoadingData(true);
  EXPECT_EQ(shown.chart.PaintCount(), before);
  // Ten additions and one deletion leave 9 entries and no paint. Both directions are tested
  // because each changes the collection.
  for (int i = 0; i < 10; ++i) shown.chart.SeriesObjects()->Add();
  EXPECT_EQ(shown.chart.PaintCount(), before);
  shown.chart.SeriesObjects()->Delete(0);
  EXPECT_EQ(shown.chart.PaintCount(), before);
  EXPECT_EQ(shown.chart.SeriesObjects()->Count(), 9);
  shown.chart.SetIsLoadingData(false);
  EXPECT_EQ(shown.chart.PaintCount(), before + 1);  // synchronously, once
  // The paint made inside SetIsLoadingData leaves no request behind; otherwise the loop would draw
  // the same picture a second time.
  EXPECT_EQ(shown.PaintsAfterLoop(), 0);
}

TEST(ChartTest, DestroyingASeriesRemovesEveryEntryNamingIt) {
  TVRXChart chart(nullptr);
  auto a = std::make_unique<TVRXChartSeries>(nullptr);
  TVRXChartSeries b(nullptr);
  // The doomed series sits in neighbouring pairs on both sides of the survivor. A removal that
  // steps forward after deleting entry 0 would skip the one that slid into its place, and would
  // leave a dangling pointer in the collection.
  TVRXCustomChartSeries* order[] = {a.get(), a.get(), &b, a.get(), a.get()};
  for (TVRXCustomChartSeries* s : order) chart.SeriesObjects()->Add()->SetSeries(s);
  a.reset();
  ASSERT_EQ(chart.SeriesObjects()->Count(), 1);
  EXPECT_EQ(chart.SeriesObjects()->Items(0)->Series(), &b);
}

TEST(ChartTest, SeriesEntryAttributesRefreshAtOnceUnlessLoading) {
  ShownChart shown;
  TVRXChartSeriesCollectionItem* entry = shown.chart.SeriesObjects()->Add();
  // Called for its effect: it uses up the paint that Add asked for, so that the count read below
  // changes only through the attribute.
  shown.PaintsAfterLoop();
  // The attribute's owner is the entry, not the chart, so its request has to climb through the
  // entry and the collection to get there.
  TVRXChartSeriesCollectionAttribute attribute(entry);
  int64_t before = shown.chart.PaintCount();
  attribute.HighestOwnerRepaint();
  EXPECT_EQ(shown.chart.PaintCount(), before + 1);
  shown.chart.SetIsLoadingData(true);
  // The count is read again with the flag already set, so that the comparison covers the
  // attribute's request alone.
  before = shown.chart.PaintCount();
  attribute.HighestOwnerRepaint();
  EXPECT_EQ(shown.chart.PaintCount(), before);
  shown.chart.SetIsLoadingData(false);
}

TEST(ChartTest, ObjectSettersCopyIntoTheHeldParts) {
  TVRXChart chart(nullptr);
  TVRXChart other(nullptr);
  other.TitleBox()->SetText("Copied");
  other.Background()->SetSolidColor(clRed);
  // The pointer is kept to show that SetTitleBox copies values into the existing part. Replacing
  // the object would leave every holder of this pointer with a dangling one.
  TVRXChartTitleBox* held = chart.TitleBox();
  chart.SetTitleBox(other.TitleBox());
  chart.SetBackground(other.Background());
  EXPECT_EQ(chart.TitleBox(), held);
  EXPECT_EQ(chart.TitleBox()->Text(), "Copied");
  EXPECT_EQ(chart.Background()->SolidColor(), clRed);
  // The framework's collection copy: entries have no copy of their own.
  other.SeriesObjects()->Add();
  // Copying a collection means copying its entries, and these cannot be copied, so one entry in
  // the source is enough to throw.
  EXPECT_THROW(chart.SetSeriesObjects(other.SeriesObjects()), EConvertError);
  // An entry is added first so that the final count of 0 is the work of the assignment. An empty
  // source has no entry to copy, so this copy succeeds and just clears the target.
  chart.SeriesObjects()->Add();
  TVRXChart empty(nullptr);
  chart.SetSeriesObjects(empty.SeriesObjects());
  EXPECT_EQ(chart.SeriesObjects()->Count(), 0);
}

// A published default that differs from the constructor's value would make form text leave out a
// value that the reader then gets wrong. The test therefore compares the two on a fresh chart,
// along with the list of published names.
TEST(ChartTest, PublishedDefaultsAreTheInitialValues) {
  TVRXChart chart(nullptr);
  const TClassInfo* info = ClassInfoOf(chart);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TVRXChart");
  // The chart's own, in their published order, after the component's Name and Tag and the
  // control's place and size.
  std::vector<std::string> names;
  for (const TPropInfo* p : info->Properties()) names.push_back(p->name);
  // The whole list is compared, order included, so adding, removing or moving a published property
  // means changing this line as well.
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Legend", "Background", "TitleBox",
                                             "SeriesObjects", "ChartArea", "ChartType", "Align", "ShowHint",
                                             "PopupMenu", "OnClick", "OnDblClick", "OnMouseMove", "About"}));
  EXPECT_EQ(info->FindProperty("OnClick")->kind, TPropKind::Event);
  EXPECT_EQ(info->FindProperty("OnMouseMove")->typeName, "TMouseMoveEvent");
  // The control's other events stay unpublished on the chart.
  EXPECT_EQ(info->FindProperty("OnMouseDown"), nullptr);
  EXPECT_EQ(info->FindProperty("OnPaint"), nullptr);
  for (const TPropInfo* p : info->Properties()) {
    // Properties that are not stored never reach form text, so their defaults do not matter here.
    if (!p->IsStored(chart) || p->name == "Name") continue;  // Name has no default
    // Only scalars and component references have a single default to compare with. Object
    // properties such as Legend and the events are passed over.
    if (p->IsScalar() || p->kind == TPropKind::Component) {
      EXPECT_TRUE(p->HoldsDefault(chart)) << p->name;
    }
  }
  // About is published but never stored, which is why the form text tests find no trace of it.
  EXPECT_FALSE(info->FindProperty("About")->IsStored(chart));
}

// Red is the lowest byte of a TColor, so this is red 255, green 255 and blue 225, a pale yellow.
// It must differ from clWhite, because the picture test requires that no white pixel is left in
// the title.
constexpr TColor kTitleFill = static_cast<TColor>(0xE1FFFF);

// The whole chart on an 800 x 600 bitmap: gradient background, a title with an icon, and a
// plot filled by a chart type. Written out for a person to look at.
TEST(ChartTest, DrawToBitmapPicture) {
  TVRXChart chart(nullptr);
  chart.Background()->SetStyle(cbsGradient);
  chart.Background()->SetGradientColorBegin(static_cast<TColor>(0xFFF0E0));
  chart.Background()->SetGradientColorEnd(static_cast<TColor>(0x804000));
  TVRXChartTitleBox* title = chart.TitleBox();
  title->SetText("Quarterly revenue");
  title->Font()->SetSize(14);
  title->Font()->SetColor(clNavy);
  title->SetAlignment(caTop);
  title->Background()->SetStyle(cbsSolid);
  title->Background()->SetSolidColor(kTitleFill);
  title->Edge()->SetColor(clNavy);
  // Icon: a red disc on white; the white corner makes the white around the disc transparent.
  TBitmap icon(24, 24);
  // The brush is white for the ground and turns red only after the fill; the maroon pen then draws
  // the disc's outline. The corner pixel has to stay white for the transparency checked below.
  icon.Canvas()->Brush()->SetColor(clWhite);
  icon.Canvas()->FillRect(Rect(0, 0, 24, 24));
  icon.Canvas()->Brush()->SetColor(clRed);
  icon.Canvas()->Pen()->SetColor(clMaroon);
  icon.Canvas()->Ellipse(2, 2, 22, 22);
  title->Icon()->Assign(&icon);
  TFillChartType type(nullptr, static_cast<TColor>(0xE0FFE0));
  chart.SetChartType(&type);
  // Two series for the legend, with their own fills.
  TVRXChartSeries north(nullptr);
  TVRXChartSeries south(nullptr);
  north.SetSeriesName("North");
  south.SetSeriesName("South");
  // Teal and olive are used nowhere else in the picture, so counting these colours later finds the
  // legend's squares and nothing more.
  const std::pair<TVRXChartSeries*, TColor> rows[] = {{&north, clTeal}, {&south, clOlive}};
  for (const auto& [series, colour] : rows) {
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
    entry->SetSeries(series);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(colour);
  }
  chart.Legend()->Background()->SetStyle(cbsSolid);

  TBitmap bmp(800, 600);
  chart.DrawTo(*bmp.Canvas());
  TPngImage png;
  png.Assign(&bmp);
  png.SaveToFile(test::OutputPath("chart_drawto_800x600.png"));
  // The title and legend three times enlarged, to look at single pixels.
  TBitmap zoom(720, 225);
  // A strip of 240 x 75 pixels, columns 280 to 519 around the middle at 400, is stretched to 720 x
  // 225, three times in each direction.
  zoom.Canvas()->CopyRect(Rect(0, 0, 720, 225), *bmp.Canvas(), Rect(280, 0, 520, 75));
  png.Assign(&zoom);
  png.SaveToFile(test::OutputPath("chart_drawto_title_zoom.png"));

  // The background gradient runs from light (left) to dark (right) outside the title.
  const TColor left = bmp.Canvas()->Pixel(2, 590);
  const TColor right = bmp.Canvas()->Pixel(797, 590);
  // Comparing the low byte compares red, which falls from 0xE0 = 224 at the gradient's start to 0
  // at its end. Row 590 is far below the title, which stands at the top here.
  EXPECT_GT(left & 0xFF, right & 0xFF);
  // The title box is centred at the top, with the icon's disc inside it.
  int redPixels = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 300; x < 500; ++x) redPixels += bmp.Canvas()->Pixel(x, y) == clRed;
  // A disc 20 pixels across covers about 314 pixels, part of them the maroon outline, so a limit
  // of 200 leaves room for the edge and still requires a filled disc.
  EXPECT_GT(redPixels, 200);
  // The icon's white corners let the title's fill through: no white is left in the box.
  int whitePixels = 0;
  for (int y = 0; y < 45; ++y)
    for (int x = 300; x < 500; ++x) whitePixels += bmp.Canvas()->Pixel(x, y) == clWhite;
  EXPECT_EQ(whitePixels, 0);
  // One call of DrawTo renders the plot once, even with title, legend and gradient around it.
  EXPECT_EQ(type.draws, 1);
  // The legend lists both series under the title.
  int teal = 0;
  int olive = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 800; ++x) {
      teal += bmp.Canvas()->Pixel(x, y) == clTeal;
      olive += bmp.Canvas()->Pixel(x, y) == clOlive;
    }
  EXPECT_EQ(teal, 16);  // 4 x 4 inside each 6 x 6 frame
  EXPECT_EQ(olive, 16);
}

// A chart whose legend lists 60 countries side by side at the top, far wider than any
// picture the chart is usually drawn in; every entry has a fill colour of its own.
struct WideLegendChart {
  static constexpr int kRows = 60;
  static constexpr TColor kEdge = clNavy;
  TVRXChart chart{nullptr};
  // Members are destroyed in reverse order, so the series go first, while the chart is still there
  // to receive their removal notices.
  std::vector<std::unique_ptr<TVRXChartSeries>> series;
  WideLegendChart() {
    static const char* const kNames[kRows] = {
        "Afghanistan", "Albania",      "Algeria",  "Argentina",    "Australia",      "Austria",
        "Bangladesh",  "Belgium",      "Bolivia",  "Brazil",       "Bulgaria",       "Cambodia",
        "Cameroon",    "Canada",       "Chile",    "China",        "Colombia",       "Croatia",
        "Denmark",     "Ecuador",      "Egypt",    "Ethiopia",     "Finland",        "France",
        "Germany",     "Ghana",        "Greece",   "Hungary",      "Iceland",        "India",
        "Indonesia",   "Ireland",      "Israel",   "Italy",        "Japan",          "Kenya",
        "Malaysia",    "Mexico",       "Morocco",  "Netherlands",  "New Zealand",    "Nigeria",
        "Norway",      "Pakistan",     "Peru",     "Philippines",  "Poland",         "Portugal",
        "Romania",     "Saudi Arabia", "Senegal",  "South Africa", "South Korea",    "Spain",
        "Sweden",      "Switzerland",  "Thailand", "Turkey",       "United Kingdom", "Vietnam"};
    chart.Legend()->SetAlignment(laTop);
    chart.Legend()->Background()->SetStyle(cbsSolid);
    chart.Legend()->Background()->SetSolidColor(clWhite);
    chart.Legend()->Edge()->SetColor(kEdge);
    for (int i = 0; i < kRows; ++i) {
      series.push_back(std::make_unique<TVRXChartSeries>(nullptr));
      series.back()->SetSeriesName(kNames[i]);
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
      entry->SetSeries(series.back().get());
      entry->Fill()->SetStyle(cbsSolid);
      // The red bytes run 10, 14, 18 and so on up to 10 + 4 * 59 = 246. Row 61 would give 254, the
      // last value that fits; from row 62 on the sum would spill into the green byte.
      entry->Fill()->SetSolidColor(Swatch(i));
    }
    // The export tests measure the legend before anything has been drawn, so the data is brought
    // up to date here instead of by a drawing.
    chart.Data()->Refresh();
  }
  // Distinct by their red byte, and neither the text's black nor the box's white or edge.
  static TColor Swatch(int i) { return static_cast<TColor>((10 + 4 * i) | (0x60 << 8) | (0x30 << 16)); }
};

TEST(ChartLegendExportTest, WideLegendIsTheWholeBoxAsDrawnOnTheChart) {
  WideLegendChart w;
  const TVRXChartLegend::TBoxSize size = w.chart.Legend()->BoxSize(w.chart.Data());
  // Makes sure that the legend really is wider than an ordinary picture; with a narrow one the
  // test would pass without testing much.
  ASSERT_GT(size.width, 2048);
  const std::string file = test::OutputPath("legend_60_countries.bmp");
  w.chart.SaveLegendToBMP(file);
  TBitmap read;
  read.LoadFromFile(file);
  ASSERT_EQ(read.Width(), size.width);
  ASSERT_EQ(read.Height(), size.height);
  TCanvas& c = *read.Canvas();

  // The frame runs round the whole picture.
  for (int x = 0; x < read.Width(); ++x) {
    ASSERT_EQ(c.Pixel(x, 0), WideLegendChart::kEdge) << x;
    ASSERT_EQ(c.Pixel(x, read.Height() - 1), WideLegendChart::kEdge) << x;
  }
  for (int y = 0; y < read.Height(); ++y) {
    ASSERT_EQ(c.Pixel(0, y), WideLegendChart::kEdge) << y;
    ASSERT_EQ(c.Pixel(read.Width() - 1, y), WideLegendChart::kEdge) << y;
  }
  // Every entry's swatch is whole (4 x 4 inside its 6 x 6 frame), in listing order, and every
  // name leaves its black text after its swatch.
  std::vector<int> count(WideLegendChart::kRows, 0);
  std::vector<int> firstX(WideLegendChart::kRows, -1);
  // Columns are the outer loop, so the first match of a colour is its leftmost pixel. That makes
  // firstX the left edge of the coloured square, one pixel inside its frame.
  for (int x = 0; x < read.Width(); ++x)
    for (int y = 0; y < read.Height(); ++y) {
      for (int i = 0; i < WideLegendChart::kRows; ++i) {
        if (c.Pixel(x, y) != WideLegendChart::Swatch(i)) continue;
        ++count[static_cast<size_t>(i)];
        if (firstX[static_cast<size_t>(i)] < 0) firstX[static_cast<size_t>(i)] = x;
      }
    }
  for (int i = 0; i < WideLegendChart::kRows; ++i) {
    EXPECT_EQ(count[static_cast<size_t>(i)], 16) << "entry " << i;
    if (i > 0) {
      // The frame is 6 pixels wide, so a distance of more than 6 between neighbours shows that the
      // squares are in order and do not overlap.
      EXPECT_GT(firstX[static_cast<size_t>(i)], firstX[static_cast<size_t>(i - 1)] + 6) << "entry " << i;
    }
    // A name's text lies between its own square and the next one's, or the picture's right edge
    // for the last entry.
    const int textEnd = i + 1 < WideLegendChart::kRows ? firstX[static_cast<size_t>(i + 1)] : read.Width();
    int black = 0;
    // The colour starts one pixel inside the 6-pixel frame, so firstX + 6 is already clear of it.
    // Rows 0 and Height - 1 are the legend's own frame. The range still includes the left side of
    // the next square's frame, at most 6 pixels, which is why the limit of 10 lies above that.
    for (int x = firstX[static_cast<size_t>(i)] + 6; x < textEnd; ++x)
      for (int y = 1; y < read.Height() - 1; ++y) black += c.Pixel(x, y) == clBlack;
    EXPECT_GT(black, 10) << "entry " << i;
  }

  // The same pixels as the legend draws on a chart wide enough to hold it.
  TBitmap onChart(static_cast<int>(size.width) + 40, 60);
  // Draw reports in this rectangle where it placed the legend. The comparison below adds its Left
  // and Top to line up the two pictures.
  TRect box;
  const TRect whole = Rect(0, 0, onChart.Width(), onChart.Height());
  w.chart.Legend()->Draw(*onChart.Canvas(), whole, w.chart.Data(), box);
  ASSERT_EQ(box.Width(), read.Width());
  int differing = 0;
  for (int y = 0; y < read.Height(); ++y)
    for (int x = 0; x < read.Width(); ++x)
      differing += c.Pixel(x, y) != onChart.Canvas()->Pixel(box.Left + x, box.Top + y);
  EXPECT_EQ(differing, 0);
}

TEST(ChartLegendExportTest, LegendPastTheBitmapLimitIsAClearErrorAndNoFile) {
  WideLegendChart w;
  // The squares alone need 60 * 3000 = 180000 pixels side by side, before any text is added.
  w.chart.Legend()->SetIconSize(3000);  // 60 squares of 3000 pixels a side
  const TVRXChartLegend::TBoxSize size = w.chart.Legend()->BoxSize(w.chart.Data());
  ASSERT_GT(size.width, TBitmap::kMaxSide);
  const std::string file = test::OutputPath("legend_past_the_limit.bmp");
  // A file left by an earlier run would make the last check fail for the wrong reason, so it is
  // removed first.
  std::remove(file.c_str());
  try {
    w.chart.SaveLegendToBMP(file);
    // Reached only if the export returns normally. An exception of another type is not caught
    // below and fails the test too.
    FAIL() << "no error";
  } catch (const EOutOfResources& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("legend"), std::string::npos) << message;
    // The message must name the size that was asked for, so that a user can see how far past the
    // limit the legend is.
    const std::string named = std::to_string(size.width) + " x " + std::to_string(size.height);
    EXPECT_NE(message.find(named), std::string::npos) << message;
  }
  std::ifstream written(file);
  // Opening the file for reading has to fail, which shows that the export gave up before creating
  // it.
  EXPECT_FALSE(written.good());
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

// A chart with a chart type on a form, written as form text and read into a fresh form.
TEST(ChartFormTest, PropertiesAwayFromTheirDefaultsRoundTrip) {
  // The form owns the components created with new below and destroys them with itself, so nothing
  // is deleted by hand.
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* chart = new TVRXChart(&form);
  chart->SetName("Chart1");
  // The abstract base serves as the chart type itself. The reader has to create an object of the
  // same class from its name in the text.
  auto* type = new TVRXChartCTAbstract(&form);
  type->SetName("Type1");
  chart->SetChartType(type);
  chart->TitleBox()->SetText("Streamed");
  chart->TitleBox()->SetAlignment(caLeft);
  chart->Legend()->SetAlignment(laRight);
  chart->Background()->SetStyle(cbsSolid);
  // Only the left margin is changed. The top margin keeps its default, and its absence from the
  // text is checked below.
  chart->ChartArea()->SetMarginLeft(17);
  chart->SetAlign(alClient);

  const std::string text = WriteComponentToText(form);
  EXPECT_NE(text.find("TitleBox.Text = 'Streamed'"), std::string::npos) << text;
  EXPECT_EQ(text.find("MarginTop"), std::string::npos) << text;  // defaults are left out
  EXPECT_EQ(text.find("About"), std::string::npos) << text;

  TComponent copy(nullptr);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TVRXChart*>(copy.FindComponent("Chart1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->TitleBox()->Text(), "Streamed");
  EXPECT_EQ(read->TitleBox()->Alignment(), caLeft);
  EXPECT_EQ(read->Legend()->Alignment(), laRight);
  EXPECT_EQ(read->Background()->Style(), cbsSolid);
  EXPECT_EQ(read->ChartArea()->MarginLeft(), 17);
  EXPECT_EQ(read->Align(), alClient);
  ASSERT_NE(read->ChartType(), nullptr);
  // The text holds the chart type by name, and the name must lead to the new form's own Type1, not
  // to the object on the original form.
  EXPECT_EQ(read->ChartType(), copy.FindComponent("Type1"));
  // Writing the copy again catches differences in properties that the checks above do not name.
  EXPECT_EQ(WriteComponentToText(copy), text);
}

// A fresh chart writes none of its own values: what remains are the framework's font
// properties (always written), the collection and the X axis's ValuesType, whose initial value
// differs from the stream default.
TEST(ChartFormTest, FreshChartWritesNoValueOfItsOwn) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* chart = new TVRXChart(&form);
  chart->SetName("Chart1");
  const std::string text = WriteComponentToText(form);
  // Walks through the text line by line. The last line may lack a line break, so its end is then
  // the end of the text, and start = end + 1 ends the loop.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Lines without an equals sign open or close an object and carry no value.
    if (line.find(" = ") == std::string::npos) continue;
    const bool allowed = line.find(".Font.") != std::string::npos ||
                         line.find("SeriesObjects = <>") != std::string::npos ||
                         line.find("XAxis.ValuesType") != std::string::npos;
    // EXPECT lets the loop go on, so one run lists every unwanted line.
    EXPECT_TRUE(allowed) << line;
  }
}

// A form as a designer writes it: the chart's events name the form's handlers.
std::string ReadFormFixture(const char* name) {
  // Binary mode keeps the line ends just as stored, because the tests compare this text in full
  // with what the writer produces.
  std::ifstream in(test::DataPath(std::string("forms/") + name), std::ios::binary);
  // ASSERT returns from a void function and cannot be used in one that returns a string. An
  // unreadable file is therefore reported here, and the caller goes on with empty text.
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ChartFormTest, FormWithChartEventsReadsWithoutItsHandlersAndWritesTheNamesBack) {
  // What a program that only shows the form does (the vrxchart program): it has none of them.
  const std::string text = ReadFormFixture("chart_events.txt");
  std::unique_ptr<TComponent> form = CreateComponentFromText(text);
  auto* chart = dynamic_cast<TVRXChart*>(form->FindComponent("Chart1"));
  ASSERT_NE(chart, nullptr);
  // Left 8, top 12, right 648 and bottom 492 make the chart 640 x 480. The written bounds stand
  // even though Align is alClient.
  EXPECT_EQ(chart->BoundsRect(), Rect(8, 12, 648, 492));
  EXPECT_EQ(chart->Align(), alClient);
  EXPECT_TRUE(chart->ShowHint());
  EXPECT_EQ(chart->PopupMenu(), form->FindComponent("ChartMenu"));
  EXPECT_EQ(chart->OnClick.HandlerName(), "Form1ChartClick");
  EXPECT_EQ(chart->OnDblClick.HandlerName(), "Form1ChartDblClick");
  EXPECT_EQ(chart->OnMouseMove.HandlerName(), "Form1ChartMouseMove");
  // An event can hold a handler's name without having a function to call. It then tests as false,
  // but the name stays for writing back.
  EXPECT_FALSE(chart->OnClick);
  chart->Click();  // nothing to call
  // An equal text means that saving a form in a program without its handlers does not lose the
  // event links.
  EXPECT_EQ(WriteComponentToText(*form), text);
}

TEST(ChartFormTest, FormHandlersRunOnTheChartsClicksAndMoves) {
  TComponent form(nullptr);
  std::vector<std::string> calls;
  const auto senderName = [](TObject* s) { return dynamic_cast<TComponent*>(s)->Name(); };
  // The handlers are registered under the names used in the fixture, before the text is read, so
  // that each event gets its function as well as its name.
  form.RegisterMethod<TNotifyEvent>("Form1ChartClick",
                                    [&](TObject* s) { calls.push_back("click " + senderName(s)); });
  form.RegisterMethod<TNotifyEvent>("Form1ChartDblClick",
                                    [&](TObject* s) { calls.push_back("dblclick " + senderName(s)); });
  form.RegisterMethod<TMouseMoveEvent>("Form1ChartMouseMove", [&](TObject*, TShiftState, int x, int y) {
    calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  });
  ReadComponentFromText(ReadFormFixture("chart_events.txt"), form);
  auto* chart = dynamic_cast<TVRXChart*>(form.FindComponent("Chart1"));
  ASSERT_NE(chart, nullptr);
  chart->MouseMove({}, 30, 40);
  chart->MouseDown(mbLeft, {ssLeft}, 30, 40);
  chart->MouseUp(mbLeft, {}, 30, 40);
  // The second press carries ssDouble, as a double click does. It gives one dblclick call and no
  // further click, so three entries are expected in all.
  chart->MouseDown(mbLeft, {ssLeft, ssDouble}, 30, 40);
  chart->MouseUp(mbLeft, {}, 30, 40);
  EXPECT_EQ(calls, (std::vector<std::string>{"move 30,40", "click Chart1", "dblclick Chart1"}));
}

// ---- The chart control as the observer of its chart objects ----

enum class OwnerKind { Null, Chart, AttachedChartType, DetachedChartType, Other };

// One owner for a chart object, with the number of paints that a repaint request through it must
// cause on the shown chart.
struct OwnerCase {
  const char* name;
  OwnerKind kind;
  bool attribute;  // TVRXChartSeriesCollectionAttribute instead of the plain base
  int64_t paints;
};

class ChartObserverTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(ChartObserverTest, ChartObjectChangesReachOnlyARepaintingOwner) {
  const OwnerCase& c = GetParam();
  ShownCustomChart shown;
  TVRXChartCTAbstract chartType(nullptr);
  // The chart base gets its area by hand here. The area is declared after the chart type, so it is
  // destroyed first, while the type it may point to still exists.
  TVRXChartArea area(&shown.chart);
  TPersistent* owner = nullptr;
  switch (c.kind) {
    case OwnerKind::Null:
      owner = nullptr;
      break;
    case OwnerKind::Chart:
      owner = &shown.chart;
      break;
    case OwnerKind::AttachedChartType:
      // Attaching the type to an area of the chart is the whole difference from the detached case,
      // where the same owner leads to no paint.
      area.SetChartType(&chartType);
      owner = &chartType;
      break;
    case OwnerKind::DetachedChartType:
      owner = &chartType;
      break;
    case OwnerKind::Other:
      // The area belongs to the chart, and still no paint is expected: a request is passed on only
      // if the direct owner is the chart or an attached chart type.
      owner = &area;
      break;
  }
  shown.PaintsAfterLoop();  // attaching repaints; start from a quiet chart

  std::unique_ptr<TVRXChartPersistent> object =
      c.attribute ? std::make_unique<TVRXChartSeriesCollectionAttribute>(owner)
                  : std::make_unique<TVRXChartPersistent>(owner);
  EXPECT_EQ(object->Owner(), owner);
  object->HighestOwnerRepaint();
  // Invalidation only: nothing is painted before the message loop runs.
  EXPECT_EQ(shown.chart.PaintPending(), c.paints > 0);
  EXPECT_EQ(shown.PaintsAfterLoop(), c.paints);
  // Asking for a repaint does not mark the object as changed; that is a separate step, as the two
  // calls in TFillChartType::Touch show.
  EXPECT_FALSE(object->IsChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ChartObserverTest,
    ::testing::Values(OwnerCase{"Null", OwnerKind::Null, false, 0},
                      OwnerCase{"Chart", OwnerKind::Chart, false, 1},
                      OwnerCase{"AttachedChartType", OwnerKind::AttachedChartType, false, 1},
                      OwnerCase{"DetachedChartType", OwnerKind::DetachedChartType, false, 0},
                      OwnerCase{"Other", OwnerKind::Other, false, 0},
                      OwnerCase{"AttributeNull", OwnerKind::Null, true, 0},
                      OwnerCase{"AttributeChart", OwnerKind::Chart, true, 1},
                      OwnerCase{"AttributeChartType", OwnerKind::AttachedChartType, true, 1},
                      OwnerCase{"AttributeOther", OwnerKind::Other, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChartNoticeTest, ChartWithoutSurfaceTakesRepaintRequestsHarmlessly) {
  TVRXCustomChart chart(nullptr);
  TVRXChartPersistent part(&chart);
  part.HighestOwnerRepaint();
  // Without a surface the request is dropped rather than kept, so the loop finds nothing to paint.
  EXPECT_FALSE(chart.PaintPending());
  Application().ProcessMessages();
  EXPECT_EQ(chart.PaintCount(), 0);
}

TEST(ChartNoticeTest, ChartTypeMovedToAnotherChartRepaintsOnlyThatOne) {
  ShownCustomChart first;
  ShownCustomChart second;
  TVRXChartCTAbstract chartType(nullptr);
  TVRXChartArea areaA(&first.chart);
  TVRXChartArea areaB(&second.chart);
  TVRXChartPersistent part(&chartType);
  areaA.SetChartType(&chartType);
  // The type is detached from the first chart before it joins the second, and the old link must
  // not pass on any later request.
  areaA.SetChartType(nullptr);
  areaB.SetChartType(&chartType);
  // Attaching and detaching ask for repaints too. Running the loop here clears both charts, so
  // that the flags below show the effect of this one request.
  Application().ProcessMessages();
  part.HighestOwnerRepaint();
  EXPECT_FALSE(first.chart.PaintPending());
  EXPECT_TRUE(second.chart.PaintPending());
  Application().ProcessMessages();
}

// A font change repaints the chart control at once; the chart base leaves it alone.
TEST(ChartNoticeTest, FontChangesRepaintOnlyTheChartControlAtOnce) {
  ShownChart shown;
  TVRXChartFont font(&shown.chart);
  const int64_t before = shown.chart.PaintCount();
  font.SetSize(12);
  font.SetEscapment(10);
  // Two setters give two paints, because each one paints inside its own call; merged requests
  // would give one, and only after the loop had run.
  EXPECT_EQ(shown.chart.PaintCount(), before + 2);
  EXPECT_EQ(shown.PaintsAfterLoop(), 0);

  ShownCustomChart notAChart;  // a chart base, but not the chart control
  TVRXChartFont other(&notAChart.chart);
  other.SetSize(12);
  EXPECT_FALSE(notAChart.chart.PaintPending());
  EXPECT_EQ(notAChart.PaintsAfterLoop(), 0);
}

TEST(ChartNoticeTest, DestroyingASeriesNamedByTwoAdjacentEntriesRemovesBoth) {
  TVRXChart chart(nullptr);
  auto doomed = std::make_unique<TVRXChartSeries>(nullptr);
  // This series stands before and after the doomed pair, so the test also shows that removing
  // neighbours leaves the outer entries and their order alone.
  TVRXChartSeries kept(nullptr);
  test::Show(chart, &kept);
  test::Show(chart, doomed.get());
  test::Show(chart, doomed.get());
  test::Show(chart, &kept);
  EXPECT_EQ(doomed->ParentCharts().size(), 1u) << "one chart, listed once";
  doomed.reset();
  ASSERT_EQ(chart.SeriesObjects()->Count(), 2);
  EXPECT_EQ(chart.SeriesObjects()->Items(0)->Series(), &kept);
  EXPECT_EQ(chart.SeriesObjects()->Items(1)->Series(), &kept);
}

// On a form the chart and its series are siblings, and the chart does not listen to its
// family: the series' removal notice still reaches it, however its entries came and went.
TEST(ChartNoticeTest, TheFormsSeriesAreForgottenHoweverTheEntriesChanged) {
  TComponent form(nullptr);
  auto* chart = new TVRXChart(&form);
  auto* a = new TVRXChartSeries(&form);
  auto* b = new TVRXChartSeries(&form);
  EXPECT_FALSE(chart->ListensToFamily());
  TVRXChartSeriesColl& entries = *chart->SeriesObjects();
  // The entries start as a, b, a, a. The steps below make them a, b, a, then b, b, a, then a, b,
  // b, a, so each series ends up named twice.
  for (TVRXCustomChartSeries* s : {a, b, a, a}) test::Show(*chart, s);
  EXPECT_EQ(entries.EntriesNaming(a), 3);
  delete entries.Items(3);         // an entry deleted by hand
  entries.Items(0)->SetSeries(b);  // one made to name another
  static_cast<TVRXChartSeriesCollectionItem*>(entries.Insert(0))->SetSeries(a);  // one put in front
  // The counts have to follow a deletion, a renaming and an insertion. If one were missed, the
  // chart might stop watching a series that an entry still names.
  EXPECT_EQ(entries.EntriesNaming(a), 2);
  EXPECT_EQ(entries.EntriesNaming(b), 2);
  // Removes the first and last entry together, since both name a, and leaves the two that name b.
  delete a;
  ASSERT_EQ(entries.Count(), 2);
  EXPECT_EQ(entries.Items(0)->Series(), b);
  EXPECT_EQ(entries.Items(1)->Series(), b);
  EXPECT_EQ(entries.EntriesNaming(a), 0);
  entries.Delete(1);
  delete b;
  EXPECT_EQ(entries.Count(), 0);
}

TEST(ChartNoticeTest, ClearingOneOfTwoEntriesKeepsTheChartWatchingTheSeries) {
  TVRXChart chart(nullptr);
  auto s = std::make_unique<TVRXChartSeries>(nullptr);
  TVRXChartSeriesCollectionItem* first = test::Show(chart, s.get());
  test::Show(chart, s.get());
  // Emptying one entry must not make the chart stop watching, because the other still names the
  // series.
  first->SetSeries(nullptr);
  ASSERT_EQ(s->ParentCharts().size(), 1u);
  s.reset();  // the second entry must hear of it
  // The two entries end differently: the one emptied by hand stays with no series, while the one
  // still naming the destroyed series is removed.
  ASSERT_EQ(chart.SeriesObjects()->Count(), 1);
  EXPECT_EQ(chart.SeriesObjects()->Items(0)->Series(), nullptr);
}

// ---- Form streams ----

// A form with a chart showing two series with number, money, date and label lists.
std::unique_ptr<TComponent> MakeForm() {
  auto form = std::make_unique<TComponent>(nullptr);
  form->SetName("Form1");
  auto* chart = new TVRXChart(form.get());
  chart->SetName("Chart1");
  auto* s1 = new TVRXChartSeries(form.get());
  s1->SetName("Series1");
  s1->SetSeriesName("Sales");
  auto* s2 = new TVRXChartSeries(form.get());
  s2->SetName("Series2");
  // The quotes inside the name test the writer, which puts text between single quotes and has to
  // escape those within.
  s2->SetSeriesName("Costs 'Q1'");
  // Values that a careless number format would lose: 0.1 has no exact binary form, -0.0 has a sign
  // that looks like nothing, and 1e-300 is tiny.
  test::Fill(test::List(*s1, "X Values"), {Variant(0.1), Variant(-0.0), Variant(1e-300)});
  // A letter outside ASCII, given as UTF-8 bytes, and a label that is a single blank, which must
  // not be trimmed away.
  test::Fill(test::List(*s1, "X Labels"), {Variant("Jan"), Variant("F\xC3\xA9v"), Variant(" ")});
  EnsureChartValuesExist(s1, "Budget", cvtMoney);
  test::Fill(test::List(*s1, "Budget"), {Variant(Currency::FromRaw(12345)), Variant(Currency::FromRaw(-1)),
                                         Variant(Currency::FromRaw(0))});
  EnsureChartValuesExist(s2, "Due", cvtDate);
  // One third never ends in decimal or binary, so the written date needs enough digits to give
  // back the same double.
  test::Fill(test::List(*s2, "Due"), {Variant(TDateTime(45292.75)), Variant(TDateTime(1.0 / 3.0))});
  test::Fill(test::List(*s2, "X Values"), {Variant(Currency::FromRaw(5)), Variant(2)});
  test::Fill(test::List(*s2, "X Labels"), {Variant("a"), Variant("b")});
  test::Show(*chart, s1);
  test::Show(*chart, s2);
  // The first series is shown twice, and yet it must list the chart as its parent once, which
  // ExpectSameForm checks.
  test::Show(*chart, s1);
  return form;
}

void ExpectSameSeries(const TVRXCustomChartSeries& a, const TVRXCustomChartSeries& b) {
  EXPECT_EQ(a.SeriesName(), b.SeriesName());
  const TVRXChartValuesColl* ca = a.ChartValuesCollection();
  const TVRXChartValuesColl* cb = b.ChartValuesCollection();
  // ASSERT leaves only this helper, so ExpectSameForm still goes on to compare the remaining
  // series.
  ASSERT_EQ(ca->Count(), cb->Count());
  for (int i = 0; i < ca->Count(); ++i) {
    const auto* la = static_cast<const TVRXChartValues*>(ca->Items(i)->ChartValues());
    const auto* lb = static_cast<const TVRXChartValues*>(cb->Items(i)->ChartValues());
    EXPECT_EQ(la->GetName(), lb->GetName());
    EXPECT_EQ(la->Caption(), lb->Caption());
    EXPECT_EQ(la->GetValueType(), lb->GetValueType());
    ASSERT_EQ(la->GetCount(), lb->GetCount()) << la->GetName();
    for (int k = 0; k < la->GetCount(); ++k) {
      const Variant va = la->GetValues(k);
      const Variant vb = lb->GetValues(k);
      // The list's type decides how its values are compared, since a list may have been filled
      // with variants of another kind, such as the money value among the second series' X Values.
      switch (la->GetValueType()) {
        case cvtNumber:
          // Comparing the bits tells -0.0 from 0.0, which == treats as equal, and allows no
          // rounding difference.
          EXPECT_EQ(std::bit_cast<uint64_t>(va.ToDouble()), std::bit_cast<uint64_t>(vb.ToDouble()));
          break;
        case cvtMoney:
          EXPECT_EQ(va.ToCurrency().Raw(), vb.ToCurrency().Raw());
          break;
        case cvtDate:
          EXPECT_EQ(std::bit_cast<uint64_t>(va.ToDateTime().Value()),
                    std::bit_cast<uint64_t>(vb.ToDateTime().Value()));
          break;
        default:
          EXPECT_TRUE(va.Identical(vb)) << va.ToString() << " / " << vb.ToString();
      }
    }
  }
}

void ExpectSameForm(const TComponent& a, const TComponent& b) {
  const auto* ca = dynamic_cast<const TVRXChart*>(a.FindComponent("Chart1"));
  const auto* cb = dynamic_cast<const TVRXChart*>(b.FindComponent("Chart1"));
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cb, nullptr);
  ASSERT_EQ(ca->SeriesObjects()->Count(), cb->SeriesObjects()->Count());
  for (int i = 0; i < ca->SeriesObjects()->Count(); ++i) {
    const TVRXCustomChartSeries* sa = ca->SeriesObjects()->Items(i)->Series();
    const TVRXCustomChartSeries* sb = cb->SeriesObjects()->Items(i)->Series();
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(sa->Name(), sb->Name());
    // The series must belong to the form that was read, which rules out a reference back to the
    // first form's series of the same name.
    EXPECT_EQ(sb->Owner(), &b);
    ExpectSameSeries(*sa, *sb);
    // The series read back knows the chart read back.
    ASSERT_EQ(sb->ParentCharts().size(), 1u);
    EXPECT_EQ(sb->ParentCharts()[0], cb);
  }
}

TEST(SeriesForm, AChartWithSeriesIsWrittenAndReadBackEqual) {
  auto form = MakeForm();
  const std::string text = WriteComponentToText(*form);
  // Entries are written as references by component name, so two entries can name the same series
  // without writing its lists twice.
  EXPECT_NE(text.find("Series = Series2"), std::string::npos) << text;
  auto back = std::make_unique<TComponent>(nullptr);
  ReadComponentFromText(text, *back);
  ExpectSameForm(*form, *back);
  EXPECT_EQ(WriteComponentToText(*back), text);
}

TEST(SeriesForm, RowsMadeBySetTableSizeAreWrittenWithTheChart) {
  auto form = std::make_unique<TComponent>(nullptr);
  form->SetName("Form1");
  auto* chart = new TVRXChart(form.get());
  chart->SetName("Chart1");
  // The table makes its two series itself and the test never names them, yet they must be written
  // with the chart, since the values live in them.
  chart->Data()->SetTableSize(2, 2);
  chart->Data()->SetTableValue(4.5, 1, 1);
  chart->Data()->SetColumnsNames(0, "first");
  const std::string text = WriteComponentToText(*form);
  auto back = std::make_unique<TComponent>(nullptr);
  ReadComponentFromText(text, *back);
  TVRXChartData* data = dynamic_cast<TVRXChart*>(back->FindComponent("Chart1"))->Data();
  ASSERT_EQ(data->GetRowCount(), 2);
  // The column comes first here and in SetTableValue, while cell (1, 1) reads the same either way.
  // The column name below is set through the column alone.
  EXPECT_EQ(data->GetTableValue(1, 1), 4.5);
  EXPECT_EQ(data->GetColumnsNames(0), "first");
}

TEST(SeriesForm, AFormFileOfAChartWithSeriesLoads) {
  std::ifstream in(test::DataPath("forms/chart_with_series.txt"));
  ASSERT_TRUE(in) << test::DataPath("forms/chart_with_series.txt");
  std::stringstream text;
  text << in.rdbuf();
  auto form = std::make_unique<TComponent>(nullptr);
  ReadComponentFromText(text.str(), *form);
  auto* chart = dynamic_cast<TVRXChart*>(form->FindComponent("Chart1"));
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->SeriesObjects()->Count(), 2);
  TVRXChartData* data = chart->Data();
  ASSERT_EQ(data->GetRowCount(), 2);
  ASSERT_EQ(data->GetColCount(), 4);
  // The array is indexed by row and then column, whereas GetTableValue takes the column first,
  // hence the swapped order in the loop.
  const double cells[2][4] = {{3, -2, 5, 1.25}, {12.5, 0, 7, 0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(data->GetTableValue(c, r), cells[r][c]) << c << "," << r;
  EXPECT_EQ(data->GetColumnsNames(1), "Feb");
  EXPECT_EQ(data->GetRowsNames(1), "Costs");
  // Refresh comes before the highest and lowest values are read. Over both rows of the table they
  // are 12.5 and -2.
  data->Refresh();
  EXPECT_EQ(data->GetHighestValue().ToDouble(), 12.5);
  EXPECT_EQ(data->GetLowestValue().ToDouble(), -2);
  auto* due = test::List(*chart->SeriesObjects()->Items(1)->Series(), "Due");
  ASSERT_NE(due, nullptr);
  EXPECT_EQ(due->GetValues(0).VarType(), varDate);
  EXPECT_EQ(due->GetValues(0).ToDateTime().Value(), 45292.5);
  // The second date is missing in the form, and it must come back as null rather than as a zero
  // date.
  EXPECT_TRUE(due->GetValues(1).IsNull());
  // A source made through the class registry, its series reference resolved by name.
  auto* source = dynamic_cast<TVRXXYChartSource*>(form->FindComponent("Source1"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Series(), chart->SeriesObjects()->Items(1)->Series());
  EXPECT_EQ(source->YValues(), nullptr);
  EXPECT_EQ(source->XValues()->GetValueType(), cvtMoney);
  // Destroying the series clears the entry that named it and the source's reference.
  delete chart->SeriesObjects()->Items(1)->Series();
  EXPECT_EQ(chart->SeriesObjects()->Count(), 1);
  EXPECT_EQ(source->Series(), nullptr);
}

}  // namespace
}  // namespace vrx
