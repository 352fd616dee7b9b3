// Decodes arbitrary bytes as a PNG file: the decoder must either succeed or throw
// EInvalidGraphic, never crash, read out of bounds or allocate past its limits.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/imaging/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{1} << 20)) return 0;
  // Smaller than the bitmap limit so that one input cannot use gigabytes.
  const vrx::imaging::DecodeLimits limits{int64_t{1} << 18, 1 << 12};
  vrx::imaging::Raster raster;
  try {
    vrx::imaging::DecodePng(data, size, raster, limits);
  } catch (const vrx::EInvalidGraphic&) {
    return 0;
  }
  // Whatever decodes must survive a round trip through the writer unchanged.
  vrx::imaging::PngEncodeOptions options;
  options.alpha = raster.channels == 4;
  std::vector<uint8_t> again = vrx::imaging::EncodePng(vrx::imaging::ViewOf(raster), options);
  vrx::imaging::Raster back;
  vrx::imaging::DecodePng(again.data(), again.size(), back);
  if (back.pixels != raster.pixels || back.width != raster.width || back.height != raster.height) std::abort();
  return 0;
}
