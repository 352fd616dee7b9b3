// Text: font discovery (fontconfig + FreeType start-up), measuring and rasterizing 10-character
// strings with the glyph caches warm. TextOut through the canvas is in bench_canvas.cpp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "framework/graphics/Font.h"
#include "framework/graphics/FontEngine_p.h"

namespace {

// The font engine keeps fontconfig's answers in the user's face cache, and this file asks for
// thousands of made-up families: the benchmarks get a face cache of their own in a temporary
// folder, removed at exit. The engine reads the variable at its first font look-up, so it is
// set before main, ahead of any benchmark. A cache the caller chose (VRX_FONT_CACHE set, also
// empty for none) is left alone.
struct PrivateFaceCache {
  PrivateFaceCache() {
    if (std::getenv("VRX_FONT_CACHE") != nullptr) return;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vrx-bench-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
      ::setenv("VRX_FONT_CACHE", "", 1);  // no folder: no cache rather than the user's
      return;
    }
    folder = pattern;
    ::setenv("VRX_FONT_CACHE", (std::filesystem::path(folder) / "faces").c_str(), 1);
  }
  ~PrivateFaceCache() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};
const PrivateFaceCache privateFaceCache;

std::vector<std::string> TenCharStrings(int n) {
  std::vector<std::string> s;
  s.reserve(n);
  for (int i = 0; i < n; ++i) {
    std::string t = "Val " + std::to_string(100000 + i * 7919 % 900000);
    s.push_back(t.substr(0, 10));
  }
  return s;
}

// The first font use of the process: FcInit, the fontconfig matches of "Tahoma" and its
// fallback, opening the face and creating the size. Runs once, before anything else in this
// file touches a font, so it sees the cold path.
void BM_FontDiscoveryFirstUse(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    vrx::TFont f;
    benchmark::DoNotOptimize(f.TextWidth("x"));
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_FontDiscoveryFirstUse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One fontconfig look-up of a family never asked for before (plus its fallback match); each
// is written into the benchmarks' own face cache (PrivateFaceCache), never the user's.
void BM_FontMatchNewFamily(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    const std::string name = "Bench Family " + std::to_string(n++);
    benchmark::DoNotOptimize(vrx::fontengine::FindFace(name, false, false, false).face);
  }
}
BENCHMARK(BM_FontMatchNewFamily)->Unit(benchmark::kMicrosecond);

void BM_TextWidth10Chars(benchmark::State& state) {
  const auto strings = TenCharStrings(1000);
  vrx::TFont f;
  for (auto _ : state)
    for (const auto& s : strings) benchmark::DoNotOptimize(f.TextWidth(s));
  state.counters["ns_per_call"] =
      benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextWidth10Chars);

// 1,000 strings of 10 characters per iteration; arg 0 = mono, 1 = antialiased, 2 = rotated 90.
void BM_Rasterize10Chars(benchmark::State& state) {
  const auto strings = TenCharStrings(1000);
  vrx::TFont f;
  if (state.range(0) == 1) f.SetQuality(vrx::fqAntialiased);
  if (state.range(0) == 2) f.SetEscapement(900);
  for (const auto& s : strings) f.Rasterize(s);  // warm the glyph cache
  for (auto _ : state)
    for (const auto& s : strings) benchmark::DoNotOptimize(f.Rasterize(s).Coverage.data());
  state.counters["ns_per_call"] =
      benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Rasterize10Chars)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
