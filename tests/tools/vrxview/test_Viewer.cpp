// The viewer's window content, driven by SDL2 events as the window system sends them. The
// cases that need a window skip where no display answers; CI runs them under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Viewer.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "control/VRXChartTypeContract.h"
#include "framework/controls/Application.h"
#include "framework/controls/WindowHost.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/PngImage.h"

#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

namespace vrx::view {
namespace {

namespace fs = std::filesystem;

// 12,500 makes the readable format group thousands: the tooltip must write it so.
constexpr const char* kSales = "quarter,East,West\nQ1,3000,2000\nQ2,12500,4000\nQ3,7000,9000\n";

// The environment variable wins over the compiled-in folder of the same name. The folder is
// created here, so callers can write into it at once, and one that exists already is no error.
std::string OutputDir() {
  const char* env = std::getenv("VRX_TEST_OUTPUT_DIR");
  const fs::path dir = fs::path(env != nullptr ? env : VRX_TEST_OUTPUT_DIR) / "vrxview";
  fs::create_directories(dir);
  return dir.string();
}

// Replaces any file of that name. The unnamed stream closes at the end of its statement, so the
// text is on disk before the path is returned to a caller that reads it.
std::string WriteInput(const std::string& name, const std::string& text) {
  const std::string path = OutputDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The bytes of a pixel lie blue, green, red, while RGB takes red first, hence p[2] down to p[0].
TColor PixelAt(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + static_cast<ptrdiff_t>(x) * b.BytesPerPixel();
  return RGB(p[2], p[1], p[0]);
}

// The box of the pixels of one colour ({0,0,0,0} for none).
TRect BoxOf(const TBitmap& b, TColor color) {
  // The box starts inside out, so the first match sets all four sides: a lone pixel at (5, 7)
  // gives {5, 7, 6, 8}, with right and bottom one past the last pixel.
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (PixelAt(b, x, y) == color) r = Rect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                                             std::max(r.Bottom, y + 1));
  // Without a match Right is still 0, and the empty rectangle is returned so that tests can
  // compare with TRect{}.
  return r.Right > r.Left ? r : TRect{};
}

// Opens a 480 by 320 view in a real window. The helpers queue an SDL event and process it before
// they return, so a test can read the view's state or the window's pixels on its next line.
class ViewerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp here with view and host still null. The test body is then not run but
    // TearDown is, and its resets do nothing on null pointers.
    if (!TWindowHost::DisplayAvailable()) GTEST_SKIP() << "no display can be opened";
    input = WriteInput("sales.csv", kSales);
    view = std::make_unique<TChartView>(nullptr, ViewerArgs{input, "", "", {}}, 480, 320);
    host = std::make_unique<TWindowHost>(view.get(), "vrxview test");
    // Keys reach the view only through this callback, so without it the Key helper would have no
    // effect on the view.
    host->OnKeyDown = [this](TWindowHost&, int key) { view->KeyPressed(key); };
    // Handles what the new window has queued before a test pushes events of its own.
    Application().ProcessMessages();
  }
  void TearDown() override {
    // The host was given a bare pointer to the view, so it goes first.
    host.reset();
    view.reset();
  }
  // The centre of the element the hit test gives to (series, category).
  TPoint CentreOf(int series, int category) const {
    // Asks the hit test about each pixel of the view, 153,600 of them at 480 by 320, and takes the
    // middle of the box round the matches. It therefore follows the current layout, and a hidden
    // series has no centre.
    TRect r{view->Width(), view->Height(), 0, 0};
    for (int y = 0; y < view->Height(); ++y)
      for (int x = 0; x < view->Width(); ++x) {
        const TVRXHitTestResult h = view->Chart()->HitTest(x, y);
        if (h.part == hpElement && h.series == series && h.category == category)
          r = Rect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1));
      }
    // A function that returns a value cannot use ASSERT, so a missing element is recorded as a
    // failure and the test goes on with the middle of the view.
    EXPECT_GT(r.Right, r.Left) << "no element " << series << ", " << category;
    return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Push(SDL_Event e) {
    // SDL_PushEvent returns 1 only for an event that was queued; 0 means it was filtered out and a
    // negative value an error. The ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Application().ProcessMessages();
  }
  void MoveTo(TPoint p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = host->WindowId();
    e.motion.x = p.X;
    e.motion.y = p.Y;
    Push(e);
  }
  void ClickAt(TPoint p) {
    // The press is processed completely before the release is queued, as two separate steps of one
    // click.
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = host->WindowId();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.clicks = 1;
      e.button.x = p.X;
      e.button.y = p.Y;
      Push(e);
    }
  }
  // Sends the press alone, with no release. SDL's key codes for letters are their lower-case
  // characters, so 's' can be passed as it is.
  void Key(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = host->WindowId();
    e.key.keysym.sym = key;
    Push(e);
  }
  TPoint LegendEntryCentre(int row) const {
    for (const auto& entry : view->Chart()->HitLayout().entries)
      if (entry.row == row) return Point((entry.box.Left + entry.box.Right) / 2, (entry.box.Top + entry.box.Bottom) / 2);
    // The point returned after this failure is only a filler, as the test is already marked
    // failed.
    ADD_FAILURE() << "no legend entry for row " << row;
    return {};
  }

  std::string input;
  // Declared before host, so that the reverse order of destruction also takes the window down
  // before the view it points to.
  std::unique_ptr<TChartView> view;
  std::unique_ptr<TWindowHost> host;
};

TEST_F(ViewerWindowTest, HoverShowsTheValueInTheChartsFormatAndOutlinesTheColumn) {
  // Shows that neither colour occurs in the plain chart, so a box found later can come only from
  // the tooltip or the outline.
  const TBitmap before = host->WindowPixels();
  EXPECT_EQ(BoxOf(before, kTooltipColor), TRect{});
  EXPECT_EQ(BoxOf(before, kHighlightColor), TRect{});

  const TPoint centre = CentreOf(0, 1);  // East, Q2
  MoveTo(centre);
  EXPECT_EQ(view->Tooltip(), "East \u00b7 Q2: 12,500");
  const TBitmap shot = host->WindowPixels();
  TPngImage png;
  png.Assign(&shot);
  png.SaveToFile(OutputDir() + "/vrxview-tooltip.png");

  // The tooltip box near the pointer, with text in it.
  const TRect tip = BoxOf(shot, kTooltipColor);
  ASSERT_GT(tip.Right, tip.Left);
  // The tooltip starts 13 pixels right of the pointer, give or take 2.
  EXPECT_NEAR(tip.Left, centre.X + 13, 2);
  int ink = 0;
  for (int y = tip.Top; y < tip.Bottom; ++y)
    for (int x = tip.Left; x < tip.Right; ++x) {
      const TColor c = PixelAt(shot, x, y);
      // A pixel counts as ink when red, green and blue are all below 128.
      if ((c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128) ++ink;
    }
  EXPECT_GT(ink, 40);
  // The outline goes round the hovered column, and only round it.
  const TRect outline = BoxOf(shot, kHighlightColor);
  EXPECT_LT(outline.Left, centre.X);
  EXPECT_GT(outline.Right, centre.X);
  EXPECT_LT(outline.Top, centre.Y);
  EXPECT_GT(outline.Bottom, centre.Y);
  const TPoint neighbour = CentreOf(1, 1);  // West, Q2, beside it
  // The middle of the West column must lie outside the outline's width, or the outline would cover
  // the whole category.
  EXPECT_FALSE(outline.Left < neighbour.X && neighbour.X < outline.Right);

  // Off the elements, both go.
  MoveTo(Point(2, 2));
  EXPECT_EQ(view->Tooltip(), "");
  const TBitmap after = host->WindowPixels();
  EXPECT_EQ(BoxOf(after, kTooltipColor), TRect{});
  EXPECT_EQ(BoxOf(after, kHighlightColor), TRect{});
}

TEST_F(ViewerWindowTest, ClickOnALegendEntryHidesAndShowsItsSeries) {
  // Taken before the click, because CentreOf finds no element of a hidden series.
  const TPoint east = CentreOf(0, 1);
  ClickAt(LegendEntryCentre(0));
  EXPECT_EQ(view->HiddenSeries(), (std::set<std::string>{"East"}));
  const TVRXHitTestResult hidden = view->Chart()->HitTest(east.X, east.Y);
  // Something else may be hit at this point now, so the check rules out only an element of East.
  EXPECT_FALSE(hidden.part == hpElement && hidden.series == 0);
  // The other series and the categories stay as they were.
  const TPoint west = CentreOf(1, 1);
  // West is still found as series 1: hiding series 0 does not renumber the ones after it.
  EXPECT_EQ(view->Chart()->HitTest(west.X, west.Y).categoryName, "Q2");
  const TBitmap shot = host->WindowPixels();
  TPngImage png;
  png.Assign(&shot);
  png.SaveToFile(OutputDir() + "/vrxview-hidden.png");
  // Its legend entry stays, to bring it back.
  ClickAt(LegendEntryCentre(0));
  EXPECT_TRUE(view->HiddenSeries().empty());
  const TVRXHitTestResult shown = view->Chart()->HitTest(east.X, east.Y);
  EXPECT_EQ(shown.part, hpElement);
  EXPECT_EQ(shown.series, 0);
}

TEST_F(ViewerWindowTest, ResizingLaysTheChartOutAtTheNewSize) {
  const TRect plot = view->Chart()->HitLayout().plot;
  // For a size change SDL carries the new width in data1 and the new height in data2.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = host->WindowId();
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 640;
  e.window.data2 = 400;
  Push(e);
  EXPECT_EQ(view->Width(), 640);
  const TRect wider = view->Chart()->HitLayout().plot;
  // The view grows by 160 by 80 pixels; the plot must gain over 100 and over 50 of them, which
  // leaves some for what surrounds it.
  EXPECT_GT(wider.Right - wider.Left, plot.Right - plot.Left + 100);
  EXPECT_GT(wider.Bottom - wider.Top, plot.Bottom - plot.Top + 50);
}

TEST_F(ViewerWindowTest, SSavesThePictureBesideTheInputAndQAsksToQuit) {
  const fs::path picture = fs::path(input).replace_extension(".png");
  // A picture left by an earlier run would make the check after the key press pass without a save.
  fs::remove(picture);
  EXPECT_EQ(view->PictureName(), picture.string());
  Key('s');
  ASSERT_TRUE(fs::exists(picture));
  TPngImage png;
  png.LoadFromFile(picture.string());
  EXPECT_EQ(png.Width(), 480);
  EXPECT_EQ(png.Height(), 320);
  EXPECT_FALSE(view->QuitRequested());
  Key('q');
  EXPECT_TRUE(view->QuitRequested());
}

// This view has no window, so the test runs without a display too.
TEST(Viewer, ReadsTheInputAgainOnlyWhenItChanged) {
  const std::string path = WriteInput("reload.csv", kSales);
  TChartView view(nullptr, ViewerArgs{path, "", "", {}});
  EXPECT_FALSE(view.ReloadIfChanged());
  TVRXChart* first = view.Chart();

  WriteInput("reload.csv", std::string(kSales) + "Q4,1,2\n");
  // Moves the time stamp on by two seconds, so that the rewrite shows even where file times are
  // coarse or both writes fall in the same instant.
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
  EXPECT_TRUE(view.ReloadIfChanged());
  EXPECT_EQ(view.Reloads(), 1);
  // A reload makes a new chart object, so a pointer from Chart() must not be used after one;
  // `first` is only compared.
  EXPECT_NE(view.Chart(), first);
  EXPECT_FALSE(view.ReloadIfChanged());

  // A file that does not parse keeps the chart shown and says why.
  TVRXChart* shown = view.Chart();
  WriteInput("reload.csv", "quarter,East\nQ1,\"unclosed\n");
  // The last reload saw a time about two seconds ahead of the clock. The rewrite sets it back to
  // now, and four seconds more put it past that earlier time.
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(4));
  EXPECT_FALSE(view.ReloadIfChanged());
  EXPECT_EQ(view.Chart(), shown);
  EXPECT_NE(view.ReloadError(), "");
}

TEST(Viewer, OpensTheInputAsRenderDoes) {
  const std::string path = WriteInput("typed.csv", kSales);
  const cli::ChartDocument doc = OpenChart(ViewerArgs{path, "pie", "", {"TitleBox.Text=Sales"}}, 800);
  ASSERT_NE(doc.chart->ChartType(), nullptr);
  EXPECT_NE(std::string(doc.chart->ChartType()->ClassName()).find("Pie"), std::string::npos);
  EXPECT_EQ(doc.chart->TitleBox()->Text(), "Sales");
}

}  // namespace
}  // namespace vrx::view
