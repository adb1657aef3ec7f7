#pragma once
// The ad provider over the mobile ads SDK: the main banner, interstitials, rewarded ads
// and app-open ads with their tiers. It sits on the ads manager's object and reads the
// configuration from AdsManager::Instance at the moment of each operation.
//
// `_isAbleToShowAppOpenAd` keeps app-open ads away right after the game's own full-screen
// ads: every show clears it, and the delayed EnableAppOpenCheck sets it again (never
// under RewardedPlacement).
//
// An interstitial or rewarded ad of ours is on the screen from its show to its close (or
// its failure to open). Meanwhile a reload of its kind does not destroy it but waits for
// the close, and EnableAppOpenCheck waits too and runs one second after the close, so
// that the focus coming back from the ad finds app-open ads still kept away.
#include <cstdint>
#include <memory>

#include "ads/ads_provider.h"
#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace gp {

class AdMobAdsProvider : public Component, public IAdsProvider {
  GP_COMPONENT(AdMobAdsProvider)
 public:
  Transient<ResultCallback> _onCompleteInterstitialAdCallBack;
  Transient<ResultCallback> _onFailedInterstitialAdCallBack;
  Transient<ResultCallback> _onSkippedInterstitialAdCallBack;
  Transient<std::shared_ptr<ads::BannerView>> _bannerView;
  Transient<std::shared_ptr<ads::InterstitialAd>> _interstitialAd;
  Transient<std::shared_ptr<ads::RewardedAd>> _rewardedAd;
  Transient<std::shared_ptr<ads::AppOpenAd>> _appOpenAd;
  bool _showAppOpenOnFirstOpen = false;
  std::int32_t _appOpenTierIndex = 0;
  bool _isBannerLoaded = false;
  static inline bool _isAbleToShowAppOpenAd = true;

  void Operations(OperationList& ops) override;

  // IAdsProvider, in slot order.
  void Initialize() override;
  bool ShowBannerAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                    ResultCallback onFailedCallBack) override;
  bool ShowInterstitialAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                          ResultCallback onFailedCallBack) override;
  bool ShowRewardedAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                      ResultCallback onFailedCallBack) override;
  void LoadBannerAD() override;
  void LoadInterstitialAD() override;
  void LoadRewardedAD() override;
  void LoadAppOpenAD() override;
  bool CheckRewardIsAvailable() override;
  bool CheckInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override { return _isBannerLoaded; }
  void HideBanner() override;
  void ShowHideBanner() override;
  void DestroyBanner() override;

  // App-open ads.
  void ShowAppOpenAD();
  static void ChangeAppOpenAppShowState(bool state) { _isAbleToShowAppOpenAd = state; }
  // Run as a delayed call after full-screen ads: reloads, and re-arms app-open ads.
  void EnableAppOpenCheck();

  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool) override {}

 private:
  void OnInitializationComplete(const ads::InitializationStatus* status);
  void OnInterstitialLoaded(std::shared_ptr<ads::InterstitialAd> ad,
                            std::shared_ptr<ads::LoadAdError> error);
  void OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad,
                        std::shared_ptr<ads::LoadAdError> error);
  void OnAppOpenLoaded(std::shared_ptr<ads::AppOpenAd> ad, std::shared_ptr<ads::LoadAdError> error);
  void RegisterBannerEvents(ads::BannerView& view);
  void RegisterInterstitialEvents(ads::InterstitialAd& ad);
  void RegisterRewardedEvents(ads::RewardedAd& ad);
  void RegisterAppOpenEvents(ads::AppOpenAd& ad);
  void OnInterstitialClosed();
  void OnInterstitialFailedToShow(const ads::AdError& error);
  void ClearInterstitialCallbacks();
  void OnRewardedClosed();
  void OnRewardedFailedToShow(const ads::AdError& error);
  bool FullScreenAdOfOursOnScreen() const { return _interstitialOnScreen || _rewardedOnScreen; }
  // Runs what waited for the ad that has just left the screen: the reloads at once, the
  // re-arming one second later unless `reArmScheduled` (an interstitial's close has it).
  void RunWhatWaited(bool reArmScheduled);

  bool _interstitialOnScreen = false;
  bool _rewardedOnScreen = false;
  bool _interstitialReloadWaits = false;
  bool _rewardedReloadWaits = false;
  bool _appOpenCheckWaits = false;
  Ref<AdMobAdsProvider> Self() { return RefTo(this); }
};

}  // namespace gp
