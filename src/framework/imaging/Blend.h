#pragma once
// Drawing a picture with straight alpha over what a canvas already shows.
#include "framework/graphics/Types.h"

namespace vrx {

class TBitmap;
class TCanvas;

namespace imaging {

// Stretches `source` (pf32bit, straight alpha; a pf24bit source is opaque) onto `rect` of the
// canvas (nearest pixel), blending each pixel over the canvas by its alpha. Only the part of
// `rect` inside the canvas's clip rectangle is touched; the clip region still applies.
void DrawBlended(TCanvas& canvas, const TRect& rect, const TBitmap& source);

}  // namespace imaging
}  // namespace vrx
