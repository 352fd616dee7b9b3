#pragma once
// A chart with series of given values, coloured fills and markers, for the round chart types'
// tests: render a chart type's Draw into a plot bitmap with the chart area as owner, or a
// single DrawPie into a bitmap, and read pixels at angles around a centre.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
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

inline void SavePng(const TBitmap& bmp, const std::string& name) {
  TPngImage png;
  png.Assign(&bmp);
  png.SaveToFile(OutputPath(name));
}

}  // namespace vrx::test
