#pragma once
// One picture file format behind one interface: its name, how its files are recognised (by
// their first bytes, by their extension), decoding to pixels and encoding them, and the graphic
// class that holds its pictures. The built-in codecs are listed in CodecRegistry.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/imaging/Raster.h"

namespace vrx {

class TGraphic;
class TStream;

namespace imaging {

// How a PNG is compressed. Chart pictures are mostly flat colour with few colours: written as
// palette indices with the UP filter at zlib level 3 they come out smaller than libpng's
// defaults in a tenth of the time (bench/bench_codecs.cpp). Pictures of more colours fall back
// to 8-bit RGB, UP filter, level 3: about four times faster than the defaults, files nearly
// twice their size.
struct PngEncodeOptions {
  enum Filter : int { kNone = 0x08, kSub = 0x10, kUp = 0x20, kAvg = 0x40, kPaeth = 0x80, kAll = 0xF8 };
  int zlibLevel = 3;     // 0 (store) .. 9 (smallest)
  int zlibStrategy = 0;  // Z_DEFAULT_STRATEGY, or Z_RLE (3), Z_FILTERED (1), ...
  int zlibMemLevel = 8;  // 1 .. 9: zlib's hash table size
  int filters = kUp;     // one or more Filter flags, for RGB rows
  bool alpha = false;    // write RGBA from a four-channel image
  // An opaque picture of at most 256 colours is written as palette indices (1, 2, 4 or 8 bits,
  // the same pixels when read back): a third of the data to compress, so faster and smaller.
  bool palette = true;
  int paletteFilters = kUp;
};

// How a JPEG is compressed: baseline (or progressive) colour at a quality of 1..100 (clamped).
struct JpegEncodeOptions {
  static constexpr int kDefaultQuality = 90;
  int quality = kDefaultQuality;
  bool progressive = false;
};

// The settings of every format in one value, so that a caller can write through any codec
// (one picked by a file's extension, say); each codec reads its own part. BMP has none.
struct EncodeOptions {
  PngEncodeOptions png;
  JpegEncodeOptions jpeg;
};

// A picture file format: recognising, decoding and encoding its files.
class Codec {
 public:
  // Every signature fits in this many bytes, all a reader needs of a file's head to pick the
  // codec (TPicture reads no more).
  static constexpr size_t kMaxSignatureSize = 16;

  virtual ~Codec() = default;

  // "BMP", "PNG", "JPEG": also the first word of the codec's error messages.
  virtual std::string_view Name() const = 0;
  // The file extensions of the format, lower case without the dot, the usual one first.
  virtual std::span<const std::string_view> Extensions() const = 0;
  // True when a file beginning with `head` (size bytes, fewer for a short file) is of this
  // format. Only the signature is looked at: a file that passes may still fail to decode.
  virtual bool Recognises(const uint8_t* head, size_t size) const = 0;
  // A new, empty graphic of the class that holds this format's pictures (TBitmap for BMP).
  virtual std::unique_ptr<TGraphic> NewGraphic() const = 0;

  // Decodes the file held in memory into `out` (3 channels, or 4 when the file has alpha).
  // Returns the bytes the file occupies. Throws EInvalidGraphic "<Name>: <reason>".
  virtual size_t DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const = 0;
  // Encodes the pixels as a file of this format.
  virtual std::vector<uint8_t> EncodeRaster(const RasterView& image, const EncodeOptions& options) const = 0;

  // True when `extension` ("png", ".PNG") is one of Extensions(), in any case.
  bool HasExtension(std::string_view extension) const;

  // Decodes into a bitmap: pf32bit when the file has alpha, else pf24bit. Returns the bytes
  // the file occupies; on failure the bitmap is left as it was.
  size_t Decode(const uint8_t* data, size_t size, TBitmap& bitmap, const DecodeLimits& limits = {}) const;
  std::vector<uint8_t> Encode(const TBitmap& bitmap, const EncodeOptions& options = {}) const;

  // A file from the stream's position; the stream is left right after it, so data following
  // a picture inside a larger stream stays readable.
  void Read(TStream& stream, TBitmap& bitmap) const;
  void Write(TStream& stream, const TBitmap& bitmap, const EncodeOptions& options = {}) const;
};

}  // namespace imaging
}  // namespace vrx
