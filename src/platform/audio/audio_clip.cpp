/*
 * Builds clips from raw samples and computes their length. FromSamples checks its input step by
 * step and stops at the first fault with null and a message, so later steps can rely on earlier
 * ones.
 */
#include "platform/audio.h"

namespace gp {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

AudioClip::AudioClip(Token, std::string clip_name, int sample_rate, int channels,
                     std::vector<std::int16_t> samples)
    : sample_rate_(sample_rate), channels_(channels), samples_(std::move(samples)) {
  name = std::move(clip_name);
}

float AudioClip::Length() const {
  // An empty default clip has rate 0, so this also keeps the division below from dividing by zero.
  if (samples_.empty() || sample_rate_ <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(FrameCount()) / sample_rate_);
}

AudioClipPtr AudioClip::FromSamples(std::string name, int sample_rate, int channels,
                                    std::vector<std::int16_t> samples, std::string* error) {
  // This has to come first: with 0 channels the remainder and the division below would divide by
  // zero.
  if (channels != 1 && channels != 2) {
    SetError(error, name + ": " + std::to_string(channels) + " channels (only 1 or 2)");
    return nullptr;
  }
  if (sample_rate < 1 || sample_rate > 384000) {
    SetError(error, name + ": sample rate " + std::to_string(sample_rate) + " Hz is out of range");
    return nullptr;
  }
  if (samples.empty()) {
    SetError(error, name + ": the clip has no samples");
    return nullptr;
  }
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    SetError(error, name + ": the samples are not a whole number of frames");
    return nullptr;
  }
  // Counts frames, not samples: 88200 stereo samples at 44100 Hz are 44100 frames, so 1 second.
  // Exactly kMaxSeconds still passes.
  const double seconds = static_cast<double>(samples.size() / channels) / sample_rate;
  if (seconds > kMaxSeconds) {
    SetError(error, name + ": the clip is longer than " +
                        std::to_string(static_cast<int>(kMaxSeconds)) + " seconds");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(Token{}, std::move(name), sample_rate, channels,
                                           std::move(samples));
}

}  // namespace gp
