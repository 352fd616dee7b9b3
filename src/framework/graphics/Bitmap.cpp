#include "framework/graphics/Bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/core/Exceptions.h"
#include "framework/graphics/Canvas.h"

#include "framework/imaging/BmpCodec.h"

namespace vrx {

namespace {

TPixelFormat Stored(TPixelFormat pf) { return pf == pf32bit ? pf32bit : pf24bit; }

// Rounds up to a multiple of four: 5 pixels at 24 bits need 15 bytes and take 16.
ptrdiff_t RowBytes(int width, TPixelFormat pf) {
  const int64_t bytes = int64_t{width} * (pf == pf32bit ? 4 : 3);
  return static_cast<ptrdiff_t>((bytes + 3) & ~int64_t{3});
}

// The product is taken in 64 bits, since two permitted sides can overflow an int. 131072 x 2048 is
// exactly the pixel limit and passes; one more row throws. Negative sizes are not caught here, so
// callers clamp them first.
void CheckSize(int width, int height) {
  if (width > TBitmap::kMaxSide || height > TBitmap::kMaxSide ||
      int64_t{width} * height > TBitmap::kMaxPixels) {
    throw EOutOfResources("Bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels exceeds the limit of " + std::to_string(TBitmap::kMaxPixels) +
                          " pixels and " + std::to_string(TBitmap::kMaxSide) + " pixels a side");
  }
}

}  // namespace

// Pixel memory. A drawing makes and drops several bitmaps of about the picture's size (the plot,
// the transparency pass's renderings, the kept picture, the export); fresh memory for each costs
// a page fault every 4 KB, more than drawing into it. Dropped buffers wait in a pool of the
// thread that dropped them, for the next bitmap made there. The pool is bounded in count and
// bytes and keeps no buffer beyond a large screen's size, so what it holds does not grow with
// a property or a picture. Fresh memory comes from calloc: a large block is mapped zero pages,
// which are not written twice.
namespace {

constexpr size_t kPoolBuffers = 6;
constexpr size_t kPoolBytes = size_t{48} << 20;
constexpr size_t kPoolLargestBuffer = size_t{4096} * 2160 * 4;
// Small bitmaps are left to malloc, which keeps small blocks well by itself.
constexpr size_t kPoolSmallestBuffer = size_t{64} << 10;

// New buffers are sized up to the next quarter step of a power of two (at most a quarter more),
// so that bitmaps of nearly the same size, as a drawing's plot and its kept picture are, take
// over each other's memory. Pages of the slack that are never written are never faulted in.
size_t RoundedCapacity(size_t size) {
  if (size < kPoolSmallestBuffer) return size;
  size_t step = size_t{1} << (63 - __builtin_clzll(size));  // the highest power of two <= size
  step /= 4;
  return (size + step - 1) / step * step;
}

struct PixelPool {
  struct Buffer {
    uint8_t* data;
    size_t capacity;
  };
  Buffer free[kPoolBuffers] = {};
  size_t count = 0;  // in the order dropped
  size_t bytes = 0;
  void Remove(size_t i) {
    bytes -= free[i].capacity;
    for (--count; i < count; ++i) free[i] = free[i + 1];
  }
  ~PixelPool();
};

// Trivially destructible, so still readable while the thread's other objects are destroyed:
// a bitmap freed after the pool has gone frees its memory at once.
thread_local bool poolGone = false;
thread_local PixelPool pool;

PixelPool::~PixelPool() {
  for (size_t i = 0; i < count; ++i) std::free(free[i].data);
  count = 0;
  bytes = 0;
  poolGone = true;
}

// A buffer of at least `size` bytes: the smallest pooled one that holds it, else new memory
// (zeroed when `zero`). A pooled buffer is cleared here when `zero` asks for it.
uint8_t* Acquire(size_t size, bool zero, size_t& capacity) {
  if (size == 0) {
    capacity = 0;
    return nullptr;
  }
  if (!poolGone && size >= kPoolSmallestBuffer) {
    PixelPool& p = pool;
    // The smallest that holds the size, and not more than twice as large: a small bitmap must
    // not take the buffer a large one will ask for next. Of equal ones the last dropped, whose
    // pages were written last.
    size_t best = p.count;
    for (size_t i = 0; i < p.count; ++i)
      if (p.free[i].capacity >= size && p.free[i].capacity / 2 <= size &&
          (best == p.count || p.free[i].capacity <= p.free[best].capacity))
        best = i;
    if (best != p.count) {
      const PixelPool::Buffer b = p.free[best];
      p.Remove(best);
      if (zero) std::memset(b.data, 0, size);
      capacity = b.capacity;
      return b.data;
    }
  }
  capacity = RoundedCapacity(size);
  void* data = zero ? std::calloc(capacity, 1) : std::malloc(capacity);
  if (data == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(data);
}

void Release(uint8_t* data, size_t capacity) {
  if (data == nullptr) return;
  if (poolGone || capacity < kPoolSmallestBuffer || capacity > kPoolLargestBuffer) {
    std::free(data);
    return;
  }
  PixelPool& p = pool;
  // Room is made by dropping the smallest buffers: the large ones are the costly ones to fault in.
  while (p.count > 0 && (p.count == kPoolBuffers || p.bytes + capacity > kPoolBytes)) {
    size_t smallest = 0;
    for (size_t i = 1; i < p.count; ++i)
      if (p.free[i].capacity < p.free[smallest].capacity) smallest = i;
    if (p.free[smallest].capacity >= capacity) {
      std::free(data);
      return;
    }
    std::free(p.free[smallest].data);
    p.Remove(smallest);
  }
  p.free[p.count++] = {data, capacity};
  p.bytes += capacity;
}

size_t Bytes(ptrdiff_t stride, int height) { return static_cast<size_t>(stride) * static_cast<size_t>(height); }

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat pixelFormat) {
  format_ = Stored(pixelFormat);
  Reallocate(std::max(width, 0), std::max(height, 0), format_, TFill::zero);
}

TBitmap::TBitmap(uint8_t* pixels, int width, int height, ptrdiff_t stride) {
  if (width < 0 || height < 0) throw EInvalidGraphic("Negative size of an external pixel buffer");
  if (width > 0 && height > 0) {
    if (pixels == nullptr) throw EInvalidGraphic("External pixel buffer is null");
    if (stride < ptrdiff_t{width} * 4) throw EInvalidGraphic("External pixel buffer's stride is shorter than a row");
  }
  CheckSize(width, height);
  width_ = width;
  height_ = height;
  format_ = pf32bit;
  stride_ = stride;
  pixels_ = pixels;
  external_ = true;
}

TBitmap::TBitmap(const TBitmap& other)
    : TGraphic(), width_(other.width_), height_(other.height_), format_(other.format_), stride_(other.stride_) {
  const size_t bytes = Bytes(stride_, height_);
  pixels_ = Acquire(bytes, false, capacity_);
  if (bytes > 0) std::memcpy(pixels_, other.pixels_, bytes);
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) {
    const size_t bytes = Bytes(other.stride_, other.height_);
    if (capacity_ < bytes) {
      size_t capacity = 0;
      uint8_t* fresh = Acquire(bytes, false, capacity);
      ReleaseOwnPixels();
      pixels_ = fresh;
      capacity_ = capacity;
    }
    if (bytes > 0) std::memcpy(pixels_, other.pixels_, bytes);
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    stride_ = other.stride_;
    Changed();
  }
  return *this;
}

TBitmap::~TBitmap() { ReleaseOwnPixels(); }

void TBitmap::ReleaseOwnPixels() {
  if (external_) {
    external_ = false;  // the caller's memory: left alone
    return;
  }
  Release(pixels_, capacity_);
}

namespace {
thread_local int64_t largestAllocation = 0;
}  // namespace

int64_t TBitmap::LargestAllocation() { return largestAllocation; }
void TBitmap::ResetLargestAllocation() { largestAllocation = 0; }

void TBitmap::Reallocate(int width, int height, TPixelFormat format, TFill fill) {
  CheckSize(width, height);
  largestAllocation = std::max(largestAllocation, int64_t{width} * height);
  const ptrdiff_t stride = RowBytes(width, format);
  const size_t bytes = Bytes(stride, height);
  size_t capacity = 0;
  uint8_t* pixels = Acquire(bytes, fill != TFill::none, capacity);
  if (fill == TFill::keep && width > 0 && width_ > 0) {
    const int w = std::min(width, width_), h = std::min(height, height_);
    const int oldBpp = BytesPerPixel(), newBpp = format == pf32bit ? 4 : 3;
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = pixels_ + y * stride_;
      uint8_t* d = pixels + y * stride;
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
  ReleaseOwnPixels();
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = stride;
  pixels_ = pixels;
  capacity_ = capacity;
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  Reallocate(width, height, format_, TFill::keep);
  Changed();
}

void TBitmap::SetSizeForOverwrite(int width, int height, TPixelFormat format) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  format = Stored(format);
  if (width == width_ && height == height_ && format == format_) return;
  if (Bytes(RowBytes(width, format), height) <= capacity_) {
    // The buffer holds the new size: only the row layout changes.
    CheckSize(width, height);
    largestAllocation = std::max(largestAllocation, int64_t{width} * height);
    width_ = width;
    height_ = height;
    format_ = format;
    stride_ = RowBytes(width, format);
  } else {
    Reallocate(width, height, format, TFill::none);
  }
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  value = Stored(value);
  if (value == format_) return;
  Reallocate(width_, height_, value, TFill::keep);
  Changed();
}

uint8_t* TBitmap::ScanLine(int y) {
  if (y < 0 || y >= height_) throw EInvalidGraphic("Scan line index out of range");
  return pixels_ + y * stride_;
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= height_) throw EInvalidGraphic("Scan line index out of range");
  return pixels_ + y * stride_;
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
    // Drawing into a local bitmap means an exception from the graphic's Draw leaves this one
    // unchanged.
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
