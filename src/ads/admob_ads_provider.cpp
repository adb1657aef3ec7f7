/*
 * Drives the AdMob banner, interstitial and rewarded ads with the ids and placements set in
 * AdsManager. Initialize starts the SDK, and its completion handler loads what the chosen
 * placement asks for. A full-screen ad raises its on-screen flag before Show, and its closed or
 * failed handler lowers it. A reload requested in between is only noted, and RunWhatWaited carries
 * it out once the ad is gone. SDK handlers are wrapped so that they do nothing after the provider
 * has died.
 */
#include "ads/admob_ads_provider.h"

#include <stdexcept>
#include <utility>

#include "ads/admob_ads_events.h"
#include "ads/ads_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(AdMobAdsProvider);

using admob_events::Guarded;
using admob_events::Guarded0;
using admob_events::LogCommonEvents;
using admob_events::WithText;
using Placements = AdsManager::AdmobAdPlacements;

namespace {

// Looked up on each call and not stored, so a manager that is gone leads to an exception and not
// to a dangling reference.
AdsManager& Manager() {
  AdsManager* manager = AdsManager::Instance.Get();
  if (!manager) throw std::logic_error("AdMobAdsProvider: no live AdsManager");
  return *manager;
}

}  // namespace

// Invoke finds the method by this name, so the string must match the one passed in
// OnInterstitialClosed, RunWhatWaited and ShowRewardedAd.
void AdMobAdsProvider::Operations(OperationList& ops) {
  ops.Add("EnableAppOpenCheck", [this] { EnableAppOpenCheck(); });
}

// ---- start ---------------------------------------------------------------------------

void AdMobAdsProvider::Initialize() {
  ads::MobileAds::SetiOSAppPauseOnBackground(true);
  // Asked for before Initialize, because the handlers change this object's members without a lock.
  ads::MobileAds::RaiseAdEventsOnMainThread(true);
  ads::MobileAds::SetRequestConfiguration(ads::RequestConfiguration{});
  Log::Info(std::string(ads::MobileAds::ProductName()) + " Initializing.");
  ads::MobileAds::Initialize(
      Guarded(Self(), [](AdMobAdsProvider& p, const ads::InitializationStatus* status) {
        p.OnInitializationComplete(status);
      }));
}

// A null status means failure. Nothing is loaded then, but a later Show call still tries a load of
// its own.
void AdMobAdsProvider::OnInitializationComplete(const ads::InitializationStatus* status) {
  const std::string product = ads::MobileAds::ProductName();
  if (!status) {
    Log::Error(product + " initialization failed.");
    return;
  }
  Log::Info(product + " initialization complete.");
  const AdsManager& manager = Manager();
  // A single placement loads just its own kind. AllPlacements loads the full-screen kinds, and the
  // banner only under AutoInitialize. A number outside the enum throws.
  switch (manager.admobAdPlacement) {
    case Placements::AppOpenPlacement:
      LoadAppOpenAD();
      break;
    case Placements::RewardedPlacement:
      LoadRewardedAD();
      break;
    case Placements::AllPlacements:
      LoadRewardedAD();
      if (manager.gameBanner == AdsManager::GameBanner::AutoInitialize) LoadBannerAD();
      LoadInterstitialAD();
      LoadAppOpenAD();
      break;
    case Placements::None:
      break;
    default:
      throw std::out_of_range("admobAdPlacement " +
                              std::to_string(static_cast<int>(manager.admobAdPlacement)));
  }
}

// ---- banner --------------------------------------------------------------------------

void AdMobAdsProvider::LoadBannerAD() {
  const AdsManager& manager = Manager();
  // The member wraps a shared_ptr: one star gives the pointer, two give the view. The old view is
  // destroyed before its replacement is made, so two banners do not stand on screen together.
  if (*_bannerView) (*_bannerView)->Destroy();
  const auto edge = manager.bannerPlacement == AdsManager::BannerPlacement::Top
                        ? ads::AdPosition::Top
                        : ads::AdPosition::Bottom;
  *_bannerView =
      std::make_shared<ads::BannerView>(manager.admobBannerID, ads::AdSize::Banner(), edge);
  // Handlers go on before LoadAd, so that no event of this load is missed.
  RegisterBannerEvents(**_bannerView);
  Log::Info("Loading banner ad.");
  (*_bannerView)->LoadAd(ads::AdRequest{});
}

void AdMobAdsProvider::RegisterBannerEvents(ads::BannerView& view) {
  // Each handler checks that it belongs to the banner view held now.
  std::weak_ptr<ads::BannerView> mine = *_bannerView;
  // The view itself stores this handler, so capturing a shared_ptr would form a cycle and keep the
  // view alive for good. When the weak pointer has expired, WithText logs the prefix alone.
  view.OnBannerAdLoaded += Guarded0(Self(), [mine](AdMobAdsProvider& p) {
    auto live = mine.lock();
    Log::Info(WithText("Banner view loaded an ad with response : ",
                       live ? live->GetResponseInfo().get() : nullptr));
    p._isBannerLoaded = true;
  });
  view.OnBannerAdLoadFailed +=
      Guarded(Self(), [](AdMobAdsProvider&, const ads::LoadAdError& error) {
        Log::Error("Banner view failed to load an ad with error : " + error.ToString());
      });
  LogCommonEvents(Self(), view, "Banner view");
  view.OnAdFullScreenContentClosed += Guarded0(
      Self(), [](AdMobAdsProvider&) { Log::Info("Banner view full screen content closed."); });
}

// True means that a view exists and was told to show, not that its ad has arrived. Without a view
// it starts a load and returns false. The three callbacks are ignored in both cases.
bool AdMobAdsProvider::ShowBannerAd(ResultCallback, ResultCallback, ResultCallback) {
  if (*_bannerView) {
    Log::Info("Showing banner Ad now ....");
    (*_bannerView)->Show();
    return true;
  }
  Log::Info("Banner Ad is not loaded now loading...");
  LoadBannerAD();
  return false;
}

// The view is kept, so ShowBannerAd or ShowHideBanner can bring it back without a new load.
void AdMobAdsProvider::HideBanner() {
  if (*_bannerView) (*_bannerView)->Hide();
}

// Despite the name it only shows, and unlike ShowBannerAd it does not create a view when there is
// none.
void AdMobAdsProvider::ShowHideBanner() {
  if (*_bannerView) (*_bannerView)->Show();
}

// May be called without a banner. Resetting the pointer makes the next ShowBannerAd take its
// loading path.
void AdMobAdsProvider::DestroyBanner() {
  _isBannerLoaded = false;
  if (*_bannerView) (*_bannerView)->Destroy();
  _bannerView->reset();
  Log::Info("Banner is destroyed");
}

// ---- interstitial --------------------------------------------------------------------

void AdMobAdsProvider::LoadInterstitialAD() {
  // Read first, so that a missing manager throws before any state changes.
  const std::string id = Manager().admobInterstitialID;
  // An ad on screen must not be destroyed under the player, so the request is only remembered.
  // Several requests during one show end in a single reload.
  if (_interstitialOnScreen) {
    _interstitialReloadWaits = true;
    Log::Info("Interstitial ad is on screen; it is reloaded when it closes.");
    return;
  }
  if (*_interstitialAd) (*_interstitialAd)->Destroy();
  Log::Info("Loading interstitial ad.");
  ads::InterstitialAd::Load(
      id, ads::AdRequest{},
      Guarded(Self(), [](AdMobAdsProvider& p, const std::shared_ptr<ads::InterstitialAd>& ad,
                         const std::shared_ptr<ads::LoadAdError>& error) {
        p.OnInterstitialLoaded(ad, error);
      }));
}

// Reached later through the Load callback. Only a non-null ad without an error is stored; the
// other outcomes are logged and not retried here, so the next attempt comes with another load or
// show request.
void AdMobAdsProvider::OnInterstitialLoaded(std::shared_ptr<ads::InterstitialAd> ad,
                                            std::shared_ptr<ads::LoadAdError> error) {
  if (error) {
    Log::Error("Interstitial ad failed to load an ad with error : " + error->ToString());
    return;
  }
  if (!ad) {
    Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
    return;
  }
  Log::Info(WithText("Interstitial ad loaded with response : ", ad->GetResponseInfo().get()));
  *_interstitialAd = std::move(ad);
  RegisterInterstitialEvents(**_interstitialAd);
}

// Handlers belong to one ad object, so each newly loaded ad needs them again. Closed and failed
// are the two ways a show ends, and both must lower the on-screen flag or reloads would wait
// forever.
void AdMobAdsProvider::RegisterInterstitialEvents(ads::InterstitialAd& ad) {
  LogCommonEvents(Self(), ad, "Interstitial ad");
  ad.OnAdFullScreenContentClosed +=
      Guarded0(Self(), [](AdMobAdsProvider& p) { p.OnInterstitialClosed(); });
  ad.OnAdFullScreenContentFailed += Guarded(
      Self(),
      [](AdMobAdsProvider& p, const ads::AdError& error) { p.OnInterstitialFailedToShow(error); });
}

bool AdMobAdsProvider::CheckInterstitialIsAvailable() {
  return *_interstitialAd && (*_interstitialAd)->CanShowAd();
}

// False means that no ad was ready: a load is started and none of the callbacks is kept or called.
// After true, the result arrives through the closed or failed handler.
bool AdMobAdsProvider::ShowInterstitialAd(ResultCallback onCompleteCallBack,
                                          ResultCallback onSkippedCallBack,
                                          ResultCallback onFailedCallBack) {
  if (!CheckInterstitialIsAvailable()) {
    LoadInterstitialAD();
    return false;
  }
  *_onCompleteInterstitialAdCallBack = std::move(onCompleteCallBack);
  *_onSkippedInterstitialAdCallBack = std::move(onSkippedCallBack);
  *_onFailedInterstitialAdCallBack = std::move(onFailedCallBack);
  // Both flags change before Show, so a handler that runs during that call already sees them.
  _isAbleToShowAppOpenAd = false;
  _interstitialOnScreen = true;
  Log::Info("Showing Interstitial AD");
  (*_interstitialAd)->Show();
  return true;
}

void AdMobAdsProvider::OnInterstitialClosed() {
  Log::Info("Interstitial ad full screen content closed.");
  // The callback is copied, then the members are cleared and the flag lowered, all before the
  // call. The callback may itself show another interstitial; clearing afterwards would wipe the
  // callbacks stored for that one.
  const ResultCallback onComplete = *_onCompleteInterstitialAdCallBack;
  ClearInterstitialCallbacks();
  _interstitialOnScreen = false;
  InvokeResult(onComplete, "Interstitial Shown");
  Invoke("EnableAppOpenCheck", 1.0f);
  // The line above has already scheduled the check, so true keeps RunWhatWaited from scheduling it
  // twice.
  RunWhatWaited(true);
}

void AdMobAdsProvider::OnInterstitialFailedToShow(const ads::AdError& error) {
  Log::Error("Interstitial ad failed to open full screen content with error : " + error.ToString());
  const ResultCallback onFailed = *_onFailedInterstitialAdCallBack;
  ClearInterstitialCallbacks();
  _interstitialOnScreen = false;
  InvokeResult(onFailed, "Interstitial Failed To Show");
  // Nothing was scheduled here, so a waiting check is scheduled by RunWhatWaited.
  RunWhatWaited(false);
}

void AdMobAdsProvider::ClearInterstitialCallbacks() {
  *_onCompleteInterstitialAdCallBack = nullptr;
  *_onSkippedInterstitialAdCallBack = nullptr;
  *_onFailedInterstitialAdCallBack = nullptr;
}

// ---- rewarded ------------------------------------------------------------------------

void AdMobAdsProvider::LoadRewardedAD() {
  const std::string id = Manager().admobRewardedID;
  if (_rewardedOnScreen) {
    _rewardedReloadWaits = true;
    Log::Info("Rewarded ad is on screen; it is reloaded when it closes.");
    return;
  }
  // Resetting the pointer makes CheckRewardIsAvailable answer false until the new ad has arrived.
  if (*_rewardedAd) {
    Log::Info("Destroying rewarded ad.");
    (*_rewardedAd)->Destroy();
    _rewardedAd->reset();
  }
  Log::Info("Loading rewarded ad.");
  ads::RewardedAd::Load(
      id, ads::AdRequest{},
      Guarded(Self(), [](AdMobAdsProvider& p, const std::shared_ptr<ads::RewardedAd>& ad,
                         const std::shared_ptr<ads::LoadAdError>& error) {
        p.OnRewardedLoaded(ad, error);
      }));
}

void AdMobAdsProvider::OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad,
                                        std::shared_ptr<ads::LoadAdError> error) {
  if (error) {
    Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
    return;
  }
  if (!ad) {
    Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
    return;
  }
  Log::Info(WithText("Rewarded ad loaded with response : ", ad->GetResponseInfo().get()));
  *_rewardedAd = std::move(ad);
  RegisterRewardedEvents(**_rewardedAd);
}

void AdMobAdsProvider::RegisterRewardedEvents(ads::RewardedAd& ad) {
  LogCommonEvents(Self(), ad, "Rewarded ad");
  ad.OnAdFullScreenContentClosed +=
      Guarded0(Self(), [](AdMobAdsProvider& p) { p.OnRewardedClosed(); });
  ad.OnAdFullScreenContentFailed += Guarded(
      Self(),
      [](AdMobAdsProvider& p, const ads::AdError& error) { p.OnRewardedFailedToShow(error); });
}

// Reports no result to the caller: completion comes from the reward handler given to Show, so
// closing the ad without a reward calls nothing.
void AdMobAdsProvider::OnRewardedClosed() {
  Log::Info("Rewarded ad full screen content closed.");
  _rewardedOnScreen = false;
  RunWhatWaited(false);
}

void AdMobAdsProvider::OnRewardedFailedToShow(const ads::AdError& error) {
  Log::Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
  _rewardedOnScreen = false;
  RunWhatWaited(false);
}

// Called at the end of each show, after the on-screen flag is lowered. Each kind waits for its own
// flag only, while the app open check waits until none of our full-screen ads is up. Wait flags
// are cleared before acting, so a request made during the action is kept for the next round.
void AdMobAdsProvider::RunWhatWaited(bool reArmScheduled) {
  if (_interstitialReloadWaits && !_interstitialOnScreen) {
    _interstitialReloadWaits = false;
    LoadInterstitialAD();
  }
  if (_rewardedReloadWaits && !_rewardedOnScreen) {
    _rewardedReloadWaits = false;
    LoadRewardedAD();
  }
  if (_appOpenCheckWaits && !FullScreenAdOfOursOnScreen()) {
    _appOpenCheckWaits = false;
    if (!reArmScheduled) Invoke("EnableAppOpenCheck", 1.0f);
  }
}

bool AdMobAdsProvider::CheckRewardIsAvailable() {
  return *_rewardedAd && (*_rewardedAd)->CanShowAd();
}

// Only the completion callback is used; the skipped and failed ones are dropped. False means that
// no ad was ready and a load was requested.
bool AdMobAdsProvider::ShowRewardedAd(ResultCallback onCompleteCallBack, ResultCallback,
                                      ResultCallback) {
  if (!CheckRewardIsAvailable()) {
    Log::Error("Rewarded ad is not ready yet.");
    LoadRewardedAD();
    return false;
  }
  _isAbleToShowAppOpenAd = false;
  _rewardedOnScreen = true;
  (*_rewardedAd)
      ->Show(Guarded(Self(), [onComplete = std::move(onCompleteCallBack)](AdMobAdsProvider& p,
                                                                          const ads::Reward&) {
        InvokeResult(onComplete, "Rewarded Completed");
        p.Invoke("EnableAppOpenCheck", 2.0f);
      }));
  return true;
}

}  // namespace gp
