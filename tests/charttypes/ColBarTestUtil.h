#pragma once
// Fixtures of the column and bar chart tests: a chart with a small data table whose series
// are painted in one solid colour each (fill and outline alike, so a column is one run of one
// colour), and scans of pixel runs along a row or a column of a bitmap.
#include <ostream>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "control/VRXChart.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx::test {

inline constexpr TColor kSeriesColours[] = {static_cast<TColor>(0x3050E0), static_cast<TColor>(0x20A040),
                                            static_cast<TColor>(0xC06010), static_cast<TColor>(0x808000)};

// rows[r][c] is the value of series r in category c.
inline void FillTable(TVRXChart& chart, const std::vector<std::vector<double>>& rows) {
  TVRXChartData* data = chart.Data();
  const int cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  data->SetTableSize(cols, static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c)
      data->SetTableValue(rows[r][c], static_cast<int>(c), static_cast<int>(r));
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(static_cast<int>(r));
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(kSeriesColours[r % 4]);
    entry->Line()->SetColor(kSeriesColours[r % 4]);
    entry->Marker()->SetStyle(cmtNone);
  }
  data->Refresh();
}

// A white bitmap.
inline TBitmap WhiteBitmap(int width, int height) {
  TBitmap b(width, height);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(Rect(0, 0, width, height));
  return b;
}

struct TRun {
  TColor colour;
  int first;
  int last;
  friend bool operator==(const TRun&, const TRun&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TRun& r) {
    return os << "{0x" << std::hex << r.colour << std::dec << ", " << r.first << ".." << r.last << "}";
  }
};

// The runs of colours other than `background` along pixel row y from x0 to x1 (inclusive),
// or along pixel column x from y0 to y1.
inline std::vector<TRun> Runs(TBitmap& b, bool alongRow, int fixed, int from, int to,
                              TColor background = clWhite) {
  std::vector<TRun> runs;
  for (int i = from; i <= to; ++i) {
    const TColor c = alongRow ? b.Canvas()->Pixel(i, fixed) : b.Canvas()->Pixel(fixed, i);
    if (c == background) continue;
    if (!runs.empty() && runs.back().colour == c && runs.back().last == i - 1)
      runs.back().last = i;
    else
      runs.push_back(TRun{c, i, i});
  }
  return runs;
}
inline std::vector<TRun> RowRuns(TBitmap& b, int y, int x0, int x1) { return Runs(b, true, y, x0, x1); }
inline std::vector<TRun> ColumnRuns(TBitmap& b, int x, int y0, int y1) { return Runs(b, false, x, y0, y1); }

inline void SavePng(const TBitmap& b, const std::string& name) {
  TPngImage png;
  png.Assign(&b);
  png.SaveToFile(OutputPath(name));
}

}  // namespace vrx::test
