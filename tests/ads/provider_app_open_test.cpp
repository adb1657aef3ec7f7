/*
 * Tests when the network provider loads app-open ads and when it may show them. Ad ids are tried
 * as a list of tiers, with an index that moves on after each result and wraps to zero. A loaded ad
 * shows either at the first open or when focus returns, and the static flag _isAbleToShowAppOpenAd
 * blocks it around the game's other full-screen ads. With the fixture's latency of 0.5 s,
 * initialization ends at 0.5 s and the first load at 1.0 s, and the waits below are built on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "provider_fixture.h"

namespace gp::testing {
namespace {

// The first open is still pending and the splash switch is off by default, so the ad shows as soon
// as it loads, at about 1.0 s. The re-arming is bracketed: still off 1.9 s after the close, on
// again by 2.1 s.
TEST_F(ProviderTest, WithTheSwitchDisabledTheFirstAppOpenAdShowsAtOnce) {
  Start(Placements::AppOpenPlacement, [](AdsManager& m) { m.isSceneSwitchedForAppOpen = false; });
  Settle(1.05);
  EXPECT_TRUE(Logged("Showing App Open AD"));
  EXPECT_TRUE(provider->_showAppOpenOnFirstOpen);
  engine().Step();
  EXPECT_EQ(network->ShownFormat(), Format::AppOpen);
  CloseAd();
  // Closing loads the next tier at once and re-arms two seconds later.
  EXPECT_EQ(LoadedIds(Format::AppOpen), (std::vector<std::string>{"app-open-A", "app-open-B"}));
  engine().RunFor(1.9);
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  engine().RunFor(0.2);
  EXPECT_TRUE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  // At most one first-open show: the next load shows nothing by itself.
  engine().RunFor(2);
  EXPECT_EQ(Count("Showing App Open AD"), 1u);
}

// The splash switch fires at its default 6 s, between the end of initialization at 4 s and the
// ad's arrival at 8 s. The first open is over by then, so the ad is kept until focus is lost and
// regained.
TEST_F(ProviderTest, AnAppOpenAdLoadedAfterTheSplashSwitchWaitsForAFocusReturn) {
  engine().AddScene("Splash", [](Engine&) {});
  engine().AddScene("Main", [](Engine&) {});
  network->settings().latencySeconds = 4;  // initialization 4 s, the ad 8 s
  Start(Placements::AppOpenPlacement, [](AdsManager& m) {
    m.isSceneSwitchedForAppOpen = false;
    m.splashSceneSwitch = AdsManager::SplashSceneSwitcher::Enable;
  });
  engine().RunFor(9);
  EXPECT_TRUE(manager->isSceneSwitchedForAppOpen);
  EXPECT_TRUE(*provider->_appOpenAd);
  EXPECT_FALSE(network->FullScreenAdShowing());
  engine().NotifyFocus(false);
  engine().NotifyFocus(true);
  EXPECT_TRUE(Logged("Showing App Open AD"));
}

TEST_F(ProviderTest, ThreeFailingTiersMakeExactlyThreeRequestsAndEndAtTierZero) {
  network->SetLoadOutcome(Format::AppOpen, ads::LoadOutcome::NoFill);
  Start(Placements::AppOpenPlacement);
  // Initialization and three failed loads take about 2 s. The remaining 3 s would expose a fourth
  // request if the wrap to tier zero started another round.
  Settle(5);
  EXPECT_EQ(LoadedIds(Format::AppOpen),
            (std::vector<std::string>{"app-open-A", "app-open-B", "app-open-C"}));
  EXPECT_EQ(provider->_appOpenTierIndex, 0);
  EXPECT_EQ(Count("App open ad failed to load an ad with error : No fill. (code 3)"), 3u);
}

// Tier A fails at 1.0 s and B loads at 1.5 s, leaving the index at 2. A success therefore advances
// the index just as a failure does, and the next load starts from C.
TEST_F(ProviderTest, TheTierIndexMovesOnAfterASuccessAndWraps) {
  network->SetLoadOutcome("app-open-A", ads::LoadOutcome::NoFill);
  Start(Placements::AppOpenPlacement);
  Settle(1.6);
  EXPECT_EQ(LoadedIds(Format::AppOpen), (std::vector<std::string>{"app-open-A", "app-open-B"}));
  EXPECT_EQ(provider->_appOpenTierIndex, 2);
  network->ClearLoadOutcomes();
  provider->LoadAppOpenAD();  // tier C succeeds and wraps the index
  Settle(0.6);
  EXPECT_EQ(network->loadRequests().back().adUnitId, "app-open-C");
  EXPECT_EQ(provider->_appOpenTierIndex, 0);
}

// The loading line is still logged, but no request follows and the index stays at 0.
TEST_F(ProviderTest, AnEmptyTierListRequestsNothing) {
  Start(Placements::AppOpenPlacement, [](AdsManager& m) { m.admobAppOpenID.clear(); });
  Settle();
  EXPECT_TRUE(Logged("Loading app open ad."));
  EXPECT_EQ(network->CountLoads(Format::AppOpen), 0);
  EXPECT_EQ(provider->_appOpenTierIndex, 0);
}

// Closing the interstitial brings focus back, which would normally show the loaded app-open ad.
// The flag is still off at that moment and comes back one second after the close, so only a later
// focus return shows the ad.
TEST_F(ProviderTest, ReturningFromTheGamesOwnInterstitialShowsNoAppOpenAd) {
  Start(Placements::AllPlacements);
  Settle();
  ASSERT_TRUE(*provider->_appOpenAd);
  manager->ShowInterstitial();
  engine().Step();
  ASSERT_EQ(network->ShownFormat(), Format::Interstitial);
  CloseAd();  // closes, and focus comes back
  EXPECT_FALSE(network->FullScreenAdShowing());
  EXPECT_EQ(Count("Showing App Open AD"), 0u);
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  engine().RunFor(1.05);
  EXPECT_TRUE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  // A later return from outside the game does show one.
  engine().NotifyFocus(false);
  engine().NotifyFocus(true);
  EXPECT_EQ(Count("Showing App Open AD"), 1u);
}

// The return from a rewarded ad kept open past its re-arming is treated as the return from
// an interstitial: no app-open ad at the close, re-armed one second later.
TEST_F(ProviderTest, ARewardedAdOpenPastItsReArmingShowsNoAppOpenAdAtItsClose) {
  // The reward falls at 3 s and the flag is checked at 5.6 s, past the two-second re-arming that
  // follows the reward. It must still be off, because the rewarded ad is on the screen.
  network->settings().rewardSeconds = 3;
  Start(Placements::AllPlacements);
  Settle();
  ASSERT_TRUE(*provider->_appOpenAd);
  manager->ShowRewardAd([](const std::string&) {});
  engine().RunFor(3.1);  // reward earned
  engine().RunFor(2.5);  // more than 2 s after it
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  CloseAd();  // closes, and focus comes back
  EXPECT_FALSE(network->FullScreenAdShowing());
  EXPECT_EQ(Count("Showing App Open AD"), 0u);
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  engine().RunFor(1.05);
  EXPECT_TRUE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  engine().NotifyFocus(false);
  engine().NotifyFocus(true);
  EXPECT_EQ(Count("Showing App Open AD"), 1u);
}

// While the game's own interstitial or rewarded ad is up, a reload of its kind and the
// delayed re-arming leave it on the screen and wait for its close.
TEST_F(ProviderTest, AnAdOnTheScreenOutlastsReloadsAndReArmingThatWaitForItsClose) {
  // One row of the table: the ad to show, what happens while it is up, and whether that action
  // queues a re-arming. `reArms` feeds the last expectation of the loop.
  struct Case {
    const char* what;
    Format format;
    std::function<void(AdMobAdsProvider&)> meanwhile;
    bool reArms;
  };
  // Queues the provider's own re-arming by its method name, due after 0.5 s, so it falls inside
  // the one second run while the ad is up.
  const auto reArm = [](AdMobAdsProvider& p) { p.Invoke("EnableAppOpenCheck", 0.5f); };
  const std::vector<Case> cases = {
      {"re-arming over an interstitial", Format::Interstitial, reArm, true},
      {"reload under an interstitial", Format::Interstitial,
       [](AdMobAdsProvider& p) { p.LoadInterstitialAD(); }, false},
      {"re-arming over a rewarded ad", Format::Rewarded, reArm, true},
      {"reload under a rewarded ad", Format::Rewarded,
       [](AdMobAdsProvider& p) { p.LoadRewardedAD(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh engine. PrepareNetwork must follow, since it fetches the new engine's
    // network, sets the latency again and resets the static flag, which outlives the engine. Start
    // then replaces the manager and provider pointers.
    RestartEngine();
    PrepareNetwork();
    Start(Placements::AllPlacements);
    Settle();
    ASSERT_TRUE(*provider->_appOpenAd);
    // This shared pointer keeps the ad object readable even if the provider drops or replaces its
    // own, so `destroyed` can be checked either way.
    std::shared_ptr<ads::FullScreenAd> shown;
    if (c.format == Format::Interstitial) {
      shown = *provider->_interstitialAd;
      ASSERT_TRUE(provider->ShowInterstitialAd({}, {}, {}));
    } else {
      shown = *provider->_rewardedAd;
      ASSERT_TRUE(provider->ShowRewardedAd([](const std::string&) {}, {}, {}));
    }
    engine().Step();
    ASSERT_EQ(network->ShownFormat(), c.format);
    // Baseline for two checks: the count must not move while the ad is up, and must have grown
    // after the close, when the waiting reload goes out.
    const int loads = network->CountLoads(c.format);
    c.meanwhile(*provider);
    engine().RunFor(1);
    EXPECT_FALSE(shown->state().destroyed);
    EXPECT_EQ(network->ShownFormat(), c.format);
    EXPECT_EQ(network->CountLoads(c.format), loads);
    EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
    CloseAd();  // closes, and focus comes back
    EXPECT_EQ(Count("Showing App Open AD"), 0u);
    EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
    engine().RunFor(1.1);
    EXPECT_GT(network->CountLoads(c.format), loads);
    // An interstitial re-arms by its own close, and a rewarded ad here only if the row queued it.
    // So the flag is expected off in just one row, the reload under a rewarded ad.
    EXPECT_EQ(AdMobAdsProvider::_isAbleToShowAppOpenAd,
              c.reArms || c.format == Format::Interstitial);
  }
}

// Neither placement loads an app-open ad at startup, so the single load counted comes from the
// focus gain. The log is cleared first so that the message must come from it too.
TEST_F(ProviderTest, AFocusGainWithNothingLoadedLoadsAndSaysSo) {
  for (auto placement : {Placements::None, Placements::RewardedPlacement}) {
    RestartEngine();
    PrepareNetwork();
    Start(placement);
    Settle();
    log().Clear();
    engine().NotifyFocus(true);
    EXPECT_TRUE(Logged("App open ad is not ready yet."));
    EXPECT_EQ(network->CountLoads(Format::AppOpen), 1);
  }
}

// The engine and the ad library each have a ScreenOrientation type, and the provider translates
// between them. Placement None keeps startup from loading ads, and the last request is read
// straight after the call, so it is the one just made.
TEST_F(ProviderTest, UprightPortraitAsksForPortraitEveryOtherOrientationForLandscapeLeft) {
  const std::vector<std::pair<ScreenOrientation, ads::ScreenOrientation>> cases = {
      {ScreenOrientation::Portrait, ads::ScreenOrientation::Portrait},
      {ScreenOrientation::PortraitUpsideDown, ads::ScreenOrientation::LandscapeLeft},
      {ScreenOrientation::Landscape, ads::ScreenOrientation::LandscapeLeft},
  };
  Start(Placements::None);
  Settle();
  for (const auto& [screen, asked] : cases) {
    engine().SetReportedOrientation(screen);
    provider->LoadAppOpenAD();
    EXPECT_EQ(network->loadRequests().back().orientation, asked);
  }
}

// The flag is static, so no manager or provider is started. The test ends with it on, the value
// the class starts with.
TEST_F(ProviderTest, ChangeAppOpenAppShowStateSetsTheSharedFlag) {
  AdMobAdsProvider::ChangeAppOpenAppShowState(false);
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  AdMobAdsProvider::ChangeAppOpenAppShowState(true);
  EXPECT_TRUE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
}

}  // namespace
}  // namespace gp::testing
