#pragma once
// The age consent dialog: shows the age picked on the slider, lets the player continue
// only with an age above 0, hands the age to the ads manager, and opens the privacy
// policy and terms-of-use pages. The age is not stored.
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class ConsentManager : public Component, public UiHandlers {
  GP_COMPONENT(ConsentManager)
 public:
  std::int32_t _userAge = 0;
  Ref<Text> ageCounter;
  Ref<Button> continueButton;
  Ref<GameObject> consentDialogue;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& ops) override;
  void UiOperations(UiOperationList& ops) override;

  void OnSliderValueChange(float value);
  void OnConsentButtonPressed();
  void OnPrivacyPolicyButtonClicked();
  void OnTermsOfUserButtonClicked();

  // "{0} Year(s) old" with the value in its shortest form (12, 12.7).
  static std::string AgeText(float value);
};

}  // namespace gp
