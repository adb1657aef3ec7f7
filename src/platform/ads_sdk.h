#pragma once
// The mobile ads SDK: initialization, request configuration, ad requests, banner views,
// and interstitial, rewarded and app-open ads with their loads, shows, destroys and
// events.
//
// Rules every backend keeps:
// - Loads complete later, never inside the call that starts them; completions and ad
//   events are delivered on the engine's main thread, in the frame's input phase.
// - A load completion receives an ad or an error (a badly behaved network may give
//   neither, or both).
// - An ad that has been shown or destroyed reports that it can not be shown.
// - A full-screen ad takes focus from the game while it is up (the engine's focus
//   notices) and gives it back when it closes.
// - A banner view becomes visible by itself once its ad has loaded, unless hidden.
// - Ads are drawn above the game as a phone's native views are: they are on the screen
//   and take taps, but the game's read-back of its own frame (ReadScreen) never holds
//   them.
//
// Sizes and positions are in density-independent units (dp): the screen is 360 dp wide.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gp::ads {

// An event with any number of handlers, raised in the order they were added.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void operator+=(Handler handler) { handlers_.push_back(std::move(handler)); }
  void Raise(const Args&... args) const {
    const auto handlers = handlers_;  // a handler may add more
    for (const auto& handler : handlers)
      if (handler) handler(args...);
  }
  std::size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

class AdError {
 public:
  AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}
  int GetCode() const { return code_; }
  const std::string& GetMessage() const { return message_; }
  // "Code N: message", as the log lines show it.
  std::string ToString() const;

 private:
  int code_;
  std::string message_;
};
using LoadAdError = AdError;

// What the network says about the ad it served.
class ResponseInfo {
 public:
  explicit ResponseInfo(std::string text) : text_(std::move(text)) {}
  const std::string& ToString() const { return text_; }

 private:
  std::string text_;
};

// A paid event's value in micros of the currency.
struct AdValue {
  std::int64_t Value = 0;
  std::string CurrencyCode;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

// An ad request. The game builds it with no settings.
struct AdRequest {};

// Settings that apply to every request. Empty: no child-directed or age-related tag,
// no content rating, no test devices.
struct RequestConfiguration {
  int tagForChildDirectedTreatment = -1;  // -1 unspecified
  int tagForUnderAgeOfConsent = -1;
  std::string maxAdContentRating;
  std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
  std::vector<std::string> adapters;  // "name: ready"
};

enum class AdPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};

struct AdSize {
  int width = 320;
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class ScreenOrientation : std::int32_t { Portrait = 0, LandscapeLeft = 1 };

class MobileAds {
 public:
  // The SDK's product name, as its log lines start.
  static const char* ProductName();
  // Pauses the app while a full-screen ad is displayed (only iOS honours it).
  static void SetiOSAppPauseOnBackground(bool pause);
  // Delivers every ad event on the engine's main thread.
  static void RaiseAdEventsOnMainThread(bool onMainThread);
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  // Completes later with the status, or with nullptr when initialization failed.
  static void Initialize(std::function<void(const InitializationStatus*)> onComplete);
};

class BannerView {
 public:
  // A banner at a named position.
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  // A banner whose top-left corner lies x, y dp from the screen's top-left corner.
  BannerView(std::string adUnitId, AdSize size, int x, int y);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Removes the view; it loads and shows nothing after this.
  void Destroy();
  // nullptr until an ad has loaded.
  std::shared_ptr<ResponseInfo> GetResponseInfo() const;

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  bool customPosition() const { return custom_; }
  AdPosition position() const { return position_; }
  int x() const { return x_; }
  int y() const { return y_; }

  AdEvent<> OnBannerAdLoaded;
  AdEvent<LoadAdError> OnBannerAdLoadFailed;
  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;

  // The backend's handle of this view.
  struct State;
  State& state() const { return *state_; }

 private:
  std::string adUnitId_;
  AdSize size_;
  bool custom_ = false;
  AdPosition position_ = AdPosition::Top;
  int x_ = 0;
  int y_ = 0;
  std::shared_ptr<State> state_;
};

// What interstitial, rewarded and app-open ads share: show state and events.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  // False once shown or destroyed.
  bool CanShowAd() const;
  void Destroy();
  std::shared_ptr<ResponseInfo> GetResponseInfo() const { return responseInfo_; }
  const std::string& adUnitId() const { return adUnitId_; }

  AdEvent<AdValue> OnAdPaid;
  AdEvent<> OnAdImpressionRecorded;
  AdEvent<> OnAdClicked;
  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<AdError> OnAdFullScreenContentFailed;

  // The backend's handle of this ad.
  struct State;
  State& state() const { return *state_; }

 protected:
  FullScreenAd(std::string adUnitId, std::shared_ptr<ResponseInfo> responseInfo,
               std::shared_ptr<State> state);
  void ShowFullScreen(std::function<void(Reward)> onReward);

 private:
  std::string adUnitId_;
  std::shared_ptr<ResponseInfo> responseInfo_;
  std::shared_ptr<State> state_;
};

class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<InterstitialAd>, std::shared_ptr<LoadAdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
  void Show() { ShowFullScreen({}); }

  InterstitialAd(std::string adUnitId, std::shared_ptr<ResponseInfo> info,
                 std::shared_ptr<State> state)
      : FullScreenAd(std::move(adUnitId), std::move(info), std::move(state)) {}
};

class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedAd>, std::shared_ptr<LoadAdError>)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
  // The reward callback runs once the user has watched long enough.
  void Show(std::function<void(Reward)> userRewardEarnedCallback) {
    ShowFullScreen(std::move(userRewardEarnedCallback));
  }

  RewardedAd(std::string adUnitId, std::shared_ptr<ResponseInfo> info, std::shared_ptr<State> state)
      : FullScreenAd(std::move(adUnitId), std::move(info), std::move(state)) {}
};

class AppOpenAd final : public FullScreenAd {
 public:
  using LoadCallback =
      std::function<void(std::shared_ptr<AppOpenAd>, std::shared_ptr<LoadAdError>)>;
  static void Load(const std::string& adUnitId, ScreenOrientation orientation,
                   const AdRequest& request, LoadCallback onLoaded);
  void Show() { ShowFullScreen({}); }

  AppOpenAd(std::string adUnitId, std::shared_ptr<ResponseInfo> info, std::shared_ptr<State> state)
      : FullScreenAd(std::move(adUnitId), std::move(info), std::move(state)) {}
};

}  // namespace gp::ads
