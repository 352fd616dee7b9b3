// The minor ticks of a logarithmic value axis, drawn by each frame in either orientation: the
// column charts' axis stands up the left, the bar charts' lies along the bottom. A chart drawn
// with the Y axis's minor ticks and again without them differs only in those ticks: 8 a
// decade (2 .. 9 times each power), each a short line across the value axis's own line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "charttypes/ColBarTestUtil.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"

namespace vrx {
namespace {

struct MinorCase {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  bool alongWidth;  // the value axis lies along the bottom
};

class LogMinorTicks : public ::testing::TestWithParam<MinorCase> {};

TEST_P(LogMinorTicks, StandAcrossTheValueAxisEightADecade) {
  const MinorCase& c = GetParam();
  auto draw = [&](TVRXChartTickTypes minor) {
    TVRXChart chart(nullptr);
    const std::unique_ptr<TVRXChartCTAbstract> type = c.make();
    chart.SetChartType(type.get());
    // 1,500 .. 11.7 million: the decades 1,000 .. 100,000,000, each with a tick at this size.
    test::FillTable(chart, {{11731294, 1500, 63000, 2576801}});
    TVRXChartYAxis& y = *chart.ChartArea()->YAxis();
    y.SetLogarithmic(true);
    // Major ticks longer than the minor ones: the room the ticks take is the same either way.
    y.SetMajorTickSize(5);
    y.SetMinorTick(minor);
    y.SetMinorTickSize(3);
    TBitmap plot = test::WhiteBitmap(640, 480);
    type->DrawOn(&plot, Rect(0, 0, 640, 480), chart.Data(), chart.ChartArea());
    return plot;
  };
  TBitmap with = draw(ttOutside);
  TBitmap without = draw(ttNone);

  // Across the axis (rows for the bars, columns for the columns) and along it.
  std::set<int> across, along;
  for (int py = 0; py < 480; ++py)
    for (int px = 0; px < 640; ++px)
      if (with.Canvas()->Pixel(px, py) != without.Canvas()->Pixel(px, py)) {
        across.insert(c.alongWidth ? py : px);
        along.insert(c.alongWidth ? px : py);
      }
  ASSERT_FALSE(across.empty());
  // Outside the axis line, as long as MinorTickSize, side by side.
  EXPECT_EQ(across.size(), 3u);
  EXPECT_EQ(*across.rbegin() - *across.begin(), 2);
  // Five decades of 8 ticks, each its own place.
  EXPECT_EQ(along.size(), 40u);
  // Each one meets the axis line: above the band for the bars, right of it for the columns.
  for (const int p : along) {
    const TColor line = c.alongWidth ? with.Canvas()->Pixel(p, *across.begin() - 1)
                                     : with.Canvas()->Pixel(*across.rbegin() + 1, p);
    EXPECT_NE(line, clWhite) << p;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LogMinorTicks,
    ::testing::Values(MinorCase{"Column", [] { return std::make_unique<TVRXChartCTColumn>(nullptr); }, false},
                      MinorCase{"Bar", [] { return std::make_unique<TVRXChartCTBar>(nullptr); }, true},
                      MinorCase{"Column3D", [] { return std::make_unique<TVRXChartCTColumn3D>(nullptr); },
                                false},
                      MinorCase{"Bar3D", [] { return std::make_unique<TVRXChartCTBar3D>(nullptr); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
