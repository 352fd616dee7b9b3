// Live data: the W2 line chart (4 series x 1000 points, 800 x 600) streamed one new point per
// series per frame. The window slides: each frame appends a column and drops the oldest, so
// every frame draws 4 x 1000 points, as BM_LineW2_4x1000 does. A frame is the append and the
// redraw into the same bitmap; "fps" is frames per second. Read against
// BM_MemcpyCanvas800x600 of the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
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

namespace {

using namespace vrx;

double RoundTo(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

// The W2 formula of bench_charts.cpp: (10 + 2s) sin(2 pi i (s + 1) / 500) + 15 s + 3 n, with
// a 31-bit LCG for the noise, seed 201 + s.
struct W2Stream {
  static constexpr int kSeries = 4, kPoints = 1000;
  std::vector<uint32_t> rng;
  int next = 0;
  W2Stream() {
    for (int s = 0; s < kSeries; ++s) rng.push_back(static_cast<uint32_t>(201 + s));
  }
  double Value(int s) {
    uint32_t& x = rng[static_cast<size_t>(s)];
    x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
    const double noise = x / 2147483648.0 - 0.5;
    return RoundTo((10 + 2 * s) * std::sin(2 * M_PI * next * (s + 1) / 500.0) + 15 * s + 3 * noise, 4);
  }
  void Column(double* out) {
    for (int s = 0; s < kSeries; ++s) out[s] = Value(s);
    ++next;
  }
};

struct LiveW2 {
  TVRXChart chart{nullptr};
  TVRXChartCTLine line{nullptr};
  TBitmap bmp{800, 600};
  W2Stream stream;
  LiveW2() {
    chart.TitleBox()->SetText("W2 line chart");
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.SetChartType(&line);
    chart.ChartArea()->SetShowMarkers(false);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    line.LabelSettings().SetShow(false);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(W2Stream::kPoints, W2Stream::kSeries);
    for (int s = 0; s < W2Stream::kSeries; ++s) d.SetRowsNames(s, "Series " + std::to_string(s + 1));
    double column[W2Stream::kSeries];
    for (int i = 0; i < W2Stream::kPoints; ++i) {
      stream.Column(column);
      for (int s = 0; s < W2Stream::kSeries; ++s) d.SetTableValue(column[s], i, s);
      d.SetColumnsNames(i, std::to_string(i));
    }
    chart.DrawTo(*bmp.Canvas());  // warm: fonts and glyphs
  }
  void Frame() {
    double column[W2Stream::kSeries];
    const int i = stream.next;
    stream.Column(column);
    chart.Data()->AppendColumn(column, std::to_string(i), W2Stream::kPoints);
    chart.DrawTo(*bmp.Canvas());
  }
};

void BM_LiveW2_AppendAndRedraw(benchmark::State& state) {
  LiveW2 w;
  for (auto _ : state) {
    w.Frame();
    benchmark::DoNotOptimize(w.bmp.ScanLine(0));
  }
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// The same frames drawn straight into a caller's BGRA buffer (a locked texture's memory).
void BM_LiveW2_AppendAndDrawToBuffer(benchmark::State& state) {
  LiveW2 w;
  std::vector<uint8_t> pixels(800 * 600 * 4);
  double column[W2Stream::kSeries];
  for (auto _ : state) {
    const int i = w.stream.next;
    w.stream.Column(column);
    w.chart.Data()->AppendColumn(column, std::to_string(i), W2Stream::kPoints);
    w.chart.DrawToBuffer(pixels.data(), 800, 600, 800 * 4, poBGRA);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_LiveW2_AppendAndRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveW2_AppendAndDrawToBuffer)->Unit(benchmark::kMillisecond);
