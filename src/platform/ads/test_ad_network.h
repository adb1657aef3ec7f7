#pragma once
// The test ad network behind the ads SDK: an engine service that answers loads after a
// latency with a fill rate (always fill by default), fails on demand per format or per
// ad unit id, draws its ads as native interface views above the game (ad_views.h: on
// the screen, never in the game's own captures), takes focus
// from the game while a full-screen ad is up and delivers every event on the main
// thread, in the input phase of a frame.
//
// A shown full-screen ad stays up until it is closed: by its close button (a real
// interface button named "Ad Close Button"), or by CloseFullScreenAd(), which a built-in
// player or a test calls.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace gp::ads {

enum class AdFormat : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };
const char* FormatName(AdFormat format);

// How a load completes.
enum class LoadOutcome : std::int32_t {
  Fill = 0,     // an ad
  NoFill = 1,   // a "No fill." error
  Error = 2,    // a network error
  Neither = 3,  // neither ad nor error (a badly behaved network)
  Both = 4,     // an ad and an error at once
};

struct NetworkSettings {
  // Seconds from a load (or the initialization) to its completion.
  double latencySeconds = 0.5;
  // Share of loads that fill, 0 to 1; the others complete with "No fill.".
  double fillRate = 1.0;
  bool initializationFails = false;
  // Seconds a rewarded ad must stay up before its reward is earned.
  double rewardSeconds = 5.0;
  // Paid events: micros of the currency per impression.
  std::int64_t paidMicros = 1250;
  std::string currencyCode = "USD";
  // Seconds after which a shown full-screen ad closes as a player would close it; < 0 never.
  double closeAfterSeconds = -1;
};

class AdViews;
class TestAdNetwork;

// What the SDK's objects keep of the network: the link reads null once it is gone.
struct NetworkLink {
  TestAdNetwork* network = nullptr;
};

struct BannerView::State {
  std::shared_ptr<NetworkLink> link;
  BannerView* owner = nullptr;
  std::uint64_t id = 0;
  bool loading = false;
  bool loaded = false;
  bool hidden = false;
  bool destroyed = false;
  std::shared_ptr<ResponseInfo> response;
};

struct FullScreenAd::State {
  std::shared_ptr<NetworkLink> link;
  AdFormat format = AdFormat::Interstitial;
  FullScreenAd* owner = nullptr;
  bool shown = false;
  bool destroyed = false;
};

class TestAdNetwork final : public EngineService {
 public:
  explicit TestAdNetwork(Engine& engine);
  ~TestAdNetwork() override;
  static TestAdNetwork& Of(Engine& engine) { return engine.Service<TestAdNetwork>(); }
  void OnPhase(FramePhase phase) override;
  // The next answer or close falling due, and the next second of a rewarded ad's count.
  double SecondsUntilDue() const override;

  NetworkSettings& settings() { return settings_; }
  // A scripted outcome for every load of a format, or of one ad unit id (the id wins).
  void SetLoadOutcome(AdFormat format, LoadOutcome outcome);
  void SetLoadOutcome(const std::string& adUnitId, LoadOutcome outcome);
  void ClearLoadOutcomes();
  // Shows of this format (or ad unit id) fail to open full screen.
  void SetShowFails(AdFormat format, bool fails);
  void SetShowFails(const std::string& adUnitId, bool fails);

  // --- what the SDK was told --------------------------------------------------------
  struct LoadRequest {
    AdFormat format;
    std::string adUnitId;
    ScreenOrientation orientation = ScreenOrientation::Portrait;  // app-open ads
  };
  const std::vector<LoadRequest>& loadRequests() const { return loadRequests_; }
  int CountLoads(AdFormat format) const;
  bool initialized() const { return initialized_; }
  bool pauseOnBackground() const { return pauseOnBackground_; }
  bool eventsOnMainThread() const { return eventsOnMainThread_; }
  const std::optional<RequestConfiguration>& requestConfiguration() const { return config_; }
  // The SDK-wide calls in the order they came: "SetiOSAppPauseOnBackground",
  // "RaiseAdEventsOnMainThread", "SetRequestConfiguration", "Initialize".
  const std::vector<std::string>& sdkCalls() const { return sdkCalls_; }

  // --- the screen -------------------------------------------------------------------
  // The full-screen ad up now, if any.
  bool FullScreenAdShowing() const { return showing_ != nullptr; }
  std::optional<AdFormat> ShownFormat() const;
  std::string ShownAdUnitId() const;
  // Seconds the shown rewarded ad still needs before its reward (0 once earned).
  double RewardSecondsLeft() const;
  // Closes the shown full-screen ad as its close button does; false when none is up.
  bool CloseFullScreenAd();
  // A tap on the shown full-screen ad's creative; false when none is up.
  bool ClickFullScreenAd();
  // Banners on screen now (loaded, not hidden, not destroyed), by ad unit id.
  struct ShownBanner {
    std::string adUnitId;
    AdSize size;
    bool custom = false;
    AdPosition position = AdPosition::Top;
    int x = 0;
    int y = 0;
  };
  std::vector<ShownBanner> VisibleBanners() const;
  int LiveBannerViews() const { return static_cast<int>(banners_.size()); }

  // --- used by the SDK's objects ------------------------------------------------------
  const std::shared_ptr<NetworkLink>& link() const { return link_; }
  void SetPauseOnBackground(bool pause);
  void SetEventsOnMainThread(bool onMainThread);
  void SetRequestConfiguration(const RequestConfiguration& configuration);
  void Initialize(std::function<void(const InitializationStatus*)> onComplete);
  void LoadBanner(BannerView& view);
  void BannerChanged(BannerView::State& state);
  void ForgetBanner(BannerView::State& state);
  using FullScreenCompletion =
      std::function<void(std::shared_ptr<FullScreenAd::State>, std::shared_ptr<ResponseInfo>,
                         std::shared_ptr<LoadAdError>)>;
  void LoadFullScreen(AdFormat format, const std::string& adUnitId, ScreenOrientation orientation,
                      FullScreenCompletion onLoaded);
  void ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad,
                      std::function<void(Reward)> onReward);
  void DestroyFullScreen(FullScreenAd::State& state);

 private:
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> run;
  };
  void After(double seconds, std::function<void()> run);
  void RunDueTasks();
  LoadOutcome DrawOutcome(AdFormat format, const std::string& adUnitId);
  bool ShowFails(AdFormat format, const std::string& adUnitId) const;
  std::shared_ptr<ResponseInfo> MakeResponse(AdFormat format, const std::string& adUnitId);
  AdValue Paid() const { return {settings_.paidMicros, settings_.currencyCode}; }
  void OpenShown();
  void FinishClose();
  void TickReward();
  void TickAutoClose();
  AdViews& Views();

  Engine& engine_;
  std::shared_ptr<NetworkLink> link_;
  NetworkSettings settings_;
  std::mt19937 random_;
  std::map<AdFormat, LoadOutcome> formatOutcomes_;
  std::map<std::string, LoadOutcome> unitOutcomes_;
  std::map<AdFormat, bool> formatShowFails_;
  std::map<std::string, bool> unitShowFails_;
  std::vector<Task> tasks_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextResponse_ = 1;
  std::uint64_t nextBanner_ = 1;
  std::vector<LoadRequest> loadRequests_;
  bool initialized_ = false;
  std::vector<std::string> sdkCalls_;
  bool pauseOnBackground_ = false;
  bool eventsOnMainThread_ = false;
  std::optional<RequestConfiguration> config_;
  std::vector<BannerView::State*> banners_;
  // The full-screen ad up now: held alive while it is on screen.
  std::shared_ptr<FullScreenAd> showing_;
  std::function<void(Reward)> onReward_;
  double shownAt_ = 0;
  bool rewardEarned_ = false;
  bool opened_ = false;
  bool closing_ = false;
  std::unique_ptr<AdViews> views_;
};

}  // namespace gp::ads
