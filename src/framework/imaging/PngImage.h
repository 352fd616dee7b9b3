#pragma once
// PNG pictures on libpng: every colour type and bit depth is read (expanded to 8-bit blue,
// green, red and, when the file has transparency, alpha); pictures are written as 8-bit RGB, or
// RGBA when the image's alpha channel is switched on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Graphic.h"
#include "framework/imaging/Raster.h"

namespace vrx {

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

// libpng's own defaults (zlib level 6, adaptive choice among all filters), for comparison.
PngEncodeOptions PngLibraryDefaults();

// Decodes a PNG held in memory into `out` (4 channels when the file has alpha or a
// transparent colour, else 3). Returns the bytes the file occupies. Throws EInvalidGraphic
// "PNG: <reason>".
size_t DecodePng(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits = {});
std::vector<uint8_t> EncodePng(const RasterView& image, const PngEncodeOptions& options = {});

}  // namespace imaging

class TPngImage : public TGraphic {
 public:
  TPngImage();
  TPngImage(const TPngImage& other);
  TPngImage& operator=(const TPngImage& other);
  ~TPngImage() override;

  int Width() const override { return bitmap_.Width(); }
  int Height() const override { return bitmap_.Height(); }
  // Opaque images are copied onto the canvas; with the alpha channel on, pixels are blended
  // over what the canvas shows (straight alpha).
  void Draw(TCanvas& canvas, const TRect& rect) const override;

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

  // From a TPngImage (a copy) or a TBitmap (its pixels; a 32-bit bitmap keeps its alpha bytes,
  // but they are written only with the alpha channel on).
  void Assign(const TPersistent* source) override;

  // The pixels: pf32bit when the image has an alpha channel or came from a 32-bit bitmap.
  const TBitmap& Bitmap() const { return bitmap_; }
  // True after loading a file with transparency; when true, saving writes RGBA.
  bool AlphaChannel() const { return alpha_; }
  void SetAlphaChannel(bool value);

  const imaging::PngEncodeOptions& EncodeOptions() const { return options_; }
  void SetEncodeOptions(const imaging::PngEncodeOptions& value) { options_ = value; }

 protected:
  // Into a TBitmap: the pixels as they are.
  void AssignTo(TPersistent* dest) const override;

 private:
  TBitmap bitmap_;
  bool alpha_ = false;
  imaging::PngEncodeOptions options_;
};

}  // namespace vrx
