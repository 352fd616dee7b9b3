// Every gallery scene's state document and form file are kept byte for byte under
// tests/golden/gallery-<name>.xml and .vfm: what stored documents and forms hold (element and
// property order, defaults left out, number texts) changes only on purpose.
#include <gtest/gtest.h>

#include "ChartTable.h"
#include "Gallery.h"
#include "GallerySceneName.h"
#include "framework/streaming/FormStream.h"
#include "support/Golden.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

class GalleryDocumentsGolden : public ::testing::TestWithParam<size_t> {};

TEST_P(GalleryDocumentsGolden, StateDocumentAndFormFileMatchTheirGoldens) {
  const GalleryScene& scene = GalleryScenes()[GetParam()];
  ChartDocument doc = BuildScene(scene);
  const std::string xmlPath = test::OutputPath("gallery-" + scene.name + ".xml");
  WriteState(doc, xmlPath);
  const test::GoldenResult xml = test::CompareTextWithGolden("gallery-" + scene.name + ".xml", ReadWholeFile(xmlPath));
  EXPECT_TRUE(xml.ok) << xml.message;
  const test::GoldenResult form =
      test::CompareTextWithGolden("gallery-" + scene.name + ".vfm", WriteComponentToText(*doc.root));
  EXPECT_TRUE(form.ok) << form.message;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GalleryDocumentsGolden, ::testing::Range<size_t>(0, GalleryScenes().size()),
                         GallerySceneTestName);

}  // namespace
}  // namespace vrx::cli
