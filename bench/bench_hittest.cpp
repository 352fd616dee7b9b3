// What a hit test costs on the geometry of the last drawing: a line of 100,000 points, ten
// such lines, 100,000 columns and a pie, drawn once at 800 x 600 through DrawTo; then HitTest
// at points spread over the plot (a fixed sequence). The first question after a drawing also
// builds the shapes' grid: BM_HitTestColumns100000_FirstAfterDraw measures a drawing and that
// first question together, beside the drawing alone. Read against BM_MemcpyCanvas800x600.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"

namespace {

using namespace vrx;

// A chart of `series` x `points` values of a slow wave with LCG noise, drawn once.
template <class Type>
struct HitWorkload {
  TVRXChart chart{nullptr};
  Type type{nullptr};
  TBitmap bmp{800, 600};
  std::vector<TPoint> probes;

  HitWorkload(int series, int points) {
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.SetChartType(&type);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(points, series);
    uint32_t x = 7;
    for (int s = 0; s < series; ++s) {
      d.SetRowsNames(s, "Series " + std::to_string(s + 1));
      for (int i = 0; i < points; ++i) {
        x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
        d.SetTableValue(20 + 10 * std::sin(i / 5000.0 + s) + 8 * s + x / 2147483648.0, i, s);
      }
    }
    chart.DrawTo(*bmp.Canvas());
    // Probes over the plot, in a fixed order that jumps about.
    const TRect plot = chart.HitLayout().plot;
    for (int k = 0; k < 4096; ++k) {
      x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
      const int px = plot.Left + static_cast<int>(x % static_cast<uint32_t>(plot.Width()));
      x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
      const int py = plot.Top + static_cast<int>(x % static_cast<uint32_t>(plot.Height()));
      probes.emplace_back(TPoint{px, py});
    }
    chart.HitTest(probes[0].X, probes[0].Y);  // the grid, built once
  }
};

template <class Type>
void RunHitTest(benchmark::State& state, int series, int points) {
  HitWorkload<Type> w(series, points);
  size_t k = 0;
  int elements = 0;
  for (auto _ : state) {
    const TPoint p = w.probes[k++ & 4095];
    const TVRXHitTestResult r = w.chart.HitTest(p.X, p.Y);
    elements += r.part == hpElement;
    benchmark::DoNotOptimize(r.category);
  }
  state.counters["elements"] = static_cast<double>(series) * points;
  state.counters["hit_share"] = static_cast<double>(elements) / static_cast<double>(state.iterations());
}

void BM_HitTestLine_1x100000(benchmark::State& state) { RunHitTest<TVRXChartCTLine>(state, 1, 100000); }
void BM_HitTestLine_10x100000(benchmark::State& state) { RunHitTest<TVRXChartCTLine>(state, 10, 100000); }
void BM_HitTestColumns_1x100000(benchmark::State& state) { RunHitTest<TVRXChartCTColumn>(state, 1, 100000); }
void BM_HitTestColumns_4x12(benchmark::State& state) { RunHitTest<TVRXChartCTColumn>(state, 4, 12); }
void BM_HitTestPie_12(benchmark::State& state) { RunHitTest<TVRXChartCTPie2D>(state, 12, 1); }

// A fresh drawing of 100,000 columns, with and without the first question after it.
void RunColumnsRedraw(benchmark::State& state, bool ask) {
  HitWorkload<TVRXChartCTColumn> w(1, 100000);
  for (auto _ : state) {
    w.chart.ChartArea()->SetChanged();
    w.chart.DrawTo(*w.bmp.Canvas());
    if (ask) benchmark::DoNotOptimize(w.chart.HitTest(w.probes[0].X, w.probes[0].Y).category);
  }
}
void BM_HitTestColumns100000_DrawOnly(benchmark::State& state) { RunColumnsRedraw(state, false); }
void BM_HitTestColumns100000_FirstAfterDraw(benchmark::State& state) { RunColumnsRedraw(state, true); }

}  // namespace

BENCHMARK(BM_HitTestLine_1x100000);
BENCHMARK(BM_HitTestLine_10x100000);
BENCHMARK(BM_HitTestColumns_1x100000);
BENCHMARK(BM_HitTestColumns_4x12);
BENCHMARK(BM_HitTestPie_12);
BENCHMARK(BM_HitTestColumns100000_DrawOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestColumns100000_FirstAfterDraw)->Unit(benchmark::kMillisecond);
