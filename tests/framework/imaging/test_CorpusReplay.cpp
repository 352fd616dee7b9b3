// Every seed of the fuzz corpora decodes: the seeds are real files of each layout, so this
// also checks the decoders against files from another writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/core/Exceptions.h"
#include "framework/imaging/BmpCodec.h"
#include "framework/imaging/ImagingTestUtil.h"
#include "framework/imaging/JpegCodec.h"
#include "framework/imaging/PngCodec.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

using Decoder = size_t (*)(const uint8_t*, size_t, imaging::Raster&, const imaging::DecodeLimits&);

// Ties a corpus directory to the decoder its files go through; the name also becomes the test's
// suffix.
struct Corpus {
  const char* name;
  Decoder decode;
};

class CorpusReplay : public ::testing::TestWithParam<Corpus> {};

TEST_P(CorpusReplay, EverySeedDecodes) {
  // The corpora lie outside the test data, so the path climbs two levels from the data directory.
  const std::filesystem::path dir =
      std::filesystem::path(test::DataPath("")) / ".." / ".." / "fuzz" / "corpus" / GetParam().name;
  // Stops here when the directory is missing, because directory_iterator would throw on it.
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::vector<uint8_t> bytes = test::ReadFileBytes(entry.path().string());
    imaging::Raster r;
    try {
      GetParam().decode(bytes.data(), bytes.size(), r, imaging::DecodeLimits{});
      EXPECT_GT(r.width, 0) << entry.path();
      // The raster must hold exactly its rows, with nothing left over after the last one.
      EXPECT_EQ(r.pixels.size(), r.Stride() * static_cast<size_t>(r.height));
    } catch (const EInvalidGraphic& e) {
      // Reported without leaving the loop, so one bad seed does not hide the others.
      ADD_FAILURE() << entry.path() << ": " << e.Message();
    }
    ++files;
  }
  // Without a minimum count, an empty directory would pass with nothing decoded.
  EXPECT_GE(files, 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CorpusReplay,
                         ::testing::Values(Corpus{"bmp", imaging::DecodeBmp}, Corpus{"png", imaging::DecodePng},
                                           Corpus{"jpeg", imaging::DecodeJpeg}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx
