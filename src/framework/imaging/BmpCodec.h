#pragma once
// Windows BMP reading and writing for TBitmap.
//
// Reads 1-, 4- and 8-bit palette files (uncompressed, RLE8, RLE4), 16-bit (5-5-5 or bit
// fields), 24-bit and 32-bit (plain or bit fields), bottom-up and top-down, with the core,
// info, V4 and V5 headers. Writes 24 bits per pixel for pf24bit and 32 for pf32bit (the fourth
// byte holds the bitmap's alpha), bottom-up, with an info header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/imaging/Raster.h"

namespace vrx {

class TBitmap;
class TStream;

// Reads a BMP file from the stream's current position into bmp. Throws EInvalidGraphic on corrupt or
// truncated data.
void ReadBmp(TBitmap& bmp, TStream& in);

// Writes bmp as a BMP file: 24 bits per pixel for pf24bit, 32 bits for pf32bit.
void WriteBmp(const TBitmap& bmp, TStream& out);

namespace imaging {

// Decodes a BMP file held in memory into `out` (3 channels, or 4 for 32-bit files). Returns the
// number of bytes the file occupies. Throws EInvalidGraphic "BMP: <reason>".
size_t DecodeBmp(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits = {});
// Encodes the pixels as a BMP file (24-bit for 3 channels, 32-bit for 4).
std::vector<uint8_t> EncodeBmp(const RasterView& image);

}  // namespace imaging
}  // namespace vrx
