/*
 * Tests the built-in player's touch hand and the helpers that tell it where to touch. The hand
 * feeds fingers into the engine's input and runs the frames itself, so by the time one of its
 * calls returns, buttons, gestures and probe components have reacted. The helpers find objects,
 * turn them or world points into screen points, and say whether a point is open to the world.
 * Screen points are in pixels of a 1080 by 1920 screen with y upwards.
 */
#include <gtest/gtest.h>

#include "app/common/autoplay_hand.h"
#include "app/pointer_scene.h"
#include "platform/gestures.h"
#include "platform/render/camera.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Counts what the pointer did, as the game's components read it.
class TouchProbe : public Component {
  GP_COMPONENT(TouchProbe)
 public:
  int maxTouches = 0;
  int downs = 0;
  int ups = 0;
  void Update() override {
    // Keeps the highest count seen in one frame, so a second finger is noticed even if it has
    // lifted by the time the test looks.
    maxTouches = std::max(maxTouches, Input::touchCount());
    downs += Input::GetMouseButtonDown(0) ? 1 : 0;
    ups += Input::GetMouseButtonUp(0) ? 1 : 0;
  }
};
GP_REGISTER_COMPONENT(TouchProbe);

class AutoplayHandTest : public EngineTest {
 protected:
  // An orthographic main camera 10 units back, 10 units tall at half height.
  Camera& AddMainCamera() { return AddOrthographicMainCamera(engine()); }
};

TEST_F(AutoplayHandTest, ATapClicksTheButtonUnderIt) {
  int clicks = 0;
  GameObject& object = AddPlayButton(engine(), clicks);
  app::AutoplayHand hand(engine());
  const auto centre = app::ScreenCentreOf(object);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 540, 0.01f);
  EXPECT_NEAR(centre->y, 200, 0.01f);
  hand.Tap(*centre);
  EXPECT_EQ(clicks, 1);
  hand.Tap({540, 600});  // beside it
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(app::FindInScene(engine(), "Play Button"), &object);
  EXPECT_TRUE(app::Shown(&object));
  // The button itself stays active; Shown must notice that a parent is hidden, whereas FindInScene
  // looks past that.
  object.transform().parent()->gameObject().SetActive(false);  // the canvas
  EXPECT_FALSE(app::Shown(&object));
  EXPECT_EQ(app::FindInScene(engine(), "Play Button"), &object) << "found while hidden too";
}

TEST_F(AutoplayHandTest, PressMoveAndReleaseAreOneFingerAndAPinchIsTwo) {
  auto& probe = engine().CreateGameObject("Probe").AddComponent<TouchProbe>();
  app::AutoplayHand hand(engine());
  hand.Press({100, 100});
  hand.MoveTo({300, 100}, 4);
  EXPECT_TRUE(hand.down());
  EXPECT_EQ(hand.position(), Vec2(300, 100));
  hand.Release();
  // The test runs no frames of its own, so these counts also show that Press and Release each let
  // the components see their frame.
  EXPECT_EQ(probe.downs, 1);
  EXPECT_EQ(probe.ups, 1);
  EXPECT_EQ(probe.maxTouches, 1);
  hand.Pinch({540, 960}, 100, 600, 10);
  EXPECT_EQ(probe.maxTouches, 2);
  EXPECT_EQ(engine().Service<InputService>().fingersDown(), 0) << "both lifted";
}

TEST_F(AutoplayHandTest, TwoFingersDraggedTogetherPanTheView) {
  Camera& camera = AddMainCamera();
  GameObject& object = camera.gameObject();
  CameraControls controls = AttachCameraControls(object, 5, 20);
  controls.pan.fingerCount = 2;
  auto& probe = engine().CreateGameObject("Probe").AddComponent<TouchProbe>();
  app::AutoplayHand hand(engine());
  // The world point under the fingers follows them: 480 pixels up is 5 units.
  hand.TwoFingerDrag({540, 960}, {540, 1440}, 200, 10);
  // The camera shows 20 units over 1920 pixels, so 96 pixels are one unit and 480 pixels are 5.
  // The world follows the fingers up, which means that the camera moves down.
  EXPECT_NEAR(object.transform().position().y, -5, 0.01f);
  EXPECT_NEAR(object.transform().position().x, 0, 0.01f);
  // The fingers stay 200 pixels apart throughout, so the pinch control finds nothing to zoom.
  EXPECT_NEAR(camera.orthographicSize, 10, 1e-4f);
  EXPECT_EQ(probe.maxTouches, 2);
  EXPECT_EQ(engine().Service<InputService>().fingersDown(), 0) << "both lifted";
}

TEST_F(AutoplayHandTest, OnlyOpenScreenTouchesTheWorld) {
  GameObject& canvas = engine().CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = canvas.CreateChild("Palette");
  // Anchored along the bottom edge at full width and 400 high: y 200 falls on the panel, y 960
  // lies above it.
  panel.AddComponent<RectTransform>().Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 400}, {0, 0});
  panel.AddComponent<Image>();
  EXPECT_TRUE(app::TouchesWorld(engine(), {540, 960}));
  EXPECT_FALSE(app::TouchesWorld(engine(), {540, 200})) << "on the palette";
  EXPECT_FALSE(app::TouchesWorld(engine(), {-5, 960})) << "off the screen";
  // The top edge is exclusive: on a screen 1920 high, the last row inside is 1919.
  EXPECT_FALSE(app::TouchesWorld(engine(), {540, 1920}));
  panel.GetComponent<Image>()->raycastTarget = false;
  EXPECT_TRUE(app::TouchesWorld(engine(), {540, 200})) << "an image that takes no touches";
}

TEST_F(AutoplayHandTest, WaitingEndsWhenTheConditionHoldsOrTheTimeIsUp) {
  app::AutoplayHand hand(engine());
  const double start = engine().time();
  // The condition comes true just after 0.5 s, so the wait ends there and not at its 2 s limit.
  EXPECT_TRUE(hand.WaitUntil([&] { return engine().time() - start > 0.5; }, 2));
  EXPECT_NEAR(engine().time() - start, 0.5, 0.02);
  // The limit counts from this call: 0.5 s already gone plus a full second gives the 1.5 s below.
  EXPECT_FALSE(hand.WaitUntil([] { return false; }, 1));
  EXPECT_NEAR(engine().time() - start, 1.5, 0.05);
}

TEST_F(AutoplayHandTest, WorldPointsShowThroughTheMainCamera) {
  // Without a main camera there is nothing to project through, so the answer is empty, not a
  // default point.
  EXPECT_FALSE(app::ScreenPointOf(Vec3(0)));
  AddMainCamera();
  const auto centre = app::ScreenPointOf(Vec3(0, 0, 0));
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 540, 0.5f);
  EXPECT_NEAR(centre->y, 960, 0.5f);
  const auto above = app::ScreenPointOf(Vec3(0, 5, 0));
  ASSERT_TRUE(above);
  // Five units at 96 pixels each are 480 pixels above the screen's centre at 960.
  EXPECT_NEAR(above->y, 960 + 480, 0.5f);
  // The camera stands at z -10 and looks towards positive z, so z -20 is 10 units behind it and
  // has no screen point.
  EXPECT_FALSE(app::ScreenPointOf(Vec3(0, 0, -20))) << "behind the camera";
}

}  // namespace
}  // namespace gp::testing
