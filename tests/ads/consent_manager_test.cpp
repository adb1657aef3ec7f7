/*
 * Exercises the consent dialog from the age slider to the start of ads. The manager copies the
 * dialog template when it wakes, the slider sets the label, the stored age and the Continue
 * button, and Continue passes the age to the manager and hides the dialog. These tests use the
 * provider fixture, so an accepted consent starts the real provider against the test network.
 */
#include <gtest/gtest.h>

#include "ads/consent_manager.h"
#include "provider_fixture.h"

namespace gp::testing {
namespace {

// `consent` is the component on the live copy, not on the library's template. StartWithDialog must
// run before a test uses it; only the label test does without.
class ConsentTest : public ProviderTest {
 protected:
  // The shipped dialog template, copied by a manager authored to ask for consent.
  void StartWithDialog(AdsManager::Account account = AdsManager::Account::GooglePlay) {
    GameObject* dialog = engine().Service<TemplateLibrary>().Get("ads/consent_dialog");
    ASSERT_NE(dialog, nullptr);
    Start(Placements::AllPlacements, [&](AdsManager& m) {
      m.accountName = account;
      m.userConsent = AdsManager::UserConsent::ShowConsent;
      m.consentDialogue = RefTo(dialog);
      m.privacyPolicyLink = "https://example.org/privacy";
      m.termOfUseLink = "https://example.org/terms";
    });
    engine().Step();
    consent = engine().FindObjectOfType<ConsentManager>();
    ASSERT_NE(consent, nullptr);
  }
  ConsentManager* consent = nullptr;
};

// Whole numbers print without a decimal part, and 12.7f prints as 12.7, not as the longer digits
// of its nearest float value.
TEST_F(ConsentTest, TheAgeLabelUsesTheShortestFormOfTheValue) {
  EXPECT_EQ(ConsentManager::AgeText(0), "0 Year(s) old");
  EXPECT_EQ(ConsentManager::AgeText(12), "12 Year(s) old");
  EXPECT_EQ(ConsentManager::AgeText(12.7f), "12.7 Year(s) old");
  EXPECT_EQ(ConsentManager::AgeText(99.5f), "99.5 Year(s) old");
}

// The label keeps the fraction while the stored age drops it: 12.7 shows as "12.7" and is kept as
// 12. Going back to 0 disables Continue again, so the button follows the current value and not the
// first pick.
TEST_F(ConsentTest, TheSliderSetsTheLabelTheAgeAndWhetherContinueIsUsable) {
  StartWithDialog();
  Button& cont = *consent->continueButton;
  EXPECT_FALSE(cont.interactable);  // as authored: an age must be picked first
  EXPECT_FALSE(manager->_adsProvider->Get());

  consent->OnSliderValueChange(0);
  EXPECT_EQ(consent->ageCounter->text, "0 Year(s) old");
  EXPECT_FALSE(cont.interactable);
  consent->OnSliderValueChange(12.7f);
  EXPECT_EQ(consent->ageCounter->text, "12.7 Year(s) old");
  EXPECT_EQ(consent->_userAge, 12);
  EXPECT_TRUE(cont.interactable);
  consent->OnSliderValueChange(0);
  EXPECT_FALSE(cont.interactable);
  EXPECT_EQ(consent->_userAge, 0);
}

// Goes through the slider instead of calling the handler, so it fails if the template's slider is
// no longer wired to OnSliderValueChange.
TEST_F(ConsentTest, TheAuthoredSliderCallsTheHandlerWithItsValue) {
  StartWithDialog();
  Slider* slider = engine().Find("Age Slider")->GetComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  slider->SetValue(30);
  EXPECT_EQ(consent->ageCounter->text, "30 Year(s) old");
  EXPECT_EQ(consent->_userAge, 30);
  EXPECT_TRUE(consent->continueButton->interactable);
}

// 21.9 arrives as 21, cut off and not rounded. The provider exists right after the press, but its
// initialization finishes only once Settle has let the network's latency pass.
TEST_F(ConsentTest, ContinueHandsTheAgeOverStartsAdsAndHidesTheDialog) {
  StartWithDialog();
  consent->OnSliderValueChange(21.9f);
  consent->OnConsentButtonPressed();
  EXPECT_EQ(manager->GetUserCurrentAge(), 21);
  EXPECT_TRUE(manager->_adsProvider->Get());
  EXPECT_FALSE(consent->consentDialogue->activeSelf());
  Settle();
  EXPECT_TRUE(Logged("Mobile Ads initialization complete."));
}

// The dialog closes whether or not the manager accepts. The manager refuses here, so its age stays
// 0 despite the 40 picked.
TEST_F(ConsentTest, ContinueWithAccountNoneHidesTheDialogAndStartsNothing) {
  StartWithDialog(AdsManager::Account::None);
  consent->OnSliderValueChange(40);
  consent->OnConsentButtonPressed();
  EXPECT_TRUE(Logged("No Account Selected!"));
  EXPECT_FALSE(consent->consentDialogue->activeSelf());
  EXPECT_FALSE(manager->_adsProvider->Get());
  EXPECT_EQ(manager->GetUserCurrentAge(), 0);
}

TEST_F(ConsentTest, TheLinksOpenTheManagersAddressesAndLeaveTheDialog) {
  StartWithDialog();
  consent->OnPrivacyPolicyButtonClicked();
  consent->OnTermsOfUserButtonClicked();
  EXPECT_EQ(engine().openedAddresses(),
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
  EXPECT_TRUE(consent->consentDialogue->activeSelf());
}

}  // namespace
}  // namespace gp::testing
