// The gallery's page (docs/gallery.md and docs/gallery/*.csv): the committed files are what the
// scene list writes now, and every command on the page draws the scene's picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "ChartTable.h"
#include "Gallery.h"
#include "GalleryDoc.h"
#include "GallerySceneName.h"
#include "axes/VRXChartScaleBreakDraw.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = VRX_DOCS_DIR;

// A folder of the running test's own (the cases run in parallel processes).
fs::path TestFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const fs::path dir = fs::path(test::OutputPath("gallery-doc")) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The page written afresh into a folder of the test's own.
fs::path FreshPage() {
  const fs::path dir = TestFolder() / "docs";
  std::ostringstream out;
  WriteGalleryDoc(dir.string(), out);
  return dir;
}

std::set<std::string> CsvFiles(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".csv") names.insert(e.path().filename().string());
  return names;
}

TEST(GalleryDoc, CommittedPageIsWhatTheScenesWrite) {
  const std::string refresh = std::string("; run `") + kGalleryDocCommand +
                              "` from the project folder and commit docs/gallery.md and docs/gallery/";
  const fs::path fresh = FreshPage();
  for (const auto& [name, text] : GalleryDocFiles()) {
    ASSERT_EQ(ReadWholeFile((fresh / name).string()), text) << name;
    const fs::path committed = kDocs / name;
    ASSERT_TRUE(fs::exists(committed)) << "docs/" << name << " is missing" << refresh;
    EXPECT_TRUE(ReadWholeFile(committed.string()) == text) << "docs/" << name << " is not current" << refresh;
  }
  EXPECT_EQ(CsvFiles(kDocs / "gallery"), CsvFiles(fresh / "gallery"))
      << "docs/gallery/ holds tables of other scenes" << refresh;
}

TEST(GalleryDoc, WritingAgainRemovesTheTablesOfScenesNoLongerListed) {
  const fs::path dir = TestFolder();
  fs::create_directories(dir / "gallery");
  std::ofstream(dir / "gallery" / "gone.csv") << "A,B\nx,1\n";
  std::ofstream(dir / "gallery" / "notes.txt") << "kept\n";
  std::ostringstream out;
  const int written = WriteGalleryDoc(dir.string(), out);
  EXPECT_EQ(written, static_cast<int>(GalleryScenes().size()) + 1);
  EXPECT_FALSE(fs::exists(dir / "gallery" / "gone.csv"));
  EXPECT_TRUE(fs::exists(dir / "gallery" / "notes.txt"));
  std::set<std::string> tables;
  for (const GalleryScene& scene : GalleryScenes()) tables.insert(scene.name + ".csv");
  EXPECT_EQ(CsvFiles(dir / "gallery"), tables);
}

// A shell in the project folder reads each command as the page shows it into the scene's
// arguments: the quoting and the line ends hold for any title and setting.
TEST(GalleryDoc, ShellReadsEachCommandAsItsArguments) {
  std::vector<GalleryScene> scenes = GalleryScenes();
  scenes.push_back({"odd",
                    "It's \"50 %\" of $HOME, `a` \\ b",
                    "column",
                    "A,B\nx,1\n",
                    {"TitleBox.Font.Name=DejaVu Sans", "Legend.Font.Size=9"}});
  const std::string program = "build/tools/vrxchart/vrxchart";
  for (const GalleryScene& scene : scenes) {
    std::string command = SceneCommand(scene);
    ASSERT_EQ(command.rfind(program, 0), 0u) << command;
    // The program replaced by one that prints each argument on a line of its own.
    command.replace(0, program.size(), "printf '%s\\n'");
    FILE* shell = popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    std::string printed;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, shell) != nullptr) printed += buffer;
    ASSERT_EQ(pclose(shell), 0) << command;
    std::string expected;
    for (const std::string& a :
         SceneRenderArguments(scene, "docs/gallery/" + scene.name + ".csv", scene.name + ".png"))
      expected += a + "\n";
    EXPECT_EQ(printed, expected) << command;
  }
}

// The scene's picture as the demo writes it, and as its command on the page draws it from the
// page's table: the same file.
void ExpectCommandDrawsTheScene(const GalleryScene& scene, const std::string& csvFile, const fs::path& dir) {
  // A ragged scale break is random; both drawings take the same line.
  TScaleBreakSeedScope seed(20261222);
  const std::string expected = (dir / (scene.name + "-scene.png")).string();
  ChartDocument doc = BuildScene(scene);
  WritePicture(doc, ChartPart::chart, PictureFormat::png, {scene.width, scene.height}, expected);

  const std::string actual = (dir / (scene.name + "-command.png")).string();
  std::vector<std::string> args = SceneRenderArguments(scene, csvFile, actual);
  args.insert(args.begin(), "vrxchart");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  ASSERT_EQ(cli::Run(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
  EXPECT_TRUE(ReadWholeFile(actual) == ReadWholeFile(expected))
      << scene.name << ": the page's command draws another picture than the scene (" << actual << ")";
}

class GalleryDocCommands : public ::testing::TestWithParam<size_t> {};

TEST_P(GalleryDocCommands, CommandDrawsTheScenesPicture) {
  const GalleryScene& scene = GalleryScenes()[GetParam()];
  const fs::path page = FreshPage();
  ExpectCommandDrawsTheScene(scene, (page / ("gallery/" + scene.name + ".csv")).string(), page.parent_path());
}

INSTANTIATE_TEST_SUITE_P(Scenes, GalleryDocCommands, ::testing::Range<size_t>(0, GalleryScenes().size()),
                         GallerySceneTestName);

// A scene drawn as vrxchart draws tables has a command without --plain, and draws what that
// command draws, which differs from the plain picture (741 days hide their value labels).
TEST(GalleryDoc, ReadableSceneCommandDrawsTheReadablePicture) {
  std::string csv = "Day,Riders\n";
  for (int i = 0; i < 741; ++i)
    csv += "d" + std::to_string(i) + "," + std::to_string(50 + std::lround(20 * std::sin(i * 0.1))) + "\n";
  GalleryScene scene{"dense-readable", "Riders", "line", csv, {"ChartArea.MajorGridVertical=False"}};
  scene.readable = true;
  const fs::path dir = TestFolder();
  const std::string file = (dir / "dense.csv").string();
  std::ofstream(file, std::ios::binary) << csv;
  ExpectCommandDrawsTheScene(scene, file, dir);

  GalleryScene plain = scene;
  plain.name = "dense-plain";
  plain.readable = false;
  ExpectCommandDrawsTheScene(plain, file, dir);
  EXPECT_FALSE(ReadWholeFile((dir / "dense-plain-scene.png").string()) ==
               ReadWholeFile((dir / "dense-readable-scene.png").string()));
}

}  // namespace
}  // namespace vrx::cli
