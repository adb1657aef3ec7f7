// Registration of the ad widgets that live in headers only.
#include "ads/admob_mediation_ads_provider.h"
#include "ads/admob_native_ad.h"

namespace gp {

GP_REGISTER_COMPONENT(AdmobMediationAdsProvider);
GP_REGISTER_COMPONENT(AdmobNativeAD);

}  // namespace gp
