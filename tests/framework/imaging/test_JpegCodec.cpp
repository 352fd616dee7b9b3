/*
 * Tests JPEG encoding and decoding on rasters in memory. The format loses detail, so pictures are
 * judged by error bounds and colour probes, not by equal pixels. Files come from EncodeJpeg or,
 * for grey, CMYK and another progressive variant, from ImageMagick's convert. The bad files are
 * cuts and small edits of one good encoding, and each must throw while the target raster stays as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/imaging/ImagingTestUtil.h"
#include "framework/imaging/JpegCodec.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

using imaging::DecodeJpeg;
using imaging::EncodeJpeg;
using imaging::Raster;
using imaging::ViewOf;

// --- Round trips within a tolerance ------------------------------------------------------

struct RoundTripCase {
  int width;
  int channels;
  bool progressive;
};

class JpegRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(JpegRoundTrip, StaysCloseToTheSource) {
  const auto [w, ch, progressive] = GetParam();
  // The height follows from the width and stays within 1 to 17: width 1 gives 8, width 5 gives 2
  // and width 17 gives 1.
  const int h = 1 + (w * 7) % 17;
  Raster src = test::Smooth(w, h, ch);
  std::vector<uint8_t> file = EncodeJpeg(ViewOf(src), 90, progressive);
  Raster back;
  EXPECT_EQ(DecodeJpeg(file.data(), file.size(), back), file.size());
  ASSERT_EQ(back.width, w);
  ASSERT_EQ(back.height, h);
  // A four-channel source also comes back with three channels, since its alpha is not stored.
  ASSERT_EQ(back.channels, 3);
  const test::Difference d = test::Compare(src, back);
  // The worst sample and the average are bounded separately: an even error of 5 everywhere would
  // pass the first limit but not the second.
  EXPECT_LE(d.max, 24);
  EXPECT_LE(d.mean, 4.0);
}

std::vector<RoundTripCase> RoundTrips() {
  std::vector<RoundTripCase> c;
  // Widths 1 to 17 leave every possible remainder against 8-pixel blocks and go one past 16.
  for (int w = 1; w <= 17; ++w) c.push_back({w, 3, false});
  for (int w : {1, 8, 13}) c.push_back({w, 4, false});
  for (int w : {3, 16, 17}) c.push_back({w, 3, true});
  return c;
}

INSTANTIATE_TEST_SUITE_P(OddWidths, JpegRoundTrip, ::testing::ValuesIn(RoundTrips()), [](const auto& info) {
  // Depth and mode are part of the name because widths repeat between the lists, and test names
  // must be unique.
  return std::to_string(info.param.width) + "_" + std::to_string(info.param.channels * 8) + "bit" +
         (info.param.progressive ? "_progressive" : "");
});

TEST(JpegCodec, LetterFKeepsItsOrientationAndColours) {
  Raster f = test::LetterF(3, 4);  // 64 x 96, so the strokes are wider than a block
  std::vector<uint8_t> file = EncodeJpeg(ViewOf(f), 90);
  Raster back;
  DecodeJpeg(file.data(), file.size(), back);
  ASSERT_EQ(back.width, 64);
  ASSERT_EQ(back.height, 96);
  // Sample the middle of each stroke and of the background well away from edges.
  struct Probe {
    int x, y;
    bool red;
  };
  // At scale 4, pixel (18, 50) falls in cell (4, 12) of the 16 x 24 letter.
  for (Probe p : {Probe{18, 50, true}, {40, 18, true}, {32, 46, true}, {56, 70, false}, {50, 88, false},
                  {4, 4, false}, {48, 60, false}}) {
    // Pixels are stored blue, green, red, so px[2] is red and px[0] is blue.
    const uint8_t* px = back.Row(p.y) + 3 * p.x;
    if (p.red) {
      EXPECT_GT(px[2], 200) << p.x << "," << p.y;
      EXPECT_LT(px[0], 60) << p.x << "," << p.y;
    } else {
      EXPECT_GT(px[0], 200) << p.x << "," << p.y;
      EXPECT_LT(px[2], 60) << p.x << "," << p.y;
    }
  }
}

TEST(JpegCodec, QualityTradesSizeForFidelity) {
  Raster src = test::Pattern(64, 64, 3);
  std::vector<uint8_t> low = EncodeJpeg(ViewOf(src), 30);
  std::vector<uint8_t> high = EncodeJpeg(ViewOf(src), 95);
  EXPECT_LT(low.size(), high.size());
  Raster a, b;
  DecodeJpeg(low.data(), low.size(), a);
  DecodeJpeg(high.data(), high.size(), b);
  // Size alone would not show that the extra bytes buy anything, so the decoded error must shrink
  // as well.
  EXPECT_GT(test::Compare(src, a).mean, test::Compare(src, b).mean);
  // Out-of-range qualities are clamped rather than refused.
  EXPECT_EQ(EncodeJpeg(ViewOf(src), 500), EncodeJpeg(ViewOf(src), 100));
  EXPECT_EQ(EncodeJpeg(ViewOf(src), -3), EncodeJpeg(ViewOf(src), 1));
}

TEST(JpegCodec, GreyAndCmykFilesFromImageMagickDecode) {
  if (!test::HaveTool("convert")) {
    // Where the tools are required a missing one is a failure, so such a run cannot pass by
    // skipping.
    if (test::TestToolsRequired()) FAIL() << "ImageMagick's convert is not installed";
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
  const std::string src = test::OutputPath("jpeg_src.ppm");
  {
    // A binary PPM of the F picture (RGB order).
    Raster f = test::LetterF(3, 4);
    std::vector<uint8_t> ppm;
    // The binary form of PPM: width and height, the largest sample value, one newline, then the
    // raw samples.
    const std::string head = "P6\n64 96\n255\n";
    ppm.assign(head.begin(), head.end());
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const uint8_t* p = f.Row(y) + 3 * x;
        ppm.insert(ppm.end(), {p[2], p[1], p[0]});
      }
    test::WriteFileBytes(src, ppm);
  }
  struct Case {
    const char* options;
    bool grey;
  };
  for (Case c : {Case{"-colorspace Gray", true}, {"-colorspace CMYK", false}, {"-interlace JPEG", false}}) {
    const std::string out = test::OutputPath("jpeg_variant.jpg");
    // All cases write the same output file, so a failed conversion must end the test before the
    // previous case's picture is read again.
    if (std::system(("convert '" + src + "' " + c.options + " -quality 92 '" + out + "' >/dev/null 2>&1").c_str()) != 0)
      FAIL() << "convert " << c.options << " failed";
    std::vector<uint8_t> bytes = test::ReadFileBytes(out);
    Raster r;
    ASSERT_NO_THROW(DecodeJpeg(bytes.data(), bytes.size(), r)) << c.options;
    ASSERT_EQ(r.width, 64);
    ASSERT_EQ(r.height, 96);
    // The same spots as two probes of the orientation test: (18, 50) in a stroke and (56, 70) in
    // the background.
    const uint8_t* stroke = r.Row(50) + 3 * 18;
    const uint8_t* back = r.Row(70) + 3 * 56;
    if (c.grey) {
      // Grey means equal blue and red, yet the letter must still stand out from its background.
      EXPECT_EQ(stroke[0], stroke[2]) << c.options;
      EXPECT_NE(stroke[0], back[0]) << c.options;
    } else {
      EXPECT_GT(stroke[2], 180) << c.options;
      EXPECT_GT(back[0], 180) << c.options;
      EXPECT_LT(back[2], 80) << c.options;
    }
  }
}

// --- Bad input ---------------------------------------------------------------------------

struct BadCase {
  // Becomes the test's name, so it may hold only letters, digits and underscores.
  std::string name;
  std::vector<uint8_t> bytes;
};

// Offset of the first byte after marker `m` (0xFF m), or 0.
size_t FindMarker(const std::vector<uint8_t>& b, uint8_t m) {
  // Comparing i + 1 with the size keeps an empty vector from wrapping around, as size() - 1 would.
  // A hit returns at least 2, which leaves 0 free to mean not found.
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == m) return i + 2;
  return 0;
}

std::vector<BadCase> BadFiles() {
  std::vector<BadCase> c;
  const std::vector<uint8_t> good = EncodeJpeg(ViewOf(test::Pattern(40, 24, 3)), 90);
  const size_t sos = FindMarker(good, 0xDA);
  // The marker starts at sos - 2, so sos - 4 ends the file before the scan header, while sos + 20
  // ends it within the scan data. The last cut drops just the two-byte end marker.
  for (size_t cut : {size_t{0}, size_t{2}, size_t{3}, size_t{20}, size_t{100}, sos - 4, sos + 20, good.size() / 2,
                     good.size() - 2}) {
    c.push_back({"cut_at_" + std::to_string(cut),
                 std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut))});
  }
  // Each edit works on a fresh copy, so the cases do not add up.
  auto with = [&](auto edit) {
    std::vector<uint8_t> b = good;
    edit(b);
    return b;
  };
  const size_t sof = FindMarker(good, 0xC0);
  c.push_back({"bad_signature", with([](auto& b) { b[1] = 0xD9; })});
  c.push_back({"png_magic", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}});
  // SOF0: length (2), precision (1), height (2), width (2), ...
  c.push_back({"huge_dimensions", with([&](auto& b) {
                 // Height and width both become 65535, more than four billion pixels.
                 b[sof + 3] = b[sof + 4] = b[sof + 5] = b[sof + 6] = 0xFF;
               })});
  c.push_back({"zero_width", with([&](auto& b) { b[sof + 5] = b[sof + 6] = 0; })});
  c.push_back({"twelve_bit_precision", with([&](auto& b) { b[sof + 2] = 12; })});
  c.push_back({"bad_component_count", with([&](auto& b) { b[sof + 7] = 0; })});
  // After the length (2) and the component count (1), each component has an id and a byte with its
  // two table numbers. 0x77 asks for table 7 twice, while JPEG numbers its tables 0 to 3.
  c.push_back({"no_huffman_table_for_scan", with([&](auto& b) { b[sos + 4] = 0x77; })});
  c.push_back({"garbage_marker_in_scan", with([&](auto& b) {
                 // With three components the scan header takes 12 bytes, so this lies in the coded
                 // data, where 0xFF followed by a byte other than 0 reads as a marker.
                 b[sos + 30] = 0xFF;
                 b[sos + 31] = 0xC8;
               })});
  return c;
}

class JpegBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(JpegBadInput, ThrowsInvalidGraphic) {
  const BadCase& c = GetParam();
  Raster r;
  // A real 1 x 1 picture makes an untouched target distinguishable from one that was emptied or
  // resized.
  r.Allocate(1, 1, 3);
  try {
    DecodeJpeg(c.bytes.data(), c.bytes.size(), r);
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message().rfind("JPEG: ", 0), 0u) << e.Message();
    // The prefix alone has six characters, so this demands some text after it.
    EXPECT_GT(e.Message().size(), 8u);
    EXPECT_EQ(r.width, 1) << "the target is left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Corrupt, JpegBadInput, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.name; });

TEST(JpegCodec, WritingAnEmptyImageFails) {
  Raster empty;
  EXPECT_THROW(EncodeJpeg(ViewOf(empty), 90), EInvalidGraphic);
}

}  // namespace
}  // namespace vrx
