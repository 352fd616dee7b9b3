#pragma once
// A chart with series of given values, coloured fills and markers, for the round chart types'
// tests: render a chart type's Draw into a plot bitmap with the chart area as owner, or a
// single DrawPie into a bitmap, and read pixels at angles around a centre. Also random tables
// with slices of a millionth of the whole, and the wedges their slices must keep to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValues.h"
#include "framework/core/Variant.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx::test {

// Fill and marker colours of the rows, in order.
inline constexpr TColor kRowFills[] = {static_cast<TColor>(0x3050E0), static_cast<TColor>(0xD08020),
                                       static_cast<TColor>(0x30B040), static_cast<TColor>(0x20C0E0)};
inline constexpr TColor kRowMarkers[] = {static_cast<TColor>(0x0000FF), static_cast<TColor>(0xFF0000),
                                         static_cast<TColor>(0x00FF00), static_cast<TColor>(0xFF00FF)};
inline constexpr TColor kPlotColor = static_cast<TColor>(0xF0F0F0);

// Values of the rows, by column.
using Rows = std::vector<std::vector<double>>;

// A fill colour for each of up to 100 rows, all apart from one another and from white, black,
// grey, the plot's colour and the markers'.
inline TColor SliceColour(size_t row) {
  const auto r = static_cast<TColor>(16 + 2 * row), g = static_cast<TColor>(220 - 2 * row);
  return r | g << 8 | static_cast<TColor>(100) << 16;
}

struct PieScene {
  TVRXChart chart{nullptr};
  std::vector<std::unique_ptr<TVRXChartSeries>> series;

  // One series per row, values by column; row r takes kRowFills[(r + firstColour) % 4] and
  // kRowMarkers[(r + firstColour) % 4].
  size_t firstColour = 0;
  PieScene() = default;
  explicit PieScene(const std::vector<std::vector<double>>& rows) { Add(rows); }
  void Add(const std::vector<std::vector<double>>& rows) {
    for (const auto& values : rows) {
      auto s = std::make_unique<TVRXChartSeries>(nullptr);
      TVRXChartValuesBase* list = s->ChartValuesCollection()->ValuesByName("X Values");
      for (size_t c = 0; c < values.size(); ++c) list->SetValues(static_cast<int>(c), Variant(values[c]));
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
      entry->SetSeries(s.get());
      const size_t k = (series.size() + firstColour) % 4;
      entry->Fill()->SetStyle(cbsSolid);
      entry->Fill()->SetSolidColor(kRowFills[k]);
      entry->Marker()->SetColor(kRowMarkers[k]);
      series.push_back(std::move(s));
    }
  }
  ~PieScene() {
    chart.SetChartType(nullptr);
    series.clear();
  }
  // Row r takes SliceColour(r) as its fill instead.
  void FillEachRowApart() {
    for (size_t r = 0; r < series.size(); ++r)
      chart.SeriesObjects()->Items(static_cast<int>(r))->Fill()->SetSolidColor(SliceColour(r));
  }
  TVRXChartData* Data() { return chart.Data(); }
  TVRXChartArea* Area() { return chart.ChartArea(); }

  // The chart type's Draw into a plot bitmap filled with kPlotColor.
  TBitmap Render(TVRXChartCTAbstract& type, int w, int h) {
    TBitmap bmp(w, h);
    bmp.Canvas()->Brush()->SetColor(kPlotColor);
    bmp.Canvas()->FillRect(Rect(0, 0, w, h));
    type.DrawOn(&bmp, Rect(0, 0, w, h), Data(), Area());
    return bmp;
  }
};

// A white bitmap for single renderings.
inline TBitmap WhiteBitmap(int w, int h) {
  TBitmap bmp(w, h);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

// The pixel at angle `a` (degrees from straight down, counter-clockwise on screen) and
// distance `d` from (cx, cy).
inline TColor AtAngle(const TBitmap& bmp, double cx, double cy, double a, double d) {
  const double rad = a * std::numbers::pi / 180.0;
  const int x = static_cast<int>(std::floor(cx + std::sin(rad) * d));
  const int y = static_cast<int>(std::floor(cy + std::cos(rad) * d));
  return const_cast<TBitmap&>(bmp).Canvas()->Pixel(x, y);
}

inline int CountColor(const TBitmap& bmp, TColor colour, const TRect& r) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += const_cast<TBitmap&>(bmp).Canvas()->Pixel(x, y) == colour;
  return n;
}

// ---- Thin slices ----

// A random table (values 1 to 100.9 in steps of 0.1, from a fixed seed) of `rows` series and
// `columns` categories, where the rows named in `tiny` hold a millionth of the rest of their
// column instead.
struct ThinTable {
  unsigned seed;
  int rows;
  std::vector<int> tiny;
  int columns = 1;
};

inline Rows ThinRows(const ThinTable& t) {
  std::mt19937 gen(t.seed);
  Rows rows(static_cast<size_t>(t.rows), std::vector<double>(static_cast<size_t>(t.columns)));
  for (auto& row : rows)
    for (double& v : row) v = 1 + static_cast<double>(gen() % 1000) / 10;
  for (size_t c = 0; c < static_cast<size_t>(t.columns); ++c) {
    double rest = 0;
    for (size_t r = 0; r < rows.size(); ++r)
      if (std::find(t.tiny.begin(), t.tiny.end(), static_cast<int>(r)) == t.tiny.end()) rest += rows[r][c];
    for (int r : t.tiny) rows[static_cast<size_t>(r)][c] = rest * 1e-6;
  }
  return rows;
}

// A slice of a disc, or of a ring (inner > 0), about the centre (cx, cy) from angle a1
// through the sweep s (degrees, counter-clockwise on screen from straight down).
struct Wedge {
  double cx, cy, outer, inner, a1, s;

  // Whether the pixel's centre lies in the wedge grown by `grow` pixels all round.
  bool Contains(int x, int y, double grow) const {
    const double px = x + 0.5 - cx, py = y + 0.5 - cy;
    const double d = std::hypot(px, py);
    if (d > outer + grow || (inner > 0 && d < inner - grow)) return false;
    if (s >= 360) return true;
    auto dir = [](double a) {
      const double rad = a * std::numbers::pi / 180;
      return std::pair{std::sin(rad), std::cos(rad)};
    };
    const auto [ux, uy] = dir(a1);
    const auto [vx, vy] = dir(a1 + s);
    // Counter-clockwise on screen (y down) from u to v.
    const double fromStart = uy * px - ux * py, toEnd = py * vx - px * vy;
    if (s <= 180 ? fromStart >= 0 && toEnd >= 0 : fromStart >= 0 || toEnd >= 0) return true;
    auto nearRay = [&](double rx, double ry) {
      const double along = px * rx + py * ry;
      return along <= 0 ? d <= grow : std::abs(px * ry - py * rx) <= grow;
    };
    return nearRay(ux, uy) || nearRay(vx, vy);
  }
  double Area() const { return s / 360 * std::numbers::pi * (outer * outer - inner * inner); }
  // Its two straight edges and its arcs.
  double Boundary() const { return 2 * (outer - inner) + s * std::numbers::pi / 180 * (outer + inner); }
};

// The pixels of each row's colour (SliceColour), and how many of them lie outside every one of
// the row's wedges grown by `grow`.
struct SliceCount {
  std::vector<int> pixels, strays;
};

inline SliceCount CountSlices(const TBitmap& bmp, const std::vector<std::vector<Wedge>>& wedgesByRow,
                              double grow) {
  std::unordered_map<TColor, size_t> rowOf;
  for (size_t r = 0; r < wedgesByRow.size(); ++r) rowOf[SliceColour(r)] = r;
  SliceCount n{std::vector<int>(wedgesByRow.size()), std::vector<int>(wedgesByRow.size())};
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const auto it = rowOf.find(const_cast<TBitmap&>(bmp).Canvas()->Pixel(x, y));
      if (it == rowOf.end()) continue;
      ++n.pixels[it->second];
      const auto& wedges = wedgesByRow[it->second];
      if (std::none_of(wedges.begin(), wedges.end(), [&](const Wedge& w) { return w.Contains(x, y, grow); }))
        ++n.strays[it->second];
    }
  return n;
}

// Each row's colour lies within its wedges, grown by the two-pixel edge; and, unless the shares
// are bounded from above only, it covers them but for a band along their boundary (edges,
// leader lines). A doughnut's leader lines also cross the rings: `leadersCrossRings` widens the
// band by a ring's width per wedge.
inline void ExpectSliceShares(const TBitmap& bmp, const std::vector<std::vector<Wedge>>& wedges,
                              bool atMostShares, bool leadersCrossRings, const char* what) {
  const SliceCount n = CountSlices(bmp, wedges, 2.5);
  for (size_t i = 0; i < wedges.size(); ++i) {
    double area = 0, tolerance = 25;
    for (const Wedge& w : wedges[i]) {
      area += w.Area();
      tolerance += 2 * w.Boundary();
      if (leadersCrossRings) tolerance += static_cast<double>(wedges[i].size()) * (w.outer - w.inner);
    }
    EXPECT_EQ(n.strays[i], 0) << what << " " << i;
    EXPECT_LE(n.pixels[i], area + tolerance) << what << " " << i << " of " << wedges.size();
    if (!atMostShares) {
      EXPECT_GE(n.pixels[i], area - tolerance) << what << " " << i << " of " << wedges.size();
    }
  }
}

inline void SavePng(const TBitmap& bmp, const std::string& name) {
  TPngImage png;
  png.Assign(&bmp);
  png.SaveToFile(OutputPath(name));
}

}  // namespace vrx::test
