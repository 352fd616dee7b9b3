// Charts of 100,000 categories at 800 x 600 through DrawTo (the chart area marked changed
// before each render, so nothing is reused), as a line chart and as a column chart: the
// category labels as they are drawn by default (every one) and thinned (LabelThinning), and
// the category axis's choice alone. Read against BM_MemcpyCanvas800x600.
// The data: one series, 50 + 30 sin(i / 900) + 10 n (31-bit LCG noise, seed 701), named by
// day from 1750-01-01 ("1750-01-01" .. ), as a long daily record would be.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTLine.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"

namespace {

using namespace vrx;

constexpr int kCategories = 100000;

struct Noise {
  uint32_t x;
  double Next() {
    x = static_cast<uint32_t>((1103515245ull * x + 12345ull) & 0x7FFFFFFFull);
    return x / 2147483648.0 - 0.5;
  }
};

// The day `n` days after 1750-01-01 as YYYY-MM-DD (proleptic Gregorian).
std::string DayName(int n) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int y = 1750, m = 0;
  for (;;) {
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int inYear = leap ? 366 : 365;
    if (n < inYear) break;
    n -= inYear;
    ++y;
  }
  for (;; ++m) {
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const int inMonth = kDays[m] + (m == 1 && leap ? 1 : 0);
    if (n < inMonth) break;
    n -= inMonth;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m + 1, n + 1);
  return buf;
}

template <class ChartType>
struct CategoryWorkload {
  TVRXChart chart{nullptr};
  ChartType type{nullptr};
  TBitmap bmp{800, 600};

  explicit CategoryWorkload(bool thinning, TVRXLabelAngle angle = la0) {
    chart.SetBounds(0, 0, 800, 600);
    chart.TitleBox()->SetText("100,000 days");
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    chart.SetChartType(&type);
    chart.ChartArea()->SetShowMarkers(false);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    chart.ChartArea()->XAxis()->SetLabelThinning(thinning);
    chart.ChartArea()->XAxis()->SetLabelAngle(angle);
    type.LabelSettings().SetShow(false);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(kCategories, 1);
    d.SetRowsNames(0, "Level");
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(0);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(static_cast<TColor>(0x3050E0));
    Noise n{701};
    for (int i = 0; i < kCategories; ++i) {
      d.SetTableValue(std::round((50 + 30 * std::sin(i / 900.0) + 10 * n.Next()) * 100) / 100, i, 0);
      d.SetColumnsNames(i, DayName(i));
    }
    chart.DrawTo(*bmp.Canvas());  // warm: fonts and glyphs
  }
  void Render() {
    chart.ChartArea()->SetChanged();
    chart.DrawTo(*bmp.Canvas());
  }
};

template <class ChartType>
void RunCategories(benchmark::State& state, bool thinning, TVRXLabelAngle angle = la0) {
  CategoryWorkload<ChartType> w(thinning, angle);
  for (auto _ : state) {
    w.Render();
    benchmark::DoNotOptimize(w.bmp.ScanLine(0));
  }
  state.counters["categories"] = kCategories;
}

void BM_Line100kCategories(benchmark::State& state) { RunCategories<TVRXChartCTLine>(state, false); }
void BM_Line100kCategoriesThinned(benchmark::State& state) { RunCategories<TVRXChartCTLine>(state, true); }
// As vrxchart labels words: thinned, the turn and a round stride chosen automatically.
void BM_Line100kCategoriesAutomaticTurn(benchmark::State& state) {
  RunCategories<TVRXChartCTLine>(state, true, laAuto);
}
void BM_Column100kCategories(benchmark::State& state) { RunCategories<TVRXChartCTColumn>(state, false); }
void BM_Column100kCategoriesThinned(benchmark::State& state) { RunCategories<TVRXChartCTColumn>(state, true); }

}  // namespace

BENCHMARK(BM_Line100kCategories)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line100kCategoriesThinned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Line100kCategoriesAutomaticTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Column100kCategories)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Column100kCategoriesThinned)->Unit(benchmark::kMillisecond);
