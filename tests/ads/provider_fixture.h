#pragma once
// A live ads manager whose network provider talks to the test ad network of a fresh
// engine. Tests author the manager, start it, and drive the network.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/admob_ads_provider.h"
#include "ads/ads_manager.h"
#include "platform/ads/test_ad_network.h"
#include "support/engine_fixture.h"

namespace gp::testing {

class ProviderTest : public EngineTest {
 protected:
  using Placements = AdsManager::AdmobAdPlacements;
  using Format = ads::AdFormat;

  void SetUp() override {
    EngineTest::SetUp();
    PrepareNetwork();
  }
  void PrepareNetwork() {
    AdMobAdsProvider::ChangeAppOpenAppShowState(true);  // the class's start value
    network = &ads::TestAdNetwork::Of(engine());
    network->settings().latencySeconds = 0.5;
  }

  // Authors a manager (account, ids, placement; the first open already over unless the
  // test says otherwise), lets `author` change it, and starts it.
  AdsManager& Start(
      Placements placement, const std::function<void(AdsManager&)>& author = [](AdsManager&) {}) {
    GameObject& object = engine().CreateGameObject("AdsManager");
    object.SetActive(false);
    AdsManager& m = object.AddComponent<AdsManager>();
    m.accountName = AdsManager::Account::GooglePlay;
    m.admobAdPlacement = placement;
    m.admobBannerID = "banner-id";
    m.admobRectBannerID = "rect-id";
    m.admobInterstitialID = "interstitial-id";
    m.admobRewardedID = "rewarded-id";
    m.admobAppOpenID = {"app-open-A", "app-open-B", "app-open-C"};
    m.isSceneSwitchedForAppOpen = true;
    author(m);
    object.SetActive(true);
    manager = &m;
    provider = object.GetComponent<AdMobAdsProvider>();
    return m;
  }
  // Initialization and the first loads complete.
  void Settle(double seconds = 1.5) { engine().RunFor(seconds); }

  std::vector<std::string> LoadedIds(Format format) const {
    std::vector<std::string> ids;
    for (const auto& r : network->loadRequests())
      if (r.format == format) ids.push_back(r.adUnitId);
    return ids;
  }
  bool Logged(const std::string& text) const {
    return const_cast<ProviderTest*>(this)->log().Contains(text);
  }
  std::size_t Count(const std::string& text) { return log().Count(text); }
  // The network's close control, then the frame that delivers the close.
  void CloseAd() {
    ASSERT_TRUE(network->CloseFullScreenAd());
    engine().Step();
  }

  ads::TestAdNetwork* network = nullptr;
  AdsManager* manager = nullptr;
  AdMobAdsProvider* provider = nullptr;
};

}  // namespace gp::testing
