/*
 * Checks the storage of TBitmap: row layout and padding, size limits, format changes, resizing,
 * reused memory, alpha bytes and change notification. Tests write through the canvas and read raw
 * bytes with ScanLine, or the other way round, so both views of the same pixels must agree. Where
 * whole pictures matter, the helpers in the test namespace turn a bitmap into rows of characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "CanvasTestUtil.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx {
namespace {

TEST(Bitmap, NewPixelsAreZeroAndRowsAreBlueGreenRed) {
  TBitmap bmp(3, 2);
  EXPECT_EQ(bmp.PixelFormat(), pf24bit);
  EXPECT_EQ(bmp.BytesPerPixel(), 3);
  EXPECT_EQ(bmp.Stride(), 12);  // 9 bytes padded to four
  EXPECT_EQ(bmp.Canvas()->Pixel(2, 1), clBlack);
  // Three different channel values make the byte order visible; pixel 1 starts at byte 3 of its
  // row.
  bmp.Canvas()->SetPixel(1, 1, RGB(10, 20, 30));
  const uint8_t* row = bmp.ScanLine(1);
  EXPECT_EQ(row[3], 30);
  EXPECT_EQ(row[4], 20);
  EXPECT_EQ(row[5], 10);
}

// Valid rows run from 0 to Height() - 1, so an empty bitmap has none and even row 0 throws.
TEST(Bitmap, ScanLineOutsideThrows) {
  TBitmap bmp(2, 2);
  EXPECT_THROW(bmp.ScanLine(2), EInvalidGraphic);
  EXPECT_THROW(bmp.ScanLine(-1), EInvalidGraphic);
  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_THROW(empty.ScanLine(0), EInvalidGraphic);
}

struct SizeCase {
  int w, h;
  bool throws;
};

class BitmapLimit : public ::testing::TestWithParam<SizeCase> {};

// A refused size must leave the bitmap usable at its old 4 x 4, and the message must name the size
// asked for, such as "100000 x 100000".
TEST_P(BitmapLimit, ThrowsBeforeAllocating) {
  const SizeCase c = GetParam();
  TBitmap bmp(4, 4);
  if (c.throws) {
    try {
      bmp.SetSize(c.w, c.h);
      FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
      EXPECT_NE(e.Message().find(std::to_string(c.w) + " x " + std::to_string(c.h)), std::string::npos);
    }
    EXPECT_EQ(bmp.Width(), 4);  // left as it was
  } else {
    bmp.SetSize(c.w, c.h);
    // A negative side counts as zero: -5 gives width 0 without an exception.
    EXPECT_EQ(bmp.Width(), std::max(c.w, 0));
  }
}

// kMaxSide itself is allowed and one more is refused. The INT32_MAX pair would overflow a 32-bit
// product of the sides, so it also guards the arithmetic of the check.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapLimit,
                         ::testing::Values(SizeCase{100000, 100000, true}, SizeCase{TBitmap::kMaxSide + 1, 1, true},
                                           SizeCase{1, 2000000000, true}, SizeCase{INT32_MAX, INT32_MAX, true},
                                           SizeCase{TBitmap::kMaxSide, 1, false}, SizeCase{-5, 3, false},
                                           SizeCase{0, 0, false}));

TEST(Bitmap, PixelFormatChangeKeepsPixels) {
  TBitmap bmp(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bmp.Canvas()->SetPixel(x, y, RGB(x * 40, y * 70, 200 - x));
  // Copied before the conversion, this is the reference for both the 32-bit picture and the ones
  // converted back.
  TBitmap orig(bmp);
  bmp.SetPixelFormat(pf32bit);
  EXPECT_EQ(bmp.PixelFormat(), pf32bit);
  EXPECT_EQ(bmp.Stride(), 20);
  EXPECT_EQ(bmp.ScanLine(1)[3], 0);  // alpha
  // pf8bit is stored as 24 bits, so both requests must end in pf24bit with the colours intact.
  for (TPixelFormat back : {pf24bit, pf8bit}) {
    TBitmap b(bmp);
    b.SetPixelFormat(back);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(bmp.Canvas()->Pixel(x, y), orig.Canvas()->Pixel(x, y));
        EXPECT_EQ(b.Canvas()->Pixel(x, y), orig.Canvas()->Pixel(x, y));
      }
  }
}

// From 3 x 3 to 5 x 2 the two new columns are zero, which shows as black, and the third row is
// dropped.
TEST(Bitmap, SetSizeKeepsTheCommonPartAndZeroesTheRest) {
  TBitmap bmp = test::WhiteBitmap(3, 3);
  bmp.SetSize(5, 2);
  EXPECT_EQ(test::Art(bmp), (std::vector<std::string>{"...##", "...##"}));
}

// Pixel memory is reused from bitmaps dropped before (per thread): whatever they held, a new
// bitmap, a grown one and one of another format start from zero.
TEST(Bitmap, ReusedMemoryStartsFromZero) {
  struct TCase {
    const char* name;
    std::function<void(TBitmap&)> make;  // from an empty 24-bit bitmap
  };
  const TCase cases[] = {
      {"made", [](TBitmap& b) { b = TBitmap(40, 30); }},
      {"grown", [](TBitmap& b) { b.SetSize(40, 30); }},
      {"to 32 bits", [](TBitmap& b) { b.SetSize(40, 30); b.SetPixelFormat(pf32bit); }},
      {"copied", [](TBitmap& b) { b.Assign(std::make_unique<TBitmap>(40, 30).get()); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each dirty bitmap is filled with a nonzero byte and dropped at the end of its turn, so
    // memory handed out again without clearing would show in the bitmap made next.
    for (int i = 0; i < 8; ++i) {
      TBitmap dirty(40, 30, pf32bit);
      for (int y = 0; y < 30; ++y) std::memset(dirty.ScanLine(y), 0xA5, static_cast<size_t>(dirty.Stride()));
    }
    TBitmap b;
    c.make(b);
    bool zero = true;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width() * b.BytesPerPixel(); ++x) zero = zero && b.ScanLine(y)[x] == 0;
    EXPECT_TRUE(zero);
  }
}

// SetSizeForOverwrite gives the size and format asked for, on a bitmap of any size before; the
// pixels are the caller's to write.
TEST(Bitmap, SetSizeForOverwriteSizesWithoutKeeping) {
  TBitmap bmp = test::WhiteBitmap(3, 3);
  bmp.SetSizeForOverwrite(5, 2, pf32bit);
  EXPECT_EQ(bmp.Width(), 5);
  EXPECT_EQ(bmp.Height(), 2);
  EXPECT_EQ(bmp.PixelFormat(), pf32bit);
  EXPECT_EQ(bmp.Stride(), 20);
  // Two pixels take 6 bytes, padded to 8.
  bmp.SetSizeForOverwrite(2, 1, pf8bit);  // stored as 24 bits, like every other format
  EXPECT_EQ(bmp.PixelFormat(), pf24bit);
  EXPECT_EQ(bmp.Stride(), 8);
  // The pixels have no promised content after the call, so they are painted before being read. The
  // brush must be made solid because WhiteBitmap left it clear.
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->Brush()->SetStyle(bsSolid);
  bmp.Canvas()->FillRect(Rect(0, 0, 2, 1));
  EXPECT_EQ(test::Art(bmp), (std::vector<std::string>{".."}));
  EXPECT_THROW(bmp.SetSizeForOverwrite(TBitmap::kMaxSide + 1, 1, pf24bit), EOutOfResources);
}

TEST(Bitmap, DrawingClearsAlphaOfThePixelsItPaints) {
  TBitmap bmp(2, 1, pf32bit);
  // At four bytes a pixel, bytes 3 and 7 are the alpha of pixels 0 and 1; the rectangle excludes
  // its right edge, so only pixel 0 is painted.
  bmp.ScanLine(0)[3] = 77;
  bmp.ScanLine(0)[7] = 55;
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(bmp.ScanLine(0)[3], 0);
  EXPECT_EQ(bmp.ScanLine(0)[7], 55);  // not painted: as written
  EXPECT_EQ(bmp.Canvas()->Pixel(0, 0), clRed);
}

TEST(Bitmap, AssignCopiesAndDrawStretches) {
  TBitmap src = test::WhiteBitmap(2, 2);
  src.Canvas()->SetPixel(0, 0, clRed);
  src.Canvas()->SetPixel(1, 1, clBlue);
  TBitmap copy;
  copy.Assign(&src);
  EXPECT_EQ(test::Art(copy), test::Art(src));
  TBitmap dst = test::WhiteBitmap(4, 4);
  dst.Canvas()->StretchDraw(Rect(0, 0, 4, 4), src);
  // Doubling each side turns every source pixel into a 2 x 2 block of the same colour, with no
  // blending.
  EXPECT_EQ(test::Art(dst), (std::vector<std::string>{"rr..", "rr..", "..bb", "..bb"}));
  int changes = 0;
  // Set after Assign, so only the two calls below are counted, one notification for each.
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.SetSize(3, 3);
  copy.SetPixelFormat(pf32bit);
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace vrx
