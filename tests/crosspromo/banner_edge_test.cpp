// The network's banner and the cross-promotion banner take the same edge: the player sees
// one whole banner at a time.
#include <gtest/gtest.h>

#include "ads/admob_ads_provider.h"
#include "ads/ads_manager.h"
#include "crosspromo_fixture.h"
#include "platform/ads/test_ad_network.h"

namespace gp::testing {
namespace {

// Sets up both kinds of banner in one engine. The network's banner is loaded and showing before
// the cross-promotion manager is made, so each test starts with the network's banner on the edge
// and the other one ready but hidden.
class BannerEdgeTest : public CrossPromoTest {
 protected:
  void SetUp() override {
    CrossPromoTest::SetUp();
    AdMobAdsProvider::ChangeAppOpenAppShowState(true);
    network_ = &ads::TestAdNetwork::Of(engine());
    network_->settings().latencySeconds = 0.5;
    GameObject& object = engine().CreateGameObject("AdsManager");
    // Kept inactive while its fields are filled, so that the ads manager starts with its IDs and
    // placement in place when the object is switched on.
    object.SetActive(false);
    AdsManager& ads = object.AddComponent<AdsManager>();
    ads.accountName = AdsManager::Account::GooglePlay;
    ads.admobAdPlacement = AdsManager::AdmobAdPlacements::AllPlacements;
    ads.admobBannerID = "banner-id";
    ads.admobRectBannerID = "rect-id";
    ads.admobInterstitialID = "interstitial-id";
    ads.admobRewardedID = "rewarded-id";
    ads.admobAppOpenID = {"app-open-A", "app-open-B", "app-open-C"};
    ads.isSceneSwitchedForAppOpen = true;
    object.SetActive(true);
    ads_ = &ads;
    // Three times the network's delay of 0.5 seconds, enough for the first banner to load.
    engine().RunFor(1.5);

    CrossPromotionManager& m = MakeManager("");
    m.crossPromotionData = CrossPromotionData{};
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(8, 2, Rgba8{9, 9, 9, 255});
    m.interstitialStoreID = {"com.example.one"};
    m.interstitialSprites = {sprite};
    m.bannerStoreID = {"com.example.two"};
    m.bannerSprites = {sprite};
    m._isCrossPromotionInterstitialReady = true;
    m._isCrossPromotionBannerReady = true;
    RunFrames(1);
  }
  std::size_t NetworkBanners() const { return network_->VisibleBanners().size(); }
  // Asks for the state in the hierarchy, so a banner under a hidden parent does not count as
  // showing.
  bool PromotionBanner() const { return banner_->gameObject().activeInHierarchy(); }

  ads::TestAdNetwork* network_ = nullptr;
  AdsManager* ads_ = nullptr;
};

TEST_F(BannerEdgeTest, OnlyOneBannerShowsAtATime) {
  ASSERT_EQ(NetworkBanners(), 1u);
  manager().ShowCrossPromotionBannerAD();
  RunSeconds(0.2);
  EXPECT_TRUE(PromotionBanner());
  EXPECT_EQ(NetworkBanners(), 0u);
  // The network's banner asked for while the cross-promotion banner shows stays hidden.
  ads_->ShowBanner();
  RunFrames(1);
  EXPECT_EQ(NetworkBanners(), 0u);
  // Far longer than the network's delay, so a banner that loads late would be noticed here.
  RunSeconds(10);
  EXPECT_TRUE(PromotionBanner());
  EXPECT_EQ(NetworkBanners(), 0u);
  // Hiding the cross-promotion banner gives the network's banner back.
  manager().HideCrossPromotionBanner();
  EXPECT_FALSE(PromotionBanner());
  // No frame runs between hiding and this check: the network's banner is back at once.
  EXPECT_EQ(NetworkBanners(), 1u);
}

TEST_F(BannerEdgeTest, TheInterstitialCoversBothAndLeavesTheNetworksBanner) {
  manager().ShowCrossPromotionBannerAD();
  RunSeconds(0.2);
  manager().ShowCrossPromotionInterstitialAD({}, {}, {});
  EXPECT_FALSE(PromotionBanner());
  EXPECT_EQ(NetworkBanners(), 0u);
  // Closing asks the AdsManager for its banner. Its provider here is the network, so the network's
  // banner returns and the cross-promotion one, though it was showing before, does not.
  manager().OnCrossPromotionInterstitialADClosed();
  RunFrames(2);
  EXPECT_FALSE(PromotionBanner());
  EXPECT_EQ(NetworkBanners(), 1u);
}

}  // namespace
}  // namespace gp::testing
