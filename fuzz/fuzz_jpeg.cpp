// Decodes arbitrary bytes as a JPEG file: the decoder must either succeed or throw
// EInvalidGraphic, never crash, read out of bounds or allocate past its limits.
#include <cstdint>
#include <cstdlib>


#include "framework/core/Exceptions.h"
#include "framework/imaging/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{1} << 20)) return 0;
  // Smaller than the bitmap limit so that one input cannot use gigabytes.
  const vrx::imaging::DecodeLimits limits{int64_t{1} << 18, 1 << 12};
  vrx::imaging::Raster raster;
  try {
    vrx::imaging::DecodeJpeg(data, size, raster, limits);
  } catch (const vrx::EInvalidGraphic&) {
    return 0;
  }
  if (raster.width <= 0 || raster.height <= 0 || raster.pixels.size() != raster.Stride() * raster.height) std::abort();
  return 0;
}
