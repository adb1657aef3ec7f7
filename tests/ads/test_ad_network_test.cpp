/*
 * Tests the simulated ad network itself, without the game's ads manager. Time is simulated: a load
 * or a show is requested, the engine is run for a number of seconds, and the callbacks and focus
 * changes that arrive are checked. Settings such as latency, fill rate and closing time belong to
 * the network of the current engine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/test_ad_network.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Keeps every focus change in order, so a test sees a repeated change as well as a wrong one.
class FocusRecorder : public Component {
  GP_COMPONENT(FocusRecorder)
 public:
  std::vector<bool> seen;
  void OnApplicationFocus(bool focus) override { seen.push_back(focus); }
};

class TestAdNetworkTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    network = &ads::TestAdNetwork::Of(engine());
    network->settings().latencySeconds = 0.5;
  }
  // Returns null when the load gives no ad. The callback writes to a local variable, so it has to
  // fire within the 0.6 s run here; keep the latency, 0.5 s from SetUp, below that.
  std::shared_ptr<ads::InterstitialAd> LoadInterstitial() {
    std::shared_ptr<ads::InterstitialAd> loaded;
    ads::InterstitialAd::Load("unit", {}, [&](auto ad, auto) { loaded = ad; });
    engine().RunFor(0.6);
    return loaded;
  }
  ads::TestAdNetwork* network = nullptr;
};

TEST_F(TestAdNetworkTest, LoadsCompleteAfterTheLatencyNeverInsideTheCall) {
  bool done = false;
  ads::InterstitialAd::Load("unit", {}, [&](auto, auto) { done = true; });
  // Checked before time moves: a caller may rely on the callback not running inside Load.
  EXPECT_FALSE(done);
  engine().RunFor(0.4);
  EXPECT_FALSE(done);
  // 0.4 s was short of the 0.5 s latency; 0.2 s more makes 0.6 s and passes it.
  engine().RunFor(0.2);
  EXPECT_TRUE(done);
}

TEST_F(TestAdNetworkTest, AFullScreenAdTakesFocusAndItsCloseButtonGivesItBack) {
  auto& recorder = engine().CreateGameObject("Game").AddComponent<FocusRecorder>();
  auto ad = LoadInterstitial();
  ASSERT_TRUE(ad && ad->CanShowAd());
  bool closed = false;
  ad->OnAdFullScreenContentClosed += [&] { closed = true; };
  ad->Show();
  // An ad can be shown once, and it is used up by the call itself, before a frame runs.
  EXPECT_FALSE(ad->CanShowAd());
  engine().Step();
  EXPECT_EQ(recorder.seen, (std::vector<bool>{false}));
  GameObject* close = engine().Find("Ad Close Button");
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close->GetComponent<Button>(), nullptr);
  close->GetComponent<Button>()->onClick.Invoke("test");
  engine().Step();
  EXPECT_TRUE(closed);
  EXPECT_EQ(recorder.seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(network->FullScreenAdShowing());
  EXPECT_EQ(engine().Find("Ad Close Button"), nullptr);
}

TEST_F(TestAdNetworkTest, ASecondFullScreenAdCanNotOpenOverTheFirst) {
  auto first = LoadInterstitial();
  auto second = LoadInterstitial();
  first->Show();
  std::string error;
  second->OnAdFullScreenContentFailed += [&](const ads::AdError& e) { error = e.GetMessage(); };
  // The refusal is reported through the second ad's own failure event, not by Show.
  second->Show();
  engine().Step();
  EXPECT_EQ(error, "Another full screen ad is showing.");
}

TEST_F(TestAdNetworkTest, AutoCloseClosesAfterItsSeconds) {
  network->settings().closeAfterSeconds = 2;
  auto ad = LoadInterstitial();
  ad->Show();
  // The ad is set to close after 2 s: at 1.9 s it is still up, at 2.1 s it is gone.
  engine().RunFor(1.9);
  EXPECT_TRUE(network->FullScreenAdShowing());
  engine().RunFor(0.2);
  EXPECT_FALSE(network->FullScreenAdShowing());
}

TEST_F(TestAdNetworkTest, AZeroFillRateNeverFillsAndAScriptedUnitWinsOverItsFormat) {
  network->settings().fillRate = 0;
  int errors = 0;
  // Adds one only when the answer has no ad and does have an error, so five means that all five
  // loads failed properly.
  for (int i = 0; i < 5; ++i)
    ads::RewardedAd::Load("r", {}, [&](auto ad, auto error) { errors += !ad && error; });
  // An outcome set for a unit id beats the fill rate of zero, so this one load is filled.
  network->SetLoadOutcome("special", ads::LoadOutcome::Fill);
  std::shared_ptr<ads::RewardedAd> special;
  ads::RewardedAd::Load("special", {}, [&](auto ad, auto) { special = ad; });
  engine().RunFor(0.6);
  EXPECT_EQ(errors, 5);
  EXPECT_TRUE(special);
}

TEST_F(TestAdNetworkTest, AdsHeldPastTheirEngineDoNothing) {
  auto ad = LoadInterstitial();
  auto banner = std::make_shared<ads::BannerView>("b", ads::AdSize::Banner(), ads::AdPosition::Top);
  // The ad and the banner are held by shared pointers and outlive the engine they were made in.
  // The calls below, and the banner's destructor, must cope with that.
  RestartEngine();
  EXPECT_FALSE(ad->CanShowAd());
  ad->Show();
  banner->Show();
  banner->LoadAd({});
  banner.reset();
  // Apart from the CanShowAd check, reaching this point without a crash is the result.
  SUCCEED();
}

}  // namespace
}  // namespace gp::testing
