// Canvas speed, read against BM_MemcpyCanvas800x600 (one memcpy pass over the same area).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace {

using namespace vrx;

// Times single drawing calls on an 800 x 600 bitmap: fills, copies, lines, polygons, ellipses,
// pies and text. Each benchmark sets up its bitmaps, pen, brush and points before the loop, so
// that only the drawing is timed, and ends every pass with ClobberMemory so that the compiler must
// treat the pixel writes as needed. After the loop it hands the work of one pass to PerPixel or
// PerCall, which turn it into a time per unit.
constexpr int kW = 800, kH = 600;

// The rate flag multiplies the pixels of one pass by the iterations and divides by the time;
// kInvert turns that into seconds per pixel. The value is in seconds and printed with an SI
// prefix: 0.24 ms for 480,000 pixels shows as 500p, that is 0.5 ns.
void PerPixel(benchmark::State& state, double pixels) {
  state.counters["ns_per_pixel"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PerCall(benchmark::State& state, double calls) {
  state.counters["ns_per_call"] =
      benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FillRect800x600(benchmark::State& state) {
  TBitmap bmp(kW, kH, static_cast<TPixelFormat>(state.range(0)));
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clRed);
  for (auto _ : state) {
    c->FillRect(Rect(0, 0, kW, kH));
    benchmark::ClobberMemory();
  }
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_FillRect800x600)->Arg(pf24bit)->Arg(pf32bit);

void BM_CopyRect800x600(benchmark::State& state) {
  const auto pf = static_cast<TPixelFormat>(state.range(0));
  // Both bitmaps share the format under test, so no conversion between formats enters the time.
  TBitmap src(kW, kH, pf), dst(kW, kH, pf);
  for (auto _ : state) {
    dst.Canvas()->CopyRect(Rect(0, 0, kW, kH), *src.Canvas(), Rect(0, 0, kW, kH));
    benchmark::ClobberMemory();
  }
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_CopyRect800x600)->Arg(pf24bit)->Arg(pf32bit);

// A copy through a raster operation other than cmSrcCopy (reads the destination too).
void BM_CopyRectSrcInvert800x600(benchmark::State& state) {
  TBitmap src(kW, kH, pf32bit), dst(kW, kH, pf32bit);
  // An exclusive or: a second pass undoes the first, so the destination alternates between two
  // states.
  dst.Canvas()->SetCopyMode(cmSrcInvert);
  for (auto _ : state) {
    dst.Canvas()->CopyRect(Rect(0, 0, kW, kH), *src.Canvas(), Rect(0, 0, kW, kH));
    benchmark::ClobberMemory();
  }
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_CopyRectSrcInvert800x600);

void BM_StretchCopy400x300To800x600(benchmark::State& state) {
  TBitmap src(kW / 2, kH / 2, pf32bit), dst(kW, kH, pf32bit);
  for (auto _ : state) {
    // Doubles both directions, so one source pixel fills four in the destination; the counter
    // divides by destination pixels.
    dst.Canvas()->CopyRect(Rect(0, 0, kW, kH), *src.Canvas(), Rect(0, 0, kW / 2, kH / 2));
    benchmark::ClobberMemory();
  }
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_StretchCopy400x300To800x600);

// 10,000 random lines across the bitmap, pen width from the argument.
void BM_RandomLines(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Pen()->SetWidth(static_cast<int>(state.range(0)));
  std::mt19937 rng(42);
  // One point more than the lines: 10,001 points join into the 10,000 segments given to PerCall.
  std::vector<TPoint> pts(10001);
  for (auto& p : pts) p = Point(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH));
  for (auto _ : state) {
    // Goes back to the first point, so that every pass draws the same segments and none runs on
    // from the last point of the pass before.
    c->MoveTo(pts[0].X, pts[0].Y);
    for (size_t i = 1; i < pts.size(); ++i) c->LineTo(pts[i].X, pts[i].Y);
    benchmark::ClobberMemory();
  }
  PerCall(state, 10000);
}
BENCHMARK(BM_RandomLines)->Arg(1)->Arg(3);

// A 1,000-vertex star polygon over the bitmap (many crossings per row).
void BM_Polygon1000(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlue);
  // Without an outline, the time is that of the fill alone.
  c->Pen()->SetStyle(psClear);
  std::mt19937 rng(7);
  std::vector<TPoint> pts(1000);
  for (auto& p : pts) p = Point(static_cast<int>(rng() % kW), static_cast<int>(rng() % kH));
  for (auto _ : state) {
    c->Polygon(pts);
    benchmark::ClobberMemory();
  }
  PerCall(state, 1);
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_Polygon1000);

// A 1,000-vertex convex polygon (two crossings per row): the usual chart area.
void BM_ConvexPolygon1000(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlue);
  c->Pen()->SetStyle(psClear);
  std::vector<TPoint> pts;
  for (int k = 0; k < 1000; ++k) {
    const double a = k * 2 * 3.141592653589793 / 1000;
    // Radii 390 and 290 about (400, 300) keep the shape 10 pixels inside the bitmap: k = 0 gives
    // (790, 300), k = 250 gives (400, 590).
    pts.push_back(Point(400 + static_cast<int>(390 * std::cos(a)), 300 + static_cast<int>(290 * std::sin(a))));
  }
  for (auto _ : state) {
    c->Polygon(pts);
    benchmark::ClobberMemory();
  }
  PerCall(state, 1);
}
BENCHMARK(BM_ConvexPolygon1000);

void BM_Ellipse800x600(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlue);
  for (auto _ : state) {
    c->Ellipse(0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  // Divides by the whole bounding box, though the ellipse covers only about 79 percent of it (some
  // 377,000 of 480,000 pixels).
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_Ellipse800x600);

// Outlines with a styled pen (argument: width), brush clear: the walk along the outline.
void BM_DashedEllipse800x600(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetStyle(psDash);
  c->Pen()->SetWidth(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    c->Ellipse(0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  PerCall(state, 1);
}
BENCHMARK(BM_DashedEllipse800x600)->Arg(1)->Arg(3);

void BM_Pie800x600(benchmark::State& state) {
  TBitmap bmp(kW, kH, pf32bit);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clBlue);
  for (auto _ : state) {
    // The two radial points are opposite corners of the box, so the cut passes through the centre
    // and the pie is half the ellipse.
    c->Pie(0, 0, kW, kH, kW, 0, 0, kH);
    benchmark::ClobberMemory();
  }
  PerPixel(state, double(kW) * kH);
}
BENCHMARK(BM_Pie800x600);

}  // namespace

#if __has_include("framework/graphics/Font.h")
namespace {
// 1,000 labels of ten characters with the default font, brush clear.
void BM_TextOut10Chars(benchmark::State& state) {
  vrx::TBitmap bmp(kW, kH, vrx::pf32bit);
  vrx::TCanvas* c = bmp.Canvas();
  c->Brush()->SetStyle(vrx::bsClear);
  for (auto _ : state) {
    // The remainders spread the labels while keeping x below 720 and y below 580, which leaves 80
    // by 20 pixels for the text: i = 20 lands at (20, 260).
    for (int i = 0; i < 1000; ++i) c->TextOut((i * 37) % (kW - 80), (i * 13) % (kH - 20), "Value 1234");
    benchmark::ClobberMemory();
  }
  PerCall(state, 1000);
}
BENCHMARK(BM_TextOut10Chars);
}  // namespace
#endif
