/*
 * Exercises the ad widgets inside a running engine against the fixture's simulated ad network.
 * Each test starts the ads manager where it needs one, creates a widget through the Widget helper,
 * advances engine time, and then checks the log, the network's record of loads and shown ads, and
 * the widget's own state. The order matters: network outcomes and saved settings are put in place
 * before the widget is activated, since activation is when the widgets read them. Times are chosen
 * to fall clearly before or after the moment under test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/admob_mediation_ads_provider.h"
#include "ads/admob_native_ad.h"
#include "ads/admob_rect_banner.h"
#include "ads/ads_manager.h"
#include "ads/fading_notice.h"
#include "ads/in_game_ad_caller.h"
#include "ads/rewarded_button.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "provider_fixture.h"

namespace gp::testing {
namespace {

class WidgetTest : public ProviderTest {
 protected:
  // Builds a widget the way a scene file would: the object stays inactive while components are
  // added and author fills in the fields, so the widget's first activation already sees its final
  // values. The image and button go on before the widget, which can then find them on its own
  // object. The object is named after the widget's type, which the log checks rely on.
  template <class T>
  T& Widget(
      const std::function<void(T&)>& author = [](T&) {}, bool withButton = false) {
    GameObject& object = engine().CreateGameObject(std::string(T::kTypeName));
    object.SetActive(false);
    if (withButton) {
      object.AddComponent<Image>();
      object.AddComponent<Button>();
    }
    T& widget = object.AddComponent<T>();
    author(widget);
    object.SetActive(true);
    return widget;
  }
};

// ---- the rectangle banner ------------------------------------------------------------------

TEST_F(WidgetTest, ARectBannerLoadsAtItsNamedPositionWithTheRectangleSize) {
  // The manager places no ads of its own here, so the one visible banner must be the widget's.
  Start(Placements::None);
  auto& banner = Widget<AdmobRectBanner>([](AdmobRectBanner& b) {
    b.rectBannerPosition = AdmobRectBanner::RectBannerPosition::BottomRight;
  });
  Settle(0.6);
  EXPECT_TRUE(Logged("Rect Banner Loaded!"));
  const auto shown = network->VisibleBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].adUnitId, "rect-id");
  EXPECT_EQ(shown[0].position, ads::AdPosition::BottomRight);
  EXPECT_EQ(shown[0].size, (ads::AdSize{250, 250}));
  EXPECT_FALSE(shown[0].custom);
  (void)banner;
}

TEST_F(WidgetTest, ACustomRectBannerTruncatesItsPositionAndSize) {
  Start(Placements::None);
  Widget<AdmobRectBanner>([](AdmobRectBanner& b) {
    b.rectBannerPosition = AdmobRectBanner::RectBannerPosition::Custom;
    // The fractions are cut off, not rounded: 10.9 becomes 10 and 300.6 becomes 300, where
    // rounding would give 11 and 301.
    b.customBannerPosition = Vec2(10.9f, 20.2f);
    b.customBannerSize = Vec2(300.6f, 250.0f);
  });
  Settle(0.6);
  const auto shown = network->VisibleBanners();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].custom);
  EXPECT_EQ(shown[0].x, 10);
  EXPECT_EQ(shown[0].y, 20);
  EXPECT_EQ(shown[0].size, (ads::AdSize{300, 250}));
}

TEST_F(WidgetTest, DeactivatingARectBannerDestroysItAndReactivatingLoadsANewOne) {
  Start(Placements::None);
  auto& banner = Widget<AdmobRectBanner>();
  Settle(0.6);
  // The handle is copied before the deactivation so that it can be compared with the one the next
  // activation makes.
  const auto first = *banner._rectBanner;
  banner.gameObject().SetActive(false);
  EXPECT_TRUE(network->VisibleBanners().empty());
  // No visible banner could also mean a hidden one; the count of live views shows that it was
  // really destroyed.
  EXPECT_EQ(network->LiveBannerViews(), 0);
  banner.gameObject().SetActive(true);
  EXPECT_NE(*banner._rectBanner, first);
  Settle(0.6);
  EXPECT_EQ(network->VisibleBanners().size(), 1u);
  // One load for each of the two activations.
  EXPECT_EQ(network->CountLoads(Format::Banner), 2);
}

TEST_F(WidgetTest, AnOutOfRangeRectBannerPositionLoadsNothing) {
  Start(Placements::None);
  Widget<AdmobRectBanner>([](AdmobRectBanner& b) {
    // The cast gets a value past the enumerators into the field, as a damaged scene file could.
    b.rectBannerPosition = static_cast<AdmobRectBanner::RectBannerPosition>(9);
  });
  // The exception does not leave SetActive: it is logged with the method, the component type and
  // the object name, so the test carries on and can look for it. The type appears twice because
  // the helper names the object after it.
  EXPECT_TRUE(Logged(
      "Exception in OnEnable of AdmobRectBanner on 'AdmobRectBanner': rectBannerPosition 9"));
  EXPECT_EQ(network->CountLoads(Format::Banner), 0);
}

TEST_F(WidgetTest, AFailedRectBannerLogsNothingAndDoesNotRetry) {
  network->SetLoadOutcome("rect-id", ads::LoadOutcome::NoFill);
  Start(Placements::None);
  Widget<AdmobRectBanner>();
  // Three seconds leave room for a second attempt, so a load count of 1 shows that none was made.
  Settle(3);
  EXPECT_FALSE(Logged("Rect Banner Loaded!"));
  EXPECT_EQ(network->CountLoads(Format::Banner), 1);
}

// ---- the rewarded button -------------------------------------------------------------------

TEST_F(WidgetTest, ARewardedButtonUnlocksForGoodOnTheReward) {
  // The reward comes two seconds into the ad, and the run of 2.1 seconds after the click just
  // passes it.
  network->settings().rewardSeconds = 2;
  Start(Placements::AllPlacements);
  Settle();
  auto& button = Widget<RewardedButton>([](RewardedButton& b) { b.prefName = "GoldStick"; },
                                        /*withButton=*/true);
  EXPECT_TRUE(button.gameObject().activeSelf());
  button._itemButton->onClick.Invoke("test");
  engine().RunFor(2.1);
  // The reward does three things, checked one by one: it writes the key, sets the flag and hides
  // the button, all before the ad is closed.
  EXPECT_EQ(Settings::GetInt("GoldStick"), 1);
  EXPECT_TRUE(button.isItemUnlocked);
  EXPECT_FALSE(button.gameObject().activeSelf());
  CloseAd();
  // Across a restart of the app the key keeps it unlocked: the next activation hides it.
  RestartEngine();
  PrepareNetwork();
  Start(Placements::AllPlacements);
  auto& again = Widget<RewardedButton>([](RewardedButton& b) { b.prefName = "GoldStick"; }, true);
  EXPECT_TRUE(again.isItemUnlocked);
  EXPECT_FALSE(again.gameObject().activeSelf());
}

TEST_F(WidgetTest, ARewardedButtonWhoseKeyHoldsOneHidesAndAsksForNothing) {
  Settings::SetInt("GoldStick", 1);
  Start(Placements::None);
  auto& button = Widget<RewardedButton>([](RewardedButton& b) { b.prefName = "GoldStick"; }, true);
  EXPECT_FALSE(button.gameObject().activeSelf());
  // With the key already at 1, the button must not cause a load even though no ad is ready.
  EXPECT_TRUE(network->loadRequests().empty());
}

TEST_F(WidgetTest, AnAuthoredUnlockHidesWithoutReadingTheKey) {
  // The key says locked, so only the authored flag can be what hides the button. No ads manager is
  // started, which shows that this path does not need one.
  Settings::SetInt("GoldStick", 0);
  auto& button = Widget<RewardedButton>(
      [](RewardedButton& b) {
        b.prefName = "GoldStick";
        b.isItemUnlocked = true;
      },
      true);
  EXPECT_FALSE(button.gameObject().activeSelf());
  EXPECT_FALSE(button._itemButton);  // stopped before taking the button
}

TEST_F(WidgetTest, ARewardedAdClosedEarlyLeavesTheButtonLockedAndReactivationsAttachOnce) {
  Start(Placements::AllPlacements);
  Settle();
  auto& button = Widget<RewardedButton>([](RewardedButton& b) { b.prefName = "GoldStick"; }, true);
  // With the first activation this makes four. If each one added another click listener, the
  // single click below would ask for the ad four times.
  for (int i = 0; i < 3; ++i) {
    button.gameObject().SetActive(false);
    button.gameObject().SetActive(true);
  }
  button._itemButton->onClick.Invoke("test");
  EXPECT_EQ(network->CountLoads(Format::Rewarded), 1);  // one show, no "not ready" reloads
  engine().Step();
  EXPECT_EQ(network->ShownFormat(), Format::Rewarded);
  // The ad is closed after one second, before the reward is earned, so flag, button and key must
  // all stay as they were.
  engine().RunFor(1);
  CloseAd();
  EXPECT_FALSE(button.isItemUnlocked);
  EXPECT_TRUE(button.gameObject().activeSelf());
  EXPECT_EQ(Settings::GetInt("GoldStick"), 0);
}

TEST_F(WidgetTest, AClickWhileNoRewardedAdIsReadySaysSoOnScreenForAMoment) {
  Start(Placements::None);  // nothing loaded at start
  Settle();
  GameObject& noticeObject = engine().CreateGameObject("Not Ready Notice");
  Image& pill = noticeObject.AddComponent<Image>();
  // The alpha of 0.8 is the authored value that the fade has to start from and restore at the end.
  pill.color = Color{0.1f, 0.1f, 0.2f, 0.8f};
  FadingNotice& notice = noticeObject.AddComponent<FadingNotice>();
  // The notice starts hidden, so finding it active after the click proves that the click showed
  // it.
  noticeObject.SetActive(false);
  auto& button = Widget<RewardedButton>(
      [&](RewardedButton& b) {
        b.prefName = "GoldStick";
        b.notReadyNotice = RefTo(&notice);
      },
      true);
  button._itemButton->onClick.Invoke("test");
  EXPECT_TRUE(Logged("Rewarded ad is not ready yet."));
  EXPECT_TRUE(noticeObject.activeSelf());
  EXPECT_FLOAT_EQ(pill.color.a, 0.8f);
  // Seen from the click, the notice is at full alpha at 1.4 s, partly faded at 1.75 s and hidden
  // at 2.15 s. The hold therefore ends between the first two checks and the fade between the last
  // two.
  engine().RunFor(1.4);
  EXPECT_TRUE(noticeObject.activeSelf());
  EXPECT_FLOAT_EQ(pill.color.a, 0.8f);
  engine().RunFor(0.35);  // fading
  EXPECT_GT(pill.color.a, 0.0f);
  EXPECT_LT(pill.color.a, 0.8f);
  engine().RunFor(0.4);
  EXPECT_FALSE(noticeObject.activeSelf());
  EXPECT_FLOAT_EQ(pill.color.a, 0.8f);  // ready to show again at its authored colour
  // The click loaded an ad; with it ready, the next click shows it and says nothing.
  ASSERT_TRUE(AdsManager::Instance->CheckRewardIsAvailable());
  button._itemButton->onClick.Invoke("test");
  EXPECT_FALSE(noticeObject.activeSelf());
  engine().Step();
  EXPECT_EQ(network->ShownFormat(), Format::Rewarded);
  // The ad has only just come up, and showing it alone must not unlock the item.
  EXPECT_FALSE(button.isItemUnlocked);
}

// ---- the in-game countdown -----------------------------------------------------------------

class CountdownTest : public WidgetTest {
 protected:
  // The label is an object of its own, so it stays active when the countdown hides its own object,
  // and the tests can go on reading the text.
  InGameAdCaller& MakeCountdown() {
    GameObject& label = engine().CreateGameObject("Count");
    Text& text = label.AddComponent<Text>();
    return Widget<InGameAdCaller>([&](InGameAdCaller& c) { c.Count = RefTo(&text); });
  }
};

TEST_F(CountdownTest, CountsThreeTwoOneZeroThenAsksForOneInterstitialAndHides) {
  Start(Placements::AllPlacements);
  Settle();
  // Counted after the start-up loads have settled, so the later comparison shows that the
  // countdown used an ad already loaded and requested no other.
  const int loads = network->CountLoads(Format::Interstitial);
  InGameAdCaller& countdown = MakeCountdown();
  // The first sample is taken right after activation, the other three at one, two and three
  // seconds, which gives four texts for three steps.
  std::vector<std::string> seen = {countdown.Count->text};
  for (int i = 0; i < 3; ++i) {
    engine().RunFor(1.0);
    seen.push_back(countdown.Count->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_FALSE(countdown.gameObject().activeSelf());
  EXPECT_EQ(Count("Showing Interstitial AD"), 1u);
  // Five more seconds would reveal a countdown that kept running and asked for a second ad.
  engine().RunFor(5);
  EXPECT_EQ(Count("Showing Interstitial AD"), 1u);
  EXPECT_EQ(network->CountLoads(Format::Interstitial), loads);
  EXPECT_EQ(network->ShownFormat(), Format::Interstitial);
}

TEST_F(CountdownTest, ReactivatedWhileCountingItRunsASingleCountdown) {
  Start(Placements::AllPlacements);
  Settle();
  InGameAdCaller& countdown = MakeCountdown();
  // At 1.5 s one step has passed and the next is due at 2.0 s, so the restart falls in the middle
  // of a step.
  engine().RunFor(1.5);
  EXPECT_EQ(countdown.Count->text, "2");
  countdown.gameObject().SetActive(false);
  countdown.gameObject().SetActive(true);
  EXPECT_EQ(countdown.Count->text, "3");
  // This runs to 2.1 s, past the old chain's step at 2.0 s but short of the new chain's first at
  // 2.5 s. A surviving old chain would show "2" here.
  engine().RunFor(0.6);  // the first chain's step comes and goes without effect
  EXPECT_EQ(countdown.Count->text, "3");
  EXPECT_EQ(countdown.Counter, 3);
  // Now at 4.6 s, just after the new chain's third step at 4.5 s.
  engine().RunFor(2.5);
  EXPECT_EQ(countdown.Count->text, "0");
  engine().RunFor(3);
  EXPECT_EQ(Count("Showing Interstitial AD"), 1u);
}

TEST_F(CountdownTest, WithAccountNoneTheCountdownStillHidesItself) {
  Start(Placements::AllPlacements,
        [](AdsManager& m) { m.accountName = AdsManager::Account::None; });
  Settle();
  InGameAdCaller& countdown = MakeCountdown();
  // Just past the third step, when the countdown asks for its ad. With no account the request only
  // logs, and the hiding must not depend on an ad being shown.
  engine().RunFor(3.1);
  EXPECT_TRUE(Logged("No Account Selected!"));
  EXPECT_FALSE(countdown.gameObject().activeSelf());
  EXPECT_FALSE(network->FullScreenAdShowing());
}

// ---- the mediation provider and the native ad ----------------------------------------------

TEST_F(WidgetTest, EveryMediationOperationIsNotImplemented) {
  AdmobMediationAdsProvider& p =
      engine().CreateGameObject("M").AddComponent<AdmobMediationAdsProvider>();
  // The calls go through the interface, as callers of a provider make them, so they reach the
  // overrides by virtual dispatch.
  IAdsProvider& contract = p;
  const std::vector<std::function<void()>> calls = {
      [&] { contract.Initialize(); },
      [&] { contract.ShowBannerAd({}, {}, {}); },
      [&] { contract.ShowInterstitialAd({}, {}, {}); },
      [&] { contract.ShowRewardedAd({}, {}, {}); },
      [&] { contract.LoadBannerAD(); },
      [&] { contract.LoadInterstitialAD(); },
      [&] { contract.LoadRewardedAD(); },
      [&] { contract.LoadAppOpenAD(); },
      [&] { contract.CheckRewardIsAvailable(); },
      [&] { contract.CheckInterstitialIsAvailable(); },
      [&] { contract.CheckBannerIsAvailable(); },
      [&] { contract.HideBanner(); },
      [&] { contract.ShowHideBanner(); },
      [&] { contract.DestroyBanner(); },
  };
  ASSERT_EQ(calls.size(), 14u);
  // Each call is checked separately, and the slot number in the message tells which operation
  // failed to throw.
  for (std::size_t i = 0; i < calls.size(); ++i)
    EXPECT_THROW(calls[i](), NotImplementedError) << "slot " << i;
  EXPECT_TRUE(network->loadRequests().empty());
}

TEST_F(WidgetTest, TheNativeAdHolderKeepsItsAuthoredReferences) {
  GameObject& headline = engine().CreateGameObject("Headline");
  Text& text = headline.AddComponent<Text>();
  auto& native = Widget<AdmobNativeAD>([&](AdmobNativeAD& n) { n.adHeadline = RefTo(&text); });
  // The headline lies outside the object being copied, so the copy must point to the same text as
  // the original and not to a duplicate.
  GameObject& copy = Instantiate(native.gameObject());
  EXPECT_EQ(copy.GetComponent<AdmobNativeAD>()->adHeadline.Get(), &text);
  EXPECT_TRUE(network->loadRequests().empty());
}

}  // namespace
}  // namespace gp::testing
