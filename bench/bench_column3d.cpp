// The column 3D chart drawn whole through its Draw on an 800 x 600 plot bitmap: side by side,
// multi-row and stacked (the layered piles cost (D + 1) x C x R rectangles), for a growing
// number of categories.
#include <benchmark/benchmark.h>

#include <string>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"

namespace {

using namespace vrx;

enum Layout { kSideBySide, kMultiRow, kStacked };

// The chart supplies the data and the chart area; the type is never set on it but drawn directly,
// with all set-up outside the timed loop.
void DrawColumn3D(benchmark::State& state, Layout layout) {
  const int cols = static_cast<int>(state.range(0));
  constexpr int kRows = 3;
  TVRXChart chart(nullptr);
  // Sized before the loop, which reaches the series by index and adds none itself.
  chart.Data()->SetTableSize(cols, kRows);
  // One colour per row: raising kRows alone would leave the extra entries zero-initialised.
  const TColor fills[kRows] = {clRed, clBlue, clYellow};
  for (int r = 0; r < kRows; ++r) {
    chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(fills[r]);
    // Values stay within 5 to 34, so no column is empty or negative; c = 4, r = 2 gives 5 + 50 %
    // 30 = 25.
    for (int c = 0; c < cols; ++c) chart.Data()->SetTableValue(5 + (c * 7 + r * 11) % 30, c, r);
  }
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  TVRXChartCTColumn3D type(nullptr);
  type.Planes().SetDepth(60);
  // kSideBySide sets neither flag and so times the type's default layout.
  if (layout == kMultiRow) type.SetMultiRow(true);
  if (layout == kStacked) type.Sizing().SetStacked(true);
  type.Planes().BottomFill()->SetStyle(cbsSolid);
  TBitmap plot(800, 600);
  for (auto _ : state) {
    type.DrawOn(&plot, Rect(0, 0, 800, 600), chart.Data(), chart.ChartArea());
    // Keeps the compiler from dropping pixel writes that nothing reads.
    benchmark::ClobberMemory();
  }
  // Items are table cells, not rectangles: 32 categories count as 96 per iteration in every
  // layout.
  state.SetItemsProcessed(state.iterations() * cols * kRows);
}

void BM_Column3DSideBySide(benchmark::State& state) { DrawColumn3D(state, kSideBySide); }
void BM_Column3DMultiRow(benchmark::State& state) { DrawColumn3D(state, kMultiRow); }
void BM_Column3DStacked(benchmark::State& state) { DrawColumn3D(state, kStacked); }

BENCHMARK(BM_Column3DSideBySide)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Column3DMultiRow)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Column3DStacked)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
