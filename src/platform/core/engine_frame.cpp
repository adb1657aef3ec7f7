// The frame loop: input, updates, delayed calls, routines, tweens, physics, late
// updates, drawing, end-of-frame waits, deferred destruction and scene loads.
#include <algorithm>

#include "platform/core/contained.h"
#include "platform/core/engine_internal.h"
#include "platform/engine.h"

namespace gp {

// Runs one whole frame in a fixed order. The change counter is copied first, so a change noted
// later in this frame makes SecondsUntilDue return 0 and another frame follows at once.
void Engine::Step() {
  stepping_ = true;
  frameStartChange_ = changeCounter_;
  frameBusy_ = pendingScene_ || sceneToBuild_;
  frameRequested_ = false;
  if (pendingScene_) UnloadForPendingScene();
  BuildPendingScene();

  clock_->BeginFrame();
  const double now = clock_->Now();
  // Frame time moves on by at most a third of a second: after a 2 s stall time_ gains 0.333, and a
  // clock that went backwards gives 0. The rest of the stall is dropped, because lastFrameClock_
  // takes the unclamped reading.
  deltaTime_ = std::clamp(now - lastFrameClock_, 0.0, 1.0 / 3.0);
  lastFrameClock_ = now;
  time_ += deltaTime_;

  RunPhase(FramePhase::Input);
  StartPending();
  RunUpdates(kHookUpdate);
  TickScheduler();
  TickRoutines(false);
  TickAsync();
  TickDelayedDestroys();
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Physics);
  // The second round starts components that became pending during updates, delayed calls, routines
  // or physics, so they can take part in this frame's LateUpdate.
  StartPending();
  RunUpdates(kHookLateUpdate);
  RunPhase(FramePhase::Draw);
  TickRoutines(true);
  RunPhase(FramePhase::Present);
  ReleasePending();
  UnloadForPendingScene();
  // Counted up last, so a routine suspended anywhere in frame 7 records 7 and a wait for the next
  // frame first passes in frame 8.
  ++frameCount_;
  stepping_ = false;
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i)
    Step();
}

// Steps at least once, even for 0 seconds. The 1e-9 slack keeps rounding in the summed frame times
// from costing an extra frame.
void Engine::RunFor(double seconds) {
  const double end = time_ + seconds - 1e-9;
  do {
    Step();
  } while (time_ < end);
}

// Goes by index and reads the size anew each time, so a service appended by OnPhase neither breaks
// the loop nor misses this phase.
void Engine::RunPhase(FramePhase phase) {
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
    serviceOrder_[i]->OnPhase(phase);
}

void Engine::RegisterComponent(Component& component) {
  component.EnsureServices(*this);
  JoinServices(component);
}

void Engine::JoinServices(Component& component) {
  const std::size_t slot = component.updateSlot_;
  // The slot counts only if the entry there still points back at this component, so joining twice
  // adds no second entry and Update is not run twice a frame.
  const bool listed = slot < updatables_.size() && updatables_[slot].first == &component;
  if (const std::uint32_t hooks = component.HookMask() & (kHookUpdate | kHookLateUpdate);
      hooks && !listed) {
    component.updateSlot_ = static_cast<std::uint32_t>(updatables_.size());
    updatables_.emplace_back(&component, hooks);
  }
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i)
    serviceOrder_[i]->OnComponentAdded(component);
  NoteChange();
}

void Engine::UnregisterComponent(Component& component) {
  // By its slot: a scan of the list would make tearing down many updating objects
  // quadratic.
  if (const std::size_t slot = component.updateSlot_;
      slot < updatables_.size() && updatables_[slot].first == &component)
    updatables_[slot].first = nullptr;
  component.updateSlot_ = Component::kNoUpdateSlot;
  for (std::size_t i = 0; i < serviceOrder_.size() && !tearingDown_; ++i)
    serviceOrder_[i]->OnComponentRemoved(component);
}

// Closes the gaps that UnregisterComponent leaves, keeping the update order, and rewrites the
// slots: with A, null, C, the slot of C goes from 2 to 1. It must not run inside RunUpdates, whose
// count was taken beforehand.
void Engine::CompactUpdatables() {
  updatables_.erase(std::remove_if(updatables_.begin(), updatables_.end(),
                                   [](const auto& entry) { return entry.first == nullptr; }),
                    updatables_.end());
  for (std::size_t i = 0; i < updatables_.size(); ++i)
    updatables_[i].first->updateSlot_ = static_cast<std::uint32_t>(i);
}

void Engine::StartPending() {
  if (pendingStart_.empty() || editMode()) return;
  std::vector<Ref<Component>> pending;
  // Swapped out so that a Start which adds components fills a fresh list; those wait for the next
  // call.
  pending.swap(pendingStart_);
  for (auto& ref : pending) {
    Component* component = ref.Get();
    if (!component || component->started_) continue;
    if (!component->isActiveAndEnabled()) continue;  // starts when enabled again
    // Set before the call, so a Start that fails or leads back here is not run a second time.
    component->started_ = true;
    NoteWork();
    RunContained(*component, "Start", [&] { component->Start(); });
  }
}

void Engine::RunUpdates(std::uint32_t hook) {
  if (editMode()) return;
  // Components added during the pass wait for the next one. Entries are copied out by value
  // because an append may move the list, and removed ones are null by the time they are reached.
  const std::size_t count = updatables_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* const component = updatables_[i].first;
    const std::uint32_t hooks = updatables_[i].second;
    if (!component || !(hooks & hook) || !component->started_) continue;
    if (!component->isActiveAndEnabled()) continue;
    if (hook == kHookUpdate) {
      RunContained(*component, "Update", [&] { component->Update(); });
    } else {
      RunContained(*component, "LateUpdate", [&] { component->LateUpdate(); });
    }
  }
}

void Engine::ForEachActiveComponent(const std::function<void(Component&)>& visit) {
  // Gathered before any visit, so visit may create or destroy objects. One destroyed meanwhile is
  // skipped, but one merely disabled meanwhile is still visited.
  std::vector<Ref<Component>> active;
  WalkLiveObjects(true, [&](GameObject& object) {
    for (auto& c : object.components_) {
      if (c->isActiveAndEnabled()) active.emplace_back(c);
    }
    return true;
  });
  if (editMode()) return;
  for (auto& ref : active) {
    if (Component* c = ref.Get()) visit(*c);
  }
}

void Engine::TickDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<Ref<GameObject>> due;
  auto it = std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(), [&](auto& entry) {
    if (!entry.object) return true;
    if (time_ + 1e-9 < entry.due) return false;
    due.push_back(entry.object);
    return true;
  });
  // Due entries leave the list before Destroy runs, so code reached from there may schedule
  // further destroys without upsetting the iteration.
  delayedDestroys_.erase(it, delayedDestroys_.end());
  if (!due.empty()) NoteWork();
  for (auto& ref : due) {
    if (GameObject* object = ref.Get()) Destroy(*object);
  }
}

}  // namespace gp
