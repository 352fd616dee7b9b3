/*
 * Converts BMP file bytes to pixels and back. For decoding, ParseHeader checks the header variants
 * and reduces them to one Header, ReadPalette loads the colours and reports where they end, and
 * then DecodeRle, or DecodeRow once per row, fills a local Raster that reaches the caller only
 * after success. The later steps rely on the depth and compression pairs that ParseHeader let
 * through. Encoding writes a single layout: uncompressed rows, bottom first, behind a 40-byte info
 * header. BmpCodec only forwards to these functions, which keep no state between calls.
 */
#include "framework/imaging/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "framework/graphics/Bitmap.h"

namespace vrx {
namespace imaging {

namespace {

constexpr const char* kFormat = "BMP";

bool HasSignature(const uint8_t* data, size_t size) { return size >= 2 && data[0] == 'B' && data[1] == 'M'; }

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6 };

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Builds the value byte by byte, so it works at unaligned offsets and on hosts of either byte
// order. Each byte is widened first because shifting an int left by 24 could reach its sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Bits above the low 16 are dropped, which lets Put32 pass its whole value for the lower half.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Field {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // The mask 0x07E0 gives shift 5 and bits 6. A zero mask returns early, since its count of
  // trailing zeros is 32 and shifting by that is undefined; bits then stays 0 and Extract yields
  // 0.
  explicit Field(uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::bit_width(m >> shift);
  }
  uint8_t Extract(uint32_t pixel) const {
    if (bits == 0) return 0;
    uint32_t v = (pixel & mask) >> shift;
    // Wide channels keep their top eight bits: 1023 in a 10-bit field becomes 1023 >> 2 = 255.
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    // Narrow channels are scaled with rounding so that the largest value reaches 255. For 5 bits,
    // 16 becomes (16 * 255 + 15) / 31 = 132.
    uint32_t maxv = (1u << bits) - 1;
    return static_cast<uint8_t>((v * 255 + maxv / 2) / maxv);
  }
};

// The header variants in one form. Fields that a short header lacks keep these defaults, which
// describe uncompressed pixels with four-byte palette entries.
struct Header {
  int64_t width = 0;
  int64_t height = 0;  // positive; topDown tells the row order
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = kBiRgb;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool hasMasks = false;
  uint32_t colorsUsed = 0;
  size_t paletteOffset = 0;
  int paletteEntrySize = 4;
};

Header ParseHeader(const uint8_t* data, size_t size) {
  if (!HasSignature(data, size)) Fail(kFormat, "not a bitmap file (bad signature)");
  // The header size field occupies bytes 14 to 17, so 18 bytes must be present before it is read.
  if (size < 18) Fail(kFormat, "truncated file header");
  uint32_t headerSize = U32(data + 14);
  switch (headerSize) {
    case 12: case 40: case 52: case 56: case 64: case 108: case 124: break;
    default: Fail(kFormat, "unsupported header size " + std::to_string(headerSize));
  }
  // From here on, fixed offsets below headerSize can be read without further checks.
  if (size < 14 + static_cast<size_t>(headerSize)) Fail(kFormat, "truncated info header");
  const uint8_t* h = data + 14;
  Header hd;
  // This oldest header has 16-bit sides, palette entries of three bytes and no compression field,
  // so compression stays kBiRgb.
  if (headerSize == 12) {
    hd.width = U16(h + 4);
    hd.height = U16(h + 6);
    hd.bpp = U16(h + 10);
    hd.paletteEntrySize = 3;
  } else {
    hd.width = static_cast<int32_t>(U32(h + 4));
    // Held in 64 bits so that negating the lowest 32-bit value, -2147483648, does not overflow.
    int64_t height = static_cast<int32_t>(U32(h + 8));
    hd.topDown = height < 0;
    hd.height = height < 0 ? -height : height;
    hd.bpp = U16(h + 14);
    hd.compression = U32(h + 16);
    hd.colorsUsed = U32(h + 32);
    if (headerSize >= 52) {
      hd.masks[0] = U32(h + 40);
      hd.masks[1] = U32(h + 44);
      hd.masks[2] = U32(h + 48);
      if (headerSize >= 56) hd.masks[3] = U32(h + 52);
      // The 64-byte header uses these offsets for other things, so the values just read do not
      // count as masks.
      hd.hasMasks = headerSize != 64;
    }
    if (headerSize == 64 && hd.compression > kBiRle4) {
      Fail(kFormat, "unsupported OS/2 compression " + std::to_string(hd.compression));
    }
  }
  hd.paletteOffset = 14 + static_cast<size_t>(headerSize);
  if (hd.compression == kBiBitfields || hd.compression == kBiAlphaBitfields) {
    // A 40-byte header has no room for masks: they follow it and push the colour table back by 12
    // or 16 bytes. With three masks the alpha mask stays 0.
    if (headerSize == 40) {
      size_t count = hd.compression == kBiAlphaBitfields ? 4 : 3;
      if (size < hd.paletteOffset + 4 * count) Fail(kFormat, "truncated colour masks");
      for (size_t i = 0; i < count; ++i) hd.masks[i] = U32(data + hd.paletteOffset + 4 * i);
      hd.paletteOffset += 4 * count;
      hd.hasMasks = true;
    }
    if (!hd.hasMasks) Fail(kFormat, "bit-field compression without colour masks");
  }

  if (hd.width < 0) Fail(kFormat, "negative width");
  switch (hd.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Fail(kFormat, "unsupported bit count " + std::to_string(hd.bpp));
  }
  // Run-length data is tied to its own depth and bit fields to 16 or 32 bits. DecodeRle depends on
  // this, as it derives the index size from the compression alone.
  bool ok = false;
  switch (hd.compression) {
    case kBiRgb: ok = true; break;
    case kBiRle8: ok = hd.bpp == 8; break;
    case kBiRle4: ok = hd.bpp == 4; break;
    case kBiBitfields:
    case kBiAlphaBitfields: ok = hd.bpp == 16 || hd.bpp == 32; break;
    default: break;
  }
  if (!ok) {
    Fail(kFormat, "unsupported compression " + std::to_string(hd.compression) + " at " +
                      std::to_string(hd.bpp) + " bits per pixel");
  }
  return hd;
}

using Palette = std::array<std::array<uint8_t, 3>, 256>;

// Reads the colour table; entries the file does not give stay black.
// Without a colour count, a table that ends where the pixels start is shorter than the bit
// depth allows (common in old files): its length is taken from the pixel offset.
Palette ReadPalette(const uint8_t* data, size_t size, const Header& hd, uint32_t offBits, size_t& paletteEnd) {
  // All 256 entries exist whatever the file supplies, so an index of up to 8 bits cannot leave the
  // table.
  Palette pal{};
  paletteEnd = hd.paletteOffset;
  if (hd.bpp > 8) return pal;
  uint64_t maxEntries = uint64_t{1} << hd.bpp;
  uint64_t count = hd.colorsUsed == 0 ? maxEntries : hd.colorsUsed;
  if (hd.colorsUsed == 0 && offBits > hd.paletteOffset) {
    // With the table at 54 and the pixels at 118, an 8-bit file has (118 - 54) / 4 = 16 entries,
    // not 256.
    count = std::min<uint64_t>(count, (offBits - hd.paletteOffset) / static_cast<uint64_t>(hd.paletteEntrySize));
  }
  // An oversized colour count from the file is cut to what the depth can index, which also bounds
  // the writes into pal.
  if (count > maxEntries) count = maxEntries;
  uint64_t bytes = count * static_cast<uint64_t>(hd.paletteEntrySize);
  if (hd.paletteOffset + bytes > size) Fail(kFormat, "truncated colour table");
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = data + hd.paletteOffset + i * hd.paletteEntrySize;
    pal[i] = {e[0], e[1], e[2]};
  }
  paletteEnd = hd.paletteOffset + static_cast<size_t>(bytes);
  return pal;
}

// Palette entries keep the file's blue, green, red order, which is also the order of the output
// pixels, so no swap is needed.
void PutIndex(uint8_t* px, const Palette& pal, unsigned index) {
  const auto& c = pal[index];
  px[0] = c[0];
  px[1] = c[1];
  px[2] = c[2];
}

// Expands one stored row to 3 bytes per pixel, or 4 at 32 bits. The caller has checked that the
// source row is complete; `fields` is used only for 16-bit and masked 32-bit pixels.
void DecodeRow(const uint8_t* src, uint8_t* dst, const Header& hd, const Palette& pal, const Field* fields) {
  const int w = static_cast<int>(hd.width);
  switch (hd.bpp) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
      for (int x = 0; x < w; ++x) PutIndex(dst + 3 * x, pal, (src[x >> 3] >> (7 - (x & 7))) & 1);
      break;
    case 4:
      // An even x takes the high half of the byte, an odd x the low half.
      for (int x = 0; x < w; ++x) PutIndex(dst + 3 * x, pal, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
      break;
    case 8:
      for (int x = 0; x < w; ++x) PutIndex(dst + 3 * x, pal, src[x]);
      break;
    case 16:
      for (int x = 0; x < w; ++x) {
        uint32_t v = U16(src + 2 * x);
        dst[3 * x + 0] = fields[2].Extract(v);
        dst[3 * x + 1] = fields[1].Extract(v);
        dst[3 * x + 2] = fields[0].Extract(v);
      }
      break;
    case 24:
      std::memcpy(dst, src, static_cast<size_t>(w) * 3);
      break;
    case 32:
      // Plain 32-bit pixels already have the output's byte order, and their fourth byte is kept as
      // alpha.
      if (hd.compression == kBiRgb) {
        std::memcpy(dst, src, static_cast<size_t>(w) * 4);
      } else {
        for (int x = 0; x < w; ++x) {
          uint32_t v = U32(src + 4 * x);
          dst[4 * x + 0] = fields[2].Extract(v);
          dst[4 * x + 1] = fields[1].Extract(v);
          dst[4 * x + 2] = fields[0].Extract(v);
          dst[4 * x + 3] = fields[3].Extract(v);
        }
      }
      break;
    default:
      break;
  }
}

// Run-length data (RLE8 or RLE4). Returns the offset just past the end-of-bitmap code.
size_t DecodeRle(const uint8_t* data, size_t size, size_t pos, const Header& hd, const Palette& pal,
                 Raster& out) {
  const int64_t w = hd.width;
  const int64_t h = hd.height;
  const bool rle4 = hd.compression == kBiRle4;
  int64_t x = 0;
  int64_t y = 0;  // rows in file order
  // The single place where run-length pixels are written. It drops those outside the picture,
  // because runs and deltas may move x and y past its edges. In a bottom-up file of 10 rows, y = 0
  // lands in row 9.
  auto put = [&](int64_t px, unsigned index) {
    if (px < 0 || px >= w || y >= h) return;
    int row = static_cast<int>(hd.topDown ? y : h - 1 - y);
    PutIndex(out.Row(row) + 3 * px, pal, index);
  };
  for (;;) {
    if (y >= h) return pos;  // every row given: a missing end-of-bitmap code is harmless
    // Each pass takes at least these two bytes, so the loop ends even on data that never reaches
    // the last row.
    if (pos + 2 > size) Fail(kFormat, "truncated run-length data");
    unsigned count = data[pos];
    unsigned value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      // Clips the run to the columns left; x may already be beyond w. With w = 10, x = 8 and a
      // count of 5, two pixels are drawn and x still moves to 13.
      int64_t n = std::min<int64_t>(count, std::max<int64_t>(0, w - x));
      for (int64_t i = 0; i < n; ++i) {
        // In RLE4 the two halves alternate from the start of the run, not by column: the value
        // 0x3A gives 3, 10, 3, 10.
        unsigned index = rle4 ? ((i & 1) ? (value & 15) : (value >> 4)) : value;
        put(x + i, index);
      }
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return pos;
      case 2:  // delta
        if (pos + 2 > size) Fail(kFormat, "truncated run-length delta");
        x += data[pos];
        y += data[pos + 1];
        pos += 2;
        break;
      default: {  // absolute run of `value` pixels, padded to a whole word
        // Five RLE4 pixels take 3 bytes and are padded to 4; three RLE8 pixels also take 3 and are
        // padded to 4.
        size_t bytes = rle4 ? (value + 1) / 2 : value;
        size_t padded = (bytes + 1) & ~size_t{1};
        if (pos + padded > size) Fail(kFormat, "truncated run-length literal");
        for (unsigned i = 0; i < value && x + i < w; ++i) {
          unsigned index = rle4 ? ((i & 1) ? (data[pos + i / 2] & 15) : (data[pos + i / 2] >> 4)) : data[pos + i];
          put(x + i, index);
        }
        x += value;
        // The whole run is skipped even if its pixels were clipped, or the next code would be read
        // from the middle of the literal data.
        pos += padded;
        break;
      }
    }
  }
}

}  // namespace

size_t DecodeBmp(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) {
  Header hd = ParseHeader(data, size);
  // A picture with a zero side skips the limits and is answered further down with a 0 by 0 raster.
  if (hd.width > 0 && hd.height > 0) CheckDimensions(kFormat, hd.width, hd.height, limits);
  uint32_t offBits = U32(data + 10);
  size_t paletteEnd = 0;
  Palette pal = ReadPalette(data, size, hd, offBits, paletteEnd);

  // A zero offset is taken to mean that the pixels follow the colour table directly.
  size_t pixelOffset = offBits == 0 ? paletteEnd : offBits;
  if (pixelOffset < hd.paletteOffset) Fail(kFormat, "pixel data offset inside the header");
  if (pixelOffset > size) Fail(kFormat, "truncated pixel data");

  const bool rle = hd.compression == kBiRle8 || hd.compression == kBiRle4;
  // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 30 bytes, stored as (240
  // + 31) / 32 * 4 = 32.
  const uint64_t stride = ((static_cast<uint64_t>(hd.width) * hd.bpp + 31) / 32) * 4;
  // Run-length data has no length known in advance, so DecodeRle checks it as it reads. The
  // subtraction cannot wrap, because pixelOffset > size was rejected above.
  if (!rle && stride * static_cast<uint64_t>(hd.height) > size - pixelOffset) {
    Fail(kFormat, "truncated pixel data");
  }

  Raster result;
  const int channels = hd.bpp == 32 ? 4 : 3;
  if (hd.width == 0 || hd.height == 0) {
    // An empty bitmap (which the writer produces for one); both sides become zero.
    result.Allocate(0, 0, channels);
    out = std::move(result);
    return pixelOffset;
  }
  result.Allocate(static_cast<int>(hd.width), static_cast<int>(hd.height), channels);

  size_t end = 0;
  if (rle) {
    end = DecodeRle(data, size, pixelOffset, hd, pal, result);
  } else {
    // Plain 16-bit pixels hold five bits per channel with red highest, so 0x7C00 is full red.
    uint32_t defaultMasks16[4] = {0x7C00, 0x03E0, 0x001F, 0};
    const uint32_t* m = hd.compression == kBiRgb ? defaultMasks16 : hd.masks;
    Field fields[4] = {Field(m[0]), Field(m[1]), Field(m[2]), Field(m[3])};
    for (int64_t r = 0; r < hd.height; ++r) {
      const uint8_t* src = data + pixelOffset + r * stride;
      int row = static_cast<int>(hd.topDown ? r : hd.height - 1 - r);
      DecodeRow(src, result.Row(row), hd, pal, fields);
    }
    // Computed from the layout, padding of the last row included; the size stored in the file
    // header is not consulted.
    end = pixelOffset + static_cast<size_t>(stride * static_cast<uint64_t>(hd.height));
  }
  out = std::move(result);
  return end;
}

// An empty image gives a file of 54 header bytes with both sides 0, which DecodeBmp reads back as
// an empty raster.
std::vector<uint8_t> EncodeBmp(const RasterView& image) {
  const int bpp = image.channels == 4 ? 32 : 24;
  const bool empty = image.width <= 0 || image.height <= 0;
  const size_t w = empty ? 0 : static_cast<size_t>(image.width);
  const size_t h = empty ? 0 : static_cast<size_t>(image.height);
  const size_t stride = ((w * bpp + 31) / 32) * 4;
  const size_t headerBytes = 14 + 40;
  const size_t imageBytes = stride * h;
  const uint64_t fileBytes = headerBytes + static_cast<uint64_t>(imageBytes);
  // The header stores sizes in 32 bits, so a larger file could not be described.
  if (fileBytes > 0xFFFFFFFFu) Fail(kFormat, "picture too large for a BMP file");

  // Zero filling supplies the row padding and the header fields not set below, such as the colour
  // count.
  std::vector<uint8_t> file(static_cast<size_t>(fileBytes), 0);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<uint32_t>(fileBytes));
  Put32(p + 10, static_cast<uint32_t>(headerBytes));
  uint8_t* ih = p + 14;
  Put32(ih + 0, 40);
  Put32(ih + 4, static_cast<uint32_t>(w));
  Put32(ih + 8, static_cast<uint32_t>(h));  // positive: bottom row first
  Put16(ih + 12, 1);
  Put16(ih + 14, static_cast<uint32_t>(bpp));
  Put32(ih + 16, kBiRgb);
  Put32(ih + 20, static_cast<uint32_t>(imageBytes));
  const size_t rowBytes = w * static_cast<size_t>(bpp / 8);
  for (size_t r = 0; r < h; ++r) {
    const uint8_t* src = image.Row(static_cast<int>(h - 1 - r));
    uint8_t* dst = p + headerBytes + r * stride;
    // rowBytes matches a source row only for these channel counts; with another count the pixels
    // stay zero.
    if (image.channels == 3 || image.channels == 4) {
      std::memcpy(dst, src, rowBytes);
    }
  }
  return file;
}

const BmpCodec& BmpCodec::Instance() {
  static const BmpCodec codec;
  return codec;
}

// The array is static, so the returned span stays valid after the call.
std::span<const std::string_view> BmpCodec::Extensions() const {
  static constexpr std::string_view kExtensions[] = {"bmp", "dib"};
  return kExtensions;
}

bool BmpCodec::Recognises(const uint8_t* head, size_t size) const { return HasSignature(head, size); }

std::unique_ptr<TGraphic> BmpCodec::NewGraphic() const { return std::make_unique<TBitmap>(); }

size_t BmpCodec::DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const {
  return DecodeBmp(data, size, out, limits);
}

std::vector<uint8_t> BmpCodec::EncodeRaster(const RasterView& image, const EncodeOptions&) const {
  return EncodeBmp(image);
}

}  // namespace imaging
}  // namespace vrx
