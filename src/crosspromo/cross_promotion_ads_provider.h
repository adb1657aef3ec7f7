#pragma once
// Cross-promotion behind the ad provider contract: the cross-promotion banner through the
// contract, the cross-promotion interstitial through ShowInterstitial of its own. Every
// operation forwards to the live CrossPromotionManager, found at the moment of the call;
// without one it throws std::logic_error.
#include <stdexcept>

#include "ads/ads_provider.h"
#include "ads/not_implemented_error.h"
#include "crosspromo/cross_promotion_manager.h"
#include "platform/engine.h"

namespace gp {

class CrossPromotionAdsProvider : public Component, public IAdsProvider {
  GP_COMPONENT(CrossPromotionAdsProvider)
 public:
  bool _isInitialized = false;

  void Initialize() override;
  bool ShowBannerAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                    ResultCallback onFailedCallBack) override;
  bool ShowInterstitialAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                          ResultCallback onFailedCallBack) override;
  bool ShowRewardedAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                      ResultCallback onFailedCallBack) override;
  void LoadBannerAD() override {}
  void LoadInterstitialAD() override {}
  void LoadRewardedAD() override {}
  void LoadAppOpenAD() override {}
  bool CheckRewardIsAvailable() override { return false; }
  bool CheckInterstitialIsAvailable() override;
  bool CheckBannerIsAvailable() override { return false; }
  void HideBanner() override;
  void ShowHideBanner() override;
  void DestroyBanner() override;

  bool IsAdProviderInitialized() const { return _isInitialized; }
  // Shows the cross-promotion interstitial; false (and nothing else) when it is not ready
  // or has no creative to show.
  bool ShowInterstitial(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                        ResultCallback onFailedCallBack);

 private:
  static CrossPromotionManager& Manager();
};

}  // namespace gp
