/*
 * Plays one clip through an OpenAL source and keeps its gain in step with a mixer group. Each
 * setter stores its value in Impl and passes it on only if a source exists. Routing registers a
 * listener on the mixer, so a change of any group's volume makes ApplyGain compute the gain again.
 * A source that was moved from has no Impl, which the public methods check first.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio.h"
#include "platform/audio/openal/openal_core.h"
#include "platform/core/log.h"

namespace gp {

// The settings live here whether or not an OpenAL source backs them, so a source without
// a voice still answers with what it was given. The mixer listener points at this object,
// which stays put when the AudioSource that owns it is moved.
struct AudioSource::Impl {
  // Keeps the device and context alive for as long as this source needs them. It is set together
  // with id, so a nonzero id means that core can be used.
  std::shared_ptr<openal::Core> core;
  ALuint id = 0;
  AudioClipPtr clip;
  bool buffer_attached = false;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  std::shared_ptr<AudioMixer> mixer;
  std::string group;
  // Zero stands for no registered listener.
  AudioMixer::ListenerId listener = 0;

  Impl() = default;
  explicit Impl(std::shared_ptr<openal::Core> device_core);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // True (with the context made current) when AL calls on the source may be made.
  bool Ready() const {
    if (id == 0) return false;
    core->MakeCurrent();
    return true;
  }
  ALint State() const {
    // Without a source the state stays AL_INITIAL, so such a source is neither playing nor paused.
    ALint state = AL_INITIAL;
    if (Ready()) alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
  }
  void ApplyGain() const {
    if (!Ready()) return;
    // The group's gain already includes its parents. A volume of 0.5 through a group at 0.1 gives
    // 0.05.
    const float group_gain = mixer ? mixer->GroupGain(group) : 1.0f;
    alSourcef(id, AL_GAIN, volume * group_gain);
  }
  void AttachBuffer() {
    // Ready comes first in the test, so the context is made current even when the buffer is
    // already attached; Play relies on this.
    if (!Ready() || buffer_attached || !clip || clip->Empty()) return;
    const ALuint buffer = core->BufferFor(clip);
    if (buffer == 0) return;
    core->MakeCurrent();
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    buffer_attached = true;
  }
  void DetachBuffer() {
    if (!Ready()) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
    // Detaching also lets the buffer be deleted later, which fails while a source uses it.
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    buffer_attached = false;
  }
  void Unroute() {
    // The listener must be removed while the mixer pointer is still held, since the reset may
    // destroy the mixer.
    if (mixer && listener != 0) mixer->RemoveListener(listener);
    mixer.reset();
    group.clear();
    listener = 0;
  }
};

AudioSource::Impl::Impl(std::shared_ptr<openal::Core> device_core) {
  if (!device_core) return;
  device_core->MakeCurrent();
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  // On failure id stays 0 and core stays null, so the object keeps its settings but makes no
  // sound.
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio: no more sources can be made; this one stays silent");
    return;
  }
  core = std::move(device_core);
  id = source;
  // Sounds are 2D: the source sits on the listener and distance never attenuates it.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
  // The limit is 1 by default and would cut off any boost above 0 dB from the mixer, so it is
  // raised to the mixer's maximum.
  alSourcef(id, AL_MAX_GAIN, AudioMixer::DecibelsToGain(AudioMixer::kMaxDecibels));
}

AudioSource::Impl::~Impl() {
  // Comes before the Ready check because a source without a voice can be routed too, and its
  // listener would otherwise point at a destroyed Impl.
  Unroute();
  if (!Ready()) return;
  DetachBuffer();
  alDeleteSources(1, &id);
}

AudioSource::AudioSource() : impl_(std::make_unique<Impl>()) {}

AudioSource::AudioSource(AudioDevice& device) : impl_(std::make_unique<Impl>(device.core_)) {}

AudioSource::~AudioSource() = default;
AudioSource::AudioSource(AudioSource&&) noexcept = default;
AudioSource& AudioSource::operator=(AudioSource&&) noexcept = default;

void AudioSource::SetClip(AudioClipPtr clip) {
  // The same clip again is no change and lets the sound play on.
  if (!impl_ || clip == impl_->clip) return;
  impl_->DetachBuffer();
  impl_->clip = std::move(clip);  // the old clip (and maybe its buffer) goes only now
  impl_->AttachBuffer();
}

AudioClipPtr AudioSource::Clip() const {
  return impl_ ? impl_->clip : nullptr;
}

void AudioSource::Play() {
  if (!impl_ || !impl_->clip || impl_->clip->Empty()) return;
  // Normally attached by SetClip already; this tries once more if the upload failed then.
  impl_->AttachBuffer();
  if (!impl_->buffer_attached) return;
  // Rewinding makes a paused source start from the beginning instead of resuming.
  alSourceRewind(impl_->id);
  alSourcePlay(impl_->id);
}

void AudioSource::Stop() {
  if (impl_ && impl_->Ready()) alSourceStop(impl_->id);
}

void AudioSource::Pause() {
  if (impl_ && impl_->State() == AL_PLAYING) alSourcePause(impl_->id);
}

void AudioSource::Resume() {
  // Limited to paused sources because alSourcePlay would start a stopped one from its beginning.
  if (impl_ && impl_->State() == AL_PAUSED) alSourcePlay(impl_->id);
}

bool AudioSource::IsPlaying() const {
  return impl_ && impl_->State() == AL_PLAYING;
}

void AudioSource::SetLoop(bool loop) {
  if (!impl_) return;
  impl_->loop = loop;
  if (impl_->Ready()) alSourcei(impl_->id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioSource::Loop() const {
  return impl_ && impl_->loop;
}

void AudioSource::SetVolume(float volume) {
  if (!impl_ || std::isnan(volume)) return;
  impl_->volume = std::clamp(volume, 0.0f, 1.0f);
  impl_->ApplyGain();
}

float AudioSource::Volume() const {
  return impl_ ? impl_->volume : 1.0f;
}

void AudioSource::SetPitch(float pitch) {
  if (!impl_ || std::isnan(pitch)) return;
  impl_->pitch = std::clamp(pitch, 0.0f, 3.0f);
  if (impl_->Ready()) alSourcef(impl_->id, AL_PITCH, impl_->pitch);
}

float AudioSource::Pitch() const {
  return impl_ ? impl_->pitch : 1.0f;
}

bool AudioSource::SetOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group) {
  if (!impl_) return false;
  if (!mixer) {
    impl_->Unroute();
    impl_->ApplyGain();
    return true;
  }
  // Checked before Unroute, so a refused group leaves the old route in place.
  if (!mixer->HasGroup(group)) return false;
  impl_->Unroute();
  Impl* impl = impl_.get();
  // Registered before the mixer pointer is moved into Impl, because the local pointer is empty
  // after that.
  impl->listener = mixer->AddListener([impl] { impl->ApplyGain(); });
  impl->mixer = std::move(mixer);
  impl->group = std::string(group);
  // Adding a listener does not call it, so the new group's gain is applied here.
  impl->ApplyGain();
  return true;
}

std::shared_ptr<AudioMixer> AudioSource::OutputMixer() const {
  return impl_ ? impl_->mixer : nullptr;
}

std::string_view AudioSource::OutputGroup() const {
  // The view points into Impl's own string and holds only until the routing changes or the source
  // is destroyed.
  return impl_ ? std::string_view(impl_->group) : std::string_view();
}

bool AudioSource::HasVoice() const {
  return impl_ && impl_->id != 0;
}

}  // namespace gp
