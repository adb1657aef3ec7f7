// The ads SDK's objects over the test ad network of the current engine.
#include "platform/ads_sdk.h"

#include "platform/ads/test_ad_network.h"

namespace gp::ads {
namespace {

// Looked up anew on each call, so SDK-wide calls, loads and new banners go to the engine that is
// current at that moment. Objects that already exist use their link instead and stay with the
// network they came from.
TestAdNetwork& Network() {
  return TestAdNetwork::Of(Engine::Current());
}

// Null both for an absent link and for a network that has been destroyed, whose destructor clears
// the pointer. Callers treat the two alike and skip the network call.
TestAdNetwork* NetworkOf(const std::shared_ptr<NetworkLink>& link) {
  return link ? link->network : nullptr;
}

// Adapts the typed callback of an ad class to the network's common completion, building the ad
// object around the state that arrives. Ad and error are independent: LoadOutcome::Both passes the
// two together and Neither passes two nulls, so a callback has to test each one.
template <class Ad>
void LoadFullScreenAd(AdFormat format, const std::string& adUnitId, ScreenOrientation orientation,
                      typename Ad::LoadCallback onLoaded) {
  Network().LoadFullScreen(
      format, adUnitId, orientation,
      [adUnitId, onLoaded = std::move(onLoaded)](std::shared_ptr<FullScreenAd::State> state,
                                                 std::shared_ptr<ResponseInfo> response,
                                                 std::shared_ptr<LoadAdError> error) {
        std::shared_ptr<Ad> ad;
        if (state) {
          ad = std::make_shared<Ad>(adUnitId, std::move(response), state);
          // A plain back pointer, which the ad's destructor clears, so the state may outlive the
          // ad.
          state->owner = ad.get();
        }
        if (onLoaded) onLoaded(std::move(ad), std::move(error));
      });
}

}  // namespace

std::string AdError::ToString() const {
  return message_ + " (code " + std::to_string(code_) + ")";
}

// ---- MobileAds -------------------------------------------------------------------------

const char* MobileAds::ProductName() {
  return "Mobile Ads";
}
void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
  Network().SetPauseOnBackground(pause);
}
void MobileAds::RaiseAdEventsOnMainThread(bool onMainThread) {
  Network().SetEventsOnMainThread(onMainThread);
}
void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) {
  Network().SetRequestConfiguration(configuration);
}
void MobileAds::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
  Network().Initialize(std::move(onComplete));
}

// ---- BannerView ------------------------------------------------------------------------

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      state_(std::make_shared<State>()) {
  // The state's id stays 0 until the first LoadAd, when the network numbers it and adds it to its
  // list.
  state_->owner = this;
  state_->link = Network().link();
}

// TopLeft only satisfies the delegated constructor; with custom_ set, the view is placed by x and
// y.
BannerView::BannerView(std::string adUnitId, AdSize size, int x, int y)
    : BannerView(std::move(adUnitId), size, AdPosition::TopLeft) {
  custom_ = true;
  x_ = x;
  y_ = y;
}

// The network lists the state by plain pointer, so it has to be taken off that list before the
// state goes. A load still pending then finds no banner with its id and ends without an event.
BannerView::~BannerView() {
  state_->owner = nullptr;
  if (TestAdNetwork* network = NetworkOf(state_->link)) network->ForgetBanner(*state_);
}

void BannerView::LoadAd(const AdRequest&) {
  if (TestAdNetwork* network = NetworkOf(state_->link)) network->LoadBanner(*this);
}

// May be called before the ad has loaded: the flag is kept, and the view appears once the load
// fills.
void BannerView::Show() {
  state_->hidden = false;
  if (TestAdNetwork* network = NetworkOf(state_->link)) network->BannerChanged(*state_);
}

void BannerView::Hide() {
  state_->hidden = true;
  if (TestAdNetwork* network = NetworkOf(state_->link)) network->BannerChanged(*state_);
}

// Nothing clears the flag again, and LoadBanner turns a destroyed state away, so a new banner
// needs a new BannerView.
void BannerView::Destroy() {
  if (state_->destroyed) return;
  state_->destroyed = true;
  if (TestAdNetwork* network = NetworkOf(state_->link)) network->ForgetBanner(*state_);
}

std::shared_ptr<ResponseInfo> BannerView::GetResponseInfo() const {
  return state_->response;
}

// ---- full-screen ads -------------------------------------------------------------------

FullScreenAd::FullScreenAd(std::string adUnitId, std::shared_ptr<ResponseInfo> responseInfo,
                           std::shared_ptr<State> state)
    : adUnitId_(std::move(adUnitId)),
      responseInfo_(std::move(responseInfo)),
      state_(std::move(state)) {}

FullScreenAd::~FullScreenAd() {
  if (state_) state_->owner = nullptr;
}

// An ad can be shown once. A refused show also sets the shown flag, so after a failure another ad
// has to be loaded.
bool FullScreenAd::CanShowAd() const {
  return !state_->shown && !state_->destroyed && NetworkOf(state_->link);
}

// The flag is set here too, so that it holds even when the network has gone.
void FullScreenAd::Destroy() {
  if (TestAdNetwork* network = NetworkOf(state_->link)) network->DestroyFullScreen(*state_);
  state_->destroyed = true;
}

// Needs an ad owned by a shared_ptr, as the loader makes it; otherwise the lock yields null and
// nothing happens. CanShowAd is not consulted: the network checks for itself and reports a refusal
// through OnAdFullScreenContentFailed.
void FullScreenAd::ShowFullScreen(std::function<void(Reward)> onReward) {
  TestAdNetwork* network = NetworkOf(state_->link);
  if (!network) return;
  // The network holds the ad while it is on screen.
  if (std::shared_ptr<FullScreenAd> self = weak_from_this().lock())
    network->ShowFullScreen(self, std::move(onReward));
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
  LoadFullScreenAd<InterstitialAd>(AdFormat::Interstitial, adUnitId, ScreenOrientation::Portrait,
                                   std::move(onLoaded));
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) {
  LoadFullScreenAd<RewardedAd>(AdFormat::Rewarded, adUnitId, ScreenOrientation::Portrait,
                               std::move(onLoaded));
}

void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest&,
                     LoadCallback onLoaded) {
  LoadFullScreenAd<AppOpenAd>(AdFormat::AppOpen, adUnitId, orientation, std::move(onLoaded));
}

}  // namespace gp::ads
