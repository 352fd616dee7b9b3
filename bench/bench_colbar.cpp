// Column and bar charts at 800 x 600 through DrawTo, with a title, a legend and the default
// frame, the chart area marked changed before each render so that nothing is reused between
// runs; the W1 chart rendered and written as a PNG file; and a fresh W1 chart (made, filled,
// drawn) encoded as a PNG in memory, as one picture of a batch or a program run. Read against
// BM_MemcpyCanvas800x600. The data follow the workload formulas (31-bit LCG noise, one
// generator per series).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTColumn.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/PngCodec.h"
#include "framework/imaging/PngImage.h"
#include "framework/imaging/Raster.h"

namespace {

using namespace vrx;

// x = (1103515245 x + 12345) mod 2^31, mapped to [-0.5, 0.5).
struct Noise {
  uint32_t x;
  double Next() {
    x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
    return x / 2147483648.0 - 0.5;
  }
};

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// W1: 12 months x North, South, East, West: 40 + 25 sin(0.55 i + 1.7 s) + 6 s + 8 n, seed 101 + s.
// W6: P01..P12 x 2022, 2023, 2024: 30 + 18 cos(0.45 i + 2.1 s) + 5 s + 4 n, seed 601 + s.
template <class ChartType>
struct ColBarWorkload {
  TVRXChart chart{nullptr};
  ChartType type{nullptr};
  TBitmap bmp{800, 600};

  explicit ColBarWorkload(bool w6, bool warm = true) {
    chart.SetBounds(0, 0, 800, 600);
    chart.TitleBox()->SetText(w6 ? "W6 bar chart" : "W1 column chart");
    chart.SetChartType(&type);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    // A white page and a solid colour per series (fills draw nothing until given a style).
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    static const TColor kFills[] = {static_cast<TColor>(0x3050E0), static_cast<TColor>(0x20A040),
                                    static_cast<TColor>(0xC06010), static_cast<TColor>(0x808000)};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kRegions[] = {"North", "South", "East", "West"};
    static const char* const kYears[] = {"2022", "2023", "2024"};
    const int series = w6 ? 3 : 4;
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(12, series);
    for (int s = 0; s < series; ++s) {
      d.SetRowsNames(s, w6 ? kYears[s] : kRegions[s]);
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(s);
      entry->Fill()->SetStyle(cbsSolid);
      entry->Fill()->SetSolidColor(kFills[s]);
      Noise n{static_cast<uint32_t>((w6 ? 601 : 101) + s)};
      for (int i = 0; i < 12; ++i) {
        const double v = w6 ? 30 + 18 * std::cos(0.45 * i + 2.1 * s) + 5 * s + 4 * n.Next()
                            : 40 + 25 * std::sin(0.55 * i + 1.7 * s) + 6 * s + 8 * n.Next();
        d.SetTableValue(Round2(v), i, s);
      }
    }
    for (int i = 0; i < 12; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "P%02d", i + 1);
      d.SetColumnsNames(i, w6 ? std::string(name) : std::string(kMonths[i]));
    }
    if (warm) chart.DrawTo(*bmp.Canvas());  // fonts and glyphs
  }
  void Render() {
    chart.ChartArea()->SetChanged();
    chart.DrawTo(*bmp.Canvas());
  }
};

template <class ChartType>
void RunDrawTo(benchmark::State& state, bool w6) {
  ColBarWorkload<ChartType> w(w6);
  for (auto _ : state) {
    w.Render();
    benchmark::DoNotOptimize(w.bmp.ScanLine(0));
  }
}

void BM_ColumnW1_DrawTo(benchmark::State& state) { RunDrawTo<TVRXChartCTColumn>(state, false); }
void BM_BarW6_DrawTo(benchmark::State& state) { RunDrawTo<TVRXChartCTBar>(state, true); }

// Render and write the W1 picture as a PNG file.
void BM_ColumnW1_DrawToPngFile(benchmark::State& state) {
  ColBarWorkload<TVRXChartCTColumn> w(false);
  const std::string file = (std::filesystem::temp_directory_path() / "vrx_bench_w1_column.png").string();
  TPngImage png;
  for (auto _ : state) {
    w.Render();
    png.Assign(&w.bmp);
    png.SaveToFile(file);
  }
  std::error_code ec;
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
  // VRX_BENCH_KEEP=1 leaves the picture in the temporary folder, to look at.
  if (std::getenv("VRX_BENCH_KEEP") == nullptr) std::filesystem::remove(file, ec);
}

// A chart made, filled and drawn for each picture, encoded as a PNG in memory: nothing is kept
// between pictures but what the library keeps per thread (fonts, pixel memory).
void BM_ColumnW1_FreshToPngMemory(benchmark::State& state) {
  auto picture = [] {
    ColBarWorkload<TVRXChartCTColumn> w(false, false);
    w.chart.DrawTo(*w.bmp.Canvas());
    return imaging::EncodePng(imaging::ViewOf(w.bmp));
  };
  size_t bytes = picture().size();  // fonts and glyphs
  for (auto _ : state) {
    std::vector<uint8_t> png = picture();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_ColumnW1_DrawTo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarW6_DrawTo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnW1_DrawToPngFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColumnW1_FreshToPngMemory)->Unit(benchmark::kMillisecond);
