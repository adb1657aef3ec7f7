/*
 * Carries one run's cross-promotion from option check to closing report. The options are checked
 * first, the load is started once the scene's manager exists, and a step after each frame waits
 * for the wanted creative and shows it once. The run's shown flag links the steps to the report,
 * and an empty catalogue turns the start, step and report into no-ops.
 */
#include "app/common/crosspromo_demo.h"

#include "crosspromo/cross_promotion_manager.h"
#include "platform/http.h"
#include "platform/http/http_service.h"

namespace gp::app {

std::string CheckCrossPromotionRun(const CrossPromotionRun& run) {
  if (!run.catalogue.empty() && !IsWebAddress(run.catalogue))
    return "--crosspromo-catalogue needs an http or https address, not '" + run.catalogue + "'";
  if (!run.show.empty() && run.show != "interstitial" && run.show != "banner")
    return "--crosspromo-show needs 'interstitial' or 'banner', not '" + run.show + "'";
  if (!run.show.empty() && run.catalogue.empty())
    return "--crosspromo-show needs --crosspromo-catalogue";
  return "";
}

bool StartCrossPromotion(Engine&, CrossPromotionRun& run, std::string& error) {
  if (run.catalogue.empty()) return true;
  CrossPromotionManager* manager = CrossPromotionManager::Instance.Get();
  if (!manager) {
    error = "the scene has no CrossPromotionManager";
    return false;
  }
  // The load call passes no address, so the link has to be set before it.
  manager->_plistLink = run.catalogue;
  manager->LoadCrossPromotionData();
  return true;
}

void StepCrossPromotion(Engine& engine, CrossPromotionRun& run, int waitMilliseconds) {
  if (run.catalogue.empty()) return;
  // Waiting comes before the early return below, so requests still get their time after the
  // creative was shown or when none was asked for.
  if (waitMilliseconds > 0) engine.Service<http::HttpService>().WaitForActivity(waitMilliseconds);
  CrossPromotionManager* manager = CrossPromotionManager::Instance.Get();
  if (run.shown || run.show.empty() || !manager) return;
  // Nothing happens until the creative is loaded; the test is repeated on each call, and shown
  // then stops a second showing.
  if (run.show == "interstitial" && manager->IsCrossPromotionInterstitialIsLoaded()) {
    manager->ShowCrossPromotionInterstitialAD({}, {}, {});
    run.shown = true;
  } else if (run.show == "banner" && manager->IsCrossPromotionBannerIsLoaded()) {
    manager->ShowCrossPromotionBannerAD();
    run.shown = true;
  }
}

std::string DescribeCrossPromotion(const CrossPromotionRun& run) {
  if (run.catalogue.empty()) return "";
  CrossPromotionManager* manager = CrossPromotionManager::Instance.Get();
  if (!manager) return "cross-promotion: no manager in the scene\n";
  std::string line =
      "cross-promotion: " +
      std::string(manager->crossPromotionData ? "catalogue loaded" : "no catalogue yet") + ", " +
      std::to_string(manager->interstitialSprites.size()) + " interstitial and " +
      std::to_string(manager->bannerSprites.size()) + " banner creatives";
  // An example of the finished line: "cross-promotion: catalogue loaded, 2 interstitial and 1
  // banner creatives, showing the banner".
  if (!run.show.empty()) line += run.shown ? ", showing the " + run.show : ", nothing shown";
  return line + "\n";
}

}  // namespace gp::app
