// When a later frame first has something to do of its own accord: what a window waits
// for while nothing on the screen moves.
#include <algorithm>

#include "platform/core/engine_internal.h"
#include "platform/engine.h"

namespace gp {

double Engine::SecondsUntilDue() const {
  if (frameBusy_ || frameRequested_ || changeCounter_ != frameStartChange_ || pendingScene_ ||
      sceneToBuild_ || !pendingStart_.empty())
    return 0;
  double due = kNothingDue;
  // A due time of frame time: the frame time of this frame began with the frame.
  const auto at = [&](double frameTime) { due = std::min(due, std::max(0.0, frameTime - time_)); };
  for (const auto& call : calls_) {
    if (!call->cancelled && call->owner) at(call->due);
  }
  for (const auto& routine : routines_) {
    if (!routine->handle) continue;
    const Component* owner = routine->owner.Get();
    // One whose owner went is let go in the next frame.
    if (!owner || !owner->gameObject().activeInHierarchy() || routine->state->stopRequested)
      return 0;
    if (routine->handle.promise().wait.kind != RoutineWait::Kind::Seconds) return 0;
    at(routine->due);
  }
  for (const auto& entry : async_) {
    if (entry->handle && !entry->handle.done())
      due = std::min(due, std::max(0.0, entry->handle.promise().dueRealTime - lastFrameClock_));
  }
  for (const DelayedDestroy& destroy : delayedDestroys_) {
    if (destroy.object) at(destroy.due);
  }
  for (const EngineService* service : serviceOrder_)
    due = std::min(due, std::max(0.0, service->SecondsUntilDue()));
  return due;
}

}  // namespace gp
