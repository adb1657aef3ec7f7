/*
 * Drives the settings buttons: each switch handler applies its choice at once, swaps the two
 * visuals and writes the choice to Settings, so there is no separate save step. Start replays the
 * stored choices through those same handlers, so clicks and haptic ticks can also come at start,
 * not just on a press. The mixer is borrowed from the SoundManager instance, and a step that needs
 * a manager, the mixer or a visual is skipped when that is null. The link handlers keep no state;
 * they build or take an address and open it.
 */
#include "audio/setting_controller.h"

#include "audio/sound_manager.h"
#include "audio/vibration_manager.h"
#include "platform/serialization.h"

namespace gp {
namespace {

void Show(const Ref<GameObject>& visual, bool shown) {
  if (GameObject* object = visual.Get()) object->SetActive(shown);
}

}  // namespace

void SettingController::Fields(FieldVisitor& v) {
  Field(v, "soundon", soundon);
  Field(v, "soundoff", soundoff);
  Field(v, "vibrationon", vibrationon);
  Field(v, "vibrationoff", vibrationoff);
  Field(v, "musicon", musicon);
  Field(v, "musicoff", musicoff);
  Field(v, "audioMixer", audioMixer);
  Field(v, "storeAddress", storeAddress);
  Field(v, "developerAccountName", developerAccountName);
  Field(v, "privacyPolicyAddress", privacyPolicyAddress);
}

// Controls are bound to these strings, so renaming one breaks its bindings even where the method
// keeps its name.
void SettingController::Operations(OperationList& ops) {
  ops.Add("SoundOn", [this] { SoundOn(); });
  ops.Add("SoundOff", [this] { SoundOff(); });
  ops.Add("MusicOn", [this] { MusicOn(); });
  ops.Add("MusicOff", [this] { MusicOff(); });
  ops.Add("VibrationOn", [this] { VibrationOn(); });
  ops.Add("VibrationOff", [this] { VibrationOff(); });
  ops.Add("privacyPolicy", [this] { privacyPolicy(); });
  ops.Add("Rate", [this] { Rate(); });
  ops.Add("MoreGames", [this] { MoreGames(); });
}

void SettingController::Start() {
  SoundManager* sounds = SoundManager::instance.Get();
  // The mixer comes from the live sound manager, replacing whatever the audioMixer field was
  // loaded with. SoundManager claims its instance in Awake, so it must have woken before this
  // runs; otherwise the mixer is null and SetParam does nothing.
  audioMixer = sounds ? sounds->audioMixer : nullptr;

  const std::int32_t sound = Settings::GetInt(kSoundKey);
  // A stored number other than 0 or 1 runs neither handler, so the visuals and the mixer keep the
  // state they had.
  if (sound == 0) {
    SoundOn();
  } else if (sound == 1) {
    SoundOff();
  }
  const std::int32_t vibration = Settings::GetInt(kVibrationKey);
  if (vibration == 0) {
    VibrationOn();
  } else if (vibration == 1) {
    VibrationOff();
  }
  const std::int32_t music = Settings::GetInt(kMusicKey);
  if (music == 0) {
    MusicOn();
  } else if (music == 1) {
    MusicOff();
  }
}

// ---- switches ---------------------------------------------------------------------------

void SettingController::SoundOn() {
  ClickSound();
  SetParam(SoundExposedParam, kOnDecibels);
  SetParam(SeparateSourceExposedParam, kOnDecibels);
  Vibrate();
  Show(soundoff, false);
  Show(soundon, true);
  Settings::SetInt(kSoundKey, 0);
}

void SettingController::SoundOff() {
  SetParam(SoundExposedParam, kOffDecibels);
  SetParam(SeparateSourceExposedParam, kOffDecibels);
  Vibrate();
  Show(soundon, false);
  Show(soundoff, true);
  Settings::SetInt(kSoundKey, 1);
}

void SettingController::MusicOn() {
  ClickSound();
  SetParam(MusicExposedParam, kOnDecibels);
  Vibrate();
  Show(musicon, true);
  Show(musicoff, false);
  Settings::SetInt(kMusicKey, 0);
}

void SettingController::MusicOff() {
  ClickSound();
  SetParam(MusicExposedParam, kOffDecibels);
  Vibrate();
  Show(musicon, false);
  Show(musicoff, true);
  Settings::SetInt(kMusicKey, 1);
}

void SettingController::VibrationOn() {
  Vibrate();
  ClickSound();
  Show(vibrationoff, false);
  Show(vibrationon, true);
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->isVibrate = true;
  Settings::SetInt(kVibrationKey, 0);
}

void SettingController::VibrationOff() {
  // The tick is asked for before isVibrate is cleared, so switching off still gives one last
  // pulse; in the reverse order Vibrate would do nothing.
  ClickSound();
  Vibrate();
  Show(vibrationon, false);
  Show(vibrationoff, true);
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->isVibrate = false;
  Settings::SetInt(kVibrationKey, 1);
}

// ---- links ------------------------------------------------------------------------------

void SettingController::privacyPolicy() {
  Vibrate();
  ClickSound();
  Application::OpenURL(privacyPolicyAddress);
}

void SettingController::Rate() {
  Vibrate();
  ClickSound();
  Application::OpenURL(RateAddress());
}

void SettingController::MoreGames() {
  Vibrate();
  ClickSound();
  Application::OpenURL(MoreGamesAddress());
}

std::string SettingController::RateAddress() const {
  return UrlWithQuery(storeAddress, "/store/apps/details", "id", Application::identifier());
}

std::string SettingController::MoreGamesAddress() const {
  return UrlWithQuery(storeAddress, "/store/apps/developer", "id", developerAccountName);
}

// ---- shared steps -----------------------------------------------------------------------

// Without a sound manager or a vibration manager in the scene the click and the tick are
// skipped; everything else a handler does still happens.
void SettingController::ClickSound() {
  if (SoundManager* sounds = SoundManager::instance.Get())
    sounds->PlaySingle(sounds->SettingsPanelButtons);
}

void SettingController::Vibrate() {
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->Vibrate();
}

// Decibels are logarithmic: 0 leaves the level unchanged, and -80 scales the amplitude by
// 10^(-80/20) = 0.0001, which is practically silent. No source is stopped here, so switching back
// on needs no restart.
void SettingController::SetParam(std::string_view param, float decibels) {
  if (audioMixer) audioMixer->SetFloat(param, decibels);
}

GP_REGISTER_COMPONENT(SettingController);

}  // namespace gp
