/*
 * Connects the --ad options to a run. The parsed options configure the test network and, if the
 * age is to be asked, alter the ads managers in each scene; a per-frame step then waits for the
 * right moment to show one requested ad. The options struct carries the state between these calls,
 * including whether that ad has been shown.
 */
#include "app/common/ads_run.h"

#include <charconv>
#include <cmath>

#include "ads/ads_manager.h"
#include "platform/ads/test_ad_network.h"

namespace gp::app {
namespace {

constexpr double kMaxLatency = 60.0;

// The whole text must be a finite number: stop == end refuses "0.5s", and isfinite refuses "inf"
// and "nan", which from_chars can read. A number out of range has already been written to out when
// this returns false, so callers must not use it then.
bool ParseNumber(const std::string& text, double min, double max, double& out) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && stop == end && std::isfinite(out) && out >= min && out <= max;
}

}  // namespace

bool ParseAdNetworkOptions(const ParsedOptions& parsed, AdNetworkOptions& options,
                           std::string& error) {
  if (auto fill = parsed.Get("--ad-fill")) {
    if (!ParseNumber(*fill, 0.0, 1.0, options.fill)) {
      error = "--ad-fill needs a share from 0 to 1, not '" + *fill + "'";
      return false;
    }
  }
  if (auto latency = parsed.Get("--ad-latency")) {
    if (!ParseNumber(*latency, 0.0, kMaxLatency, options.latency)) {
      error = "--ad-latency needs seconds from 0 to 60, not '" + *latency + "'";
      return false;
    }
  }
  if (auto close = parsed.Get("--ad-close")) {
    if (!ParseNumber(*close, 0.0, 3600.0, options.closeAfter)) {
      error = "--ad-close needs seconds from 0 to 3600, not '" + *close + "'";
      return false;
    }
    options.closeGiven = true;
  }
  options.askAge = parsed.Has("--ad-consent");
  options.show = parsed.Get("--ad-show").value_or("");
  if (!options.show.empty() && options.show != "interstitial" && options.show != "rewarded") {
    error = "--ad-show needs interstitial or rewarded, not '" + options.show + "'";
    return false;
  }
  return true;
}

std::function<void(const std::string&, const std::vector<GameObject*>&)> AdSceneAdjust(
    const AdNetworkOptions& options) {
  if (!options.askAge) return {};
  // Captures nothing, so it stays valid after the options are gone.
  return [](const std::string&, const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
      std::vector<AdsManager*> managers;
      root->GetComponentsInChildren<AdsManager>(managers, true);
      for (AdsManager* manager : managers)
        manager->userConsent = AdsManager::UserConsent::ShowConsent;
    }
  };
}

void StepAdShow(Engine& engine, AdNetworkOptions& options) {
  if (options.show.empty() || options.shown) return;
  AdsManager* manager = AdsManager::Instance.Get();
  // Scene index 0 is passed over, even if a manager already exists there.
  if (!manager || engine.activeScene().buildIndex < 1) return;
  // As a player would: not while another full-screen ad is up.
  if (auto* network = engine.FindService<ads::TestAdNetwork>();
      network && network->FullScreenAdShowing())
    return;
  // shown is set only after an available ad has been asked for, so an ad still loading is simply
  // tried again next frame.
  if (options.show == "interstitial" && manager->CheckInterstitialIsAvailable()) {
    manager->ShowInterstitial();
    options.shown = true;
  } else if (options.show == "rewarded" && manager->CheckRewardIsAvailable()) {
    manager->ShowRewardAd();
    options.shown = true;
  }
}

void ConfigureAdNetwork(Engine& engine, const AdNetworkOptions& options, bool headless) {
  auto& settings = ads::TestAdNetwork::Of(engine).settings();
  settings.fillRate = options.fill;
  settings.latencySeconds = options.latency;
  // An --ad-close of 0 is a valid choice, so closeGiven and not the number tells whether the
  // option was used.
  settings.closeAfterSeconds = options.closeGiven ? options.closeAfter : headless ? 5.0 : -1.0;
}

std::string DescribeAds(Engine& engine) {
  // A lookup only: with no network the report says so.
  auto* network = engine.FindService<ads::TestAdNetwork>();
  if (!network) return "ads: not started\n";
  std::string line = "ads: " + std::to_string(network->loadRequests().size()) + " loads, " +
                     std::to_string(network->VisibleBanners().size()) + " banners shown";
  if (auto format = network->ShownFormat())
    line += ", " + std::string(ads::FormatName(*format)) + " ad up";
  return line + "\n";
}

}  // namespace gp::app
