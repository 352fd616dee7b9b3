// Speed of the chart data table: the highest/lowest scan every drawing pass starts with
// (Refresh), and reading every cell through GetTableValue as the renderers do. Ten series of
// n values each; the per-value time should not grow with n.
#include <benchmark/benchmark.h>

#include <memory>

#include "control/VRXChart.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"

namespace {

constexpr int kSeries = 10;

// A chart (never shown, so writes do not paint) showing ten series of `n` numbers.
struct Table {
  explicit Table(int n) : chart(std::make_unique<vrx::TVRXChart>(nullptr)) {
    for (int s = 0; s < kSeries; ++s) {
      auto* series = new vrx::TVRXChartSeries(chart.get());
      vrx::TVRXChartValuesBase* x = series->ChartValuesCollection()->ValuesByName("X Values");
      x->SetCount(n);
      for (int i = 0; i < n; ++i)
        x->SetValues(i, vrx::Variant(((i * 7919 + s * 104729) % 20011) * 0.25 - 1000.0));
      chart->SeriesObjects()->Add()->SetSeries(series);
    }
  }
  std::unique_ptr<vrx::TVRXChart> chart;
};

Table& TableOf(int n) {
  static Table small(10'000);
  static Table large(100'000);
  return n == 10'000 ? small : large;
}

void PerValue(benchmark::State& state, int64_t values) {
  state.SetItemsProcessed(state.iterations() * values);
  state.counters["per_value"] =
      benchmark::Counter(static_cast<double>(values),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DataRefresh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vrx::TVRXChartData* data = TableOf(n).chart->Data();
  for (auto _ : state) {
    data->Refresh();
    benchmark::DoNotOptimize(data->GetHighestValue());
  }
  PerValue(state, int64_t{kSeries} * n);
}
BENCHMARK(BM_DataRefresh)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_DataReadEveryCell(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vrx::TVRXChartData* data = TableOf(n).chart->Data();
  for (auto _ : state) {
    double sum = 0.0;
    const int rows = data->GetRowCount();
    const int cols = data->GetColCount();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) sum += data->GetTableValue(c, r);
    benchmark::DoNotOptimize(sum);
  }
  PerValue(state, int64_t{kSeries} * n);
}
BENCHMARK(BM_DataReadEveryCell)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
