// Live data on a drawn chart: after columns appended (and the oldest dropped) between
// drawings into the same bitmap, the picture is that of a chart built from the same data at
// once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTLine.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"

namespace vrx {
namespace {

constexpr int kSeries = 3;

// The value depends on nothing but s and i, so the live chart and the fresh one get identical
// numbers for the same column. Each series starts 12 above the one before: at i = 0 the sine is 0
// and the three values are 0, 12 and 24.
double Sample(int s, int i) { return std::round(100 * ((8 + 3 * s) * std::sin(i * 0.21 * (s + 1)) + 12 * s)) / 100; }

struct LiveChart {
  TVRXChart chart{nullptr};
  TVRXChartCTLine line{nullptr};
  TBitmap bmp{420, 300};
  LiveChart() {
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.TitleBox()->SetText("Live");
    chart.SetChartType(&line);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
  }
  // Columns first .. first + count - 1 of every series, at once.
  void Build(int first, int count) {
    // Table positions run from 0 while values and names follow first + i, so a window from 25 puts
    // sample 25 in column 0.
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(count, kSeries);
    for (int s = 0; s < kSeries; ++s) {
      d.SetRowsNames(s, "S" + std::to_string(s));
      for (int i = 0; i < count; ++i) d.SetTableValue(Sample(s, first + i), i, s);
    }
    for (int i = 0; i < count; ++i) d.SetColumnsNames(i, std::to_string(first + i));
  }
  // Here i is the running sample number, as in Build's first + i, not a table position.
  void Append(int i, int keep) {
    double column[kSeries];
    for (int s = 0; s < kSeries; ++s) column[s] = Sample(s, i);
    chart.Data()->AppendColumn(column, std::to_string(i), keep);
  }
  void Draw() { chart.DrawTo(*bmp.Canvas()); }
};

// Compares only the bytes of each row's pixels, leaving out row padding. Both bitmaps must have
// the same size and format; here both are LiveChart's 420 x 300.
bool SamePixels(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * a.BytesPerPixel()) != 0)
      return false;
  return true;
}

struct LiveCase {
  const char* name;
  int initial;
  int appends;
  int keep;  // 0: the window grows
};

class LiveDataTest : public ::testing::TestWithParam<LiveCase> {};

TEST_P(LiveDataTest, AppendedFramesEndAsTheChartBuiltAtOnce) {
  const LiveCase c = GetParam();
  LiveChart live;
  live.Build(0, c.initial);
  live.Draw();
  for (int i = c.initial; i < c.initial + c.appends; ++i) {
    // Drawing after each append, into the same bitmap, lets leftovers of an earlier frame show in
    // the final comparison.
    live.Append(i, c.keep);
    live.Draw();
  }
  const int total = c.initial + c.appends;
  // Sliding ends with 40 + 25 = 65 samples, keeps 40 and so starts at 25; FillingUp has 25, keeps
  // 15 and starts at 10; Growing keeps all 40 from 0.
  const int first = c.keep > 0 && total > c.keep ? total - c.keep : 0;
  LiveChart fresh;
  fresh.Build(first, total - first);
  fresh.Draw();
  EXPECT_TRUE(SamePixels(live.bmp, fresh.bmp));
}

INSTANTIATE_TEST_SUITE_P(Windows, LiveDataTest,
                         ::testing::Values(LiveCase{"Sliding", 40, 25, 40}, LiveCase{"Growing", 10, 30, 0},
                                           LiveCase{"FillingUp", 5, 20, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
