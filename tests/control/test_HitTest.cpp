// Hit testing on known geometry: charts of known data drawn at a known size, asked at points
// whose answer the pixels show (the colour under the point, the edges of what is painted).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "axes/VRXChartAxis.h"
#include "charttypes/PieTestScene.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTAreaSpline.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartCTDoughnut.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "control/VRXHitTest.h"
#include "framework/core/SysUtils.h"

namespace vrx {
namespace {

constexpr int kW = 480;
constexpr int kH = 360;

using test::PieScene;

// A chart of known rows drawn into a kW x kH bitmap, with a title and without grid lines
// (so that what is painted inside the plot is the data's).
struct Scene {
  PieScene scene;
  std::unique_ptr<TVRXChartCTAbstract> type;
  TBitmap bmp{kW, kH};

  Scene(const test::Rows& rows, std::unique_ptr<TVRXChartCTAbstract> t) : scene(rows), type(std::move(t)) {
    scene.chart.TitleBox()->SetText("Hits");
    scene.Area()->SetMajorGridVertical(false);
    scene.Area()->SetMajorGridHorizontal(false);
    scene.chart.Background()->SetStyle(cbsSolid);
    scene.chart.Background()->SetSolidColor(clWhite);
    scene.Area()->Background()->SetStyle(cbsSolid);
    scene.Area()->Background()->SetSolidColor(test::kPlotColor);
    scene.Area()->YAxis()->SetAutoScale(true);
    scene.chart.SetChartType(type.get());
    Draw();
  }
  ~Scene() { scene.chart.SetChartType(nullptr); }
  void Draw() {
    scene.chart.DrawTo(*bmp.Canvas());
    if (const char* dump = std::getenv("VRX_HIT_DUMP")) {
      TPngImage png;
      png.Assign(&bmp);
      png.SaveToFile(std::string(dump) + "/" + type->ClassName() + ".png");
    }
  }
  TVRXHitTestResult At(int x, int y) const { return scene.chart.HitTest(x, y); }
  TColor Pixel(int x, int y) { return bmp.Canvas()->Pixel(x, y); }
  const TRect& Plot() const { return scene.chart.HitLayout().plot; }
};

template <class T>
std::unique_ptr<TVRXChartCTAbstract> Make() {
  return std::make_unique<T>(nullptr);
}

std::unique_ptr<TVRXChartCTAbstract> Stacked(std::unique_ptr<TVRXChartCTAbstract> t) {
  if (auto* c = dynamic_cast<TVRXChartCTColumn*>(t.get())) c->SetColumnsStacked(true);
  if (auto* b = dynamic_cast<TVRXChartCTBar*>(t.get())) b->SetBarsStacked(true);
  if (auto* a = dynamic_cast<TVRXChartCTArea2D*>(t.get())) a->SetAreaStacked(true);
  if (auto* c = dynamic_cast<TVRXChartSolid3D*>(t.get())) c->Sizing().SetStacked(true);
  if (auto* a = dynamic_cast<TVRXChartCTArea3D*>(t.get())) a->SetStacked(true);
  return t;
}

// Over every pixel of the plot, the elements the hit map answers and the colours painted
// agree: each series' element pixels are mostly one colour (its fill, blended), and nearly
// every pixel of that colour is answered as that series' element. An element recorded at
// the wrong place, of the wrong series, or twice its size breaks one of the two.
struct SweepCase {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  test::Rows rows;
};

class HitSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(HitSweep, ElementsAgreeWithThePixels) {
  const SweepCase& c = GetParam();
  Scene s(c.rows, c.make());
  const TRect plot = s.Plot();
  ASSERT_GT(plot.Width(), 100);
  const int rows = static_cast<int>(c.rows.size());
  std::vector<std::map<TColor, int>> colours(static_cast<size_t>(rows));
  std::vector<int> hits(static_cast<size_t>(rows), 0);
  for (int y = plot.Top; y < plot.Bottom; ++y)
    for (int x = plot.Left; x < plot.Right; ++x) {
      const TVRXHitTestResult r = s.At(x, y);
      if (r.part != hpElement) continue;
      ASSERT_GE(r.series, 0);
      ASSERT_LT(r.series, rows);
      ++hits[static_cast<size_t>(r.series)];
      ++colours[static_cast<size_t>(r.series)][s.Pixel(x, y)];
    }
  for (int i = 0; i < rows; ++i) {
    SCOPED_TRACE("series " + std::to_string(i));
    ASSERT_GT(hits[static_cast<size_t>(i)], 20);
    TColor mode = 0;
    int most = 0;
    for (const auto& [colour, n] : colours[static_cast<size_t>(i)])
      if (n > most) most = n, mode = colour;
    // Shaded tops and sides of 3D elements are a second colour.
    EXPECT_GT(most, hits[static_cast<size_t>(i)] * 4 / 10);
    int painted = 0, answered = 0;
    TBitmap misses(kW, kH);
    misses.Canvas()->CopyRect(Rect(0, 0, kW, kH), *s.bmp.Canvas(), Rect(0, 0, kW, kH));
    for (int y = plot.Top; y < plot.Bottom; ++y)
      for (int x = plot.Left; x < plot.Right; ++x) {
        if (s.Pixel(x, y) != mode) continue;
        ++painted;
        const TVRXHitTestResult r = s.At(x, y);
        answered += r.part == hpElement && r.series == i;
        if (!(r.part == hpElement && r.series == i)) misses.Canvas()->SetPixel(x, y, clFuchsia);
      }
    if (const char* dump = std::getenv("VRX_HIT_DUMP")) {
      TPngImage png;
      png.Assign(&misses);
      png.SaveToFile(std::string(dump) + "/misses-" + c.name + "-" + std::to_string(i) + ".png");
    }
    EXPECT_GE(answered, painted * 98 / 100) << painted << " pixels of the colour";
  }
}

const test::Rows kThree = {{4, 7, 2}, {6, 3, 5}};

INSTANTIATE_TEST_SUITE_P(
    EveryFilledType, HitSweep,
    ::testing::Values(
        SweepCase{"Column", Make<TVRXChartCTColumn>, kThree},
        SweepCase{"ColumnStacked", [] { return Stacked(Make<TVRXChartCTColumn>()); }, kThree},
        SweepCase{"Bar", Make<TVRXChartCTBar>, kThree},
        SweepCase{"BarStacked", [] { return Stacked(Make<TVRXChartCTBar>()); }, kThree},
        SweepCase{"Area", Make<TVRXChartCTAreaLine>, {{6, 7, 5}, {2, 3, 2}}},
        SweepCase{"AreaStacked", [] { return Stacked(Make<TVRXChartCTAreaLine>()); }, kThree},
        SweepCase{"Spline", Make<TVRXChartCTAreaSpline>, {{6, 7, 5}, {2, 3, 2}}},
        SweepCase{"Column3D", Make<TVRXChartCTColumn3D>, kThree},
        SweepCase{"Column3DStacked", [] { return Stacked(Make<TVRXChartCTColumn3D>()); }, kThree},
        SweepCase{"Bar3D", Make<TVRXChartCTBar3D>, kThree},
        SweepCase{"Bar3DStacked", [] { return Stacked(Make<TVRXChartCTBar3D>()); }, kThree},
        SweepCase{"Area3D", Make<TVRXChartCTAreaLine3D>, kThree},
        SweepCase{"Area3DStacked", [] { return Stacked(Make<TVRXChartCTAreaLine3D>()); }, kThree},
        SweepCase{"Spline3D", Make<TVRXChartCTAreaSpline3D>, kThree},
        SweepCase{"Pie", Make<TVRXChartCTPie2D>, {{3}, {5}, {2}}},
        SweepCase{"Doughnut", Make<TVRXChartCTDoughnut>, {{3, 1}, {5, 2}, {2, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The painted extent of each column and bar: its edge pixels answer the element, one pixel
// beyond them (the plot's fill between the gaps) does not.
struct EdgeCase {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  bool column;  // based on the category axis below; else on the value axis at the left
};

class HitEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(HitEdges, EdgesInAndOnePixelOut) {
  Scene s({{4, 7, 2}}, GetParam().make());
  const TRect plot = s.Plot();
  // The element's answered box, then its edges checked against the pixels.
  for (int category = 0; category < 3; ++category) {
    SCOPED_TRACE("category " + std::to_string(category));
    TRect box{kW, kH, -1, -1};
    for (int y = plot.Top; y < plot.Bottom; ++y)
      for (int x = plot.Left; x < plot.Right; ++x) {
        const TVRXHitTestResult r = s.At(x, y);
        if (r.part != hpElement || r.category != category) continue;
        EXPECT_EQ(r.series, 0);
        EXPECT_DOUBLE_EQ(r.value, (std::vector<double>{4, 7, 2})[static_cast<size_t>(category)]);
        box = TRect{std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                    std::max(box.Bottom, y + 1)};
      }
    ASSERT_LT(box.Left, box.Right);
    const int mx = (box.Left + box.Right) / 2, my = (box.Top + box.Bottom) / 2;
    const TColor background = s.Pixel(plot.Right - 3, plot.Top + 3);
    // Probed near the base's corner, clear of the marker and the label at the free end; the
    // pixel beyond the base is the axis's, the one beyond any other edge the plot's fill.
    const bool column = GetParam().column;
    const int along = column ? box.Bottom - 4 : box.Top + 3;
    const int across = column ? box.Left + 3 : box.Left + 4;
    const struct {
      int x, y;
      bool in, free;
    } probes[] = {{box.Left, along, true, true},
                  {box.Left - 1, along, false, column},
                  {box.Right - 1, along, true, true},
                  {box.Right, along, false, true},
                  {across, box.Top, true, true},
                  {across, box.Top - 1, false, true},
                  {across, box.Bottom - 1, true, true},
                  {across, box.Bottom, false, !column},
                  {mx, my, true, true}};
    for (const auto& p : probes) {
      SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
      const TVRXHitTestResult r = s.At(p.x, p.y);
      EXPECT_EQ(r.part == hpElement && r.category == category, p.in);
      if (p.in)
        EXPECT_NE(s.Pixel(p.x, p.y), background);
      else if (p.free)
        EXPECT_EQ(s.Pixel(p.x, p.y), background);
    }
    EXPECT_EQ(s.At(mx, my).categoryName, s.scene.Data()->GetColumnsNames(category));
  }
}

INSTANTIATE_TEST_SUITE_P(ColumnsAndBars, HitEdges,
                         ::testing::Values(EdgeCase{"Column", Make<TVRXChartCTColumn>, true},
                                           EdgeCase{"Bar", Make<TVRXChartCTBar>, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line's points: on a marker (found by its colour) the point of that series and category
// answers, with the table's value; a few pixels beyond the hit radius nothing does.
TEST(HitTest, LinePointsOnAndNearMarkers) {
  Scene s({{2, 8, 5, 3}}, Make<TVRXChartCTLine>());
  s.scene.Area()->SetShowMarkers(true);
  dynamic_cast<TVRXChartCTLine&>(*s.type).SetElementsTransparency(255);
  s.Draw();
  const TRect plot = s.Plot();
  const TColor marker = test::kRowMarkers[0];
  // Marker pixels by column, gathered into clusters left to right.
  std::vector<std::pair<int, int>> centres;
  int sx = 0, sy = 0, n = 0, lastX = -100;
  auto flush = [&] {
    if (n > 0) centres.emplace_back(sx / n, sy / n);
    sx = sy = n = 0;
  };
  for (int x = plot.Left; x < plot.Right; ++x)
    for (int y = plot.Top; y < plot.Bottom; ++y) {
      if (s.Pixel(x, y) != marker) continue;
      if (x - lastX > 3) flush();
      sx += x, sy += y, ++n, lastX = x;
    }
  flush();
  ASSERT_EQ(centres.size(), 4u);
  const double values[] = {2, 8, 5, 3};
  for (int k = 0; k < 4; ++k) {
    const auto [x, y] = centres[static_cast<size_t>(k)];
    const TVRXHitTestResult on = s.At(x, y);
    EXPECT_EQ(on.part, hpElement);
    EXPECT_EQ(on.series, 0);
    EXPECT_EQ(on.category, k);
    EXPECT_DOUBLE_EQ(on.value, values[k]);
    EXPECT_EQ(s.At(x + 2, y + 2).category, k);   // near the marker
    EXPECT_NE(s.At(x, y + 20).part, hpElement);  // well off it
  }
}

// Pie slices meet at known angles: 1/4 and 3/4 of the circle, starting straight down and
// turning toward the right. Points just either side of each boundary answer the slice whose
// colour they show; the doughnut's hole answers the plot, not a slice.
TEST(HitTest, PieSlicesEitherSideOfTheirBoundaries) {
  Scene s({{1}, {3}}, Make<TVRXChartCTPie2D>());
  const TRect plot = s.Plot();
  // The pie's centre: the middle of the pixels that answer an element.
  int64_t l = kW, t = kH, r = -1, b = -1;
  for (int y = plot.Top; y < plot.Bottom; ++y)
    for (int x = plot.Left; x < plot.Right; ++x)
      if (s.At(x, y).part == hpElement)
        l = std::min<int64_t>(l, x), r = std::max<int64_t>(r, x), t = std::min<int64_t>(t, y),
        b = std::max<int64_t>(b, y);
  const double cx = (l + r + 1) / 2.0, cy = (t + b + 1) / 2.0, radius = (r - l) / 2.0;
  const struct {
    double angle;
    int series;
  } probes[] = {{5, 0}, {85, 0}, {95, 1}, {355, 1}, {180, 1}, {45, 0}};
  for (const auto& p : probes) {
    SCOPED_TRACE("angle " + std::to_string(p.angle));
    const double rad = p.angle * std::numbers::pi / 180;
    const int x = static_cast<int>(std::floor(cx + std::sin(rad) * radius * 0.6));
    const int y = static_cast<int>(std::floor(cy + std::cos(rad) * radius * 0.6));
    const TVRXHitTestResult hit = s.At(x, y);
    EXPECT_EQ(hit.part, hpElement);
    EXPECT_EQ(hit.series, p.series);
    EXPECT_EQ(hit.category, 0);
    EXPECT_DOUBLE_EQ(hit.value, p.series == 0 ? 1 : 3);
    EXPECT_EQ(s.Pixel(x, y), s.Pixel(static_cast<int>(std::floor(cx + std::sin(rad) * radius * 0.5)),
                                     static_cast<int>(std::floor(cy + std::cos(rad) * radius * 0.5))));
  }
  EXPECT_NE(s.At(static_cast<int>(cx), static_cast<int>(cy - radius - 3)).part, hpElement);

  Scene d({{1, 1}, {3, 3}}, Make<TVRXChartCTDoughnut>());
  EXPECT_EQ(d.At(static_cast<int>(cx), static_cast<int>(cy)).part, hpPlot);
}

// A pie that merges its small slices into "Other": the merged slice and its legend entry stand
// for no row (series -1), the slice carries the merged values' sum, the rows' own entries
// keep their rows.
TEST(HitTest, OtherSliceAndItsLegendEntryStandForNoRow) {
  Scene s({{60}, {30}, {1}, {2}}, Make<TVRXChartCTPie2D>());
  dynamic_cast<TVRXChartCTPie2D&>(*s.type).SetOtherShare(5);
  s.Draw();
  const TVRXHitLayout& layout = s.scene.chart.HitLayout();
  ASSERT_EQ(layout.entries.size(), 3u);
  EXPECT_EQ(layout.entries[0].row, 0);
  EXPECT_EQ(layout.entries[1].row, 1);
  EXPECT_EQ(layout.entries[2].row, -1);
  const TRect other = layout.entries[2].box;
  const TVRXHitTestResult entry = s.At((other.Left + other.Right) / 2, (other.Top + other.Bottom) / 2);
  EXPECT_EQ(entry.part, hpLegendEntry);
  EXPECT_EQ(entry.legendEntry, 2);
  EXPECT_EQ(entry.series, -1);
  // "Other" is the last slice, just before the circle closes straight down.
  const TRect plot = s.Plot();
  int64_t l = kW, r = -1, t = kH, b = -1;
  for (int y = plot.Top; y < plot.Bottom; ++y)
    for (int x = plot.Left; x < plot.Right; ++x)
      if (s.At(x, y).part == hpElement)
        l = std::min<int64_t>(l, x), r = std::max<int64_t>(r, x), t = std::min<int64_t>(t, y),
        b = std::max<int64_t>(b, y);
  const double cx = (l + r + 1) / 2.0, cy = (t + b + 1) / 2.0, radius = (r - l) / 2.0;
  const double rad = -3 * std::numbers::pi / 180;  // 3 degrees before the start
  const TVRXHitTestResult slice = s.At(static_cast<int>(std::floor(cx + std::sin(rad) * radius * 0.7)),
                                       static_cast<int>(std::floor(cy + std::cos(rad) * radius * 0.7)));
  EXPECT_EQ(slice.part, hpElement);
  EXPECT_EQ(slice.series, -1);
  EXPECT_DOUBLE_EQ(slice.value, 3);
}

// The legend's entries, the title and the axes: each entry's box holds its series' square
// and answers that series; the title box and the axes' strips answer themselves.
TEST(HitTest, LegendEntriesTitleAndAxes) {
  Scene s(kThree, Make<TVRXChartCTColumn>());
  const TVRXHitLayout& layout = s.scene.chart.HitLayout();
  ASSERT_EQ(layout.entries.size(), 2u);
  for (const TVRXHitLayout::TEntryBox& e : layout.entries) {
    SCOPED_TRACE("entry " + std::to_string(e.entry));
    const int row = e.entry;
    EXPECT_GT(test::CountColor(s.bmp, test::kRowFills[row], e.box), 0);
    const TVRXHitTestResult hit = s.At((e.box.Left + e.box.Right) / 2, (e.box.Top + e.box.Bottom) / 2);
    EXPECT_EQ(hit.part, hpLegendEntry);
    EXPECT_EQ(hit.legendEntry, row);
    EXPECT_EQ(hit.series, row);
    EXPECT_EQ(s.At(e.box.Left, e.box.Top).part, hpLegendEntry);
    EXPECT_EQ(s.At(e.box.Right - 1, e.box.Bottom - 1).part, hpLegendEntry);
  }
  EXPECT_EQ(s.At(layout.legend.Left, layout.legend.Top).part, hpLegend);
  const TRect title = layout.title;
  EXPECT_EQ(s.At((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2).part, hpTitle);
  EXPECT_EQ(s.At(title.Left - 1, (title.Top + title.Bottom) / 2).part, hpNone);
  const TRect plot = s.Plot();
  // The value labels stand left of the plot's frame, the category names below it.
  EXPECT_EQ(s.At(plot.Left + 12, (plot.Top + plot.Bottom) / 2).part, hpValueAxis);
  EXPECT_EQ(s.At((plot.Left + plot.Right) / 2, plot.Bottom - 8).part, hpCategoryAxis);
  EXPECT_EQ(s.At(plot.Right - 3, plot.Top + 3).part, hpPlot);
  EXPECT_EQ(s.At(2, kH - 2).part, hpNone);
}

// The answer follows the last drawing: no drawing, no answer; a kept rendering painted again
// keeps its elements.
TEST(HitTest, FollowsTheLastDrawing) {
  PieScene scene(kThree);
  TVRXChartCTColumn column(nullptr);
  scene.chart.SetChartType(&column);
  EXPECT_EQ(scene.chart.HitTest(100, 100).part, hpNone);
  TBitmap bmp(kW, kH);
  scene.chart.DrawTo(*bmp.Canvas());
  const size_t shapes = scene.Area()->HitMap().ShapeCount();
  EXPECT_EQ(shapes, 6u);  // each column once, not once per work bitmap
  scene.chart.DrawTo(*bmp.Canvas());
  EXPECT_EQ(scene.Area()->HitMap().ShapeCount(), shapes);
  scene.chart.SetChartType(nullptr);
}

// The handler of docs/hittest.md: hovering a column names its series, category and value in
// the control's hint; hovering the title clears it.
TEST(HitTest, MouseMoveHandlerNamesWhatIsHovered) {
  Scene s({{4, 7, 2}}, Make<TVRXChartCTColumn>());
  TVRXChart& chart = s.scene.chart;
  s.scene.series[0]->SetSeriesName("North");
  s.Draw();
  chart.OnMouseMove = [&chart](TObject*, TShiftState, int x, int y) {
    const TVRXHitTestResult hit = chart.HitTest(x, y);
    if (hit.part == hpElement)
      chart.SetHint(hit.seriesName + ", " + hit.categoryName + ": " + FloatToStr(hit.value));
    else
      chart.SetHint("");
  };
  // The middle of the second column, found by its answer along the plot's middle row.
  const TRect plot = s.Plot();
  const int y = plot.Bottom - 40;
  int x = plot.Left;
  while (x < plot.Right && s.At(x, y).category != 1) ++x;
  chart.MouseMove(TShiftState{}, x + 3, y);
  EXPECT_EQ(chart.Hint(), "North, " + s.scene.Data()->GetColumnsNames(1) + ": 7");
  const TRect title = chart.HitLayout().title;
  chart.MouseMove(TShiftState{}, title.Left + 2, title.Top + 2);
  EXPECT_EQ(chart.Hint(), "");
}

// A handler of OnClick, whose event carries no position, reads the control's last mouse
// position and asks HitTest there.
TEST(HitTest, ClickHandlerReadsTheMousePosition) {
  Scene s({{4, 7, 2}}, Make<TVRXChartCTColumn>());
  TVRXChart& chart = s.scene.chart;
  chart.SetBounds(0, 0, kW, kH);
  const TRect title = chart.HitLayout().title;
  TVRXHitPart clicked = hpNone;
  chart.OnClick = [&](TObject*) { clicked = chart.HitTest(chart.MousePos().X, chart.MousePos().Y).part; };
  const int x = (title.Left + title.Right) / 2, y = (title.Top + title.Bottom) / 2;
  chart.MouseMove(TShiftState{}, x, y);
  chart.MouseDown(mbLeft, TShiftState{}, x, y);
  chart.MouseUp(mbLeft, TShiftState{}, x, y);
  EXPECT_EQ(clicked, hpTitle);
}

}  // namespace
}  // namespace vrx
