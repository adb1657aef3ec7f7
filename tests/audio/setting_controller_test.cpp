/*
 * Drives the settings screen's sound, vibration and music switches and checks what each leaves
 * behind: a stored number, a pair of on/off visuals, mixer levels, a click and a haptic pulse. The
 * fixture builds the managers first, then the screen, and the controller applies the stored
 * choices on the next frame, so tests write settings before they start the scene. From then on
 * tests call handlers directly and compare with the state after the start. Further tests listen to
 * the rendered mix, check the web addresses that are opened, and follow the vibration manager
 * across scene reloads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "audio/privacy.h"
#include "audio/setting_controller.h"
#include "audio/vibration_manager.h"
#include "audio_fixture.h"
#include "platform/haptics.h"

namespace gp::testing {
namespace {

using test::Rms;
using test::SineClip;

// Differs from both 0 (on) and -80 (off), so a parameter that no handler touched can be
// recognised.
constexpr float kAuthoredDecibels = -6.0f;

class SettingsTest : public AudioTest {
 protected:
  // The settings screen with every visual shown, as authored; the mixer's three parameters
  // start at kAuthoredDecibels. The controller starts with the next frame.
  void BuildScene(bool withManagers = true) {
    // Without the managers sm and vm stay null, so Clicked, ForgetClick and Param must not be used
    // in such a test.
    if (withManagers) {
      sm = &MakeSoundManager();
      for (const char* param : {"Sound", "SeparateSource", "Music"})
        sm->audioMixer->SetFloat(param, kAuthoredDecibels);
      vm = &engine().CreateGameObject("VibrationManager").AddComponent<VibrationManager>();
    }
    GameObject& screen = engine().CreateGameObject("SettingsPanel");
    for (const char* name :
         {"soundon", "soundoff", "vibrationon", "vibrationoff", "musicon", "musicoff"})
      visuals[name] = Ref<GameObject>(&screen.CreateChild(name));
    // The visuals can be assigned after the component is added because the controller does not
    // start until the next frame.
    sc = &screen.AddComponent<SettingController>();
    sc->soundon = visuals["soundon"];
    sc->soundoff = visuals["soundoff"];
    sc->vibrationon = visuals["vibrationon"];
    sc->vibrationoff = visuals["vibrationoff"];
    sc->musicon = visuals["musicon"];
    sc->musicoff = visuals["musicoff"];
  }
  void StartScene() {
    BuildScene();
    engine().Step();
  }

  // A running total that is never reset here, so tests that act after the start compare it with an
  // earlier reading.
  int Pulses() { return engine().Service<HapticsService>().PulseCount(); }
  // Reads the state of the effects source instead of counting clicks. A click left from the start
  // would look like a new one, hence ForgetClick before a handler is tested.
  bool Clicked() {
    return sm->efxSource->clip() == sm->SettingsPanelButtons && sm->efxSource->isPlaying();
  }
  void ForgetClick() {
    sm->efxSource->Stop();
    sm->efxSource->SetClip(nullptr);
  }
  float Param(const char* name) {
    // A value no test expects, so a failed lookup cannot pass as a real level.
    float decibels = 1000;
    EXPECT_TRUE(sm->audioMixer->GetFloat(name, decibels));
    return decibels;
  }
  // The name must be one that BuildScene registered; any other adds an empty reference to the map
  // and then goes through it.
  bool Shown(const char* name) { return visuals[name]->activeSelf(); }

  SoundManager* sm = nullptr;
  VibrationManager* vm = nullptr;
  SettingController* sc = nullptr;
  std::map<std::string, Ref<GameObject>> visuals;
};

TEST_F(SettingsTest, AFreshInstallWritesZeroToAllThreeKeysAndTurnsEverythingOn) {
  // The rest means something only if nothing was stored before, because a stored value would be
  // applied instead.
  ASSERT_FALSE(Settings::HasKey("Sound"));
  StartScene();
  // BuildScene never assigns the controller's mixer, so the controller has to take it from the
  // sound manager when it starts.
  EXPECT_EQ(sc->audioMixer, sm->audioMixer);
  for (const char* key : {"Sound", "Music", "vibration"}) {
    EXPECT_TRUE(Settings::HasKey(key)) << key;
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Settings::GetInt(key, -1), 0) << key;
  }
  for (const char* param : {"Sound", "SeparateSource", "Music"})
    EXPECT_EQ(Param(param), 0.0f);
  for (const char* on : {"soundon", "vibrationon", "musicon"})
    EXPECT_TRUE(Shown(on)) << on;
  for (const char* off : {"soundoff", "vibrationoff", "musicoff"})
    EXPECT_FALSE(Shown(off)) << off;
  EXPECT_TRUE(vm->isVibrate);
  EXPECT_EQ(Pulses(), 3);  // SoundOn, VibrationOn and MusicOn each tick
  EXPECT_TRUE(Clicked());

  // No scene is built after the restart, so no controller can write the zeros again before they
  // are read.
  RestartEngine();  // the choices are on disk
  for (const char* key : {"Sound", "Music", "vibration"})
    EXPECT_EQ(Settings::GetInt(key, -1), 0);
}

// ---- stored choices applied when the controller starts -----------------------------------

enum class Applied { On, Off, Untouched };

struct StoredCase {
  const char* name;
  // 0 runs the switch's on handler and 1 its off handler; any other number runs neither.
  int sound, vibration, music;  // stored values
  int pulses;
  bool click;
};

// States the rule separately from the controller, so the test derives its expectations from the
// stored number: 0 gives On, 1 gives Off, while -1, 2 and 7 give Untouched.
Applied ApplicationOf(int stored) {
  return stored == 0 ? Applied::On : stored == 1 ? Applied::Off : Applied::Untouched;
}

class StoredChoices : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoices, RunTheHandlerOfEachStoredSwitch) {
  const StoredCase& c = GetParam();
  // The values must be stored before StartScene, since the controller applies them during the
  // first frame.
  Settings::SetInt("Sound", c.sound);
  Settings::SetInt("vibration", c.vibration);
  Settings::SetInt("Music", c.music);
  StartScene();

  struct Switch {
    const char* key;
    int stored;
    const char* on;
    const char* off;
    std::vector<const char*> params;
  };
  const Switch switches[] = {{"Sound", c.sound, "soundon", "soundoff", {"Sound", "SeparateSource"}},
                             {"vibration", c.vibration, "vibrationon", "vibrationoff", {}},
                             {"Music", c.music, "musicon", "musicoff", {"Music"}}};
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    const Applied applied = ApplicationOf(s.stored);
    // Applying a choice stores the same number again, and an unknown number such as 7 is left as
    // it is rather than corrected.
    EXPECT_EQ(Settings::GetInt(s.key), s.stored);
    // All visuals start shown and a handler hides just the opposite one, so an untouched switch
    // still shows both its on and its off visual.
    EXPECT_EQ(Shown(s.on), applied != Applied::Off);
    EXPECT_EQ(Shown(s.off), applied != Applied::On);
    const float expected = applied == Applied::On    ? 0.0f
                           : applied == Applied::Off ? -80.0f
                                                     : kAuthoredDecibels;
    for (const char* param : s.params)
      EXPECT_EQ(Param(param), expected) << param;
  }
  // The flag starts out true, so only a stored 1 clears it and an untouched switch leaves
  // vibration on.
  EXPECT_EQ(vm->isVibrate, c.vibration != 1);
  EXPECT_EQ(Pulses(), c.pulses);
  EXPECT_EQ(Clicked(), c.click);
}

// Pulses depend on the order sound, vibration, music. With 0, 1, 0 SoundOn and VibrationOff tick,
// and MusicOn finds the flag cleared, which makes 2. With 2, 0, 1 sound is skipped and the other
// two tick, again 2. SoundOffAlone has one pulse but no click, because SoundOff is the one switch
// handler that does not click.
INSTANTIATE_TEST_SUITE_P(Cases, StoredChoices,
                         ::testing::Values(StoredCase{"AllOn", 0, 0, 0, 3, true},
                                           // SoundOff ticks, VibrationOff ticks before it clears
                                           // the flag, MusicOff then has no tick.
                                           StoredCase{"AllOff", 1, 1, 1, 2, true},
                                           StoredCase{"OnlyVibrationOff", 0, 1, 0, 2, true},
                                           StoredCase{"SoundOffAlone", 1, 2, 2, 1, false},
                                           StoredCase{"OtherValuesTouchNothing", 2, 2, 2, 0, false},
                                           StoredCase{"NegativeAndLarge", -1, 7, 2, 0, false},
                                           StoredCase{"SoundTwoOthersApplied", 2, 0, 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the handlers -----------------------------------------------------------------------

struct HandlerCase {
  const char* name;
  std::function<void(SettingController&)> handler;
  bool click;
  int pulses;
  const char* key;  // the key the handler stores
  int value;
  const char* shown;
  const char* hidden;
  // Lists only the mixer parameters that change; the test expects the others to stay at the
  // authored level.
  std::vector<std::pair<const char*, float>> params;
};

class Handlers : public SettingsTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(Handlers, ClickTickShowAndStoreAsDescribed) {
  const HandlerCase& c = GetParam();
  Settings::SetInt("Sound", 5);  // nothing applied at start, so every change is the handler's
  Settings::SetInt("Music", 5);
  Settings::SetInt("vibration", 5);
  StartScene();
  // Confirms that a stored 5 ran no handler, so the pulse count below belongs to the handler
  // alone.
  ASSERT_EQ(Pulses(), 0);
  ForgetClick();

  c.handler(*sc);
  EXPECT_EQ(Clicked(), c.click);
  EXPECT_EQ(Pulses(), c.pulses);
  for (const char* key : {"Sound", "Music", "vibration"}) {
    const bool stored = std::string(key) == c.key;
    // The two keys that the handler does not own must still hold 5.
    EXPECT_EQ(Settings::GetInt(key), stored ? c.value : 5) << key;
  }
  for (const auto& [name, ref] : visuals) {
    // Everything was shown at the start, so the opposite visual is the only one that may be hidden
    // now.
    const bool expected = !(c.hidden && name == c.hidden);
    EXPECT_EQ(ref->activeSelf(), expected) << name;
  }
  EXPECT_TRUE(Shown(c.shown));
  std::map<std::string, float> expected = {{"Sound", kAuthoredDecibels},
                                           {"SeparateSource", kAuthoredDecibels},
                                           {"Music", kAuthoredDecibels}};
  // Starts from the authored level for all three parameters and overwrites those the case names,
  // so a handler that touched a foreign parameter is caught.
  for (const auto& [param, value] : c.params)
    expected[param] = value;
  for (const auto& [param, value] : expected)
    EXPECT_EQ(Param(param.c_str()), value) << param;
  EXPECT_TRUE(engine().openedAddresses().empty());
}

// The sound handlers set two parameters because the separate channel has its own mixer group.
// VibrationOnWhileOn gets a pulse because the flag is already true; the next test shows that after
// VibrationOff the same handler gives none.
INSTANTIATE_TEST_SUITE_P(
    Switches, Handlers,
    ::testing::Values(HandlerCase{"SoundOn",
                                  [](SettingController& s) { s.SoundOn(); },
                                  true,
                                  1,
                                  "Sound",
                                  0,
                                  "soundon",
                                  "soundoff",
                                  {{"Sound", 0.0f}, {"SeparateSource", 0.0f}}},
                      HandlerCase{"SoundOffMakesNoClick",
                                  [](SettingController& s) { s.SoundOff(); },
                                  false,
                                  1,
                                  "Sound",
                                  1,
                                  "soundoff",
                                  "soundon",
                                  {{"Sound", -80.0f}, {"SeparateSource", -80.0f}}},
                      HandlerCase{"MusicOn",
                                  [](SettingController& s) { s.MusicOn(); },
                                  true,
                                  1,
                                  "Music",
                                  0,
                                  "musicon",
                                  "musicoff",
                                  {{"Music", 0.0f}}},
                      HandlerCase{"MusicOff",
                                  [](SettingController& s) { s.MusicOff(); },
                                  true,
                                  1,
                                  "Music",
                                  1,
                                  "musicoff",
                                  "musicon",
                                  {{"Music", -80.0f}}},
                      HandlerCase{"VibrationOnWhileOn",
                                  [](SettingController& s) { s.VibrationOn(); },
                                  true,
                                  1,
                                  "vibration",
                                  0,
                                  "vibrationon",
                                  "vibrationoff",
                                  {}},
                      HandlerCase{"VibrationOff",
                                  [](SettingController& s) { s.VibrationOff(); },
                                  true,
                                  1,
                                  "vibration",
                                  1,
                                  "vibrationoff",
                                  "vibrationon",
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, VibrationOffGivesOneLastPulseAndOnGivesNone) {
  StartScene();
  const int start = Pulses();
  // Ticks before it clears the flag, hence one more pulse. VibrationOn below also ticks before it
  // changes the flag, so it is silent, and the first pulse after it comes from the explicit
  // Vibrate.
  sc->VibrationOff();
  EXPECT_EQ(Pulses(), start + 1);
  EXPECT_FALSE(vm->isVibrate);
  vm->Vibrate();
  sc->MusicOn();
  EXPECT_EQ(Pulses(), start + 1);
  sc->VibrationOn();
  EXPECT_EQ(Pulses(), start + 1);
  EXPECT_TRUE(vm->isVibrate);
  vm->Vibrate();
  EXPECT_EQ(Pulses(), start + 2);
  vm->OnOffVibration(false);
  vm->Vibrate();
  EXPECT_EQ(Pulses(), start + 2);
}

TEST_F(SettingsTest, SoundOffMutesEffectsAndTheSeparateChannelButNotTheMusic) {
  Settings::SetInt("Sound", 1);
  StartScene();
  // Three frequencies, one for each source, so a single recording shows which of them can be
  // heard.
  sm->PlayMulti(SineClip(440.0, 1.0));
  sm->PlaySeparate(SineClip(660.0, 1.0), true);
  auto& music = *sm->BackgroundmusicSource;
  music.SetClip(SineClip(1000.0, 1.0));
  sm->PlayBackgroundMusic();

  auto heard = Hear(0.2);
  EXPECT_TRUE(sm->efxSource->isPlaying());  // muted, not stopped
  // -80 dB is a factor of 0.0001, so even a tone of full amplitude falls below this limit.
  EXPECT_LT(Tone(heard, 440.0), 1e-3);
  EXPECT_LT(Tone(heard, 660.0), 1e-3);
  EXPECT_GT(Tone(heard, 1000.0), 0.05);

  // The loudness of the mix: an effect alone is silent, the music alone is heard.
  music.Stop();
  const double effectAlone = Rms(Hear(0.1));
  sm->StopPlaySeparate();
  sm->StopPlaySingle();
  sm->PlayBackgroundMusic();
  const double musicAlone = Rms(Hear(0.1));
  EXPECT_LT(effectAlone, 1e-5);
  EXPECT_GT(musicAlone, 0.05);

  // Must come before PlayMulti: SoundOn plays its click on the effects source and would replace
  // the 440 Hz clip.
  sc->SoundOn();
  sm->PlayMulti(SineClip(440.0, 1.0));
  sm->PlaySeparate(SineClip(660.0, 1.0), true);
  heard = Hear(0.2);
  EXPECT_GT(Tone(heard, 440.0), 0.05);
  EXPECT_GT(Tone(heard, 660.0), 0.05);
  EXPECT_GT(Tone(heard, 1000.0), 0.05);

  // Its click replaces the 440 Hz clip on the effects source, so just the separate channel's 660
  // Hz is checked for still being heard.
  sc->MusicOff();
  heard = Hear(0.2);
  EXPECT_LT(Tone(heard, 1000.0), 1e-3);
  EXPECT_GT(Tone(heard, 660.0), 0.05);
}

// ---- links ------------------------------------------------------------------------------

struct LinkCase {
  const char* name;
  // Receives both components so that one table can cover the controller's links and the privacy
  // button; a case uses one of them.
  std::function<void(SettingController&, Privacy&)> open;
  const char* address;
  bool clickAndTick;
};

class Links : public SettingsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Links, OpenTheirAddresses) {
  const LinkCase& c = GetParam();
  StartScene();
  auto& privacy = engine().CreateGameObject("PrivacyButton").AddComponent<Privacy>();
  // The start has already ticked, so the link is measured against this count.
  const int pulses = Pulses();
  ForgetClick();
  c.open(*sc, privacy);
  // Comparing the whole list also proves that the address is opened once and not twice.
  EXPECT_EQ(engine().openedAddresses(), std::vector<std::string>{c.address});
  EXPECT_EQ(Clicked(), c.clickAndTick);
  EXPECT_EQ(Pulses(), pulses + (c.clickAndTick ? 1 : 0));
}

// Pri opens the same address as privacyPolicy, but with no click and no pulse.
INSTANTIATE_TEST_SUITE_P(
    Cases, Links,
    ::testing::Values(
        LinkCase{"Rate", [](SettingController& s, Privacy&) { s.Rate(); },
                 "https://play.google.com/store/apps/details?id=com.brightpebble.gempaint", true},
        LinkCase{"MoreGames", [](SettingController& s, Privacy&) { s.MoreGames(); },
                 "https://play.google.com/store/apps/developer?id=Bright%20Pebble%20Games", true},
        LinkCase{"PrivacyPolicy", [](SettingController& s, Privacy&) { s.privacyPolicy(); },
                 "https://brightpebble.games/privacy", true},
        LinkCase{"Pri", [](SettingController&, Privacy& p) { p.Pri(); },
                 "https://brightpebble.games/privacy", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, AuthoredAddressesAreEncodedIntoTheQuery) {
  StartScene();
  sc->storeAddress = "https://store.example/";
  // Left as it is, the & would end the id value in the query. It becomes %26, the space %20, the
  // slash %2F, the question mark %3F, and ë its two UTF-8 bytes, %C3%AB.
  sc->developerAccountName = "A&B Games/Zoë?";
  EXPECT_EQ(sc->MoreGamesAddress(),
            "https://store.example/store/apps/developer?id=A%26B%20Games%2FZo%C3%AB%3F");
  // Follows the changed store address but takes its id from the application, not from the
  // developer name.
  EXPECT_EQ(sc->RateAddress(),
            "https://store.example/store/apps/details?id=com.brightpebble.gempaint");
}

TEST_F(SettingsTest, TheHandlersCanBeCalledByName) {
  StartScene();
  sc->Invoke("SoundOff", 0.0f);
  // The call goes through the engine's delayed invocation, so a frame is run before the result is
  // read, even with a delay of zero.
  engine().Step();
  EXPECT_EQ(Settings::GetInt("Sound"), 1);
}

TEST_F(SettingsTest, WithoutSoundOrVibrationManagersTheSwitchesStillStoreAndShow) {
  BuildScene(/*withManagers=*/false);
  engine().Step();
  EXPECT_EQ(sc->audioMixer, nullptr);
  EXPECT_EQ(Settings::GetInt("Sound", -1), 0);
  EXPECT_TRUE(Shown("soundon"));
  EXPECT_FALSE(Shown("soundoff"));
  sc->VibrationOff();
  EXPECT_EQ(Settings::GetInt("vibration"), 1);
  // Counts the handlers run at the start as well: with no vibration manager none of them ticks.
  EXPECT_EQ(Pulses(), 0);
}

// ---- the vibration manager's single instance ---------------------------------------------

TEST_F(AudioTest, TheFirstVibrationManagerSurvivesReloadsAndKeepsItsFlag) {
  // The builder runs on each load, so a reload creates a second manager next to the surviving one.
  engine().AddScene("Main", [](Engine& e) {
    e.CreateGameObject("VibrationManager").AddComponent<VibrationManager>();
  });
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  engine().Step();
  VibrationManager* first = VibrationManager::instance.Get();
  ASSERT_NE(first, nullptr);
  // Not the starting value, so a fresh manager that took over would be exposed by a true flag.
  first->isVibrate = false;
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  // Gives the duplicate time to remove itself before the objects are counted.
  engine().RunFrames(2);
  EXPECT_EQ(VibrationManager::instance.Get(), first);
  EXPECT_FALSE(first->isVibrate);
  EXPECT_EQ(CountRoots("VibrationManager"), 1);
}

}  // namespace
}  // namespace gp::testing
