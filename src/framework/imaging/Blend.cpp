#include "framework/imaging/Blend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx::imaging {

void DrawBlended(TCanvas& canvas, const TRect& rect, const TBitmap& source) {
  if (source.Empty() || canvas.Bitmap() == nullptr) return;
  const int64_t dw = static_cast<int64_t>(rect.Right) - rect.Left;
  const int64_t dh = static_cast<int64_t>(rect.Bottom) - rect.Top;
  if (dw <= 0 || dh <= 0) return;
  const TRect visible = IntersectRect(rect, canvas.ClipRect());
  if (visible.IsEmpty()) return;
  const int vw = visible.Width();
  const int vh = visible.Height();

  // Work on a copy of what lies below, then put it back through the canvas so that its clip
  // region decides which pixels change.
  TBitmap under(vw, vh, pf24bit);
  under.Canvas()->CopyFromBitmap(Rect(0, 0, vw, vh), *canvas.Bitmap(), visible);
  const int sw = source.Width();
  const int sh = source.Height();
  const bool hasAlpha = source.PixelFormat() == pf32bit;
  const int sbpp = source.BytesPerPixel();
  std::vector<int> columns(static_cast<size_t>(vw));
  for (int x = 0; x < vw; ++x) {
    columns[static_cast<size_t>(x)] = static_cast<int>((static_cast<int64_t>(visible.Left - rect.Left) + x) * sw / dw);
  }
  for (int y = 0; y < vh; ++y) {
    const int sy = static_cast<int>((static_cast<int64_t>(visible.Top - rect.Top) + y) * sh / dh);
    const uint8_t* src = source.ScanLine(sy);
    uint8_t* dst = under.ScanLine(y);
    for (int x = 0; x < vw; ++x) {
      const uint8_t* s = src + static_cast<ptrdiff_t>(columns[static_cast<size_t>(x)]) * sbpp;
      uint8_t* d = dst + 3 * x;
      const unsigned a = hasAlpha ? s[3] : 255;
      if (a == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      } else if (a != 0) {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
      }
    }
  }
  // `under` already holds the blended result: it replaces what was there whatever the
  // canvas's copy mode (which would otherwise combine it with the destination a second time).
  const TCopyMode mode = canvas.CopyMode();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.CopyFromBitmap(visible, under, Rect(0, 0, vw, vh));
  canvas.SetCopyMode(mode);
}

}  // namespace vrx::imaging
