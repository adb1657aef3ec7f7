#pragma once
// The cross-promotion catalogue: which of the makers' games are promoted, with the creative
// of each for portrait and for landscape screens, and how often the banner changes. Read
// from the catalogue document by field name; a key absent from the document keeps the
// default shown here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/serialization.h"

namespace gp {

class InterstitialGamesList {
 public:
  class InterstitialData {
   public:
    // The promoted game's Android package name.
    std::string storeID;
    // Web addresses of the creative for upright portrait screens and for all others.
    std::string portraitImagePath;
    std::string landscapeImagePath;
    void Fields(FieldVisitor& v);
  };

  std::vector<InterstitialData> interstitialDataList;
  void Fields(FieldVisitor& v);
};

class BannerGamesList {
 public:
  class BannerData {
   public:
    std::string storeID;
    std::string portraitImagePath;
    std::string landscapeImagePath;
    void Fields(FieldVisitor& v);
  };

  // Seconds between banner changes.
  std::int32_t bannerRefreshTime = 10;
  std::vector<BannerData> bannerDataList;
  void Fields(FieldVisitor& v);
};

class CrossPromotionData {
 public:
  InterstitialGamesList interstitialGamesList;
  BannerGamesList bannerGamesList;
  void Fields(FieldVisitor& v);
};

}  // namespace gp
