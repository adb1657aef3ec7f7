#include "crosspromo/cross_promotion_ads_provider.h"

namespace gp {

CrossPromotionManager& CrossPromotionAdsProvider::Manager() {
  CrossPromotionManager* manager = CrossPromotionManager::Instance.Get();
  if (!manager) throw std::logic_error("there is no live CrossPromotionManager");
  return *manager;
}

// The callback is held by the manager; a provider gone by then is not touched.
void CrossPromotionAdsProvider::Initialize() {
  Manager().Initialize([self = Ref<CrossPromotionAdsProvider>(this)] {
    if (CrossPromotionAdsProvider* provider = self.Get()) {
      provider->_isInitialized = true;
      Log::Info("CrossPromotion Initialized...");
    }
  });
}

bool CrossPromotionAdsProvider::ShowBannerAd(ResultCallback, ResultCallback, ResultCallback) {
  Log::Info("Banner");
  Manager().ShowCrossPromotionBannerAD();
  return true;
}

bool CrossPromotionAdsProvider::ShowInterstitialAd(ResultCallback, ResultCallback, ResultCallback) {
  throw NotImplementedError("ShowInterstitialAd is not implemented by cross-promotion");
}

bool CrossPromotionAdsProvider::ShowRewardedAd(ResultCallback, ResultCallback, ResultCallback) {
  return false;
}

bool CrossPromotionAdsProvider::CheckInterstitialIsAvailable() {
  return Manager()._isCrossPromotionInterstitialReady;
}

void CrossPromotionAdsProvider::HideBanner() {
  Manager().HideCrossPromotionBanner();
}

void CrossPromotionAdsProvider::ShowHideBanner() {
  throw NotImplementedError("ShowHideBanner is not implemented by cross-promotion");
}

// Nothing is destroyed: the banner is only hidden.
void CrossPromotionAdsProvider::DestroyBanner() {
  Manager().HideCrossPromotionBanner();
}

bool CrossPromotionAdsProvider::ShowInterstitial(ResultCallback onCompleteCallBack,
                                                 ResultCallback onSkippedCallBack,
                                                 ResultCallback onFailedCallBack) {
  CrossPromotionManager& manager = Manager();
  if (!manager._isCrossPromotionInterstitialReady) return false;
  // A ready list can be empty (every entry passed over): nothing would show, so the call
  // does not report a shown interstitial.
  if (manager.interstitialSprites.empty()) {
    manager.ShowCrossPromotionInterstitialAD({}, {}, {});
    return false;
  }
  manager.ShowCrossPromotionInterstitialAD(
      std::move(onCompleteCallBack), std::move(onSkippedCallBack), std::move(onFailedCallBack));
  return true;
}

GP_REGISTER_COMPONENT(CrossPromotionAdsProvider);

}  // namespace gp
