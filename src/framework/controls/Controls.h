#pragma once
// Controls and their surfaces.
//
// TControl     geometry, colour, visibility, parent, alignment, hint and mouse events.
// TWinControl  a windowed control: it owns a surface (a 24-bit bitmap of its client size,
//              made on first need: its "handle") and child controls, and takes part in the
//              paint cycle run by Application() (framework/controls/Application.h).
// TCustomControl  adds the Canvas onto the surface, the virtual Paint and OnPaint.
//
// The paint cycle: Invalidate marks a control for a paint later (it joins the application's
// paint queue once, however often it is invalidated); Application().ProcessMessages() or the
// control's Update run that paint; Repaint / Refresh paint now. A paint erases the surface
// with Color, runs Paint, copies the visible child surfaces on top, and hands the result up to
// the parent's surface and to a window host if one shows the control. A control without a
// surface (never shown) ignores Invalidate and is never painted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/classes/Component.h"
#include "framework/core/Set.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TWinControl;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;

using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// Told about what happens to a windowed control's surface; a window host is one.
class TSurfaceObserver {
 public:
  virtual ~TSurfaceObserver() = default;
  // The surface holds a finished paint (of the control or one of its children).
  virtual void SurfacePainted(TWinControl* control) = 0;
  // The control's size changed (the surface, if any, already has the new size).
  virtual void ControlResized(TWinControl* control) = 0;
  // The control is being destroyed; forget it.
  virtual void ControlDestroying(TWinControl* control) = 0;
};

// A control: bounds, colour, visibility, parent, alignment and mouse events.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  // Moves and sizes the control; negative sizes count as zero. A change of size runs
  // Resize (OnResize) and, on a windowed control, reallocates the surface and invalidates it.
  virtual void SetBounds(int left, int top, int width, int height);
  // The control's rectangle in its parent's coordinates.
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // (0, 0, Width, Height): the whole control is client area (no borders).
  virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so is every parent.
  bool Showing() const;

  // The windowed control this one sits in (not owned); nullptr for a top-level control.
  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* value);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }
  // The popup menu component (not owned; cleared when it is destroyed).
  TComponent* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* value);

  // Asks for a paint later; harmless when there is nothing to paint.
  virtual void Invalidate();
  // Runs a pending paint now.
  virtual void Update();
  // Paints now: Invalidate, then Update.
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // Mouse input, in client coordinates (a window host calls these). They run the events.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  // Where the mouse was last reported (MouseDown, MouseUp, MouseMove), in client coordinates:
  // an OnClick or OnDblClick handler, whose event carries no position, reads it here. (0, 0)
  // before any report.
  TPoint MousePos() const { return mousePos_; }

  // Assigned like std::function; a form file names their handlers (framework/classes/Event.h).
  TEvent<TNotifyEvent> OnResize;
  TEvent<TNotifyEvent> OnClick;
  TEvent<TNotifyEvent> OnDblClick;
  TEvent<TMouseEvent> OnMouseDown;
  TEvent<TMouseEvent> OnMouseUp;
  TEvent<TMouseMoveEvent> OnMouseMove;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // After a change of size.
  virtual void Resize();
  // After a change of Visible (the new value is stored).
  virtual void VisibleChanging() {}
  virtual void VisibleChanged();
  // After SetParent stored a new parent.
  virtual void ParentChanged() {}
  // Before a change of size is stored; may throw to refuse it.
  virtual void PrepareSize(int /*width*/, int /*height*/) {}
  // After a change of size is stored, before Resize.
  virtual void SizeChanged() {}

 private:
  friend class TWinControl;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  TColor color_ = clBtnFace;
  bool visible_ = true;
  TAlign align_ = alNone;
  std::string hint_;
  bool showHint_ = false;
  TWinControl* parent_ = nullptr;
  TComponent* popupMenu_ = nullptr;
  // A press inside the control waits for its release to become a click.
  bool pressed_ = false;
  TPoint mousePos_{0, 0};
};

// A control with a surface of its own (a bitmap of its size) and child controls.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Leaves the paint queue and the parent; child controls are detached (they belong to
  // whoever made them or to their owner).
  ~TWinControl() override;

  // Whether the surface exists.
  bool HandleAllocated() const { return surface_ != nullptr; }
  // Creates the surface (and those of the showing children) if missing; a new surface is
  // invalidated, as a new window asks for its first paint.
  void HandleNeeded();
  // Frees the surface (and the children's); a pending paint is dropped.
  void DestroyHandle();
  // The surface, or nullptr when there is none.
  TBitmap* Surface() const { return surface_.get(); }

  void Invalidate() override;
  void Update() override;
  void Repaint() override;

  // Whether a paint is queued.
  bool PaintPending() const { return paintPending_; }
  // Number of finished paints of this control since it was made (for diagnostics and tests).
  int64_t PaintCount() const { return paintCount_; }

  // The child controls, in the order they were parented (painted in that order).
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const;
  // Lays out the aligned children: top, bottom, left, right, then client, as the framework does.
  void Realign();

  // Without effect on painting: every surface is already off-screen, so painting never
  // flickers. Kept because controls switch it on.
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }

  // The observer told about this control's surface (a window host; not owned).
  TSurfaceObserver* SurfaceObserver() const { return observer_; }
  void SetSurfaceObserver(TSurfaceObserver* observer) { observer_ = observer; }

 protected:
  // Draws the control onto its surface; the surface has been erased with Color.
  virtual void PaintWindow() {}
  // After the surface was made (for controls that keep something tied to it).
  virtual void CreateHandle() {}
  // Before the surface is freed.
  virtual void DestroyingHandle() {}
  void VisibleChanged() override;
  void ParentChanged() override;
  void PrepareSize(int width, int height) override;
  void SizeChanged() override;

 private:
  friend class TControl;
  friend class TApplication;
  // Runs the paint: erase, PaintWindow, children, then hand the pixels upwards.
  void PaintNow();
  // Erases with Color, paints this control and composes its children, without telling anyone.
  void PaintSurface();
  // Copies the visible children's surfaces onto ours.
  void ComposeChildren();
  // Puts our surface into the parent's at our bounds, and so on upwards, then tells the
  // top-level control's observer.
  void PresentUpwards();
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void AllocateSurface();

  std::unique_ptr<TBitmap> surface_;
  std::vector<TControl*> controls_;
  TSurfaceObserver* observer_ = nullptr;
  bool paintPending_ = false;
  bool painting_ = false;
  bool doubleBuffered_ = false;
  bool aligning_ = false;
  int64_t paintCount_ = 0;
};

// A windowed control that paints itself on its canvas (Paint).
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  // The canvas drawing onto the surface. It always exists; while there is no surface it draws
  // nothing. Its clip rectangle is the client rectangle; each paint starts it without a clip
  // region, with the pen at (0, 0). Pen, brush and font keep their settings between paints.
  TCanvas* Canvas() const { return canvas_.get(); }

  // Runs during a paint; draws with Canvas.
  TEvent<TNotifyEvent> OnPaint;

 protected:
  // The default runs OnPaint.
  virtual void Paint();
  void PaintWindow() override;
  void CreateHandle() override;
  void DestroyingHandle() override;

 private:
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vrx
