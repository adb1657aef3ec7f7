#pragma once
// The engine's haptics: one Haptics per engine, opened on first use (an SDL haptic device
// where one exists, else recorded pulses).
#include "platform/engine.h"
#include "platform/haptics.h"

namespace gp {

class HapticsService final : public EngineService {
 public:
  explicit HapticsService(Engine&) : haptics_(HapticsOutput::Automatic) {}

  // One medium-impact pulse.
  void PulseMediumImpact() { haptics_.PulseMediumImpact(); }
  // Every pulse asked for since the engine started.
  int PulseCount() const { return haptics_.PulseCount(); }
  Haptics& haptics() { return haptics_; }

 private:
  Haptics haptics_;
};

}  // namespace gp
