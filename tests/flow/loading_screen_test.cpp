// The loading screen: the bar over 5 s, the interstitial asked for at half fill from the
// second loading of a run on, and the camera's zoom-in after Play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/recording_provider.h"
#include "flow/loading_canvas.h"
#include "flow/ui_manager.h"
#include "platform/gestures.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Runs the loading screen frame by frame against a recording ad provider and a camera whose touch
// controls note when they are enabled. Show activates the screen and gives the start time,
// RunUntil steps to a moment measured from it, and the tests then read the bar, the ad calls, the
// camera size and the list of controls. LoadingCanvas::j and switchedOn outlive a single test, so
// SetUp resets both before it builds the scene.
constexpr double kFrame = 1.0 / 60;

// The touch controls of the camera, each noting when it comes on.
std::vector<std::string> switchedOn;

class NotedPan : public CameraPan {
  GP_COMPONENT(NotedPan)
 public:
  void OnEnable() override { switchedOn.emplace_back("pan"); }
};
class NotedConstraint : public CameraConstraint {
  GP_COMPONENT(NotedConstraint)
 public:
  void OnEnable() override { switchedOn.emplace_back("constraint"); }
};
class NotedZoom : public CameraPinchZoom {
  GP_COMPONENT(NotedZoom)
 public:
  void OnEnable() override { switchedOn.emplace_back("pinch"); }
};

class LoadingScreenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The count decides whether a loading may ask for an ad: at 0 none is asked for, and it goes
    // up by one when a loading ends.
    LoadingCanvas::j = 0;  // a new run of the app
    switchedOn.clear();

    GameObject& ads = engine().CreateGameObject("Ads");
    // The object stays inactive until the manager's fields are set, so that it wakes with them in
    // place.
    ads.SetActive(false);
    auto& manager = ads.AddComponent<AdsManager>();
    manager.accountName = AdsManager::Account::GooglePlay;
    manager.userConsent = AdsManager::UserConsent::ShowConsent;  // no provider at start
    ads.SetActive(true);
    // Put in by hand once the manager is active; its list of calls is what Asks counts.
    provider = &ads.AddComponent<RecordingProvider>();
    *manager._adsProvider = InterfaceRef<IAdsProvider>(*provider);

    GameObject& cameraObject = engine().CreateGameObject("Main Camera");
    camera = &cameraObject.AddComponent<Camera>();
    camera->orthographicSize = 200;
    pan = &cameraObject.AddComponent<NotedPan>();
    constraint = &cameraObject.AddComponent<NotedConstraint>();
    pinch = &cameraObject.AddComponent<NotedZoom>();
    // Off before any loading, so a name noted later means that the loading switched the control
    // on.
    for (Behaviour* control : std::initializer_list<Behaviour*>{pan, constraint, pinch})
      control->SetEnabled(false);

    GameObject& flow = engine().CreateGameObject("UIManager");
    ui = &flow.AddComponent<UIManager>();
    ui->mainCam = Ref<GameObject>(&cameraObject);

    character = &engine().CreateGameObject("Player");
    animator = &character->AddComponent<SimpleAnimation>();
    animator->SetEnabled(false);

    GameObject& canvas = engine().CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    screen = &canvas.CreateChild("Loading");
    screen->SetActive(false);
    loading = &screen->AddComponent<LoadingCanvas>();
    GameObject& bar = screen->CreateChild("Loading Fill");
    bar.AddComponent<RectTransform>();
    fill = &bar.AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillAmount = 0;  // authored empty, as the scene has it
    loading->loadingpanel = Ref<GameObject>(screen);
    loading->fillbar = Ref<GameObject>(&bar);
    loading->Character = Ref<GameObject>(character);
    // A frame with the loading screen still hidden lets the other objects start; the clear after
    // it drops whatever the setup itself noted.
    engine().Step();
    switchedOn.clear();
  }

  // Shows the loading screen; returns the time its bar starts.
  double Show() {
    screen->SetActive(true);
    return engine().time();
  }
  void RunUntil(double from, double seconds) {
    // Stops on the first frame at or past the moment. The small slack keeps rounding in the summed
    // frame times from costing an extra frame, and a moment already past runs none.
    while (engine().time() - from < seconds - 1e-9)
      engine().Step();
  }
  // A running total over the whole test, so a test with several loadings compares it with the
  // value taken before each one.
  std::size_t Asks() const {
    std::size_t asks = 0;
    for (const auto& call : provider->calls)
      asks += call == "ShowInterstitialAd" ? 1 : 0;
    return asks;
  }

  RecordingProvider* provider = nullptr;
  Camera* camera = nullptr;
  NotedPan* pan = nullptr;
  NotedConstraint* constraint = nullptr;
  NotedZoom* pinch = nullptr;
  UIManager* ui = nullptr;
  GameObject* character = nullptr;
  SimpleAnimation* animator = nullptr;
  GameObject* screen = nullptr;
  LoadingCanvas* loading = nullptr;
  Image* fill = nullptr;
};

TEST_F(LoadingScreenTest, TheFirstLoadingOfARunAsksForNoAd) {
  const double start = Show();
  RunUntil(start, 2.5);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f);
  EXPECT_TRUE(screen->activeSelf());
  // Two frames either side of 5 s bracket the end: before it the count is still 0 and the screen
  // is up, after it the count is 1 and the screen is hidden.
  RunUntil(start, 5 - 2 * kFrame);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(LoadingCanvas::j, 0);
  RunUntil(start, 5 + 2 * kFrame);
  EXPECT_EQ(Asks(), 0u);
  EXPECT_EQ(LoadingCanvas::j, 1);
  EXPECT_FALSE(screen->activeSelf());
  EXPECT_EQ(fill->fillAmount, 0);
  EXPECT_TRUE(animator->enabled());
}

TEST_F(LoadingScreenTest, EveryLaterLoadingAsksOnceAtHalfFill) {
  // Uses up the loading that asks for no ad, so the loop starts with the second of the run.
  RunUntil(Show(), 5.1);
  for (int loadingNumber = 2; loadingNumber <= 3; ++loadingNumber) {
    SCOPED_TRACE(loadingNumber);
    const std::size_t before = Asks();
    const double start = Show();
    EXPECT_EQ(fill->fillAmount, 0) << "a new loading starts empty";
    // Half of the 5 s bar is 2.5 s. The ask must fall within two frames of it, about 0.033 s
    // either way.
    RunUntil(start, 2.5 - 2 * kFrame);
    EXPECT_EQ(Asks(), before);
    RunUntil(start, 2.5 + 2 * kFrame);
    EXPECT_EQ(Asks(), before + 1);
    EXPECT_TRUE(loading->oneTimeAdShow);
    // The bar stays above half for the rest of the loading, so an unchanged total here shows that
    // the ask is not repeated. The flag is down again at the end, ready for the next loading.
    RunUntil(start, 5.1);
    EXPECT_EQ(Asks(), before + 1) << "asked twice in one loading";
    EXPECT_FALSE(loading->oneTimeAdShow);
    EXPECT_EQ(LoadingCanvas::j, loadingNumber);
  }
}

TEST_F(LoadingScreenTest, WithoutAnAdsManagerTheBarKeepsFilling) {
  // Makes this a loading that would ask for an ad; at 0 the missing manager would never matter.
  LoadingCanvas::j = 1;
  Destroy(*AdsManager::Instance);
  const double start = Show();
  RunUntil(start, 5.1);
  EXPECT_EQ(LoadingCanvas::j, 2);
  EXPECT_FALSE(screen->activeSelf());
}

TEST_F(LoadingScreenTest, AHiddenCharacterKeepsItsAnimatorOff) {
  character->SetActive(false);
  RunUntil(Show(), 5.1);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(LoadingScreenTest, ALoadingWithoutPlayStartsNoZoom) {
  // Seven seconds covers the 5 s bar and the second that a zoom would take after it.
  RunUntil(Show(), 7);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 200);
  EXPECT_EQ(switchedOn, std::vector<std::string>{});
  EXPECT_FALSE(pan->enabled());
  EXPECT_FALSE(pinch->enabled());
}

// The zoom after Play ends at 142 one second after the bar, whatever size it starts from.
class CameraZoomTest : public LoadingScreenTest, public ::testing::WithParamInterface<float> {};

TEST_P(CameraZoomTest, TheZoomEndsAt142AfterASecondAndTheTouchControlsComeOnInOrder) {
  const float from = GetParam();
  camera->orthographicSize = from;
  ui->IsSceneStart = true;  // as Play sets it
  const double start = Show();
  RunUntil(start, 5 - 2 * kFrame);
  EXPECT_FLOAT_EQ(camera->orthographicSize, from);
  RunUntil(start, 5.5 + kFrame);
  // Halfway through the second the size is near the middle of the two ends: from 200 that is 171,
  // with a tolerance of 58 * 0.05 + 0.01 = 2.91. The flag is already down by now, but the controls
  // wait for the zoom to end.
  EXPECT_NEAR(camera->orthographicSize, (from + 142) / 2, std::abs(from - 142) * 0.05f + 0.01f);
  EXPECT_FALSE(ui->IsSceneStart);
  EXPECT_EQ(switchedOn, std::vector<std::string>{});
  RunUntil(start, 6 + 3 * kFrame);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 142);
  EXPECT_EQ(switchedOn, (std::vector<std::string>{"pan", "constraint", "pinch"}));
  // The next loading of the scene runs no zoom.
  camera->orthographicSize = 150;
  // The flag was cleared during the first zoom and nothing sets it again, so the size stays at
  // 150.
  RunUntil(Show(), 7);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 150);
}

// Two sizes shrink to 142 and one grows to it, so both directions are covered.
INSTANTIATE_TEST_SUITE_P(StartSizes, CameraZoomTest, ::testing::Values(200.0f, 170.0f, 100.0f));

}  // namespace
}  // namespace gp::testing
