// Showing the creatives: the full-screen interstitial with one random creative, the banner
// that changes to a random creative every few seconds, and the store page of a tapped one.
#include <algorithm>
#include <stdexcept>

#include "ads/ads_manager.h"
#include "crosspromo/cross_promotion_ads_provider.h"
#include "crosspromo/cross_promotion_manager.h"

namespace gp {
namespace {

constexpr const char* kRefreshOperation = "RefreshCrossPromotionBannerAD";

void LogException(const std::exception& e) {
  Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
}

template <class T>
T& Required(const Ref<T>& reference, const char* what) {
  T* target = reference.Get();
  if (!target) throw std::runtime_error(std::string("the ") + what + " is missing");
  return *target;
}

template <class T>
const T& At(const std::vector<T>& list, std::int32_t index, const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    throw std::out_of_range(std::string("there is no ") + what + " at position " +
                            std::to_string(index));
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

std::string CrossPromotionManager::StoreLink(const std::string& storeID) {
  return "market://details?id=" + storeID;
}

// Store ids were checked when their creatives were loaded; checked again here, as nothing
// but a package name may follow "id=".
void CrossPromotionManager::OpenStorePage(const std::string& storeID) {
  if (!IsValidPackageName(storeID))
    throw std::invalid_argument("the store id is not an Android package name");
  Application::OpenURL(StoreLink(storeID));
}

// ---- audio ------------------------------------------------------------------------------

// Every audio source on an active object goes silent, and so does the camera's listener, so
// that a sound started while the interstitial is up is not heard either. The volume each
// source had is kept (also for a source first seen at a later show) so that leaving the
// interstitial gives it back.
void CrossPromotionManager::SilenceAudio() {
  engine().VisitLiveComponents([&](Component& component) {
    auto* source = ComponentCast<AudioSourceComponent>(component);
    if (!source || !source->gameObject().activeInHierarchy()) return;
    const bool known =
        std::any_of(_volumesBeforeInterstitial.begin(), _volumesBeforeInterstitial.end(),
                    [&](const auto& kept) { return kept.first.Get() == source; });
    if (!known) _volumesBeforeInterstitial.emplace_back(Ref(source), source->volume());
    source->SetVolume(0);
  });
  if (!_audioSilenced && AudioListenerEnabled(engine())) {
    SetAudioListenerEnabled(engine(), false);
    _listenerTurnedOff = true;
  }
  _audioSilenced = true;
}

// Each silenced source gets the volume it had back, unless it was started again with a
// volume of its own while the interstitial was up; sources started meanwhile keep theirs.
// The listener comes back on if the interstitial turned it off.
void CrossPromotionManager::RestoreAudio() {
  for (auto& [reference, volume] : _volumesBeforeInterstitial) {
    AudioSourceComponent* source = reference.Get();
    if (source && source->volume() == 0) source->SetVolume(volume);
  }
  _volumesBeforeInterstitial.clear();
  if (_listenerTurnedOff) SetAudioListenerEnabled(engine(), true);
  _listenerTurnedOff = false;
  _audioSilenced = false;
}

// ---- interstitial -----------------------------------------------------------------------

void CrossPromotionManager::ShowCrossPromotionInterstitialAD(ResultCallback onCompleteCallBack,
                                                             ResultCallback onSkippedCallBack,
                                                             ResultCallback onFailedCallBack) {
  if (!_isCrossPromotionInterstitialReady) {
    Log::Info("CrossPromotion: CrossPromotion Interstitial is not ready yet!");
    return;
  }
  if (interstitialSprites.empty()) {
    Log::Info("CrossPromotion: No interstitial creative to show!");
    return;
  }
  try {
    _onCompleteInterstitialAdCallBack = std::move(onCompleteCallBack);
    _onSkippedInterstitialAdCallBack = std::move(onSkippedCallBack);
    _onFailedInterstitialAdCallBack = std::move(onFailedCallBack);
    SilenceAudio();
    _currentInterstitialADIndex = Random::Range(0, static_cast<int>(interstitialSprites.size()));
    Required(interstitialADPanel, "interstitial panel").SetActive(true);
    Image& picture = Required(interstitialADImage, "interstitial picture");
    picture.overrideSprite = At(interstitialSprites, _currentInterstitialADIndex, "interstitial");
    picture.preserveAspect = true;
    HideCrossPromotionBanner();
  } catch (const std::exception& e) {
    LogException(e);
  }
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClicked() {
  try {
    RestoreAudio();
    OpenStorePage(At(interstitialStoreID, _currentInterstitialADIndex, "interstitial store id"));
    InvokeResult(_onCompleteInterstitialAdCallBack, kInterstitialCallbackText);
    _onCompleteInterstitialAdCallBack = nullptr;
    _onSkippedInterstitialAdCallBack = nullptr;
    _onFailedInterstitialAdCallBack = nullptr;
    Required(interstitialADPanel, "interstitial panel").SetActive(false);
    AskAdsManagerForBanner();
  } catch (const std::exception& e) {
    LogException(e);
  }
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClosed() {
  try {
    InvokeResult(_onCompleteInterstitialAdCallBack, kInterstitialCallbackText);
    _onCompleteInterstitialAdCallBack = nullptr;
    _onSkippedInterstitialAdCallBack = nullptr;
    _onFailedInterstitialAdCallBack = nullptr;
    RestoreAudio();
    Required(interstitialADPanel, "interstitial panel").SetActive(false);
    Log::Info("CrossPromotion: Closing interstitial AD CP");
    AskAdsManagerForBanner();
  } catch (const std::exception& e) {
    LogException(e);
  }
}

// ---- banner -----------------------------------------------------------------------------

void CrossPromotionManager::ShowCrossPromotionBannerAD() {
  if (!_isCrossPromotionBannerReady) return;
  if (bannerSprites.empty()) {
    Log::Info("CrossPromotion: No banner creative to show!");
    return;
  }
  try {
    const std::int32_t every = crossPromotionData
                                   ? crossPromotionData->bannerGamesList.bannerRefreshTime
                                   : kDefaultBannerRefreshSeconds;
    if (every < kMinBannerRefreshSeconds)
      throw std::invalid_argument("the banner refresh time must be at least 1 second, not " +
                                  std::to_string(every));
    if (every > kMaxBannerRefreshSeconds)
      throw std::invalid_argument("the banner refresh time must be at most 3600 seconds, not " +
                                  std::to_string(every));
    InvokeRepeating(kRefreshOperation, 0.1f, static_cast<float>(every));
  } catch (const std::exception& e) {
    // Logged and ended here: a bad value never reaches the caller.
    LogException(e);
  }
}

void CrossPromotionManager::RefreshCrossPromotionBannerAD() {
  if (!_isCrossPromotionBannerReady) return;
  try {
    Image& banner = Required(_bannerADImage, "banner");
    banner.gameObject().SetActive(false);
    if (bannerSprites.empty()) return;
    _currentBannerADIndex = Random::Range(0, static_cast<int>(bannerSprites.size()));
    banner.sprite = At(bannerSprites, _currentBannerADIndex, "banner");
    HideNetworkBanner();
    banner.gameObject().SetActive(true);
  } catch (const std::exception& e) {
    // The repeating call's runner ends this run with an error line of its own.
    LogException(e);
    throw;
  }
}

void CrossPromotionManager::HideCrossPromotionBanner() {
  try {
    CancelInvoke(kRefreshOperation);
    Required(_bannerADImage, "banner").gameObject().SetActive(false);
    GiveNetworkBannerBack();
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

void CrossPromotionManager::OnCrossPromotionBannerClicked() {
  try {
    const std::string& storeID = At(bannerStoreID, _currentBannerADIndex, "banner store id");
    Log::Info(storeID);
    OpenStorePage(storeID);
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

}  // namespace gp

namespace gp {

// Leaving the interstitial gives the screen back to the ads manager's banner. Without a live
// ads manager this step fails as the others do.
void CrossPromotionManager::AskAdsManagerForBanner() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) throw std::runtime_error("there is no live AdsManager");
  ads->ShowBanner();
}

// The ads manager's banner and this one take the same edge of the screen: while this one
// shows, the network's banner is kept hidden (it may come back on its own, so this is
// checked every frame), and it is given back when this one hides, unless the interstitial
// is up (leaving it asks for the banner anyway). Nothing is done when the ads manager's
// provider is this cross-promotion itself.
AdsManager* CrossPromotionManager::NetworkBannerOwner() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads || !*ads->_adsProvider) return nullptr;
  const Component* provider = ads->_adsProvider->component();
  if (provider && dynamic_cast<const CrossPromotionAdsProvider*>(provider)) return nullptr;
  return ads;
}

void CrossPromotionManager::HideNetworkBanner() {
  if (AdsManager* ads = NetworkBannerOwner()) {
    ads->HideBanner();
    _networkBannerHidden = true;
  }
}

void CrossPromotionManager::GiveNetworkBannerBack() {
  if (!std::exchange(_networkBannerHidden, false)) return;
  const GameObject* panel = interstitialADPanel.Get();
  if (panel && panel->activeInHierarchy()) return;
  if (AdsManager* ads = NetworkBannerOwner()) ads->ShowBanner();
}

void CrossPromotionManager::LateUpdate() {
  const Image* banner = _bannerADImage.Get();
  if (banner && banner->gameObject().activeInHierarchy()) HideNetworkBanner();
}

}  // namespace gp
