// The 3D area charts drawn whole through their Draw on an 800 x 600 plot bitmap, with labels:
// rows (the straight form one extruded polygon per series, the spline form b + 1 spline
// layers per series) and the stacked slab (Round(D / 3) + 1 layers of R shapes), for a
// growing number of categories. The spline form keeps its layer drawings for the shapes it
// last drew, so a redraw of the same data copies without drawing them again; the Fresh cases
// draw with a new chart type each time (its first picture). The spline form's target: at most
// 150 memcpy passes (BM_MemcpyCanvas800x600) for 48 categories, rows or stacked, fresh or not.
#include <benchmark/benchmark.h>

#include <memory>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"

namespace {

using namespace vrx;

void DrawArea3D(benchmark::State& state, bool spline, bool stacked, bool fresh = false) {
  const int cols = static_cast<int>(state.range(0));
  constexpr int kRows = 3;
  TVRXChart chart(nullptr);
  chart.Data()->SetTableSize(cols, kRows);
  const TColor fills[kRows] = {clRed, clBlue, clYellow};
  for (int r = 0; r < kRows; ++r) {
    chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(fills[r]);
    for (int c = 0; c < cols; ++c) chart.Data()->SetTableValue(5 + (c * 7 + r * 11) % 30, c, r);
  }
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  auto make = [&] {
    std::unique_ptr<TVRXChartCTArea3D> type;
    if (spline)
      type = std::make_unique<TVRXChartCTAreaSpline3D>(nullptr);
    else
      type = std::make_unique<TVRXChartCTAreaLine3D>(nullptr);
    type->SetStacked(stacked);
    type->Planes().BottomFill()->SetStyle(cbsSolid);
    return type;
  };
  std::unique_ptr<TVRXChartCTArea3D> type = make();
  TBitmap plot(800, 600);
  for (auto _ : state) {
    // Fresh: a chart type that has drawn nothing yet (no layer drawings kept from before).
    if (fresh) type = make();
    type->DrawOn(&plot, Rect(0, 0, 800, 600), chart.Data(), chart.ChartArea());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * cols * kRows);
}

void BM_Area3DRows(benchmark::State& state) { DrawArea3D(state, false, false); }
void BM_Area3DStacked(benchmark::State& state) { DrawArea3D(state, false, true); }
void BM_AreaSpline3DRows(benchmark::State& state) { DrawArea3D(state, true, false); }
void BM_AreaSpline3DStacked(benchmark::State& state) { DrawArea3D(state, true, true); }
void BM_AreaSpline3DRowsFresh(benchmark::State& state) { DrawArea3D(state, true, false, true); }
void BM_AreaSpline3DStackedFresh(benchmark::State& state) { DrawArea3D(state, true, true, true); }

BENCHMARK(BM_Area3DRows)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area3DStacked)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSpline3DRows)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSpline3DStacked)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSpline3DRowsFresh)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaSpline3DStackedFresh)->Arg(6)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace
