// The axis length the chart area foresees before a chart type lays out (ValueAxisLength), for
// which the nice and the logarithmic scales are picked, against the frames' own plot length
// (the height; the width for the bars):
// a few pixels apart at any size, so that ticks picked some 60 pixels apart stay 40 to 90
// apart once laid out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "charttypes/ColBarTestUtil.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"

namespace vrx {
namespace {

struct LengthCase {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  // The frame's plot height on this bitmap, laid out as the chart type lays it out.
  std::function<int(TBitmap&, TVRXChartArea&, TVRXChartData&, const TVRXChartCTAbstract&)> height;
  int tolerance;
};

class ForeseenLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ForeseenLength, IsTheFramesHeightWithinAFewPixels) {
  const LengthCase& c = GetParam();
  for (const auto& [w, h] : {std::pair{300, 200}, std::pair{780, 520}, std::pair{1580, 940}}) {
    TVRXChart chart(nullptr);
    const std::unique_ptr<TVRXChartCTAbstract> type = c.make();
    chart.SetChartType(type.get());
    test::FillTable(chart, {{3, 140, 55}, {20, 90, 75}});
    TBitmap plot = test::WhiteBitmap(w, h);
    TVRXChartArea& area = *chart.ChartArea();
    const int foreseen = ValueAxisLength(plot, area, chart.Data(), type->ValueAxisUse());
    const int laidOut = c.height(plot, area, *chart.Data(), *type);
    EXPECT_LE(std::abs(foreseen - laidOut), c.tolerance) << c.name << " " << w << "x" << h << ": foreseen "
                                                          << foreseen << ", laid out " << laidOut;
  }
}

int Frame2DHeight(TBitmap& plot, TVRXChartArea& area, TVRXChartData& data, TVRXFrame2DStyle style = {}) {
  return TVRXChartFrame2D(plot, area, data, style).H();
}

INSTANTIATE_TEST_SUITE_P(
    ChartTypes, ForeseenLength,
    ::testing::Values(
        LengthCase{"Line", [] { return std::make_unique<TVRXChartCTLine>(nullptr); },
                   [](TBitmap& p, TVRXChartArea& a, TVRXChartData& d, const TVRXChartCTAbstract&) {
                     return Frame2DHeight(p, a, d);
                   },
                   1},
        // The column chart keeps a gap of 2 under its plot, not 15.
        LengthCase{"Column", [] { return std::make_unique<TVRXChartCTColumn>(nullptr); },
                   [](TBitmap& p, TVRXChartArea& a, TVRXChartData& d, const TVRXChartCTAbstract&) {
                     TVRXFrame2DStyle style;
                     style.xLabelGap = 2;
                     return Frame2DHeight(p, a, d, style);
                   },
                   1},
        LengthCase{"Column3D", [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); },
                   [](TBitmap& p, TVRXChartArea& a, TVRXChartData& d, const TVRXChartCTAbstract& t) {
                     const int depth = static_cast<const TVRXChartCTColumn3D&>(t).Planes().Depth();
                     return TVRXChartFrame3D(p, a, d, depth).H();
                   },
                   1},
        LengthCase{"Area3D", [] { return std::make_unique<TVRXChartCTAreaLine3D>(nullptr); },
                   [](TBitmap& p, TVRXChartArea& a, TVRXChartData& d, const TVRXChartCTAbstract& t) {
                     // The area's category labels stand 15 pixels under its plot.
                     TVRXFrame3DStyle style;
                     style.xLabelGap = 15;
                     const int depth = static_cast<const TVRXChartCTAreaLine3D&>(t).Planes().Depth();
                     return TVRXChartFrame3D(p, a, d, depth, style).H();
                   },
                   1},
        // The bars' frames lie on their side: the value axis runs along the plot's width, foreseen
        // to the pixel.
        LengthCase{"Bar", [] { return std::make_unique<TVRXChartCTBar>(nullptr); },
                   [](TBitmap& p, TVRXChartArea& a, TVRXChartData& d, const TVRXChartCTAbstract&) {
                     TVRXFrame2DStyle style;
                     style.orientation = foHorizontal;
                     return TVRXChartFrame2D(p, a, d, style).W();
                   },
                   0},
        LengthCase{"Bar3D", [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); },
                   [](TBitmap& p, TVRXChartArea& a, TVRXChartData& d, const TVRXChartCTAbstract& t) {
                     TVRXFrame3DStyle style;
                     style.orientation = foHorizontal;
                     const int depth = static_cast<const TVRXChartCTBar3D&>(t).Planes().Depth();
                     return TVRXChartFrame3D(p, a, d, depth, style).W();
                   },
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
