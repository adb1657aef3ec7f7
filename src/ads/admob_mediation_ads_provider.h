/*
 * Fills all fourteen IAdsProvider slots, so the class is concrete and can be attached as a
 * component and held through the interface.
 */
#pragma once
// An ad provider whose every operation is not implemented: each throws
// NotImplementedError at once and has no other effect. The ads manager never creates it.
#include "ads/ads_provider.h"
#include "ads/not_implemented_error.h"
#include "platform/engine.h"

namespace gp {

// AdsManager catches nothing while routing, so an exception thrown here would pass through a call
// such as AdsManager::ShowBanner to the game code that made it.
class AdmobMediationAdsProvider : public Component, public IAdsProvider {
  GP_COMPONENT(AdmobMediationAdsProvider)
 public:
  void Initialize() override { throw NotImplementedError(); }
  // None of the three callbacks is called, not even the one for failure; the exception is the only
  // signal the caller gets.
  bool ShowBannerAd(ResultCallback, ResultCallback, ResultCallback) override {
    throw NotImplementedError();
  }
  bool ShowInterstitialAd(ResultCallback, ResultCallback, ResultCallback) override {
    throw NotImplementedError();
  }
  bool ShowRewardedAd(ResultCallback, ResultCallback, ResultCallback) override {
    throw NotImplementedError();
  }
  void LoadBannerAD() override { throw NotImplementedError(); }
  void LoadInterstitialAD() override { throw NotImplementedError(); }
  void LoadRewardedAD() override { throw NotImplementedError(); }
  void LoadAppOpenAD() override { throw NotImplementedError(); }
  // The availability checks throw as well instead of answering false, so asking first does not
  // avoid the exception.
  bool CheckRewardIsAvailable() override { throw NotImplementedError(); }
  bool CheckInterstitialIsAvailable() override { throw NotImplementedError(); }
  bool CheckBannerIsAvailable() override { throw NotImplementedError(); }
  void HideBanner() override { throw NotImplementedError(); }
  void ShowHideBanner() override { throw NotImplementedError(); }
  void DestroyBanner() override { throw NotImplementedError(); }
};

}  // namespace gp
