#pragma once
// A chart with a data table for the area-chart tests, and a white 400 x 300 bitmap on which
// the area routines draw over a plot from (40, 50) to (340, 250): W = 300, height 200.
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValuesBase.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx::test {

inline constexpr TColor kOutline = 0x00A000;  // every series' line
inline const std::vector<TColor> kFills = {clRed,  clBlue,  clYellow, clAqua,   clFuchsia,
                                           clTeal, clOlive, clPurple, clSilver, clMaroon};

struct AreaScene {
  static constexpr int kLeft = 40, kRight = 340, kTop = 50, kBottom = 250;

  TVRXChart chart{nullptr};
  TBitmap bmp{400, 300};

  // rows[r][c]: the value of category c of series r; series r is named S<r>, filled with
  // kFills[r] and outlined in kOutline.
  void Table(const std::vector<std::vector<double>>& rows) {
    const int cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    chart.Data()->SetTableSize(cols, static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
      TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(static_cast<int>(r));
      entry->Fill()->SetSolidColor(kFills[r % kFills.size()]);
      entry->Line()->SetColor(kOutline);
      chart.Data()->SetRowsNames(static_cast<int>(r), "S" + std::to_string(r));
      for (size_t c = 0; c < rows[r].size(); ++c)
        chart.Data()->SetTableValue(rows[r][c], static_cast<int>(c), static_cast<int>(r));
    }
  }
  // Writes the value into the series' list as it stands (SetTableValue would store the
  // empty-cell marker as 0).
  void RawCell(int col, int row, const Variant& v) {
    TVRXCustomChartSeries* series = chart.SeriesObjects()->Items(row)->Series();
    TVRXChartValuesColl* coll = series->ChartValuesCollection();
    for (int i = 0; i < coll->Count(); ++i) {
      TVRXChartValuesBase* list = coll->Items(i)->ChartValues();
      if (list != nullptr && list->GetName() == "X Values") list->SetValues(col, v);
    }
  }
  TVRXChartYAxis* Axis() { return chart.ChartArea()->YAxis(); }
  void Scale(double min, double max, double step = 10) {
    Axis()->SetAutoScale(false);
    Axis()->SetMinValue(Variant(min));
    Axis()->SetMaxValue(Variant(max));
    Axis()->SetMajorStep(Variant(step));
  }
  void Clear(TBitmap& b) {
    b.Canvas()->Pen()->SetStyle(psClear);
    b.Canvas()->Brush()->SetStyle(bsSolid);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
  }
  void Areas(TVRXChartCTArea2D& type, bool stacked) {
    Clear(bmp);
    if (stacked) {
      type.DrawAreaLinesStacked(*bmp.Canvas(), chart.Data(), kLeft, kRight, kTop, kBottom, TVRXValueScale(*Axis()), true);
    } else {
      type.DrawAreaLines(*bmp.Canvas(), chart.Data(), kLeft, kRight, kTop, kBottom, TVRXValueScale(*Axis()), true);
    }
  }
  TColor At(int x, int y) { return bmp.Canvas()->Pixel(x, y); }
};

// Pixels of colour c in the bitmap.
inline int CountColour(TBitmap& b, TColor c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Canvas()->Pixel(x, y) == c) ++n;
  return n;
}

// Number of pixels that differ between two bitmaps of one size.
inline int DifferingPixels(TBitmap& a, TBitmap& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y)) ++n;
  return n;
}

inline void SavePng(const TBitmap& bmp, const std::string& name) {
  TPngImage png;
  png.Assign(&bmp);
  png.SaveToFile(OutputPath(name));
}

}  // namespace vrx::test
