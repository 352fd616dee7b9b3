#pragma once
// PNG files on libpng: every colour type and bit depth is read (expanded to 8-bit blue, green,
// red and, when the file has transparency, alpha); pictures are written as palette indices,
// 8-bit RGB, or RGBA when the options ask for alpha (PngEncodeOptions, Codec.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/imaging/Codec.h"
#include "framework/imaging/Raster.h"

namespace vrx::imaging {

// libpng's own defaults (zlib level 6, adaptive choice among all filters), for comparison.
PngEncodeOptions PngLibraryDefaults();

// Decodes a PNG held in memory into `out` (4 channels when the file has alpha or a
// transparent colour, else 3). Returns the bytes the file occupies. Throws EInvalidGraphic
// "PNG: <reason>".
size_t DecodePng(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits = {});
std::vector<uint8_t> EncodePng(const RasterView& image, const PngEncodeOptions& options = {});

// The PNG format for the codec registry; its pictures are held by TPngImage.
class PngCodec final : public Codec {
 public:
  static const PngCodec& Instance();

  std::string_view Name() const override { return "PNG"; }
  std::span<const std::string_view> Extensions() const override;
  bool Recognises(const uint8_t* head, size_t size) const override;
  std::unique_ptr<TGraphic> NewGraphic() const override;
  size_t DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const override;
  std::vector<uint8_t> EncodeRaster(const RasterView& image, const EncodeOptions& options) const override;
};

}  // namespace vrx::imaging
