/*
 * Plays an ad network on a queue of timed tasks. Load answers, initialization, openings, closings
 * and show failures are queued with After and run by OnPhase in the input phase, by due time and
 * then by order of queueing. A load's outcome is settled when it is requested and delivered after
 * the latency. A full-screen ad passes from ShowFullScreen through OpenShown and CloseFullScreenAd
 * to FinishClose, with showing_, opened_ and closing_ recording the stage. Banners are listed as
 * plain pointers to states owned elsewhere, so a state must leave through ForgetBanner before it
 * is freed.
 */
#include "platform/ads/test_ad_network.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_views.h"
#include "platform/core/contained.h"

namespace gp::ads {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded";
    case AdFormat::AppOpen:
      return "AppOpen";
  }
  return "Unknown";
}

// The generator is seeded from the engine's configured seed, so the same seed and the same
// sequence of draws give the same fills.
TestAdNetwork::TestAdNetwork(Engine& engine)
    : engine_(engine),
      link_(std::make_shared<NetworkLink>(NetworkLink{this})),
      random_(engine.config().seed ^ 0xad5eedu) {}

// Banners and ads share the link and can outlive the network; once it reads null, their calls no
// longer reach here.
TestAdNetwork::~TestAdNetwork() {
  link_->network = nullptr;
}

// Creates the views on first use. Code that only removes something tests views_ directly, so that
// it doesn't create them for nothing.
AdViews& TestAdNetwork::Views() {
  if (!views_) views_ = std::make_unique<AdViews>(engine_);
  return *views_;
}

// ---- scripted outcomes ----------------------------------------------------------------

void TestAdNetwork::SetLoadOutcome(AdFormat format, LoadOutcome outcome) {
  formatOutcomes_[format] = outcome;
}
void TestAdNetwork::SetLoadOutcome(const std::string& adUnitId, LoadOutcome outcome) {
  unitOutcomes_[adUnitId] = outcome;
}
// Scripted show failures are kept; this clears the outcomes of loads alone.
void TestAdNetwork::ClearLoadOutcomes() {
  formatOutcomes_.clear();
  unitOutcomes_.clear();
}
void TestAdNetwork::SetShowFails(AdFormat format, bool fails) {
  formatShowFails_[format] = fails;
}
void TestAdNetwork::SetShowFails(const std::string& adUnitId, bool fails) {
  unitShowFails_[adUnitId] = fails;
}

// The ad unit's script wins over the format's, and chance decides only without either. With a
// fillRate of 0.7 a draw of 0.69 fills and one of 0.7 does not; at 0 nothing fills. A rate of 1 or
// more returns before drawing, so such loads don't advance the random sequence.
LoadOutcome TestAdNetwork::DrawOutcome(AdFormat format, const std::string& adUnitId) {
  if (auto it = unitOutcomes_.find(adUnitId); it != unitOutcomes_.end()) return it->second;
  if (auto it = formatOutcomes_.find(format); it != formatOutcomes_.end()) return it->second;
  const double rate = std::clamp(settings_.fillRate, 0.0, 1.0);
  if (rate >= 1.0) return LoadOutcome::Fill;
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate ? LoadOutcome::Fill
                                                                          : LoadOutcome::NoFill;
}

// An entry for the unit wins even when it is false, so one unit can be let through while its whole
// format fails.
bool TestAdNetwork::ShowFails(AdFormat format, const std::string& adUnitId) const {
  if (auto it = unitShowFails_.find(adUnitId); it != unitShowFails_.end()) return it->second;
  auto it = formatShowFails_.find(format);
  return it != formatShowFails_.end() && it->second;
}

int TestAdNetwork::CountLoads(AdFormat format) const {
  return static_cast<int>(std::count_if(loadRequests_.begin(), loadRequests_.end(),
                                        [&](const LoadRequest& r) { return r.format == format; }));
}

std::shared_ptr<ResponseInfo> TestAdNetwork::MakeResponse(AdFormat format,
                                                          const std::string& adUnitId) {
  return std::make_shared<ResponseInfo>(
      "{ ResponseId: test-" + std::to_string(nextResponse_++) + ", Format: " + FormatName(format) +
      ", AdUnit: " + adUnitId + ", Adapter: TestAdNetworkAdapter }");
}

namespace {

// Both carries the "No fill." error beside its ad. Fill and Neither give null, so a missing error
// alone doesn't prove that an ad came.
std::shared_ptr<LoadAdError> ErrorOf(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NoFill:
    case LoadOutcome::Both:
      return std::make_shared<LoadAdError>(3, "No fill.");
    case LoadOutcome::Error:
      return std::make_shared<LoadAdError>(0, "Network error.");
    case LoadOutcome::Fill:
    case LoadOutcome::Neither:
      break;
  }
  return nullptr;
}

bool GivesAd(LoadOutcome outcome) {
  return outcome == LoadOutcome::Fill || outcome == LoadOutcome::Both;
}

}  // namespace

// ---- the frame -----------------------------------------------------------------------

void TestAdNetwork::After(double seconds, std::function<void()> run) {
  // Negative delays count as 0. Even a delay of 0 waits for the next RunDueTasks, so the task
  // doesn't run inside the call that queued it. The order number separates tasks that fall due at
  // the same moment.
  tasks_.push_back(
      {engine_.realtimeSinceStartup() + std::max(0.0, seconds), nextOrder_++, std::move(run)});
}

void TestAdNetwork::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  RunDueTasks();
  TickReward();
  TickAutoClose();
}

// The smallest wait among the queued tasks, the automatic close and the next change of the reward
// line, measured from the start of the frame. With none of them pending it stays at kNothingDue;
// something overdue gives 0.
double TestAdNetwork::SecondsUntilDue() const {
  const double start = engine_.frameStartTime();
  double due = Engine::kNothingDue;
  for (const Task& task : tasks_)
    due = std::min(due, task.due - start);
  if (showing_ && opened_ && !closing_ && settings_.closeAfterSeconds >= 0)
    due = std::min(due, shownAt_ + settings_.closeAfterSeconds - start);
  if (showing_ && !closing_ && showing_->state().format == AdFormat::Rewarded && !rewardEarned_) {
    // The line shows the whole seconds left: it changes as they reach the next whole number.
    const double left = settings_.rewardSeconds - (start - shownAt_);
    // With 3.4 s left the line reads 4 and the wait is 3.4 - 3 = 0.4 s; with exactly 3 s left it
    // is a full second.
    due = std::min(due, left <= 0 ? 0 : left - (std::ceil(left) - 1));
  }
  return std::max(0.0, due);
}

// A negative closeAfterSeconds turns this off. With 0 the ad is closed by the first check after it
// opens, which comes in the same input phase.
void TestAdNetwork::TickAutoClose() {
  if (!showing_ || !opened_ || closing_ || settings_.closeAfterSeconds < 0) return;
  if (engine_.realtimeSinceStartup() - shownAt_ >= settings_.closeAfterSeconds) CloseFullScreenAd();
}

void TestAdNetwork::RunDueTasks() {
  const double now = engine_.realtimeSinceStartup();
  // Due tasks are moved out of tasks_ before any of them runs, because a handler may call After
  // and grow that vector. What it adds waits for a later call, even with a delay of 0.
  std::vector<Task> due;
  auto split = std::stable_partition(tasks_.begin(), tasks_.end(),
                                     [&](const Task& t) { return t.due > now; });
  std::move(split, tasks_.end(), std::back_inserter(due));
  tasks_.erase(split, tasks_.end());
  // What an event's handler starts is seen to in the next frame.
  if (!due.empty()) engine_.RequestFrame();
  std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // A handler that throws ends its own event only, as the engine's own calls do.
  for (auto& task : due)
    RunContainedAt([] { return std::string("an ad event of the test ad network"); }, task.run);
}

// ---- initialization ------------------------------------------------------------------

void TestAdNetwork::SetPauseOnBackground(bool pause) {
  sdkCalls_.push_back("SetiOSAppPauseOnBackground");
  pauseOnBackground_ = pause;
}
void TestAdNetwork::SetEventsOnMainThread(bool onMainThread) {
  sdkCalls_.push_back("RaiseAdEventsOnMainThread");
  eventsOnMainThread_ = onMainThread;
}
void TestAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  sdkCalls_.push_back("SetRequestConfiguration");
  config_ = configuration;
}

// The latency is read now, but initializationFails only when the answer falls due, so it can still
// be changed in between. A failure passes null and leaves initialized_ as it was.
void TestAdNetwork::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
  sdkCalls_.push_back("Initialize");
  After(settings_.latencySeconds, [this, onComplete = std::move(onComplete)] {
    if (settings_.initializationFails) {
      if (onComplete) onComplete(nullptr);
      return;
    }
    initialized_ = true;
    // The status lives on this stack frame, so the pointer is valid only during the callback.
    InitializationStatus status{{"TestAdNetworkAdapter: ready"}};
    if (onComplete) onComplete(&status);
  });
}

// ---- banners -------------------------------------------------------------------------

void TestAdNetwork::LoadBanner(BannerView& view) {
  BannerView::State& state = view.state();
  if (state.destroyed) return;
  // Id 0 means not yet listed. Later loads of the same view keep the id, so a refresh replaces the
  // view on screen instead of adding one.
  if (state.id == 0) {
    state.id = nextBanner_++;
    banners_.push_back(&state);
  }
  loadRequests_.push_back({AdFormat::Banner, view.adUnitId()});
  const LoadOutcome outcome = DrawOutcome(AdFormat::Banner, view.adUnitId());
  state.loading = true;
  // The task carries the id and not a pointer, since the state may be freed before the answer
  // falls due.
  const std::uint64_t id = state.id;
  After(settings_.latencySeconds, [this, id, outcome] {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](BannerView::State* s) { return s->id == id; });
    if (it == banners_.end()) return;  // destroyed meanwhile
    BannerView::State& live = **it;
    BannerView* owner = live.owner;
    if (!owner || live.destroyed) return;
    live.loading = false;
    // Both counts as giving an ad, so it has to be excluded by name. Neither has no error of its
    // own and is reported as a network error, which keeps error non-null here.
    if (!GivesAd(outcome) || outcome == LoadOutcome::Both) {
      // A banner view reports a failure for anything but a clean fill.
      auto error = ErrorOf(outcome == LoadOutcome::Neither ? LoadOutcome::Error : outcome);
      owner->OnBannerAdLoadFailed.Raise(*error);
      return;
    }
    live.loaded = true;
    live.response = MakeResponse(AdFormat::Banner, owner->adUnitId());
    BannerChanged(live);
    owner->OnBannerAdLoaded.Raise();
    // A banner hidden at this point gets no impression or paid event, and showing it later raises
    // none either.
    if (live.owner && !live.destroyed && !live.hidden) {
      live.owner->OnAdImpressionRecorded.Raise();
      if (live.owner) live.owner->OnAdPaid.Raise(Paid());
    }
  });
}

// Brings the screen into line with the state, whatever changed: the view is rebuilt if the banner
// should be visible and removed if not. An id of 0 has no view yet.
void TestAdNetwork::BannerChanged(BannerView::State& state) {
  if (state.id == 0) return;
  const bool visible = state.owner && state.loaded && !state.hidden && !state.destroyed;
  if (!visible) {
    if (views_) views_->RemoveBanner(state.id);
    return;
  }
  const BannerView& view = *state.owner;
  Views().ShowBanner(state.id, {view.adUnitId(), view.size(), view.customPosition(),
                                view.position(), view.x(), view.y()});
}

// Runs for both Destroy and the destructor; the second time it finds nothing to remove.
void TestAdNetwork::ForgetBanner(BannerView::State& state) {
  if (views_ && state.id != 0) views_->RemoveBanner(state.id);
  banners_.erase(std::remove(banners_.begin(), banners_.end(), &state), banners_.end());
}

// Applies the same conditions as BannerChanged, so the list agrees with what is drawn. Banners
// come in the order of their first load.
std::vector<TestAdNetwork::ShownBanner> TestAdNetwork::VisibleBanners() const {
  std::vector<ShownBanner> shown;
  for (const BannerView::State* s : banners_) {
    if (!s->owner || !s->loaded || s->hidden || s->destroyed) continue;
    const BannerView& v = *s->owner;
    shown.push_back({v.adUnitId(), v.size(), v.customPosition(), v.position(), v.x(), v.y()});
  }
  return shown;
}

// ---- full-screen ads -----------------------------------------------------------------

void TestAdNetwork::LoadFullScreen(AdFormat format, const std::string& adUnitId,
                                   ScreenOrientation orientation, FullScreenCompletion onLoaded) {
  loadRequests_.push_back({format, adUnitId, orientation});
  // Drawn at the request, so a script changed during the latency affects later loads only.
  const LoadOutcome outcome = DrawOutcome(format, adUnitId);
  After(settings_.latencySeconds,
        [this, format, adUnitId, outcome, onLoaded = std::move(onLoaded)] {
          std::shared_ptr<FullScreenAd::State> state;
          std::shared_ptr<ResponseInfo> response;
          if (GivesAd(outcome)) {
            state = std::make_shared<FullScreenAd::State>();
            state->link = link_;
            state->format = format;
            response = MakeResponse(format, adUnitId);
          }
          if (onLoaded) onLoaded(std::move(state), std::move(response), ErrorOf(outcome));
        });
}

// Refusals are tested in a fixed order and the first that applies gives the message. A refusal is
// not returned to the caller but raised as an event from a later task.
void TestAdNetwork::ShowFullScreen(const std::shared_ptr<FullScreenAd>& ad,
                                   std::function<void(Reward)> onReward) {
  FullScreenAd::State& state = ad->state();
  const char* why = nullptr;
  if (state.destroyed)
    why = "The ad has been destroyed.";
  else if (state.shown)
    why = "The ad has already been shown.";
  else if (showing_)
    why = "Another full screen ad is showing.";
  else if (ShowFails(state.format, ad->adUnitId()))
    why = "The ad could not be shown.";
  // Set after the checks, which read it, and before the refusal returns, so a failed show uses the
  // ad up as well.
  state.shown = true;
  if (why) {
    // Held weakly, so the queued failure doesn't keep the ad alive; if the ad is released first,
    // no event is raised.
    std::weak_ptr<FullScreenAd> weak = ad;
    After(0, [weak, message = std::string(why)] {
      if (auto live = weak.lock()) live->OnAdFullScreenContentFailed.Raise(AdError(1, message));
    });
    return;
  }
  // Taken now although the ad opens in a later task, so a second show in between is refused.
  showing_ = ad;
  onReward_ = std::move(onReward);
  rewardEarned_ = false;
  After(0, [this] { OpenShown(); });
}

void TestAdNetwork::OpenShown() {
  std::shared_ptr<FullScreenAd> ad = showing_;
  if (!ad) return;
  engine_.NotifyFocus(false);
  // The closeAfterSeconds wait is counted from this moment.
  shownAt_ = engine_.realtimeSinceStartup();
  opened_ = true;
  Views().ShowFullScreen(
      ad->state().format, ad->adUnitId(), [this] { CloseFullScreenAd(); },
      [this] { ClickFullScreenAd(); });
  // Writes the reward line at once. With rewardSeconds at 0 the reward is handed out right here,
  // before the opened event.
  TickReward();
  ad->OnAdFullScreenContentOpened.Raise();
  if (showing_ == ad) ad->OnAdImpressionRecorded.Raise();
  if (showing_ == ad) ad->OnAdPaid.Raise(Paid());
}

std::optional<AdFormat> TestAdNetwork::ShownFormat() const {
  if (!showing_) return std::nullopt;
  return showing_->state().format;
}

std::string TestAdNetwork::ShownAdUnitId() const {
  return showing_ ? showing_->adUnitId() : std::string();
}

double TestAdNetwork::RewardSecondsLeft() const {
  if (!showing_ || showing_->state().format != AdFormat::Rewarded || rewardEarned_) return 0;
  return std::max(0.0, settings_.rewardSeconds - (engine_.realtimeSinceStartup() - shownAt_));
}

void TestAdNetwork::TickReward() {
  if (!showing_ || closing_ || showing_->state().format != AdFormat::Rewarded || rewardEarned_)
    return;
  const double left = RewardSecondsLeft();
  if (left > 0) {
    // Rounded up, so 4.2 s left reads "Reward in 5 s" and the count doesn't show 0.
    Views().SetRewardLine("Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
    return;
  }
  // Set before the callback runs, so the reward isn't given again on a later tick, even if the
  // callback throws.
  rewardEarned_ = true;
  Views().SetRewardLine("Reward earned");
  if (auto reward = onReward_) reward(Reward{"coins", 10});
}

// The view is taken down here, but the closed event and the return of focus wait for FinishClose
// in a later task. Until then showing_ stays set, so another ad is refused, and closing_ turns
// away further closes and clicks.
bool TestAdNetwork::CloseFullScreenAd() {
  if (!showing_ || closing_) return false;
  closing_ = true;
  if (views_) views_->RemoveFullScreen();
  After(0, [this] { FinishClose(); });
  return true;
}

// All the state is cleared before the closed event, so its handler can already show the next ad.
// The local pointer keeps this ad alive until the event is over.
void TestAdNetwork::FinishClose() {
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  onReward_ = {};
  closing_ = false;
  opened_ = false;
  if (!ad) return;
  ad->OnAdFullScreenContentClosed.Raise();
  engine_.NotifyFocus(true);
}

// Raised within the call and not queued; the ad stays up afterwards.
bool TestAdNetwork::ClickFullScreenAd() {
  if (!showing_ || closing_) return false;
  showing_->OnAdClicked.Raise();
  return true;
}

// Only marks the state, so that a later show is refused. An ad already on screen stays up until it
// is closed.
void TestAdNetwork::DestroyFullScreen(FullScreenAd::State& state) {
  state.destroyed = true;
}

}  // namespace gp::ads
