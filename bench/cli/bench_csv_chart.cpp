// From CSV text in memory to a chart ready to draw, as `vrxchart render` does before it draws:
// parsing, building the series (a series a column; for pies a series a row) and the data
// table's first scan. 10 series of n rows, and a pie table of n rows. The memcpy pass of the
// same run is the yardstick (bench_memcpy.cpp is built into this program too).
#include <benchmark/benchmark.h>

#include <string>

#include "ChartInput.h"
#include "ChartTable.h"
#include "control/VRXChart.h"
#include "data/VRXChartData.h"

namespace {

using namespace vrx;

// A header, then `rows` rows of a category and `series` numbers; every seventh cell of the
// second column is empty, so that both kinds of cell are read.
std::string CsvText(int series, int rows) {
  std::string text = "Month";
  for (int s = 0; s < series; ++s) text += ",Series " + std::to_string(s + 1);
  text += '\n';
  for (int r = 0; r < rows; ++r) {
    text += "Category " + std::to_string(r + 1);
    for (int s = 0; s < series; ++s) {
      text += ',';
      if (s == 1 && r % 7 == 3) continue;
      text += std::to_string(((r * 7919 + s * 104729) % 20011) * 0.25 - 1000.0);
    }
    text += '\n';
  }
  return text;
}

void ChartReady(benchmark::State& state, int series, cli::TableLayout layout) {
  const int rows = static_cast<int>(state.range(0));
  const std::string text = CsvText(series, rows);
  for (auto _ : state) {
    cli::ChartDocument doc = cli::BuildChart(cli::ParseCsv(text, "bench.csv"), layout);
    doc.chart->Data()->Refresh();
    benchmark::DoNotOptimize(doc.chart);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{series} * rows);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// Ten series of n rows: a series a column.
void BM_CsvToChart10Series(benchmark::State& state) { ChartReady(state, 10, cli::TableLayout::seriesPerColumn); }
BENCHMARK(BM_CsvToChart10Series)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A pie's table of n rows: a series (a component) a row.
void BM_CsvToPieChart(benchmark::State& state) { ChartReady(state, 1, cli::TableLayout::seriesPerRow); }
BENCHMARK(BM_CsvToPieChart)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The parse alone, for the share the chart's build takes.
void BM_CsvParseOnly10Series(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string text = CsvText(10, rows);
  for (auto _ : state) benchmark::DoNotOptimize(cli::ParseCsv(text, "bench.csv").RowCount());
  state.SetItemsProcessed(state.iterations() * int64_t{10} * rows);
}
BENCHMARK(BM_CsvParseOnly10Series)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
