// Category labels in a turned X-axis font, in every chart type that draws them: the room kept
// for them is their rotated extent, and they are drawn into it, off the plot and the value
// labels, whole. Unturned labels pass the same checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/ColBarTestUtil.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTAreaSpline.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartSolid3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"

namespace vrx {
namespace {

// Colours nothing else in these pictures has.
constexpr TColor kCategoryInk = static_cast<TColor>(0x13C407);
constexpr TColor kValueInk = static_cast<TColor>(0xA1127E);
constexpr TColor kAxisInk = static_cast<TColor>(0x05F0E9);

struct Box {
  int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;  // r, b outside
  int count = 0;
};

Box InkBox(TBitmap& bmp, TColor ink) {
  Box box;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) == ink) {
        box.l = std::min(box.l, x), box.t = std::min(box.t, y);
        box.r = std::max(box.r, x + 1), box.b = std::max(box.b, y + 1);
        ++box.count;
      }
  return box;
}

int InkCount(const TFont& font, const std::string& text) {
  const TTextRaster r = font.Rasterize(text);
  return static_cast<int>(
      std::count_if(r.Coverage.begin(), r.Coverage.end(), [](uint8_t a) { return a != 0; }));
}

// The lines that frame the plot: their ink marks the plot's bottom row (Y1) and left column
// (X0).
std::vector<TVRXChartLine*> AxisLines(TVRXChartCTAbstract& type) {
  if (auto* t = dynamic_cast<TVRXChartRectangular2DCT*>(&type))
    return {t->AxisLines().XLine(), t->AxisLines().YLine()};
  if (auto* t = dynamic_cast<TVRXChartCTArea2D*>(&type))
    return {t->AxisLines().XLine(), t->AxisLines().YLine()};
  if (auto* t = dynamic_cast<TVRXChartColumnBar2D*>(&type))
    return {t->AxisLines().XLine(), t->AxisLines().YLine()};
  if (auto* t = dynamic_cast<TVRXChartSolid3D*>(&type))
    return {t->Planes().LeftLine(), t->Planes().BottomLine()};
  if (auto* t = dynamic_cast<TVRXChartCTArea3D*>(&type))
    return {t->Planes().LeftLine(), t->Planes().BottomLine()};
  return {};
}

struct TypeCase {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  bool categoriesUpright;  // the bar charts: categories along the vertical axis, labels at the left
};

const TypeCase kTypes[] = {
    {"line", [] { return std::make_unique<TVRXChartCTLine>(nullptr); }, false},
    {"column", [] { return std::make_unique<TVRXChartCTColumn>(nullptr); }, false},
    {"bar", [] { return std::make_unique<TVRXChartCTBar>(nullptr); }, true},
    {"area", [] { return std::make_unique<TVRXChartCTAreaLine>(nullptr); }, false},
    {"spline", [] { return std::make_unique<TVRXChartCTAreaSpline>(nullptr); }, false},
    {"column3d", [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); }, false},
    {"bar3d", [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); }, true},
    {"area3d", [] { return std::make_unique<TVRXChartCTAreaLine3D>(nullptr); }, false},
    {"spline3d", [] { return std::make_unique<TVRXChartCTAreaSpline3D>(nullptr); }, false},
};

// A plot bitmap drawn by one chart type: two series over the four categories `names`, a Y
// scale of 0 .. 60, the category labels 11 points high in kCategoryInk and turned by
// `escapement`, the value labels in kValueInk, the lines framing the plot in kAxisInk, no
// ticks (the axis lines alone mark the plot's edges).
struct Scene {
  TVRXChart chart{nullptr};
  TBitmap plot = test::WhiteBitmap(520, 480);
  Box labels, values, axes;
  int expectedInk = 0;  // the labels' pixels, each drawn alone

  Scene(const TypeCase& tc, int escapement, const std::vector<std::string>& names) {
    test::FillTable(chart, {{30, 45, 20, 50}, {15, 25, 40, 35}});
    for (int c = 0; c < 4; ++c) chart.Data()->SetColumnsNames(c, names[static_cast<size_t>(c)]);
    TVRXChartArea& area = *chart.ChartArea();
    // Room at the right for half of the last label, unturned, centred on the line chart's
    // last category (which stands on the plot's right edge).
    area.SetInnerIndentRight(50);
    TVRXChartYAxis& yAxis = *area.YAxis();
    yAxis.SetAutoScale(false);
    yAxis.SetMinValue(Variant(0));
    yAxis.SetMaxValue(Variant(60));
    yAxis.SetMajorStep(Variant(10));
    yAxis.Font()->SetColor(kValueInk);
    TVRXChartAxis& xAxis = *area.XAxis();
    xAxis.Font()->SetColor(kCategoryInk);
    xAxis.Font()->SetSize(11);
    xAxis.Font()->SetEscapement(escapement);
    for (TVRXChartAxis* axis : {static_cast<TVRXChartAxis*>(&yAxis), &xAxis}) {
      axis->SetMajorTick(ttNone);
      axis->SetMinorTick(ttNone);
    }
    const std::unique_ptr<TVRXChartCTAbstract> type = tc.make();
    for (TVRXChartLine* line : AxisLines(*type)) line->SetColor(kAxisInk);
    chart.SetChartType(type.get());
    type->DrawOn(&plot, Rect(0, 0, plot.Width(), plot.Height()), chart.Data(), &area);
    chart.SetChartType(nullptr);
    labels = InkBox(plot, kCategoryInk);
    values = InkBox(plot, kValueInk);
    axes = InkBox(plot, kAxisInk);
    for (const std::string& name : names) expectedInk += InkCount(*xAxis.Font(), name);
  }
  int Edge() { return chart.ChartArea()->Edge()->Width(); }
  // Every label inside the plot bitmap's edge, each pixel of it there and uncovered.
  void ExpectWhole() {
    EXPECT_GE(labels.l, Edge());
    EXPECT_GE(labels.t, Edge());
    EXPECT_LE(labels.r, plot.Width() - Edge());
    EXPECT_LE(labels.b, plot.Height() - Edge());
    EXPECT_EQ(labels.count, expectedInk) << "labels cut, covered or overlapping";
  }
};

// The last is long: the bar charts' top label, whose turned box reaches past the top of the
// plot when it is centred on a slot lower than the box is tall.
const std::vector<std::string> kNames = {"Heatwave", "Flood", "Hail", "Storm surge"};

using Param = std::tuple<int, int>;  // type index, escapement in tenths

class RotatedCategoryLabels : public ::testing::TestWithParam<Param> {};

TEST_P(RotatedCategoryLabels, StayInTheirRoomOffThePlotAndWhole) {
  const TypeCase& tc = kTypes[std::get<0>(GetParam())];
  Scene s(tc, std::get<1>(GetParam()), kNames);
  ASSERT_GT(s.labels.count, 0);
  ASSERT_GT(s.values.count, 0);
  ASSERT_GT(s.axes.count, 0);
  // Off the plot: below its bottom row, or left of its left column and within its height for
  // the bars (the axis ink's left column runs from the plot's top to its bottom).
  if (tc.categoriesUpright) {
    EXPECT_LT(s.labels.r, s.axes.l + 1) << "category labels reach into the plot";
    int top = INT_MAX;
    for (int y = 0; y < s.plot.Height() && top == INT_MAX; ++y)
      if (s.plot.Canvas()->Pixel(s.axes.l, y) == kAxisInk) top = y;
    EXPECT_GE(s.labels.t, top) << "category labels stand above the plot";
    EXPECT_LE(s.labels.b, s.axes.b) << "category labels stand below the plot";
  } else {
    EXPECT_GT(s.labels.t, s.axes.b - 1) << "category labels reach into the plot";
  }
  // Off the value labels.
  int overValues = 0;
  for (int y = s.values.t; y < s.values.b; ++y)
    for (int x = s.values.l; x < s.values.r; ++x) overValues += s.plot.Canvas()->Pixel(x, y) == kCategoryInk;
  EXPECT_EQ(overValues, 0) << "category-label pixels inside the value labels' box";
  s.ExpectWhole();
}

// The first category of the line and area charts stands on the plot's left edge: a long label
// turned by 45 degrees and centred there would run out of the picture; it is moved in.
TEST(RotatedCategoryLabelsAtTheEdge, ALongFirstLabelIsMovedIntoThePicture) {
  for (const char* name : {"line", "area3d"}) {
    const TypeCase& tc = *std::find_if(std::begin(kTypes), std::end(kTypes),
                                       [&](const TypeCase& t) { return std::string(t.name) == name; });
    Scene s(tc, 450, {"Extreme temperature", "Flood", "Hail", "Drought"});
    SCOPED_TRACE(name);
    s.ExpectWhole();
  }
}

INSTANTIATE_TEST_SUITE_P(TypesAndTurns, RotatedCategoryLabels,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kTypes))),
                                            ::testing::Values(0, 900, 450, 2700)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                           return std::string(kTypes[std::get<0>(info.param)].name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace vrx
