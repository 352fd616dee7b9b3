/*
 * Keeps the decoded bitmap beside the compressed bytes it came from, so a picture that is loaded
 * and saved unchanged is written back byte for byte. Loading fills both. A new quality, a new
 * progressive setting or pixels from a bitmap empty the bytes, and the next save then compresses
 * the bitmap with the current settings.
 */
#include "framework/imaging/JpegImage.h"

#include <algorithm>

namespace vrx {

TJPEGImage::TJPEGImage() = default;
TJPEGImage::TJPEGImage(const TJPEGImage& other)
    : TGraphic(), bitmap_(other.bitmap_), data_(other.data_), quality_(other.quality_),
      progressive_(other.progressive_) {}
TJPEGImage& TJPEGImage::operator=(const TJPEGImage& other) {
  if (this != &other) {
    bitmap_ = other.bitmap_;
    data_ = other.data_;
    quality_ = other.quality_;
    progressive_ = other.progressive_;
    Changed();
  }
  return *this;
}
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetCompressionQuality(int value) {
  // Clamping comes before the comparison, so asking for 150 when the quality is already 100
  // changes nothing and keeps the file's bytes.
  value = std::clamp(value, 1, 100);
  if (value == quality_) return;
  quality_ = value;
  data_.clear();
}

void TJPEGImage::SetProgressiveEncoding(bool value) {
  if (value == progressive_) return;
  progressive_ = value;
  data_.clear();
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const {
  if (!Empty()) bitmap_.Draw(canvas, rect);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  // Read here rather than through Codec::Read: the file's bytes are kept.
  int64_t start = 0;
  std::vector<uint8_t> bytes = imaging::ReadRest(stream, start);
  // Decoding goes into a local bitmap, so a file that is refused leaves the previous pixels and
  // bytes in place.
  TBitmap loaded;
  const size_t used = imaging::JpegCodec::Instance().Decode(bytes.data(), bytes.size(), loaded);
  bitmap_ = loaded;
  // Whatever follows the JPEG in the stream is cut off here, so it is not saved as part of the
  // picture.
  bytes.resize(used);
  data_ = std::move(bytes);
  imaging::SeekAfter(stream, start, used);
  Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) const {
  if (!data_.empty()) {
    imaging::WriteAll(stream, data_);
    return;
  }
  imaging::EncodeOptions o;
  o.jpeg.quality = quality_;
  o.jpeg.progressive = progressive_;
  imaging::JpegCodec::Instance().Write(stream, bitmap_, o);
}

void TJPEGImage::Assign(const TPersistent* source) {
  if (auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
    *this = *jpeg;
    return;
  }
  if (auto* bmp = dynamic_cast<const TBitmap*>(source)) {
    bitmap_ = *bmp;
    bitmap_.SetPixelFormat(pf24bit);
    // The old bytes describe the replaced pixels; if they stayed, saving would write the former
    // picture.
    data_.clear();
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const { return std::make_unique<TJPEGImage>(*this); }

void TJPEGImage::CopyToBitmap(TBitmap& dest) const { dest = bitmap_; }

void TJPEGImage::AssignTo(TPersistent* dest) const {
  if (auto* bmp = dynamic_cast<TBitmap*>(dest)) {
    CopyToBitmap(*bmp);
    return;
  }
  TGraphic::AssignTo(dest);
}

}  // namespace vrx
