#pragma once
// Cross-promotion for one run of the game: points the main scene's cross-promotion manager
// at a catalogue (the shipped scene leaves its address empty) and, for demos, shows a
// creative as soon as it has loaded.
#include <string>

#include "platform/engine.h"

namespace gp::app {

struct CrossPromotionRun {
  std::string catalogue;  // "" for none
  std::string show;       // "", "interstitial" or "banner"
  bool shown = false;
};

// "" when the option values can be used, else the reason.
std::string CheckCrossPromotionRun(const CrossPromotionRun& run);

// Starts the catalogue load of the scene's manager; false with the reason when the scene
// has none.
bool StartCrossPromotion(Engine& engine, CrossPromotionRun& run, std::string& error);

// After every frame: shows the asked-for creative once its list is loaded. With
// waitMilliseconds > 0 it also gives running web requests that long to make progress, so
// that a headless run on virtual time does not outrun the network.
void StepCrossPromotion(Engine& engine, CrossPromotionRun& run, int waitMilliseconds);

// One line on what was loaded and shown.
std::string DescribeCrossPromotion(const CrossPromotionRun& run);

}  // namespace gp::app
