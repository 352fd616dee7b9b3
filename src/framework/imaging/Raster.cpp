/*
 * Carries pixels between packed rasters, bitmaps and streams, and keeps the size checks and error
 * form for decoding. Views lend existing pixels without copying them, so they must not outlive
 * their source. ReadRest and SeekAfter work as a pair: the start position reported by the first
 * lets the second place the stream just behind the bytes used.
 */
#include "framework/imaging/Raster.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "framework/core/Exceptions.h"

#include "framework/classes/Stream.h"

namespace vrx::imaging {

void Raster::Allocate(int w, int h, int ch) {
  width = w;
  height = h;
  channels = ch;
  // Widening before multiplying matters: 30000 x 30000 x 3 is 2.7 billion, more than a 32-bit int
  // holds. Every byte is reset to zero, also when the raster is reused.
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(ch), 0);
}

RasterView ViewOf(const Raster& raster) {
  return RasterView{raster.width, raster.height, raster.channels, raster.pixels.data(),
                    static_cast<ptrdiff_t>(raster.Stride())};
}

RasterView ViewOf(const TBitmap& bitmap) {
  RasterView v;
  v.width = bitmap.Width();
  v.height = bitmap.Height();
  v.channels = bitmap.BytesPerPixel();
  if (v.width > 0 && v.height > 0) {
    v.data = bitmap.ScanLine(0);
    // The stride is the signed distance between the first two rows, so it is negative if rows are
    // stored bottom-up. A single row has no neighbour to measure against.
    v.stride = v.height > 1 ? bitmap.ScanLine(1) - bitmap.ScanLine(0) : bitmap.Stride();
  }
  return v;
}

void Fail(const char* format, const std::string& reason) {
  throw EInvalidGraphic(std::string(format) + ": " + reason);
}

void CheckDimensions(const char* format, int64_t width, int64_t height, const DecodeLimits& limits) {
  if (width <= 0 || height <= 0) {
    Fail(format, "invalid image size " + std::to_string(width) + " x " + std::to_string(height));
  }
  // The sides are tested first, so the product is only formed from sides within maxSide and cannot
  // overflow 64 bits.
  if (width > limits.maxSide || height > limits.maxSide || width * height > TBitmap::kMaxPixels) {
    Fail(format, "image size " + std::to_string(width) + " x " + std::to_string(height) +
                     " exceeds the bitmap size limit");
  }
  if (width * height > limits.maxPixels) {
    Fail(format, "image size " + std::to_string(width) + " x " + std::to_string(height) + " (" +
                     std::to_string(width * height) + " pixels) exceeds the limit of " +
                     std::to_string(limits.maxPixels) + " pixels for a decoded picture");
  }
}

namespace {
std::atomic<int64_t> pictureBudget{kDefaultPictureBudget};
}  // namespace

int64_t PictureBudget() { return pictureBudget.load(std::memory_order_relaxed); }

void SetPictureBudget(int64_t pixels) {
  // Zero or a negative budget becomes 1. Relaxed order is enough because no other data depends on
  // this value.
  pictureBudget.store(std::clamp<int64_t>(pixels, 1, TBitmap::kMaxPixels), std::memory_order_relaxed);
}

void StoreInto(const Raster& raster, TBitmap& bitmap) {
  bitmap.SetPixelFormat(raster.channels == 4 ? pf32bit : pf24bit);
  bitmap.SetSize(raster.width, raster.height);
  if (raster.width <= 0 || raster.height <= 0) return;
  const size_t bytes = raster.Stride();
  // Rows are copied singly because the bitmap may space or order them differently from the packed
  // raster.
  for (int y = 0; y < raster.height; ++y) std::memcpy(bitmap.ScanLine(y), raster.Row(y), bytes);
}


std::vector<uint8_t> ReadRest(TStream& stream, int64_t& start) {
  start = stream.Position();
  // A position past the end counts as nothing left, giving an empty result.
  int64_t left = std::max<int64_t>(0, stream.Size() - start);
  std::vector<uint8_t> bytes(static_cast<size_t>(left));
  if (left > 0) {
    // Streams that cannot tell their size exactly still give what they have.
    size_t got = stream.Read(bytes.data(), bytes.size());
    bytes.resize(got);
  }
  return bytes;
}

void SeekAfter(TStream& stream, int64_t start, size_t consumed) {
  stream.SetPosition(start + static_cast<int64_t>(consumed));
}

void WriteAll(TStream& stream, const std::vector<uint8_t>& bytes) {
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), bytes.size());
}


}  // namespace vrx::imaging
