/*
 * Enabling hides the object if the flag or the stored setting says unlocked. Otherwise a click
 * leads to ShowRewardAd, whose callback ends in UnlockItem; that stores 1, so later activations
 * hide the button straight away.
 */
#include "ads/rewarded_button.h"

#include "ads/ads_manager.h"
#include "platform/settings.h"

namespace gp {

GP_REGISTER_COMPONENT(RewardedButton);

void RewardedButton::Fields(FieldVisitor& v) {
  Field(v, "isItemUnlocked", isItemUnlocked);
  Field(v, "prefName", prefName);
  Field(v, "notReadyNotice", notReadyNotice);
}

void RewardedButton::OnEnable() {
  if (isItemUnlocked) {
    gameObject().SetActive(false);
    return;
  }
  _itemButton = RefTo(GetComponent<Button>());
  if (Button* button = _itemButton.Get(); button && !*listening_) {
    Ref<RewardedButton> self = RefTo(this);
    // The handler holds a Ref, so a click after the component is gone does nothing.
    button->onClick.AddListener([self] {
      if (RewardedButton* live = self.Get()) live->ShowRewardAd();
    });
    *listening_ = true;
  }
  if (Settings::GetInt(prefName, 0) >= 1) {
    isItemUnlocked = true;
    gameObject().SetActive(false);
  }
}

void RewardedButton::ShowRewardAd() {
  AdsManager* manager = AdsManager::Instance.Get();
  if (!manager) {
    Log::Error("RewardedButton : no AdsManager to ask for a rewarded ad");
    return;
  }
  // Read before the request, so the notice reflects readiness at the click and not what the
  // request leaves behind.
  const bool ready = manager->CheckRewardIsAvailable();
  Ref<RewardedButton> self = RefTo(this);
  // Asked for even when not ready: the provider logs it and loads one for the next click.
  manager->ShowRewardAd([self](const std::string& status) {
    if (RewardedButton* live = self.Get()) live->UnlockItem(status);
  });
  if (!ready) {
    if (FadingNotice* notice = notReadyNotice.Get()) notice->Show();
  }
}

void RewardedButton::UnlockItem(const std::string&) {
  Settings::SetInt(prefName, 1);
  isItemUnlocked = true;
  gameObject().SetActive(false);
}

}  // namespace gp
