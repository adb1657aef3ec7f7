#include "platform/audio/audio_service.h"

namespace gp {

AudioService::AudioService(Engine& engine) : engine_(engine), device_(AudioOutput::Automatic) {}

void AudioService::OnPhase(FramePhase phase) {
  // After drawing: everything played during the frame is heard for the frame's time.
  if (phase == FramePhase::Present) device_.Advance(engine_.deltaTime());
}

bool AudioListenerEnabled(Engine& engine) {
  return engine.Service<AudioService>().device().ListenerGain() > 0;
}

void SetAudioListenerEnabled(Engine& engine, bool enabled) {
  engine.Service<AudioService>().device().SetListenerGain(enabled ? 1.0f : 0.0f);
}

}  // namespace gp
