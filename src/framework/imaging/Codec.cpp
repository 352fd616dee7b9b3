/*
 * Supplies the format-independent half of a codec. Decoding passes through a temporary Raster, so
 * DecodeRaster never sees the bitmap and a throw there leaves it alone. The stream calls wrap the
 * memory calls: Read loads everything that remains, then uses the byte count from Decode to
 * reposition the stream.
 */
#include "framework/imaging/Codec.h"

#include <algorithm>

namespace vrx::imaging {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `a` is lowered, so `b` must already be lower case, as the entries of Extensions() are.
// Characters outside A to Z must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == y; });
}

}  // namespace

bool Codec::HasExtension(std::string_view extension) const {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  const auto known = Extensions();
  return std::any_of(known.begin(), known.end(), [&](std::string_view e) { return EqualIgnoringCase(extension, e); });
}

size_t Codec::Decode(const uint8_t* data, size_t size, TBitmap& bitmap, const DecodeLimits& limits) const {
  Raster raster;
  const size_t used = DecodeRaster(data, size, raster, limits);
  StoreInto(raster, bitmap);
  return used;
}

std::vector<uint8_t> Codec::Encode(const TBitmap& bitmap, const EncodeOptions& options) const {
  return EncodeRaster(ViewOf(bitmap), options);
}

void Codec::Read(TStream& stream, TBitmap& bitmap) const {
  int64_t start = 0;
  const std::vector<uint8_t> bytes = ReadRest(stream, start);
  const size_t used = Decode(bytes.data(), bytes.size(), bitmap);
  SeekAfter(stream, start, used);
}

void Codec::Write(TStream& stream, const TBitmap& bitmap, const EncodeOptions& options) const {
  WriteAll(stream, Encode(bitmap, options));
}

}  // namespace vrx::imaging
