/*
 * Checks how the registry leads from file bytes, extensions and file names to a codec. The
 * parameterised suite finds each expected format by its name, then requires every lookup to return
 * that same object, compared by address. The plain tests cover the order of the list, incomplete
 * signatures and odd extensions. The Find functions answer nullptr when nothing matches, while
 * CodecForContent throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Graphic.h"
#include "framework/imaging/CodecRegistry.h"
#include "framework/imaging/ImagingTestUtil.h"

namespace vrx {
namespace {

using imaging::Codec;

struct FormatCase {
  const char* name;
  std::vector<std::string> extensions;
  const char* graphicClass;
};

class CodecFormats : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Searches by name, so the suite does not depend on registry order. The result is nullptr for an
  // unregistered format, which is why the tests assert on it before use.
  const Codec* codec() const {
    for (const Codec* c : imaging::Codecs())
      if (c->Name() == GetParam().name) return c;
    return nullptr;
  }
};

TEST_P(CodecFormats, AWrittenFileIsRecognisedByItsBytesAndReadsBack) {
  const Codec* c = codec();
  ASSERT_NE(c, nullptr) << GetParam().name;
  TBitmap source;
  imaging::StoreInto(test::LetterF(), source);
  const std::vector<uint8_t> file = c->Encode(source);
  // The next lookup is told that kMaxSignatureSize bytes are readable, so a shorter file would be
  // read past its end.
  ASSERT_GE(file.size(), Codec::kMaxSignatureSize);
  EXPECT_EQ(imaging::FindCodecBySignature(file.data(), Codec::kMaxSignatureSize), c);
  EXPECT_EQ(&imaging::CodecForContent(file.data(), file.size()), c);

  TBitmap back;
  // Decode returns the number of bytes it consumed, here the whole file.
  EXPECT_EQ(c->Decode(file.data(), file.size(), back), file.size());
  EXPECT_EQ(back.Width(), 16);
  EXPECT_EQ(back.Height(), 24);
  EXPECT_EQ(c->NewGraphic()->ClassName(), GetParam().graphicClass);
}

TEST_P(CodecFormats, ExtensionsFindTheCodecInAnyCaseWithOrWithoutTheDot) {
  const Codec* c = codec();
  ASSERT_NE(c, nullptr);
  // The counts must agree before the loop, which indexes the codec's list by the positions of the
  // expected one.
  ASSERT_EQ(c->Extensions().size(), GetParam().extensions.size());
  for (size_t i = 0; i < GetParam().extensions.size(); ++i) {
    const std::string ext = GetParam().extensions[i];
    EXPECT_EQ(c->Extensions()[i], ext);
    std::string upper = ext;
    // This arithmetic suits lower-case letters only, which is all the listed extensions contain:
    // 'j' becomes 'J'.
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    EXPECT_EQ(imaging::FindCodecByExtension(ext), c) << ext;
    EXPECT_EQ(imaging::FindCodecByExtension("." + upper), c) << upper;
    // The dot in the directory name out.d must not be taken for the start of the extension.
    EXPECT_EQ(imaging::FindCodecForFileName("out.d/chart." + upper), c) << upper;
  }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, CodecFormats,
                         ::testing::Values(FormatCase{"BMP", {"bmp", "dib"}, "TBitmap"},
                                           FormatCase{"PNG", {"png"}, "TPngImage"},
                                           FormatCase{"JPEG", {"jpg", "jpeg", "jpe", "jfif"}, "TJPEGImage"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodecRegistry, ListsBmpPngAndJpegInThatOrder) {
  std::vector<std::string> names;
  for (const Codec* c : imaging::Codecs()) names.emplace_back(c->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"BMP", "PNG", "JPEG"}));
}

TEST(CodecRegistry, SignaturesMatchOnlyWhenComplete) {
  struct Case {
    std::vector<uint8_t> head;
    const char* codec;  // nullptr: no codec
  };
  // Besides full signatures the table holds near misses: one byte short, wrong letter case, or a
  // single changed byte, as where '\n' replaces the '\r' of PNG.
  const std::vector<Case> cases = {
      {{'B', 'M'}, "BMP"},
      {{'B'}, nullptr},
      {{'b', 'm', 0, 0}, nullptr},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, "PNG"},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, nullptr},
      {{0x89, 'P', 'N', 'G', '\n', '\n', 0x1A, '\n'}, nullptr},
      {{0xFF, 0xD8, 0xFF}, "JPEG"},
      {{0xFF, 0xD8, 0x00}, nullptr},
      {{0xFF, 0xD8}, nullptr},
      {{'G', 'I', 'F', '8', '9', 'a'}, nullptr},
      {{}, nullptr},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Codec* found = imaging::FindCodecBySignature(c.head.data(), c.head.size());
    if (c.codec == nullptr) {
      // The message is evaluated only when the check fails, so found is not dereferenced while it
      // is nullptr.
      EXPECT_EQ(found, nullptr) << "case " << i << ": " << found->Name();
    } else {
      ASSERT_NE(found, nullptr) << "case " << i;
      EXPECT_EQ(found->Name(), c.codec) << "case " << i;
    }
  }
}

TEST(CodecRegistry, UnknownOrMissingExtensionsFindNothing) {
  // Both "pn" and "pngx" are here because neither a part of an extension nor a longer word may
  // match.
  for (const char* ext : {"", ".", "gif", "pn", "pngx", "bm p"}) {
    EXPECT_EQ(imaging::FindCodecByExtension(ext), nullptr) << ext;
  }
  // The extension is the last one of the last path component; a leading dot names a hidden file.
  for (const char* name : {"chart", "chart.gif", "chart.png.txt", "out.png/chart", "out/.png", "chart."}) {
    EXPECT_EQ(imaging::FindCodecForFileName(name), nullptr) << name;
  }
  EXPECT_EQ(imaging::FindCodecForFileName("out\\chart.tar.jpg"), imaging::FindCodecByExtension("jpg"));
}

TEST(CodecRegistry, UnknownContentIsRefusedNamingTheKnownFormats) {
  const uint8_t gif[] = {'G', 'I', 'F', '8', '9', 'a'};
  try {
    imaging::CodecForContent(gif, sizeof gif);
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture format (not a BMP, PNG or JPEG file)");
  }
  // No bytes at all count as unknown content and get the same exception type.
  EXPECT_THROW(imaging::CodecForContent(nullptr, 0), EInvalidGraphic);
}

}  // namespace
}  // namespace vrx
