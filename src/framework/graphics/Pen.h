#pragma once
// The pen: how lines and outlines are stroked.
#include <cstdint>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Color.h"

namespace vrx {

// Dash patterns of a one-pixel pen, in pixels on/off: dash 18/6, dot 3/3, dash-dot 9/6/3/6,
// dash-dot-dot 9/3/3/3/3/3, alternate 1/1. A wider pen scales the pattern by its width.
// psInsideFrame is solid and keeps wide outlines of closed shapes inside their box;
// psUserStyle draws solid.
enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame,
  psUserStyle,
  psAlternate
};

// How a pen pixel combines with the pixel below (the binary raster operations).
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

// How a canvas strokes lines and outlines: colour, width, style and mode.
class TPen : public TPersistent {
 public:
  TPen() = default;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  // The stored width; a value below 1 is kept but strokes are at least one pixel wide.
  int Width() const { return width_; }
  void SetWidth(int value);
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode value);

  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

}  // namespace vrx
