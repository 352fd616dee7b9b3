// Encoding and decoding an 800 x 600 chart-like picture: a flat background, a framed plot
// with grid lines, bars, two data lines and labels. The PNG variants compare libpng's own
// defaults with the settings TPngImage uses; each reports the file size beside its time.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/imaging/BmpCodec.h"
#include "framework/imaging/JpegCodec.h"
#include "framework/imaging/JpegImage.h"
#include "framework/imaging/PngCodec.h"

namespace {

using namespace vrx;

// Times the PNG, JPEG and BMP encoders and decoders on one synthetic chart picture. The picture is
// drawn once, on the first request, and shared by the benchmarks; each asks for it before its
// loop, so the drawing is not timed. Encoders work on the same view in every pass, while decoders
// first encode one file and then read it back repeatedly. Both end in Report, which turns the byte
// count and the elapsed time into counters.
const TBitmap& ChartPicture() {
  static TBitmap* bmp = [] {
    auto* b = new TBitmap(800, 600, pf24bit);
    TCanvas& c = *b->Canvas();
    // A new bitmap is black, so the page is painted white before anything else.
    c.Brush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, 800, 600));
    c.Brush()->SetColor(static_cast<TColor>(0xF4F0EC));
    c.Pen()->SetColor(clGray);
    c.Rectangle(60, 40, 780, 540);
    c.Pen()->SetColor(clSilver);
    for (int y = 90; y < 540; y += 50) {
      c.MoveTo(61, y);
      c.LineTo(779, y);
    }
    const TColor bars[] = {clNavy, clMaroon, clTeal, clOlive};
    for (int i = 0; i < 12; ++i) {
      c.Brush()->SetColor(bars[i % 4]);
      c.Pen()->SetColor(clBlack);
      // Varies the heights without a random generator: i = 4 gives 60 + 388 % 380 = 68, i = 11
      // gives 367. The remainder stays below 380, so a bar fits the 500-pixel plot.
      const int h = 60 + (i * 97) % 380;
      c.Rectangle(80 + i * 58, 540 - h, 80 + i * 58 + 36, 540);
    }
    c.Pen()->SetWidth(2);
    for (int s = 0; s < 2; ++s) {
      c.Pen()->SetColor(s ? clRed : clGreen);
      c.MoveTo(70, 300 + 40 * s);
      // A step of 23 adds 851 to x * 37, which is 11 modulo 140, so y moves down 11 pixels a step
      // and jumps back up 129 at each wrap.
      for (int x = 70; x < 780; x += 23) c.LineTo(x, 300 + 40 * s + ((x * 37 + s * 11) % 140) - 70);
    }
    c.Pen()->SetWidth(1);
    c.Brush()->SetStyle(bsClear);
    for (int i = 0; i < 12; ++i) {
      // Appended rather than "Q" + ...: GCC 12 warns falsely (-Wrestrict) on that inlined insert.
      std::string label("Q");
      label += std::to_string(i + 1);
      label += " 2024";
      c.TextOut(80 + i * 58, 548, label);
    }
    // Uses the grid's own y values, so each number sits beside its line: y = 90 gives 1350, y =
    // 490 gives 150.
    for (int y = 90; y < 540; y += 50) c.TextOut(12, y - 7, std::to_string((540 - y) * 3));
    c.TextOut(300, 10, "Quarterly revenue by region (million)");
    return b;
  }();
  return *bmp;
}

void Report(benchmark::State& state, size_t bytes) {
  state.counters["bytes"] = static_cast<double>(bytes);
  // The rate counts 480,000 pixels per iteration and kInvert flips it to seconds per pixel: 2.4 ms
  // a pass is 5e-9, which the console prints as 5n.
  state.counters["ns_per_pixel"] =
      benchmark::Counter(800.0 * 600.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PngEncode(benchmark::State& state, imaging::PngEncodeOptions options) {
  const imaging::RasterView view = imaging::ViewOf(ChartPicture());
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file = imaging::EncodePng(view, options);
    bytes = file.size();
    // Keeps the compiler from discarding the result. The vector is freed inside the loop, so that
    // cost is timed too.
    benchmark::DoNotOptimize(file.data());
  }
  Report(state, bytes);
}

imaging::PngEncodeOptions Options(int level, int strategy, int filters, bool palette) {
  imaging::PngEncodeOptions o;
  o.zlibLevel = level;
  o.zlibStrategy = strategy;
  o.filters = filters;
  // The one filter choice goes into both fields, so a variant keeps it whether the picture is
  // written as RGB or as palette indices.
  o.paletteFilters = filters;
  o.palette = palette;
  return o;
}

using F = imaging::PngEncodeOptions;
BENCHMARK_CAPTURE(PngEncode, LibpngDefaults, imaging::PngLibraryDefaults());
BENCHMARK_CAPTURE(PngEncode, TPngImageDefault, imaging::PngEncodeOptions{});
// Writing 8-bit RGB whatever the colour count.
BENCHMARK_CAPTURE(PngEncode, Rgb_Level1_Sub, Options(1, Z_DEFAULT_STRATEGY, F::kSub, false));
BENCHMARK_CAPTURE(PngEncode, Rgb_Level1_None, Options(1, Z_DEFAULT_STRATEGY, F::kNone, false));
BENCHMARK_CAPTURE(PngEncode, Rgb_Level3_Up, Options(3, Z_DEFAULT_STRATEGY, F::kUp, false));
BENCHMARK_CAPTURE(PngEncode, Rgb_Level4_Up, Options(4, Z_DEFAULT_STRATEGY, F::kUp, false));
BENCHMARK_CAPTURE(PngEncode, Rgb_Level6_Up, Options(6, Z_DEFAULT_STRATEGY, F::kUp, false));
// Z_RLE looks only for runs of a repeated byte, so the level matters far less here than in the
// variants above.
BENCHMARK_CAPTURE(PngEncode, Rgb_Rle_Up, Options(1, Z_RLE, F::kUp, false));
// Palette indices when the picture has at most 256 colours.
BENCHMARK_CAPTURE(PngEncode, Palette_Level1_None, Options(1, Z_DEFAULT_STRATEGY, F::kNone, true));
BENCHMARK_CAPTURE(PngEncode, Palette_Level3_None, Options(3, Z_DEFAULT_STRATEGY, F::kNone, true));
BENCHMARK_CAPTURE(PngEncode, Palette_Level3_Up, Options(3, Z_DEFAULT_STRATEGY, F::kUp, true));
BENCHMARK_CAPTURE(PngEncode, Palette_Level6_Up, Options(6, Z_DEFAULT_STRATEGY, F::kUp, true));
BENCHMARK_CAPTURE(PngEncode, Palette_Rle_Up, Options(3, Z_RLE, F::kUp, true));

void PngDecode(benchmark::State& state) {
  const std::vector<uint8_t> file = imaging::EncodePng(imaging::ViewOf(ChartPicture()));
  for (auto _ : state) {
    // A new Raster for each pass, so no pass reuses the pixel buffer of the one before.
    imaging::Raster r;
    imaging::DecodePng(file.data(), file.size(), r);
    benchmark::DoNotOptimize(r.pixels.data());
  }
  Report(state, file.size());
}
BENCHMARK(PngDecode);

void JpegEncode(benchmark::State& state) {
  const imaging::RasterView view = imaging::ViewOf(ChartPicture());
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file = imaging::EncodeJpeg(view, TJPEGImage::kDefaultQuality);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  Report(state, bytes);
}
BENCHMARK(JpegEncode);

void JpegDecode(benchmark::State& state) {
  // Quality is fixed at 90 here, while JpegEncode follows kDefaultQuality: changing that constant
  // moves only the encoder's figures.
  const std::vector<uint8_t> file = imaging::EncodeJpeg(imaging::ViewOf(ChartPicture()), 90);
  for (auto _ : state) {
    imaging::Raster r;
    imaging::DecodeJpeg(file.data(), file.size(), r);
    benchmark::DoNotOptimize(r.pixels.data());
  }
  Report(state, file.size());
}
BENCHMARK(JpegDecode);

void BmpEncode(benchmark::State& state) {
  const imaging::RasterView view = imaging::ViewOf(ChartPicture());
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file = imaging::EncodeBmp(view);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  Report(state, bytes);
}
BENCHMARK(BmpEncode);

void BmpDecode(benchmark::State& state) {
  // The input is whatever EncodeBmp writes, so a change to the encoder's output can shift this
  // timing as well.
  const std::vector<uint8_t> file = imaging::EncodeBmp(imaging::ViewOf(ChartPicture()));
  for (auto _ : state) {
    imaging::Raster r;
    imaging::DecodeBmp(file.data(), file.size(), r);
    benchmark::DoNotOptimize(r.pixels.data());
  }
  Report(state, file.size());
}
BENCHMARK(BmpDecode);

}  // namespace
