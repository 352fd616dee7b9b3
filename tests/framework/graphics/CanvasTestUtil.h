#pragma once
// Pixel pictures for canvas tests: a bitmap as rows of characters, one per pixel.
#include <string>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx::test {

// '.' white, '#' black, 'r' red, 'b' blue, 'g' lime, '?' anything else.
inline char PixelChar(TColor c) {
  switch (c) {
    case clWhite: return '.';
    case clBlack: return '#';
    case clRed: return 'r';
    case clBlue: return 'b';
    case clLime: return 'g';
    default: return '?';
  }
}

inline std::vector<std::string> Art(TBitmap& bmp) {
  std::vector<std::string> rows;
  for (int y = 0; y < bmp.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bmp.Width(); ++x) row += PixelChar(bmp.Canvas()->Pixel(x, y));
    rows.push_back(row);
  }
  return rows;
}

// A white bitmap with a black one-pixel pen and a clear brush.
inline TBitmap WhiteBitmap(int w, int h, TPixelFormat pf = pf24bit) {
  TBitmap bmp(w, h, pf);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, w, h));
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetColor(clBlack);
  return bmp;
}

inline int CountColor(TBitmap& bmp, TColor color) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) n += bmp.Canvas()->Pixel(x, y) == color;
  return n;
}

}  // namespace vrx::test
