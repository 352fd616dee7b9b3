#pragma once
// A bitmap in memory: rows of blue, green, red (and, at 32 bits, alpha) bytes, top row first.
// New pixels are zero (black, alpha 0); charts fill explicitly. Pixel memory comes from a small
// pool kept per thread (Bitmap.cpp): a drawing's work bitmaps reuse the buffers of the drawing
// before instead of faulting in fresh pages each time. At 32 bits every pixel the
// canvas paints gets alpha 0 (as drawing on a 32-bit device bitmap does); alpha written
// through ScanLine stays until the pixel is painted. Copies between 32-bit bitmaps keep it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Graphic.h"

namespace vrx {

class TCanvas;

// Only pf24bit and pf32bit are stored; every other format is kept as pf24bit.
enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A bitmap in memory (24 or 32 bits a pixel) with a canvas to draw on it.
class TBitmap : public TGraphic {
 public:
  // Limits on a bitmap's size, checked before any allocation (EOutOfResources above them).
  static constexpr int kMaxSide = 131072;
  static constexpr int64_t kMaxPixels = int64_t{1} << 28;

  TBitmap();
  TBitmap(int width, int height, TPixelFormat pixelFormat = pf24bit);
  // A 32-bit bitmap over memory its caller owns: `height` rows of `stride` bytes, top row
  // first, each holding `width` pixels of four bytes (stride >= 4 * width). It is drawn on in
  // place, without a copy; the memory must outlive the bitmap and is never freed by it. A
  // change of size or format (or an assignment needing more room) moves the bitmap into
  // memory of its own, leaving the caller's as it was then. EInvalidGraphic for a null
  // pointer with pixels, a negative size or a stride shorter than a row.
  TBitmap(uint8_t* pixels, int width, int height, ptrdiff_t stride);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Negative sizes count as zero. Pixels inside both the old and the new size are kept.
  void SetWidth(int value) { SetSize(value, height_); }
  void SetHeight(int value) { SetSize(width_, value); }
  void SetSize(int width, int height);
  // For a caller that writes every pixel next: the size and format, without keeping or clearing
  // anything; the pixels are undefined until written.
  void SetSizeForOverwrite(int width, int height, TPixelFormat format);

  TPixelFormat PixelFormat() const { return format_; }
  // 24 <-> 32 bits keeps the pixels (alpha becomes 0); other formats are stored as 24 bits.
  void SetPixelFormat(TPixelFormat value);
  int BytesPerPixel() const { return format_ == pf32bit ? 4 : 3; }
  // Whether the pixels are the caller's memory (the wrapping constructor) still.
  bool WrapsExternalPixels() const { return external_; }
  // Bytes from one row to the next (rows are padded to four bytes).
  ptrdiff_t Stride() const { return stride_; }

  // The most pixels a bitmap was sized to on the calling thread since the last reset: lets a
  // test check that what a drawing allocates is bounded by its picture, not by a property.
  static int64_t LargestAllocation();
  static void ResetLargestAllocation();

  // Row y; EInvalidGraphic "Scan line index out of range" outside 0 .. Height - 1.
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;

  // The canvas drawing onto this bitmap (made on first use, lives as long as the bitmap).
  TCanvas* Canvas();

  // From a TBitmap: a copy of size, format and pixels. From another graphic: a 24-bit
  // bitmap of its size with the graphic drawn on white.
  void Assign(const TPersistent* source) override;
  std::unique_ptr<TGraphic> Clone() const override;
  void Draw(TCanvas& canvas, const TRect& rect) const override;

  // BMP files and streams (imaging/BmpCodec.h).
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

 private:
  enum class TFill : uint8_t { none, zero, keep };
  void Reallocate(int width, int height, TPixelFormat format, TFill fill);
  // Gives pixels_ back to the pool, unless they are the caller's.
  void ReleaseOwnPixels();
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = pf24bit;
  ptrdiff_t stride_ = 0;
  // Owned, from the thread's pool (Bitmap.cpp); capacity_ bytes, of which stride_ * height_
  // are the picture.
  uint8_t* pixels_ = nullptr;
  size_t capacity_ = 0;
  // pixels_ is the caller's memory (never released; capacity_ stays 0 so that any growth
  // takes memory of its own).
  bool external_ = false;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vrx
