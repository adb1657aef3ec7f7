#pragma once
// A rectangle banner that loads when its object becomes active and is destroyed when it
// becomes inactive, at a named screen position or at a custom position and size. It
// talks to the ads SDK directly with the manager's admobRectBannerID.
#include <cstdint>
#include <memory>

#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace gp {

class AdmobRectBanner : public Component {
  GP_COMPONENT(AdmobRectBanner)
 public:
  enum class RectBannerPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
    Custom = 7,
  };

  Transient<std::shared_ptr<ads::BannerView>> _rectBanner;
  RectBannerPosition rectBannerPosition = RectBannerPosition::Top;
  Vec2 customBannerPosition{0, 0};
  Vec2 customBannerSize{320, 250};

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  void LoadBanner(ads::AdPosition adPosition);
  void LoadCustomPositionBanner(Vec2 customPosition);
  ads::AdRequest CreateAdRequest() const { return {}; }
  void OnBannerAdLoaded();

 private:
  void Replace(std::shared_ptr<ads::BannerView> banner);
};

}  // namespace gp
