/*
 * Plays the game's sounds through a few long-lived audio sources, plus short-lived objects for
 * sounds that may overlap. Many calls share the effects source, so the volume, loop and pitch that
 * one method sets stay in force until another changes them. The methods differ mainly in which of
 * these they reset and in whether they give way to a clip that is playing. The effects volume also
 * acts as a mute flag, which PlayIndependentSound reads. Timed work runs in coroutines that act
 * only after their wait.
 */
#include "audio/sound_manager.h"

#include <stdexcept>

#include "platform/tween.h"

namespace gp {
namespace {

// Turns an unset source into an exception that names the field, so callers can use the reference
// without a null test.
AudioSourceComponent& Need(const Ref<AudioSourceComponent>& source, const char* field) {
  AudioSourceComponent* live = source.Get();
  if (!live) throw std::logic_error(std::string("SoundManager: ") + field + " is not set");
  return *live;
}

}  // namespace

void SoundManager::Fields(FieldVisitor& v) {
  Field(v, "efxSource", efxSource);
  Field(v, "BackgroundmusicSource", BackgroundmusicSource);
  Field(v, "SeparateSource", SeparateSource);
  Field(v, "multiSource", multiSource);
  Field(v, "audioMixer", audioMixer);
  Field(v, "DiamongPlacing", DiamongPlacing);
  Field(v, "confetti", confetti);
  Field(v, "CloseButton", CloseButton);
  Field(v, "PlayButton", PlayButton);
  Field(v, "GalleryButton", GalleryButton);
  Field(v, "SettingsPanelButtons", SettingsPanelButtons);
  Field(v, "NumSelectionButton", NumSelectionButton);
  Field(v, "StickSelection", StickSelection);
  Field(v, "DiamondsComplete", DiamondsComplete);
  Field(v, "FinishPanelOpen", FinishPanelOpen);
  Field(v, "GemArtPlaced", GemArtPlaced);
  Field(v, "ProductMoveIn", ProductMoveIn);
  Field(v, "Capture", Capture);
  Field(v, "lowPitchRange", lowPitchRange);
  Field(v, "highPitchRange", highPitchRange);
  Field(v, "efxSourceVolumeBackup", efxSourceVolumeBackup);
}

void SoundManager::Awake() {
  ClaimInstance(instance, *this, OnDuplicate::RemoveObject);
  DontDestroyOnLoad(gameObject());
}

AudioSourceComponent& SoundManager::Efx() const {
  return Need(efxSource, "efxSource");
}
AudioSourceComponent& SoundManager::Music() const {
  return Need(BackgroundmusicSource, "BackgroundmusicSource");
}
AudioSourceComponent& SoundManager::Separate() const {
  return Need(SeparateSource, "SeparateSource");
}

// ---- the effects source ---------------------------------------------------------------

void SoundManager::PlaySingle(AudioClipPtr clip) {
  AudioSourceComponent& efx = Efx();
  efx.SetLoop(false);
  efx.SetVolume(1.0f);
  efx.SetClip(std::move(clip));
  efx.Play();
}

void SoundManager::RandomizeSfx(const std::vector<AudioClipPtr>& clips) {
  const int randomIndex = Random::Range(0, static_cast<int>(clips.size()));
  const float randomPitch = Random::Range(lowPitchRange, highPitchRange);
  AudioSourceComponent& efx = Efx();
  efx.SetPitch(randomPitch);
  efx.SetClip(clips.at(static_cast<std::size_t>(randomIndex)));
  efx.Play();
  efx.SetVolume(1.0f);
}

void SoundManager::PlaySingleForSec(AudioClipPtr clip, float t) {
  AudioSourceComponent& efx = Efx();
  efx.SetClip(std::move(clip));
  StartCoroutine(StopClip(t));
  efx.Play();
}

Routine SoundManager::StopClip(float t) {
  co_await WaitForSeconds(t);
  StopPlaySingle();
}

void SoundManager::StopPlaySingle() {
  AudioSourceComponent& efx = Efx();
  // The volume is only recorded here; the source keeps it. Switching loop off below matters after
  // PlayMulti: PlaySingleAtEnd and PlayMusicInDrag do not set it, so their next clip would
  // otherwise repeat.
  efxSourceVolumeBackup = efx.volume();
  efx.Stop();
  efx.SetLoop(false);
}

void SoundManager::PlayMulti(AudioClipPtr clip) {
  AudioSourceComponent& efx = Efx();
  efx.SetLoop(true);
  efx.SetVolume(1.0f);
  efx.SetClip(std::move(clip));
  efx.Play();
}

void SoundManager::PlaySingleAtEnd(AudioClipPtr clip) {
  AudioSourceComponent& efx = Efx();
  // Gives way to a playing clip: the new one is dropped, not queued. Repeated calls therefore
  // start the clip again only once the source has fallen silent.
  if (efx.isPlaying()) return;
  efx.SetVolume(1.0f);
  efx.SetClip(std::move(clip));
  efx.Play();
}

void SoundManager::PlaySingleAtEndAndStop(AudioClipPtr clip) {
  AudioSourceComponent& efx = Efx();
  // Gives way like PlaySingleAtEnd, but then clears loop so that the clip plays once, and keeps
  // whatever volume the source has.
  if (efx.isPlaying()) return;
  efx.SetClip(std::move(clip));
  efx.SetLoop(false);
  efx.Play();
}

void SoundManager::PlayMusicInDrag(AudioClipPtr clip) {
  AudioSourceComponent& efx = Efx();
  if (efx.isPlaying()) return;
  efx.SetVolume(1.0f);
  efx.SetClip(std::move(clip));
  efx.Play();
}

void SoundManager::PlayMusicInLoop(bool Loop) {
  Efx().SetLoop(Loop);
}

// ---- the separate channel ---------------------------------------------------------------

void SoundManager::PlaySeparate(AudioClipPtr clip, bool loopable) {
  AudioSourceComponent& separate = Separate();
  separate.SetLoop(loopable);
  separate.SetClip(std::move(clip));
  separate.Play();
}

void SoundManager::StopPlaySeparate() {
  AudioSourceComponent& separate = Separate();
  separate.Stop();
  separate.SetLoop(false);
}

void SoundManager::StopPlayingSeparateWithVolume() {
  Efx().SetVolume(0.0f);
  Separate().Stop();
}

void SoundManager::StartPlayingSeparateWithVolume() {
  Efx().SetVolume(1.0f);
  Separate().Stop();
}

void SoundManager::StopPlayingMusicWithVolume() {
  AudioSourceComponent& efx = Efx();
  efx.SetVolume(0.0f);
  efx.Stop();
}

void SoundManager::StopEfxWithVolume() {
  AudioSourceComponent& efx = Efx();
  // The zero volume outlasts the stop: PlayIndependentSound plays nothing until a method such as
  // PlaySingle or PlayMulti sets the volume back to 1.
  efx.SetVolume(0.0f);
  efx.Stop();
}

void SoundManager::PlayEfxWithVolume() {
  AudioSourceComponent& efx = Efx();
  efx.SetVolume(1.0f);
  efx.Stop();
}

// ---- the background music ---------------------------------------------------------------

void SoundManager::StopBackgroundMusic() {
  AudioSourceComponent& music = Music();
  music.SetVolume(0.0f);
  music.Stop();
}

void SoundManager::PlayBackgroundMusic() {
  AudioSourceComponent& music = Music();
  // StopBackgroundMusic leaves the volume at 0, so it has to be set again before playing; 0.5 is
  // also the level the factory gives this source.
  music.SetVolume(0.5f);
  music.Play();
}

void SoundManager::ChangeBackgroundMusic(AudioClipPtr clip) {
  Music().SetClip(std::move(clip));
}

Routine SoundManager::PlaySingleIsEnded(float time) {
  co_await WaitForSeconds(time);
  AudioSourceComponent& music = Music();
  // Read after the wait, so a change made meanwhile counts. From 0.25 the tween goes to 2 * 0.25 =
  // 0.5; from 0 it stays at 0.
  const float volume = music.volume();
  // The tween's callbacks outlive this routine, so they hold a Ref and test it instead of keeping
  // the local reference.
  Ref<AudioSourceComponent> target(&music);
  Tweens::Float([target] { return target ? target->volume() : 0.0f; },
                [target](float value) {
                  if (target) target->SetVolume(value);
                },
                2.0f * volume, 0.1f)
      .SetEase(Ease::Linear)
      .SetTarget(music);
}

// ---- independent sounds -----------------------------------------------------------------

GameObject& SoundManager::StartIndependentSound(const AudioClipPtr& clip) {
  // A source of its own lets the sound overlap the effects source instead of cutting it off.
  // Nothing here removes the object, so each caller must schedule destroyEfxIndependentGO for it.
  GameObject& go = engine().CreateGameObject("New Game Object");
  AudioSourceComponent& source = go.AddComponent<AudioSourceComponent>();
  source.SetClip(clip);
  source.Play();
  return go;
}

void SoundManager::PlayIndependentSound(AudioClipPtr clip) {
  // Tested before the object is made, so a muted sound creates nothing to clean up.
  if (Efx().volume() == 0.0f) return;
  GameObject& go = StartIndependentSound(clip);
  // A missing clip lives no time: its object goes at the next routine step.
  const float seconds = clip ? clip->Length() : 0.0f;
  StartCoroutine("destroyEfxIndependentGO",
                 destroyEfxIndependentGO({Ref<GameObject>(&go), seconds}));
}

void SoundManager::PlayIndependentSoundRandomPitch(AudioClipPtr clip, float minPitch,
                                                   float maxPitch) {
  GameObject& go = StartIndependentSound(clip);
  go.GetComponent<AudioSourceComponent>()->SetPitch(Random::Range(minPitch, maxPitch));
  const float seconds = clip ? clip->Length() : 0.0f;
  StartCoroutine("destroyEfxIndependentGO",
                 destroyEfxIndependentGO({Ref<GameObject>(&go), seconds}));
}

// The argument is taken by value because the routine resumes after its caller has returned. The
// object may be gone by then, so the Ref is tested before Destroy.
Routine SoundManager::destroyEfxIndependentGO(IndependentSoundArgs parms) {
  co_await WaitForSeconds(parms.seconds);
  if (GameObject* go = parms.go.Get()) Destroy(*go);
}

GP_REGISTER_COMPONENT(SoundManager);

}  // namespace gp
