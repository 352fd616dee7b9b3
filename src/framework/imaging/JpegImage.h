#pragma once
// JPEG pictures on libjpeg-turbo: baseline and progressive files of grey, colour and CMYK are
// read into a 24-bit bitmap; pictures are written as baseline colour JPEG at the compression
// quality (90 unless set).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Graphic.h"
#include "framework/imaging/Raster.h"

namespace vrx {

namespace imaging {

// Decodes a JPEG held in memory into `out` (3 channels). Returns the bytes the file occupies.
// Throws EInvalidGraphic "JPEG: <libjpeg's message>"; data the library would only warn about
// (a truncated or corrupt scan) is refused as well.
size_t DecodeJpeg(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits = {});
// Encodes at quality 1..100 (clamped); the fourth channel of a 4-channel image is ignored.
std::vector<uint8_t> EncodeJpeg(const RasterView& image, int quality, bool progressive = false);

}  // namespace imaging

class TJPEGImage : public TGraphic {
 public:
  static constexpr int kDefaultQuality = 90;

  TJPEGImage();
  TJPEGImage(const TJPEGImage& other);
  TJPEGImage& operator=(const TJPEGImage& other);
  ~TJPEGImage() override;

  int Width() const override { return bitmap_.Width(); }
  int Height() const override { return bitmap_.Height(); }
  void Draw(TCanvas& canvas, const TRect& rect) const override;

  // Loading keeps the file's bytes: saving an image that was not changed writes them again
  // instead of compressing a second time.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

  // From a TJPEGImage (a copy) or a TBitmap (its pixels, compressed when saved).
  void Assign(const TPersistent* source) override;

  // 1..100; values outside are clamped. Changing it makes the next save compress afresh.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);
  bool ProgressiveEncoding() const { return progressive_; }
  void SetProgressiveEncoding(bool value);

  // The decoded pixels (pf24bit).
  const TBitmap& Bitmap() const { return bitmap_; }

 protected:
  // Into a TBitmap: the decoded pixels.
  void AssignTo(TPersistent* dest) const override;

 private:
  TBitmap bitmap_;
  std::vector<uint8_t> data_;  // the compressed file, when it matches bitmap_ and the settings
  int quality_ = kDefaultQuality;
  bool progressive_ = false;
};

}  // namespace vrx
