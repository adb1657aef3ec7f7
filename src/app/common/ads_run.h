#pragma once
// The test ad network's settings from the game's command line, and what a run says about
// its ads.
#include <functional>
#include <string>
#include <vector>

#include "app/common/cli.h"
#include "platform/engine.h"

namespace gp::app {

struct AdNetworkOptions {
  // Share of ad loads that fill, 0 to 1.
  double fill = 1.0;
  // Seconds from an ad load to its completion.
  double latency = 0.5;
  // Seconds after which a shown full-screen ad is closed as a player would; < 0 never.
  // Without --ad-close: 5 s in a headless run (nobody is there to close it), never with a
  // window.
  double closeAfter = -1;
  bool closeGiven = false;
  // "interstitial" or "rewarded": asked for once the main scene is up and the ad has loaded.
  std::string show;
  bool shown = false;
  // Ask the player's age in the consent dialog before ads start, whatever the splash
  // scene authors.
  bool askAge = false;
};

// Reads --ad-fill and --ad-latency; false with the reason on a bad value.
bool ParseAdNetworkOptions(const ParsedOptions& parsed, AdNetworkOptions& options,
                           std::string& error);

// Gives the engine's test ad network these settings (before anything loads an ad).
void ConfigureAdNetwork(Engine& engine, const AdNetworkOptions& options, bool headless);

// What --ad-consent changes in the scenes before they start (empty when nothing).
std::function<void(const std::string&, const std::vector<GameObject*>&)> AdSceneAdjust(
    const AdNetworkOptions& options);

// Asks the ads manager for the --ad-show ad once it is ready (call every frame).
void StepAdShow(Engine& engine, AdNetworkOptions& options);

// One line: the banners on screen and the full-screen ad up now, if any.
std::string DescribeAds(Engine& engine);

}  // namespace gp::app
