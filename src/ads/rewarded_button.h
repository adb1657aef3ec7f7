#pragma once
// A button over a locked item: a click asks for a rewarded ad, and the earned reward
// unlocks the item for good (1 under the stored-settings key `prefName`). An unlocked
// button hides its own object, which uncovers the item below it. A click while no rewarded
// ad is ready also shows the authored notReadyNotice for a moment, so the player sees
// why nothing comes up.
#include <string>

#include "ads/fading_notice.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class RewardedButton : public Component {
  GP_COMPONENT(RewardedButton)
 public:
  bool isItemUnlocked = false;
  std::string prefName;
  Ref<Button> _itemButton;
  // "Ad not ready, try again in a moment"; may be unset.
  Ref<FadingNotice> notReadyNotice;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;

  void ShowRewardAd();
  void UnlockItem(const std::string& status);

 private:
  // The click handler is attached once, however often the object is activated.
  Transient<bool> listening_;
};

}  // namespace gp
