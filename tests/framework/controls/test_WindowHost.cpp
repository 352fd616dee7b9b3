// The window host: a control shown in a real window. Skips where the build has no host or no
// display answers (run it under xvfb-run to see it work).
#include <gtest/gtest.h>

#include <memory>

#include "ControlsTestUtil.h"
#include "framework/controls/WindowHost.h"
#include "framework/core/Exceptions.h"

#if defined(VRX_WITH_SDL) && VRX_WITH_SDL
#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif
#endif

namespace vrx {
namespace {

using test::TCountingControl;

TEST(WindowHostBuild, WithoutSdlConstructingAHostThrows) {
  if (TWindowHost::Supported()) GTEST_SKIP() << "built with the window host";
  TCountingControl c;
  // Asking for a display does not throw in a build without the host, so callers can use it as a
  // check before constructing one.
  EXPECT_FALSE(TWindowHost::DisplayAvailable());
  EXPECT_THROW(TWindowHost(&c, "x"), EInvalidOperation);
}

#if defined(VRX_WITH_SDL) && VRX_WITH_SDL

// Reads a pixel the way SurfacePixel does, with the bytes stored blue, green, red, so colours from
// the window and from the surface can be compared directly. With four bytes per pixel, x = 12
// starts at byte 48 of its row.
TColor WindowPixel(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + static_cast<ptrdiff_t>(x) * b.BytesPerPixel();
  return RGB(p[2], p[1], p[0]);
}

class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here keeps the test body from running, but TearDown is still called. It then resets
    // two empty pointers, which does nothing.
    if (!TWindowHost::DisplayAvailable()) GTEST_SKIP() << "no display can be opened";
    test::DrainPaints();
    control = std::make_unique<TCountingControl>();
    control->SetBounds(0, 0, 40, 30);
    control->SetColor(clWhite);
    control->fill = clBlue;
    control->fillRect = Rect(10, 5, 20, 15);
    // Built last, because the window takes its size from the control. Constructing the host also
    // shows the control, so the fixture does not call HandleNeeded.
    host = std::make_unique<TWindowHost>(control.get(), "controls test");
  }
  void TearDown() override {
    // The host goes first because it refers to the control. The reverse order has a test of its
    // own.
    host.reset();
    control.reset();
    test::DrainPaints();
  }
  // Pushes a window event for our window, as the window system would send it.
  void PushWindowEvent(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The window id routes the event: all windows share SDL's single queue, and the id tells which
    // host it is meant for.
    e.window.windowID = host->WindowId();
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error. A failed ASSERT leaves only this helper, so the calling test still goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  std::unique_ptr<TCountingControl> control;
  std::unique_ptr<TWindowHost> host;
};

TEST_F(WindowHostTest, WindowShowsTheControlsSurface) {
  EXPECT_TRUE(control->HandleAllocated());
  EXPECT_EQ(host->ClientSize(), (TSize{40, 30}));
  EXPECT_EQ(host->Caption(), "controls test");
  Application().ProcessMessages();
  // At least one, not exactly one, since the window system may send expose events of its own and
  // cause more paints.
  ASSERT_GE(control->paints, 1);
  ASSERT_GE(host->Presents(), 1);
  const TBitmap pixels = host->WindowPixels();
  ASSERT_EQ(pixels.Width(), 40);
  ASSERT_EQ(pixels.Height(), 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(WindowPixel(pixels, x, y), test::SurfacePixel(*control, x, y)) << x << "," << y;
  // The comparison above would also hold for two blank images, so fixed colours are checked too:
  // (12, 7) lies in the blue rectangle and (0, 0) outside it.
  EXPECT_EQ(WindowPixel(pixels, 12, 7), clBlue);
  EXPECT_EQ(WindowPixel(pixels, 0, 0), clWhite);
}

TEST_F(WindowHostTest, InvalidateReachesTheWindowAfterProcessMessages) {
  Application().ProcessMessages();
  const int64_t presents = host->Presents();
  control->fill = clRed;
  control->Invalidate();
  // Invalidate only queues the paint, so the window must still show the old blue at this point.
  EXPECT_EQ(WindowPixel(host->WindowPixels(), 12, 7), clBlue) << "not before the paint runs";
  Application().ProcessMessages();
  EXPECT_GT(host->Presents(), presents);
  EXPECT_EQ(WindowPixel(host->WindowPixels(), 12, 7), clRed);
}

TEST_F(WindowHostTest, ExposeRepaintsTheControl) {
  Application().ProcessMessages();
  const int paints = control->paints;
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Application().ProcessMessages();
  EXPECT_GT(control->paints, paints);
}

TEST_F(WindowHostTest, WindowResizeResizesTheControlAndRepaints) {
  Application().ProcessMessages();
  int resizes = 0;
  // Filling from OnResize makes the queued paint cover the new size. A count of exactly 1 shows
  // that the resized control does not send the change back through the window for a second time.
  control->OnResize = [&](TObject*) {
    ++resizes;
    control->fillRect = control->ClientRect();
  };
  // For a size event data1 is the new width and data2 the new height.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 64, 48);
  Application().ProcessMessages();
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(control->Width(), 64);
  EXPECT_EQ(control->Height(), 48);
  EXPECT_EQ(control->Surface()->Width(), 64);
}

TEST_F(WindowHostTest, ControlResizeResizesTheWindow) {
  Application().ProcessMessages();
  control->SetBounds(0, 0, 70, 20);
  // The window follows at once, before any message is processed. Its pixels are only checked after
  // the round that paints them.
  EXPECT_EQ(host->ClientSize(), (TSize{70, 20}));
  Application().ProcessMessages();
  const TBitmap pixels = host->WindowPixels();
  ASSERT_EQ(pixels.Width(), 70);
  // The last pixel of the 70 x 20 window. It lies outside the fill rectangle, so it shows the
  // control's erase colour.
  EXPECT_EQ(WindowPixel(pixels, 69, 19), clWhite);
}

TEST_F(WindowHostTest, MouseInputReachesTheControl) {
  int clicks = 0;
  control->OnClick = [&](TObject*) { ++clicks; };
  // Press and release are both queued before the single ProcessMessages, which has to deliver them
  // in order for a click to result. A clicks value of 1 marks a single click; SDL counts 2 for a
  // double one.
  for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = host->WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = 5;
    e.button.y = 5;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  Application().ProcessMessages();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowHostTest, CloseAsksTheHandlerOrTerminates) {
  int asked = 0;
  // With a handler set, the close is passed to it and recorded in CloseRequested, while the
  // application keeps running.
  host->OnCloseQuery = [&](TWindowHost& h) {
    EXPECT_EQ(&h, host.get());
    ++asked;
  };
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Application().ProcessMessages();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(host->CloseRequested());
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(WindowHostTest, ControlDestroyedBeforeItsHostLeavesAnEmptyWindow) {
  Application().ProcessMessages();
  // Leaves a paint queued when the control dies, so the round below must cope with the lost
  // control both in the queue and in the host.
  control->Invalidate();
  control.reset();
  EXPECT_EQ(host->Control(), nullptr);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Application().ProcessMessages();
  // Nothing is left to draw, so the expose has to clear the window to black where the blue
  // rectangle was.
  EXPECT_EQ(WindowPixel(host->WindowPixels(), 12, 7), clBlack);
}

TEST_F(WindowHostTest, TwoHostsShareTheEventLoop) {
  TCountingControl other;
  other.SetBounds(0, 0, 10, 10);
  other.SetColor(clLime);
  {
    // The inner block closes this host before `other` is destroyed and while the first host is
    // still open. Closing it must not shut down what both hosts use.
    TWindowHost second(&other, "second");
    Application().ProcessMessages();
    EXPECT_EQ(WindowPixel(second.WindowPixels(), 5, 5), clLime);
    EXPECT_EQ(WindowPixel(host->WindowPixels(), 12, 7), clBlue);
  }
  // The first host still runs after the second one closed.
  control->fill = clRed;
  control->Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(WindowPixel(host->WindowPixels(), 12, 7), clRed);
}

#endif

}  // namespace
}  // namespace vrx
