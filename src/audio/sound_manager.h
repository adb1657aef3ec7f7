#pragma once
// The game's single point for sound: the effects source, the background music, a separate
// channel and a spare source, the mixer the settings screen mutes, the named clips of the
// game's events and the pitch range of the gem-placement sound.
//
// The first SoundManager becomes `instance` and survives scene loads; a later one that meets
// a live instance removes its own object.
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace gp {

class SoundManager : public Component {
  GP_COMPONENT(SoundManager)
 public:
  // What the stepped routine "destroyEfxIndependentGO" is given: the temporary object of an
  // independent sound and the seconds it lives.
  struct IndependentSoundArgs {
    Ref<GameObject> go;
    float seconds = 0.0f;
  };

  Ref<AudioSourceComponent> efxSource;
  Ref<AudioSourceComponent> BackgroundmusicSource;
  Ref<AudioSourceComponent> SeparateSource;
  Ref<AudioSourceComponent> multiSource;
  std::shared_ptr<AudioMixerAsset> audioMixer;
  static inline Ref<SoundManager> instance;
  std::vector<AudioClipPtr> DiamongPlacing;
  AudioClipPtr confetti;
  AudioClipPtr CloseButton;
  AudioClipPtr PlayButton;
  AudioClipPtr GalleryButton;
  AudioClipPtr SettingsPanelButtons;
  AudioClipPtr NumSelectionButton;
  AudioClipPtr StickSelection;
  AudioClipPtr DiamondsComplete;
  AudioClipPtr FinishPanelOpen;
  AudioClipPtr GemArtPlaced;
  AudioClipPtr ProductMoveIn;
  AudioClipPtr Capture;
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;
  float efxSourceVolumeBackup = 0.0f;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // The effects source: loop off, volume 1, the clip, play (what played is cut off).
  void PlaySingle(AudioClipPtr clip);
  // A random clip of the list at a random pitch in [lowPitchRange, highPitchRange]; the
  // pitch stays on the effects source. An empty list throws std::out_of_range.
  void RandomizeSfx(const std::vector<AudioClipPtr>& clips);
  // Plays the clip on the effects source and stops the source (whatever it plays then)
  // after t seconds of frame time.
  void PlaySingleForSec(AudioClipPtr clip, float t);
  Routine StopClip(float t);
  void StopPlaySingle();

  void PlayMulti(AudioClipPtr clip);
  void PlaySingleAtEnd(AudioClipPtr clip);
  void PlaySingleAtEndAndStop(AudioClipPtr clip);
  void PlayMusicInDrag(AudioClipPtr clip);
  void PlayMusicInLoop(bool Loop);
  void PlaySeparate(AudioClipPtr clip, bool loopable);
  void StopPlaySeparate();
  void StopPlayingSeparateWithVolume();
  void StartPlayingSeparateWithVolume();
  void StopPlayingMusicWithVolume();
  void StopEfxWithVolume();
  void PlayEfxWithVolume();
  void StopBackgroundMusic();
  void PlayBackgroundMusic();
  void ChangeBackgroundMusic(AudioClipPtr clip);

  // A one-shot on a temporary object of its own, removed after the clip's length at pitch 1;
  // nothing when the effects source's volume is exactly 0.
  void PlayIndependentSound(AudioClipPtr clip);
  // The same at a random pitch in [minPitch, maxPitch], whatever the effects volume.
  void PlayIndependentSoundRandomPitch(AudioClipPtr clip, float minPitch, float maxPitch);
  Routine destroyEfxIndependentGO(IndependentSoundArgs parms);

  // Stepped routine: after `time` seconds, the music volume v rises to 2 v over 0.1 s.
  Routine PlaySingleIsEnded(float time);

 private:
  AudioSourceComponent& Efx() const;
  AudioSourceComponent& Music() const;
  AudioSourceComponent& Separate() const;
  GameObject& StartIndependentSound(const AudioClipPtr& clip);
};

}  // namespace gp
