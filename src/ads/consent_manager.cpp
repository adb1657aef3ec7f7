/*
 * Connects the age slider and the dialog's buttons to the ads manager. Each slider event updates
 * the label, the whole-year age in _userAge and the state of the continue button. Pressing that
 * button passes the last _userAge to AdsManager::OnConsentUser, which goes on to start ads.
 */
#include "ads/consent_manager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ads/ads_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(ConsentManager);

void ConsentManager::Fields(FieldVisitor& v) {
  Field(v, "_userAge", _userAge);
  Field(v, "ageCounter", ageCounter);
  Field(v, "continueButton", continueButton);
  Field(v, "consentDialogue", consentDialogue);
}

void ConsentManager::Operations(OperationList& ops) {
  ops.Add("OnConsentButtonPressed", [this] { OnConsentButtonPressed(); });
  ops.Add("OnPrivacyPolicyButtonClicked", [this] { OnPrivacyPolicyButtonClicked(); });
  ops.Add("OnTermsOfUserButtonClicked", [this] { OnTermsOfUserButtonClicked(); });
}

void ConsentManager::UiOperations(UiOperationList& ops) {
  ops.AddFloat("OnSliderValueChange", [this](float value) { OnSliderValueChange(value); });
}

// The buffer has room for the shortest form of any float; should the conversion fail, the text
// shows 0.
std::string ConsentManager::AgeText(float value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  const std::string number = ec == std::errc() ? std::string(digits, end) : std::string("0");
  return number + " Year(s) old";
}

// A slider at 12.7 shows 12.7 in the label but stores 12. The label and button are looked up
// separately, so a missing one does not keep the age from being stored.
void ConsentManager::OnSliderValueChange(float value) {
  if (Text* label = ageCounter.Get()) label->text = AgeText(value);
  // Truncated toward zero; a value no age can hold counts as none.
  const bool representable =
      std::isfinite(value) &&
      std::fabs(value) < static_cast<float>(std::numeric_limits<std::int32_t>::max());
  // As a float the int32 maximum rounds up to 2147483648, so the strict comparison above keeps out
  // the first value the cast could not hold.
  _userAge = representable ? static_cast<std::int32_t>(value) : 0;
  if (Button* button = continueButton.Get()) button->interactable = value > 0;
}

void ConsentManager::OnConsentButtonPressed() {
  if (AdsManager* manager = AdsManager::Instance.Get()) {
    manager->OnConsentUser(true, _userAge);
  } else {
    Log::Error("ConsentManager : no AdsManager to hand the age to");
  }
  // The dialog closes even when no manager took the age.
  if (GameObject* dialog = consentDialogue.Get()) dialog->SetActive(false);
}

void ConsentManager::OnPrivacyPolicyButtonClicked() {
  if (AdsManager* manager = AdsManager::Instance.Get())
    Application::OpenURL(manager->privacyPolicyLink);
}

void ConsentManager::OnTermsOfUserButtonClicked() {
  if (AdsManager* manager = AdsManager::Instance.Get())
    Application::OpenURL(manager->termOfUseLink);
}

}  // namespace gp
