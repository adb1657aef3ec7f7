/*
 * Keeps one rectangle banner alive for as long as the component is enabled. OnEnable picks a named
 * or custom position, the matching load method destroys the previous view and builds a new one,
 * and Replace stores it, hooks up its loaded event and requests the ad.
 */
#include "ads/admob_rect_banner.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "ads/ads_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(AdmobRectBanner);

namespace {

constexpr ads::AdSize kRectSize{250, 250};

// Truncated toward zero into the SDK's whole units; what no int can hold counts as 0.
int Whole(float value) {
  // The limit lies below the largest 32-bit int, so the cast stays defined. 320.7 gives 320, -0.5
  // gives 0, and NaN or 3e9 gives 0.
  if (!std::isfinite(value) || std::fabs(value) > 1e9f) return 0;
  return static_cast<int>(value);
}

std::string RectBannerId() {
  AdsManager* manager = AdsManager::Instance.Get();
  if (!manager) throw std::logic_error("AdmobRectBanner: no live AdsManager");
  return manager->admobRectBannerID;
}

}  // namespace

void AdmobRectBanner::Fields(FieldVisitor& v) {
  Field(v, "rectBannerPosition", rectBannerPosition);
  Field(v, "customBannerPosition", customBannerPosition);
  Field(v, "customBannerSize", customBannerSize);
}

void AdmobRectBanner::OnEnable() {
  const auto value = static_cast<std::int32_t>(rectBannerPosition);
  // The cast relies on ads::AdPosition using the same numbers 0 to 6 as RectBannerPosition;
  // Custom, 7, has no counterpart there and takes its own path.
  if (value >= 0 && value <= 6) {
    LoadBanner(static_cast<ads::AdPosition>(value));
  } else if (rectBannerPosition == RectBannerPosition::Custom) {
    LoadCustomPositionBanner(customBannerPosition);
  } else {
    throw std::out_of_range("rectBannerPosition " + std::to_string(value));
  }
}

void AdmobRectBanner::OnDisable() {
  if (*_rectBanner) (*_rectBanner)->Destroy();
}

void AdmobRectBanner::LoadBanner(ads::AdPosition adPosition) {
  // Read before the old banner is destroyed, so a missing manager throws while the current view is
  // still untouched.
  const std::string id = RectBannerId();
  if (*_rectBanner) (*_rectBanner)->Destroy();
  Replace(std::make_shared<ads::BannerView>(id, kRectSize, adPosition));
}

void AdmobRectBanner::LoadCustomPositionBanner(Vec2 customPosition) {
  const std::string id = RectBannerId();
  if (*_rectBanner) (*_rectBanner)->Destroy();
  const ads::AdSize size{Whole(customBannerSize.x), Whole(customBannerSize.y)};
  Replace(std::make_shared<ads::BannerView>(id, size, Whole(customPosition.x),
                                            Whole(customPosition.y)));
}

// Expects the caller to have destroyed the previous view, since here only the pointer is
// overwritten. The handler is added before LoadAd so that the loaded event can't be missed.
void AdmobRectBanner::Replace(std::shared_ptr<ads::BannerView> banner) {
  *_rectBanner = std::move(banner);
  // The handler holds a Ref and checks it on each event, because the event may come after this
  // component is gone.
  Ref<AdmobRectBanner> self = RefTo(this);
  (*_rectBanner)->OnBannerAdLoaded += [self] {
    if (AdmobRectBanner* live = self.Get()) live->OnBannerAdLoaded();
  };
  (*_rectBanner)->LoadAd(CreateAdRequest());
}

void AdmobRectBanner::OnBannerAdLoaded() {
  Log::Info("Rect Banner Loaded!");
}

}  // namespace gp
