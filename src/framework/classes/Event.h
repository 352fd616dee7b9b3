#pragma once
// Events that a form file can name.
//
// TEvent<F> is what a class holds for an event of type F (a std::function type such as
// TNotifyEvent): the callable, and the name of the handler it came from. Code uses it like
// the std::function it wraps:
//
//   control.OnClick = [](TObject* sender) { ... };   // a handler without a name
//   if (control.OnClick) control.OnClick(this);
//
// A form file names handlers instead (`OnClick = Form1ChartClick`); the reader looks the name
// up in the root component's handler table (TComponent::RegisterMethod) and keeps the name
// with the callable it found, or alone when nobody knows it, so that writing the form back
// gives the same line. A handler assigned in code has no name and is not written.
//
// TMethod is a handler of any event type, as a handler table holds it.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vrx {

// A callable of some event type F (a std::function), or nothing.
class TMethod {
 public:
  TMethod() = default;
  // Implicit: a std::function is handed over as a handler.
  template <class R, class... A>
  TMethod(std::function<R(A...)> fn) {
    if (fn) fn_ = std::move(fn);
  }

  bool IsEmpty() const { return !fn_.has_value(); }
  // The event type held (typeid(void) when empty).
  const std::type_info& Type() const { return fn_.type(); }
  // The callable when it is of type F, else null.
  template <class F>
  const F* As() const {
    return std::any_cast<F>(&fn_);
  }

 private:
  std::any fn_;
};

template <class F>
class TEvent;

template <class R, class... A>
class TEvent<std::function<R(A...)>> {
 public:
  using Function = std::function<R(A...)>;

 private:
  // What makes a handler: anything a Function is made from, but not another event (copied).
  template <class C>
  static constexpr bool kIsHandler =
      !std::is_same_v<std::remove_cvref_t<C>, TEvent> && std::is_constructible_v<Function, C>;

 public:
  TEvent() = default;
  // Implicit, like std::function's: `OnClick = nullptr` clears, a lambda is a handler without
  // a name.
  TEvent(std::nullptr_t) {}
  template <class C, std::enable_if_t<kIsHandler<C>, int> = 0>
  TEvent(C&& handler) : fn_(std::forward<C>(handler)) {}
  TEvent(std::string name, Function handler) : fn_(std::move(handler)), name_(std::move(name)) {}

  TEvent& operator=(std::nullptr_t) {
    Clear();
    return *this;
  }
  template <class C, std::enable_if_t<kIsHandler<C>, int> = 0>
  TEvent& operator=(C&& handler) {
    fn_ = Function(std::forward<C>(handler));
    name_.clear();
    return *this;
  }

  // Whether there is something to call (a name without a callable is not).
  explicit operator bool() const { return static_cast<bool>(fn_); }
  // Calls the handler; std::bad_function_call when there is none, as for a std::function.
  R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

  const Function& Handler() const { return fn_; }
  // The handler's name as a form file gives it; empty for one assigned in code.
  const std::string& HandlerName() const { return name_; }
  // A named handler; `handler` may be empty (the name of a handler nobody provides).
  void SetHandler(std::string name, Function handler) {
    fn_ = std::move(handler);
    name_ = std::move(name);
  }
  void Clear() {
    fn_ = nullptr;
    name_.clear();
  }

 private:
  Function fn_;
  std::string name_;
};

}  // namespace vrx
