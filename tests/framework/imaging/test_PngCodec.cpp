/*
 * Tests PNG encoding and decoding against each other and against libpng called directly. Round
 * trips must be exact, since the format loses nothing. Layouts the encoder does not produce are
 * described as a RawPng, written by Write through WriteRaw, and decoded to expected pixel values.
 * Bad files are edits of a good encoding: FindChunk locates a chunk and FixCrc renews its
 * checksum, so that the decoder gets past the CRC to the fault under test. The budget test changes
 * a shared limit and has to restore it.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/imaging/ImagingTestUtil.h"
#include "framework/imaging/PngCodec.h"

namespace vrx {
namespace {

using imaging::DecodePng;
using imaging::EncodePng;
using imaging::PngEncodeOptions;
using imaging::Raster;
using imaging::ViewOf;

// --- A reference writer for the layouts our encoder never produces -----------------------

struct RawPng {
  int width = 0;
  int height = 0;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlace = false;
  std::vector<std::vector<uint8_t>> rows;  // packed samples as PNG stores them
  std::vector<png_color> palette;
  std::vector<uint8_t> trnsAlpha;  // palette transparency
  png_color_16 trnsColor{};        // grey / RGB transparency
  // A flag of its own is needed because a transparent colour with all samples zero is a valid one.
  bool hasTrnsColor = false;
};

// Callback for libpng, which hands the file over piece by piece in order; the io pointer is the
// vector given to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Works through pointers and owns no object with a destructor, because libpng reports errors by
// longjmp, which does not unwind C++ objects. The vectors belong to Write and outlive the jump.
bool WriteRaw(const RawPng* raw, std::vector<uint8_t>* out, std::vector<png_bytep>* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // The first call returns 0 and writing goes on; an error in a later libpng call comes back here
  // with a nonzero value, and the structs are freed before false is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, nullptr);
  png_set_IHDR(png, info, raw->width, raw->height, raw->bitDepth, raw->colorType,
               raw->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette and transparency must be set before png_write_info, which writes the chunks that
  // precede the image data.
  if (!raw->palette.empty()) png_set_PLTE(png, info, raw->palette.data(), static_cast<int>(raw->palette.size()));
  if (!raw->trnsAlpha.empty())
    png_set_tRNS(png, info, raw->trnsAlpha.data(), static_cast<int>(raw->trnsAlpha.size()), nullptr);
  if (raw->hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, &raw->trnsColor);
  png_write_info(png, info);
  // Runs all interlace passes by itself, so the rows are given once, complete, for both kinds of
  // file.
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Takes its own copy because libpng wants writable row pointers. They stay valid since no row is
// resized before WriteRaw returns.
std::vector<uint8_t> Write(RawPng raw) {
  std::vector<uint8_t> out;
  std::vector<png_bytep> rows;
  for (auto& r : raw.rows) rows.push_back(r.data());
  EXPECT_TRUE(WriteRaw(&raw, &out, &rows));
  return out;
}

// BGRA of a decoded pixel as 0xAARRGGBB (alpha 0xFF for three channels).
uint32_t At(const Raster& r, int x, int y) {
  const uint8_t* p = r.Row(y) + x * r.channels;
  const uint32_t a = r.channels == 4 ? p[3] : 0xFF;
  // The alpha is already unsigned 32-bit here; shifting a plain int 0xFF by 24 would overflow.
  return (a << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// --- Round trips -------------------------------------------------------------------------

struct RoundTripCase {
  int width;
  int channels;
  bool alpha;
};

class PngRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PngRoundTrip, IsExact) {
  const auto [w, ch, alpha] = GetParam();
  // Heights cycle through 1 to 4: width 3 gives 4 rows, width 4 gives a single one.
  const int h = 1 + w % 4;
  Raster src = test::Pattern(w, h, ch);
  PngEncodeOptions o;
  o.alpha = alpha;
  std::vector<uint8_t> file = EncodePng(ViewOf(src), o);
  Raster back;
  EXPECT_EQ(DecodePng(file.data(), file.size(), back), file.size());
  ASSERT_EQ(back.width, w);
  ASSERT_EQ(back.height, h);
  ASSERT_EQ(back.channels, alpha ? 4 : 3);
  // Only the channels that came back are compared, so a four-channel source written without alpha
  // is judged by its colours alone.
  EXPECT_EQ(test::Compare(src, back, back.channels).max, 0);
}

std::vector<RoundTripCase> RoundTrips() {
  std::vector<RoundTripCase> c;
  // Seventeen widths leave every remainder against groups of 4, 8 and 16 pixels, where row loops
  // and their tails meet.
  for (int w = 1; w <= 17; ++w) {
    c.push_back({w, 3, false});
    c.push_back({w, 4, true});
  }
  c.push_back({9, 4, false});  // a 32-bit picture written without its alpha
  return c;
}

INSTANTIATE_TEST_SUITE_P(OddWidths, PngRoundTrip, ::testing::ValuesIn(RoundTrips()), [](const auto& info) {
  return std::to_string(info.param.width) + "_" + std::to_string(info.param.channels * 8) + "bit" +
         (info.param.alpha ? "_alpha" : "");
});

class PngLetterF : public ::testing::TestWithParam<bool> {};

TEST_P(PngLetterF, KeepsItsOrientationAndColours) {
  PngEncodeOptions o;
  o.palette = GetParam();
  std::vector<uint8_t> file = EncodePng(ViewOf(test::LetterF()), o);
  // IHDR says 16 x 24, 8-bit RGB, or 1-bit palette for the two colours.
  ASSERT_GT(file.size(), 33u);
  // The signature takes 8 bytes and the chunk's length and type another 8, so the IHDR data starts
  // at 16: width, height at 20, bit depth at 24, colour type at 25. With the CRC the chunk ends at
  // 33.
  EXPECT_EQ(png_get_uint_32(file.data() + 16), 16u);
  EXPECT_EQ(png_get_uint_32(file.data() + 20), 24u);
  EXPECT_EQ(file[24], o.palette ? 1 : 8);
  EXPECT_EQ(file[25], o.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB);
  // libpng's own simplified reader, asked for RGB, sees red where the F is.
  png_image image{};
  // The simplified reader needs a zeroed struct with the version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  // Set between the two calls: the first fills in the file's own format, and the second converts
  // to whatever stands here.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, which the index (y * 16 + x) * 3 below relies on.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t* p = &rgb[(y * 16 + x) * 3];
      ASSERT_EQ(p[0], test::InF(x, y) ? 255 : 0) << x << "," << y;
      ASSERT_EQ(p[2], test::InF(x, y) ? 0 : 255) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(RgbAndPalette, PngLetterF, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "palette" : "rgb"; });

TEST(PngCodec, EveryEncodeVariantDecodesExactly) {
  Raster src = test::Pattern(37, 11, 3);
  // The loops make 5 x 4 x 5 = 100 combinations. These settings may change the size of the file
  // but never a pixel.
  for (int level : {0, 1, 2, 6, 9})
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE, Z_HUFFMAN_ONLY})
      for (int filters : {PngEncodeOptions::kNone, PngEncodeOptions::kSub, PngEncodeOptions::kUp,
                          PngEncodeOptions::kPaeth, PngEncodeOptions::kAll}) {
        PngEncodeOptions o;
        o.zlibLevel = level;
        o.zlibStrategy = strategy;
        o.filters = filters;
        std::vector<uint8_t> file = EncodePng(ViewOf(src), o);
        Raster back;
        DecodePng(file.data(), file.size(), back);
        ASSERT_EQ(back.pixels, src.pixels) << level << " " << strategy << " " << filters;
      }
}

// A picture of exactly `colours` colours (spread over the pixels, in columns).
Raster WithColours(int colours) {
  Raster r;
  r.Allocate(40, 30, 3);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      // The 1200 pixels cycle through the indices in reading order. With 257 colours, index 256
      // first turns up at row 6, column 16, so the palette cannot be settled from the first rows.
      const int c = (y * r.width + x) % colours;
      uint8_t* p = r.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(c * 7);
      // The third byte repeats after 256 indices, and this one then keeps them apart: indices 0
      // and 256 give 0 and 128 here.
      p[1] = static_cast<uint8_t>(c >> 1);
      p[2] = static_cast<uint8_t>(255 - c);
    }
  return r;
}

TEST(PngCodec, FewColoursAreWrittenAsPaletteIndicesOfTheSmallestDepth) {
  struct Case {
    int colours;
    int colourType;
    int depth;
  };
  // The counts sit on both sides of each step: 2 colours fit one bit, 3 need two, 16 fit four, 17
  // need eight, and 257 are more than a palette can hold.
  for (Case c : {Case{1, PNG_COLOR_TYPE_PALETTE, 1}, {2, PNG_COLOR_TYPE_PALETTE, 1}, {3, PNG_COLOR_TYPE_PALETTE, 2},
                 {16, PNG_COLOR_TYPE_PALETTE, 4}, {17, PNG_COLOR_TYPE_PALETTE, 8}, {256, PNG_COLOR_TYPE_PALETTE, 8},
                 {257, PNG_COLOR_TYPE_RGB, 8}, {600, PNG_COLOR_TYPE_RGB, 8}}) {
    Raster src = WithColours(c.colours);
    std::vector<uint8_t> file = EncodePng(ViewOf(src));
    EXPECT_EQ(file[25], c.colourType) << c.colours << " colours";
    EXPECT_EQ(file[24], c.depth) << c.colours << " colours";
    Raster back;
    DecodePng(file.data(), file.size(), back);
    ASSERT_EQ(back.channels, 3);
    EXPECT_EQ(back.pixels, src.pixels) << c.colours << " colours";
  }
  // Switched off, or with alpha to keep, the rows stay RGB / RGBA.
  PngEncodeOptions rgb;
  rgb.palette = false;
  EXPECT_EQ(EncodePng(ViewOf(WithColours(4)), rgb)[25], PNG_COLOR_TYPE_RGB);
  PngEncodeOptions alpha;
  alpha.alpha = true;
  // Sixteen pixels cannot have too many colours for a palette, so it is the request for alpha that
  // forces RGBA.
  EXPECT_EQ(EncodePng(ViewOf(test::Pattern(4, 4, 4)), alpha)[25], PNG_COLOR_TYPE_RGB_ALPHA);
}

// Charts repeat rows and column edges: the palette is built by copying what matches the row
// above, whole rows or blocks of pixels. Each picture is columns of colour, rows alike but for
// what a case changes; every pixel must come back as written (the colours with four channels).
TEST(PngCodec, RowsLikeTheRowAboveKeepTheirColours) {
  struct Case {
    const char* name;
    int channels;
    // Changes the finished base picture; the lambdas below capture nothing and so convert to a
    // plain function pointer.
    void (*edit)(Raster&);
  };
  const Case cases[] = {
      {"all rows alike", 3, [](Raster&) {}},
      {"one pixel inside a block", 3, [](Raster& r) { std::memset(r.Row(3) + 11 * 3, 0x5A, 3); }},
      {"the last pixels past whole blocks", 3, [](Raster& r) { std::memset(r.Row(4) + 99 * 3, 0x33, 3); }},
      {"more than 256 colours below rows alike", 3,
       [](Raster& r) {
         // The first three rows share 100 colours. From row 3 on the third byte is the row number,
         // so each row brings 100 new ones: 200 after row 3 and 300 after row 4, where the palette
         // overflows.
         for (int y = 3; y < r.height; ++y)
           for (int x = 0; x < r.width; ++x) r.Row(y)[3 * x + 2] = static_cast<uint8_t>(y);
       }},
      {"alpha alone differs from the row above", 4, [](Raster& r) { r.Row(2)[8 * 4 + 3] ^= 0xFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster src;
    src.Allocate(100, 6, c.channels);
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x) {
        uint8_t* p = src.Row(y) + x * c.channels;
        p[0] = static_cast<uint8_t>(x / 3 * 7);
        // Gives each of the 100 columns a colour of its own, few enough for a palette until a case
        // adds more.
        p[1] = static_cast<uint8_t>(x);
        p[2] = 200;
        // A uniform 0 lets the last case make one pixel differ from the row above in alpha only, a
        // byte that must not affect the colours written.
        if (c.channels == 4) p[3] = 0;
      }
    c.edit(src);
    std::vector<uint8_t> file = EncodePng(ViewOf(src));
    Raster back;
    DecodePng(file.data(), file.size(), back);
    ASSERT_EQ(back.channels, 3);
    // Three bytes are compared for each pixel because source and result may step by different
    // widths, four and three.
    for (int y = 0; y < src.height; ++y)
      for (int x = 0; x < src.width; ++x)
        ASSERT_EQ(std::memcmp(back.Row(y) + 3 * x, src.Row(y) + c.channels * x, 3), 0) << x << ", " << y;
  }
}

// --- Reading every colour type and bit depth ---------------------------------------------

struct LayoutCase {
  const char* name;
  RawPng raw;
  // Four when the file carries alpha or a transparency chunk, otherwise three.
  int channels;
  std::vector<uint32_t> pixels;  // row by row, 0xAARRGGBB
};

std::vector<LayoutCase> Layouts() {
  std::vector<LayoutCase> c;
  // Builds a single grey row. The bytes come already packed, with the leftmost pixel in the
  // highest bits.
  auto gray = [](int depth, std::vector<uint8_t> row, int width) {
    RawPng r;
    r.width = width;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_GRAY;
    r.bitDepth = depth;
    r.rows = {row};
    return r;
  };
  // The top three bits 1, 0, 1 are the pixels; the other five only fill the byte.
  c.push_back({"gray1", gray(1, {0b10100000}, 3), 3, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}});
  // The samples are 0, 1, 2 and 3, and spreading them over 0 to 255 multiplies by 85, so 1 becomes
  // 0x55.
  c.push_back({"gray2", gray(2, {0b00011011}, 4), 3, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}});
  // Four-bit samples are multiplied by 17, so 8 becomes 0x88; the low half of the second byte is
  // padding.
  c.push_back({"gray4", gray(4, {0x0F, 0x80}, 3), 3, {0xFF000000, 0xFFFFFFFF, 0xFF888888}});
  c.push_back({"gray8", gray(8, {0, 77, 255}, 3), 3, {0xFF000000, 0xFF4D4D4D, 0xFFFFFFFF}});
  // 16-bit samples are scaled to 8 bits (0x8080 -> 0x80).
  c.push_back({"gray16", gray(16, {0xFF, 0xFF, 0x80, 0x80}, 2), 3, {0xFFFFFFFF, 0xFF808080}});
  {
    RawPng r = gray(8, {10, 20}, 2);
    // The pixel equal to this grey gets alpha 0 but keeps its colour, 20 being 0x14.
    r.trnsColor.gray = 20;
    r.hasTrnsColor = true;
    c.push_back({"gray8_trns", r, 4, {0xFF0A0A0A, 0x00141414}});
  }
  {
    RawPng r;
    r.width = 2;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Grey and alpha alternate: 200 with 128 gives 0x80C8C8C8.
    r.rows = {{200, 128, 50, 255}};
    c.push_back({"gray_alpha8", r, 4, {0x80C8C8C8, 0xFF323232}});
  }
  {
    RawPng r;
    r.width = 1;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    r.bitDepth = 16;
    r.rows = {{0x40, 0x40, 0xFF, 0xFF}};
    c.push_back({"gray_alpha16", r, 4, {0xFF404040}});
  }
  // Below 8 bits both indices share one byte with the first on top: at depth 2, 1 << 6 holds 01
  // and then 00.
  for (int depth : {1, 2, 4, 8}) {
    RawPng r;
    r.width = 2;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_PALETTE;
    r.bitDepth = depth;
    r.palette = {{255, 0, 0}, {0, 0, 255}};
    // indices 1, 0 packed at this depth
    r.rows = {{static_cast<uint8_t>(depth == 8 ? 1 : (1 << (8 - depth)))}};
    // At this depth an index fills a whole byte, so the second one needs its own.
    if (depth == 8) r.rows[0].push_back(0);
    // Indexed by the depth itself, so only entries 1, 2, 4 and 8 are used.
    static const char* names[] = {"", "palette1", "palette2", "", "palette4", "", "", "", "palette8"};
    c.push_back({names[depth], r, 3, {0xFF0000FF, 0xFFFF0000}});
  }
  {
    RawPng r;
    r.width = 3;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_PALETTE;
    r.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    r.trnsAlpha = {0, 128};  // the third entry stays opaque
    r.rows = {{0, 1, 2}};
    // A palette entry keeps its colour even at alpha 0, so the first pixel is 0x00FF0000 and not
    // plain zero.
    c.push_back({"palette8_trns", r, 4, {0x00FF0000, 0x8000FF00, 0xFF0000FF}});
  }
  {
    RawPng r;
    r.width = 2;
    r.height = 1;
    r.rows = {{1, 2, 3, 250, 251, 252}};
    c.push_back({"rgb8", r, 3, {0xFF010203, 0xFFFAFBFC}});
  }
  {
    RawPng r;
    r.width = 2;
    r.height = 1;
    r.rows = {{1, 2, 3, 250, 251, 252}};
    // All three samples must match for a pixel to turn transparent; the first pixel matches none
    // and stays opaque.
    r.trnsColor.red = 250;
    r.trnsColor.green = 251;
    r.trnsColor.blue = 252;
    r.hasTrnsColor = true;
    c.push_back({"rgb8_trns", r, 4, {0xFF010203, 0x00FAFBFC}});
  }
  {
    RawPng r;
    r.width = 1;
    r.height = 1;
    r.bitDepth = 16;
    // Reduced to 8 bits, 0x1234 becomes 0x12 and 0xABCD becomes 0xAB.
    r.rows = {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}};
    c.push_back({"rgb16", r, 3, {0xFF12ABFF}});
  }
  {
    RawPng r;
    r.width = 1;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // The file stores red, green, blue, alpha, so the last sample, 40, moves to the front of the
    // expected value as 0x28.
    r.rows = {{10, 20, 30, 40}};
    c.push_back({"rgba8", r, 4, {0x280A141E}});
  }
  {
    RawPng r;
    r.width = 1;
    r.height = 1;
    r.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    r.bitDepth = 16;
    r.rows = {{0xFF, 0xFF, 0, 0, 0x80, 0x80, 0x40, 0x40}};
    c.push_back({"rgba16", r, 4, {0x40FF0080}});
  }
  {
    // Interlaced: every pass must land in the right place.
    RawPng r;
    // One more than the 8 x 8 tile of the interlace pattern, so incomplete tiles occur in both
    // directions.
    r.width = 9;
    r.height = 9;
    r.interlace = true;
    r.colorType = PNG_COLOR_TYPE_GRAY;
    std::vector<uint32_t> px;
    for (int y = 0; y < 9; ++y) {
      std::vector<uint8_t> row;
      for (int x = 0; x < 9; ++x) {
        // Values run from 0 to 80 without repeats, so a pixel put in the wrong place shows up as a
        // wrong value.
        const uint8_t v = static_cast<uint8_t>(y * 9 + x);
        row.push_back(v);
        // The multiplication copies the grey into all three colour bytes: 10 gives 0x0A0A0A.
        px.push_back(0xFF000000u | v * 0x010101u);
      }
      r.rows.push_back(row);
    }
    c.push_back({"gray8_interlaced", r, 3, px});
  }
  return c;
}

class PngLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PngLayouts, DecodeToTheExpectedPixels) {
  const LayoutCase& c = GetParam();
  std::vector<uint8_t> file = Write(c.raw);
  Raster r;
  ASSERT_NO_THROW(DecodePng(file.data(), file.size(), r));
  // Sizes are asserted first because the loops index the expected pixels by the decoded width and
  // height.
  ASSERT_EQ(r.width, c.raw.width);
  ASSERT_EQ(r.height, c.raw.height);
  ASSERT_EQ(r.channels, c.channels);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      EXPECT_EQ(At(r, x, y), c.pixels[static_cast<size_t>(y * r.width + x)]) << std::hex << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, PngLayouts, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Bad input ---------------------------------------------------------------------------

void FixCrc(std::vector<uint8_t>& f, size_t chunkStart) {
  // A chunk is a length, a type, the data and a CRC, the last covering type and data but not the
  // length. IHDR starts at 8 with 13 data bytes, so its CRC lands at 29. The stored length must be
  // right before this is called.
  const uint32_t len = png_get_uint_32(&f[chunkStart]);
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &f[chunkStart + 4], 4 + len));
  png_save_uint_32(&f[chunkStart + 8 + len], crc);
}

// Offset of the chunk `type` (its length field), or 0.
size_t FindChunk(const std::vector<uint8_t>& f, const char* type) {
  // Starts behind the signature and steps over each chunk's data plus its 12 fixed bytes: from
  // IHDR at 8 to the next at 33. The bound keeps the length and type readable.
  for (size_t at = 8; at + 12 <= f.size(); at += 12 + png_get_uint_32(&f[at]))
    if (std::memcmp(&f[at + 4], type, 4) == 0) return at;
  return 0;
}

struct BadCase {
  std::string name;
  std::vector<uint8_t> bytes;
  // Text that must occur in the message, which shows that the intended check refused the file.
  const char* reason;
};

std::vector<BadCase> BadFiles() {
  std::vector<BadCase> c;
  const std::vector<uint8_t> good = EncodePng(ViewOf(test::Pattern(20, 10, 3)));
  // The cuts fall inside the signature (7), right after it (8), inside IHDR (20) and right after
  // IHDR (33). IEND takes 12 bytes, so size - 13 also takes the last CRC byte of the chunk before
  // it.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{8}, size_t{20}, size_t{33}, size_t{40}, good.size() / 2,
                     good.size() - 13, good.size() - 1}) {
    c.push_back({"cut_at_" + std::to_string(cut),
                 std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut)), ""});
  }
  auto with = [&](auto edit) {
    std::vector<uint8_t> b = good;
    edit(b);
    return b;
  };
  c.push_back({"bad_signature", with([](auto& b) { b[1] = 'Q'; }), "signature"});
  c.push_back({"bmp_magic", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "signature"});
  // Byte 29 is the first CRC byte of IHDR; the header fields themselves stay valid.
  c.push_back({"bad_ihdr_crc", with([](auto& b) { b[29] ^= 1; }), "CRC"});
  const size_t idat = FindChunk(good, "IDAT");
  // Skips length, type and data to reach the stored CRC, leaving the compressed bytes intact.
  c.push_back({"bad_idat_crc", with([&](auto& b) { b[idat + 8 + png_get_uint_32(&b[idat])] ^= 1; }), "CRC"});
  // A chunk that claims more bytes than the file holds is refused before libpng can size a
  // buffer by it.
  c.push_back({"idat_length_beyond_data", with([&](auto& b) { png_save_uint_32(&b[idat], 0x25744558); }),
               "truncated IDAT chunk"});
  c.push_back({"huge_dimensions", with([](auto& b) {
                 // The header's CRC has to be renewed after this edit, or the file would be
                 // refused for the checksum before its size is looked at.
                 png_save_uint_32(&b[16], 100000);
                 png_save_uint_32(&b[20], 100000);
                 FixCrc(b, 8);
               }),
               "limit"});
  // Within the pixel limit, but far more rows than a few hundred bytes of deflate can hold.
  c.push_back({"declared_size_beyond_data", with([](auto& b) {
                 png_save_uint_32(&b[16], 10000);
                 png_save_uint_32(&b[20], 10000);
                 FixCrc(b, 8);
               }),
               "too short"});
  c.push_back({"zero_width", with([](auto& b) {
                 png_save_uint_32(&b[16], 0);
                 FixCrc(b, 8);
               }),
               ""});
  c.push_back({"bad_bit_depth", with([](auto& b) {
                 // PNG knows bit depths 1, 2, 4, 8 and 16 only.
                 b[24] = 7;
                 FixCrc(b, 8);
               }),
               ""});
  c.push_back({"bad_colour_type", with([](auto& b) {
                 // The defined colour types are 0, 2, 3, 4 and 6.
                 b[25] = 5;
                 FixCrc(b, 8);
               }),
               ""});
  {
    // Corrupt deflate data inside IDAT with a valid CRC.
    std::vector<uint8_t> b = good;
    // The data starts at idat + 8 with two bytes of zlib header, so these ten bytes belong to the
    // deflate stream itself.
    for (size_t i = idat + 10; i < idat + 20; ++i) b[i] ^= 0xA5;
    FixCrc(b, idat);
    c.push_back({"corrupt_deflate", b, ""});
  }
  return c;
}

class PngBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(PngBadInput, ThrowsInvalidGraphic) {
  const BadCase& c = GetParam();
  Raster r;
  // Failure must leave this 1 x 1 picture in place, neither emptied nor resized to the size in the
  // header.
  r.Allocate(1, 1, 3);
  try {
    DecodePng(c.bytes.data(), c.bytes.size(), r);
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message().rfind("PNG: ", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    EXPECT_EQ(r.width, 1) << "the target is left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Corrupt, PngBadInput, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.name; });

// A picture's size beyond the pixel budget is refused before anything is allocated for it,
// naming the size: a small file whose header claims 9000 x 9000 with enough data that deflate
// could hold it, and a real picture above a budget lowered by the application.
TEST(PngCodec, PicturesBeyondThePixelBudgetAreRefusedNamingTheirSize) {
  std::vector<uint8_t> claim = EncodePng(ViewOf(test::Pattern(20, 10, 3)));
  png_save_uint_32(&claim[16], 9000);
  png_save_uint_32(&claim[20], 9000);
  FixCrc(claim, 8);
  // 9000 rows of 27001 bytes fit in 240 KB of deflate; the chunk's bytes are never read.
  const size_t idat = FindChunk(claim, "IDAT");
  // Keeps the signature and all chunks before the image data, among them the IHDR with the claimed
  // size.
  std::vector<uint8_t> big(claim.begin(), claim.begin() + static_cast<ptrdiff_t>(idat));
  // Deflate expands by at most about 1032 to 1, so 245760 bytes could yield some 253 million, more
  // than the 9000 x 27001 = 243 million claimed. A smaller chunk could be refused as too short
  // before the budget matters.
  const uint32_t length = 240 * 1024;
  // Twelve bytes are added for length, type and CRC. Length and type must be filled in before
  // FixCrc, which reads the one and covers the other.
  big.resize(big.size() + 12 + length, 0);
  png_save_uint_32(&big[idat], length);
  std::memcpy(&big[idat + 4], "IDAT", 4);
  FixCrc(big, idat);
  // An IEND chunk has no data, so its bytes are the same in every PNG file, CRC included.
  const uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  big.insert(big.end(), std::begin(iend), std::end(iend));

  const std::vector<uint8_t> real = EncodePng(ViewOf(test::Pattern(20, 10, 3)));
  struct Case {
    const std::vector<uint8_t>* file;
    // The limit itself is still allowed: 20 x 10 = 200 pixels decode with a budget of 200 and are
    // refused with 199.
    int64_t budget;
    const char* refusal;  // "" where it decodes
  } cases[] = {
      {&big, imaging::kDefaultPictureBudget,
       "image size 9000 x 9000 (81000000 pixels) exceeds the limit of 67108864 pixels"},
      {&real, 199, "image size 20 x 10 (200 pixels) exceeds the limit of 199 pixels"},
      {&real, 200, ""},
  };
  // A budget left behind by another test would make the first case meaningless.
  ASSERT_EQ(imaging::PictureBudget(), imaging::kDefaultPictureBudget);
  for (const Case& c : cases) {
    imaging::SetPictureBudget(c.budget);
    Raster r;
    try {
      DecodePng(c.file->data(), c.file->size(), r);
      // Getting here means the file decoded, which is right only for a case that names no refusal.
      EXPECT_STREQ(c.refusal, "") << c.budget;
      EXPECT_EQ(r.width, 20);
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(c.refusal), std::string::npos) << e.Message();
      // The reverse check: a case expected to decode must not end up in this handler.
      EXPECT_NE(c.refusal[0], 0) << e.Message();
      EXPECT_EQ(r.width, 0) << "nothing allocated";
    }
  }
  // The loop's checks record failures without returning, so the default is restored for later
  // tests even when a case fails.
  imaging::SetPictureBudget(imaging::kDefaultPictureBudget);
  // The budget is held to what a bitmap can be.
  imaging::SetPictureBudget(int64_t{1} << 40);
  // The request for 2^40 pixels is cut down to the bitmap's maximum rather than stored or refused.
  EXPECT_EQ(imaging::PictureBudget(), TBitmap::kMaxPixels);
  imaging::SetPictureBudget(imaging::kDefaultPictureBudget);
}

TEST(PngCodec, WritingAnEmptyImageFails) {
  Raster empty;
  EXPECT_THROW(EncodePng(ViewOf(empty)), EInvalidGraphic);
}

}  // namespace
}  // namespace vrx
