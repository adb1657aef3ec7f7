/*
 * Drives interstitial and rewarded ads through the provider against a test ad network, from show
 * to close. A test starts the manager, settles so that the first loads finish, shows an ad, runs
 * frames for the network's events, then closes it. Results are read from callbacks, log lines and
 * load counts. Running through the tests is one static flag, which a show clears so that the focus
 * change it causes brings up no app-open ad, and which a delayed EnableAppOpenCheck may set again.
 */
#include <gtest/gtest.h>

#include "provider_fixture.h"

namespace gp::testing {
namespace {

TEST_F(ProviderTest, AnInterstitialShowsTakesFocusAndCompletesOnClose) {
  Start(Placements::AllPlacements);
  Settle();
  std::vector<std::string> results;
  EXPECT_TRUE(
      provider->ShowInterstitialAd([&](const std::string& t) { results.push_back(t); }, {}, {}));
  // The flag is already down before a frame has run, so the show call itself must clear it, ahead
  // of the focus change.
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  EXPECT_TRUE(Logged("Showing Interstitial AD"));
  // One frame is enough for the network to deliver the opened, impression and paid events checked
  // below.
  engine().Step();
  EXPECT_EQ(network->ShownFormat(), Format::Interstitial);
  EXPECT_TRUE(Logged("Interstitial ad full screen content opened."));
  EXPECT_TRUE(Logged("Interstitial ad recorded an impression."));
  EXPECT_TRUE(Logged("Interstitial ad paid 1250 USD."));
  // Opening and being paid do not count as completion; the result callback waits for the close.
  EXPECT_TRUE(results.empty());
  CloseAd();
  EXPECT_EQ(results, (std::vector<std::string>{"Interstitial Shown"}));
  EXPECT_TRUE(Logged("Interstitial ad full screen content closed."));
  // The stored callback is empty after the close, so one show cannot report its result twice.
  EXPECT_FALSE(*provider->_onCompleteInterstitialAdCallBack);
  // The close only schedules the re-arm; the flag comes back later, when the invoke runs.
  EXPECT_TRUE(provider->IsInvoking("EnableAppOpenCheck"));
}

TEST_F(ProviderTest, TwoShowsOnOneInterstitialShowOnceAndLoadAgain) {
  Start(Placements::AllPlacements);
  Settle();
  // The one load made at start is the baseline for the counts below: still 1 while the ad is up, 2
  // once it has closed.
  EXPECT_EQ(network->CountLoads(Format::Interstitial), 1);
  EXPECT_TRUE(provider->ShowInterstitialAd({}, {}, {}));
  bool secondCalled = false;
  // The first show has used up the loaded ad, so this one is refused. Its callback is dropped, not
  // queued, and stays uncalled even when the first ad closes.
  EXPECT_FALSE(
      provider->ShowInterstitialAd([&](const std::string&) { secondCalled = true; }, {}, {}));
  EXPECT_EQ(Count("Showing Interstitial AD"), 1u);
  // The load waits for the shown ad to close rather than destroy it on the screen.
  EXPECT_EQ(network->CountLoads(Format::Interstitial), 1);
  engine().Step();
  EXPECT_EQ(network->ShownFormat(), Format::Interstitial);
  CloseAd();
  EXPECT_EQ(network->CountLoads(Format::Interstitial), 2);
  EXPECT_FALSE(secondCalled);
}

TEST_F(ProviderTest, AnInterstitialThatFailsToOpenReportsFailureAndStaysDisarmed) {
  network->SetShowFails(Format::Interstitial, true);
  Start(Placements::AllPlacements);
  Settle();
  std::string failed;
  // A true result means only that a show was begun. The failure arrives a frame later through the
  // third callback.
  EXPECT_TRUE(provider->ShowInterstitialAd({}, {}, [&](const std::string& t) { failed = t; }));
  engine().Step();
  EXPECT_EQ(failed, "Interstitial Failed To Show");
  EXPECT_TRUE(
      Logged("Interstitial ad failed to open full screen content with error : The ad "
             "could not be shown. (code 1)"));
  // A failed show schedules no re-arm, so the flag that the show cleared stays down.
  EXPECT_FALSE(provider->IsInvoking("EnableAppOpenCheck"));
  EXPECT_FALSE(provider->CheckInterstitialIsAvailable());
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  EXPECT_FALSE(network->FullScreenAdShowing());
}

TEST_F(ProviderTest, UnderRewardedPlacementAClosedInterstitialReloadsOnlyTheRewardedAd) {
  Start(Placements::RewardedPlacement);
  Settle();
  EXPECT_FALSE(provider->ShowInterstitialAd({}, {}, {}));  // none yet: loads one
  // The refused show above asked for a load; it has to finish before the next show can succeed.
  Settle();
  ASSERT_TRUE(provider->ShowInterstitialAd({}, {}, {}));
  engine().Step();
  CloseAd();
  // Both counts are taken after the close, so a difference later on comes from the delayed check
  // and not from the close.
  const int interstitials = network->CountLoads(Format::Interstitial);
  const int rewarded = network->CountLoads(Format::Rewarded);
  engine().RunFor(1.1);
  EXPECT_TRUE(Logged("MY LOG: Activating App Open Check"));
  EXPECT_EQ(network->CountLoads(Format::Interstitial), interstitials);
  EXPECT_EQ(network->CountLoads(Format::Rewarded), rewarded + 1);
  // The check has run, yet under this placement it leaves the flag down: it loads a rewarded ad
  // instead of arming app-open ads.
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
}

// One faulty answer to a load, with the log line the provider must write for it.
struct BadLoadCase {
  ads::AdFormat format;
  ads::LoadOutcome outcome;
  const char* line;
};

TEST_F(ProviderTest, ALoadWithAnErrorOrWithNothingIsAFailure) {
  using F = ads::AdFormat;
  using O = ads::LoadOutcome;
  // Both delivers an ad together with an error, and the error wins: its message is logged and the
  // ad is not kept. Neither delivers nothing at all and gets the "Unexpected error" line. The
  // double space in the last case is part of the logged text.
  const std::vector<BadLoadCase> cases = {
      {F::Interstitial, O::Both,
       "Interstitial ad failed to load an ad with error : No fill. (code 3)"},
      {F::Interstitial, O::Error,
       "Interstitial ad failed to load an ad with error : Network error. (code 0)"},
      {F::Interstitial, O::Neither,
       "Unexpected error: Interstitial load event fired with null ad and null error."},
      {F::Rewarded, O::Both, "Rewarded ad failed to load an ad with error : No fill. (code 3)"},
      {F::Rewarded, O::Neither,
       "Unexpected error: Rewarded load event fired with null ad and null error."},
      {F::AppOpen, O::Both, "App open ad failed to load an ad with error : No fill. (code 3)"},
      {F::AppOpen, O::Neither,
       "Unexpected error: App open ad load event fired with  null ad and null error."},
  };
  for (const auto& c : cases) {
    // The network belongs to the engine, so each case needs a new engine and then a newly prepared
    // network.
    RestartEngine();
    PrepareNetwork();
    // The outcome has to be set before Start, whose loads are the ones under test.
    network->SetLoadOutcome(c.format, c.outcome);
    Start(Placements::AllPlacements);
    Settle();
    EXPECT_TRUE(Logged(c.line)) << c.line;
    // The format test limits each check to the case's own ad; the other two formats may well hold
    // a loaded one.
    EXPECT_FALSE(*provider->_interstitialAd && c.format == F::Interstitial);
    EXPECT_FALSE(*provider->_rewardedAd && c.format == F::Rewarded);
    EXPECT_FALSE(*provider->_appOpenAd && c.format == F::AppOpen);
  }
}

TEST_F(ProviderTest, ARewardedAdPaysThroughOnCompleteAndReArmsTwoSecondsLater) {
  network->settings().rewardSeconds = 5;
  Start(Placements::AllPlacements);
  Settle();
  int rewards = 0;
  std::string text;
  ASSERT_TRUE(manager->CheckRewardIsAvailable());
  manager->ShowRewardAd([&](const std::string& t) {
    ++rewards;
    text = t;
  });
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  // The reward is due 5 s into the show: 4.9 s is just short of it, and 0.2 s more makes 5.1 s.
  engine().RunFor(4.9);
  EXPECT_EQ(rewards, 0);
  engine().RunFor(0.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(text, "Rewarded Completed");
  // The re-arm is scheduled by the reward, while the ad is still open, not by the close.
  EXPECT_TRUE(provider->IsInvoking("EnableAppOpenCheck"));
  engine().RunFor(0.5);
  CloseAd();
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  // The reward fell at about 5 s, so the two-second re-arm is due at about 7 s. The close came at
  // about 5.6 s with the flag still down; 1.6 s more passes 7 s.
  engine().RunFor(1.6);
  EXPECT_TRUE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  EXPECT_EQ(rewards, 1);
}

TEST_F(ProviderTest, ARewardedAdClosedBeforeItsRewardPaysNothingReloadsNothingAndStaysDisarmed) {
  Start(Placements::AllPlacements);
  Settle();
  int rewards = 0;
  ASSERT_TRUE(provider->ShowRewardedAd([&](const std::string&) { ++rewards; }, {}, {}));
  engine().RunFor(2);
  // Counted before the close, so that a reload caused by the close would show up as a difference.
  const auto loads = network->loadRequests().size();
  CloseAd();
  // Five seconds is well past the two-second re-arm delay, so a flag that is still down was not
  // merely waiting.
  engine().RunFor(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(Logged("Rewarded ad full screen content closed."));
  EXPECT_EQ(network->loadRequests().size(), loads);
  EXPECT_FALSE(provider->IsInvoking("EnableAppOpenCheck"));
  EXPECT_FALSE(AdMobAdsProvider::_isAbleToShowAppOpenAd);
  EXPECT_FALSE(network->FullScreenAdShowing());  // the focus return showed no app-open ad
}

TEST_F(ProviderTest, ShowingARewardedAdThatIsNotReadyLogsAndLoads) {
  network->SetLoadOutcome(Format::Rewarded, ads::LoadOutcome::NoFill);
  Start(Placements::AllPlacements);
  Settle();
  log().Clear();
  EXPECT_FALSE(provider->ShowRewardedAd([](const std::string&) {}, {}, {}));
  ASSERT_GE(log().Lines().size(), 1u);
  EXPECT_EQ(log().Lines()[0].text, "Rewarded ad is not ready yet.");
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Error);
  // The first load is the one from Start, which found no fill; the second was requested by the
  // refused show.
  EXPECT_EQ(network->CountLoads(Format::Rewarded), 2);
}

TEST_F(ProviderTest, ARewardedAdThatFailsToOpenOnlyLogs) {
  network->SetShowFails(Format::Rewarded, true);
  Start(Placements::AllPlacements);
  Settle();
  int rewards = 0;
  const auto loads = network->loadRequests().size();
  EXPECT_TRUE(provider->ShowRewardedAd([&](const std::string&) { ++rewards; }, {}, {}));
  // Leaves time for a late reward or reload, neither of which may follow a failed show.
  engine().RunFor(8);
  EXPECT_TRUE(
      Logged("Rewarded ad failed to open full screen content with error : The ad could "
             "not be shown. (code 1)"));
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(network->loadRequests().size(), loads);
}

}  // namespace
}  // namespace gp::testing
