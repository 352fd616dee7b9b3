// Controls: bounds and the surface, drawing through Canvas, children composed into their
// parent, alignment, mouse events, references to other components, the maker's base.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlsTestUtil.h"
#include "framework/controls/VRXControls.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Region.h"

namespace vrx {
namespace {

using test::SurfacePixel;
using test::TCountingControl;

// Paint requests sit in the one Application object that the tests share, so a paint left behind by
// one test would run inside another and touch its counts. Draining before as well as after also
// covers leftovers of tests that use another fixture.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override { test::DrainPaints(); }
  void TearDown() override { test::DrainPaints(); }
};

// ----- bounds and surface -----

struct BoundsCase {
  TRect request;  // left, top, width, height as SetBounds takes them (Right/Bottom = w/h)
  // Edges, not sizes: Right is Left plus the clamped width and Bottom is Top plus the clamped
  // height, so a request of 5, 6, 10, 8 becomes Rect(5, 6, 15, 14).
  TRect expected;
  // True when the width or height differs from the 10 x 8 the test starts with. It decides the
  // OnResize count and the repaint count alike.
  bool resized;
};

class BoundsTest : public ControlTest, public ::testing::WithParamInterface<BoundsCase> {};

// The control is shown and painted at its starting bounds first, and its counter is zeroed. What
// is counted afterwards therefore comes from the second SetBounds alone.
TEST_P(BoundsTest, SetBoundsStoresClampsAndReallocatesTheSurface) {
  const BoundsCase& k = GetParam();
  TCountingControl c;
  c.SetBounds(1, 2, 10, 8);
  // Creates the surface. Without it Surface() would be null and the size reads below would have
  // nothing to look at. The ProcessMessages after it uses up the first paint, so a later
  // PaintPending can only mean the resize.
  c.HandleNeeded();
  Application().ProcessMessages();
  c.paints = 0;
  int resizes = 0;
  c.OnResize = [&](TObject* sender) {
    EXPECT_EQ(sender, &c);
    // The surface has its new size when OnResize runs.
    EXPECT_EQ(c.Surface()->Width(), c.Width());
    ++resizes;
  };
  c.SetBounds(k.request.Left, k.request.Top, k.request.Right, k.request.Bottom);
  EXPECT_EQ(c.BoundsRect(), k.expected);
  // The client rectangle starts at 0, 0 wherever the control lies: bounds of (-3, -4, -2, -3) give
  // a client rectangle of 1 x 1.
  EXPECT_EQ(c.ClientRect(), Rect(0, 0, k.expected.Width(), k.expected.Height()));
  EXPECT_EQ(c.Surface()->Width(), k.expected.Width());
  EXPECT_EQ(c.Surface()->Height(), k.expected.Height());
  EXPECT_EQ(resizes, k.resized ? 1 : 0);
  // A move keeps the control's own pixels, so it must queue nothing. Only a new size asks for a
  // paint.
  EXPECT_EQ(c.PaintPending(), k.resized);
  Application().ProcessMessages();
  EXPECT_EQ(c.paints, k.resized ? 1 : 0);
}

// In the negative case -5 and -1 both clamp to 0, so the right and bottom edges equal the left and
// top ones. The surface still exists with size 0 x 0, and that change counts as one resize and one
// paint.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsTest,
    ::testing::Values(BoundsCase{Rect(1, 2, 10, 8), Rect(1, 2, 11, 10), false},      // unchanged
                      BoundsCase{Rect(5, 6, 10, 8), Rect(5, 6, 15, 14), false},      // moved only
                      BoundsCase{Rect(1, 2, 30, 8), Rect(1, 2, 31, 10), true},       // wider
                      BoundsCase{Rect(1, 2, 10, 1), Rect(1, 2, 11, 3), true},        // lower
                      BoundsCase{Rect(0, 0, -5, -1), Rect(0, 0, 0, 0), true},        // negative -> 0
                      BoundsCase{Rect(-3, -4, 1, 1), Rect(-3, -4, -2, -3), true}));  // off-origin

// Each setter has to keep the other three values: left 3 plus width 5 gives the right edge 8, and
// top 4 plus height 6 gives the bottom edge 10.
TEST_F(ControlTest, SingleSideSettersGoThroughSetBounds) {
  TCountingControl c;
  c.SetLeft(3);
  c.SetTop(4);
  c.SetWidth(5);
  c.SetHeight(6);
  EXPECT_EQ(c.BoundsRect(), Rect(3, 4, 8, 10));
  EXPECT_EQ(c.ClientWidth(), 5);
  EXPECT_EQ(c.ClientHeight(), 6);
  EXPECT_FALSE(c.HandleAllocated()) << "sizing alone does not show a control";
}

// The width is one above the limit while the height is fine, so the width alone causes the throw.
// Bounds and surface must both still say 8 afterwards, or drawing code would trust a width that
// the surface does not have.
TEST_F(ControlTest, SizeAboveTheBitmapLimitThrowsAndChangesNothing) {
  TCountingControl c;
  c.SetBounds(0, 0, 8, 8);
  c.HandleNeeded();
  EXPECT_THROW(c.SetBounds(0, 0, TBitmap::kMaxSide + 1, 2), EOutOfResources);
  EXPECT_EQ(c.Width(), 8);
  EXPECT_EQ(c.Surface()->Width(), 8);
}

// ----- drawing -----

TEST_F(ControlTest, PaintErasesWithColorThenCanvasDrawsOntoTheSurface) {
  TCountingControl c;
  c.SetBounds(0, 0, 12, 9);
  c.SetColor(clYellow);
  c.fill = clBlue;
  c.fillRect = Rect(2, 3, 5, 6);
  c.HandleNeeded();
  TRect clipSeen{};
  // OnPaint runs while the paint is in progress, so this records the clip that drawing code really
  // works under. It has to cover the whole client area.
  c.OnPaint = [&](TObject*) { clipSeen = c.Canvas()->ClipRect(); };
  Application().ProcessMessages();
  ASSERT_EQ(c.paints, 1);
  EXPECT_EQ(clipSeen, c.ClientRect());
  // The fill covers x 2 to 4 and y 3 to 5, because the right and bottom edges are exclusive. So
  // (4, 5) is its last blue pixel, while (5, 5) and (4, 6) are the first ones outside and keep the
  // erase colour.
  struct Probe {
    int x, y;
    TColor color;
  };
  for (const Probe& p : {Probe{2, 3, clBlue}, Probe{4, 5, clBlue}, Probe{5, 5, clYellow},
                         Probe{4, 6, clYellow}, Probe{0, 0, clYellow}, Probe{11, 8, clYellow}})
    EXPECT_EQ(SurfacePixel(c, p.x, p.y), p.color) << p.x << "," << p.y;
  // Changing Color repaints with the new erase colour.
  c.SetColor(clGreen);
  // There is no Invalidate before this call: SetColor has to queue the repaint by itself.
  Application().ProcessMessages();
  EXPECT_EQ(SurfacePixel(c, 0, 0), clGreen);
  // Drawing outside a paint also lands on the surface.
  c.Canvas()->SetPixel(7, 7, clRed);
  EXPECT_EQ(SurfacePixel(c, 7, 7), clRed);
}

// Paint fills first and calls `during` last, so the one-pixel clip chosen in the first paint could
// only be felt by the second. Repaint runs that second paint at once, without a round of messages.
TEST_F(ControlTest, EachPaintStartsWithoutTheLastPaintsClipRegion) {
  TCountingControl c;
  c.SetBounds(0, 0, 10, 10);
  c.fillRect = Rect(0, 0, 10, 10);
  c.during = [&] { c.Canvas()->SelectClipRect(Rect(0, 0, 1, 1)); };
  c.HandleNeeded();
  Application().ProcessMessages();
  c.Repaint();
  EXPECT_EQ(SurfacePixel(c, 9, 9), clRed);
  EXPECT_EQ(c.paints, 2);
}

// The fill rectangle is empty during the first paint and is set only from OnResize, which runs
// before the queued paint. Pixel (15, 6) is the last one of the 16 x 7 surface and lies outside
// the old 4 x 4 one.
TEST_F(ControlTest, ResizedSurfaceIsPaintedAtItsNewSize) {
  TCountingControl c;
  c.SetBounds(0, 0, 4, 4);
  c.fill = clLime;
  c.HandleNeeded();
  Application().ProcessMessages();
  c.OnResize = [&](TObject*) { c.fillRect = c.ClientRect(); };
  c.SetBounds(0, 0, 16, 7);
  Application().ProcessMessages();
  EXPECT_EQ(SurfacePixel(c, 15, 6), clLime);
}

// ----- parents and children -----

TEST_F(ControlTest, ChildSurfaceIsComposedIntoTheParentAtItsBounds) {
  TCountingControl parent;
  parent.SetBounds(0, 0, 20, 20);
  parent.SetColor(clWhite);
  TCountingControl child;
  child.SetBounds(5, 6, 4, 3);
  child.SetColor(clNavy);
  // The parent has no surface yet, so linking the child must not show it either.
  child.SetParent(&parent);
  EXPECT_FALSE(child.HandleAllocated());
  parent.HandleNeeded();  // shows the children too
  EXPECT_TRUE(child.HandleAllocated());
  Application().ProcessMessages();
  EXPECT_EQ(parent.paints, 1);
  EXPECT_EQ(child.paints, 1);
  // The child covers x 5 to 8 and y 6 to 8 of the parent. The probes take its first and last
  // pixel, then the neighbours just right of and just below the last one, which stay white.
  EXPECT_EQ(SurfacePixel(parent, 5, 6), clNavy);
  EXPECT_EQ(SurfacePixel(parent, 8, 8), clNavy);
  EXPECT_EQ(SurfacePixel(parent, 9, 8), clWhite);
  EXPECT_EQ(SurfacePixel(parent, 8, 9), clWhite);

  // A child's own repaint reaches the parent's pixels without repainting the parent.
  child.fillRect = child.ClientRect();
  // The default fill is red, so the parent's pixel (6, 7), which is the child's own (1, 1),
  // changes from navy to red while the parent's paint count stays at 1.
  child.Repaint();
  EXPECT_EQ(parent.paints, 1);
  EXPECT_EQ(SurfacePixel(parent, 6, 7), clRed);

  // Hiding the child repaints the parent without it.
  child.Hide();
  // Hide only queues the parent's repaint, so the old pixels go away in this round. The hidden
  // control remains in the child list, which is why the count is still 1.
  Application().ProcessMessages();
  EXPECT_EQ(SurfacePixel(parent, 6, 7), clWhite);
  EXPECT_EQ(parent.ControlCount(), 1);
  EXPECT_EQ(parent.Controls(0), &child);
  // Valid indexes run from 0 to ControlCount() - 1, so with one child index 1 already throws.
  EXPECT_THROW(parent.Controls(1), EListError);
}

// The children overlap at x and y 5 to 9. Pixel (7, 7) lies in both and (2, 2) only in the lower
// one. Simply copying the repainted lower child into the parent would turn (7, 7) lime, so
// whatever lies above it has to be composed again.
TEST_F(ControlTest, RepaintedLowerChildStaysBelowTheOneParentedAfterIt) {
  TCountingControl parent;
  parent.SetBounds(0, 0, 20, 20);
  TCountingControl lower, upper;
  lower.SetBounds(0, 0, 10, 10);
  lower.SetColor(clRed);
  upper.SetBounds(5, 5, 10, 10);
  upper.SetColor(clBlue);
  lower.SetParent(&parent);
  upper.SetParent(&parent);
  parent.HandleNeeded();
  Application().ProcessMessages();
  ASSERT_EQ(SurfacePixel(parent, 7, 7), clBlue);
  lower.SetColor(clLime);
  // SetColor has queued a paint for this child and Update runs it at once, so no other control is
  // painted by this step.
  lower.Update();
  EXPECT_EQ(SurfacePixel(parent, 2, 2), clLime);
  EXPECT_EQ(SurfacePixel(parent, 7, 7), clBlue);
}

TEST_F(ControlTest, ChildPutIntoAShownParentIsShownAndTheParentRepaints) {
  TCountingControl parent;
  parent.SetBounds(0, 0, 10, 10);
  parent.HandleNeeded();
  // Uses up the parent's first paint, so that the pending paint seen below can only come from
  // adding the child.
  Application().ProcessMessages();
  TCountingControl child;
  child.SetBounds(0, 0, 2, 2);
  child.SetParent(&parent);
  EXPECT_TRUE(child.HandleAllocated());
  EXPECT_TRUE(parent.PaintPending());
  child.SetParent(nullptr);
  EXPECT_EQ(parent.ControlCount(), 0);
  // A control may be neither its own parent nor the child of its own child. Either would close the
  // parent chain into a loop, and a walk up through Parent() would never end.
  EXPECT_THROW(parent.SetParent(&parent), EInvalidOperation);
  child.SetParent(&parent);
  EXPECT_THROW(parent.SetParent(&child), EInvalidOperation);
}

// Neither control owns the other here; they are joined by the parent link alone. Whichever dies
// first must take itself out of the survivor, and the survivor must stay usable.
TEST_F(ControlTest, DestroyingEitherSideOfAParentLinkIsSafe) {
  auto parent = std::make_unique<TCountingControl>();
  auto child = std::make_unique<TCountingControl>();
  parent->SetBounds(0, 0, 10, 10);
  child->SetParent(parent.get());
  parent->HandleNeeded();
  child->Invalidate();
  parent.reset();
  EXPECT_EQ(child->Parent(), nullptr);
  // The child outlives its parent and keeps its surface, so Repaint still paints it. A count of 1
  // also shows that the earlier Invalidate had not painted, as no messages were processed.
  child->Repaint();
  EXPECT_EQ(child->paints, 1);

  // Now the other order: the child dies while it is listed in a shown parent. The ProcessMessages
  // at the end runs the parent's paint, which would reach the dead child if the list still held
  // it.
  parent = std::make_unique<TCountingControl>();
  parent->SetBounds(0, 0, 10, 10);
  child->SetParent(parent.get());
  parent->HandleNeeded();
  child.reset();
  EXPECT_EQ(parent->ControlCount(), 0);
  Application().ProcessMessages();
}

TEST_F(ControlTest, OwnedChildDestroyedWithItsOwningParent) {
  auto parent = std::make_unique<TCountingControl>();
  parent->SetBounds(0, 0, 10, 10);
  // The parent is also the owner and deletes the child, so the test keeps a plain pointer. A smart
  // pointer here would delete it a second time.
  auto* child = new TCountingControl(parent.get());
  child->SetParent(parent.get());
  parent->HandleNeeded();
  // No round has run yet, so the child's first paint is still queued when the parent and child
  // die. The queue must end up empty, not just without the parent.
  EXPECT_TRUE(Application().IsPending(child));
  parent.reset();
  EXPECT_EQ(Application().PendingPaints(), 0u);
}

struct AlignCase {
  std::vector<TAlign> aligns;  // children in parenting order, each 3 wide and 2 high
  std::vector<TRect> bounds;   // their bounds after alignment in a 10 x 8 parent
};

class AlignTest : public ControlTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, ChildrenFillTheParentInTheFrameworksOrder) {
  const AlignCase& k = GetParam();
  TCountingControl parent;
  parent.SetBounds(0, 0, 10, 8);
  // The children are given no owner, so this vector alone deletes them; the parent only links to
  // them.
  std::vector<std::unique_ptr<TCountingControl>> kids;
  for (TAlign a : k.aligns) {
    auto c = std::make_unique<TCountingControl>();
    c->SetBounds(1, 1, 3, 2);
    c->SetAlign(a);
    c->SetParent(&parent);
    kids.push_back(std::move(c));
  }
  // Checked once all children are in, because a child's place depends on those added after it: the
  // client child is parented first in the mixed case, yet ends up with only the space the other
  // four leave.
  for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->BoundsRect(), k.bounds[i]) << "child " << i;
  // The layout follows the parent's size.
  parent.SetBounds(0, 0, 20, 16);
  for (const auto& c : kids)
    if (c->Align() == alClient) {
      EXPECT_GT(c->Width(), 3);
      EXPECT_GT(c->Height(), 2);
    }
}

// In the mixed case top and bottom take rows 0 to 1 and 6 to 7 across the full width. Left and
// right then take columns 0 to 2 and 7 to 9 of the rows between, and the client child keeps the
// remaining 4 x 4 at (3, 2).
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignTest,
    ::testing::Values(AlignCase{{alNone}, {Rect(1, 1, 4, 3)}}, AlignCase{{alClient}, {Rect(0, 0, 10, 8)}},
                      AlignCase{{alTop, alBottom}, {Rect(0, 0, 10, 2), Rect(0, 6, 10, 8)}},
                      AlignCase{{alLeft, alRight}, {Rect(0, 0, 3, 8), Rect(7, 0, 10, 8)}},
                      // Top and bottom take full rows before left, right and client share the rest.
                      AlignCase{{alClient, alLeft, alTop, alRight, alBottom},
                                {Rect(3, 2, 7, 6), Rect(0, 2, 3, 6), Rect(0, 0, 10, 2), Rect(7, 2, 10, 6),
                                 Rect(0, 6, 10, 8)}}));

// ----- input, references, the maker's base -----

TEST_F(ControlTest, PressAndReleaseInsideMakeAClick) {
  TCountingControl c;
  c.SetBounds(0, 0, 10, 10);
  std::vector<std::string> events;
  // The button is logged as its number, 0 for the left and 1 for the right, so "down0@2,3" is a
  // left press at (2, 3).
  c.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    events.push_back("down" + std::to_string(b) + "@" + std::to_string(x) + "," + std::to_string(y));
  };
  c.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  // Whether a move is a drag is read from the shift state passed in, so the caller has to supply
  // ssLeft while the button is held.
  c.OnMouseMove = [&](TObject*, TShiftState s, int, int) {
    events.push_back(s.Contains(ssLeft) ? "drag" : "move");
  };
  c.OnClick = [&](TObject*) { events.push_back("click"); };
  c.OnDblClick = [&](TObject*) { events.push_back("dblclick"); };

  c.MouseMove({}, 1, 1);
  c.MouseDown(mbLeft, {ssLeft}, 2, 3);
  c.MouseMove({ssLeft}, 4, 4);
  // The release is not where the press was, (4, 4) against (2, 3). It only has to lie inside the
  // control to make a click, and OnMouseUp comes before OnClick.
  c.MouseUp(mbLeft, {}, 4, 4);
  c.MouseDown(mbLeft, {ssLeft}, 2, 2);
  c.MouseUp(mbLeft, {}, 40, 4);  // released outside: no click
  c.MouseDown(mbRight, {ssRight}, 2, 2);
  c.MouseUp(mbRight, {}, 2, 2);  // right button: no click
  // ssDouble in the press raises OnDblClick right after OnMouseDown, before the button is
  // released.
  c.MouseDown(mbLeft, {ssLeft, ssDouble}, 2, 2);
  c.MouseUp(mbLeft, {}, 2, 2);  // the release of a double click is not another click
  // One shared list checks the order of the events as well as the absence of extra ones.
  EXPECT_EQ(events, (std::vector<std::string>{"move", "down0@2,3", "drag", "up", "click", "down0@2,2", "up",
                                              "down1@2,2", "up", "down0@2,2", "dblclick", "up"}));
}

// The events hold a handler's name beside the callable, for form files; code that only
// assigns and calls them sees a std::function.
TEST_F(ControlTest, EventsKeepTheHandlersNameUntilCodeAssignsAnother) {
  TCountingControl c;
  std::vector<std::string> calls;
  c.Click();  // no handler: nothing happens
  // The handler compares the sender with the control, so "named" is logged only when the event
  // passes the control that raised it.
  c.OnClick.SetHandler("Form1ChartClick", [&](TObject* s) { calls.push_back(s == &c ? "named" : "?"); });
  c.Click();
  EXPECT_EQ(c.OnClick.HandlerName(), "Form1ChartClick");
  // A name without a callable (a form read by a program without the handler) calls nothing.
  c.OnDblClick.SetHandler("Form1ChartDblClick", nullptr);
  // The test for a handler looks at the callable and not at the name, so code that checks the
  // event before calling it is not misled by a name alone.
  EXPECT_FALSE(c.OnDblClick);
  c.DblClick();
  // Assigning in code replaces the named handler, name and all.
  c.OnClick = [&](TObject*) { calls.push_back("lambda"); };
  EXPECT_EQ(c.OnClick.HandlerName(), "");
  c.Click();
  // The copy is called by hand, so the sender has to be passed explicitly. It accounts for the
  // second "lambda" in the expected list.
  TNotifyEvent copy = c.OnClick;  // passes on as the std::function it wraps
  copy(&c);
  c.OnClick = nullptr;
  EXPECT_FALSE(c.OnClick);
  // With the handler cleared this click adds nothing, which leaves exactly three entries.
  c.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"named", "lambda", "lambda"}));
}

// The control refers to the menu without owning it: the test deletes the menu, and the control has
// to drop its pointer when that happens.
TEST_F(ControlTest, PopupMenuReferenceIsClearedWhenTheMenuDies) {
  TCountingControl c;
  auto menu = std::make_unique<TComponent>(nullptr);
  c.SetPopupMenu(menu.get());
  EXPECT_EQ(c.PopupMenu(), menu.get());
  menu.reset();
  EXPECT_EQ(c.PopupMenu(), nullptr);
  // And the other way round: the menu outlives the control without a dangling link.
  menu = std::make_unique<TComponent>(nullptr);
  {
    TCountingControl d;
    d.SetPopupMenu(menu.get());
  }
  // The control d is already gone here. If the menu still kept a link to it, destroying the menu
  // would reach a dead object.
  menu.reset();
}

// The first checks pin the defaults of a new control. None of these properties needs a surface, so
// the control is never shown.
TEST_F(ControlTest, PlainPropertiesKeepTheirValues) {
  TCountingControl c;
  EXPECT_TRUE(c.Visible());
  EXPECT_EQ(c.Color(), clBtnFace);
  EXPECT_EQ(c.Align(), alNone);
  EXPECT_FALSE(c.ShowHint());
  EXPECT_FALSE(c.DoubleBuffered());
  c.SetHint("tip");
  c.SetShowHint(true);
  c.SetDoubleBuffered(true);
  EXPECT_EQ(c.Hint(), "tip");
  EXPECT_TRUE(c.ShowHint());
  EXPECT_TRUE(c.DoubleBuffered());
}

TEST_F(ControlTest, MakersControlBaseReportsItsPackageAndPaintsLikeAnyControl) {
  TComponent owner(nullptr);
  // The owner deletes this control when the test ends, so it is created with new and not deleted
  // here.
  auto* c = new TVRXCustomControl(&owner);
  EXPECT_EQ(c->Owner(), &owner);
  EXPECT_EQ(c->About(), std::string(kVRXPackageName) + " " + kVRXPackageVersion);
  // The setter exists, but the text is built from the package constants, so setting it must leave
  // the text as it was.
  c->SetAbout("ignored");
  EXPECT_EQ(c->About(), std::string(kVRXPackageName) + " " + kVRXPackageVersion);
  EXPECT_EQ(c->getVRXPackage(), 1);
  int paints = 0;
  // This class has no paint counter of its own, so the paints are counted through OnPaint.
  c->OnPaint = [&](TObject*) { ++paints; };
  c->SetBounds(0, 0, 3, 3);
  c->HandleNeeded();
  Application().ProcessMessages();
  EXPECT_EQ(paints, 1);
}

}  // namespace
}  // namespace vrx
