#pragma once
// The scene component that plays clips: an audio source on a game object, with its clip,
// volume, pitch, loop and play-on-awake settings and its routing through a mixer group.
//
// Its settings are fields (saved with templates and scenes); while the component is live
// they drive an AudioSource voice on the engine's AudioService device. A new component has
// the defaults of an engine's audio source: volume 1, pitch 1, no loop, play on awake. Play
// on awake starts the clip each time the component becomes enabled (with its object
// active); disabling the component or deactivating its object stops it.
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace gp {

class AudioSourceComponent : public Component {
  GP_COMPONENT(AudioSourceComponent)
 public:
  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts the clip from its beginning; nothing without a clip. A source that is not
  // active and enabled does not play (one info line says so).
  void Play();
  void Stop();
  bool isPlaying() const;

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops what was playing.
  void SetClip(AudioClipPtr clip);
  // Kept within [0, 1]; a value that is not a number is ignored.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // Kept within [0, 3]; a value that is not a number is ignored.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // The mixer group the source plays through: its gain is volume x the group's gain.
  // False (routing unchanged) when the mixer has no such group; a null mixer (or an empty
  // group name) plays straight to the output.
  bool SetOutput(std::shared_ptr<AudioMixerAsset> mixer, std::string group);
  const std::shared_ptr<AudioMixerAsset>& mixer() const { return mixer_; }
  const std::string& outputGroup() const { return outputGroup_; }

  // The voice behind a live component (none before Awake or after destruction).
  const AudioSource& voice() const { return *voice_; }

 private:
  void ApplyAll();
  void ApplyRouting();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  std::shared_ptr<AudioMixerAsset> mixer_;
  std::string outputGroup_;
  Transient<AudioSource> voice_;
};

}  // namespace gp
