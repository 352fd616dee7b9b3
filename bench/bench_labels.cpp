// Value labels that avoid each other (LabelsAvoidOverlaps): placing label-sized boxes over an
// 800 x 600 plot, where most of many are refused, costs the same per box at any count; and a
// column chart of two series with every label tried, beside the same chart drawing them all.
// Read against BM_MemcpyCanvas800x600.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace {

// Boxes of 40 x 16 pixels at random over 800 x 600; arg: how many.
void BM_PlaceLabelBoxes(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::mt19937 random(3);
  std::uniform_int_distribution<int> x(0, 760), y(0, 584);
  std::vector<vrx::TRect> boxes(n);
  for (vrx::TRect& b : boxes) {
    const int l = x(random), t = y(random);
    b = vrx::TRect{l, t, l + 40, t + 16};
  }
  vrx::TVRXPlacedBoxes placed;
  for (auto _ : state) {
    placed.Clear();
    for (const vrx::TRect& b : boxes) benchmark::DoNotOptimize(placed.Place(b));
  }
  state.counters["ns_per_box"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlaceLabelBoxes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Two series of 500 categories at 800 x 600 with their value labels; arg 1: LabelsAvoidOverlaps.
void BM_ColumnLabelsAvoidOverlaps(benchmark::State& state) {
  vrx::TVRXChart chart(nullptr);
  auto type = std::make_unique<vrx::TVRXChartCTColumn>(nullptr);
  chart.SetChartType(type.get());
  vrx::TVRXChartData& d = *chart.Data();
  constexpr int kCategories = 500;
  d.SetTableSize(kCategories, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < kCategories; ++c)
      d.SetTableValue(std::round(200 + 300 * std::sin(c * 0.05 + r)) / 10, c, r);
  type->LabelSettings().SetAvoidOverlaps(state.range(0) != 0);
  vrx::TBitmap bmp(800, 600);
  chart.SetBounds(0, 0, 800, 600);
  chart.DrawTo(*bmp.Canvas());  // warm: fonts and glyphs
  for (auto _ : state) {
    // Marked changed, so that nothing is reused between runs.
    chart.ChartArea()->SetChanged();
    chart.DrawTo(*bmp.Canvas());
    benchmark::DoNotOptimize(bmp.ScanLine(0));
  }
  const vrx::TVRXPlacedBoxes& placed = type->LabelSettings().PlacedLabels();
  state.counters["labels_drawn"] = static_cast<double>(placed.Boxes().size());
  state.counters["labels_left_out"] = static_cast<double>(placed.Refused());
  chart.SetChartType(nullptr);
}
BENCHMARK(BM_ColumnLabelsAvoidOverlaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
