/*
 * Starts the ads package and forwards the game's ad requests to one provider. Awake claims the
 * shared instance, then either opens the consent dialog, whose answer comes back through
 * OnConsentUser, or goes straight to InitializeAds, which attaches the provider and initializes
 * it. From then on requests pass through RoutedProvider, which drops them while no account is
 * chosen or no provider is attached.
 */
#include "ads/ads_manager.h"

#include <utility>

#include "ads/admob_ads_provider.h"

namespace gp {

GP_REGISTER_COMPONENT(AdsManager);

namespace {

constexpr const char* kNoAccount = "No Account Selected!";

}  // namespace

// _adsProvider is left out because it is run-time state that AttachProvider fills in.
void AdsManager::Fields(FieldVisitor& v) {
  Field(v, "admobBannerID", admobBannerID);
  Field(v, "admobRectBannerID", admobRectBannerID);
  Field(v, "admobInterstitialID", admobInterstitialID);
  Field(v, "admobRewardedID", admobRewardedID);
  Field(v, "admobNativeID", admobNativeID);
  Field(v, "admobAppOpenID", admobAppOpenID);
  Field(v, "admobAdPlacement", admobAdPlacement);
  Field(v, "accountName", accountName);
  Field(v, "gameBanner", gameBanner);
  Field(v, "bannerPlacement", bannerPlacement);
  Field(v, "splashSceneSwitch", splashSceneSwitch);
  Field(v, "splashSceneSwitchTime", splashSceneSwitchTime);
  Field(v, "userConsent", userConsent);
  Field(v, "isSceneSwitchedForAppOpen", isSceneSwitchedForAppOpen);
  Field(v, "consentDialogue", consentDialogue);
  Field(v, "privacyPolicyLink", privacyPolicyLink);
  Field(v, "termOfUseLink", termOfUseLink);
  Field(v, "_userAge", _userAge);
}

// InitializeAds passes this same name to Invoke, so the two strings have to change together.
void AdsManager::Operations(OperationList& ops) {
  ops.Add("LoadMainScene", [this] { LoadMainScene(); });
}

// ---- start-up ----------------------------------------------------------------------

void AdsManager::Awake() {
  // A duplicate stops here, before it can open a second dialog or attach a second provider.
  if (!ClaimInstance(Instance, *this, OnDuplicate::RemoveObject)) return;
  DontDestroyOnLoad(gameObject());
  if (userConsent == UserConsent::ShowConsent) {
    if (GameObject* dialog = consentDialogue.Get()) {
      Instantiate(*dialog);
    } else {
      Log::Error(
          "AdsManager : consentDialogue is not set; ads wait for a consent that can not come");
    }
    return;
  }
  InitializeAds();
}

// A refusal or a missing account returns before the age is stored and before ads start.
void AdsManager::OnConsentUser(bool consentStatus, std::int32_t userAge) {
  if (!consentStatus) return;
  if (accountName == Account::None) {
    Log::Error(kNoAccount);
    return;
  }
  _userAge = userAge;
  InitializeAds();
}

void AdsManager::InitializeAds() {
  if (splashSceneSwitch == SplashSceneSwitcher::Enable)
    Invoke("LoadMainScene", static_cast<float>(splashSceneSwitchTime));
  AttachProvider();
  if (IAdsProvider* provider = _adsProvider->Get()) provider->Initialize();
}

// The provider joins the manager's own object, which DontDestroyOnLoad keeps, so both outlive
// scene changes together.
void AdsManager::AttachProvider() {
  *_adsProvider = InterfaceRef<IAdsProvider>(gameObject().AddComponent<AdMobAdsProvider>());
}

void AdsManager::LoadMainScene() {
  // Index 1 exists only when the build has at least two scenes. The flag below is set even without
  // a load, and from then on the provider no longer shows its first app-open ad by itself.
  if (SceneManager::sceneCountInBuildSettings() > 1) SceneManager::LoadScene(1);
  isSceneSwitchedForAppOpen = true;
}

// ---- routing -------------------------------------------------------------------------

IAdsProvider* AdsManager::RoutedProvider() {
  // Checked before the provider, so a missing account blocks requests even when a provider is
  // attached.
  if (accountName == Account::None) {
    Log::Error(kNoAccount);
    return nullptr;
  }
  IAdsProvider* provider = _adsProvider->Get();
  if (!provider) Log::Info("AdsManager : ads are not initialized yet; the request is dropped");
  return provider;
}

// A request dropped by RoutedProvider calls none of the three callbacks, so the caller must not
// wait for one.
void AdsManager::ShowInterstitial(ResultCallback onComplete, ResultCallback onSkipped,
                                  ResultCallback onFailed, const std::string&) {
  if (IAdsProvider* provider = RoutedProvider())
    provider->ShowInterstitialAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

void AdsManager::ShowBanner(ResultCallback onComplete, ResultCallback onSkipped,
                            ResultCallback onFailed) {
  IAdsProvider* provider = RoutedProvider();
  if (!provider) return;
  const Component* component = _adsProvider->component();
  Log::Info("AdsManager : Loading Banner Ad... " +
            std::string(component ? component->TypeName() : "provider"));
  provider->ShowBannerAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

void AdsManager::ShowRewardAd(ResultCallback onComplete, ResultCallback onSkipped,
                              ResultCallback onFailed, const std::string&) {
  if (IAdsProvider* provider = RoutedProvider())
    provider->ShowRewardedAd(std::move(onComplete), std::move(onSkipped), std::move(onFailed));
}

// False can mean that no ad is ready, that no account is chosen or that ads have not started.
bool AdsManager::CheckInterstitialIsAvailable() {
  IAdsProvider* provider = RoutedProvider();
  return provider && provider->CheckInterstitialIsAvailable();
}

bool AdsManager::CheckRewardIsAvailable() {
  IAdsProvider* provider = RoutedProvider();
  return provider && provider->CheckRewardIsAvailable();
}

void AdsManager::DestroyBanner() {
  IAdsProvider* provider = RoutedProvider();
  if (!provider) return;
  Log::Info("Destroy Banner");
  provider->DestroyBanner();
}

void AdsManager::HideBanner() {
  if (IAdsProvider* provider = RoutedProvider()) provider->HideBanner();
}

void AdsManager::ShowHideBanner() {
  if (IAdsProvider* provider = RoutedProvider()) provider->ShowHideBanner();
}

// The placement is changed between the two calls so that the new banner is requested with it. Both
// calls pass the account guard separately: with no account the error is logged twice, and
// bannerPlacement still changes.
void AdsManager::ShowBannerAtTop() {
  DestroyBanner();
  bannerPlacement = BannerPlacement::Top;
  ShowBanner();
}

void AdsManager::ShowBannerAtBottom() {
  DestroyBanner();
  bannerPlacement = BannerPlacement::Bottom;
  ShowBanner();
}

}  // namespace gp
