#pragma once
// The holder of a native ad's layout elements. Nothing loads or fills it.
#include "ads/admob_ads_provider.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class AdmobNativeAD : public Component {
  GP_COMPONENT(AdmobNativeAD)
 public:
  Ref<Image> adIcon;
  Ref<Image> adChoices;
  Ref<Text> adHeadline;
  Ref<Text> adCallToAction;
  Ref<Text> adAdvertiser;
  Ref<AdMobAdsProvider> _adsProvider;

  void Fields(FieldVisitor& v) override {
    Field(v, "adIcon", adIcon);
    Field(v, "adChoices", adChoices);
    Field(v, "adHeadline", adHeadline);
    Field(v, "adCallToAction", adCallToAction);
    Field(v, "adAdvertiser", adAdvertiser);
    Field(v, "_adsProvider", _adsProvider);
  }
};

}  // namespace gp
