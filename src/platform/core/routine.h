#pragma once
// Stepped routines and asynchronous routines, as C++20 coroutines.
//
//   Routine StopClip(float t) {
//     co_await WaitForSeconds(t);   // frame time
//     StopPlaySingle();
//   }
//   StartCoroutine(StopClip(2.0f));
//
// A Routine is owned by a component and resumed by the engine between frames.
// An AsyncTask waits real-time milliseconds (co_await Delay(ms)), resumes on the
// main thread and belongs to no object.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace gp {

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, EndOfFrame, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0;  // Seconds: the duration, turned into a due time when suspended
  std::function<bool()> until;
};

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
};
struct WaitForEndOfFrame {};
struct NextFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

// Anything with IsDone() can be awaited by a routine, e.g. a web request.
template <class T>
concept Pollable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

struct RoutineState {
  bool done = false;
  bool stopRequested = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    // A step that throws ends the routine; the engine logs the exception.
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w) {
      wait = {RoutineWait::Kind::Seconds, w.seconds, {}};
      return {};
    }
    std::suspend_always await_transform(WaitForEndOfFrame) {
      wait = {RoutineWait::Kind::EndOfFrame, 0, {}};
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = {RoutineWait::Kind::NextFrame, 0, {}};
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = {RoutineWait::Kind::Until, 0, std::move(w.condition)};
      return {};
    }
    // Waits for another routine, started by the caller on the same owner.
    std::suspend_always await_transform(std::shared_ptr<RoutineState> other) {
      wait = {RoutineWait::Kind::Until, 0, [other] { return other->done; }};
      return {};
    }
    template <Pollable P>
    std::suspend_always await_transform(const std::shared_ptr<P>& pending) {
      wait = {RoutineWait::Kind::Until, 0, [pending] { return pending->IsDone(); }};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Names a started routine: to stop it, or to ask whether it has finished.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool Valid() const { return static_cast<bool>(state_); }
  bool IsDone() const { return !state_ || state_->done; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }
  // co_await a RoutineHandle waits for that routine to finish.
  operator std::shared_ptr<RoutineState>() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// Real-time wait of an asynchronous routine, in milliseconds.
struct Delay {
  explicit Delay(double ms) : milliseconds(ms) {}
  double milliseconds;
};

class AsyncTask {
 public:
  struct promise_type {
    double dueRealTime = 0;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    AsyncTask get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    // A step that throws ends the routine, with one error line.
    void unhandled_exception();
    std::suspend_always await_transform(Delay d);
  };
  using Handle = std::coroutine_handle<promise_type>;

  AsyncTask() = default;
  explicit AsyncTask(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsDone() const { return !state_ || state_->done; }

 private:
  std::shared_ptr<RoutineState> state_;
};

}  // namespace gp
