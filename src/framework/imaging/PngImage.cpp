/*
 * Holds the pixels in a bitmap beside a flag that says whether their fourth byte counts as alpha.
 * Loading sets the flag from the pixel format the codec delivers, drawing picks blending or a
 * plain copy by it, and saving passes it to the encoder. The flag may be off while the bitmap is
 * 32-bit, but turning it on makes the bitmap 32-bit.
 */
#include "framework/imaging/PngImage.h"

#include "framework/graphics/Canvas.h"
#include "framework/imaging/Blend.h"

namespace vrx {

TPngImage::TPngImage() = default;
TPngImage::TPngImage(const TPngImage& other)
    : TGraphic(), bitmap_(other.bitmap_), alpha_(other.alpha_), options_(other.options_) {}
TPngImage& TPngImage::operator=(const TPngImage& other) {
  if (this != &other) {
    bitmap_ = other.bitmap_;
    alpha_ = other.alpha_;
    options_ = other.options_;
    Changed();
  }
  return *this;
}
TPngImage::~TPngImage() = default;

void TPngImage::SetAlphaChannel(bool value) {
  if (value == alpha_) return;
  alpha_ = value;
  // A bitmap that is already 32-bit keeps its fourth bytes, so alpha that was switched off comes
  // back as it was.
  if (alpha_ && bitmap_.PixelFormat() != pf32bit) {
    // Turning alpha on for an opaque image makes every pixel fully opaque.
    bitmap_.SetPixelFormat(pf32bit);
    for (int y = 0; y < bitmap_.Height(); ++y) {
      uint8_t* row = bitmap_.ScanLine(y);
      // Alpha follows the three colour bytes: for x = 2 it is byte 11 of the row.
      for (int x = 0; x < bitmap_.Width(); ++x) row[4 * x + 3] = 255;
    }
  }
  Changed();
}

void TPngImage::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  if (alpha_) {
    imaging::DrawBlended(canvas, rect, bitmap_);
  } else {
    bitmap_.Draw(canvas, rect);
  }
}

void TPngImage::LoadFromStream(TStream& stream) {
  TBitmap loaded;
  imaging::PngCodec::Instance().Read(stream, loaded);
  bitmap_ = loaded;
  // The codec gives four channels exactly when the file has transparency.
  alpha_ = loaded.PixelFormat() == pf32bit;
  Changed();
}

void TPngImage::SaveToStream(TStream& stream) const {
  imaging::EncodeOptions o;
  o.png = options_;
  // The flag overrides the alpha setting in the stored options.
  o.png.alpha = alpha_;
  imaging::PngCodec::Instance().Write(stream, bitmap_, o);
}

void TPngImage::Assign(const TPersistent* source) {
  if (auto* png = dynamic_cast<const TPngImage*>(source)) {
    *this = *png;
    return;
  }
  if (auto* bmp = dynamic_cast<const TBitmap*>(source)) {
    bitmap_ = *bmp;
    alpha_ = false;
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TPngImage::Clone() const { return std::make_unique<TPngImage>(*this); }

void TPngImage::CopyToBitmap(TBitmap& dest) const { dest = bitmap_; }

void TPngImage::AssignTo(TPersistent* dest) const {
  if (auto* bmp = dynamic_cast<TBitmap*>(dest)) {
    CopyToBitmap(*bmp);
    return;
  }
  TGraphic::AssignTo(dest);
}

}  // namespace vrx
