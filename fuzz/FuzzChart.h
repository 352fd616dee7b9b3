#pragma once
// What the chart targets share: the small table their charts show and a cheap drawing.
#include <cstdlib>
#include <string_view>

#include "ChartInput.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "framework/graphics/Bitmap.h"

namespace vrx::fuzzchart {

// The font engine keeps fontconfig's answers in a face cache on disk, one entry per font name
// asked for; inputs name thousands of fonts that no run asks for again. Off before the first
// text is drawn.
inline const bool kFaceCacheOff = setenv("VRX_FONT_CACHE", "", 1) == 0;

// Three series, negative and empty cells among them: enough for every chart type to draw
// something of each part (columns, piles, slices, labels) and small enough to draw fast.
inline constexpr std::string_view kTableCsv =
    "Month,North,South,West\n"
    "Jan,12,-3,7.5\n"
    "Feb,18,4,\n"
    "Mar,9,11,2\n"
    "Apr,,6,14\n";

// The chart drawn as vrxchart draws a picture, at a size that keeps every input cheap.
inline void Draw(cli::ChartDocument& doc) {
  TBitmap bmp(200, 150);
  doc.chart->ChartArea()->SetChanged();
  doc.chart->DrawTo(*bmp.Canvas());
}

}  // namespace vrx::fuzzchart
