/*
 * Checks what happens between creating the manager and its first ad requests. Starting sets up the
 * ad SDK and initializes it; when initialization completes, the chosen placement decides which
 * formats are loaded and in what order. The tests vary placement, banner mode, account and
 * initialization result, then read the network's recorded calls and load requests. The last one
 * starts a second manager beside a running one.
 */
#include <gtest/gtest.h>

#include "provider_fixture.h"

namespace gp::testing {
namespace {

TEST_F(ProviderTest, InitializeMakesTheThreeSettingsInOrderThenInitializes) {
  Start(Placements::None);
  ASSERT_NE(provider, nullptr);
  // The whole vector is compared, so a setting made after Initialize, or an extra call, fails the
  // test.
  EXPECT_EQ(network->sdkCalls(),
            (std::vector<std::string>{"SetiOSAppPauseOnBackground", "RaiseAdEventsOnMainThread",
                                      "SetRequestConfiguration", "Initialize"}));
  EXPECT_TRUE(network->pauseOnBackground());
  EXPECT_TRUE(network->eventsOnMainThread());
  ASSERT_TRUE(network->requestConfiguration());
  EXPECT_TRUE(network->requestConfiguration()->testDeviceIds.empty());
  EXPECT_EQ(network->requestConfiguration()->tagForChildDirectedTreatment, -1);
  EXPECT_TRUE(Logged("Mobile Ads Initializing."));
  // Initialization finishes in a later frame, so right after Start only the first of the two lines
  // can be there.
  EXPECT_FALSE(Logged("Mobile Ads initialization complete."));
  Settle();
  EXPECT_TRUE(Logged("Mobile Ads initialization complete."));
  EXPECT_TRUE(network->loadRequests().empty());
}

// A start configuration and the load requests it must cause, in order of request.
struct PlacementCase {
  AdsManager::AdmobAdPlacements placement;
  AdsManager::GameBanner banner;
  std::vector<ads::AdFormat> loads;
};

TEST_F(ProviderTest, EachPlacementLoadsItsAdsInOrder) {
  using F = ads::AdFormat;
  using P = AdsManager::AdmobAdPlacements;
  using B = AdsManager::GameBanner;
  // Only AllPlacements with AutoInitialize loads a banner, second in the order. The other two
  // banner modes drop just that entry, and a single placement loads its own format even though the
  // banner is on AutoInitialize.
  const std::vector<PlacementCase> cases = {
      {P::AppOpenPlacement, B::AutoInitialize, {F::AppOpen}},
      {P::RewardedPlacement, B::AutoInitialize, {F::Rewarded}},
      {P::AllPlacements, B::AutoInitialize, {F::Rewarded, F::Banner, F::Interstitial, F::AppOpen}},
      {P::AllPlacements, B::ManualInitialize, {F::Rewarded, F::Interstitial, F::AppOpen}},
      {P::AllPlacements, B::Disable, {F::Rewarded, F::Interstitial, F::AppOpen}},
      {P::None, B::AutoInitialize, {}},
  };
  for (const auto& c : cases) {
    RestartEngine();
    PrepareNetwork();
    Start(c.placement, [&](AdsManager& m) { m.gameBanner = c.banner; });
    Settle(0.6);
    // Collected in request order, so the comparison also catches a swapped or doubled load.
    std::vector<F> formats;
    for (const auto& r : network->loadRequests())
      formats.push_back(r.format);
    EXPECT_EQ(formats, c.loads) << static_cast<int>(c.placement) << "/"
                                << static_cast<int>(c.banner);
  }
}

TEST_F(ProviderTest, AFailedInitializationLoadsNothingButLaterShowsStillLoad) {
  network->settings().initializationFails = true;
  Start(Placements::AllPlacements);
  Settle();
  EXPECT_TRUE(Logged("Mobile Ads initialization failed."));
  EXPECT_TRUE(network->loadRequests().empty());
  // No ad was loaded at start, so this show cannot display one; it requests a load instead, which
  // works despite the failed initialization.
  manager->ShowInterstitial();
  EXPECT_EQ(LoadedIds(Format::Interstitial), (std::vector<std::string>{"interstitial-id"}));
}

TEST_F(ProviderTest, AccountNoneStillStartsTheProviderButRefusesEveryRequest) {
  Start(Placements::AllPlacements,
        [](AdsManager& m) { m.accountName = AdsManager::Account::None; });
  Settle();
  EXPECT_EQ(network->CountLoads(Format::Interstitial), 1);
  // The provider has an ad ready while the manager, asked the same below, says no: the account is
  // checked in the manager, not in the provider.
  EXPECT_TRUE(provider->CheckInterstitialIsAvailable());
  log().Clear();
  EXPECT_FALSE(manager->CheckInterstitialIsAvailable());
  manager->ShowInterstitial();
  manager->ShowRewardAd();
  Settle();
  // One line for each refused call: the availability check, the interstitial show and the reward
  // show.
  EXPECT_EQ(Count("No Account Selected!"), 3u);
  EXPECT_FALSE(network->FullScreenAdShowing());
}

TEST_F(ProviderTest, AnUnknownPlacementIsAnOutOfRangeErrorAndLoadsNothing) {
  Start(static_cast<Placements>(7));
  Settle();
  // The placement is looked at inside an ad event, so the error does not escape to the caller; the
  // network catches it and logs it.
  EXPECT_TRUE(Logged("Exception in an ad event of the test ad network: admobAdPlacement 7"));
  EXPECT_TRUE(network->loadRequests().empty());
}

TEST_F(ProviderTest, ASecondManagerLeavesTheFirstProviderAndItsAdsRunning) {
  Start(Placements::AllPlacements);
  Settle();
  // The second Start overwrites the fixture's manager and provider, so the first pair is kept
  // here.
  AdsManager* first = manager;
  AdMobAdsProvider* firstProvider = provider;
  const auto loads = network->loadRequests().size();
  Start(Placements::AllPlacements);
  // The newcomer gives way: its game object is destroyed and it gets no provider, while Instance
  // stays with the first manager.
  EXPECT_TRUE(manager->gameObject().IsDestroyed());
  EXPECT_EQ(provider, nullptr);
  Settle();
  EXPECT_EQ(AdsManager::Instance.Get(), first);
  EXPECT_EQ(network->loadRequests().size(), loads);
  EXPECT_TRUE(firstProvider->CheckInterstitialIsAvailable());
  // A single banner shows that the second start did not put another on top of it.
  EXPECT_EQ(network->VisibleBanners().size(), 1u);
}

}  // namespace
}  // namespace gp::testing
