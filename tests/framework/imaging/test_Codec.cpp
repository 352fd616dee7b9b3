/*
 * Runs each registered codec through the shared Codec interface: stream writes and reads, a decode
 * that fails, and the options of each format. Test pictures are drawn as rasters, stored into
 * bitmaps, encoded, and decoded into another bitmap whose size, format or bytes are then compared.
 * Two of the tests loop over the registry itself, so a newly registered format meets the same
 * stream and failure checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/CodecRegistry.h"
#include "framework/imaging/JpegCodec.h"
#include "framework/imaging/ImagingTestUtil.h"

namespace vrx {
namespace {

using imaging::Codec;

TBitmap Picture(int channels) {
  TBitmap b;
  imaging::StoreInto(test::LetterF(channels, 2), b);
  return b;
}

// Every codec through the interface alone: two pictures back to back in one stream, then
// bytes that belong to someone else.
TEST(Codec, StreamsHoldPicturesBackToBackAndStayPositionedAfterEach) {
  for (const Codec* c : imaging::Codecs()) {
    SCOPED_TRACE(std::string(c->Name()));
    const TBitmap first = Picture(3);
    TBitmap second(5, 7, pf24bit);
    TMemoryStream stream;
    c->Write(stream, first);
    const int64_t firstEnd = stream.Position();
    // Write must advance the stream by exactly as many bytes as a separate Encode of the same
    // picture yields.
    EXPECT_EQ(firstEnd, static_cast<int64_t>(c->Encode(first).size()));
    c->Write(stream, second);
    const int64_t secondEnd = stream.Position();
    // A codec that read on to the end of the stream would swallow these bytes and leave the
    // position past secondEnd.
    const uint8_t trailer[] = {1, 2, 3};
    stream.WriteBuffer(trailer, sizeof trailer);

    stream.SetPosition(0);
    TBitmap a, b;
    c->Read(stream, a);
    EXPECT_EQ(stream.Position(), firstEnd);
    c->Read(stream, b);
    EXPECT_EQ(stream.Position(), secondEnd);
    EXPECT_EQ(a.Width(), first.Width());
    EXPECT_EQ(a.Height(), first.Height());
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 7);
  }
}

TEST(Codec, AFileThatFailsLeavesTheBitmapAsItWas) {
  for (const Codec* c : imaging::Codecs()) {
    SCOPED_TRACE(std::string(c->Name()));
    std::vector<uint8_t> file = c->Encode(Picture(3));
    file.resize(file.size() / 2);
    TBitmap target(3, 2, pf32bit);
    // At four bytes a pixel, byte 7 is the alpha of the second pixel; a decode that touched the
    // target before failing could wipe it.
    target.ScanLine(1)[7] = 99;
    try {
      c->Decode(file.data(), file.size(), target);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      // Searching backwards from position 0 can match only at the start, so 0 means the message
      // begins with the codec's name.
      EXPECT_EQ(e.Message().rfind(std::string(c->Name()) + ": ", 0), 0u) << e.Message();
    }
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.PixelFormat(), pf32bit);
    EXPECT_EQ(target.ScanLine(1)[7], 99);
  }
}

// Each codec reads its own part of the options and only that.
TEST(Codec, OptionsReachTheirOwnFormat) {
  const Codec& bmp = *imaging::FindCodecByExtension("bmp");
  const Codec& png = *imaging::FindCodecByExtension("png");
  const Codec& jpeg = *imaging::FindCodecByExtension("jpg");
  const TBitmap opaque = Picture(3);
  TBitmap translucent = Picture(4);
  translucent.ScanLine(0)[3] = 40;

  imaging::EncodeOptions alpha;
  alpha.png.alpha = true;
  TBitmap back;
  const std::vector<uint8_t> rgba = png.Encode(translucent, alpha);
  png.Decode(rgba.data(), rgba.size(), back);
  EXPECT_EQ(back.PixelFormat(), pf32bit);
  EXPECT_EQ(back.ScanLine(0)[3], 40);
  const std::vector<uint8_t> rgb = png.Encode(translucent);
  png.Decode(rgb.data(), rgb.size(), back);
  EXPECT_EQ(back.PixelFormat(), pf24bit) << "alpha is written only when asked for";

  imaging::EncodeOptions low;
  low.jpeg.quality = 10;
  EXPECT_LT(jpeg.Encode(opaque, low).size(), jpeg.Encode(opaque).size());
  EXPECT_EQ(jpeg.Encode(opaque), imaging::EncodeJpeg(imaging::ViewOf(opaque), imaging::JpegEncodeOptions::kDefaultQuality));
  // The options now carry both a JPEG and a PNG setting, and neither may alter the BMP bytes.
  low.png.zlibLevel = 0;
  EXPECT_EQ(bmp.Encode(opaque, low), bmp.Encode(opaque));
}

}  // namespace
}  // namespace vrx
