#pragma once
// The brush: how areas are filled.
#include <cstdint>
#include <memory>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Color.h"

namespace vrx {

class TBitmap;

// Hatch styles are 8 x 8 patterns aligned to the canvas origin, drawn in the brush colour
// on a transparent background (the pixels between the hatch lines are left as they are).
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

// How a canvas fills areas: colour and style.
class TBrush : public TPersistent {
 public:
  TBrush();
  ~TBrush() override;
  TBrush(const TBrush&) = delete;
  TBrush& operator=(const TBrush&) = delete;

  TColor Color() const { return color_; }
  // Setting a colour on a clear brush makes it solid, as the framework does.
  void SetColor(TColor value);
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle value);
  // A pattern bitmap tiled from the canvas origin; it takes the place of colour and style
  // (a copy is kept). nullptr removes it.
  TBitmap* Bitmap() const { return bitmap_.get(); }
  void SetBitmap(const TBitmap* value);

  void Assign(const TPersistent* source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
  std::unique_ptr<TBitmap> bitmap_;
};

}  // namespace vrx
