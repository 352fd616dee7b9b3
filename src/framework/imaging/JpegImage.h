#pragma once
// A JPEG picture: the decoded pixels of a JPEG file (24-bit), read and written through the
// JPEG codec (JpegCodec.h) at the compression quality (90 unless set).
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Graphic.h"
#include "framework/imaging/JpegCodec.h"

namespace vrx {

// A JPEG picture, read and written at a compression quality.
class TJPEGImage : public TGraphic {
 public:
  static constexpr int kDefaultQuality = imaging::JpegEncodeOptions::kDefaultQuality;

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
  // A copy keeps the file's bytes too, so it saves them unchanged as the original would.
  std::unique_ptr<TGraphic> Clone() const override;
  // The decoded pixels.
  void CopyToBitmap(TBitmap& dest) const override;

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
