// Speed of date categories: reading n ISO names into a date axis, and planning its labels on
// an 800-pixel axis. Both are linear: a million dates should take milliseconds, and the
// plan's share should not grow with the labels a fine step would have had.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "axes/VRXCategoryDates.h"
#include "control/VRXChart.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValuesBase.h"
#include "data/VRXChartValuesCollection.h"

namespace {

namespace chr = std::chrono;

// Days from 1 January 1900, or hours from its midnight: "YYYY-MM-DD" / "YYYY-MM-DDThh:00".
std::vector<std::string> Names(int n, bool hourly) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(n));
  const chr::sys_days start = chr::year(1900) / 1 / 1;
  for (int i = 0; i < n; ++i) {
    const chr::year_month_day d(start + chr::days(hourly ? i / 24 : i));
    char buf[24];
    if (hourly) {
      std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:00", static_cast<int>(d.year()),
                    static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()), i % 24);
    } else {
      std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                    static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    }
    names.emplace_back(buf);
  }
  return names;
}

int SixPerChar(const std::string& s) { return static_cast<int>(s.size()) * 6; }

void BM_CategoryDatesRead(benchmark::State& state) {
  const std::vector<std::string> names = Names(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(vrx::ReadCategoryDates(names));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CategoryDatesRead)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"n", "hourly"})
    ->Unit(benchmark::kMillisecond);

void BM_CategoryDatesPlan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto dates = vrx::ReadCategoryDates(Names(n, state.range(1) != 0));
  const double pitch = 800.0 / n;
  for (auto _ : state) benchmark::DoNotOptimize(vrx::PlanDateLabels(*dates, pitch, SixPerChar));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CategoryDatesPlan)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"n", "hourly"})
    ->Unit(benchmark::kMillisecond);

// What a frame would call: the names read from the chart's data table, then the plan.
void BM_CategoryDatesFromTable(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto chart = std::make_unique<vrx::TVRXChart>(nullptr);
  auto* series = new vrx::TVRXChartSeries(chart.get());
  vrx::TVRXChartValuesColl* lists = series->ChartValuesCollection();
  vrx::TVRXChartValuesBase* values = lists->ValuesByName("X Values");
  vrx::TVRXChartValuesBase* labels = lists->ValuesByName("X Labels");
  const std::vector<std::string> names = Names(n, false);
  for (int i = n - 1; i >= 0; --i) {
    values->SetValues(i, vrx::Variant(i % 97));
    labels->SetValues(i, vrx::Variant(names[static_cast<size_t>(i)]));
  }
  chart->SeriesObjects()->Add()->SetSeries(series);
  const double pitch = 800.0 / n;
  for (auto _ : state) benchmark::DoNotOptimize(vrx::PlanDateCategories(*chart->Data(), pitch, SixPerChar));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CategoryDatesFromTable)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
