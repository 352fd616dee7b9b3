#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/imaging/BmpCodec.h"
#include "framework/imaging/ImagingTestUtil.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

using imaging::DecodeBmp;
using imaging::EncodeBmp;
using imaging::Raster;
using imaging::ViewOf;

void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  Put16(v, at, x);
  Put16(v, at + 2, x >> 16);
}

// A BMP file assembled by hand: file header, a header of `headerSize` bytes, optional masks
// after a 40-byte header, the colour table and the pixel bytes as given (file row order).
struct BmpSpec {
  uint32_t headerSize = 40;
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bpp = 24;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint32_t> masks;    // after a 40-byte header
  std::vector<uint8_t> pixels;
};

std::vector<uint8_t> Build(const BmpSpec& s) {
  const size_t paletteEntry = s.headerSize == 12 ? 3 : 4;
  const size_t off = 14 + s.headerSize + 4 * s.masks.size() + paletteEntry * s.palette.size();
  std::vector<uint8_t> f(off, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 10, static_cast<uint32_t>(off));
  Put32(f, 14, s.headerSize);
  if (s.headerSize == 12) {
    Put16(f, 18, static_cast<uint32_t>(s.width));
    Put16(f, 20, static_cast<uint32_t>(s.height));
    Put16(f, 22, 1);
    Put16(f, 24, s.bpp);
  } else {
    Put32(f, 18, static_cast<uint32_t>(s.width));
    Put32(f, 22, static_cast<uint32_t>(s.height));
    Put16(f, 26, 1);
    Put16(f, 28, s.bpp);
    Put32(f, 30, s.compression);
    Put32(f, 34, static_cast<uint32_t>(s.pixels.size()));
    Put32(f, 46, static_cast<uint32_t>(s.palette.size()));
  }
  size_t at = 14 + s.headerSize;
  for (uint32_t m : s.masks) Put32(f, at, m), at += 4;
  for (uint32_t c : s.palette) {
    f[at] = static_cast<uint8_t>(c);
    f[at + 1] = static_cast<uint8_t>(c >> 8);
    f[at + 2] = static_cast<uint8_t>(c >> 16);
    at += paletteEntry;
  }
  f.insert(f.end(), s.pixels.begin(), s.pixels.end());
  Put32(f, 2, static_cast<uint32_t>(f.size()));
  return f;
}

// Pixel (x, y) of a decoded raster as 0x00RRGGBB.
uint32_t At(const Raster& r, int x, int y) {
  const uint8_t* p = r.Row(y) + x * r.channels;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// --- Round trips -------------------------------------------------------------------------

struct RoundTripCase {
  int width;
  int height;
  int channels;
};

class BmpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTrip, IsExact) {
  const auto [w, h, ch] = GetParam();
  Raster src = test::Pattern(w, h, ch);
  std::vector<uint8_t> file = EncodeBmp(ViewOf(src));
  const size_t stride = ((static_cast<size_t>(w) * ch * 8 + 31) / 32) * 4;
  ASSERT_EQ(file.size(), 54 + stride * h);
  Raster back;
  EXPECT_EQ(DecodeBmp(file.data(), file.size(), back), file.size());
  ASSERT_EQ(back.width, w);
  ASSERT_EQ(back.height, h);
  ASSERT_EQ(back.channels, ch);
  EXPECT_EQ(back.pixels, src.pixels);
}

std::vector<RoundTripCase> OddSizes() {
  std::vector<RoundTripCase> cases;
  for (int ch : {3, 4})
    for (int w = 1; w <= 17; ++w) cases.push_back({w, 1 + w % 5, ch});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(OddWidths, BmpRoundTrip, ::testing::ValuesIn(OddSizes()),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  "_" + std::to_string(info.param.channels * 8) + "bit";
                         });

TEST(BmpCodec, LetterFIsStoredBottomUpInBlueGreenRedOrder) {
  Raster f = test::LetterF();
  std::vector<uint8_t> file = EncodeBmp(ViewOf(f));
  // The first stored row is the picture's bottom row: blue everywhere (no F there).
  EXPECT_EQ(file[54], 255);
  EXPECT_EQ(file[55], 0);
  EXPECT_EQ(file[56], 0);
  // The last stored row is row 0 of the picture, also blue; row 3 from the top is the F's bar.
  const size_t stride = 16 * 3;
  const size_t row3 = 54 + stride * (24 - 1 - 3);
  EXPECT_EQ(file[row3 + 3 * 3 + 2], 255) << "red of the F's top bar";
  EXPECT_EQ(file[row3 + 3 * 3 + 0], 0);
  Raster back;
  DecodeBmp(file.data(), file.size(), back);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(back, x, y), test::InF(x, y) ? 0xFF0000u : 0x0000FFu) << x << "," << y;
}

TEST(BmpCodec, WrittenFilesOpenInImageMagick) {
  if (!test::HaveTool("identify")) {
    if (test::TestToolsRequired()) FAIL() << "ImageMagick's identify is not installed";
    GTEST_SKIP() << "ImageMagick's identify is not installed";
  }
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {17, 9}, {640, 480}}) {
    Raster src = test::Pattern(w, h, 3);
    const std::string path = test::OutputPath("identify_" + std::to_string(w) + "x" + std::to_string(h) + ".bmp");
    test::WriteFileBytes(path, EncodeBmp(ViewOf(src)));
    // The tool names files with an info header "BMP3".
    EXPECT_EQ(test::RunCommand("identify -format '%m %w %h' '" + path + "' 2>&1"),
              "BMP3 " + std::to_string(w) + " " + std::to_string(h));
  }
}

// --- Reading the other layouts -----------------------------------------------------------

struct LayoutCase {
  const char* name;
  BmpSpec spec;
  int channels;
  // Expected pixels, top row first, 0x00RRGGBB.
  std::vector<std::vector<uint32_t>> rows;
};

// 2 x 2 pictures unless said otherwise: top row red, white; bottom row green, blue.
const uint32_t kR = 0xFF0000, kW = 0xFFFFFF, kG = 0x00FF00, kB = 0x0000FF, kK = 0x000000;

std::vector<LayoutCase> Layouts() {
  std::vector<LayoutCase> c;
  const std::vector<std::vector<uint32_t>> rgwb = {{kR, kW}, {kG, kB}};
  // 1 bit: palette red, green; rows of bits, padded to four bytes.
  c.push_back({"pal1", {40, 3, 2, 1, 0, {kR, kG}, {}, {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0}}, 3,
               {{kG, kR, kG}, {kR, kG, kR}}});
  c.push_back({"pal4", {40, 3, 2, 4, 0, {kK, kR, kW, kG, kB}, {}, {0x34, 0x10, 0, 0, 0x12, 0x30, 0, 0}}, 3,
               {{kR, kW, kG}, {kG, kB, kR}}});
  c.push_back({"pal8", {40, 2, 2, 8, 0, {kK, kR, kW, kG, kB}, {}, {3, 4, 0, 0, 1, 2, 0, 0}}, 3, rgwb});
  // Top-down (negative height): the first stored row is the top one.
  c.push_back({"pal8_topdown", {40, 2, -2, 8, 0, {kK, kR, kW, kG, kB}, {}, {1, 2, 0, 0, 3, 4, 0, 0}}, 3, rgwb});
  // Fewer palette entries than the bit depth allows; an index past them is black.
  c.push_back({"pal8_short_table", {40, 2, 1, 8, 0, {kR, kG}, {}, {1, 7, 0, 0}}, 3, {{kG, kK}}});
  // OS/2 core header, three-byte palette entries.
  c.push_back({"core_pal8", {12, 2, 2, 8, 0, {kK, kR, kW, kG, kB}, {}, {3, 4, 0, 0, 1, 2, 0, 0}}, 3, rgwb});
  c.push_back({"rgb16_555", {40, 2, 2, 16, 0, {}, {}, {0xE0, 0x03, 0x1F, 0x00, 0x00, 0x7C, 0xFF, 0x7F}}, 3, rgwb});
  c.push_back({"bitfields16_565",
               {40, 2, 2, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07, 0x1F, 0x00, 0x00, 0xF8, 0xFF, 0xFF}},
               3,
               rgwb});
  c.push_back({"rgb24", {40, 2, 2, 24, 0, {}, {}, {0, 255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
               3,
               rgwb});
  c.push_back({"rgb32", {40, 2, 1, 32, 0, {}, {}, {0, 0, 255, 7, 255, 255, 255, 9}}, 4, {{kR, kW}}});
  // 32-bit bit fields with red in the lowest byte: the masks decide, not the usual order.
  c.push_back({"bitfields32_rgba",
               {40, 2, 1, 32, 3, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}, {255, 0, 0, 0, 0, 0, 255, 0}},
               4,
               {{kR, kB}}});
  // V5 header with its own masks.
  c.push_back({"v5_bitfields32",
               {124, 1, 1, 32, 3, {}, {}, {0x11, 0x22, 0x33, 0x44}},
               4,
               {{0x332211}}});
  // RLE8: a run of two index-1 pixels, end of line, a literal "3 4", end of bitmap.
  // RLE8: a literal of three pixels (padded to a word), end of line, a run of three, end.
  c.push_back({"rle8", {40, 3, 2, 8, 1, {kK, kG, kW, kR, kW}, {}, {0, 3, 3, 4, 1, 0, 0, 0, 3, 2, 0, 1}}, 3,
               {{kW, kW, kW}, {kR, kW, kG}}});
  // RLE8 with a delta that skips the rest of the bottom row and end of bitmap early.
  c.push_back({"rle8_delta", {40, 3, 2, 8, 1, {kK, kR, kG}, {}, {1, 2, 0, 2, 1, 1, 1, 1, 0, 1}}, 3,
               {{kK, kK, kR}, {kG, kK, kK}}});
  // RLE4: a run of 3 alternating nibbles 1, 2, 1; end of line; literal of 3: 2, 1, 2.
  c.push_back({"rle4", {40, 3, 2, 4, 2, {kK, kR, kG}, {}, {3, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}}, 3,
               {{kG, kR, kG}, {kR, kG, kR}}});
  return c;
}

class BmpLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayouts, DecodeToTheExpectedPixels) {
  const LayoutCase& c = GetParam();
  std::vector<uint8_t> file = Build(c.spec);
  if (c.spec.headerSize == 124) {
    // Masks of the V5 header: red, green, blue, alpha.
    Put32(file, 14 + 40, 0x00FF0000);
    Put32(file, 14 + 44, 0x0000FF00);
    Put32(file, 14 + 48, 0x000000FF);
    Put32(file, 14 + 52, 0xFF000000);
  }
  Raster r;
  ASSERT_NO_THROW(DecodeBmp(file.data(), file.size(), r));
  ASSERT_EQ(r.channels, c.channels);
  ASSERT_EQ(r.height, static_cast<int>(c.rows.size()));
  ASSERT_EQ(r.width, static_cast<int>(c.rows[0].size()));
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      EXPECT_EQ(At(r, x, y), c.rows[y][x]) << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpLayouts, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BmpCodec, AlphaOf32BitFilesIsKept) {
  BmpSpec s{40, 2, 1, 32, 0, {}, {}, {1, 2, 3, 200, 4, 5, 6, 0}};
  std::vector<uint8_t> file = Build(s);
  Raster r;
  DecodeBmp(file.data(), file.size(), r);
  ASSERT_EQ(r.channels, 4);
  EXPECT_EQ(r.Row(0)[3], 200);
  EXPECT_EQ(r.Row(0)[7], 0);
  // V5 with an alpha mask: the alpha byte comes from the mask.
  s.headerSize = 124;
  s.compression = 3;
  std::vector<uint8_t> v5 = Build(s);
  Put32(v5, 14 + 40, 0x00FF0000);
  Put32(v5, 14 + 44, 0x0000FF00);
  Put32(v5, 14 + 48, 0x000000FF);
  Put32(v5, 14 + 52, 0xFF000000);
  DecodeBmp(v5.data(), v5.size(), r);
  EXPECT_EQ(At(r, 0, 0), 0x030201u);
  EXPECT_EQ(r.Row(0)[3], 200);
}

TEST(BmpCodec, ImageMagickPaletteFilesDecodeLikeTheirSource) {
  if (!test::HaveTool("convert") || !test::HaveTool("identify")) {
    if (test::TestToolsRequired()) FAIL() << "ImageMagick is not installed";
    GTEST_SKIP() << "ImageMagick is not installed";
  }
  // The tool's own true-colour copy is the reference for its palette files.
  Raster f = test::LetterF();
  const std::string src = test::OutputPath("im_source.bmp");
  test::WriteFileBytes(src, EncodeBmp(ViewOf(f)));
  for (const char* opts : {"-type Palette -depth 8", "-colors 4 -depth 4", "-type Bilevel -depth 1"}) {
    const std::string out = test::OutputPath("im_palette.bmp");
    if (std::system(("convert '" + src + "' " + opts + " 'BMP3:" + out + "' >/dev/null 2>&1").c_str()) != 0) {
      FAIL() << "convert " << opts << " failed";
    }
    std::vector<uint8_t> bytes = test::ReadFileBytes(out);
    ASSERT_GT(bytes.size(), 54u);
    const int bpp = bytes[28];
    Raster r;
    ASSERT_NO_THROW(DecodeBmp(bytes.data(), bytes.size(), r)) << opts;
    ASSERT_EQ(r.width, 16);
    ASSERT_EQ(r.height, 24);
    EXPECT_LE(bpp, 8) << opts;
    if (bpp == 1) {
      // Bilevel: the F and its background come out as two different levels, in the right places.
      EXPECT_NE(At(r, 4, 4), At(r, 14, 20)) << opts;
      EXPECT_EQ(At(r, 4, 4), At(r, 4, 19)) << opts;
    } else {
      EXPECT_EQ(At(r, 4, 4), 0xFF0000u) << opts;
      EXPECT_EQ(At(r, 14, 20), 0x0000FFu) << opts;
    }
  }
}

// --- Bad input ---------------------------------------------------------------------------

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;  // part of the message
};

std::vector<BadCase> BadFiles() {
  std::vector<BadCase> c;
  std::vector<uint8_t> good = EncodeBmp(ViewOf(test::Pattern(5, 4, 3)));
  for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{13}, size_t{17}, size_t{30}, size_t{53}, size_t{54},
                     size_t{70}, good.size() - 1}) {
    c.push_back({"", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut)), ""});
  }
  auto with = [&](auto edit) {
    std::vector<uint8_t> b = good;
    edit(b);
    return b;
  };
  c.push_back({"bad_magic", with([](auto& b) { b[0] = 'X'; }), "signature"});
  c.push_back({"png_magic", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "signature"});
  c.push_back({"huge_dimensions", with([](auto& b) { Put32(b, 18, 100000); Put32(b, 22, 100000); }), "limit"});
  c.push_back({"huge_side", with([](auto& b) { Put32(b, 18, 0x7FFFFFFF); Put32(b, 22, 1); }), "limit"});
  c.push_back({"height_int_min", with([](auto& b) { Put32(b, 22, 0x80000000u); }), "limit"});
  c.push_back({"wide_truncated", with([](auto& b) { Put32(b, 18, 5000); }), "truncated pixel data"});
  c.push_back({"negative_width", with([](auto& b) { Put32(b, 18, static_cast<uint32_t>(-5)); }), "width"});
  c.push_back({"bit_count_7", with([](auto& b) { Put16(b, 28, 7); }), "bit count"});
  c.push_back({"jpeg_inside", with([](auto& b) { Put32(b, 30, 4); }), "compression"});
  c.push_back({"rle8_at_24_bits", with([](auto& b) { Put32(b, 30, 1); }), "compression"});
  c.push_back({"header_size_7", with([](auto& b) { Put32(b, 14, 7); }), "header size"});
  c.push_back({"offset_past_end", with([](auto& b) { Put32(b, 10, 0x10000000); }), "truncated"});
  c.push_back({"offset_in_header", with([](auto& b) { Put32(b, 10, 20); }), "offset"});
  {
    // A colour count of four billion is capped at 256 entries, which the file does not hold.
    std::vector<uint8_t> b = Build({40, 1, 1, 8, 0, {}, {}, {0, 0, 0, 0}});
    Put32(b, 46, 0xFFFFFFFF);
    c.push_back({"palette_count_huge", b, "colour table"});
  }
  {
    // 256 colours declared, file ends inside the table.
    std::vector<uint8_t> b = Build({40, 1, 1, 8, 0, {kR, kG}, {}, {}});
    Put32(b, 46, 256);
    c.push_back({"palette_truncated", b, "colour table"});
  }
  c.push_back({"rle8_no_end", Build({40, 4, 4, 8, 1, {kR}, {}, {2, 0, 0, 0}}), "run-length"});
  c.push_back({"rle8_literal_cut", Build({40, 4, 1, 8, 1, {kR}, {}, {0, 4, 0}}), "run-length"});
  c.push_back({"rle8_delta_cut", Build({40, 4, 1, 8, 1, {kR}, {}, {0, 2, 1}}), "run-length"});
  c.push_back({"bitfields_without_masks", Build({40, 1, 1, 16, 3, {}, {}, {}}), "masks"});
  return c;
}

class BmpBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BmpBadInput, ThrowsInvalidGraphic) {
  const BadCase& c = GetParam();
  Raster r;
  r.Allocate(1, 1, 3);
  try {
    DecodeBmp(c.bytes.data(), c.bytes.size(), r);
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message().rfind("BMP: ", 0), 0u) << e.Message();
    EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    EXPECT_EQ(r.width, 1) << "the target is left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Corrupt, BmpBadInput, ::testing::ValuesIn(BadFiles()), [](const auto& info) {
  return info.param.name[0] ? std::string(info.param.name) : "cut_at_" + std::to_string(info.param.bytes.size());
});

TEST(BmpCodec, LimitsAreCheckedBeforeAllocating) {
  std::vector<uint8_t> file = EncodeBmp(ViewOf(test::Pattern(64, 64, 3)));
  Raster r;
  imaging::DecodeLimits tight{1000, 1000};
  EXPECT_THROW(DecodeBmp(file.data(), file.size(), r, tight), EInvalidGraphic);
  imaging::DecodeLimits narrow{1 << 20, 63};
  EXPECT_THROW(DecodeBmp(file.data(), file.size(), r, narrow), EInvalidGraphic);
  EXPECT_NO_THROW(DecodeBmp(file.data(), file.size(), r, imaging::DecodeLimits{4096, 64}));
}

TEST(BmpCodec, EmptyBitmapRoundTrips) {
  Raster empty;
  std::vector<uint8_t> file = EncodeBmp(ViewOf(empty));
  EXPECT_EQ(file.size(), 54u);
  Raster r = test::Pattern(2, 2, 3);
  EXPECT_EQ(DecodeBmp(file.data(), file.size(), r), 54u);
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
  // Zero columns of a billion rows is still an empty bitmap, not a billion empty rows.
  Put32(file, 22, 1000000000);
  r = test::Pattern(2, 2, 3);
  DecodeBmp(file.data(), file.size(), r);
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
  EXPECT_EQ(EncodeBmp(ViewOf(r)).size(), 54u);
}

}  // namespace
}  // namespace vrx
