/*
 * Checks the committed ad content itself: that the generator script still agrees with the files,
 * and that the splash and main scenes load with the expected values and wiring. The splash test
 * runs the real scene over time through the switch to the next one, while the main scene test only
 * loads the file and inspects its objects. All of them read from the source tree, so editing a
 * scene can break them without any code change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ads/in_game_ad_caller.h"
#include "ads/rewarded_button.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "provider_fixture.h"

namespace gp::testing {
namespace {

const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;

TEST(AdsContentScriptTest, TheScriptMakesTheCommittedSplashSceneAndTemplates) {
  // The quotes keep a source path with spaces in one piece for the shell. The test needs python3
  // on the path, and any exit status other than 0 fails it.
  const std::string command =
      "python3 '" + (kSource / "tools" / "make_ads_content.py").string() + "' --check";
  EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/make_ads_content.py";
}

TEST_F(ProviderTest, TheSplashSceneStartsAdsAndMovesOnToTheMainSceneAfterSixSeconds) {
  engine().AddScene("Splash", [](Engine& e) {
    auto result = LoadObjectFile(e, kSource / "content" / "scenes" / "splash.json", false);
    ASSERT_TRUE(result.Ok()) << result.error;
  });
  // This scene holds just a marker object, whose presence tells whether the switch has happened.
  engine().AddScene("Main", [](Engine& e) { e.CreateGameObject("Main Marker"); });
  engine().LoadScene(0);
  engine().Step();
  ASSERT_TRUE(AdsManager::Instance);
  const AdsManager& m = *AdsManager::Instance;
  EXPECT_EQ(m.accountName, AdsManager::Account::GooglePlay);
  EXPECT_EQ(m.admobAdPlacement, AdsManager::AdmobAdPlacements::AllPlacements);
  EXPECT_EQ(m.splashSceneSwitch, AdsManager::SplashSceneSwitcher::Enable);
  EXPECT_EQ(m.splashSceneSwitchTime, 6);
  EXPECT_EQ(m.userConsent, AdsManager::UserConsent::None);
  EXPECT_EQ(m.admobInterstitialID, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_FALSE(m.admobAppOpenID.empty());
  EXPECT_TRUE(m.consentDialogue);
  EXPECT_FALSE(m.privacyPolicyLink.empty());
  // The two runs straddle the authored six seconds: the marker is missing at about 5.9 s and there
  // at about 6.1 s.
  engine().RunFor(5.9);
  EXPECT_EQ(engine().Find("Main Marker"), nullptr);
  EXPECT_EQ(network->ShownFormat(), Format::AppOpen);  // the first-open show over the splash
  engine().RunFor(0.2);
  EXPECT_NE(engine().Find("Main Marker"), nullptr);
  // The same manager object must outlive the splash scene that created it.
  EXPECT_EQ(AdsManager::Instance.Get(), &m);
  EXPECT_EQ(network->VisibleBanners().size(), 1u);
}

TEST_F(ProviderTest, TheMainSceneCarriesTheCountdownAndTheRewardedTripleStick) {
  auto result = LoadObjectFile(engine(), kSource / "content" / "scenes" / "main.json", true);
  ASSERT_TRUE(result.Ok()) << result.error;
  InGameAdCaller* countdown = nullptr;
  RewardedButton* rewarded = nullptr;
  // The search includes inactive objects and keeps the first match among the roots.
  for (GameObject* root : result.roots) {
    if (!countdown) countdown = root->GetComponentInChildren<InGameAdCaller>(true);
    if (!rewarded) rewarded = root->GetComponentInChildren<RewardedButton>(true);
  }
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->gameObject().name, "InGameAdLoader");
  EXPECT_TRUE(countdown->Count);
  ASSERT_NE(rewarded, nullptr);
  EXPECT_EQ(rewarded->prefName, "TripleStickUnlocked");
  EXPECT_EQ(rewarded->gameObject().transform().parent()->gameObject().name, "StickBtn2");
  // Its notice for an ad that is not ready, hidden until a click needs it.
  FadingNotice* notice = rewarded->notReadyNotice.Get();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->gameObject().activeSelf());
  // Hold and fade together make up the two seconds the notice is on screen.
  EXPECT_FLOAT_EQ(notice->holdSeconds + notice->fadeSeconds, 2.0f);
  const Text* words = notice->gameObject().GetComponentInChildren<Text>(true);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->text, "Ad not ready, try again in a moment");
}

}  // namespace
}  // namespace gp::testing
