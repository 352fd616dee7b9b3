// Every gallery scene (the pictures `vrxchart demo` writes and the README shows) is compared
// pixel for pixel with its golden picture under tests/golden/gallery-<name>.png.
#include <gtest/gtest.h>

#include "axes/VRXChartScaleBreak.h"
#include "framework/imaging/PngImage.h"
#include "support/Golden.h"
#include "support/TestSupport.h"
#include "Gallery.h"
#include "GallerySceneName.h"

namespace vrx::cli {
namespace {

class GalleryGolden : public ::testing::TestWithParam<size_t> {};

TEST_P(GalleryGolden, SceneMatchesItsGolden) {
  const GalleryScene& scene = GalleryScenes()[GetParam()];
  ChartDocument doc;
  try {
    doc = BuildScene(scene);
  } catch (const NotBuiltError& e) {
    FAIL() << e.what() << " (every gallery scene's chart type is registered)";
  }
  // A ragged scale break is random; a fixed seed makes it the same line every run.
  TScaleBreakSeedScope seed(20261222);
  // Rendered as the demo writes it: through the PNG writer, then read back.
  const std::string path = test::OutputPath("gallery-" + scene.name + ".png");
  WritePicture(doc, ChartPart::chart, PictureFormat::png, PictureSize{scene.width, scene.height}, path);
  TPngImage png;
  png.LoadFromFile(path);
  const test::GoldenResult golden = test::CompareWithGolden("gallery-" + scene.name, png.Bitmap());
  EXPECT_TRUE(golden.ok) << scene.name << ": " << golden.message;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GalleryGolden, ::testing::Range<size_t>(0, GalleryScenes().size()),
                         GallerySceneTestName);

}  // namespace
}  // namespace vrx::cli
