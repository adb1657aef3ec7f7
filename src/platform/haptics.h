#pragma once
// Haptic feedback: one medium-impact pulse. On desktop it drives the first SDL haptic device
// that can rumble; without one (or when asked to record only) a pulse is recorded: it is
// counted and logged as "Haptic pulse (medium impact)".
#include <memory>

namespace gp {

enum class HapticsOutput {
  Automatic,  // an SDL haptic device where one exists, else recorded pulses
  Recorded,   // never touch a device (headless runs and tests)
};

class Haptics {
 public:
  explicit Haptics(HapticsOutput output = HapticsOutput::Automatic);
  ~Haptics();
  Haptics(Haptics&&) noexcept;
  Haptics& operator=(Haptics&&) noexcept;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // About 40 ms at half strength on a device; a recorded pulse otherwise (also when the
  // device refuses to rumble).
  void PulseMediumImpact();
  // Every pulse asked for, played on a device or recorded.
  int PulseCount() const { return pulse_count_; }
  bool HasDevice() const { return device_ != nullptr; }

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  int pulse_count_ = 0;
};

}  // namespace gp

// The rest of this kind that game code uses, declared in its own headers.
#include "platform/haptics/haptics_service.h"
