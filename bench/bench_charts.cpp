// Whole-chart renders at 800 x 600 through DrawTo, the chart area marked changed before each
// render so that nothing is reused between runs. Read against BM_MemcpyCanvas800x600.
// The data follow the workload formulas (31-bit LCG noise, one generator per series).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTLine.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"

namespace {

using namespace vrx;

// x = (1103515245 x + 12345) mod 2^31, mapped to [-0.5, 0.5).
struct Lcg {
  uint32_t state;
  double Noise() {
    state = static_cast<uint32_t>((1103515245ull * state + 12345ull) & 0x7FFFFFFFull);
    return state / 2147483648.0 - 0.5;
  }
};

double RoundTo(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

struct LineWorkload {
  TVRXChart chart{nullptr};
  TVRXChartCTLine line{nullptr};
  TBitmap bmp{800, 600};

  // W2: (10 + 2s) sin(2 pi i (s + 1) / 500) + 15 s + 3 n, seed 201 + s.
  // W3: (10 + s) sin(2 pi i (s + 1) / 25000) + 12 s + 4 n, seed 301 + s.
  LineWorkload(int series, int points, bool w3) {
    chart.TitleBox()->SetText(w3 ? "W3 line chart" : "W2 line chart");
    // On white, as the other workloads and the program draw (a new bitmap is black).
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.SetChartType(&line);
    chart.ChartArea()->SetShowMarkers(false);
    chart.ChartArea()->YAxis()->SetAutoScale(true);  // the data reach above the initial 100
    line.LabelSettings().SetShow(false);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(points, series);
    for (int s = 0; s < series; ++s) {
      d.SetRowsNames(s, "Series " + std::to_string(s + 1));
      Lcg rng{static_cast<uint32_t>((w3 ? 301 : 201) + s)};
      for (int i = 0; i < points; ++i) {
        const double v =
            w3 ? (10 + s) * std::sin(2 * M_PI * i * (s + 1) / 25000.0) + 12 * s + 4 * rng.Noise()
               : (10 + 2 * s) * std::sin(2 * M_PI * i * (s + 1) / 500.0) + 15 * s + 3 * rng.Noise();
        d.SetTableValue(RoundTo(v, 4), i, s);
      }
    }
    for (int i = 0; i < points; ++i) d.SetColumnsNames(i, std::to_string(i));
    chart.DrawTo(*bmp.Canvas());  // warm: fonts and glyphs
  }
  void Render() {
    chart.ChartArea()->SetChanged();
    chart.DrawTo(*bmp.Canvas());
  }
};

void RunLine(benchmark::State& state, int series, int points, bool w3) {
  LineWorkload w(series, points, w3);
  for (auto _ : state) {
    w.Render();
    benchmark::DoNotOptimize(w.bmp.ScanLine(0));
  }
  state.counters["points"] = static_cast<double>(series) * points;
}

// The line chart's own share: its Draw on the plot bitmap the chart area would hand it
// (780 x 514 for 800 x 600 with the default title, legend and margins), without the chart
// area's preparation (automatic scale, scale-break analysis) or the final copies.
void RunLineDrawOnly(benchmark::State& state, int series, int points, bool w3) {
  LineWorkload w(series, points, w3);
  TBitmap plot(780, 514);
  for (auto _ : state) {
    w.line.DrawOn(&plot, Rect(0, 0, 780, 514), w.chart.Data(), w.chart.ChartArea());
    benchmark::DoNotOptimize(plot.ScanLine(0));
  }
  state.counters["points"] = static_cast<double>(series) * points;
}

void BM_LineDrawOnlyW2_4x1000(benchmark::State& state) { RunLineDrawOnly(state, 4, 1000, false); }
void BM_LineDrawOnlyW3_10x10000(benchmark::State& state) { RunLineDrawOnly(state, 10, 10000, true); }
void BM_LineDrawOnlyW3_10x100000(benchmark::State& state) { RunLineDrawOnly(state, 10, 100000, true); }

void BM_LineW2_4x1000(benchmark::State& state) { RunLine(state, 4, 1000, false); }
void BM_LineW3_10x10000(benchmark::State& state) { RunLine(state, 10, 10000, true); }
void BM_LineW3_10x100000(benchmark::State& state) { RunLine(state, 10, 100000, true); }

}  // namespace

BENCHMARK(BM_LineW2_4x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineW3_10x10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineW3_10x100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDrawOnlyW2_4x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDrawOnlyW3_10x10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDrawOnlyW3_10x100000)->Unit(benchmark::kMillisecond);
