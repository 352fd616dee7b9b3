#pragma once
// Helpers of the appearance tests: white bitmaps, pixel sets, and an owner that counts the
// notices it gets.
#include <set>
#include <utility>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "support/CountingObserver.h"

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

}  // namespace vrx::test
