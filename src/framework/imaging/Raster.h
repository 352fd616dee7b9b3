#pragma once
// The codecs' common ground: a plain pixel buffer in the bitmap's byte order (blue, green, red
// and, with four channels, alpha; rows top first), the size limits a decoder applies before it
// allocates, and the glue between these buffers and TBitmap / TStream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/Bitmap.h"

namespace vrx {

class TStream;

namespace imaging {

// Decoded pixels: width x height, 3 (BGR) or 4 (BGRA) bytes a pixel, rows packed, top row first.
struct Raster {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> pixels;

  // Sizes the buffer (zero-filled). The caller has checked the size against its limits.
  void Allocate(int w, int h, int ch);
  size_t Stride() const { return static_cast<size_t>(width) * static_cast<size_t>(channels); }
  uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * Stride(); }
};

// Read-only pixels to encode, in the same byte order, with any row distance.
struct RasterView {
  int width = 0;
  int height = 0;
  int channels = 3;
  const uint8_t* data = nullptr;
  ptrdiff_t stride = 0;

  const uint8_t* Row(int y) const { return data + static_cast<ptrdiff_t>(y) * stride; }
};

RasterView ViewOf(const Raster& raster);
RasterView ViewOf(const TBitmap& bitmap);

// The pixel budget of decoded pictures: the most pixels a picture read from a file, stream or
// form (PNG, JPEG, BMP) may decode to. A small file may claim a huge size (an all-zero PNG of
// 255 KB unpacks to 88 million pixels, 2.4 GB in memory): such a picture is refused before
// anything is allocated for it, with a message naming its size. 64 Mpixel (8192 x 8192) unless
// the application sets another budget, which is held to 1 .. TBitmap::kMaxPixels; it holds for
// every thread.
constexpr int64_t kDefaultPictureBudget = int64_t{1} << 26;
int64_t PictureBudget();
void SetPictureBudget(int64_t pixels);

// Bounds a decoder enforces before allocating: by default the picture budget and the bitmap's
// longest side.
struct DecodeLimits {
  int64_t maxPixels = PictureBudget();
  int maxSide = TBitmap::kMaxSide;
};

// Throws EInvalidGraphic "<format>: <reason>".
[[noreturn]] void Fail(const char* format, const std::string& reason);
// Refuses a side <= 0, a side above the limit or a pixel count above it (EInvalidGraphic;
// the last names the picture's size and the limit).
void CheckDimensions(const char* format, int64_t width, int64_t height, const DecodeLimits& limits);

// Makes `bitmap` a copy of `raster` (pf32bit for four channels, pf24bit for three).
void StoreInto(const Raster& raster, TBitmap& bitmap);

// The bytes from the stream's position to its end (the stream is left at its end).
std::vector<uint8_t> ReadRest(TStream& stream, int64_t& start);
// Puts the stream right after the `consumed` bytes a decoder used, so data following a picture
// inside a larger stream stays readable.
void SeekAfter(TStream& stream, int64_t start, size_t consumed);
void WriteAll(TStream& stream, const std::vector<uint8_t>& bytes);

}  // namespace imaging
}  // namespace vrx
