// Every file under tests/golden is a picture or document some test compares with: a golden that nothing
// reads (a scene renamed or removed, a picture dropped in by hand) is an error, not a file
// that silently stops being checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "Gallery.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

// The goldens outside the gallery, with the tests that read them.
const char* const kOtherGoldens[] = {
    "canvas-sheet",  // CanvasSheet.EveryPrimitiveMatchesItsGolden
    "font-sheet",    // Font.SampleSheetMatchesItsGolden
};

TEST(GoldenFolder, EveryFileIsReadByATest) {
  std::set<std::string> read(std::begin(kOtherGoldens), std::end(kOtherGoldens));
  std::set<std::string> documents;  // each scene's state document and form file
  for (const GalleryScene& scene : GalleryScenes()) {
    read.insert("gallery-" + scene.name);
    documents.insert("gallery-" + scene.name);
  }
  std::string stray;
  for (const fs::directory_entry& e : fs::directory_iterator(VRX_GOLDEN_DIR)) {
    const fs::path& p = e.path();
    const std::string ext = p.extension().string();
    const bool known = ext == ".png" ? read.count(p.stem().string()) != 0
                       : (ext == ".xml" || ext == ".vfm") && documents.count(p.stem().string()) != 0;
    if (!known) stray += " " + p.filename().string();
  }
  EXPECT_EQ(stray, "") << "files in tests/golden that no test reads: remove them, or compare with them";
}

}  // namespace
}  // namespace vrx::cli
