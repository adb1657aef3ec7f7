// Stepped routines, asynchronous routines and delayed calls by operation name.
#include <algorithm>

#include "platform/core/contained.h"
#include "platform/core/engine_internal.h"
#include "platform/engine.h"

namespace gp {

// ---- stepped routines ---------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, std::string name, Routine routine) {
  // The routine is listed only after its first run, so one that ends without waiting never enters
  // routines_, and StopRoutines cannot find it by name during that run. The returned handle shares
  // the state, which outlives the coroutine frame.
  if (!routine.Valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.IsDestroyed()) {
    Log::Error("Coroutine couldn't be started because the the game object '" +
               owner.gameObject().name + "' is inactive!");
    return {};
  }
  auto entry = std::make_unique<RunningRoutine>();
  entry->owner = Ref<Component>(&owner);
  entry->name = std::move(name);
  // From here on the engine owns the coroutine frame and must destroy it, either in ResumeRoutine
  // or in TickRoutines.
  entry->handle = routine.Release();
  entry->state = entry->handle.promise().state;
  RoutineHandle handle(entry->state);
  // A routine runs at once up to its first wait, as a call would.
  if (ResumeRoutine(*entry)) {
    routines_.push_back(std::move(entry));
  }
  return handle;
}

// Resumes once; false when the routine has ended (its frame is then gone).
bool Engine::ResumeRoutine(RunningRoutine& routine) {
  routine.running = true;
  routine.handle.resume();
  routine.running = false;
  if (const std::exception_ptr error = routine.handle.promise().error) {
    const std::string step = routine.name.empty() ? "a routine" : "routine '" + routine.name + "'";
    // Raw still gives an owner that was destroyed during the run, so the log can name it.
    if (Component* owner = routine.owner.Raw()) {
      LogEscapedException(OperationSite(*owner, step), error);
    } else {
      LogEscapedException(step, error);
    }
  }
  // A stop requested by the routine itself takes effect here, once it has suspended, since a
  // running coroutine frame cannot be destroyed.
  if (routine.handle.done() || routine.state->stopRequested) {
    routine.state->done = true;
    routine.handle.destroy();
    routine.handle = {};
    return false;
  }
  const RoutineWait& wait = routine.handle.promise().wait;
  routine.suspendedFrame = frameCount_;
  routine.suspendedInFrame = stepping_;
  // Measured in frame time: a wait of 0.5 s begun at time_ 2.0 is due at 2.5, however long a stall
  // in between really took.
  if (wait.kind == RoutineWait::Kind::Seconds) routine.due = time_ + wait.seconds;
  return true;
}

// Called twice a frame: with false after the updates for every wait but EndOfFrame, with true
// after drawing for EndOfFrame alone. Each listed routine is resumed at most once per pass.
// Routines started during the pass are appended beyond count and wait for a later one.
void Engine::TickRoutines(bool endOfFrame) {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningRoutine& routine = *routines_[i];
    if (!routine.handle) continue;
    Component* owner = routine.owner.Get();
    // An inactive owner ends its routines for good; they do not pick up again when it is
    // reactivated.
    const bool ownerGone = !owner || !owner->gameObject().activeInHierarchy();
    if (ownerGone || routine.state->stopRequested) {
      routine.state->done = true;
      routine.handle.destroy();
      routine.handle = {};
      continue;
    }
    const RoutineWait& wait = routine.handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::EndOfFrame:
        ready = endOfFrame;
        break;
      case RoutineWait::Kind::NextFrame:
        ready = !endOfFrame && frameCount_ > routine.suspendedFrame;
        break;
      // A wait begun between frames records the number the coming frame will have, so
      // suspendedInFrame lets it resume in that frame if it is due.
      case RoutineWait::Kind::Seconds:
        // Even a wait of 0 s resumes on a later frame than the one it began in.
        ready = !endOfFrame && time_ + 1e-9 >= routine.due &&
                (!routine.suspendedInFrame || frameCount_ > routine.suspendedFrame);
        break;
      // The condition is polled once a frame, and a missing one counts as met. There is no check
      // on the frame number, so a routine started in Update may pass it in the same frame.
      case RoutineWait::Kind::Until:
        ready = !endOfFrame && (!wait.until || wait.until());
        break;
    }
    if (ready) {
      NoteWork();
      ResumeRoutine(*routines_[i]);
    }
  }
  // Ended entries are erased only after the loop, which keeps its indices valid.
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->handle; }),
      routines_.end());
}

// Only marks the routines, which makes it callable from inside one of them. The coroutine frame is
// destroyed by the next TickRoutines, or by ResumeRoutine if the routine is running now.
void Engine::StopRoutines(const Component& owner, std::string_view name) {
  for (auto& routine : routines_) {
    if (routine->handle && routine->owner.Raw() == &owner && routine->name == name)
      routine->state->stopRequested = true;
  }
}

void Engine::StopRoutine(const RoutineHandle& handle) {
  if (handle.Valid()) handle.State()->stopRequested = true;
}

void Engine::StopAllRoutines(const Component& owner) {
  for (auto& routine : routines_) {
    if (routine->handle && routine->owner.Raw() == &owner) routine->state->stopRequested = true;
  }
}

// ---- asynchronous routines ----------------------------------------------------------

AsyncTask AsyncTask::promise_type::get_return_object() {
  // The engine keeps the coroutine handle and later destroys it; the caller's task holds just the
  // shared state.
  Engine::Current().AddAsync(Handle::from_promise(*this));
  return AsyncTask(state);
}

// Logging without rethrowing lets the coroutine go on to its final suspend, where TickAsync finds
// it done.
void AsyncTask::promise_type::unhandled_exception() {
  LogEscapedException("an asynchronous routine", std::current_exception());
}

std::suspend_always AsyncTask::promise_type::await_transform(Delay d) {
  // Real time, not frame time: 1500 ms awaited at 10.0 s is due at 11.5, and the clamp on long
  // frames does not stretch it.
  dueRealTime = Engine::Current().realtimeSinceStartup() + d.milliseconds / 1000.0;
  return {};
}

void Engine::AddAsync(AsyncTask::Handle handle) {
  auto entry = std::make_unique<AsyncEntry>();
  entry->handle = handle;
  async_.push_back(std::move(entry));
}

void Engine::TickAsync() {
  const double now = clock_->Now();
  // Tasks added by a resumed one wait for the next frame. Each entry is allocated on its own, so
  // the reference held across resume survives growth of the list.
  const std::size_t count = async_.size();
  for (std::size_t i = 0; i < count; ++i) {
    AsyncEntry& entry = *async_[i];
    if (!entry.handle || entry.handle.done()) continue;
    if (now + 1e-9 >= entry.handle.promise().dueRealTime) {
      NoteWork();
      entry.handle.resume();
    }
  }
  // The predicate also destroys the finished coroutine, which works because remove_if applies it
  // exactly once to each entry.
  async_.erase(std::remove_if(async_.begin(), async_.end(),
                              [](const auto& e) {
                                if (!e->handle.done()) return false;
                                e->handle.destroy();
                                return true;
                              }),
               async_.end());
}

// ---- delayed calls --------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& owner, std::string_view operation, double delay,
                            double repeat) {
  // The name is looked up now, so an unknown operation is reported where it was scheduled and
  // never enters the list.
  OperationList operations;
  owner.Operations(operations);
  if (!operations.Find(operation)) {
    Log::Error("Trying to Invoke method: " + std::string(owner.TypeName()) + "." +
               std::string(operation) + " couldn't be called.");
    return;
  }
  auto call = std::make_unique<ScheduledCall>();
  call->owner = Ref<Component>(&owner);
  call->operation = std::string(operation);
  // A negative delay counts as 0. Scheduled from Update, such a call still runs in the same frame,
  // as the scheduler comes after the updates.
  call->due = time_ + std::max(0.0, delay);
  call->repeat = repeat;
  calls_.push_back(std::move(call));
}

void Engine::TickScheduler() {
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ScheduledCall& call = *calls_[i];
    if (call.cancelled) continue;
    // Only a lost owner cancels the call; unlike a routine, it still runs while the owner is
    // inactive.
    Component* owner = call.owner.Get();
    if (!owner) {
      call.cancelled = true;
      continue;
    }
    if (time_ + 1e-9 < call.due) continue;
    NoteWork();
    if (call.repeat >= 0) {
      // Counted from the due time, not from now, so late frames cause no drift. Due at 1.0 with a
      // repeat of 0.1, a call reached at 1.25 runs once and is next due at 1.1, catching up by one
      // call a frame.
      call.due += std::max(call.repeat, 1e-6);
    } else {
      // Marked before the call, so inside the operation IsInvoking no longer counts it, and
      // scheduling itself again adds a new entry.
      call.cancelled = true;
    }
    RunContained(*owner, "delayed call '" + call.operation + "'", [&] {
      OperationList operations;
      owner->Operations(operations);
      if (const auto* operation = operations.Find(call.operation)) (*operation)();
    });
  }
  calls_.erase(
      std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->cancelled; }),
      calls_.end());
}

// Marks without erasing, so an operation may cancel calls, its own repeat included, while
// TickScheduler is going through the list.
void Engine::CancelInvokes(const Component& owner, std::string_view operation) {
  for (auto& call : calls_) {
    if (call->owner.Raw() == &owner && call->operation == operation) call->cancelled = true;
  }
}

void Engine::CancelAllInvokes(const Component& owner) {
  for (auto& call : calls_) {
    if (call->owner.Raw() == &owner) call->cancelled = true;
  }
}

bool Engine::IsInvoking(const Component& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
    return !call->cancelled && call->owner.Raw() == &owner && call->operation == operation;
  });
}

}  // namespace gp
