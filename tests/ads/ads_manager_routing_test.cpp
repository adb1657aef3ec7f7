/*
 * Checks how an ads manager forwards its public operations to the provider in its slot, and what
 * it does when it has to refuse. One table pairs each operation with the provider calls it should
 * cause, and three tests run that table: with a provider, with the account set to None, and with
 * an empty slot. Other tests look at returned answers, log text, banner placement, callbacks and a
 * destroyed provider. The recording provider notes its calls in `calls`, so the table tests clear
 * that list or the log before each operation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "recording_provider.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// A manager whose provider is the recording one, as if InitializeAds had run.
class AdsRoutingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& object = engine().CreateGameObject("Ads");
    // The object stays inactive while the fields are set, because activation wakes the manager and
    // it starts up from these values.
    object.SetActive(false);
    manager = &object.AddComponent<AdsManager>();
    manager->accountName = AdsManager::Account::GooglePlay;
    manager->userConsent = AdsManager::UserConsent::ShowConsent;  // no provider at start
    object.SetActive(true);
    provider = &object.AddComponent<RecordingProvider>();
    *manager->_adsProvider = InterfaceRef<IAdsProvider>(*provider);
    // Startup output is dropped so that a test counts only the lines its own calls produce.
    log().Clear();
  }
  AdsManager* manager = nullptr;
  RecordingProvider* provider = nullptr;
};

// `reaches` does two jobs: it lists the provider calls expected, in order, and its length is the
// number of refusals expected when the manager cannot forward the operation.
struct RoutedCase {
  const char* name;
  std::function<void(AdsManager&)> call;
  std::vector<std::string> reaches;
};

// Built once on first use and shared by the tests. The lambdas take the manager as a parameter, so
// the table holds nothing from a fixture that has already been torn down.
const std::vector<RoutedCase>& RoutedCases() {
  static const std::vector<RoutedCase> cases = {
      {"ShowInterstitial", [](AdsManager& m) { m.ShowInterstitial(); }, {"ShowInterstitialAd"}},
      {"ShowBanner", [](AdsManager& m) { m.ShowBanner(); }, {"ShowBannerAd"}},
      {"ShowRewardAd", [](AdsManager& m) { m.ShowRewardAd(); }, {"ShowRewardedAd"}},
      {"CheckInterstitialIsAvailable",
       [](AdsManager& m) { m.CheckInterstitialIsAvailable(); },
       {"CheckInterstitialIsAvailable"}},
      {"CheckRewardIsAvailable",
       [](AdsManager& m) { m.CheckRewardIsAvailable(); },
       {"CheckRewardIsAvailable"}},
      {"DestroyBanner", [](AdsManager& m) { m.DestroyBanner(); }, {"DestroyBanner"}},
      {"HideBanner", [](AdsManager& m) { m.HideBanner(); }, {"HideBanner"}},
      {"ShowHideBanner", [](AdsManager& m) { m.ShowHideBanner(); }, {"ShowHideBanner"}},
      {"ShowBannerAtTop",
       [](AdsManager& m) { m.ShowBannerAtTop(); },
       {"DestroyBanner", "ShowBannerAd"}},
      {"ShowBannerAtBottom",
       [](AdsManager& m) { m.ShowBannerAtBottom(); },
       {"DestroyBanner", "ShowBannerAd"}},
  };
  return cases;
}

// Comparing the whole vector catches missing, extra and swapped calls: ShowBannerAtTop must give
// DestroyBanner and then ShowBannerAd.
TEST_F(AdsRoutingTest, EveryOperationReachesItsContractSlot) {
  for (const auto& c : RoutedCases()) {
    provider->calls.clear();
    c.call(*manager);
    EXPECT_EQ(provider->calls, c.reaches) << c.name;
  }
  EXPECT_EQ(log().Count("No Account Selected!"), 0u);
}

TEST_F(AdsRoutingTest, AccountNoneRefusesEveryOperationWithOneLineEach) {
  manager->accountName = AdsManager::Account::None;
  for (const auto& c : RoutedCases()) {
    log().Clear();
    c.call(*manager);
    // The banner edge operations run the guarded destroy and show: two refusals.
    const bool twoCalls = c.reaches.size() == 2;
    EXPECT_EQ(log().Count("No Account Selected!"), twoCalls ? 2u : 1u) << c.name;
    // The total must equal the refusal count, so an operation may log nothing besides its
    // refusals.
    EXPECT_EQ(log().Lines().size(), twoCalls ? 2u : 1u) << c.name;
  }
  EXPECT_TRUE(provider->calls.empty());
  // A refused check answers false even though no provider was asked. It also logs, which is why
  // the last line read below is still a refusal.
  EXPECT_FALSE(manager->CheckInterstitialIsAvailable());
  EXPECT_FALSE(manager->CheckRewardIsAvailable());
  ASSERT_FALSE(log().Lines().empty());
  EXPECT_EQ(log().Lines().back().level, LogLevel::Error);
}

TEST_F(AdsRoutingTest, BeforeAdsStartEveryOperationLogsOneLineAndDoesNothing) {
  *manager->_adsProvider = InterfaceRef<IAdsProvider>();
  for (const auto& c : RoutedCases()) {
    log().Clear();
    c.call(*manager);
    const std::size_t calls = c.reaches.size();
    EXPECT_EQ(log().Lines().size(), calls) << c.name;
    EXPECT_EQ(log().Count("AdsManager : ads are not initialized yet; the request is dropped"),
              calls)
        << c.name;
  }
  EXPECT_TRUE(provider->calls.empty());
  EXPECT_FALSE(manager->CheckInterstitialIsAvailable());
  EXPECT_FALSE(manager->CheckRewardIsAvailable());
}

// The two answers differ in each round, so crossed checks would fail, and the second round flips
// both, so a fixed answer would fail too.
TEST_F(AdsRoutingTest, ChecksReturnTheProvidersAnswer) {
  provider->interstitialAvailable = false;
  provider->rewardAvailable = true;
  EXPECT_FALSE(manager->CheckInterstitialIsAvailable());
  EXPECT_TRUE(manager->CheckRewardIsAvailable());
  provider->interstitialAvailable = true;
  provider->rewardAvailable = false;
  EXPECT_TRUE(manager->CheckInterstitialIsAvailable());
  EXPECT_FALSE(manager->CheckRewardIsAvailable());
}

TEST_F(AdsRoutingTest, ShowBannerNamesTheProviderAndDestroyBannerSaysSo) {
  manager->ShowBanner();
  EXPECT_TRUE(log().Contains("AdsManager : Loading Banner Ad... RecordingProvider"));
  manager->DestroyBanner();
  EXPECT_TRUE(log().Contains("Destroy Banner"));
}

// Each call asks for the edge opposite to the current one, so each expectation proves a change.
// The last two run with the account None: the placement is written although the show is refused.
TEST_F(AdsRoutingTest, BannerEdgeOperationsMoveThePlacementEvenWhenRefused) {
  manager->ShowBannerAtTop();
  EXPECT_EQ(manager->bannerPlacement, AdsManager::BannerPlacement::Top);
  manager->accountName = AdsManager::Account::None;
  manager->ShowBannerAtBottom();
  EXPECT_EQ(manager->bannerPlacement, AdsManager::BannerPlacement::Bottom);
  manager->ShowBannerAtTop();
  EXPECT_EQ(manager->bannerPlacement, AdsManager::BannerPlacement::Top);
}

TEST_F(AdsRoutingTest, ThePlacementIdChangesNothing) {
  for (const std::string id : {"", "DefaultInterstitial", "x y z"}) {
    provider->calls.clear();
    manager->ShowInterstitial({}, {}, {}, id);
    manager->ShowRewardAd({}, {}, {}, id);
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"ShowInterstitialAd", "ShowRewardedAd"}));
  }
}

// The provider keeps the callback it was given, and the test plays the network by calling it.
// `got` is captured by reference, which is fine because the call happens before the test ends.
TEST_F(AdsRoutingTest, TheCallbacksGoThroughToTheProvider) {
  std::string got;
  manager->ShowRewardAd([&](const std::string& text) { got = text; });
  ASSERT_TRUE(provider->lastOnComplete);
  provider->lastOnComplete("Rewarded Completed");
  EXPECT_EQ(got, "Rewarded Completed");
}

// The manager's slot still refers to the provider here. No frame runs after Destroy, so the
// reference must count as empty from the moment of destruction.
TEST_F(AdsRoutingTest, ADestroyedProviderCountsAsNotStarted) {
  Destroy(*provider);
  log().Clear();
  manager->ShowInterstitial();
  EXPECT_EQ(log().Count("AdsManager : ads are not initialized yet; the request is dropped"), 1u);
}

}  // namespace
}  // namespace gp::testing
