#pragma once
// The settings screen: the sound, music and vibration switches and the privacy, rate and
// more-games links. A switch sets the sound manager's mixer parameters (or the vibration
// flag), swaps its on and off visuals and stores the choice ("Sound", "Music",
// "vibration": 0 on, 1 off). When the controller starts it applies the stored choices by
// running the same handlers the buttons run.
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/engine.h"

namespace gp {

class SettingController : public Component {
  GP_COMPONENT(SettingController)
 public:
  static constexpr std::string_view MusicExposedParam = "Music";
  static constexpr std::string_view SoundExposedParam = "Sound";
  static constexpr std::string_view SeparateSourceExposedParam = "SeparateSource";
  static constexpr std::string_view kSoundKey = "Sound";
  static constexpr std::string_view kMusicKey = "Music";
  static constexpr std::string_view kVibrationKey = "vibration";
  static constexpr float kOnDecibels = 0.0f;
  static constexpr float kOffDecibels = -80.0f;

  Ref<GameObject> soundon;
  Ref<GameObject> soundoff;
  Ref<GameObject> vibrationon;
  Ref<GameObject> vibrationoff;
  Ref<GameObject> musicon;
  Ref<GameObject> musicoff;
  std::shared_ptr<AudioMixerAsset> audioMixer;
  // The store's web address; the game's page and the developer page are paths under it.
  std::string storeAddress = "https://play.google.com";
  // The developer account whose page "more games" opens.
  std::string developerAccountName = "Bright Pebble Games";
  std::string privacyPolicyAddress = "https://brightpebble.games/privacy";

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& ops) override;
  void Start() override;

  void SoundOn();
  void SoundOff();
  void MusicOn();
  void MusicOff();
  void VibrationOn();
  void VibrationOff();
  void privacyPolicy();
  void Rate();
  void MoreGames();

  // The addresses the links open.
  std::string RateAddress() const;
  std::string MoreGamesAddress() const;

 private:
  void ClickSound();
  void Vibrate();
  void SetParam(std::string_view param, float decibels);
};

}  // namespace gp
