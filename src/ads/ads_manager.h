#pragma once
// The single entry point of the ads package. It sits in the splash scene, survives every
// later scene load, holds the ads configuration that the scene authors, starts ads (at
// once, or once the age consent dialog has been answered), creates the network provider
// and routes every ad request of the game to it.
//
// The first AdsManager becomes `Instance`; a later one that meets a live instance removes
// its own object.
#include <cstdint>
#include <string>
#include <vector>

#include "ads/ads_provider.h"
#include "platform/engine.h"

namespace gp {

// A weak handle to a component seen through an interface it implements: absent once the
// component is destroyed.
template <class Interface>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  template <class T>
  explicit InterfaceRef(T& component) : component_(&component), target_(&component) {}

  Interface* Get() const { return component_ ? target_ : nullptr; }
  Component* component() const { return component_.Get(); }
  Interface* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Ref<Component> component_;
  Interface* target_ = nullptr;
};

class AdsManager : public Component {
  GP_COMPONENT(AdsManager)
 public:
  enum class Account : std::int32_t { GooglePlay = 0, AppStore = 1, Amazon = 2, None = 3 };
  enum class SplashSceneSwitcher : std::int32_t { Enable = 0, Disable = 1 };
  enum class BannerPlacement : std::int32_t { Top = 0, Bottom = 1 };
  enum class GameBanner : std::int32_t { AutoInitialize = 1, ManualInitialize = 2, Disable = 3 };
  enum class UserConsent : std::int32_t { ShowConsent = 0, None = 1 };
  enum class AdmobAdPlacements : std::int32_t {
    AppOpenPlacement = 0,
    RewardedPlacement = 1,
    AllPlacements = 2,
    None = 3
  };
  friend constexpr EnumBounds FieldBounds(Account) { return {0, 3}; }
  friend constexpr EnumBounds FieldBounds(SplashSceneSwitcher) { return {0, 1}; }
  friend constexpr EnumBounds FieldBounds(BannerPlacement) { return {0, 1}; }
  friend constexpr EnumBounds FieldBounds(GameBanner) { return {1, 3}; }
  friend constexpr EnumBounds FieldBounds(UserConsent) { return {0, 1}; }
  friend constexpr EnumBounds FieldBounds(AdmobAdPlacements) { return {0, 3}; }

  static inline Ref<AdsManager> Instance;

  std::string admobBannerID;
  std::string admobRectBannerID;
  std::string admobInterstitialID;
  std::string admobRewardedID;
  std::string admobNativeID;
  std::vector<std::string> admobAppOpenID;
  AdmobAdPlacements admobAdPlacement = AdmobAdPlacements::None;
  Account accountName = Account::None;
  GameBanner gameBanner = GameBanner::AutoInitialize;
  BannerPlacement bannerPlacement = BannerPlacement::Bottom;
  SplashSceneSwitcher splashSceneSwitch = SplashSceneSwitcher::Disable;
  std::int32_t splashSceneSwitchTime = 6;
  UserConsent userConsent = UserConsent::None;
  bool isSceneSwitchedForAppOpen = false;
  Ref<GameObject> consentDialogue;
  std::string privacyPolicyLink;
  std::string termOfUseLink;
  // Set by InitializeAds; empty while the consent dialog is up.
  Transient<InterfaceRef<IAdsProvider>> _adsProvider;
  std::int32_t _userAge = 0;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& ops) override;
  void Awake() override;

  // The consent dialog's continue button hands over the age here.
  void OnConsentUser(bool consentStatus, std::int32_t userAge);
  std::int32_t GetUserCurrentAge() const { return _userAge; }

  // Routed to the provider behind the account guard. `ironSourcePlacementID` is accepted
  // and ignored.
  void ShowInterstitial(ResultCallback onComplete = {}, ResultCallback onSkipped = {},
                        ResultCallback onFailed = {},
                        const std::string& ironSourcePlacementID = {});
  void ShowBanner(ResultCallback onComplete = {}, ResultCallback onSkipped = {},
                  ResultCallback onFailed = {});
  void ShowRewardAd(ResultCallback onComplete = {}, ResultCallback onSkipped = {},
                    ResultCallback onFailed = {}, const std::string& ironSourcePlacementID = {});
  bool CheckInterstitialIsAvailable();
  bool CheckRewardIsAvailable();
  void DestroyBanner();
  void HideBanner();
  // Shows a hidden banner again.
  void ShowHideBanner();
  // Destroys the banner and shows a new one at that edge.
  void ShowBannerAtTop();
  void ShowBannerAtBottom();

  // Schedules the splash switch, creates the provider and initializes it.
  void InitializeAds();
  // Loads the main scene (build index 1) when the build has one; the first-open app-open
  // show is over either way.
  void LoadMainScene();

 private:
  // The account guard and the started check in front of every routed operation: the
  // provider, or nullptr after one log line.
  IAdsProvider* RoutedProvider();
  void AttachProvider();
};

}  // namespace gp
