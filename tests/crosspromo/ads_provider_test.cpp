/*
 * Checks the provider that offers cross-promotion through the general ads contract. Banner calls,
 * the interstitial check and initialization are passed on to the CrossPromotionManager, while
 * rewarded ads and the load calls do nothing. The interstitial is shown through the provider's own
 * ShowInterstitial, since the contract's version throws. Tests fill the manager's fields directly
 * instead of downloading creatives, and the last ones put an AdsManager in front to follow the way
 * back from a closed interstitial to a banner.
 */
#include <gmock/gmock.h>

#include "ads/ads_manager.h"
#include "crosspromo/cross_promotion_ads_provider.h"
#include "crosspromo_fixture.h"

namespace gp::testing {
namespace {

using ::testing::ElementsAre;

class AdsProviderTest : public CrossPromoTest {
 protected:
  void SetUp() override {
    CrossPromoTest::SetUp();
    manager_ = &MakeManager("");
    provider_ = &engine().CreateGameObject("Ads").AddComponent<CrossPromotionAdsProvider>();
    RunFrames(1);
  }
  // Puts the manager in the state of having creatives ready, without a download. Each sprite has
  // its store ID at the same index, so the two lists must keep the same length. The ready flags
  // are separate and do not follow the lists.
  void LoadCreatives() {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(4, 4, Rgba8{9, 9, 9, 255});
    manager_->crossPromotionData = CrossPromotionData{};
    manager_->interstitialStoreID = {"com.example.one"};
    manager_->interstitialSprites = {sprite};
    manager_->bannerStoreID = {"com.example.two"};
    manager_->bannerSprites = {sprite};
    manager_->_isCrossPromotionInterstitialReady = true;
    manager_->_isCrossPromotionBannerReady = true;
  }
  // Calls through the interface, as the ads manager makes them. What the contract does not have,
  // such as ShowInterstitial, is called on provider_ itself.
  IAdsProvider& contract() { return *provider_; }
  void HideBanner() { manager_->HideCrossPromotionBanner(); }

  CrossPromotionManager* manager_ = nullptr;
  CrossPromotionAdsProvider* provider_ = nullptr;
};

// Slots 3 to 8 and 10: nothing happens and the answers are fixed.
TEST_F(AdsProviderTest, TheOperationsWithoutAdsDoNothing) {
  // Creatives are ready, so the answers below cannot be blamed on missing content: the banner
  // check is false even with the banner's ready flag set.
  LoadCreatives();
  int calls = 0;
  // One counter stands in for all three callbacks, so a report of any kind would show.
  ResultCallback count = [&](const std::string&) { ++calls; };
  EXPECT_FALSE(contract().ShowRewardedAd(count, count, count));
  contract().LoadBannerAD();
  contract().LoadInterstitialAD();
  contract().LoadRewardedAD();
  contract().LoadAppOpenAD();
  EXPECT_FALSE(contract().CheckRewardIsAvailable());
  EXPECT_FALSE(contract().CheckBannerIsAvailable());
  // Leaves time for anything that was put off to a later frame.
  RunSeconds(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_FALSE(banner_->gameObject().activeSelf());
  EXPECT_TRUE(log().Texts().empty());
}

TEST_F(AdsProviderTest, ShowBannerAdShowsTheRotatingBannerAndIsAlwaysTrue) {
  int calls = 0;
  ResultCallback count = [&](const std::string&) { ++calls; };
  EXPECT_TRUE(contract().ShowBannerAd(count, count, count));  // not ready yet: nothing shows
  // The line is logged for the request, even when no banner follows.
  EXPECT_THAT(log().Texts(), ElementsAre("Banner"));
  RunSeconds(1);
  EXPECT_FALSE(banner_->gameObject().activeSelf());

  LoadCreatives();
  EXPECT_TRUE(contract().ShowBannerAd(count, count, count));
  // The banner does not have to be there on return from the call, so a moment passes before it is
  // checked.
  RunSeconds(0.2);
  EXPECT_TRUE(banner_->gameObject().activeSelf());
  contract().HideBanner();
  EXPECT_FALSE(banner_->gameObject().activeSelf());
  EXPECT_TRUE(contract().ShowBannerAd(count, count, count));
  RunSeconds(0.2);
  contract().DestroyBanner();  // only hides
  EXPECT_FALSE(banner_->gameObject().activeSelf());
  // Hiding must also cancel the repeated refresh, which could otherwise bring the banner back.
  EXPECT_FALSE(manager_->IsInvoking("RefreshCrossPromotionBannerAD"));
  // The creatives are still there, so the banner can be shown again after DestroyBanner.
  EXPECT_EQ(manager_->bannerSprites.size(), 1u);
  EXPECT_EQ(calls, 0);
}

TEST_F(AdsProviderTest, TheContractsInterstitialAndShowHideAreNotImplemented) {
  LoadCreatives();
  EXPECT_THROW(contract().ShowInterstitialAd({}, {}, {}), NotImplementedError);
  EXPECT_THROW(contract().ShowHideBanner(), NotImplementedError);
  // The interstitial was ready, yet the call threw before it opened the panel.
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(AdsProviderTest, CheckInterstitialIsAvailableReadsTheReadyFlag) {
  EXPECT_FALSE(contract().CheckInterstitialIsAvailable());
  LoadCreatives();
  EXPECT_TRUE(contract().CheckInterstitialIsAvailable());
}

TEST_F(AdsProviderTest, ShowInterstitialShowsTheCrossPromotionInterstitial) {
  std::vector<std::string> complete, other;
  ResultCallback onComplete = [&](const std::string& t) { complete.push_back(t); };
  ResultCallback onOther = [&](const std::string& t) { other.push_back(t); };
  // Nothing is ready, so the call is refused and no callback runs. The lists are checked at the
  // end and cover this call too: complete must hold one entry, from the second call.
  EXPECT_FALSE(provider_->ShowInterstitial(onComplete, onOther, onOther));
  EXPECT_FALSE(panel_->activeSelf());

  LoadCreatives();
  EXPECT_TRUE(provider_->ShowInterstitial(onComplete, onOther, onOther));
  EXPECT_TRUE(panel_->activeSelf());
  manager_->OnCrossPromotionInterstitialADClosed();
  EXPECT_THAT(complete, ElementsAre("Cross-promotion Interstitial"));
  EXPECT_TRUE(other.empty());
}

TEST_F(AdsProviderTest, ShowInterstitialWithNoCreativeReportsNothingShown) {
  LoadCreatives();
  // The ready flag stays true while the lists are empty, so the result must tell whether something
  // was shown and not just repeat the flag.
  manager_->interstitialSprites.clear();
  manager_->interstitialStoreID.clear();
  EXPECT_FALSE(provider_->ShowInterstitial({}, {}, {}));
  EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(AdsProviderTest, InitializeCompletesOnceTheCatalogueIsKnown) {
  // Asked for before any catalogue is there: the request has to wait and complete later.
  contract().Initialize();
  EXPECT_FALSE(provider_->IsAdProviderInitialized());
  // A catalogue without entries is enough; initialization depends on its arrival, not on having
  // creatives.
  ServeCatalogue(CatalogueJson({}, {}));
  manager_->_plistLink = CatalogueUrl();
  manager_->LoadCrossPromotionData();
  // The download takes a number of frames, so the engine runs until the provider reports that it
  // is done.
  ASSERT_TRUE(RunUntil([&] { return provider_->IsAdProviderInitialized(); }));
  EXPECT_EQ(log().Count("CrossPromotion Initialized..."), 1u);
}

TEST_F(AdsProviderTest, WithoutAManagerEveryForwardedOperationFails) {
  // No frame runs after this, so the calls below must already find the manager gone and throw
  // instead of returning false.
  Destroy(manager_->gameObject());
  EXPECT_THROW(contract().Initialize(), std::logic_error);
  EXPECT_THROW(contract().ShowBannerAd({}, {}, {}), std::logic_error);
  EXPECT_THROW(contract().CheckInterstitialIsAvailable(), std::logic_error);
  EXPECT_THROW(contract().HideBanner(), std::logic_error);
  EXPECT_THROW(contract().DestroyBanner(), std::logic_error);
  EXPECT_THROW(provider_->ShowInterstitial({}, {}, {}), std::logic_error);
  // The operations that never reach the manager still answer.
  EXPECT_FALSE(contract().CheckRewardIsAvailable());
  EXPECT_FALSE(contract().ShowRewardedAd({}, {}, {}));
}

// Behind the ads manager: the contract's interstitial fails as not implemented, and leaving
// the cross-promotion interstitial asks the manager for its banner, here the rotating one.
TEST_F(AdsProviderTest, BehindTheAdsManager) {
  auto& ads = engine().CreateGameObject("AdsManager").AddComponent<AdsManager>();
  ads.accountName = AdsManager::Account::GooglePlay;
  *ads._adsProvider = InterfaceRef<IAdsProvider>(*provider_);
  LoadCreatives();
  // The ads manager lets the provider's exception through to its caller.
  EXPECT_THROW(ads.ShowInterstitial(), NotImplementedError);
  EXPECT_FALSE(panel_->activeSelf());

  ASSERT_TRUE(provider_->ShowInterstitial({}, {}, {}));
  EXPECT_FALSE(banner_->gameObject().activeSelf());
  // Closing goes round the whole loop: the manager asks the AdsManager for a banner, that one asks
  // the provider, and the provider comes back to the manager's rotating banner.
  manager_->OnCrossPromotionInterstitialADClosed();
  EXPECT_TRUE(log().Contains("Banner"));
  RunSeconds(0.2);
  EXPECT_TRUE(banner_->gameObject().activeSelf());

  // Hidden first, so that the banner seen after the click can come from the click alone.
  HideBanner();
  ASSERT_TRUE(provider_->ShowInterstitial({}, {}, {}));
  manager_->OnCrossPromotionInterstitialADClicked();
  RunSeconds(0.2);
  EXPECT_TRUE(banner_->gameObject().activeSelf());
  // This is the line that the lookup of the ads manager would have logged on failure.
  EXPECT_FALSE(log().Contains("CrossPromotion: Exception : there is no live AdsManager"));
}

TEST_F(AdsProviderTest, LeavingTheInterstitialWithoutAnAdsManagerLogsTheFailure) {
  LoadCreatives();
  ASSERT_TRUE(provider_->ShowInterstitial({}, {}, {}));
  // With no AdsManager to ask for a banner, the failure is caught and logged, and the panel still
  // closes.
  manager_->OnCrossPromotionInterstitialADClosed();
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_TRUE(log().Contains("CrossPromotion: Exception : there is no live AdsManager"));
}

}  // namespace
}  // namespace gp::testing
