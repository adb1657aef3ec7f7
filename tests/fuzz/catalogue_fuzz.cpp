// The cross-promotion catalogue: any document, as the server sends it or as the cached
// catalogue file holds it, gives a catalogue or none, and every entry the checks let through
// names a package and a web address for the creative it is used for (any other is empty or
// a web address too).
#include <cstdlib>
#include <optional>
#include <string>

#include "crosspromo/cross_promotion_manager.h"
#include "crosspromo/store_id.h"
#include "fuzz_engine.h"
#include "platform/http.h"
#include "platform/serialization.h"

namespace {

bool EmptyOrWebAddress(const std::string& address) {
  return address.empty() || gp::IsWebAddress(address);
}

void CheckEntry(const std::string& storeID, const std::string& portrait,
                const std::string& landscape) {
  for (const auto use : {gp::CreativeUse::Portrait, gp::CreativeUse::Landscape}) {
    if (!gp::EntryFault({storeID, portrait, landscape}, use).empty()) continue;
    const std::string& used = use == gp::CreativeUse::Portrait ? portrait : landscape;
    if (!gp::IsValidPackageName(storeID) || !gp::IsWebAddress(used) ||
        !EmptyOrWebAddress(portrait) || !EmptyOrWebAddress(landscape))
      std::abort();
  }
}

void Check(const std::optional<gp::CrossPromotionData>& data) {
  if (!data) return;
  for (const auto& entry : data->interstitialGamesList.interstitialDataList)
    CheckEntry(entry.storeID, entry.portraitImagePath, entry.landscapeImagePath);
  for (const auto& entry : data->bannerGamesList.bannerDataList)
    CheckEntry(entry.storeID, entry.portraitImagePath, entry.landscapeImagePath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gp::fuzz::SharedEngine();
  Check(gp::CrossPromotionManager::JsonConverter(std::string(gp::fuzz::Text(data, size))));
  if (const auto text = gp::NrbfReadString(gp::fuzz::Bytes(data, size)))
    Check(gp::CrossPromotionManager::JsonConverter(*text));
  return 0;
}
