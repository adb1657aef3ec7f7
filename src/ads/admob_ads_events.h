#pragma once
// Small helpers of the network provider's event handlers.
#include <string>

#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace gp::admob_events {

// A handler that runs only while the provider it was registered by is alive: the SDK may
// still deliver events for an ad that outlived it.
template <class Provider, class F>
auto Guarded(Ref<Provider> self, F handler) {
  return [self, handler](const auto&... args) {
    if (Provider* live = self.Get()) handler(*live, args...);
  };
}
template <class Provider, class F>
auto Guarded0(Ref<Provider> self, F handler) {
  return [self, handler]() {
    if (Provider* live = self.Get()) handler(*live);
  };
}

// "prefix" followed by the text when there is one; the prefix alone otherwise.
template <class T>
std::string WithText(const std::string& prefix, const T* described) {
  return described ? prefix + described->ToString() : prefix;
}

inline std::string PaidLine(const std::string& who, const ads::AdValue& value) {
  return who + " paid " + std::to_string(value.Value) + " " + value.CurrencyCode + ".";
}

// The events every ad and the banner view log alike, each line starting with who
// ("Rewarded ad").
template <class Provider, class Ad>
void LogCommonEvents(Ref<Provider> self, Ad& ad, const std::string& who) {
  ad.OnAdPaid += Guarded(
      self, [who](Provider&, const ads::AdValue& value) { Log::Info(PaidLine(who, value)); });
  ad.OnAdImpressionRecorded +=
      Guarded0(self, [who](Provider&) { Log::Info(who + " recorded an impression."); });
  ad.OnAdClicked += Guarded0(self, [who](Provider&) { Log::Info(who + " was clicked."); });
  ad.OnAdFullScreenContentOpened +=
      Guarded0(self, [who](Provider&) { Log::Info(who + " full screen content opened."); });
}

}  // namespace gp::admob_events
