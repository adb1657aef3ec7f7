/*
 * Follows an ads manager from waking to the loading of the main scene. Tests author a manager on
 * an inactive object, activate it, and then advance the engine's clock to see whether the timed
 * splash switch fires. Asking for consent holds that switch back until OnConsentUser accepts with
 * a real account. Further tests cover the constructor's defaults, the single shared Instance, and
 * values read from a scene file.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Helpers that author a manager and the scenes around it. The order in AddScenes matters, since it
// gives Splash build index 0 and Main index 1. "Main Marker" exists only in the main scene, so
// finding it shows that the scene was loaded.
class AdsStartupTest : public EngineTest {
 protected:
  // A splash scene (0) holding whatever the test authors, and a main scene (1).
  void AddScenes(bool withMain = true) {
    engine().AddScene("Splash", [](Engine&) {});
    if (withMain) engine().AddScene("Main", [](Engine& e) { e.CreateGameObject("Main Marker"); });
  }
  // A manager with authored values, awake once `author` has set them.
  AdsManager& MakeManager(const std::function<void(AdsManager&)>& author) {
    GameObject& object = engine().CreateGameObject("AdsManager");
    object.SetActive(false);
    AdsManager& manager = object.AddComponent<AdsManager>();
    manager.accountName = AdsManager::Account::GooglePlay;
    author(manager);
    object.SetActive(true);
    return manager;
  }
  // The template's name matters: the copy made at startup is looked up as "ConsentDialog(Clone)".
  GameObject& MakeDialogTemplate() {
    GameObject& dialog = engine().CreateTemplate("ConsentDialog");
    return dialog;
  }
};

// The manager is built directly, with no engine object around it, so these are the bare
// constructor values. The last two checks pin enum numbers, because scene files store these fields
// as integers and renumbering would change what existing files mean.
TEST_F(AdsStartupTest, TheDefaultsAreTheConstructorsValues) {
  AdsManager fresh;
  EXPECT_EQ(fresh.admobAdPlacement, AdsManager::AdmobAdPlacements::None);
  EXPECT_EQ(fresh.accountName, AdsManager::Account::None);
  EXPECT_EQ(fresh.gameBanner, AdsManager::GameBanner::AutoInitialize);
  EXPECT_EQ(fresh.bannerPlacement, AdsManager::BannerPlacement::Bottom);
  EXPECT_EQ(fresh.splashSceneSwitch, AdsManager::SplashSceneSwitcher::Disable);
  EXPECT_EQ(fresh.splashSceneSwitchTime, 6);
  EXPECT_EQ(fresh.userConsent, AdsManager::UserConsent::None);
  EXPECT_FALSE(fresh.isSceneSwitchedForAppOpen);
  EXPECT_TRUE(fresh.admobAppOpenID.empty());
  EXPECT_EQ(fresh.GetUserCurrentAge(), 0);
  EXPECT_EQ(static_cast<int>(AdsManager::GameBanner::AutoInitialize), 1);
  EXPECT_EQ(static_cast<int>(AdsManager::AdmobAdPlacements::None), 3);
}

TEST_F(AdsStartupTest, TheFirstManagerIsTheInstanceAndSurvivesSceneLoads) {
  AddScenes();
  AdsManager& manager = MakeManager(
      [](AdsManager& m) { m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable; });
  EXPECT_EQ(AdsManager::Instance.Get(), &manager);
  // The default delay is 6 seconds, so 6.5 is enough for the switch to fire and the new scene to
  // come up.
  engine().RunFor(6.5);
  EXPECT_EQ(engine().activeScene().buildIndex, 1);
  EXPECT_NE(engine().Find("Main Marker"), nullptr);
  EXPECT_EQ(AdsManager::Instance.Get(), &manager);
  EXPECT_TRUE(manager.isSceneSwitchedForAppOpen);
}

// The later manager gives way: it destroys its whole object while waking, before any frame runs.
// The extra Step checks that finishing the destruction does not clear or replace Instance.
TEST_F(AdsStartupTest, ASecondManagerDestroysItsOwnObject) {
  AdsManager& first = MakeManager([](AdsManager&) {});
  AdsManager& second = MakeManager([](AdsManager&) {});
  EXPECT_EQ(AdsManager::Instance.Get(), &first);
  EXPECT_TRUE(second.gameObject().IsDestroyed());
  EXPECT_FALSE(first.gameObject().IsDestroyed());
  engine().Step();
  EXPECT_EQ(AdsManager::Instance.Get(), &first);
}

// With a delay of 2, nothing has happened at 1.9 s, and at 2.1 s the flag is set. The marker is
// looked for only after one more Step, which leaves the scene load a frame to take effect.
TEST_F(AdsStartupTest, TheSplashSwitchRunsAfterItsWholeSeconds) {
  AddScenes();
  AdsManager& manager = MakeManager([](AdsManager& m) {
    m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
    m.splashSceneSwitchTime = 2;
  });
  engine().RunFor(1.9);
  EXPECT_EQ(engine().Find("Main Marker"), nullptr);
  EXPECT_FALSE(manager.isSceneSwitchedForAppOpen);
  engine().RunFor(0.2);
  EXPECT_TRUE(manager.isSceneSwitchedForAppOpen);
  engine().Step();
  EXPECT_NE(engine().Find("Main Marker"), nullptr);
}

// The switch is disabled by default. Running 20 s, well past the default 6, shows that it is
// really off and not just late.
TEST_F(AdsStartupTest, ADisabledSwitchStaysAndKeepsTheAuthoredFlag) {
  AddScenes();
  AdsManager& manager = MakeManager([](AdsManager&) {});
  engine().RunFor(20);
  EXPECT_EQ(engine().Find("Main Marker"), nullptr);
  EXPECT_FALSE(manager.isSceneSwitchedForAppOpen);
}

// LoadMainScene is called directly because the switch is off. With no scene at index 1 the manager
// must survive the call, and the flag still turns true.
TEST_F(AdsStartupTest, ASingleSceneBuildLoadsNothingButEndsTheFirstOpen) {
  AddScenes(/*withMain=*/false);
  AdsManager& manager = MakeManager([](AdsManager&) {});
  manager.LoadMainScene();
  engine().Step();
  EXPECT_TRUE(manager.isSceneSwitchedForAppOpen);
  EXPECT_FALSE(AdsManager::Instance->gameObject().IsDestroyed());
}

// The copy appears as soon as the manager wakes, but there is no provider and no pending
// LoadMainScene. Even with the switch enabled, 10 s pass without a scene change.
TEST_F(AdsStartupTest, ShowConsentCopiesTheDialogAndWaits) {
  AddScenes();
  GameObject& dialog = MakeDialogTemplate();
  AdsManager& manager = MakeManager([&](AdsManager& m) {
    m.userConsent = AdsManager::UserConsent::ShowConsent;
    m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
    m.consentDialogue = RefTo(&dialog);
  });
  EXPECT_NE(engine().Find("ConsentDialog(Clone)"), nullptr);
  EXPECT_FALSE(manager._adsProvider->Get());
  engine().RunFor(10);
  EXPECT_EQ(engine().Find("Main Marker"), nullptr);
  EXPECT_FALSE(manager.IsInvoking("LoadMainScene"));
}

// The switch is enabled so that the missing LoadMainScene proves something. The ages include zero
// and a negative one; none of them is stored or logged.
TEST_F(AdsStartupTest, ConsentRefusedChangesNothingWhateverTheAge) {
  AddScenes();
  AdsManager& manager = MakeManager([&](AdsManager& m) {
    m.userConsent = AdsManager::UserConsent::ShowConsent;
    m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
  });
  log().Clear();
  for (int age : {0, 12, -3}) {
    manager.OnConsentUser(false, age);
    EXPECT_EQ(manager.GetUserCurrentAge(), 0);
  }
  EXPECT_TRUE(log().Lines().empty());
  EXPECT_FALSE(manager.IsInvoking("LoadMainScene"));
}

// The authoring lambda overrides the GooglePlay account set by MakeManager. The account is checked
// before anything is kept, so the age of 30 is lost along with the start.
TEST_F(AdsStartupTest, ConsentWithAccountNoneLogsAndNeverStarts) {
  AddScenes();
  AdsManager& manager = MakeManager([&](AdsManager& m) {
    m.accountName = AdsManager::Account::None;
    m.userConsent = AdsManager::UserConsent::ShowConsent;
    m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
  });
  log().Clear();
  manager.OnConsentUser(true, 30);
  EXPECT_EQ(log().Count("No Account Selected!"), 1u);
  EXPECT_EQ(manager.GetUserCurrentAge(), 0);
  engine().RunFor(10);
  EXPECT_EQ(engine().Find("Main Marker"), nullptr);
}

// The countdown begins with consent, not with waking: only after OnConsentUser is LoadMainScene
// pending, and it runs within the next 6.1 s.
TEST_F(AdsStartupTest, ConsentKeepsTheAgeAndStartsAds) {
  AddScenes();
  AdsManager& manager = MakeManager([&](AdsManager& m) {
    m.userConsent = AdsManager::UserConsent::ShowConsent;
    m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
  });
  manager.OnConsentUser(true, 30);
  EXPECT_EQ(manager.GetUserCurrentAge(), 30);
  EXPECT_TRUE(manager.IsInvoking("LoadMainScene"));
  engine().RunFor(6.1);
  EXPECT_NE(engine().Find("Main Marker"), nullptr);
}

// Each authored value differs from the constructor's, so a field that was not read would fail its
// check. Enums are given as numbers: accountName 0 is GooglePlay, admobAdPlacement 2 is
// AllPlacements and bannerPlacement 0 is Top.
TEST_F(AdsStartupTest, AuthoredValuesLoadFromASceneFile) {
  engine().AddScene("Splash", [](Engine& e) {
    auto result = LoadObjectTrees(e, R"({"format": "gempaint-objects", "version": 1, "objects": [
      {"id": 1, "name": "AdsManager", "components": [{"id": 2, "type": "AdsManager", "fields": {
        "accountName": 0, "admobAdPlacement": 2, "bannerPlacement": 0, "splashSceneSwitchTime": 4,
        "admobAppOpenID": ["a", "b"], "privacyPolicyLink": "https://example.org/p"}}]}]})",
                                  false);
    // ASSERT_TRUE leaves only this scene-building lambda, not the test. The check on Instance
    // below is what stops the test before a null manager is dereferenced.
    ASSERT_TRUE(result.Ok()) << result.error;
  });
  engine().LoadScene(0);
  engine().Step();
  ASSERT_TRUE(AdsManager::Instance);
  const AdsManager& m = *AdsManager::Instance;
  EXPECT_EQ(m.accountName, AdsManager::Account::GooglePlay);
  EXPECT_EQ(m.admobAdPlacement, AdsManager::AdmobAdPlacements::AllPlacements);
  EXPECT_EQ(m.bannerPlacement, AdsManager::BannerPlacement::Top);
  EXPECT_EQ(m.splashSceneSwitchTime, 4);
  EXPECT_EQ(m.admobAppOpenID, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.privacyPolicyLink, "https://example.org/p");
}

}  // namespace
}  // namespace gp::testing
