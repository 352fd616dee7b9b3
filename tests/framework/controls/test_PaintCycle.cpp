// The paint cycle: Invalidate + ProcessMessages, Repaint, Update, the paint queue's order and
// its safety when controls die.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlsTestUtil.h"

namespace vrx {
namespace {

using test::TCountingControl;

class PaintCycle : public ::testing::Test {
 protected:
  void SetUp() override { test::DrainPaints(); }
  void TearDown() override {
    test::DrainPaints();
    // Handlers set by a test capture its local variables by reference, and the Application object
    // outlives them. A handler left in place would use dead variables when a later paint throws.
    Application().OnException = nullptr;
  }
  // A shown control whose first paint (the one every new surface asks for) has run.
  std::unique_ptr<TCountingControl> Shown(const std::string& name = "",
                                          std::vector<std::string>* log = nullptr) {
    // The order matters: HandleNeeded creates the surface and queues the first paint,
    // ProcessMessages runs it, and only then is the counter zeroed. A test therefore counts just
    // the paints it asks for itself.
    auto c = std::make_unique<TCountingControl>(nullptr, log);
    if (!name.empty()) c->SetName(name);
    c->SetBounds(0, 0, 20, 10);
    c->HandleNeeded();
    Application().ProcessMessages();
    c->paints = 0;
    // The log is shared between controls, so creating another one also wipes what the earlier ones
    // have written.
    if (log) log->clear();
    return c;
  }
};

// Every kind of request is tried, the immediate ones included. None may create a surface or leave
// an entry in the queue, because only showing a control gives it something to paint on.
TEST_F(PaintCycle, NeverShownControlAcceptsEveryRequestAndPaintsNothing) {
  TCountingControl c;
  c.SetBounds(0, 0, 30, 20);
  c.Invalidate();
  c.Invalidate();
  c.Update();
  c.Repaint();
  c.Refresh();
  Application().ProcessMessages();
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_EQ(c.Surface(), nullptr);
  EXPECT_FALSE(c.PaintPending());
  EXPECT_EQ(Application().PendingPaints(), 0u);
  EXPECT_EQ(c.paints, 0);
  // Its canvas exists and draws nothing.
  c.Canvas()->FillRect(Rect(0, 0, 30, 20));
  // The canvas of a control without a surface has an empty clip, so callers can draw without
  // asking first whether the control is shown.
  EXPECT_TRUE(c.Canvas()->ClipRect().IsEmpty());
}

TEST_F(PaintCycle, NewSurfaceAsksForItsFirstPaint) {
  TCountingControl c;
  c.SetBounds(0, 0, 4, 3);
  c.HandleNeeded();
  ASSERT_TRUE(c.HandleAllocated());
  EXPECT_EQ(c.Surface()->Width(), 4);
  EXPECT_EQ(c.Surface()->Height(), 3);
  EXPECT_TRUE(c.PaintPending());
  EXPECT_EQ(c.paints, 0);
  Application().ProcessMessages();
  EXPECT_EQ(c.paints, 1);
  c.HandleNeeded();  // already there: nothing new
  Application().ProcessMessages();
  EXPECT_EQ(c.paints, 1);
}

// (Invalidate calls, then ProcessMessages calls) -> paints.
struct InvalidateCase {
  int invalidates;
  int processCalls;
  int paints;
};

class InvalidateThenProcess : public PaintCycle, public ::testing::WithParamInterface<InvalidateCase> {};

// However many requests come in, the control has one place in the queue. The first round uses it
// up and later rounds find nothing to do.
TEST_P(InvalidateThenProcess, PaintsOncePerPendingRequest) {
  const InvalidateCase& k = GetParam();
  auto c = Shown();
  for (int i = 0; i < k.invalidates; ++i) c->Invalidate();
  EXPECT_EQ(c->paints, 0) << "Invalidate must not paint at once";
  EXPECT_EQ(c->PaintPending(), k.invalidates > 0);
  for (int i = 0; i < k.processCalls; ++i) Application().ProcessMessages();
  EXPECT_EQ(c->paints, k.paints);
  // A paint may stay pending only if no round was run, as in the case of one Invalidate and no
  // ProcessMessages.
  EXPECT_FALSE(c->PaintPending() && k.processCalls > 0);
}

// In the last case five requests collapse into one paint in the first of three rounds, and the
// other two rounds add nothing.
INSTANTIATE_TEST_SUITE_P(Cases, InvalidateThenProcess,
                         ::testing::Values(InvalidateCase{0, 1, 0}, InvalidateCase{1, 0, 0},
                                           InvalidateCase{1, 1, 1}, InvalidateCase{2, 1, 1},
                                           InvalidateCase{5, 3, 1}));

TEST_F(PaintCycle, RepaintAndRefreshPaintAtOnceAndConsumeThePendingPaint) {
  auto c = Shown();
  c->Invalidate();
  // Repaint has to take the queued request with it. If the entry stayed behind, the
  // ProcessMessages at the end would paint once more and the count would be 3 instead of 2.
  c->Repaint();
  EXPECT_EQ(c->paints, 1);
  EXPECT_FALSE(c->PaintPending());
  EXPECT_EQ(Application().PendingPaints(), 0u);
  // Nothing is pending at this point, yet Refresh paints anyway. Update, in contrast, would do
  // nothing here.
  c->Refresh();
  EXPECT_EQ(c->paints, 2);
  Application().ProcessMessages();
  EXPECT_EQ(c->paints, 2);
}

TEST_F(PaintCycle, UpdateRunsOnlyAPendingPaint) {
  auto c = Shown();
  c->Update();
  EXPECT_EQ(c->paints, 0);
  c->Invalidate();
  c->Update();
  EXPECT_EQ(c->paints, 1);
  c->Update();
  EXPECT_EQ(c->paints, 1);
}

// Only the first request of each control sets its place: C, then A, then B. The second requests of
// C and A neither add an entry nor move the control to the back, so there are three entries for
// five calls.
TEST_F(PaintCycle, PaintsRunInOrderOfFirstInvalidation) {
  std::vector<std::string> log;
  auto a = Shown("A", &log);
  auto b = Shown("B", &log);
  auto c = Shown("C", &log);
  log.clear();
  c->Invalidate();
  a->Invalidate();
  c->Invalidate();
  b->Invalidate();
  a->Invalidate();
  EXPECT_EQ(Application().PendingPaints(), 3u);
  Application().ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(PaintCycle, ControlDestroyedWithAPendingPaintLeavesTheQueue) {
  std::vector<std::string> log;
  auto a = Shown("A", &log);
  auto b = Shown("B", &log);
  a->Invalidate();
  b->Invalidate();
  a.reset();
  // The dying control must withdraw its own entry at once, without waiting for the next round,
  // which would otherwise paint a destroyed object.
  EXPECT_EQ(Application().PendingPaints(), 1u);
  Application().ProcessMessages();
  EXPECT_EQ(log, std::vector<std::string>{"B"});
}

TEST_F(PaintCycle, OwnedControlDestroyedByItsOwnerLeavesTheQueue) {
  TComponent owner(nullptr);
  auto* c = new TCountingControl(&owner);
  c->SetBounds(0, 0, 5, 5);
  c->HandleNeeded();
  EXPECT_TRUE(Application().IsPending(c));
  // Here the control dies through its owner instead of directly, and the queue has to be cleaned
  // just the same. The pointer c must not be used after this call.
  owner.DestroyComponents();
  EXPECT_EQ(Application().PendingPaints(), 0u);
  Application().ProcessMessages();
}

TEST_F(PaintCycle, PaintThatDestroysAnotherPendingControlIsSafe) {
  std::vector<std::string> log;
  auto a = Shown("A", &log);
  auto b = Shown("B", &log);
  auto c = Shown("C", &log);
  // A's paint deletes B while the round is still going on with B and C queued. The round must not
  // paint B and must not lose C, so the queue has to allow removals while it is being worked
  // through.
  a->during = [&] { b.reset(); };
  a->Invalidate();
  b->Invalidate();
  c->Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Application().PendingPaints(), 0u);
}

TEST_F(PaintCycle, InvalidateDuringPaintWaitsForTheNextRound) {
  auto c = Shown();
  // Each paint asks for another. If the running round also took up new requests, ProcessMessages
  // would never return; so they wait, and two rounds give exactly two paints.
  c->during = [&] { c->Invalidate(); };
  c->Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(c->paints, 1);
  EXPECT_TRUE(c->PaintPending());
  Application().ProcessMessages();
  EXPECT_EQ(c->paints, 2);
  c->during = nullptr;
}

TEST_F(PaintCycle, RepaintInsidePaintDoesNotRecurse) {
  auto c = Shown();
  // Painting at once from inside the paint would nest without end. The inner Repaint becomes a
  // queued request instead, which leaves the count at 1 and a paint pending.
  c->during = [&] { c->Repaint(); };
  c->Repaint();
  EXPECT_EQ(c->paints, 1);
  EXPECT_TRUE(c->PaintPending());
  c->during = nullptr;
}

TEST_F(PaintCycle, HiddenControlIsNotPaintedUntilShownAgain) {
  auto c = Shown();
  c->Hide();
  c->Invalidate();
  c->Repaint();
  Application().ProcessMessages();
  EXPECT_EQ(c->paints, 0);
  // Requests made while hidden have painted nothing, so Show must leave a paint queued, or the
  // control would come back with old content.
  c->Show();
  EXPECT_TRUE(c->PaintPending());
  Application().ProcessMessages();
  EXPECT_EQ(c->paints, 1);
}

TEST_F(PaintCycle, DestroyHandleDropsThePendingPaint) {
  auto c = Shown();
  c->Invalidate();
  c->DestroyHandle();
  EXPECT_FALSE(c->HandleAllocated());
  EXPECT_EQ(Application().PendingPaints(), 0u);
  // Without its surface the control behaves like one that was never shown: Invalidate does not
  // bring the surface back and paints nothing.
  c->Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(c->paints, 0);
}

TEST_F(PaintCycle, ExceptionInPaintPropagatesOrGoesToTheHandler) {
  auto c = Shown();
  c->during = [] { throw std::runtime_error("paint failed"); };
  c->Invalidate();
  EXPECT_THROW(Application().ProcessMessages(), std::runtime_error);
  // The request counts as used up even though its paint failed. Otherwise the same control would
  // throw again in every later round.
  EXPECT_FALSE(c->PaintPending());
  EXPECT_EQ(Application().PendingPaints(), 0u);

  std::string seen;
  TObject* sender = nullptr;
  // With a handler set, the exception ends there and ProcessMessages returns normally. The sender
  // is the control whose paint threw, so a handler can tell which one failed.
  Application().OnException = [&](TObject* s, const std::exception& e) {
    sender = s;
    seen = e.what();
  };
  c->Invalidate();
  EXPECT_NO_THROW(Application().ProcessMessages());
  EXPECT_EQ(seen, "paint failed");
  EXPECT_EQ(sender, c.get());
  c->during = nullptr;
}

TEST_F(PaintCycle, HandleMessageRunsOnePaintAtATimeAndIdlesWithoutBlocking) {
  auto a = Shown();
  auto b = Shown();
  int idles = 0;
  Application().OnIdle = [&](TObject*) { ++idles; };
  a->Invalidate();
  b->Invalidate();
  Application().HandleMessage();
  // The sum is compared so that the test depends only on one paint per call and not on which
  // control goes first.
  EXPECT_EQ(a->paints + b->paints, 1);
  Application().HandleMessage();
  EXPECT_EQ(a->paints + b->paints, 2);
  // Idle work must wait until the queue is empty; both calls so far had a paint to run.
  EXPECT_EQ(idles, 0);
  Application().HandleMessage();  // nothing to do and no window: returns after idling
  EXPECT_EQ(idles, 1);
  // TearDown resets only OnException, so this handler has to be removed here. It refers to the
  // local idles, which is gone once the test returns.
  Application().OnIdle = nullptr;
}

}  // namespace
}  // namespace vrx
