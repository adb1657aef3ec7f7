/*
 * Covers the banner's life in the network provider: automatic or manual first load, moving to
 * another edge, hiding, and a failed load. A new banner becomes visible only after the network's
 * latency, so the tests look both right after a call and again once Settle has run.
 */
#include <gtest/gtest.h>

#include "provider_fixture.h"

namespace gp::testing {
namespace {

TEST_F(ProviderTest, TheAutoBannerLoadsAtItsEdgeAndShowsByItself) {
  // Top differs from the default Bottom, so the position check proves that the authored edge was
  // used.
  Start(Placements::AllPlacements,
        [](AdsManager& m) { m.bannerPlacement = AdsManager::BannerPlacement::Top; });
  Settle();
  EXPECT_TRUE(Logged("Loading banner ad."));
  EXPECT_TRUE(provider->CheckBannerIsAvailable());
  const auto banners = network->VisibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].position, ads::AdPosition::Top);
  EXPECT_EQ(banners[0].size, ads::AdSize::Banner());
  EXPECT_EQ(banners[0].adUnitId, "banner-id");
  EXPECT_TRUE(log().Contains("Banner view recorded an impression."));
}

TEST_F(ProviderTest, ShowBannerAtBottomReplacesATopBanner) {
  Start(Placements::AllPlacements,
        [](AdsManager& m) { m.bannerPlacement = AdsManager::BannerPlacement::Top; });
  Settle();
  manager->ShowBannerAtBottom();
  EXPECT_TRUE(Logged("Banner is destroyed"));
  EXPECT_TRUE(Logged("Banner Ad is not loaded now loading..."));
  EXPECT_FALSE(provider->CheckBannerIsAvailable());
  EXPECT_TRUE(network->VisibleBanners().empty());
  Settle(0.6);
  const auto banners = network->VisibleBanners();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].position, ads::AdPosition::Bottom);
  EXPECT_EQ(network->LiveBannerViews(), 1);
}

// No time passes between hiding and showing again, so the same loaded banner comes back without a
// new load.
TEST_F(ProviderTest, HideAndShowHideBannerAndAShowOfALoadedBanner) {
  Start(Placements::AllPlacements);
  Settle();
  manager->HideBanner();
  EXPECT_TRUE(network->VisibleBanners().empty());
  manager->ShowHideBanner();
  EXPECT_EQ(network->VisibleBanners().size(), 1u);
  log().Clear();
  EXPECT_TRUE(provider->ShowBannerAd({}, {}, {}));
  EXPECT_TRUE(Logged("Showing banner Ad now ...."));
}

TEST_F(ProviderTest, AManualBannerWaitsForTheFirstShow) {
  Start(Placements::AllPlacements,
        [](AdsManager& m) { m.gameBanner = AdsManager::GameBanner::ManualInitialize; });
  Settle();
  EXPECT_TRUE(network->VisibleBanners().empty());
  manager->ShowBanner();
  EXPECT_TRUE(Logged("AdsManager : Loading Banner Ad... AdMobAdsProvider"));
  Settle(0.6);
  EXPECT_EQ(network->VisibleBanners().size(), 1u);
}

TEST_F(ProviderTest, ABannerThatFailedStaysAnEmptyView) {
  network->SetLoadOutcome(Format::Banner, ads::LoadOutcome::NoFill);
  Start(Placements::AllPlacements);
  Settle();
  EXPECT_TRUE(Logged("Banner view failed to load an ad with error : No fill. (code 3)"));
  EXPECT_FALSE(provider->CheckBannerIsAvailable());
  // The call returns true although nothing becomes visible, so its result does not say that a
  // banner is on the screen.
  EXPECT_TRUE(provider->ShowBannerAd({}, {}, {}));
  EXPECT_TRUE(network->VisibleBanners().empty());
}

}  // namespace
}  // namespace gp::testing
