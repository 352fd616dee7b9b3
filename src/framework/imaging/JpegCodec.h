#pragma once
// JPEG files on libjpeg-turbo: baseline and progressive files of grey, colour and CMYK are
// read as 8-bit blue, green, red; pictures are written as baseline (or progressive) colour
// JPEG at a quality of 1..100 (JpegEncodeOptions, Codec.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/imaging/Codec.h"
#include "framework/imaging/Raster.h"

namespace vrx::imaging {

// Decodes a JPEG held in memory into `out` (3 channels). Returns the bytes the file occupies.
// Throws EInvalidGraphic "JPEG: <libjpeg's message>"; data the library would only warn about
// (a truncated or corrupt scan) is refused as well.
size_t DecodeJpeg(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits = {});
// Encodes at quality 1..100 (clamped); the fourth channel of a 4-channel image is ignored.
std::vector<uint8_t> EncodeJpeg(const RasterView& image, int quality, bool progressive = false);

// The JPEG format for the codec registry; its pictures are held by TJPEGImage.
class JpegCodec final : public Codec {
 public:
  static const JpegCodec& Instance();

  std::string_view Name() const override { return "JPEG"; }
  std::span<const std::string_view> Extensions() const override;
  bool Recognises(const uint8_t* head, size_t size) const override;
  std::unique_ptr<TGraphic> NewGraphic() const override;
  size_t DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const override;
  std::vector<uint8_t> EncodeRaster(const RasterView& image, const EncodeOptions& options) const override;
};

}  // namespace vrx::imaging
