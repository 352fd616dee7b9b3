#pragma once
// A PNG picture: the pixels of a PNG file (with their alpha, when the file has transparency),
// read and written through the PNG codec (PngCodec.h).
#include <memory>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Graphic.h"
#include "framework/imaging/PngCodec.h"

namespace vrx {

// A PNG picture, read and written with its transparency.
class TPngImage : public TGraphic {
 public:
  TPngImage();
  TPngImage(const TPngImage& other);
  TPngImage& operator=(const TPngImage& other);
  ~TPngImage() override;

  int Width() const override { return bitmap_.Width(); }
  int Height() const override { return bitmap_.Height(); }
  // Opaque images are copied onto the canvas; with the alpha channel on, pixels are blended
  // over what the canvas shows (straight alpha).
  void Draw(TCanvas& canvas, const TRect& rect) const override;

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

  // From a TPngImage (a copy) or a TBitmap (its pixels; a 32-bit bitmap keeps its alpha bytes,
  // but they are written only with the alpha channel on).
  void Assign(const TPersistent* source) override;
  std::unique_ptr<TGraphic> Clone() const override;
  // The pixels as they are (pf32bit holding the alpha, when there is an alpha channel).
  void CopyToBitmap(TBitmap& dest) const override;

  // The pixels: pf32bit when the image has an alpha channel or came from a 32-bit bitmap.
  const TBitmap& Bitmap() const { return bitmap_; }
  // True after loading a file with transparency; when true, saving writes RGBA.
  bool AlphaChannel() const { return alpha_; }
  void SetAlphaChannel(bool value);

  const imaging::PngEncodeOptions& EncodeOptions() const { return options_; }
  void SetEncodeOptions(const imaging::PngEncodeOptions& value) { options_ = value; }

 protected:
  // Into a TBitmap: the pixels as they are.
  void AssignTo(TPersistent* dest) const override;

 private:
  TBitmap bitmap_;
  bool alpha_ = false;
  imaging::PngEncodeOptions options_;
};

}  // namespace vrx
