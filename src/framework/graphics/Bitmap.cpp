#include "framework/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "framework/core/Exceptions.h"
#include "framework/graphics/Canvas.h"

#include "framework/imaging/BmpCodec.h"

namespace vrx {

namespace {

TPixelFormat Stored(TPixelFormat pf) { return pf == pf32bit ? pf32bit : pf24bit; }

ptrdiff_t RowBytes(int width, TPixelFormat pf) {
  const int64_t bytes = int64_t{width} * (pf == pf32bit ? 4 : 3);
  return static_cast<ptrdiff_t>((bytes + 3) & ~int64_t{3});
}

void CheckSize(int width, int height) {
  if (width > TBitmap::kMaxSide || height > TBitmap::kMaxSide ||
      int64_t{width} * height > TBitmap::kMaxPixels) {
    throw EOutOfResources("Bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels exceeds the limit of " + std::to_string(TBitmap::kMaxPixels) +
                          " pixels and " + std::to_string(TBitmap::kMaxSide) + " pixels a side");
  }
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat pixelFormat) {
  format_ = Stored(pixelFormat);
  Reallocate(std::max(width, 0), std::max(height, 0), format_, false);
}

TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      stride_(other.stride_),
      pixels_(other.pixels_) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    stride_ = other.stride_;
    pixels_ = other.pixels_;
    Changed();
  }
  return *this;
}

TBitmap::~TBitmap() = default;

namespace {
thread_local int64_t largestAllocation = 0;
}  // namespace

int64_t TBitmap::LargestAllocation() { return largestAllocation; }
void TBitmap::ResetLargestAllocation() { largestAllocation = 0; }

void TBitmap::Reallocate(int width, int height, TPixelFormat format, bool keep) {
  CheckSize(width, height);
  largestAllocation = std::max(largestAllocation, int64_t{width} * height);
  const ptrdiff_t stride = RowBytes(width, format);
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
  if (keep && width > 0 && width_ > 0) {
    const int w = std::min(width, width_), h = std::min(height, height_);
    const int oldBpp = BytesPerPixel(), newBpp = format == pf32bit ? 4 : 3;
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = pixels_.data() + y * stride_;
      uint8_t* d = pixels.data() + y * stride;
      if (oldBpp == newBpp) {
        std::memcpy(d, s, static_cast<size_t>(w) * newBpp);
      } else {
        for (int x = 0; x < w; ++x, s += oldBpp, d += newBpp) {
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
        }
      }
    }
  }
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = stride;
  pixels_ = std::move(pixels);
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  Reallocate(width, height, format_, true);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  value = Stored(value);
  if (value == format_) return;
  Reallocate(width_, height_, value, true);
  Changed();
}

uint8_t* TBitmap::ScanLine(int y) {
  if (y < 0 || y >= height_) throw EInvalidGraphic("Scan line index out of range");
  return pixels_.data() + y * stride_;
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_) throw EInvalidGraphic("Scan line index out of range");
  return pixels_.data() + y * stride_;
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(this);
  return canvas_.get();
}

void TBitmap::Assign(const TPersistent* source) {
  if (source == this) return;
  if (auto* b = dynamic_cast<const TBitmap*>(source)) {
    *this = *b;
    return;
  }
  if (auto* g = dynamic_cast<const TGraphic*>(source)) {
    const int w = std::max(g->Width(), 0), h = std::max(g->Height(), 0);
    CheckSize(w, h);
    TBitmap result(w, h, pf24bit);
    TCanvas* c = result.Canvas();
    c->Brush()->SetColor(clWhite);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(Rect(0, 0, w, h));
    g->Draw(*c, Rect(0, 0, w, h));
    *this = result;
    return;
  }
  TGraphic::Assign(source);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const { return std::make_unique<TBitmap>(*this); }

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty()) return;
  canvas.CopyFromBitmap(rect, *this, Rect(0, 0, width_, height_));
}

void TBitmap::LoadFromStream(TStream& stream) {
  TBitmap loaded;
  imaging::BmpCodec::Instance().Read(stream, loaded);
  *this = loaded;
}

void TBitmap::SaveToStream(TStream& stream) const { imaging::BmpCodec::Instance().Write(stream, *this); }

}  // namespace vrx
