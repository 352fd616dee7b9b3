// Charts per second for a batch of 500 small independent charts (320 x 240 columns: 3 series of
// 6 categories, a title, a legend), each made, drawn and encoded as a PNG in memory, as
// `vrxchart render` does with several inputs: on one thread, and on one thread per core. The
// pictures' hash is reported beside the rate: it is the same for every number of threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTColumn.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngCodec.h"
#include "framework/imaging/Raster.h"

namespace {

using namespace vrx;

constexpr int kCharts = 500;

// Chart i of the batch, made, drawn and encoded; the hash of its PNG bytes (FNV-1a).
uint64_t DrawChart(int i) {
  TVRXChart chart(nullptr);
  TVRXChartCTColumn column(nullptr);
  chart.TitleBox()->SetText("Batch chart " + std::to_string(i));
  chart.SetChartType(&column);
  chart.ChartArea()->YAxis()->SetAutoScale(true);
  chart.Background()->SetStyle(cbsSolid);
  chart.Background()->SetSolidColor(clWhite);
  static const TColor kFills[] = {static_cast<TColor>(0x3050E0), static_cast<TColor>(0x20A040),
                                  static_cast<TColor>(0xC06010)};
  static const char* const kNames[] = {"North", "South", "West"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  TVRXChartData& d = *chart.Data();
  d.SetTableSize(6, 3);
  for (int s = 0; s < 3; ++s) {
    d.SetRowsNames(s, kNames[s]);
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(s);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(kFills[s]);
    for (int c = 0; c < 6; ++c)
      d.SetTableValue(std::round(400 + 250 * std::sin(0.7 * c + 1.3 * s + 0.01 * i)) / 10, c, s);
  }
  for (int c = 0; c < 6; ++c) d.SetColumnsNames(c, kMonths[c]);
  TBitmap bmp(320, 240);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, 320, 240));
  chart.DrawTo(*bmp.Canvas());
  const std::vector<uint8_t> png = imaging::EncodePng(imaging::ViewOf(bmp));
  uint64_t h = 1469598103934665603ull;
  for (const uint8_t b : png) h = (h ^ b) * 1099511628211ull;
  return h;
}

// The batch on `threads` threads; each takes the next chart. One thread is a thread of its own
// too, not the calling one: the main thread's heap gives memory back and faults it in again
// where the others' keep it, which would tell the heaps apart rather than the threads.
uint64_t DrawBatch(int threads) {
  std::atomic<int> next{0};
  std::vector<uint64_t> hashes(kCharts);
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < kCharts;) hashes[i] = DrawChart(i);
  };
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  uint64_t all = 0;
  for (int i = 0; i < kCharts; ++i) all = all * 31 + hashes[i];
  return all;
}

// Arg: threads (0: one per core).
void BM_BatchCharts(benchmark::State& state) {
  const int threads =
      state.range(0) > 0 ? static_cast<int>(state.range(0))
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  DrawBatch(threads);  // warm: each thread's fonts and glyphs
  uint64_t hash = 0;
  for (auto _ : state) hash = DrawBatch(threads);
  state.counters["threads"] = threads;
  state.counters["charts_per_s"] = benchmark::Counter(kCharts, benchmark::Counter::kIsIterationInvariantRate);
  // 48 bits of the pictures' hash: a double holds them exactly.
  state.counters["picture_hash"] = static_cast<double>(hash >> 16);
}
BENCHMARK(BM_BatchCharts)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
