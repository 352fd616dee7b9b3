#pragma once
// The application object: the paint queue and the message loop of the user-interface thread.
//
// Invalidated controls wait in the paint queue, each once, in the order they were first
// invalidated. ProcessMessages pumps the window hosts' events and then runs the paints that
// were pending when it started; a paint asked for while those run waits for the next call, so
// a control that invalidates itself while painting cannot keep the loop busy forever.
// A control leaves the queue when its paint runs, when its surface is freed and when it is
// destroyed, so the queue never holds a dead control.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "framework/classes/Persistent.h"

namespace vrx {

class TWinControl;

// A source of window messages (the window host's event loop registers one).
class TMessageSource {
 public:
  virtual ~TMessageSource() = default;
  // Handles the waiting messages (only the first one when `one`); returns whether any was.
  virtual bool Pump(bool one) = 0;
  // Blocks until a message may be waiting or `timeoutMs` passed.
  virtual void Wait(int timeoutMs) = 0;
};

using TExceptionEvent = std::function<void(TObject* sender, const std::exception& e)>;

// The application (Application()): the paint queue and the message loop.
class TApplication : public TObject {
 public:
  TApplication();
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Pumps every message source, then runs the paints pending at this point.
  void ProcessMessages();
  // Handles one message: a host event if one waits, else the first pending paint. With
  // nothing to do it runs OnIdle and, when message sources exist, waits for one (never
  // blocks without them, as nothing could arrive).
  void HandleMessage();
  // HandleMessage until Terminate.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }

  // Paints waiting in the queue.
  size_t PendingPaints() const;
  bool IsPending(const TWinControl* control) const;

  void AddMessageSource(TMessageSource* source);
  void RemoveMessageSource(TMessageSource* source);

  // An exception thrown by a paint goes here when it is set; otherwise it propagates out of
  // ProcessMessages / HandleMessage / Update (the control is no longer pending either way).
  TExceptionEvent OnException;
  TNotifyEvent OnIdle;

 private:
  friend class TWinControl;
  void Enqueue(TWinControl* control);
  void Dequeue(TWinControl* control);
  void RunPaint(TWinControl* control);
  // Runs the first queued paint whose ticket is not above `lastTicket`; false when none is.
  bool RunFirstPaint(uint64_t lastTicket);
  bool PumpSources(bool one);

  struct Entry {
    uint64_t ticket;       // order of invalidation
    TWinControl* control;  // nullptr once the control left the queue
  };
  // Entries are cleared rather than erased, as a paint may dequeue another control while the
  // loop walks the queue.
  std::deque<Entry> queue_;
  uint64_t ticket_ = 0;
  std::vector<TMessageSource*> sources_;
  std::string title_;
  bool terminated_ = false;
};

// The process-wide application object. It is never destroyed, so controls that outlive
// main's end still find it.
TApplication& Application();

}  // namespace vrx
