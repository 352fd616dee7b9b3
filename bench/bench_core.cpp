// Speed of the core conversions the chart leans on: axis labels (FloatToStr), reading numbers
// back (StrToFloat), and variant arithmetic and comparison on data values.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/core/SysUtils.h"
#include "framework/core/Variant.h"

namespace {

// Times text conversions and variant arithmetic on small fixed inputs. Each benchmark prepares its
// inputs and format settings before the loop, passes results to DoNotOptimize so that the work is
// not dropped, and reports the items handled, which gives a rate per second.
void BM_FloatToStrAxisLabels(benchmark::State& state) {
  std::vector<double> labels;
  for (int k = -50; k <= 50; ++k) labels.push_back(k * 0.1 * 12.5);
  const vrx::TFormatSettings fs;
  for (auto _ : state) {
    for (double v : labels) benchmark::DoNotOptimize(vrx::FloatToStr(v, fs));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(labels.size()));
}
BENCHMARK(BM_FloatToStrAxisLabels);

void BM_FloatToStrFFixed(benchmark::State& state) {
  const vrx::TFormatSettings fs;
  double v = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vrx::FloatToStrF(v, vrx::ffFixed, 15, 2, fs));
    // Moves on so that each pass formats another number: 1234.5678, then 1234.9378.
    v += 0.37;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrFFixed);

void BM_StrToFloat(benchmark::State& state) {
  const vrx::TFormatSettings fs;
  const std::string texts[] = {"12.5", "-1.5E-7", "123456789012345", "0.333333333333333"};
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(vrx::StrToFloat(t, fs));
  }
  // The 4 is the number of texts above and must change with them.
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_StrToFloat);

void BM_VariantSumAndMax(benchmark::State& state) {
  std::vector<vrx::Variant> values;
  for (int i = 0; i < 1000; ++i) {
    if (i % 3 == 0) {
      values.emplace_back(i);
    } else if (i % 3 == 1) {
      values.emplace_back(i * 0.5);
    } else {
      values.emplace_back(vrx::Currency::FromInt64(i));
    }
  }
  for (auto _ : state) {
    // The sum starts as an integer and then meets integers, doubles and currency values in turn,
    // so mixed-type addition and comparison are timed. The best value is replaced 667 times in
    // 1,000, which makes assignment part of the cost too.
    vrx::Variant sum = 0, best = values[0];
    for (const vrx::Variant& v : values) {
      sum += v;
      if (v > best) best = v;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_VariantSumAndMax);

void BM_DateTimeToStr(benchmark::State& state) {
  const vrx::TFormatSettings fs;
  vrx::TDateTime dt = vrx::EncodeDateTime(2020, 12, 31, 13, 5, 7, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(vrx::DateTimeToStr(dt, fs));
    // A thousandth of a day is 86.4 seconds, so the time differs in each pass and the date moves
    // on after some 455 passes.
    dt = dt + 0.001;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DateTimeToStr);

}  // namespace
