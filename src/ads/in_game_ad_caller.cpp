/*
 * Activation resets the counter and starts a chain of delayed coroutine steps, each starting the
 * next through Loader until the counter reaches 0.
 */
#include "ads/in_game_ad_caller.h"

#include <string>

#include "ads/ads_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(InGameAdCaller);

void InGameAdCaller::Fields(FieldVisitor& v) {
  Field(v, "Count", Count);
  Field(v, "Counter", Counter);
}

void InGameAdCaller::OnEnable() {
  Counter = 3;
  SetLabel(3);
  ++*chain_;
  Loader();
}

void InGameAdCaller::Loader() {
  Step(RefTo(this), *chain_);
}

// Takes a Ref, not a plain pointer, because the component can be destroyed during the wait; the
// chain number tells whether a newer activation has taken over.
AsyncTask InGameAdCaller::Step(Ref<InGameAdCaller> self, std::uint64_t chain) {
  co_await Delay(1000);
  InGameAdCaller* caller = self.Get();
  if (!caller || *caller->chain_ != chain) co_return;
  caller->SetLabel(caller->Counter - 1);
  caller->Counter -= 1;
  if (caller->Counter == 0) {
    if (AdsManager* manager = AdsManager::Instance.Get()) {
      manager->ShowInterstitial();
    } else {
      Log::Error("InGameAdCaller : no AdsManager to ask for an interstitial");
    }
    caller->gameObject().SetActive(false);
  } else {
    caller->Loader();
  }
}

void InGameAdCaller::SetLabel(std::int32_t value) {
  if (Text* label = Count.Get()) label->text = std::to_string(value);
}

}  // namespace gp
