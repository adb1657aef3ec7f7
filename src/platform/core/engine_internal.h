#pragma once
// Bookkeeping records of the engine's frame loop (not for game code).
#include <string>

#include "platform/engine.h"

namespace gp {

struct Engine::RunningRoutine {
  Ref<Component> owner;
  std::string name;
  Routine::Handle handle;
  std::shared_ptr<RoutineState> state;
  double due = 0;
  std::int64_t suspendedFrame = 0;
  bool suspendedInFrame = false;  // false: suspended between frames, by code outside Step
  bool running = false;
};

struct Engine::ScheduledCall {
  Ref<Component> owner;
  std::string operation;
  double due = 0;
  double repeat = -1;  // < 0: a single call
  bool cancelled = false;
};

struct Engine::AsyncEntry {
  AsyncTask::Handle handle;
};

struct Engine::DelayedDestroy {
  Ref<GameObject> object;
  double due = 0;
};

}  // namespace gp
