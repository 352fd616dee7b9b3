#include "framework/imaging/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "framework/core/Exceptions.h"
#include "framework/imaging/PngImage.h"

namespace vrx {
namespace imaging {

namespace {

constexpr const char* kFormat = "PNG";

// libpng reports errors through a callback that must not return; it longjmps back to the
// setjmp in the calling function. The functions holding a setjmp below own no C++ objects, so
// nothing is skipped; the structures are freed by the owners' destructors, outside them.
struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = "";
  // Reading
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  // Writing
  std::vector<uint8_t>* output = nullptr;
  bool outOfMemory = false;
};

void OnError(png_structp png, png_const_charp msg) {
  auto* st = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, size_t n) {
  auto* st = static_cast<PngState*>(png_get_io_ptr(png));
  if (st->size - st->pos < n) png_error(png, "truncated data");
  std::memcpy(out, st->data + st->pos, n);
  st->pos += n;
}

void OnWrite(png_structp png, png_bytep bytes, size_t n) {
  auto* st = static_cast<PngState*>(png_get_io_ptr(png));
  try {
    st->output->insert(st->output->end(), bytes, bytes + n);
  } catch (...) {
    st->outOfMemory = true;
  }
  if (st->outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

struct Reader : PngState {
  ~Reader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

struct Writer : PngState {
  ~Writer() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

struct HeaderInfo {
  uint32_t width = 0;
  uint32_t height = 0;
  int channels = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
};

// Reads the chunks up to the image data and sets the transforms to 8-bit B, G, R (, A).
bool ReadHeader(Reader* r, HeaderInfo* out, int maxSide) {
  if (setjmp(png_jmpbuf(r->png))) return false;
  png_set_user_limits(r->png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
  png_read_info(r->png, r->info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(r->png, r->info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
  out->width = w;
  out->height = h;
  out->bitDepth = depth;
  out->colorType = type;
  out->interlace = interlace;
  png_set_expand(r->png);
  if (depth == 16) png_set_scale_16(r->png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r->png);
  png_set_bgr(r->png);
  png_set_interlace_handling(r->png);
  png_read_update_info(r->png, r->info);
  out->channels = png_get_channels(r->png, r->info);
  return png_get_rowbytes(r->png, r->info) == static_cast<size_t>(w) * static_cast<size_t>(out->channels);
}

bool ReadRows(Reader* r, png_bytep* rows) {
  if (setjmp(png_jmpbuf(r->png))) return false;
  png_read_image(r->png, rows);
  png_read_end(r->png, nullptr);
  return true;
}

// An opaque picture of at most 256 colours, as palette indices.
struct Indexed {
  std::vector<uint8_t> indices;  // one byte a pixel, rows packed
  png_color palette[256];
  int count = 0;
};

template <int kStep>
bool BuildPaletteOf(const RasterView& image, Indexed& out) {
  constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  constexpr size_t kSlots = 1024;  // a power of two well above 256 keeps probes short
  constexpr int kBlock = 8;        // pixels compared with the row above at once
  uint32_t keys[kSlots];
  uint8_t values[kSlots];
  std::fill(std::begin(keys), std::end(keys), kEmpty);
  out.indices.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  out.count = 0;
  uint32_t lastKey = kEmpty;
  uint8_t lastIndex = 0;
  const int width = image.width;
  const size_t rowBytes = static_cast<size_t>(width) * kStep;
  auto pixel = [&](const uint8_t* src, uint8_t* dst) {
    const uint32_t key = uint32_t{src[0]} | (uint32_t{src[1]} << 8) | (uint32_t{src[2]} << 16);
    if (key != lastKey) {
      size_t slot = (key * 2654435761u) >> 22;
      while (keys[slot] != kEmpty && keys[slot] != key) slot = (slot + 1) & (kSlots - 1);
      if (keys[slot] == kEmpty) {
        if (out.count == 256) return false;
        keys[slot] = key;
        values[slot] = static_cast<uint8_t>(out.count);
        out.palette[out.count] = png_color{src[2], src[1], src[0]};
        ++out.count;
      }
      lastKey = key;
      lastIndex = values[slot];
    }
    *dst = lastIndex;
    return true;
  };
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* src = image.Row(y);
    uint8_t* dst = out.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    int x = 0;
    if (y > 0) {
      // Charts stand on vertical edges: most of a row is like the row above, whose indices
      // are copied rather than looked up again (a whole row, else block by block).
      const uint8_t* above = image.Row(y - 1);
      const uint8_t* dstAbove = dst - width;
      if (std::memcmp(src, above, rowBytes) == 0) {
        std::memcpy(dst, dstAbove, static_cast<size_t>(width));
        continue;
      }
      for (; x + kBlock <= width; x += kBlock) {
        const size_t at = static_cast<size_t>(x) * kStep;
        if (std::memcmp(src + at, above + at, kBlock * kStep) == 0) {
          std::memcpy(dst + x, dstAbove + x, kBlock);
          continue;
        }
        for (int i = 0; i < kBlock; ++i)
          if (!pixel(src + at + static_cast<size_t>(i) * kStep, dst + x + i)) return false;
      }
    }
    for (; x < width; ++x)
      if (!pixel(src + static_cast<size_t>(x) * kStep, dst + x)) return false;
  }
  return true;
}

// Fills `out` when the picture has at most 256 colours; false (quickly, at the 257th colour)
// otherwise.
bool BuildPalette(const RasterView& image, Indexed& out) {
  return image.channels == 4 ? BuildPaletteOf<4>(image, out) : BuildPaletteOf<3>(image, out);
}

bool WriteImage(Writer* w, const RasterView* image, const PngEncodeOptions* o, const Indexed* indexed) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_set_write_fn(w->png, static_cast<PngState*>(w), OnWrite, OnFlush);
  const bool alpha = o->alpha && image->channels == 4;
  int depth = 8;
  if (indexed) depth = indexed->count <= 2 ? 1 : indexed->count <= 4 ? 2 : indexed->count <= 16 ? 4 : 8;
  const int type = indexed ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(w->png, w->info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height),
               depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(w->png, w->info, indexed->palette, indexed->count);
  png_set_compression_level(w->png, o->zlibLevel);
  png_set_compression_strategy(w->png, o->zlibStrategy);
  png_set_compression_mem_level(w->png, o->zlibMemLevel);
  png_set_filter(w->png, PNG_FILTER_TYPE_BASE, indexed ? o->paletteFilters : o->filters);
  png_write_info(w->png, w->info);
  if (indexed) {
    if (depth < 8) png_set_packing(w->png);
    const size_t stride = static_cast<size_t>(image->width);
    for (int y = 0; y < image->height; ++y) png_write_row(w->png, indexed->indices.data() + static_cast<size_t>(y) * stride);
  } else {
    png_set_bgr(w->png);
    if (image->channels == 4 && !alpha) png_set_filler(w->png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image->height; ++y) png_write_row(w->png, image->Row(y));
  }
  png_write_end(w->png, nullptr);
  return true;
}

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

PngEncodeOptions PngLibraryDefaults() {
  PngEncodeOptions o;
  o.zlibLevel = Z_DEFAULT_COMPRESSION;
  o.zlibStrategy = Z_FILTERED;  // what libpng picks for filtered rows
  o.filters = PngEncodeOptions::kAll;
  o.palette = false;
  return o;
}

size_t DecodePng(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) {
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) Fail(kFormat, "not a PNG file (bad signature)");
  // Walk the chunks first: libpng sizes some buffers by a chunk's declared length, so a length
  // beyond the data must be refused here, before it can turn into a huge allocation.
  uint64_t idatBytes = 0;
  size_t end = 8;
  for (;;) {
    if (size - end < 12) Fail(kFormat, "truncated data (no IEND chunk)");
    const uint32_t length = png_get_uint_32(data + end);
    char type[5] = {0, 0, 0, 0, 0};
    std::memcpy(type, data + end + 4, 4);
    for (char& ch : type)
      if (ch != 0 && !((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) ch = '?';
    if (length > size - end - 12) Fail(kFormat, std::string("truncated ") + type + " chunk");
    if (std::memcmp(type, "IDAT", 4) == 0) idatBytes += length;
    end += 12 + static_cast<size_t>(length);
    if (std::memcmp(type, "IEND", 4) == 0) break;
  }
  Reader r;
  r.data = data;
  r.size = end;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, static_cast<PngState*>(&r), OnError, OnWarning);
  if (!r.png) throw std::bad_alloc();
  r.info = png_create_info_struct(r.png);
  if (!r.info) throw std::bad_alloc();
  png_set_read_fn(r.png, static_cast<PngState*>(&r), OnRead);

  HeaderInfo hi;
  if (!ReadHeader(&r, &hi, std::max(1, limits.maxSide))) {
    if (r.message[0] == 0) Fail(kFormat, "unsupported pixel layout");
    Fail(kFormat, r.message);
  }
  // The bitmap's own limits first, then what the file's size can hold, then the budget: a
  // picture the file truly holds is refused by the budget, naming its size.
  CheckDimensions(kFormat, hi.width, hi.height, DecodeLimits{TBitmap::kMaxPixels, limits.maxSide});
  // Deflate packs at most about 1032:1, so the rows a file declares cannot exceed what its
  // size could hold; refuse such files before allocating for them.
  const int inChannels = (hi.colorType & PNG_COLOR_MASK_PALETTE) ? 1
                         : ((hi.colorType & PNG_COLOR_MASK_COLOR) ? 3 : 1) + ((hi.colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0);
  const uint64_t rawBytes =
      static_cast<uint64_t>(hi.height) * (1 + (static_cast<uint64_t>(hi.width) * hi.bitDepth * inChannels + 7) / 8);
  if (rawBytes > 1040 * idatBytes + 4096) {
    Fail(kFormat, "image data too short for the declared size " + std::to_string(hi.width) + " x " +
                      std::to_string(hi.height));
  }
  CheckDimensions(kFormat, hi.width, hi.height, limits);

  Raster result;
  result.Allocate(static_cast<int>(hi.width), static_cast<int>(hi.height), hi.channels);
  std::vector<png_bytep> rows(hi.height);
  for (uint32_t y = 0; y < hi.height; ++y) rows[y] = result.Row(static_cast<int>(y));
  if (!ReadRows(&r, rows.data())) Fail(kFormat, r.message);
  out = std::move(result);
  return r.pos;
}

std::vector<uint8_t> EncodePng(const RasterView& image, const PngEncodeOptions& options) {
  if (image.width <= 0 || image.height <= 0) Fail(kFormat, "cannot write an empty image");
  if (image.channels != 3 && image.channels != 4) Fail(kFormat, "unsupported pixel layout");
  std::vector<uint8_t> output;
  output.reserve(static_cast<size_t>(image.width) * image.height / 4 + 1024);
  Writer w;
  w.output = &output;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, static_cast<PngState*>(&w), OnError, OnWarning);
  if (!w.png) throw std::bad_alloc();
  w.info = png_create_info_struct(w.png);
  if (!w.info) throw std::bad_alloc();
  auto indexed = std::make_unique<Indexed>();
  const bool usePalette = options.palette && !(options.alpha && image.channels == 4) && BuildPalette(image, *indexed);
  if (!WriteImage(&w, &image, &options, usePalette ? indexed.get() : nullptr)) {
    if (w.outOfMemory) throw std::bad_alloc();
    Fail(kFormat, w.message);
  }
  return output;
}

const PngCodec& PngCodec::Instance() {
  static const PngCodec codec;
  return codec;
}

std::span<const std::string_view> PngCodec::Extensions() const {
  static constexpr std::string_view kExtensions[] = {"png"};
  return kExtensions;
}

bool PngCodec::Recognises(const uint8_t* head, size_t size) const {
  return size >= sizeof kSignature && std::memcmp(head, kSignature, sizeof kSignature) == 0;
}

std::unique_ptr<TGraphic> PngCodec::NewGraphic() const { return std::make_unique<TPngImage>(); }

size_t PngCodec::DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const {
  return DecodePng(data, size, out, limits);
}

std::vector<uint8_t> PngCodec::EncodeRaster(const RasterView& image, const EncodeOptions& options) const {
  return EncodePng(image, options.png);
}

}  // namespace imaging
}  // namespace vrx
