// The stacked area chart of workload W4 (5 series Coal, Gas, Hydro, Wind, Solar over 50
// categories) rendered at 800 x 600 with title and legend through TVRXChart::DrawTo, the chart
// area marked changed before every pass so the plot is rendered afresh each time. Read the
// s_per_render counter beside BM_MemcpyCanvas800x600 of the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "charttypes/VRXChartCTAreaSpline.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace {

using namespace vrx;

// The workloads' 31-bit generator, one per series, mapped to [-0.5, 0.5).
class TWorkloadRandom {
 public:
  explicit TWorkloadRandom(uint32_t seed) : x_(seed) {}
  double Next() {
    x_ = static_cast<uint32_t>((1103515245ull * x_ + 12345ull) % 2147483648ull);
    return x_ / 2147483648.0 - 0.5;
  }

 private:
  uint32_t x_;
};

// W4: 8 + 4 sin(0.25 x + 1.1 s) + 2 s + 2 n_s for x = 1 .. 50, two decimals, seed 401 + s.
void FillW4(TVRXChart& chart) {
  const char* names[] = {"Coal", "Gas", "Hydro", "Wind", "Solar"};
  const TColor fills[] = {0x3C3C3C, 0x2080E0, 0xC06020, 0x40B040, 0x20C0F0};
  constexpr int kSeries = 5, kCategories = 50;
  chart.Data()->SetTableSize(kCategories, kSeries);
  for (int s = 0; s < kSeries; ++s) {
    TWorkloadRandom random(401u + static_cast<uint32_t>(s));
    chart.Data()->SetRowsNames(s, names[s]);
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(s);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(fills[s]);
    for (int x = 1; x <= kCategories; ++x) {
      const double v = 8 + 4 * std::sin(0.25 * x + 1.1 * s) + 2 * s + 2 * random.Next();
      chart.Data()->SetTableValue(std::round(v * 100) / 100, x - 1, s);
    }
  }
  for (int x = 1; x <= kCategories; ++x) chart.Data()->SetColumnsNames(x - 1, std::to_string(x));
}

// Arguments: spline (0 straight, 1 spline), area labels (0 off, 1 on).
void BM_AreaStackedW4_800x600(benchmark::State& state) {
  TVRXChart chart(nullptr);
  chart.Background()->SetStyle(cbsSolid);
  chart.Background()->SetSolidColor(clWhite);
  chart.TitleBox()->SetText("Electricity by source");
  FillW4(chart);
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  std::unique_ptr<TVRXChartCTArea2D> type;
  if (state.range(0) != 0) {
    type = std::make_unique<TVRXChartCTAreaSpline>(nullptr);
  } else {
    type = std::make_unique<TVRXChartCTAreaLine>(nullptr);
  }
  type->SetAreaStacked(true);
  type->LabelSettings().SetShow(state.range(1) != 0);
  chart.SetChartType(type.get());
  TBitmap bmp(800, 600);
  for (auto _ : state) {
    chart.ChartArea()->SetChanged();
    chart.DrawTo(*bmp.Canvas());
    benchmark::ClobberMemory();
  }
  // Seconds per render (shown with its SI prefix: 7.5m is 7.5 ms).
  state.counters["s_per_render"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  chart.SetChartType(nullptr);
}
BENCHMARK(BM_AreaStackedW4_800x600)
    ->ArgNames({"spline", "labels"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
