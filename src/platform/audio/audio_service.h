#pragma once
// The engine's audio output: one AudioDevice per engine, opened on first use, that the
// audio source components play on. At the end of every frame the device is advanced by the
// frame's time, so on the loopback output (no sound card, ALSOFT_DRIVERS=null, tests)
// playing states follow the engine's clock, virtual or not.
#include "platform/audio.h"
#include "platform/engine.h"

namespace gp {

class AudioService final : public EngineService {
 public:
  // Opens the default output: a real device when there is one, else the loopback device.
  explicit AudioService(Engine& engine);

  void OnPhase(FramePhase phase) override;

  AudioDevice& device() { return device_; }

 private:
  Engine& engine_;
  AudioDevice device_;
};

}  // namespace gp
