/*
 * Keeps the geometry, visibility, parent links, mouse clicks, surfaces and alignment of controls,
 * and carries a paint from one control up to its topmost ancestor. Invalidate only sets
 * paintPending_ and queues the control; the application or Update later takes it off the queue and
 * calls PaintNow, which erases, draws, lays the child surfaces on top and copies the result into
 * each ancestor's surface. A change of size goes through SetBounds, which resizes the bitmap
 * before storing anything, then lays out children and parent. The painting_ and aligning_ flags
 * stop a handler from re-entering a paint or a layout in progress.
 */
#include "framework/controls/Controls.h"

#include <algorithm>
#include <cstring>

#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"

namespace vrx {

namespace {

// Copies `src` into `dst` with its top-left at (x, y), clipped to `dst`.
void BlitSurface(TBitmap& dst, const TBitmap& src, int x, int y) {
  // Clipping moves the start in the source too. With x = -5, a 20 wide source and a 10 wide
  // destination, the area spans columns 0 to 10, and each row is read from source column 0 - (-5)
  // = 5.
  const TRect area =
      IntersectRect(Bounds(x, y, src.Width(), src.Height()), Rect(0, 0, dst.Width(), dst.Height()));
  if (area.IsEmpty()) return;
  const int dbpp = dst.BytesPerPixel();
  const int sbpp = src.BytesPerPixel();
  const int w = area.Width();
  for (int row = area.Top; row < area.Bottom; ++row) {
    uint8_t* d = dst.ScanLine(row) + static_cast<ptrdiff_t>(area.Left) * dbpp;
    const uint8_t* s = src.ScanLine(row - y) + static_cast<ptrdiff_t>(area.Left - x) * sbpp;
    if (dbpp == sbpp) {
      std::memcpy(d, s, static_cast<size_t>(w) * dbpp);
    } else {
      // With different pixel sizes only the three colour bytes are copied; the fourth byte of a
      // 4-byte destination pixel keeps its value.
      for (int i = 0; i < w; ++i, d += dbpp, s += sbpp) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
}

// Fills the whole bitmap with one colour (the erase before a paint).
void EraseSurface(TBitmap& bmp, TColor color) {
  const TColor rgb = ColorToRGB(color);
  const uint8_t b = GetBValue(rgb), g = GetGValue(rgb), r = GetRValue(rgb);
  const int bpp = bmp.BytesPerPixel();
  // An empty bitmap has no row 0 to fill and copy from.
  if (bmp.Width() <= 0 || bmp.Height() <= 0) return;
  uint8_t* first = bmp.ScanLine(0);
  for (int i = 0; i < bmp.Width(); ++i) {
    first[i * bpp] = b;
    first[i * bpp + 1] = g;
    first[i * bpp + 2] = r;
    if (bpp == 4) first[i * bpp + 3] = 0;
  }
  // Only row 0 is filled pixel by pixel; the other rows are copies of its Width * bpp bytes.
  const size_t bytes = static_cast<size_t>(bmp.Width()) * bpp;
  for (int y = 1; y < bmp.Height(); ++y) std::memcpy(bmp.ScanLine(y), first, bytes);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  NotifyDestroying();
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  // RemoveControl takes the control off the list before it realigns, so the layout no longer meets
  // a control being destroyed. A parent destroyed earlier has already set parent_ to nullptr, and
  // this step is skipped.
  if (parent_) {
    TWinControl* parent = parent_;
    parent->RemoveControl(this);
    parent_ = nullptr;
    parent->Invalidate();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool sized = width != width_ || height != height_;
  // The surface is resized first: a size above the bitmap limit throws before anything changed.
  if (sized) PrepareSize(width, height);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (sized) SizeChanged();
  // When the parent's own Realign is moving this control, aligning_ is set and no second layout is
  // asked for. A hidden control takes no space, so its move concerns nobody.
  if (parent_ && visible_) {
    if (align_ != alNone && !parent_->aligning_) parent_->Realign();
    parent_->Invalidate();
  }
  // Resize can run twice for one call on an aligned control. Give an alTop child of a 200 wide
  // parent the width 50: Realign sets it back to 200 through a nested SetBounds with its own
  // Resize, then this one runs, and both handlers see 200.
  if (sized) Resize();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Invalidate();
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  VisibleChanging();
  visible_ = value;
  VisibleChanged();
}

// Realign skips hidden controls, so hiding an aligned one gives its space to the others. The
// parent is invalidated directly, because Invalidate on a control just hidden would do nothing.
void TControl::VisibleChanged() {
  if (!parent_) return;
  if (align_ != alNone) parent_->Realign();
  parent_->Invalidate();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetParent(TWinControl* value) {
  if (value == parent_) return;
  // The walk goes from the new parent up to the top, so a child or grandchild is refused as well.
  // A cycle would make Showing loop forever. The check comes before the old parent is left, so a
  // refused call changes nothing.
  for (const TControl* p = value; p; p = p->parent_)
    if (p == this) throw EInvalidOperation("A control cannot be its own parent.");
  if (parent_) {
    TWinControl* old = parent_;
    old->RemoveControl(this);
    parent_ = nullptr;
    old->Invalidate();
  }
  if (value) {
    value->InsertControl(this);
    parent_ = value;
  }
  // Runs for a nullptr parent too, and before the layout, so a surface made here is then resized
  // by Realign where needed.
  ParentChanged();
  if (parent_) {
    if (align_ != alNone) parent_->Realign();
    parent_->Invalidate();
  }
}

void TControl::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  // Done for alNone as well, so that the siblings take over the edge this control gives up.
  if (parent_) parent_->Realign();
}

void TControl::SetPopupMenu(TComponent* value) {
  if (value == popupMenu_) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
  popupMenu_ = value;
  // The registration makes Notification run when the menu is destroyed, which clears the pointer.
  if (popupMenu_) popupMenu_->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

// A plain control has no pixels of its own: its area belongs to its parent.
void TControl::Invalidate() {
  if (parent_ && visible_) parent_->Invalidate();
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  mousePos_ = Point(x, y);
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  if (button != mbLeft) return;
  if (shift.Contains(ssDouble)) {
    // The release that ends a double click must not count as another click. The sequence down, up,
    // down with ssDouble, up gives one Click, one DblClick and nothing for the last release.
    pressed_ = false;
    DblClick();
  } else {
    pressed_ = true;
  }
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  mousePos_ = Point(x, y);
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  if (button != mbLeft || !pressed_) return;
  pressed_ = false;
  // A release outside the control cancels the click, as with a button pressed and dragged off.
  if (ClientRect().Contains(Point(x, y))) Click();
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  mousePos_ = Point(x, y);
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  NotifyDestroying();
  if (observer_) {
    TSurfaceObserver* observer = observer_;
    // Cleared before the call, so nothing that runs during it can reach the observer through this
    // control again.
    observer_ = nullptr;
    observer->ControlDestroying(this);
  }
  Application().Dequeue(this);
  // Children outlive this control unless their owner frees them; with parent_ cleared, their
  // destructors do not call back into it.
  for (TControl* child : controls_) child->parent_ = nullptr;
  controls_.clear();
  surface_.reset();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) ThrowListIndexError(index);
  return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) { controls_.push_back(control); }

// Called while the control's parent_ is still set; callers clear it afterwards. Erasing first lets
// the layout close the gap.
void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  if (control->align_ != alNone) Realign();
}

void TWinControl::AllocateSurface() {
  surface_ = std::make_unique<TBitmap>(Width(), Height(), pf24bit);
  // Comes after surface_ is set, because an override such as TCustomControl's reads Surface().
  CreateHandle();
}

void TWinControl::HandleNeeded() {
  if (!surface_) {
    AllocateSurface();
    Invalidate();
  }
  // Children are visited even when this surface already existed, so a visible child still lacking
  // one gets it.
  for (TControl* child : controls_) {
    auto* win = dynamic_cast<TWinControl*>(child);
    if (win && win->Visible()) win->HandleNeeded();
  }
}

void TWinControl::DestroyHandle() {
  // Done before the surface check, as a child may have a surface while this control has none.
  for (TControl* child : controls_)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
  if (!surface_) return;
  Application().Dequeue(this);
  DestroyingHandle();
  surface_.reset();
}

// Put into a shown parent, a control is shown too: it gets its surface.
void TWinControl::ParentChanged() {
  if (Parent() && Parent()->HandleAllocated() && Visible()) HandleNeeded();
}

void TWinControl::PrepareSize(int width, int height) {
  // The bitmap object stays the same, so a canvas attached to it needs no new SetBitmap.
  if (surface_) surface_->SetSize(width, height);
}

void TWinControl::SizeChanged() {
  Invalidate();
  Realign();
  if (observer_) observer_->ControlResized(this);
}

void TWinControl::VisibleChanged() {
  TControl::VisibleChanged();
  if (!Visible()) return;
  if (Parent() && Parent()->HandleAllocated()) HandleNeeded();
  // Needed for a surface kept from before the control was hidden. For one just made, the paint is
  // already pending and this does nothing.
  Invalidate();
}

void TWinControl::Invalidate() {
  // paintPending_ is set here and cleared in Dequeue, which keeps the control in the queue at most
  // once.
  if (paintPending_ || !surface_ || !Showing()) return;
  if (ComponentState().Contains(csDestroying)) return;
  paintPending_ = true;
  Application().Enqueue(this);
}

void TWinControl::Update() {
  // An Update from inside the control's own paint does nothing; a paint asked for there stays
  // queued for later.
  if (paintPending_ && !painting_) Application().RunPaint(this);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::PaintNow() {
  if (!surface_ || painting_) return;
  PaintSurface();
  PresentUpwards();
}

void TWinControl::PaintSurface() {
  painting_ = true;
  try {
    if (Color() != clNone) EraseSurface(*surface_, Color());
    PaintWindow();
    ComposeChildren();
  } catch (...) {
    // Left set, the flag would make PaintNow return at once and the control would never paint
    // again. A failed paint is not counted.
    painting_ = false;
    throw;
  }
  painting_ = false;
  ++paintCount_;
}

void TWinControl::ComposeChildren() {
  for (TControl* child : controls_) {
    auto* win = dynamic_cast<TWinControl*>(child);
    if (!win || !win->Visible() || !win->surface_) continue;
    // A child waiting for its paint gets it now, as part of ours.
    if (win->paintPending_) {
      // Dequeued first, so the queue does not paint it a second time, and an Invalidate during its
      // paint can queue it anew.
      Application().Dequeue(win);
      win->PaintSurface();
    }
    BlitSurface(*surface_, *win->surface_, win->Left(), win->Top());
  }
}

// Ancestors are not repainted, they only receive the new pixels, and each observer met on the way
// up is told. The climb ends at a control that is hidden or whose parent has no surface.
void TWinControl::PresentUpwards() {
  TWinControl* c = this;
  for (;;) {
    if (c->observer_) c->observer_->SurfacePainted(c);
    TWinControl* p = c->Parent();
    if (!p || !p->surface_ || !c->Visible()) break;
    BlitSurface(*p->surface_, *c->surface_, c->Left(), c->Top());
    // Siblings parented later lie above this one: put back what they cover of it.
    const TRect area = c->BoundsRect();
    // With children A, B and C in that order and B just painted, C is copied again if it overlaps
    // B, while A, lying below, is left alone.
    auto it = std::find(p->controls_.begin(), p->controls_.end(), c);
    for (++it; it < p->controls_.end(); ++it) {
      auto* above = dynamic_cast<TWinControl*>(*it);
      if (above && above->Visible() && above->surface_ && !IntersectRect(area, above->BoundsRect()).IsEmpty())
        BlitSurface(*p->surface_, *above->surface_, above->Left(), above->Top());
    }
    c = p;
  }
}

// Each aligned child cuts its strip from r, and alClient gets the rest. In a 200 x 100 client
// area, an alTop child 20 high gets (0, 0, 200, 20), an alLeft child 50 wide gets (0, 20, 50, 80)
// and alClient gets (50, 20, 150, 80), as left, top, width, height. Children with alNone or
// alCustom stay where they are.
void TWinControl::Realign() {
  if (aligning_ || controls_.empty()) return;
  aligning_ = true;
  TRect r = ClientRect();
  static constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
  try {
    for (TAlign a : kOrder) {
      for (TControl* c : controls_) {
        if (c->align_ != a || !c->visible_) continue;
        const int w = c->Width(), h = c->Height();
        switch (a) {
          case alTop:
            c->SetBounds(r.Left, r.Top, r.Width(), h);
            // The height is read back, since SetBounds may store another one than it was given,
            // such as zero for a negative value.
            r.Top += c->Height();
            break;
          case alBottom:
            c->SetBounds(r.Left, r.Bottom - h, r.Width(), h);
            r.Bottom -= c->Height();
            break;
          case alLeft:
            c->SetBounds(r.Left, r.Top, w, r.Height());
            r.Left += c->Width();
            break;
          case alRight:
            c->SetBounds(r.Right - w, r.Top, w, r.Height());
            r.Right -= c->Width();
            break;
          default:
            // r is not reduced here, so several alClient children get the same rectangle and lie
            // on top of each other.
            c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
            break;
        }
      }
    }
  } catch (...) {
    aligning_ = false;
    throw;
  }
  aligning_ = false;
}

// ---------------------------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {}

// canvas_ is destroyed before the base destructor frees the surface, so the canvas does not
// outlive its bitmap.
TCustomControl::~TCustomControl() { NotifyDestroying(); }

void TCustomControl::CreateHandle() { canvas_->SetBitmap(Surface()); }

// Detaches the canvas while the bitmap still exists; DestroyHandle frees it right after.
void TCustomControl::DestroyingHandle() { canvas_->SetBitmap(nullptr); }

void TCustomControl::PaintWindow() {
  // Each paint starts from a fresh drawing state, as a new device context would.
  canvas_->RemoveClipRegion();
  canvas_->MoveTo(0, 0);
  Paint();
}

// An override that does not call this one leaves OnPaint unused.
void TCustomControl::Paint() {
  if (OnPaint) OnPaint(this);
}

}  // namespace vrx
