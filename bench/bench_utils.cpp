// The per-pixel drawing routines of the chart: the transparency compositor every chart type
// goes through and the drop shadow of the plot, on an 800 x 600 plot. Read the ns_per_pixel
// counters against BM_MemcpyCanvas800x600 of the same run. The ...Kernels benchmarks force
// each kernel set the processor runs (1 scalar, 2 SSE2, 3 AVX2), for the machines without the
// widest one.
#include <benchmark/benchmark.h>

#include "appearance/VRXChartUtils.h"
#include "appearance/VRXChartUtilsSimd.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"

namespace {

using namespace vrx;

constexpr int kW = 800, kH = 600;

void Fill(TBitmap& b, TColor c) {
  b.Canvas()->Brush()->SetColor(c);
  b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
}

// A column-chart-like rendering on the white and the black work bitmap: about half of the
// pixels belong to the picture.
void Render(TBitmap& white, TBitmap& black) {
  for (TBitmap* b : {&white, &black}) {
    Fill(*b, b == &white ? clWhite : clBlack);
    TCanvas& c = *b->Canvas();
    for (int i = 0; i < 20; ++i) {
      c.Brush()->SetColor(i % 2 ? clRed : clBlue);
      c.FillRect(Rect(i * 40, 600 - 30 * (i % 10 + 1) - 200, i * 40 + 30, 600));
    }
  }
}

void Counters(benchmark::State& state, double pixels) {
  state.counters["ns_per_pixel"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Forces a kernel set while a benchmark runs; false when the processor lacks it.
class KernelSetScope {
 public:
  explicit KernelSetScope(int64_t set) {
    const auto s = static_cast<utils_simd::TKernelSet>(set);
    available_ = utils_simd::KernelSetAvailable(s);
    utils_simd::SetKernelSet(s);
  }
  ~KernelSetScope() { utils_simd::SetKernelSet(utils_simd::ksAutomatic); }
  KernelSetScope(const KernelSetScope&) = delete;
  KernelSetScope& operator=(const KernelSetScope&) = delete;
  bool Available() const { return available_; }

 private:
  bool available_;
};

// An 800 x 600 rendering composited onto a silver plot with a grey shadow of depth 5.
void DrawTransparencyLoop(benchmark::State& state, uint8_t t, uint8_t st) {
  TBitmap dest(kW, kH), white(kW, kH), black(kW, kH);
  Render(white, black);
  Fill(dest, clSilver);
  for (auto _ : state) {
    DrawTransparency(dest, white, black, st != 0, clGray, 5, st, t);
    benchmark::ClobberMemory();
  }
  Counters(state, double{kW} * kH);
}

// Arguments: transparency, shadow transparency (0 = shadow off).
void BM_DrawTransparency800x600(benchmark::State& state) {
  DrawTransparencyLoop(state, static_cast<uint8_t>(state.range(0)), static_cast<uint8_t>(state.range(1)));
}
BENCHMARK(BM_DrawTransparency800x600)->Args({180, 128})->Args({255, 0})->Args({180, 0});

// Arguments: transparency, shadow transparency, kernel set.
void BM_DrawTransparencyKernels800x600(benchmark::State& state) {
  const KernelSetScope kernels(state.range(2));
  if (!kernels.Available()) {
    state.SkipWithError("kernel set not run by this processor");
    return;
  }
  DrawTransparencyLoop(state, static_cast<uint8_t>(state.range(0)), static_cast<uint8_t>(state.range(1)));
}
BENCHMARK(BM_DrawTransparencyKernels800x600)->ArgsProduct({{180, 255}, {128, 0}, {1, 2, 3}});

// The column rendering with a value label in a smoothed font over each column, composited
// with the matte read (argument 1) or by the plain rule (0): what reading the glyph edges
// costs.
void BM_DrawTransparencySmoothText800x600(benchmark::State& state) {
  TBitmap dest(kW, kH), white(kW, kH), black(kW, kH);
  Render(white, black);
  for (TBitmap* b : {&white, &black}) {
    TCanvas& c = *b->Canvas();
    c.Font()->SetQuality(fqAntialiased);
    c.Brush()->SetStyle(bsClear);
    for (int i = 0; i < 20; ++i) c.TextOut(i * 40, 600 - 30 * (i % 10 + 1) - 216, "12.5");
  }
  Fill(dest, clSilver);
  const bool keepCoverage = state.range(0) != 0;
  for (auto _ : state) {
    DrawTransparency(dest, white, black, true, clGray, 5, 128, 180, keepCoverage);
    benchmark::ClobberMemory();
  }
  Counters(state, double{kW} * kH);
}
BENCHMARK(BM_DrawTransparencySmoothText800x600)->Arg(0)->Arg(1);

// The L of a 545 x 345 plot with the deepest shadow: 255 x 345 + 255 x 290 pixels, blended.
void DrawRectangleShadowLoop(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  Fill(bmp, clWhite);
  constexpr int w = 545, h = 345, d = 255;
  for (auto _ : state) {
    DrawRectangleShadow(0, 0, w, h, bmp, clBlack, d, 100, true);
    benchmark::ClobberMemory();
  }
  Counters(state, double{d} * h + double{d} * (w - d));
}

void BM_DrawRectangleShadow800x600(benchmark::State& state) { DrawRectangleShadowLoop(state); }
BENCHMARK(BM_DrawRectangleShadow800x600);

// Argument: kernel set.
void BM_DrawRectangleShadowKernels800x600(benchmark::State& state) {
  const KernelSetScope kernels(state.range(0));
  if (!kernels.Available()) {
    state.SkipWithError("kernel set not run by this processor");
    return;
  }
  DrawRectangleShadowLoop(state);
}
BENCHMARK(BM_DrawRectangleShadowKernels800x600)->DenseRange(1, 3);

}  // namespace
