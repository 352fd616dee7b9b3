/*
 * Builds pictures from one small test image, a red F on blue, and checks how TPicture loads,
 * holds, copies, converts, draws and saves them as BMP, PNG and JPEG. The usual path is bitmap to
 * graphic to file or memory stream, then back through TPicture, whose Graphic() is tested for its
 * class and whose Bitmap() is compared pixel by pixel with the source. Bitmap() is not a plain
 * getter: when the picture holds another kind of graphic, it replaces that graphic with a bitmap,
 * so checks on the original class must run before it. Counters hooked to OnChange show which
 * operations notify listeners.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Picture.h"
#include "framework/imaging/BmpCodec.h"
#include "framework/imaging/JpegImage.h"
#include "framework/imaging/PngImage.h"
#include "../imaging/ImagingTestUtil.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// The red F on blue as a bitmap, `scale` pixels per cell.
TBitmap LetterFBitmap(TPixelFormat pf = pf24bit, int scale = 1) {
  // The raster comes in three or four channels to match the pixel format. At scale 1 the bitmap is
  // 16 x 24; at scale 4 it is 64 x 96, the size the file tests expect.
  TBitmap b;
  imaging::StoreInto(test::LetterF(pf == pf32bit ? 4 : 3, scale), b);
  return b;
}

// 0x00RRGGBB of a bitmap pixel.
uint32_t Px(const TBitmap& b, int x, int y) {
  // Bytes lie in memory as blue, green, red, so p[2] becomes the top colour byte. Stepping by
  // BytesPerPixel lets one helper read 24-bit and 32-bit bitmaps; alpha is ignored.
  const uint8_t* p = b.ScanLine(y) + x * b.BytesPerPixel();
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// Compares the three colour bytes only, each bitmap with its own pixel step, so a 32-bit bitmap
// can be held against a 24-bit one. Alpha differences go unseen and need their own check. The
// loops run over a's size, so b must be at least as large.
int MaxDifference(const TBitmap& a, const TBitmap& b) {
  int d = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(a.ScanLine(y)[x * a.BytesPerPixel() + c] - b.ScanLine(y)[x * b.BytesPerPixel() + c]));
  return d;
}

// Averages over every colour byte, which suits JPEG: a few pixels beside a sharp edge may be far
// off while the picture as a whole stays close. Neither bitmap may be smaller than a, and a must
// not be empty because its area is the divisor.
double MeanDifference(const TBitmap& a, const TBitmap& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(a.ScanLine(y)[x * a.BytesPerPixel() + c] - b.ScanLine(y)[x * b.BytesPerPixel() + c]);
  return sum / (3.0 * a.Width() * a.Height());
}

enum Kind { kBmp, kPng, kJpeg };

// PNG and JPEG objects take their pixels through Assign and keep their default settings. The
// default branch stands for kJpeg, so a new Kind needs its own case here, in IsKind and in
// ConfiguredGraphic.
std::unique_ptr<TGraphic> MakeGraphic(Kind kind, const TBitmap& pixels) {
  switch (kind) {
    case kBmp: return std::make_unique<TBitmap>(pixels);
    case kPng: {
      auto p = std::make_unique<TPngImage>();
      p->Assign(&pixels);
      return p;
    }
    default: {
      auto j = std::make_unique<TJPEGImage>();
      j->Assign(&pixels);
      return j;
    }
  }
}

// A null graphic gives false for every kind, because dynamic_cast of a null pointer yields null.
bool IsKind(const TGraphic* g, Kind kind) {
  switch (kind) {
    case kBmp: return dynamic_cast<const TBitmap*>(g) != nullptr;
    case kPng: return dynamic_cast<const TPngImage*>(g) != nullptr;
    default: return dynamic_cast<const TJPEGImage*>(g) != nullptr;
  }
}

// One format to run through the load and save test. The extension belongs to a different format,
// so a loader that trusted the file name would pick the wrong class; magic holds the bytes a saved
// file must begin with.
struct FileCase {
  const char* name;
  Kind kind;
  const char* misleadingExtension;
  std::vector<uint8_t> magic;
};

class PictureFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(PictureFiles, LoadPicksTheClassByContentAndSaveKeepsTheFormat) {
  const FileCase& c = GetParam();
  const TBitmap source = LetterFBitmap(pf24bit, 4);
  // The BMP case, for example, is written to a file named picture_bmp.jpg.
  const std::string path = test::OutputPath(std::string("picture_") + c.name + c.misleadingExtension);
  MakeGraphic(c.kind, source)->SaveToFile(path);

  TPicture picture;
  int changes = 0;
  // The handler is attached before loading so that the load itself is counted, and it must count
  // as exactly one change.
  picture.OnChange = [&](TObject*) { ++changes; };
  picture.LoadFromFile(path);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(IsKind(picture.Graphic(), c.kind)) << picture.Graphic()->ClassName();
  // 16 x 24 cells at four pixels each give 64 x 96.
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(picture.Height(), 96);

  // The neutral extension .out offers no hint, so the format written can only come from the
  // graphic held.
  const std::string again = test::OutputPath(std::string("picture_again_") + c.name + ".out");
  picture.SaveToFile(again);
  std::vector<uint8_t> bytes = test::ReadFileBytes(again);
  // Must stop the test when the file is too short, since std::equal below reads magic.size() bytes
  // from it.
  ASSERT_GE(bytes.size(), c.magic.size());
  EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin()));

  TBitmap* bitmap = picture.Bitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(picture.Graphic(), bitmap) << "the picture now holds the bitmap";
  // A BMP picture already holds a bitmap, so Bitmap() hands that one out and the count stays at 1.
  // For PNG and JPEG the conversion swaps the graphic and raises it to 2.
  EXPECT_EQ(changes, c.kind == kBmp ? 1 : 2) << "replacing the graphic is a change";
  ASSERT_EQ(bitmap->Width(), 64);
  // JPEG is lossy, so only the average error is bounded; the other two formats must return the
  // exact colours.
  if (c.kind == kJpeg) {
    EXPECT_LE(MeanDifference(*bitmap, source), 8.0);
  } else {
    EXPECT_EQ(MaxDifference(*bitmap, source), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFiles,
    ::testing::Values(FileCase{"bmp", kBmp, ".jpg", {'B', 'M'}},
                      FileCase{"png", kPng, ".bmp", {0x89, 'P', 'N', 'G'}},
                      FileCase{"jpeg", kJpeg, ".png", {0xFF, 0xD8, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Picture, JpegFromABitmapIsWrittenAtQuality90AndReloadsAsWritten) {
  const TBitmap source = LetterFBitmap(pf24bit, 4);
  TJPEGImage jpeg;
  EXPECT_EQ(jpeg.CompressionQuality(), 90);
  jpeg.Assign(&source);
  const std::string path = test::OutputPath("quality.jpg");
  jpeg.SaveToFile(path);
  const std::vector<uint8_t> written = test::ReadFileBytes(path);
  // Comparing with a direct encoder call at 90 proves that the default quality is really used for
  // writing, not just reported.
  EXPECT_EQ(written, imaging::EncodeJpeg(imaging::ViewOf(source), 90));

  TJPEGImage loaded;
  loaded.LoadFromFile(path);
  TMemoryStream again;
  loaded.SaveToStream(again);
  EXPECT_EQ(again.Bytes(), written) << "an unchanged image is written back byte for byte";
  // Changing the quality must end the byte-for-byte reuse of the loaded data; the smaller output
  // shows that the image was encoded again.
  loaded.SetCompressionQuality(20);
  TMemoryStream low;
  loaded.SaveToStream(low);
  EXPECT_LT(low.Bytes().size(), written.size());
}

TEST(Picture, BitmapFilesRoundTripWithAlphaAndStreamsStayPositioned) {
  TBitmap a = LetterFBitmap(pf32bit);
  // Byte 3 is the alpha of the top left pixel. The value 77 differs from the 255 that LetterF
  // stores, so a lost or reset alpha shows up.
  a.ScanLine(0)[3] = 77;
  TBitmap b = LetterFBitmap(pf24bit, 2);
  TMemoryStream stream;
  // Three images are written back to back: a 32-bit BMP, a PNG and a 24-bit BMP. Each reader must
  // stop exactly at the end of its own image, or the next one starts at the wrong byte.
  a.SaveToStream(stream);
  TPngImage png;
  png.Assign(&b);
  png.SaveToStream(stream);
  b.SaveToStream(stream);
  stream.SetPosition(0);

  TBitmap first;
  first.LoadFromStream(stream);
  EXPECT_EQ(first.PixelFormat(), pf32bit);
  EXPECT_EQ(first.ScanLine(0)[3], 77);
  EXPECT_EQ(MaxDifference(first, a), 0);
  TPicture second;
  second.LoadFromStream(stream);
  EXPECT_TRUE(IsKind(second.Graphic(), kPng));
  TBitmap third;
  third.LoadFromStream(stream);
  // The last image ends where the stream ends, so nothing may be left over or read beyond.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(MaxDifference(third, b), 0);
  // Comes after the class check on second because Bitmap() replaces the PNG it holds.
  EXPECT_EQ(MaxDifference(*second.Bitmap(), b), 0);
}

TEST(Picture, BadFilesThrowAndLeaveThePictureAsItWas) {
  TPicture picture;
  TBitmap original = LetterFBitmap();
  picture.SetGraphic(&original);
  // Points at the picture's own graphic. Comparing this pointer after each failed load shows that
  // the graphic was not even replaced by an equal one.
  const TGraphic* held = picture.Graphic();

  std::vector<uint8_t> png = imaging::EncodePng(imaging::ViewOf(test::LetterF()));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* prefix;
  };
  // Every entry fails at a different point. The PNG is cut at 40 bytes, after the 8-byte signature
  // and 25-byte header chunk. The GIF bytes named .bmp must give the unknown format message, not a
  // BMP one, as content decides. The JPEG ends right after announcing a 16-byte segment.
  const std::vector<Case> cases = {
      {"truncated.png", std::vector<uint8_t>(png.begin(), png.begin() + 40), "PNG: "},
      {"unknown.bmp", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, "Unknown picture format"},
      {"empty.jpg", {}, "Unknown picture format"},
      {"truncated.bmp", {'B', 'M', 0, 0}, "BMP: "},
      {"truncated.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, "JPEG: "},
  };
  // The same picture goes through all cases, so damage done by one failure would also show in
  // those after it.
  for (const Case& c : cases) {
    const std::string path = test::OutputPath(c.name);
    test::WriteFileBytes(path, c.bytes);
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << c.name << ": no exception";
    } catch (const EInvalidGraphic& e) {
      // rfind with position 0 can only match at the start, which makes this a test for the prefix.
      EXPECT_EQ(e.Message().rfind(c.prefix, 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.name), std::string::npos) << "names the file: " << e.Message();
    }
    EXPECT_EQ(picture.Graphic(), held) << c.name;
  }
  // A file that cannot be opened raises a different exception type from one whose content is bad.
  EXPECT_THROW(picture.LoadFromFile(test::OutputPath("no_such_picture.png")), EFOpenError);
  EXPECT_EQ(MaxDifference(*picture.Bitmap(), original), 0);
}

TEST(Picture, AssignCopiesTheGraphicAndNullEmpties) {
  TPicture a;
  TPngImage png;
  TBitmap f = LetterFBitmap();
  png.Assign(&f);
  a.SetGraphic(&png);
  ASSERT_TRUE(IsKind(a.Graphic(), kPng));
  EXPECT_NE(a.Graphic(), &png) << "a copy, not the caller's object";

  TPicture b;
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.Assign(&a);
  ASSERT_TRUE(IsKind(b.Graphic(), kPng));
  EXPECT_NE(b.Graphic(), a.Graphic());
  // Turns b's graphic into a bitmap, while a keeps its PNG because the two pictures hold separate
  // objects.
  EXPECT_EQ(MaxDifference(*b.Bitmap(), f), 0);
  b.Assign(&f);
  EXPECT_TRUE(IsKind(b.Graphic(), kBmp));
  // Changes of the held graphic reach the picture's listeners.
  const int before = changes;
  // The cast relies on the previous Assign having left a TBitmap in b. The resize is made on the
  // graphic directly, not through the picture, so the notice has to travel from one to the other.
  static_cast<TBitmap*>(b.Graphic())->SetSize(3, 3);
  EXPECT_GT(changes, before);
  b.Assign(nullptr);
  EXPECT_EQ(b.Graphic(), nullptr);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_TRUE(b.Empty());
  // An empty picture gives an empty bitmap.
  EXPECT_EQ(b.Bitmap()->Width(), 0);
  // A bitmap can take the picture's graphic.
  TBitmap target;
  target.Assign(&a);
  EXPECT_EQ(target.Width(), 16);
}

TEST(Picture, DrawsAndStretchesThroughTheCanvas) {
  TPicture picture;
  TPngImage png;
  TBitmap f = LetterFBitmap();
  png.Assign(&f);
  picture.SetGraphic(&png);
  TBitmap sheet(40, 60, pf24bit);
  sheet.Canvas()->Brush()->SetColor(clWhite);
  sheet.Canvas()->FillRect(Rect(0, 0, 40, 60));
  sheet.Canvas()->Draw(2, 3, *picture.Graphic());
  // With the 16 x 24 image drawn at (2, 3), the covered area runs from (2, 3) to (17, 26). The
  // checks probe both corners and the pixels just outside them; (6, 7) is cell (4, 4), inside the
  // F.
  EXPECT_EQ(Px(sheet, 1, 3), 0xFFFFFFu);
  EXPECT_EQ(Px(sheet, 2, 3), 0x0000FFu);
  EXPECT_EQ(Px(sheet, 2 + 4, 3 + 4), 0xFF0000u);
  EXPECT_EQ(Px(sheet, 17, 26), 0x0000FFu);
  EXPECT_EQ(Px(sheet, 18, 27), 0xFFFFFFu);
  sheet.Canvas()->StretchDraw(Rect(0, 0, 32, 48), *picture.Graphic());
  // Twice the size means each source pixel fills a 2 x 2 block, so x / 2 and y / 2 lead back to
  // the cell. The exact match also rules out smoothing between pixels.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(Px(sheet, x, y), test::InF(x / 2, y / 2) ? 0xFF0000u : 0x0000FFu);
}

TEST(Picture, PngAlphaIsKeptAndBlendedWhenDrawn) {
  // A half-transparent red pixel beside a transparent and an opaque one.
  imaging::Raster r;
  r.Allocate(3, 1, 4);
  // Pixels are in blue, green, red, alpha order: red at alpha 128, green at alpha 0, blue at alpha
  // 255. The green must never show when drawn.
  const uint8_t px[] = {0, 0, 255, 128, 0, 255, 0, 0, 255, 0, 0, 255};
  std::copy(std::begin(px), std::end(px), r.pixels.begin());
  imaging::PngEncodeOptions o;
  o.alpha = true;
  const std::string path = test::OutputPath("alpha.png");
  test::WriteFileBytes(path, imaging::EncodePng(imaging::ViewOf(r), o));

  TPicture picture;
  picture.LoadFromFile(path);
  auto* png = dynamic_cast<TPngImage*>(picture.Graphic());
  ASSERT_NE(png, nullptr);
  EXPECT_TRUE(png->AlphaChannel());
  TBitmap sheet(3, 1, pf24bit);
  sheet.Canvas()->Brush()->SetColor(clWhite);
  sheet.Canvas()->FillRect(Rect(0, 0, 3, 1));
  sheet.Canvas()->Draw(0, 0, *png);
  // Red over white at alpha 128: the red byte stays 255, while green and blue become 255 * (255 -
  // 128) / 255 = 127, which is 0x7F.
  EXPECT_EQ(Px(sheet, 0, 0), 0xFF7F7Fu);
  EXPECT_EQ(Px(sheet, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(Px(sheet, 2, 0), 0x0000FFu);
  // The blend is the result whatever the canvas's copy mode: it is not combined once more.
  sheet.Canvas()->FillRect(Rect(0, 0, 3, 1));
  sheet.Canvas()->SetCopyMode(cmSrcInvert);
  sheet.Canvas()->Draw(0, 0, *png);
  EXPECT_EQ(Px(sheet, 0, 0), 0xFF7F7Fu);
  // Drawing with alpha must also leave the caller's copy mode set as it was.
  EXPECT_EQ(sheet.Canvas()->CopyMode(), cmSrcInvert);
  // Saved again, the alpha survives; taken as a bitmap it is a 32-bit one holding it.
  TMemoryStream stream;
  picture.SaveToStream(stream);
  // Offset 25 is the PNG colour type: 8 signature bytes, 8 for chunk length and name, 8 for width
  // and height, 1 for bit depth.
  EXPECT_EQ(stream.Bytes()[25], 6) << "RGBA";
  TBitmap* bitmap = picture.Bitmap();
  EXPECT_EQ(bitmap->PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap->ScanLine(0)[3], 128);
}

// A graphic of each kind with settings away from the defaults, so that a copy that dropped
// one would save different bytes.
std::unique_ptr<TGraphic> ConfiguredGraphic(Kind kind) {
  TBitmap pixels = LetterFBitmap(pf32bit, 2);
  pixels.ScanLine(0)[3] = 77;
  switch (kind) {
    case kBmp: return std::make_unique<TBitmap>(pixels);
    case kPng: {
      auto p = std::make_unique<TPngImage>();
      p->Assign(&pixels);
      p->SetAlphaChannel(true);
      imaging::PngEncodeOptions o;
      o.zlibLevel = 9;
      o.palette = false;
      p->SetEncodeOptions(o);
      return p;
    }
    default: {
      auto j = std::make_unique<TJPEGImage>();
      j->Assign(&pixels);
      j->SetCompressionQuality(35);
      j->SetProgressiveEncoding(true);
      return j;
    }
  }
}

// The saved bytes serve as a fingerprint of a picture, covering encoder settings as well as
// pixels.
std::vector<uint8_t> Saved(const TPicture& picture) {
  TMemoryStream stream;
  picture.SaveToStream(stream);
  return stream.Bytes();
}

class PictureCopies : public ::testing::TestWithParam<Kind> {};

TEST_P(PictureCopies, GiveAnEqualGraphicThatSharesNothing) {
  TPicture a;
  // Hands over ownership of the graphic, unlike the calls elsewhere that pass a pointer and leave
  // the caller's object separate.
  a.SetGraphic(ConfiguredGraphic(GetParam()));
  int changesOfA = 0;
  a.OnChange = [&](TObject*) { ++changesOfA; };
  const std::vector<uint8_t> original = Saved(a);

  TPicture b;
  b.Assign(&a);
  ASSERT_NE(b.Graphic(), nullptr);
  EXPECT_NE(b.Graphic(), a.Graphic());
  EXPECT_EQ(b.Graphic()->ClassName(), a.Graphic()->ClassName());
  EXPECT_TRUE(IsKind(b.Graphic(), GetParam()));
  EXPECT_EQ(Saved(b), original) << "pixels and settings are copied";

  int changesOfB = 0;
  b.OnChange = [&](TObject*) { ++changesOfB; };
  TBitmap other(5, 4, pf24bit);
  // Changes the copy in place, so any pixel data still shared with a would alter a's size or saved
  // bytes.
  b.Graphic()->Assign(&other);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_GT(changesOfB, 0);
  EXPECT_EQ(changesOfA, 0) << "the original's listeners hear nothing of the copy";
  // The source graphic is the F at scale 2, hence 32 pixels wide.
  EXPECT_EQ(a.Width(), 32);
  EXPECT_EQ(Saved(a), original);

  // A clone does not take over the handler the picture put on its graphic.
  ASSERT_TRUE(a.Graphic()->OnChange);
  EXPECT_FALSE(a.Graphic()->Clone()->OnChange);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PictureCopies, ::testing::Values(kBmp, kPng, kJpeg), [](const auto& info) {
  return std::string(info.param == kBmp ? "Bitmap" : info.param == kPng ? "Png" : "Jpeg");
});

// A graphic of a kind the framework does not know: its left half red, the rest left alone.
class THalfRed : public TGraphic {
 public:
  int Width() const override { return 4; }
  int Height() const override { return 3; }
  // Paints only the left half of the target and leaves the right half as it finds it, so the
  // background that a conversion supplies becomes visible.
  void Draw(TCanvas& canvas, const TRect& rect) const override {
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(rect.Left, rect.Top, (rect.Left + rect.Right) / 2, rect.Bottom));
  }
  void LoadFromStream(TStream&) override {}
  void SaveToStream(TStream&) const override {}
  // Returns the derived type, so a copy made through the base class is still a THalfRed.
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<THalfRed>(*this); }
};

TEST(Picture, AGraphicOfAnotherKindIsCopiedAsItselfAndDrawnOnWhiteAsABitmap) {
  THalfRed half;
  TPicture picture;
  picture.SetGraphic(&half);
  ASSERT_NE(picture.Graphic(), &half);
  EXPECT_EQ(picture.Graphic()->ClassName(), "THalfRed");
  TBitmap* bitmap = picture.Bitmap();
  ASSERT_EQ(bitmap->Width(), 4);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  // Width 4 puts the split at column 2: columns 0 and 1 are red, 2 and 3 show the white
  // background.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(*bitmap, x, y), x < 2 ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
}

TEST(Picture, UnknownContentIsRefusedNamingTheFileWhateverItsExtension) {
  TPicture picture;
  for (const char* ext : {".bmp", ".png", ".jpg", ".jpeg", ".gif", ""}) {
    const std::string path = test::OutputPath(std::string("unknown_content") + ext);
    test::WriteFileBytes(path, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0});
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << path << ": no exception";
    } catch (const EInvalidGraphic& e) {
      // The full text is compared, so the message must be the same for every extension and end
      // with the path in brackets.
      EXPECT_EQ(e.Message(), "Unknown picture format (not a BMP, PNG or JPEG file) (" + path + ")");
    }
    EXPECT_EQ(picture.Graphic(), nullptr);
  }
}

}  // namespace
}  // namespace vrx
