// The pie chart of the gallery (eight slices of 31, 22, 14, 11, 8, 6, 5 and 3 with percentage
// labels) rendered through the whole chart (background, title, legend, chart area) at
// 800 x 600, the chart area marked changed before each render so the pie is drawn afresh. The
// time per iteration is the time per render (in ms); read it beside BM_MemcpyCanvas800x600 of
// the same run. The doughnut of the same data in three rings is measured alongside (its target:
// within 30 memcpy passes, a few more than the pie), and the readable labels' placement alone
// for 60 to 100,000 slices (it grows as n log n).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "charttypes/VRXChartCTDoughnut.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "charttypes/VRXChartPieLabels.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValues.h"
#include "framework/graphics/Bitmap.h"

namespace {

using namespace vrx;

constexpr double kShares[] = {31, 22, 14, 11, 8, 6, 5, 3};
constexpr TColor kFills[] = {0x3050E0, 0xD08020, 0x30B040, 0x20C0E0, 0x9040C0, 0x40A0A0, 0x606060, 0xC0C040};

struct PieChart {
  TVRXChart chart{nullptr};
  std::vector<std::unique_ptr<TVRXChartSeries>> series;
  TBitmap target{800, 600};

  explicit PieChart(int columns) {
    chart.TitleBox()->SetText("Market shares");
    for (int i = 0; i < 8; ++i) {
      auto s = std::make_unique<TVRXChartSeries>(nullptr);
      s->SetSeriesName("Part " + std::to_string(i + 1));
      TVRXChartValuesBase* list = s->ChartValuesCollection()->ValuesByName("X Values");
      for (int c = 0; c < columns; ++c) list->SetValues(c, Variant(kShares[(i + c) % 8]));
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
      entry->SetSeries(s.get());
      entry->Fill()->SetStyle(cbsSolid);
      entry->Fill()->SetSolidColor(kFills[i]);
      series.push_back(std::move(s));
    }
  }
  ~PieChart() { chart.SetChartType(nullptr); }

  void Run(benchmark::State& state) {
    chart.DrawTo(*target.Canvas());  // warm: fonts and glyph caches
    for (auto _ : state) {
      chart.ChartArea()->SetChanged();
      chart.DrawTo(*target.Canvas());
      benchmark::DoNotOptimize(target.ScanLine(0));
      benchmark::ClobberMemory();
    }
  }
};

void BM_PieChart800x600(benchmark::State& state) {
  PieChart scene(1);
  TVRXChartCTPie2D pie(nullptr);
  pie.SetShowPercent(true);
  pie.SetExplode(0, 12);
  scene.chart.SetChartType(&pie);
  scene.Run(state);
}
BENCHMARK(BM_PieChart800x600)->Unit(benchmark::kMillisecond);

void BM_DoughnutChart800x600(benchmark::State& state) {
  PieChart scene(3);
  TVRXChartCTDoughnut doughnut(nullptr);
  doughnut.SetShowPercent(true);
  scene.chart.SetChartType(&doughnut);
  scene.Run(state);
}
BENCHMARK(BM_DoughnutChart800x600)->Unit(benchmark::kMillisecond);

// The same pie with name-and-share labels laid out without overlaps.
void BM_PieChartReadable800x600(benchmark::State& state) {
  PieChart scene(1);
  TVRXChartCTPie2D pie(nullptr);
  pie.SetLabelContent(plcNameShare);
  pie.SetLabelLayout(pllAvoidOverlaps);
  scene.chart.SetChartType(&pie);
  scene.Run(state);
}
BENCHMARK(BM_PieChartReadable800x600)->Unit(benchmark::kMillisecond);

// The placement of n labels of random widths for slices of random shares around a pie of an
// 800 x 600 plot.
void BM_PieLabelLayout(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::mt19937 gen(7);
  std::vector<double> shares(n);
  double total = 0;
  for (double& s : shares) total += s = 1 + static_cast<double>(gen() % 1000);
  std::vector<piechart::TLabelRequest> labels;
  double a = 0;
  for (double s : shares) {
    const double sweep = s / total * 360;
    labels.push_back({a + sweep / 2, 40 + static_cast<int>(gen() % 80), 18, s / total});
    a += sweep;
  }
  for (auto _ : state) {
    piechart::TLabelLayout layout = piechart::LayOutLabels(labels, Rect(1, 1, 779, 519), 390, 260, 240, 240);
    benchmark::DoNotOptimize(layout.places.data());
  }
  state.SetComplexityN(static_cast<int64_t>(n));
}
BENCHMARK(BM_PieLabelLayout)->Arg(60)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
