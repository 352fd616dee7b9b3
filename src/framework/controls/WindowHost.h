#pragma once
// A real window showing one control (on SDL2, when the library is built with it).
//
// The window's pixels are the control's surface: every finished paint of the control is copied
// to the window. The host repaints the control when the window is exposed, resizes the control
// with the window (and the window with the control), and hands mouse input to the control.
// Its events are pumped by Application().ProcessMessages() / HandleMessage() / Run(), so the
// paint cycle is the same with and without a window.
//
// Built without SDL2, Supported() is false and constructing a host throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/controls/Controls.h"

namespace vrx {

class TBitmap;

// A window showing one control: it presents its paints, resizes it and hands it the mouse.
class TWindowHost : public TSurfaceObserver {
 public:
  // Whether this build has the window host.
  static bool Supported();
  // Whether a window can be opened now (the host is built in and a display answers).
  static bool DisplayAvailable();

  // Opens a window of the control's size (at least 1 x 1) titled `caption` and shows the
  // control in it: the control gets its surface and is painted at the next ProcessMessages.
  // Throws EOutOfResources with the reason when no window can be opened.
  TWindowHost(TWinControl* control, const std::string& caption);
  ~TWindowHost() override;
  TWindowHost(const TWindowHost&) = delete;
  TWindowHost& operator=(const TWindowHost&) = delete;

  // The control shown; nullptr once it was destroyed (the window then stays empty).
  TWinControl* Control() const { return control_; }
  std::string Caption() const;
  void SetCaption(const std::string& value);
  // The window's client size.
  TSize ClientSize() const;
  // Whether the user asked to close the window.
  bool CloseRequested() const { return closeRequested_; }
  // Frames copied to the window so far.
  int64_t Presents() const { return presents_; }
  // The window's pixels as they are now, read back from the window (24-bit).
  TBitmap WindowPixels() const;
  // The identifier the platform gives the window (to address synthetic events in tests).
  uint32_t WindowId() const;

  // Runs when the user closes the window; without it, closing terminates the application.
  std::function<void(TWindowHost& host)> OnCloseQuery;
  // Runs for a key pressed in the window, with SDL's key code: a character key's is its
  // character ('q'). The controls take no keyboard input, so the host's owner decides.
  std::function<void(TWindowHost& host, int key)> OnKeyDown;

  // TSurfaceObserver
  void SurfacePainted(TWinControl* control) override;
  void ControlResized(TWinControl* control) override;
  void ControlDestroying(TWinControl* control) override;

  struct Impl;  // the platform side (public for the event pump only)

 private:
  friend struct Impl;
  void Present();

  std::unique_ptr<Impl> impl_;
  TWinControl* control_ = nullptr;
  bool closeRequested_ = false;
  bool resizingFromWindow_ = false;
  int64_t presents_ = 0;
};

}  // namespace vrx
