#pragma once
// Helpers of the appearance tests: white bitmaps, pixel sets, and owners that count the
// repaint requests they get.
#include <set>
#include <utility>

#include "control/VRXChart.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx::test {

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

inline TBitmap White(int w, int h, TPixelFormat pf = pf24bit) {
  TBitmap bmp(w, h, pf);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

// Every pixel that is not `background`.
inline PixelSet PixelsNot(TBitmap& bmp, TColor background = clWhite) {
  PixelSet s;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Canvas()->Pixel(x, y) != background) s.insert({x, y});
  return s;
}

inline int CountColorIn(TBitmap& bmp, TColor color) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) n += bmp.Canvas()->Pixel(x, y) == color;
  return n;
}

// A chart base that counts invalidations (what chart objects ask their chart for).
class CountingCustomChart : public TVRXCustomChart {
 public:
  CountingCustomChart() : TVRXCustomChart(nullptr) {}
  void Invalidate() override { ++invalidates; }
  void Repaint() override { ++repaints; }
  int invalidates = 0;
  int repaints = 0;
};

// The chart control itself, counting synchronous repaints.
class CountingChart : public TVRXChart {
 public:
  CountingChart() : TVRXChart(nullptr) {}
  void Repaint() override { ++repaints; }
  int repaints = 0;
};

}  // namespace vrx::test
