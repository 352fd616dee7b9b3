#include "framework/controls/Application.h"

#include <algorithm>

#include "framework/controls/Controls.h"

namespace vrx {

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

TApplication& Application() {
  // Deliberately never destroyed: a control destroyed during static destruction still
  // leaves the queue safely.
  static TApplication* const app = new TApplication;
  return *app;
}

// Does not look for duplicates: the caller's paintPending_ flag keeps them out. Rising tickets
// keep the queue sorted, so RunFirstPaint needs only the front.
void TApplication::Enqueue(TWinControl* control) { queue_.push_back(Entry{++ticket_, control}); }

void TApplication::Dequeue(TWinControl* control) {
  // Only a control waiting for its paint is in the queue. One that is not (every chart drawn
  // off screen) leaves the queue alone, so it may be destroyed on any thread.
  if (!control->paintPending_) return;
  control->paintPending_ = false;
  for (Entry& e : queue_)
    if (e.control == control) e.control = nullptr;
  while (!queue_.empty() && queue_.back().control == nullptr) queue_.pop_back();
}

size_t TApplication::PendingPaints() const {
  return static_cast<size_t>(
      std::count_if(queue_.begin(), queue_.end(), [](const Entry& e) { return e.control != nullptr; }));
}

bool TApplication::IsPending(const TWinControl* control) const {
  return control &&
         std::any_of(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.control == control; });
}

void TApplication::RunPaint(TWinControl* control) {
  // Leaving the queue first clears paintPending_, so an Invalidate made during the paint can queue
  // the control again.
  Dequeue(control);
  try {
    control->PaintNow();
  } catch (const std::exception& e) {
    if (!OnException) throw;
    OnException(control, e);
  }
}

bool TApplication::RunFirstPaint(uint64_t lastTicket) {
  // With a limit of 5 and tickets 4, 5 and 6 queued, 6 stays for a later call.
  while (!queue_.empty() && queue_.front().ticket <= lastTicket) {
    TWinControl* control = queue_.front().control;
    queue_.pop_front();
    if (!control) continue;
    RunPaint(control);
    return true;
  }
  return false;
}

bool TApplication::PumpSources(bool one) {
  bool any = false;
  // A source may leave the list while it pumps (its host closed), so walk a copy.
  const std::vector<TMessageSource*> sources = sources_;
  for (TMessageSource* s : sources) {
    // An earlier source may have removed this one, so its pointer is looked up before it is used.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) continue;
    if (s->Pump(one)) {
      any = true;
      if (one) break;
    }
  }
  return any;
}

void TApplication::ProcessMessages() {
  PumpSources(false);
  // Only the paints pending now: one asked for by a paint waits for the next call.
  const uint64_t last = ticket_;
  while (RunFirstPaint(last)) {
  }
}

void TApplication::HandleMessage() {
  if (PumpSources(true)) return;
  if (RunFirstPaint(ticket_)) return;
  if (OnIdle) OnIdle(this);
  // OnIdle may have invalidated a control or called Terminate, so both are checked again before
  // blocking.
  if (!sources_.empty() && queue_.empty() && !terminated_) sources_.front()->Wait(100);
}

void TApplication::Run() {
  while (!terminated_) HandleMessage();
}

void TApplication::AddMessageSource(TMessageSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void TApplication::RemoveMessageSource(TMessageSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace vrx
