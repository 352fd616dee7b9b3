#pragma once
// Windows BMP files, the format of TBitmap.
//
// Reads 1-, 4- and 8-bit palette files (uncompressed, RLE8, RLE4), 16-bit (5-5-5 or bit
// fields), 24-bit and 32-bit (plain or bit fields), bottom-up and top-down, with the core,
// info, V4 and V5 headers. Writes 24 bits per pixel for pf24bit and 32 for pf32bit (the fourth
// byte holds the bitmap's alpha), bottom-up, with an info header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/imaging/Codec.h"
#include "framework/imaging/Raster.h"

namespace vrx::imaging {

// Decodes a BMP file held in memory into `out` (3 channels, or 4 for 32-bit files). Returns the
// number of bytes the file occupies. Throws EInvalidGraphic "BMP: <reason>".
size_t DecodeBmp(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits = {});
// Encodes the pixels as a BMP file (24-bit for 3 channels, 32-bit for 4).
std::vector<uint8_t> EncodeBmp(const RasterView& image);

// The BMP format for the codec registry; its pictures are held by TBitmap. It has no encoding
// options: the bitmap's pixel format decides between 24 and 32 bits.
class BmpCodec final : public Codec {
 public:
  static const BmpCodec& Instance();

  std::string_view Name() const override { return "BMP"; }
  std::span<const std::string_view> Extensions() const override;
  bool Recognises(const uint8_t* head, size_t size) const override;
  std::unique_ptr<TGraphic> NewGraphic() const override;
  size_t DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const override;
  std::vector<uint8_t> EncodeRaster(const RasterView& image, const EncodeOptions& options) const override;
};

}  // namespace vrx::imaging
