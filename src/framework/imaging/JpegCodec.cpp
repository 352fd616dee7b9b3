/*
 * Reads and writes JPEG through libjpeg, whose fatal errors are turned into return values by
 * setjmp and longjmp. DecodeJpeg runs ReadHeader, checks the size, allocates the raster and then
 * runs ReadPixels; EncodeJpeg runs Compress. Those three helpers each set their own jump target,
 * because a target is dead once its function has returned. The Decoder or Encoder shared between
 * the steps carries the library state and the error text, and exceptions are raised only in the
 * outer functions.
 */
#include "framework/imaging/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "framework/core/Exceptions.h"
#include "framework/imaging/JpegImage.h"

namespace vrx {
namespace imaging {

namespace {

constexpr const char* kFormat = "JPEG";

// A start-of-image marker followed by the next marker's 0xFF.
bool HasSignature(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// libjpeg's fatal errors longjmp back to the setjmp of the function that called it. Those
// functions own no C++ objects; the library's structures are freed by the owners'
// destructors after the jump has landed.
struct ErrorManager {
  // Must stay the first member: libjpeg hands back a pointer to it, and OnErrorExit casts that to
  // the whole ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings about corrupt or missing data would leave made-up pixels; they fail like errors.
// Warnings about metadata we do not use are let through.
void OnEmitMessage(j_common_ptr cinfo, int level) {
  // A negative level marks a warning.
  if (level >= 0) return;  // trace messages
  switch (cinfo->err->msg_code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
      return;
    default:
      OnErrorExit(cinfo);
  }
}

// Replaces the default handler, which prints to stderr.
void OnOutputMessage(j_common_ptr) {}

// jpeg_std_error fills in every handler, so the replacements must come after it.
void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnErrorExit;
  err.pub.emit_message = OnEmitMessage;
  err.pub.output_message = OnOutputMessage;
  // An empty text later tells DecodeJpeg that the library recorded no message.
  err.message[0] = 0;
}

// The error handler is attached before the library object is created, since creation itself can
// already fail and report through it.
struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  bool created = false;
  Decoder() {
    std::memset(&cinfo, 0, sizeof cinfo);
    InitErrors(err);
    cinfo.err = &err.pub;
  }
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  // Allocated by libjpeg's memory destination with malloc, hence free rather than delete in the
  // destructor.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool created = false;
  Encoder() {
    std::memset(&cinfo, 0, sizeof cinfo);
    InitErrors(err);
    cinfo.err = &err.pub;
  }
  ~Encoder() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
};

bool ReadHeader(Decoder* d, const uint8_t* data, size_t size, long maxMemory) {
  if (setjmp(d->err.jump)) return false;
  // Set before the call so that a jump out of a half-finished creation still leads to cleanup; the
  // zeroed cinfo makes destroying it at that point harmless.
  d->created = true;
  jpeg_create_decompress(&d->cinfo);
  // The memory manager exists only after creation, so the limit cannot be set earlier.
  d->cinfo.mem->max_memory_to_use = maxMemory;
  jpeg_mem_src(&d->cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&d->cinfo, TRUE);
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so both are requested as CMYK and
  // converted row by row in ReadPixels. Other files come out directly in the raster's blue, green,
  // red order.
  const bool cmyk = d->cinfo.jpeg_color_space == JCS_CMYK || d->cinfo.jpeg_color_space == JCS_YCCK;
  d->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  return true;
}

// Adobe writes CMYK inverted (255 = no ink), which is what nearly every CMYK JPEG holds.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x) {
    const unsigned c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
    // With inverted inks a channel is the product of its ink and black, rounded: 255 and 255 give
    // 255, 128 and 128 give 64.
    bgr[3 * x + 0] = static_cast<uint8_t>((y * k + 127) / 255);
    bgr[3 * x + 1] = static_cast<uint8_t>((m * k + 127) / 255);
    bgr[3 * x + 2] = static_cast<uint8_t>((c * k + 127) / 255);
  }
}

// 0 on success, 1 after a library error (message set), 2 on an unexpected output layout.
int ReadPixels(Decoder* d, Raster* out, uint8_t* cmykRow) {
  if (setjmp(d->err.jump)) return 1;
  jpeg_start_decompress(&d->cinfo);
  // The raster was sized from the header, so a different output size or component count would
  // write past its rows.
  if (static_cast<int>(d->cinfo.output_width) != out->width ||
      static_cast<int>(d->cinfo.output_height) != out->height ||
      d->cinfo.output_components != (cmykRow ? 4 : 3)) {
    return 2;
  }
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    // Taken before the read, which advances output_scanline.
    const int y = static_cast<int>(d->cinfo.output_scanline);
    JSAMPROW row = cmykRow ? cmykRow : out->Row(y);
    if (jpeg_read_scanlines(&d->cinfo, &row, 1) != 1) return 1;
    if (cmykRow) CmykToBgr(cmykRow, out->Row(y), out->width);
  }
  // Reads on to the end-of-image marker, so that the bytes left in the source afterwards are those
  // behind the picture.
  jpeg_finish_decompress(&d->cinfo);
  return 0;
}

// The order matters: jpeg_set_defaults needs the input colour space, and it would overwrite the
// quality and progression if they were set before it.
bool Compress(Encoder* e, const RasterView* image, int quality, bool progressive) {
  if (setjmp(e->err.jump)) return false;
  e->created = true;
  jpeg_create_compress(&e->cinfo);
  jpeg_mem_dest(&e->cinfo, &e->buffer, &e->size);
  e->cinfo.image_width = static_cast<JDIMENSION>(image->width);
  e->cinfo.image_height = static_cast<JDIMENSION>(image->height);
  e->cinfo.input_components = image->channels;
  // The fourth byte is skipped as filler, so alpha is not stored.
  e->cinfo.in_color_space = image->channels == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
  jpeg_set_defaults(&e->cinfo);
  jpeg_set_quality(&e->cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&e->cinfo);
  jpeg_start_compress(&e->cinfo, TRUE);
  while (e->cinfo.next_scanline < e->cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image->Row(static_cast<int>(e->cinfo.next_scanline)));
    jpeg_write_scanlines(&e->cinfo, &row, 1);
  }
  jpeg_finish_compress(&e->cinfo);
  return true;
}

}  // namespace

size_t DecodeJpeg(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) {
  if (!HasSignature(data, size)) Fail(kFormat, "not a JPEG file (bad signature)");
  Decoder d;
  // Progressive files keep every coefficient in memory; bound that by the pixel limit.
  const long maxMemory = static_cast<long>(std::min<int64_t>(limits.maxPixels * 8 + (int64_t{16} << 20), 0x7FFFFFFF));
  if (!ReadHeader(&d, data, size, maxMemory)) Fail(kFormat, d.err.message);
  // Checked before the raster is allocated, so the sizes claimed by a file cannot trigger an
  // oversized allocation.
  CheckDimensions(kFormat, d.cinfo.image_width, d.cinfo.image_height, limits);
  Raster result;
  result.Allocate(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height), 3);
  // Owned here rather than in ReadPixels, where a longjmp would bypass its destructor.
  std::vector<uint8_t> cmyk;
  if (d.cinfo.out_color_space == JCS_CMYK) cmyk.resize(static_cast<size_t>(result.width) * 4);
  switch (ReadPixels(&d, &result, cmyk.empty() ? nullptr : cmyk.data())) {
    case 0: break;
    case 1: Fail(kFormat, d.err.message[0] ? d.err.message : "corrupt data");
    default: Fail(kFormat, "unexpected output layout");
  }
  const size_t used = size - d.cinfo.src->bytes_in_buffer;
  out = std::move(result);
  return used;
}

std::vector<uint8_t> EncodeJpeg(const RasterView& image, int quality, bool progressive) {
  if (image.width <= 0 || image.height <= 0) Fail(kFormat, "cannot write an empty image");
  if (image.channels != 3 && image.channels != 4) Fail(kFormat, "unsupported pixel layout");
  Encoder e;
  if (!Compress(&e, &image, std::clamp(quality, 1, 100), progressive)) {
    // Running out of memory is not a fault of the picture, so it is kept apart from format errors.
    if (e.err.pub.msg_code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
    Fail(kFormat, e.err.message);
  }
  // Copied before the Encoder's destructor frees the library's buffer.
  return std::vector<uint8_t>(e.buffer, e.buffer + e.size);
}

const JpegCodec& JpegCodec::Instance() {
  static const JpegCodec codec;
  return codec;
}

std::span<const std::string_view> JpegCodec::Extensions() const {
  static constexpr std::string_view kExtensions[] = {"jpg", "jpeg", "jpe", "jfif"};
  return kExtensions;
}

bool JpegCodec::Recognises(const uint8_t* head, size_t size) const { return HasSignature(head, size); }

std::unique_ptr<TGraphic> JpegCodec::NewGraphic() const { return std::make_unique<TJPEGImage>(); }

size_t JpegCodec::DecodeRaster(const uint8_t* data, size_t size, Raster& out, const DecodeLimits& limits) const {
  return DecodeJpeg(data, size, out, limits);
}

// The quality is passed on as given; EncodeJpeg clamps it, so 0 becomes 1 and 150 becomes 100.
std::vector<uint8_t> JpegCodec::EncodeRaster(const RasterView& image, const EncodeOptions& options) const {
  return EncodeJpeg(image, options.jpeg.quality, options.jpeg.progressive);
}

}  // namespace imaging
}  // namespace vrx
