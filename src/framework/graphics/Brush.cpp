/*
 * Keeps a fill colour, a style and an optional pattern bitmap of its own, and reports changes
 * through OnChange. Setting an equal style does nothing, whereas a non-empty pattern is copied and
 * reported each time.
 */
#include "framework/graphics/Brush.h"

#include "framework/graphics/Bitmap.h"

namespace vrx {

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::SetColor(TColor value) {
  // An equal colour still goes through on a clear brush, because the style has to become solid.
  if (color_ == value && style_ != bsClear) return;
  color_ = value;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (style_ == value) return;
  style_ = value;
  Changed();
}

void TBrush::SetBitmap(const TBitmap* value) {
  if (value == nullptr || value->Empty()) {
    if (!bitmap_) return;
    bitmap_.reset();
  } else {
    bitmap_ = std::make_unique<TBitmap>(*value);
  }
  Changed();
}

void TBrush::Assign(const TPersistent* source) {
  if (auto* b = dynamic_cast<const TBrush*>(source)) {
    if (b == this) return;
    color_ = b->color_;
    style_ = b->style_;
    bitmap_ = b->bitmap_ ? std::make_unique<TBitmap>(*b->bitmap_) : nullptr;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace vrx
