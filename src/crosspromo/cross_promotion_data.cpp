/*
 * Binds each catalogue member to its key in the document by visiting them in turn, the outer lists
 * reaching their entries through the entries' own visit; the quoted keys must match the document's
 * spelling.
 */
#include "crosspromo/cross_promotion_data.h"

namespace gp {

void InterstitialGamesList::InterstitialData::Fields(FieldVisitor& v) {
  Field(v, "storeID", storeID);
  Field(v, "portraitImagePath", portraitImagePath);
  Field(v, "landscapeImagePath", landscapeImagePath);
}

void InterstitialGamesList::Fields(FieldVisitor& v) {
  Field(v, "interstitialDataList", interstitialDataList);
}

void BannerGamesList::BannerData::Fields(FieldVisitor& v) {
  Field(v, "storeID", storeID);
  Field(v, "portraitImagePath", portraitImagePath);
  Field(v, "landscapeImagePath", landscapeImagePath);
}

void BannerGamesList::Fields(FieldVisitor& v) {
  // Taken as it comes; JsonConverter later replaces a value outside 1 to 3600.
  Field(v, "bannerRefreshTime", bannerRefreshTime);
  Field(v, "bannerDataList", bannerDataList);
}

void CrossPromotionData::Fields(FieldVisitor& v) {
  Field(v, "interstitialGamesList", interstitialGamesList);
  Field(v, "bannerGamesList", bannerGamesList);
}

}  // namespace gp
