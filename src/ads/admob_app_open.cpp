// App-open ads of the network provider: tiered loads, the first-open show, focus
// returns and the delayed re-arming after full-screen ads.
#include <stdexcept>
#include <utility>

#include "ads/admob_ads_events.h"
#include "ads/admob_ads_provider.h"
#include "ads/ads_manager.h"

namespace gp {

using admob_events::Guarded;
using admob_events::Guarded0;
using admob_events::LogCommonEvents;
using admob_events::WithText;

namespace {

// Looks the manager up on each call instead of keeping it, and turns a missing one into an
// exception, so callers use the reference without a null check.
AdsManager& Manager() {
  AdsManager* manager = AdsManager::Instance.Get();
  if (!manager) throw std::logic_error("AdMobAdsProvider: no live AdsManager");
  return *manager;
}

}  // namespace

// Requests an ad for the tier in _appOpenTierIndex; the answer arrives in OnAppOpenLoaded, which
// moves the index. The ad held so far is destroyed first, so there is none to show until the new
// one has loaded.
void AdMobAdsProvider::LoadAppOpenAD() {
  if (*_appOpenAd) {
    (*_appOpenAd)->Destroy();
    _appOpenAd->reset();
  }
  Log::Info("Loading app open ad.");
  const std::vector<std::string>& ids = Manager().admobAppOpenID;
  // Covers an empty list too: with size 0, index 0 is already out of range.
  if (_appOpenTierIndex < 0 || static_cast<std::size_t>(_appOpenTierIndex) >= ids.size()) {
    Log::Error("App open ad has no ad unit id at tier " + std::to_string(_appOpenTierIndex) +
               " of " + std::to_string(ids.size()) + "; nothing is requested.");
    return;
  }
  const std::string& id = ids[static_cast<std::size_t>(_appOpenTierIndex)];
  const auto orientation = Screen::orientation() == ScreenOrientation::Portrait
                               ? ads::ScreenOrientation::Portrait
                               : ads::ScreenOrientation::LandscapeLeft;
  ads::AppOpenAd::Load(
      id, orientation, ads::AdRequest{},
      Guarded(Self(), [](AdMobAdsProvider& p, const std::shared_ptr<ads::AppOpenAd>& ad,
                         const std::shared_ptr<ads::LoadAdError>& error) {
        p.OnAppOpenLoaded(ad, error);
      }));
}

// Walks the tiers one request at a time. With three ids, a failure at 0 requests 1; a success
// there leaves the index at 2 for the next load; a failure at 2 sets it back to 0 and stops, so a
// round without an ad does not repeat endlessly.
void AdMobAdsProvider::OnAppOpenLoaded(std::shared_ptr<ads::AppOpenAd> ad,
                                       std::shared_ptr<ads::LoadAdError> error) {
  const int tiers = static_cast<int>(Manager().admobAppOpenID.size());
  if (error || !ad) {
    if (error)
      Log::Error("App open ad failed to load an ad with error : " + error->ToString());
    else
      Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
    _appOpenTierIndex += 1;
    if (_appOpenTierIndex < tiers) {
      LoadAppOpenAD();
    } else {
      _appOpenTierIndex = 0;
    }
    return;
  }
  Log::Info(WithText("App open ad loaded with response : ", ad->GetResponseInfo().get()));
  *_appOpenAd = std::move(ad);
  _appOpenTierIndex += 1;
  if (_appOpenTierIndex >= tiers) _appOpenTierIndex = 0;
  RegisterAppOpenEvents(**_appOpenAd);
  // The flag is set before the show because ShowAppOpenAD falls back to another load when the ad
  // can't be shown, and that load's answer must not start a second automatic show. Once
  // LoadMainScene has run, an arriving ad is only kept.
  if (!_showAppOpenOnFirstOpen && !Manager().isSceneSwitchedForAppOpen) {
    _showAppOpenOnFirstOpen = true;
    ShowAppOpenAD();
  }
}

void AdMobAdsProvider::RegisterAppOpenEvents(ads::AppOpenAd& ad) {
  LogCommonEvents(Self(), ad, "App open ad");
  ad.OnAdFullScreenContentClosed += Guarded0(Self(), [](AdMobAdsProvider& p) {
    Log::Info("App open ad full screen content closed.");
    // App-open ads stay off for two more seconds, so the focus event of this close passes
    // OnApplicationFocus without a show.
    p.Invoke("EnableAppOpenCheck", 2.0f);
    p.LoadAppOpenAD();
  });
  ad.OnAdFullScreenContentFailed += Guarded(Self(), [](AdMobAdsProvider&,
                                                       const ads::AdError& error) {
    Log::Error("App open ad failed to open full screen content with error : " + error.ToString());
  });
}

void AdMobAdsProvider::ShowAppOpenAD() {
  if (_isAbleToShowAppOpenAd && *_appOpenAd && (*_appOpenAd)->CanShowAd()) {
    // Cleared before Show, so a focus event that arrives while this ad is up does not open
    // another.
    _isAbleToShowAppOpenAd = false;
    Log::Info("Showing App Open AD");
    (*_appOpenAd)->Show();
    return;
  }
  LoadAppOpenAD();
  Log::Error("App open ad is not ready yet.");
}

void AdMobAdsProvider::EnableAppOpenCheck() {
  if (FullScreenAdOfOursOnScreen()) {
    // Re-armed now, the focus coming back at the ad's close would bring an app-open ad.
    _appOpenCheckWaits = true;
    Log::Info("MY LOG: App Open Check waits for the full screen ad to close");
    return;
  }
  Log::Info("MY LOG: Activating App Open Check");
  // This placement reloads rewarded ads only; interstitials are not requested from here.
  if (Manager().admobAdPlacement == AdsManager::AdmobAdPlacements::RewardedPlacement) {
    LoadRewardedAD();
    return;
  }
  _isAbleToShowAppOpenAd = true;
  LoadRewardedAD();
  LoadInterstitialAD();
}

void AdMobAdsProvider::OnApplicationFocus(bool focus) {
  if (focus && _isAbleToShowAppOpenAd) ShowAppOpenAD();
}

}  // namespace gp
