// The window host on SDL2. Without VRX_WITH_SDL this file only says that there is none.
#include "framework/controls/WindowHost.h"

#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"

#if defined(VRX_WITH_SDL) && VRX_WITH_SDL

#include <algorithm>
#include <cstdlib>
#include <vector>

#if __has_include(<SDL.h>)
#include <SDL.h>
#else
#include <SDL2/SDL.h>
#endif

namespace vrx {

namespace {

// Video is started once, for the first window, and kept for the rest of the process: starting
// it costs a round trip to the display and loads the platform's libraries, which should not
// come and go with every window. The library leaves the process's signal handlers alone.
// Without a display SDL falls back to drawing off screen; that is no window a person can see,
// so it counts as "no display" unless SDL_VIDEODRIVER asks for it by name.
bool StartVideo(std::string* error) {
  // Becomes true after a successful start only, so a failed attempt is made again by the next
  // call.
  static bool started = false;
  if (started) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (!std::getenv("SDL_VIDEODRIVER") && (name == "offscreen" || name == "dummy")) {
    // Undoes the start just made, so that a later call begins from a stopped subsystem and tests
    // the driver afresh.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) *error = "no display (set SDL_VIDEODRIVER=offscreen to draw without one)";
    return false;
  }
  started = true;
  return true;
}

// Joins two sources: the modifier keys are asked of SDL at the moment of the call, while the mouse
// buttons come from the mask the caller passes in.
TShiftState ShiftFromSdl(uint32_t buttons) {
  TShiftState s;
  const SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) s.Include(ssShift);
  if (mod & KMOD_CTRL) s.Include(ssCtrl);
  if (mod & KMOD_ALT) s.Include(ssAlt);
  if (buttons & SDL_BUTTON_LMASK) s.Include(ssLeft);
  if (buttons & SDL_BUTTON_RMASK) s.Include(ssRight);
  if (buttons & SDL_BUTTON_MMASK) s.Include(ssMiddle);
  return s;
}

// False means the button has no counterpart here; *button is then left unset and Dispatch drops
// the event.
bool ButtonFromSdl(uint8_t sdlButton, TMouseButton* button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      *button = mbLeft;
      return true;
    case SDL_BUTTON_RIGHT:
      *button = mbRight;
      return true;
    case SDL_BUTTON_MIDDLE:
      *button = mbMiddle;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Per-window state, plus the static pump that all hosts share.
struct TWindowHost::Impl {
  SDL_Window* window = nullptr;

  // SDL has one event queue for all windows: one pump serves every host.
  class EventPump : public TMessageSource {
   public:
    // Takes one event or drains the queue. The result tells whether an event was taken, even if no
    // host wanted it.
    bool Pump(bool one) override {
      bool any = false;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        any = true;
        Dispatch(e);
        if (one) break;
      }
      return any;
    }
    // With a null event pointer SDL leaves the event it waited for in the queue, so the next Pump
    // still finds it.
    void Wait(int timeoutMs) override { SDL_WaitEventTimeout(nullptr, timeoutMs); }
    // Not owned: a host adds itself in its constructor and takes itself out in its destructor.
    std::vector<TWindowHost*> hosts;

   private:
    // Null when the id belongs to no listed host, for example an event still queued for a window
    // that has gone; Dispatch tests for it in each case.
    TWindowHost* Find(uint32_t windowId) const {
      for (TWindowHost* h : hosts)
        if (SDL_GetWindowID(h->impl_->window) == windowId) return h;
      return nullptr;
    }
    void Dispatch(const SDL_Event& e) {
      switch (e.type) {
        case SDL_WINDOWEVENT:
          if (TWindowHost* h = Find(e.window.windowID)) h->impl_->WindowEvent(*h, e.window);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          TWindowHost* h = Find(e.button.windowID);
          TMouseButton b;
          // The order matters: h is tested before it is used, and b has a value only once
          // ButtonFromSdl has returned true.
          if (!h || !h->control_ || !ButtonFromSdl(e.button.button, &b)) break;
          // A button event names just the button that changed, so the mask of held buttons is
          // asked of SDL. A motion event brings its own mask.
          TShiftState s = ShiftFromSdl(SDL_GetMouseState(nullptr, nullptr));
          if (e.type == SDL_MOUSEBUTTONDOWN) {
            // SDL counts quick successive clicks, so the third of a row (clicks == 3) is marked as
            // double too.
            if (e.button.clicks >= 2) s.Include(ssDouble);
            h->control_->MouseDown(b, s, e.button.x, e.button.y);
          } else {
            h->control_->MouseUp(b, s, e.button.x, e.button.y);
          }
          break;
        }
        case SDL_MOUSEMOTION:
          if (TWindowHost* h = Find(e.motion.windowID); h && h->control_)
            h->control_->MouseMove(ShiftFromSdl(e.motion.state), e.motion.x, e.motion.y);
          break;
        case SDL_KEYDOWN:
          // Keys go to the host's callback and not to the control; without a callback the key is
          // dropped.
          if (TWindowHost* h = Find(e.key.windowID); h && h->OnKeyDown) h->OnKeyDown(*h, e.key.keysym.sym);
          break;
        default:
          break;
      }
    }
  };

  // Created by the first host and deleted by the last, so it is null while no host exists.
  static EventPump* pump;

  void WindowEvent(TWindowHost& host, const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        // Nothing is copied to the window here; that happens when the control reports its repaint
        // through SurfacePainted.
        if (host.control_) host.control_->Invalidate();
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        if (host.control_) {
          // While this is set, ControlResized returns at once. Otherwise SetBounds would make the
          // host resize the very window whose new size is being passed on.
          host.resizingFromWindow_ = true;
          TWinControl* c = host.control_;
          c->SetBounds(c->Left(), c->Top(), w.data1, w.data2);
          // control_ is tested again after this, because ControlDestroying may have cleared it
          // while SetBounds ran.
          host.resizingFromWindow_ = false;
          // The window's surface has the new size even when the control's did not change.
          if (host.control_ && !host.control_->PaintPending()) host.Present();
        }
        break;
      case SDL_WINDOWEVENT_CLOSE:
        // The window stays open. The flag is set before the callback runs, so the callback already
        // sees it; without a callback the whole application is told to terminate.
        host.closeRequested_ = true;
        if (host.OnCloseQuery)
          host.OnCloseQuery(host);
        else
          Application().Terminate();
        break;
      default:
        break;
    }
  }
};

TWindowHost::Impl::EventPump* TWindowHost::Impl::pump = nullptr;

bool TWindowHost::Supported() { return true; }

// Not a pure query: on success video stays started, and the first window then finds it ready.
bool TWindowHost::DisplayAvailable() { return StartVideo(nullptr); }

// Opens the window first and registers the host afterwards. Both throws below come before the
// registration, so the pump's list gets no entry for a host that failed to open its window.
TWindowHost::TWindowHost(TWinControl* control, const std::string& caption) : impl_(std::make_unique<Impl>()) {
  std::string error;
  if (!StartVideo(&error)) throw EOutOfResources("Cannot open a window: " + error);
  // A null control, or one of zero width or height, still gives a window of at least 1 x 1.
  const int w = std::max(control ? control->Width() : 1, 1);
  const int h = std::max(control ? control->Height() : 1, 1);
  impl_->window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!impl_->window) {
    error = SDL_GetError();
    throw EOutOfResources("Cannot open a window: " + error);
  }
  if (!Impl::pump) {
    Impl::pump = new Impl::EventPump;
    Application().AddMessageSource(Impl::pump);
  }
  Impl::pump->hosts.push_back(this);
  control_ = control;
  if (control_) {
    // The observer is set before the handle is made and the first paint is asked for, so that this
    // paint is already reported to the host and presented.
    control_->SetSurfaceObserver(this);
    control_->HandleNeeded();
    control_->Invalidate();
  }
}

// Detaches in the reverse direction: first the control stops reporting here, then the pump forgets
// the host, and the window goes last because Find asks SDL for the window id of every listed host.
TWindowHost::~TWindowHost() {
  if (control_) control_->SetSurfaceObserver(nullptr);
  auto& hosts = Impl::pump->hosts;
  hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
  if (hosts.empty()) {
    Application().RemoveMessageSource(Impl::pump);
    delete Impl::pump;
    Impl::pump = nullptr;
  }
  SDL_DestroyWindow(impl_->window);
}

std::string TWindowHost::Caption() const { return SDL_GetWindowTitle(impl_->window); }

void TWindowHost::SetCaption(const std::string& value) { SDL_SetWindowTitle(impl_->window, value.c_str()); }

TSize TWindowHost::ClientSize() const {
  TSize s;
  SDL_GetWindowSize(impl_->window, &s.cx, &s.cy);
  return s;
}

uint32_t TWindowHost::WindowId() const { return SDL_GetWindowID(impl_->window); }

// Copies the control's surface into the window's surface and shows it. It serves repaints, window
// resizes and the loss of the control alike.
void TWindowHost::Present() {
  // SDL's window surface becomes invalid when the window is resized, so it is fetched for each
  // call and not kept.
  SDL_Surface* target = SDL_GetWindowSurface(impl_->window);
  if (!target) return;
  const TBitmap* src = control_ ? control_->Surface() : nullptr;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  // What the control does not cover (a window larger than a control that refused to grow) is
  // black rather than stale.
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (src) {
    // Only the common area is copied: a 300 x 200 surface in a 400 x 150 window gives 300 columns
    // and 150 rows.
    const int w = std::min(src->Width(), target->w);
    const int h = std::min(src->Height(), target->h);
    const uint32_t srcFormat = src->BytesPerPixel() == 4 ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24;
    auto* dst = static_cast<uint8_t*>(target->pixels);
    // Going row by row through ScanLine makes the copy independent of the order in which the
    // bitmap stores its rows.
    for (int y = 0; y < h; ++y)
      SDL_ConvertPixels(w, 1, srcFormat, src->ScanLine(y), static_cast<int>(src->Stride()),
                        target->format->format, dst + static_cast<ptrdiff_t>(y) * target->pitch,
                        target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  // Up to here only memory has changed; this call brings the pixels to the screen.
  SDL_UpdateWindowSurface(impl_->window);
  ++presents_;
}

// Reads back the window's own surface, not the control's, so black margins are included. The
// result is an empty bitmap when there is no surface.
TBitmap TWindowHost::WindowPixels() const {
  SDL_Surface* s = SDL_GetWindowSurface(impl_->window);
  if (!s) return TBitmap();
  TBitmap out(s->w, s->h, pf24bit);
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const auto* src = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    SDL_ConvertPixels(s->w, 1, s->format->format, src + static_cast<ptrdiff_t>(y) * s->pitch, s->pitch,
                      SDL_PIXELFORMAT_BGR24, out.ScanLine(y), static_cast<int>(out.Stride()));
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return out;
}

void TWindowHost::SurfacePainted(TWinControl* control) {
  if (control == control_) Present();
}

// Carries a size change made in code over to the window; one that began at the window is ignored.
void TWindowHost::ControlResized(TWinControl* control) {
  if (control != control_ || resizingFromWindow_) return;
  SDL_SetWindowSize(impl_->window, std::max(control->Width(), 1), std::max(control->Height(), 1));
}

void TWindowHost::ControlDestroying(TWinControl* control) {
  if (control != control_) return;
  // Cleared before Present, which then fills the window with black and does not touch the surface
  // of a control being destroyed.
  control_ = nullptr;
  Present();
}

}  // namespace vrx

#else  // built without SDL2

namespace vrx {

// Empty but defined, since the destructor of the unique_ptr that holds it needs a complete type.
struct TWindowHost::Impl {};

bool TWindowHost::Supported() { return false; }
bool TWindowHost::DisplayAvailable() { return false; }

// Always throws, so no host object can exist in this build; the member functions below are there
// so that callers still link.
TWindowHost::TWindowHost(TWinControl*, const std::string&) {
  throw EInvalidOperation("This build has no window host (it was built without SDL2).");
}
TWindowHost::~TWindowHost() = default;
std::string TWindowHost::Caption() const { return {}; }
void TWindowHost::SetCaption(const std::string&) {}
TSize TWindowHost::ClientSize() const { return {}; }
uint32_t TWindowHost::WindowId() const { return 0; }
void TWindowHost::Present() {}
TBitmap TWindowHost::WindowPixels() const { return TBitmap(); }
void TWindowHost::SurfacePainted(TWinControl*) {}
void TWindowHost::ControlResized(TWinControl*) {}
void TWindowHost::ControlDestroying(TWinControl*) {}

}  // namespace vrx

#endif
