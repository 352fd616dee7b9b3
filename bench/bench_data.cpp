// Speed of the chart data table: building it (cell by cell through SetTableValue or the
// lists' per-value setter, and row by row through SetRowValues), the highest/lowest scan every drawing pass starts with (Refresh), reading every
// cell through GetTableValue as the renderers do, and the scale break's scan of every cell.
// Ten series of n values each; the per-value time should not grow with n.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "axes/VRXChartScaleBreak.h"

#include "control/VRXChart.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartSource.h"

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

// The cell at series s, index i of the build benchmarks.
double BuildCell(int s, int i) { return ((i * 7919 + s * 104729) % 20011) * 0.25 - 1000.0; }

std::vector<double> BuildCells(int n) {
  std::vector<double> cells(static_cast<size_t>(kSeries) * n);
  for (int s = 0; s < kSeries; ++s)
    for (int i = 0; i < n; ++i) cells[static_cast<size_t>(s) * n + i] = BuildCell(s, i);
  return cells;
}

// A chart (never shown) whose table of ten series of n numbers is filled by `fill`.
template <class Fill>
std::unique_ptr<vrx::TVRXChart> BuildTable(int n, const std::vector<double>& cells, const Fill& fill) {
  auto chart = std::make_unique<vrx::TVRXChart>(nullptr);
  vrx::TVRXChartData& d = *chart->Data();
  d.SetTableSize(n, kSeries);
  fill(d, n, cells);
  return chart;
}

// Heap bytes in use, from the allocator.
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Times `fill` building the table from nothing (chart, SetTableSize, values) and reports the
// time per cell and, from one more untimed build, the heap bytes the table holds per point.
// The first touch of the fresh memory is part of the time, so the figure moves with what the
// allocator has kept from the runs before (BM_DataSetTableValue and BM_DataSetRowValues time
// the writes alone).
template <class Fill>
void BuildBenchmark(benchmark::State& state, const Fill& fill) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> cells = BuildCells(n);
  for (auto _ : state) {
    auto chart = BuildTable(n, cells, fill);
    benchmark::DoNotOptimize(chart.get());
  }
  PerValue(state, int64_t{kSeries} * n);
  const size_t before = HeapInUse();
  auto chart = BuildTable(n, cells, fill);
  const size_t after = HeapInUse();
  state.counters["bytes_per_point"] =
      static_cast<double>(after > before ? after - before : 0) / (static_cast<double>(kSeries) * n);
  // Every cell landed.
  if (chart->Data()->GetTableValue(n - 1, kSeries - 1) != BuildCell(kSeries - 1, n - 1))
    state.SkipWithError("the table does not hold the cells written");
}

void BM_DataBuildCellByCell(benchmark::State& state) {
  BuildBenchmark(state, [](vrx::TVRXChartData& d, int n, const std::vector<double>& cells) {
    for (int s = 0; s < kSeries; ++s)
      for (int i = 0; i < n; ++i) d.SetTableValue(cells[static_cast<size_t>(s) * n + i], i, s);
  });
}
BENCHMARK(BM_DataBuildCellByCell)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// SetTableValue alone: every cell of a built table written again, each write with its
// notices (the series' charts and the chart hear of it).
void BM_DataSetTableValue(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> cells = BuildCells(n);
  auto chart = BuildTable(n, cells, [](vrx::TVRXChartData&, int, const std::vector<double>&) {});
  vrx::TVRXChartData& d = *chart->Data();
  for (auto _ : state) {
    for (int s = 0; s < kSeries; ++s)
      for (int i = 0; i < n; ++i) d.SetTableValue(cells[static_cast<size_t>(s) * n + i], i, s);
    benchmark::ClobberMemory();
  }
  PerValue(state, int64_t{kSeries} * n);
}
BENCHMARK(BM_DataSetTableValue)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The lists written value by value as variants, as a program filling its series does.
void BM_DataBuildListCellByCell(benchmark::State& state) {
  BuildBenchmark(state, [](vrx::TVRXChartData& d, int n, const std::vector<double>& cells) {
    for (int s = 0; s < kSeries; ++s) {
      vrx::TVRXChartValuesBase* x =
          d.SeriesColl()->Items(s)->Series()->ChartValuesCollection()->ValuesByName(vrx::kXValuesName);
      for (int i = 0; i < n; ++i) x->SetValues(i, vrx::Variant(cells[static_cast<size_t>(s) * n + i]));
    }
  });
}
BENCHMARK(BM_DataBuildListCellByCell)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Whole rows at once: the table's SetRowValues, one repaint per row.
void BM_DataBuildBulk(benchmark::State& state) {
  BuildBenchmark(state, [](vrx::TVRXChartData& d, int n, const std::vector<double>& cells) {
    for (int s = 0; s < kSeries; ++s)
      d.SetRowValues(s, std::span<const double>(cells.data() + static_cast<size_t>(s) * n, static_cast<size_t>(n)));
  });
}
BENCHMARK(BM_DataBuildBulk)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The row write alone, on a built table.
void BM_DataSetRowValues(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> cells = BuildCells(n);
  auto chart = BuildTable(n, cells, [](vrx::TVRXChartData&, int, const std::vector<double>&) {});
  vrx::TVRXChartData& d = *chart->Data();
  for (auto _ : state) {
    for (int s = 0; s < kSeries; ++s)
      d.SetRowValues(s, std::span<const double>(cells.data() + static_cast<size_t>(s) * n, static_cast<size_t>(n)));
    benchmark::ClobberMemory();
  }
  PerValue(state, int64_t{kSeries} * n);
}
BENCHMARK(BM_DataSetRowValues)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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

// The scale break's look at the data every render of a chart makes: every cell read, sorted
// and scanned for gaps. Ten series of n values in the shape of the large line workload (a
// slow wave per series, 4-decimal noise). Scan alone works on a copy of the cells; the full
// one reads them from the table as the chart area's call does.
std::vector<double> WaveCells(int n) {
  std::vector<double> cells;
  cells.reserve(static_cast<size_t>(kSeries) * n);
  for (int s = 0; s < kSeries; ++s) {
    uint32_t x = 301u + static_cast<uint32_t>(s);
    for (int i = 0; i < n; ++i) {
      x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
      const double noise = x / 2147483648.0 - 0.5;
      const double v = (10 + s) * std::sin(2 * M_PI * i * (s + 1) / 25000.0) + 12 * s + 4 * noise;
      cells.push_back(std::round(v * 1e4) / 1e4);
    }
  }
  return cells;
}

void BM_ScaleBreakScanOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<double> cells = WaveCells(n);
  std::vector<double> work;
  for (auto _ : state) {
    work = cells;
    benchmark::DoNotOptimize(vrx::VRXScanScaleBreakGaps(work));
  }
  PerValue(state, int64_t{kSeries} * n);
}
BENCHMARK(BM_ScaleBreakScanOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ScaleBreakProcessAutoAppearance(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  vrx::TVRXChart chart(nullptr);
  vrx::TVRXChartData& d = *chart.Data();
  d.SetTableSize(n, kSeries);
  const std::vector<double> cells = WaveCells(n);
  for (int s = 0; s < kSeries; ++s)
    for (int i = 0; i < n; ++i) d.SetTableValue(cells[static_cast<size_t>(s) * n + i], i, s);
  vrx::TVRXChartScaleBreak sb(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(sb.ProcessAutoAppearance(&d));
  PerValue(state, int64_t{kSeries} * n);
}
BENCHMARK(BM_ScaleBreakProcessAutoAppearance)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
