// The gallery: a well-formed scene list, and `demo` writing one picture per built scene plus a
// state document and a form file that read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "Gallery.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

// Scene names must be unique because the demo names each picture after its scene, so a duplicate
// would overwrite another's file. Comparing the parsed type with the type itself also rejects a
// spelling that the parser turns into a different one.
TEST(Gallery, ScenesHaveUniqueNamesKnownTypesAndData) {
  std::set<std::string> names;
  for (const GalleryScene& scene : GalleryScenes()) {
    EXPECT_TRUE(names.insert(scene.name).second) << scene.name;
    EXPECT_EQ(ParseChartTypeName(scene.type), scene.type) << scene.name;
    EXPECT_GT(ParseCsv(scene.csv, scene.name).RowCount(), 0) << scene.name;
  }
}

TEST(Gallery, DemoWritesEveryBuiltSceneAndTheDocuments) {
  const fs::path dir = fs::path(test::OutputPath("gallery")) / "demo";
  // Pictures left by an earlier run would make a skipped scene look drawn and would upset the file
  // count at the end.
  fs::remove_all(dir);
  std::ostringstream out, err;
  const int written = RenderGallery(dir.string(), out, err);

  int built = 0;
  std::string firstBuilt, firstTitle;
  for (const GalleryScene& scene : GalleryScenes()) {
    const fs::path png = dir / (scene.name + ".png");
    bool isBuilt = true;
    try {
      // Building the scene again tells independently of the demo whether its picture is due; any
      // exception other than NotBuiltError fails the test.
      BuildScene(scene);
    } catch (const NotBuiltError&) {
      isBuilt = false;
    }
    EXPECT_EQ(fs::exists(png), isBuilt) << scene.name;
    // The colon ends the name, so a scene whose name merely begins with this one does not match.
    EXPECT_EQ(err.str().find("skipped " + scene.name + ":") != std::string::npos, !isBuilt) << err.str();
    if (!isBuilt) continue;
    if (firstBuilt.empty()) {
      firstBuilt = scene.name;
      firstTitle = scene.title;
    }
    ++built;
    EXPECT_NE(out.str().find(png.string() + "\n"), std::string::npos) << out.str();
    TPngImage picture;
    picture.LoadFromFile(png.string());
    EXPECT_EQ(picture.Width(), scene.width) << scene.name;
    EXPECT_EQ(picture.Height(), scene.height) << scene.name;
  }
  // Stops here on a shortfall, since the checks below need the first built scene's name and title.
  ASSERT_EQ(built, static_cast<int>(GalleryScenes().size())) << "a scene's chart type is not registered";
  // The two extra files are the .xml state document and the .vfm form: 10 scenes would give 12.
  EXPECT_EQ(written, built + 2);

  // The documents read back into charts with the first scene's title.
  const std::string xml = (dir / (firstBuilt + ".xml")).string();
  // The state is applied to a chart of unrelated data, so the expected title has to come from the
  // document.
  ChartDocument other = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
  ApplyState(other, xml);
  const std::string& title = firstTitle;
  EXPECT_EQ(other.chart->TitleBox()->Text(), title);
  ChartDocument form = LoadChartInput((dir / (firstBuilt + ".vfm")).string());
  EXPECT_EQ(form.chart->TitleBox()->Text(), title);
  EXPECT_TRUE(HasChartType(form));

  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files.insert(e.path().filename().string());
  EXPECT_EQ(files.size(), static_cast<size_t>(written)) << "no temporary files left";
}

}  // namespace
}  // namespace vrx::cli
