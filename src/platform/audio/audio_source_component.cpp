/*
 * Keeps an audio source's settings as component fields and passes them on to a voice on the
 * engine's audio device. Setters store the value first and then forward it, while loading and
 * Awake push all settings at once through ApplyAll. The voice gets its device in Awake and gives
 * it up in OnDestroy; enabling and disabling only start and stop it.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_service.h"

namespace gp {
namespace {

float ClampVolume(float volume, float fallback) {
  return std::isnan(volume) ? fallback : std::clamp(volume, 0.0f, 1.0f);
}

float ClampPitch(float pitch, float fallback) {
  return std::isnan(pitch) ? fallback : std::clamp(pitch, 0.0f, 3.0f);
}

}  // namespace

void AudioSourceComponent::Fields(FieldVisitor& v) {
  // Loading writes straight into the members, so the old values are kept here to fall back on when
  // a loaded number is NaN.
  const float volume = volume_;
  const float pitch = pitch_;
  Field(v, "clip", clip_);
  Field(v, "volume", volume_);
  Field(v, "pitch", pitch_);
  Field(v, "loop", loop_);
  Field(v, "playOnAwake", playOnAwake_);
  Field(v, "mixer", mixer_);
  Field(v, "outputGroup", outputGroup_);
  if (!v.IsLoading()) return;
  volume_ = ClampVolume(volume_, volume);
  pitch_ = ClampPitch(pitch_, pitch);
  if (mixer_ && !outputGroup_.empty() && !mixer_->mixer()->HasGroup(outputGroup_)) {
    v.Invalid("outputGroup", "the mixer has no group \"" + outputGroup_ + "\"");
  }
  ApplyAll();
}

void AudioSourceComponent::Awake() {
  *voice_ = AudioSource(engine().Service<AudioService>().device());
  ApplyAll();
}

void AudioSourceComponent::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSourceComponent::OnDisable() {
  voice_->Stop();
}

// Replacing the voice with an empty one frees its OpenAL source and removes its mixer listener.
// Later calls on it then have no source to act on.
void AudioSourceComponent::OnDestroy() {
  *voice_ = AudioSource();
}

void AudioSourceComponent::Play() {
  if (!isActiveAndEnabled()) {
    Log::Info("Can not play a disabled audio source");
    return;
  }
  voice_->Play();
}

void AudioSourceComponent::Stop() {
  voice_->Stop();
}

bool AudioSourceComponent::isPlaying() const {
  return voice_->IsPlaying();
}

void AudioSourceComponent::SetClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  voice_->SetClip(clip_);
}

void AudioSourceComponent::SetVolume(float volume) {
  volume_ = ClampVolume(volume, volume_);
  voice_->SetVolume(volume_);
}

void AudioSourceComponent::SetPitch(float pitch) {
  pitch_ = ClampPitch(pitch, pitch_);
  voice_->SetPitch(pitch_);
}

void AudioSourceComponent::SetLoop(bool loop) {
  loop_ = loop;
  voice_->SetLoop(loop_);
}

bool AudioSourceComponent::SetOutput(std::shared_ptr<AudioMixerAsset> mixer, std::string group) {
  // Checked before anything is assigned, so a refused group leaves the old routing whole.
  if (mixer && !group.empty() && !mixer->mixer()->HasGroup(group)) return false;
  mixer_ = std::move(mixer);
  outputGroup_ = std::move(group);
  ApplyRouting();
  return true;
}

void AudioSourceComponent::ApplyAll() {
  // Setting the clip the voice already has does nothing, so applying the settings again does not
  // cut off a playing sound.
  voice_->SetClip(clip_);
  voice_->SetVolume(volume_);
  voice_->SetPitch(pitch_);
  voice_->SetLoop(loop_);
  ApplyRouting();
}

void AudioSourceComponent::ApplyRouting() {
  // Looked up again because loading may have put a new mixer in the asset. Without the group the
  // voice plays straight to the output, but the fields keep what they were given.
  if (mixer_ && !outputGroup_.empty() && mixer_->mixer()->HasGroup(outputGroup_)) {
    voice_->SetOutput(mixer_->mixer(), outputGroup_);
  } else {
    voice_->SetOutput(nullptr, {});
  }
}

GP_REGISTER_COMPONENT(AudioSourceComponent);

}  // namespace gp
