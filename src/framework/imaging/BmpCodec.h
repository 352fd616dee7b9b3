#pragma once

// Windows BMP reading and writing for TBitmap.

namespace vrx {

class TBitmap;
class TStream;

// Reads a BMP file from the stream's current position into bmp. Throws EInvalidGraphic on corrupt or
// truncated data.
void ReadBmp(TBitmap& bmp, TStream& in);

// Writes bmp as a BMP file: 24 bits per pixel for pf24bit, 32 bits for pf32bit.
void WriteBmp(const TBitmap& bmp, TStream& out);

}  // namespace vrx
