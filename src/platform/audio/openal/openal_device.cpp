/*
 * Moves an audio device forward in time and sets its listener gain. On loopback, time passes only
 * when frames are rendered: Advance renders what a span of seconds is worth and keeps the end of
 * it, while Render hands the next frames to the caller. Both work in chunks and move the same
 * playback on. Without an open device, the calls do nothing or answer with empty values.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/audio/openal/openal_core.h"

namespace gp {
namespace {

constexpr std::size_t kChunkFrames = 4096;

}  // namespace

AudioDevice::AudioDevice(AudioOutput output) : core_(openal::Core::Open(output)) {}

AudioDevice::~AudioDevice() = default;
AudioDevice::AudioDevice(AudioDevice&&) noexcept = default;
AudioDevice& AudioDevice::operator=(AudioDevice&&) noexcept = default;

bool AudioDevice::IsOpen() const {
  return core_ != nullptr;
}

bool AudioDevice::IsLoopback() const {
  return core_ && core_->IsLoopback();
}

int AudioDevice::SampleRate() const {
  return core_ ? core_->SampleRate() : 0;
}

std::string AudioDevice::OutputName() const {
  return core_ ? core_->Name() : "none";
}

void AudioDevice::Advance(double seconds) {
  // A real device keeps its own time and must not be advanced here.
  if (!IsLoopback() || !std::isfinite(seconds) || seconds <= 0.0) return;
  const double rate = core_->SampleRate();
  // The fraction of a frame is carried to the next call so that short steps do not lose time. At
  // 44100 Hz, 0.0001 s is 4.41 frames: 4 are rendered and 0.41 waits.
  pending_frames_ += std::min(seconds, AudioClip::kMaxSeconds) * rate;
  const auto frames = static_cast<std::size_t>(std::floor(pending_frames_));
  pending_frames_ -= static_cast<double>(frames);
  if (frames == 0) return;

  // Everything but the last second is rendered and dropped; the last second is kept.
  const std::size_t kept = std::min(frames, static_cast<std::size_t>(rate));
  // One chunk is enough, as it is overwritten each time. With 100000 frames at 44100 Hz, 55900 are
  // dropped in 14 calls, the last of 2652 frames.
  std::vector<float> scratch(std::min(frames - kept, kChunkFrames) * 2);
  for (std::size_t done = 0; done < frames - kept;) {
    const std::size_t n = std::min(frames - kept - done, kChunkFrames);
    core_->Render(scratch.data(), n);
    done += n;
  }
  // Holds the sound of this call only: a shorter step shrinks it, and nothing is joined to the
  // previous content.
  last_rendered_.resize(kept * 2);
  for (std::size_t done = 0; done < kept;) {
    const std::size_t n = std::min(kept - done, kChunkFrames);
    core_->Render(last_rendered_.data() + done * 2, n);
    done += n;
  }
}

std::vector<float> AudioDevice::Render(std::size_t frames) {
  if (!IsLoopback()) return {};
  std::vector<float> samples(frames * 2);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(frames - done, kChunkFrames);
    core_->Render(samples.data() + done * 2, n);
    done += n;
  }
  return samples;
}

void AudioDevice::SetListenerGain(float gain) {
  if (!std::isfinite(gain)) return;
  // Stored even without a device, so that ListenerGain still answers with what was set.
  listener_gain_ = std::max(gain, 0.0f);
  if (!core_) return;
  core_->MakeCurrent();
  alListenerf(AL_GAIN, listener_gain_);
}

float AudioDevice::ListenerGain() const {
  return listener_gain_;
}

}  // namespace gp
