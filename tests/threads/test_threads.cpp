// Independent charts drawn on many threads at once come out as they do on one thread: every
// chart type, text in several faces, sizes, styles and turns, scale breaks (a ragged one
// among them), pictures decoded on the thread that draws them (a tiled background, a title
// icon, marker images), and charts read back from form text and state documents. Each thread builds its own charts, as a program rendering one chart per
// task does, and the threads start together so that the fonts' first use is contended too.
// Built with the thread sanitizer in CI (VRX_TSAN), where any race ends the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App.h"
#include "ChartInput.h"
#include "Gallery.h"
#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartMarker.h"
#include "axes/VRXChartScaleBreakDraw.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/controls/Application.h"
#include "framework/classes/Stream.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/imaging/PngCodec.h"
#include "framework/imaging/PngImage.h"
#include "framework/imaging/Raster.h"
#include "framework/streaming/FormStream.h"
#include "framework/xml/XmlNode.h"

namespace vrx::cli {
namespace {

constexpr int kThreads = 8;
constexpr uint32_t kSeed = 20261222;

// Text set apart from the defaults: other families (one that is not installed, so the fallback
// is looked up), bold, italic, underlined, antialiased, larger and turned.
const std::vector<std::string> kFontSettings = {
    "TitleBox.Font.Name=DejaVu Serif",       "TitleBox.Font.Style=[fsBold,fsItalic]",
    "TitleBox.Font.Size=14",                 "TitleBox.Font.Quality=fqAntialiased",
    "Legend.Font.Name=DejaVu Sans Mono",     "Legend.Font.Style=[fsUnderline]",
    "ChartArea.XAxis.Font.Escapement=450",   "ChartArea.YAxis.Font.Name=No Such Family",
    "ChartArea.YAxis.Font.Pitch=fpFixed",    "ChartArea.YAxis.Font.Size=11",
};

// How a scene's chart is made on the thread that draws it.
enum class Route {
  direct,       // built from its table and settings
  pictures,     // the same, with pictures
  formAndState  // written to form text and read back, its look through a state document
};

struct Scene {
  GalleryScene base;
  std::vector<std::string> settings;  // over the gallery scene's own
  Route route = Route::direct;
};

std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  for (const GalleryScene& g : GalleryScenes()) {
    GalleryScene small = g;
    // Half the gallery's size: the same drawing, and a sanitized run stays short.
    small.width = g.width / 2;
    small.height = g.height / 2;
    scenes.push_back({small, {}, Route::direct});
    scenes.push_back({small, kFontSettings, scenes.size() % 4 == 1 ? Route::pictures : Route::formAndState});
  }
  // The scale break's other lines: ragged (random, seeded per drawing), and limits searched.
  const GalleryScene* breakScene = nullptr;
  for (const GalleryScene& g : GalleryScenes())
    if (g.name == "column-scale-break") breakScene = &g;
  if (breakScene != nullptr) {
    GalleryScene s = *breakScene;
    s.width = 400;
    s.height = 300;
    scenes.push_back({s, {"ChartArea.YAxis.ScaleBreak.Style2D=sbt2DRagged"}, Route::direct});
    scenes.push_back({s,
                      {"ChartArea.YAxis.ScaleBreak.AutoLimits=True", "ChartArea.YAxis.AutoScale=True"},
                      Route::pictures});
  }
  return scenes;
}

// A small picture with a pattern, as PNG bytes: decoded afresh by every chart that shows it.
std::vector<uint8_t> PatternPng(int w, int h) {
  TBitmap bmp(w, h);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<uint8_t>(40 * x);
      row[3 * x + 1] = static_cast<uint8_t>(200 - 30 * y);
      row[3 * x + 2] = static_cast<uint8_t>((x + y) % 2 ? 255 : 90);
    }
  }
  return imaging::EncodePng(imaging::ViewOf(bmp));
}

std::unique_ptr<TPicture> Decode(const std::vector<uint8_t>& png) {
  TMemoryStream stream;
  stream.WriteBuffer(png.data(), png.size());
  stream.SetPosition(0);
  auto picture = std::make_unique<TPicture>();
  picture->LoadFromStream(stream);
  return picture;
}

void AddPictures(ChartDocument& doc, const std::vector<uint8_t>& tile, const std::vector<uint8_t>& icon) {
  const std::unique_ptr<TPicture> background = Decode(tile);
  doc.chart->Background()->SetImage(background.get());
  doc.chart->Background()->SetStyle(cbsImageTiled);
  const std::unique_ptr<TPicture> iconPicture = Decode(icon);
  doc.chart->TitleBox()->SetIcon(iconPicture.get());
  TVRXChartSeriesColl& series = *doc.chart->SeriesObjects();
  for (int i = 0; i < series.Count(); ++i) {
    series.Items(i)->Marker()->SetCustomImage(iconPicture.get());
    series.Items(i)->Marker()->SetStyle(cmtCustomImage);
  }
}

// The scene drawn as a picture file holds it: its PNG bytes.
std::vector<uint8_t> Render(const Scene& scene, const std::vector<uint8_t>& tile, const std::vector<uint8_t>& icon) {
  // Every drawing of a ragged break line is the same only under the same seed.
  TScaleBreakSeedScope seed(kSeed);
  ChartDocument doc = BuildScene(scene.base);
  for (const std::string& setting : scene.settings) ApplySetting(doc, setting);
  if (scene.route == Route::pictures) AddPictures(doc, tile, icon);
  if (scene.route == Route::formAndState) {
    IVRXXmlNode state = VRXCreateXmlDocument("Chart");
    doc.chart->SaveStateToNode(state.FindElement("Chart"));
    const std::string stateText = state.SaveToString();
    doc = LoadFormChart(WriteComponentToText(*doc.root), scene.base.name + ".vfm");
    doc.chart->LoadStateFromNode(VRXLoadXmlDocumentFromString(stateText).FindElement("Chart"));
  }
  TBitmap bmp(scene.base.width, scene.base.height);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, bmp.Width(), bmp.Height()));
  doc.chart->ChartArea()->SetChanged();
  doc.chart->DrawTo(*bmp.Canvas());
  return imaging::EncodePng(imaging::ViewOf(bmp));
}

int Rounds() {
  // VRX_THREAD_ROUNDS raises the count for a longer soak.
  if (const char* v = std::getenv("VRX_THREAD_ROUNDS")) {
    const int n = std::atoi(v);
    if (n > 0) return n;
  }
  return 3;
}

TEST(ChartsOnThreads, EachPictureIsTheOneDrawnOnOneThread) {
  const std::vector<Scene> scenes = Scenes();
  const std::vector<uint8_t> tile = PatternPng(7, 5);
  const std::vector<uint8_t> icon = PatternPng(6, 6);
  const int rounds = Rounds();

  // Drawn on the threads first, so that they also race for what the first drawing sets up.
  std::vector<std::vector<std::vector<uint8_t>>> drawn(kThreads);
  std::vector<std::string> errors;
  std::mutex errorsLock;
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      std::vector<std::vector<uint8_t>>& mine = drawn[t];
      mine.resize(scenes.size());
      for (int r = 0; r < rounds; ++r) {
        // Each thread walks the scenes from its own place, so different charts meet.
        for (size_t k = 0; k < scenes.size(); ++k) {
          const size_t i = (k + static_cast<size_t>(t) * 5) % scenes.size();
          try {
            std::vector<uint8_t> png = Render(scenes[i], tile, icon);
            if (r == 0) {
              mine[i] = std::move(png);
            } else if (png != mine[i]) {
              const std::lock_guard<std::mutex> lock(errorsLock);
              errors.push_back(scenes[i].base.name + ": thread " + std::to_string(t) + " drew it differently in round " +
                               std::to_string(r + 1));
            }
          } catch (const std::exception& e) {
            const std::lock_guard<std::mutex> lock(errorsLock);
            errors.push_back(scenes[i].base.name + ": thread " + std::to_string(t) + ": " + e.what());
          }
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (const std::string& e : errors) ADD_FAILURE() << e;

  for (size_t i = 0; i < scenes.size(); ++i) {
    const std::vector<uint8_t> alone = Render(scenes[i], tile, icon);
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_TRUE(drawn[t][i] == alone) << scenes[i].base.name << " (scene " << i << ", with "
                                        << (scenes[i].settings.empty() ? "its own" : "other") << " settings, route "
                                        << static_cast<int>(scenes[i].route) << "): thread " << t
                                        << " drew another picture than one thread alone";
    }
  }
}

// The program draws several inputs on all its jobs as it draws each alone.
TEST(ChartsOnThreads, TheProgramDrawsItsInputsOnManyJobsAsOnOne) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vrx-threads-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> args = {"vrxchart", "render"};
  for (const GalleryScene& g : GalleryScenes()) {
    const std::string csv = (dir / (g.name + ".csv")).string();
    std::ofstream(csv, std::ios::binary) << g.csv;
    args.push_back(csv);
  }
  args.insert(args.end(), {"--size", "320x240", "--jobs", "", "-o", ""});
  auto run = [&](const std::string& jobs, const fs::path& out) {
    args[args.size() - 3] = jobs;
    args.back() = out.string() + "/";
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out_, err;
    EXPECT_EQ(cli::Run(static_cast<int>(argv.size()), argv.data(), out_, err), 0) << err.str();
  };
  run("1", dir / "one");
  run(std::to_string(kThreads), dir / "many");
  for (const GalleryScene& g : GalleryScenes()) {
    auto bytes = [&](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string one = bytes(dir / "one" / (g.name + ".png"));
    EXPECT_FALSE(one.empty()) << g.name;
    EXPECT_TRUE(one == bytes(dir / "many" / (g.name + ".png"))) << g.name;
  }
  fs::remove_all(dir);
}

// A program with a chart on screen draws it on its user-interface thread through the paint
// queue, while other threads make, draw and destroy charts of their own off screen: those never
// touch the queue, not even when they are destroyed.
TEST(ChartsOnThreads, ChartsOffScreenLeaveTheScreensPaintQueueAlone) {
  const std::vector<Scene> scenes = Scenes();
  const std::vector<uint8_t> tile = PatternPng(7, 5);
  const std::vector<uint8_t> icon = PatternPng(6, 6);
  ChartDocument shownDoc = BuildScene(scenes.front().base);
  TVRXChart& shown = *shownDoc.chart;
  shown.SetBounds(0, 0, 320, 240);
  shown.HandleNeeded();
  std::atomic<int> running{4};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (size_t k = 0; k < scenes.size(); ++k) Render(scenes[(k + static_cast<size_t>(t) * 7) % scenes.size()], tile, icon);
      running.fetch_sub(1);
    });
  }
  int paints = 0;
  while (running.load() > 0 || paints == 0) {
    shown.Invalidate();
    Application().ProcessMessages();
    ++paints;
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(Application().PendingPaints(), 0u);
}

}  // namespace
}  // namespace vrx::cli
