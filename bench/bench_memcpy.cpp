// The yardstick every drawing benchmark is read against: one memcpy pass over an
// 800 x 600 x 4 canvas.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

static void BM_MemcpyCanvas800x600(benchmark::State& state) {
  const size_t bytes = 800 * 600 * 4;
  std::vector<unsigned char> src(bytes, 7), dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), bytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(800.0 * 600.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MemcpyCanvas800x600);
