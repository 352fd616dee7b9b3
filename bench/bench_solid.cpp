// The solid primitives as the 3D and spline chart types call them, on an 800 x 600 plot: a row of
// shaded boxes, an extruded area, and a spline area with the callers' 50 steps and tension 0.3.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "appearance/VRXChartUtils.h"
#include "appearance/VRXChartUtilsSolid.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace {

using namespace vrx;

constexpr int kW = 800, kH = 600;

// n points of a wavy series across the plot, plus its two base corners when `closed`.
std::vector<TPoint> Series(int n, bool closed) {
  std::vector<TPoint> pts;
  if (closed) pts.push_back({20, 560});
  for (int i = 0; i < n; ++i)
    pts.push_back({20 + i * 700 / (n - 1), 300 + static_cast<int>(200 * std::sin(i * 0.7))});
  if (closed) pts.push_back({720, 560});
  return pts;
}

// Argument: number of boxes across the plot.
void BM_BoxRow(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas& c = *bmp.Canvas();
  const int n = static_cast<int>(state.range(0));
  const int w = 700 / n;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      c.Brush()->SetColor(rgb(static_cast<uint8_t>(i * 37), 120, 200));
      Box(c, Rect(20 + i * w, 100 + (i * 53) % 400, 20 + i * w + w * 2 / 3, 560), 15, true);
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BoxRow)->Arg(10)->Arg(100);

// Argument: number of series points.
void BM_PolygonExtrude(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas& c = *bmp.Canvas();
  const std::vector<TPoint> pts = Series(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    c.Brush()->SetColor(rgb(150, 110, 200));
    PolygonExtrude(c, pts, 20, true);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_PolygonExtrude)->Arg(10)->Arg(100);

// Argument: number of series points.
void BM_HermitSplineExtArea(benchmark::State& state) {
  TBitmap bmp(kW, kH);
  TCanvas& c = *bmp.Canvas();
  const std::vector<TPoint> pts = Series(static_cast<int>(state.range(0)), false);
  c.Brush()->SetColor(rgb(60, 180, 170));
  for (auto _ : state) HermitSplineExtArea(c, pts, 50, 0.3, 560);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size() - 1));
}
BENCHMARK(BM_HermitSplineExtArea)->Arg(10)->Arg(100);

}  // namespace
