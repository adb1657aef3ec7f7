// The desktop's mouse and keys as fingers: the left button paints with one, a right- or
// middle-button drag, the arrow keys, the wheel and the zoom keys move two, and the
// camera's pan and pinch zoom take them as they take a phone's.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gestures.h"
#include "platform/input/desktop_gestures.h"
#include "platform/render/camera.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

// The screen is 1080 x 1920: the fingers go down 43.2 pixels apart.
constexpr float kSpacing = 0.04f * 1080;
// The arrow keys move the fingers this far in one second.
constexpr float kKeyPanPerSecond = 0.5f * 1080;

class DesktopGesturesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    desktop_ = &engine().Service<DesktopGestures>();
  }

  // Looking straight down from 10 up, 10 units half-height: 96 pixels per unit, screen
  // right is +X, screen up is +Z. The board camera's pan takes two fingers.
  Camera& MakeBoardCamera() {
    GameObject& object = engine().CreateGameObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition({0, 10, 0});
    object.transform().SetEulerAngles({90, 0, 0});
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 10;
    camera.farClipPlane = 2000;
    CameraControls controls = AttachCameraControls(object, 1, 100);
    controls.pan.fingerCount = 2;
    return camera;
  }

  DesktopGestures& desktop() { return *desktop_; }
  const InputService& input() { return engine().Service<InputService>(); }
  void Step(int frames = 1) { engine().RunFrames(frames); }
  int Down() { return input().fingersDown(); }
  Vec2 Midpoint() {
    EXPECT_EQ(input().touchCount(), 2);
    if (input().touchCount() != 2) return Vec2(0);
    return (input().GetTouch(0).position + input().GetTouch(1).position) * 0.5f;
  }
  float Spacing() {
    if (input().touchCount() != 2) return 0;
    return glm::distance(input().GetTouch(0).position, input().GetTouch(1).position);
  }

 private:
  DesktopGestures* desktop_ = nullptr;
};

TEST_F(DesktopGesturesTest, ARightOrMiddleDragIsTwoFingersThatPanTheView) {
  Camera& camera = MakeBoardCamera();
  for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    SCOPED_TRACE(static_cast<int>(button));
    camera.transform().SetPosition({0, 10, 0});
    desktop().MouseMove({540, 960});
    desktop().ButtonDown(button, {540, 960});
    Step();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_EQ(input().GetTouch(1).fingerId, 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(glm::distance(input().GetTouch(0).position, Vec2(540 - kSpacing / 2, 960)), 0,
                1e-3f);
    EXPECT_NEAR(glm::distance(input().GetTouch(1).position, Vec2(540 + kSpacing / 2, 960)), 0,
                1e-3f);
    // 96 pixels right and 192 up: the camera goes a unit left and two down the screen.
    desktop().MouseMove({600, 1100});
    desktop().MouseMove({636, 1152});
    Step();
    EXPECT_EQ(input().GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Midpoint(), Vec2(636, 1152));
    EXPECT_NEAR(Spacing(), kSpacing, 1e-3f) << "a drag does not pinch";
    EXPECT_NEAR(camera.transform().position().x, -1, 1e-4f);
    EXPECT_NEAR(camera.transform().position().z, -2, 1e-4f);
    EXPECT_NEAR(camera.orthographicSize, 10, 1e-5f);
    Step(3);
    EXPECT_EQ(Down(), 2) << "held still, the fingers stay down";
    desktop().ButtonUp(button, {636, 1152});
    Step();
    EXPECT_EQ(Down(), 0);
    EXPECT_FALSE(desktop().fingersDown());
  }
}

struct ArrowCase {
  DesktopKey key;
  Vec2 fingers;  // the way the fingers move; the view moves the other way
};

TEST_F(DesktopGesturesTest, HeldArrowKeysPanEveryFrameAtTheirSpeed) {
  Camera& camera = MakeBoardCamera();
  const ArrowCase cases[] = {{DesktopKey::Right, {-1, 0}},
                             {DesktopKey::Left, {1, 0}},
                             {DesktopKey::Up, {0, -1}},
                             {DesktopKey::Down, {0, 1}}};
  const float perFrame = kKeyPanPerSecond / 60;  // frames of 1/60 s
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    camera.transform().SetPosition({0, 10, 0});
    desktop().KeyDown(c.key);
    Step();  // the fingers go down at the middle of the screen
    EXPECT_EQ(Midpoint(), Vec2(540, 960));
    // Every frame the fingers move on, one frame's way at a time.
    Step();
    Vec2 last = Midpoint();
    EXPECT_NEAR(glm::distance(last, Vec2(540, 960)), 2 * perFrame, 1e-2f);
    for (int frame = 0; frame < 5; ++frame) {
      Step();
      const Vec2 now = Midpoint();
      EXPECT_NEAR(glm::dot(now - last, c.fingers), perFrame, 1e-2f) << frame;
      last = now;
    }
    // 60 frames in all: a second's way, and the view has moved against the fingers.
    Step(53);
    EXPECT_NEAR(glm::distance(Midpoint(), Vec2(540, 960)), kKeyPanPerSecond, 0.5f);
    const Vec3 moved = camera.transform().position() - Vec3(0, 10, 0);
    EXPECT_NEAR(moved.x, -c.fingers.x * kKeyPanPerSecond / 96, 1e-2f);
    EXPECT_NEAR(moved.z, -c.fingers.y * kKeyPanPerSecond / 96, 1e-2f);
    desktop().KeyUp(c.key);
    Step();
    EXPECT_EQ(Down(), 0) << "lifted in the first frame without a key";
  }
  // Pressed and let go between two frames: one frame's way.
  desktop().KeyDown(DesktopKey::Left);
  desktop().KeyUp(DesktopKey::Left);
  Step();
  EXPECT_EQ(Down(), 2);
  Step();
  EXPECT_NEAR(Midpoint().x, 540 + perFrame, 1e-2f);
  Step();
  EXPECT_EQ(Down(), 0);
  // Opposite arrows cancel: nothing to do, no fingers.
  desktop().KeyDown(DesktopKey::Left);
  desktop().KeyDown(DesktopKey::Right);
  Step(3);
  EXPECT_EQ(Down(), 0);
}

struct ZoomCase {
  const char* name;
  float wheel;     // steps, or 0
  DesktopKey key;  // held for `seconds` when there is no wheel turn
  double seconds;
  float sizeFactor;  // the camera's size afterwards, over its size before
};

TEST_F(DesktopGesturesTest, TheWheelAndTheZoomKeysPinch) {
  Camera& camera = MakeBoardCamera();
  const ZoomCase cases[] = {
      {"wheel away", 1, DesktopKey::ZoomIn, 0, 1 / 1.1f},
      {"wheel towards, two steps", -2, DesktopKey::ZoomIn, 0, 1.1f * 1.1f},
      {"zoom in a second", 0, DesktopKey::ZoomIn, 1, 0.5f},
      {"zoom out half a second", 0, DesktopKey::ZoomOut, 0.5, std::sqrt(2.0f)},
  };
  const Vec2 mouse{700, 1200};
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    camera.orthographicSize = 20;
    desktop().MouseMove(mouse);
    if (c.wheel != 0) {
      desktop().Wheel(c.wheel, mouse);
      Step();
      EXPECT_EQ(Midpoint(), mouse) << "the fingers go down at the mouse";
      EXPECT_EQ(camera.orthographicSize, 20) << "a touch's first frame does not zoom";
      EXPECT_EQ(input().mouseScrollDelta(), 0);
      Step();
      EXPECT_NEAR(Spacing(), kSpacing / c.sizeFactor, 1e-2f);
      // The turn is seen in the frame that zooms by it, and zooms only through the fingers.
      EXPECT_EQ(input().mouseScrollDelta(), c.wheel);
      EXPECT_EQ(input().scrollGivenAsFingers(), c.wheel);
    } else {
      desktop().KeyDown(c.key);
      engine().RunFor(c.seconds);
      desktop().KeyUp(c.key);
      Step();  // the fingers lift
    }
    EXPECT_NEAR(glm::distance(Midpoint(), mouse), 0, 1e-3f) << "a pinch does not pan";
    EXPECT_NEAR(camera.orthographicSize, 20 * c.sizeFactor, 0.02f);
    Step();
    EXPECT_EQ(Down(), 0);
  }
  EXPECT_EQ(camera.transform().position(), Vec3(0, 10, 0));
}

TEST_F(DesktopGesturesTest, ALongZoomGoesDownAfreshAndLosesNothing) {
  Camera& camera = MakeBoardCamera();
  camera.orthographicSize = 80;
  desktop().MouseMove({540, 960});
  int lifts = 0;
  float widest = 0;
  desktop().KeyDown(DesktopKey::ZoomIn);
  for (int frame = 0; frame < 180; ++frame) {  // three seconds: eight times closer
    const bool wasDown = Down() == 2;
    Step();
    lifts += wasDown && Down() == 0 ? 1 : 0;
    widest = std::max(widest, Spacing());
  }
  desktop().KeyUp(DesktopKey::ZoomIn);
  Step(3);
  EXPECT_GE(lifts, 1);
  EXPECT_LE(widest, kSpacing * 4 + 1e-3f);
  EXPECT_NEAR(camera.orthographicSize, 10, 0.05f);
  desktop().Wheel(-30, {540, 960});  // 17 times further in one turn: held to the limit
  Step(12);
  EXPECT_NEAR(camera.orthographicSize, 100, 1e-3f);
  EXPECT_EQ(Down(), 0);
}

TEST_F(DesktopGesturesTest, FingersNeverGoDownOnTheInterface) {
  Camera& camera = MakeBoardCamera();
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Palette", {0, -810}, {1080, 300})  // the bottom of the screen
      .onClick.AddListener([&] { ++clicks; });
  engine().Step();
  const Vec2 overPalette{540, 100};
  // A drag that begins over the palette does nothing, even once it leaves it.
  desktop().MouseMove(overPalette);
  desktop().ButtonDown(MouseButton::Right, overPalette);
  Step();
  desktop().MouseMove({540, 900});
  Step(2);
  desktop().ButtonUp(MouseButton::Right, {540, 900});
  Step();
  EXPECT_EQ(input().touchCount(), 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(camera.transform().position(), Vec3(0, 10, 0));
  // The wheel over the palette turns for a scroll view; it does not zoom.
  desktop().Wheel(2, overPalette);
  Step();
  EXPECT_EQ(input().mouseScrollDelta(), 2);
  EXPECT_EQ(input().touchCount(), 0);
  EXPECT_EQ(camera.orthographicSize, 10);
  // With the mouse over the palette, the keys put the fingers in the middle of the screen.
  desktop().KeyDown(DesktopKey::Right);
  Step(2);
  EXPECT_NEAR(Midpoint().y, 960, 1e-3f);
  desktop().KeyUp(DesktopKey::Right);
  Step(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(camera.transform().position().x, 0);
  // Right beside a button on the side, the fingers stand one above the other.
  MakeButton(canvas, "Stick", {440, 0}, {200, 200});  // x from 880 to 1080
  engine().Step();
  const Vec2 beside{880 - kSpacing * 0.3f, 960};
  desktop().MouseMove(beside);
  desktop().ButtonDown(MouseButton::Right, beside);
  Step();
  ASSERT_EQ(Down(), 2);
  EXPECT_NEAR(input().GetTouch(0).position.x, beside.x, 1e-3f);
  EXPECT_NEAR(input().GetTouch(1).position.x, beside.x, 1e-3f);
  EXPECT_NEAR(input().GetTouch(1).position.y - input().GetTouch(0).position.y, kSpacing, 1e-3f);
  desktop().ButtonUp(MouseButton::Right, beside);
  Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(DesktopGesturesTest, TheLeftButtonIsOneFingerAndExcludesTheTwo) {
  MakeBoardCamera();
  desktop().ButtonDown(MouseButton::Left, {300, 400});
  Step();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).fingerId, 0);
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  // While it paints, a right-button drag, the wheel and the keys give no second finger.
  desktop().ButtonDown(MouseButton::Right, {300, 400});
  desktop().Wheel(3, {300, 400});
  desktop().KeyDown(DesktopKey::Up);
  desktop().MouseMove({350, 420});
  Step(3);
  EXPECT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().mousePosition(), Vec2(350, 420));
  desktop().ButtonUp(MouseButton::Right, {350, 420});
  desktop().ButtonUp(MouseButton::Left, {350, 420});
  Step();
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  // The arrow still held pans once the painting finger has lifted.
  Step();
  EXPECT_EQ(Down(), 2);
  // A left press in the middle of it lifts the two, and paints from the next frame.
  desktop().ButtonDown(MouseButton::Left, {350, 420});
  Step();
  EXPECT_EQ(Down(), 0);
  Step();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().GetTouch(0).position, Vec2(350, 420));
  EXPECT_TRUE(input().GetMouseButtonDown(0));
  desktop().KeyUp(DesktopKey::Up);
  desktop().ButtonUp(MouseButton::Left, {350, 420});
  Step(2);
  EXPECT_EQ(input().touchCount(), 0);
  // What the two fingers were still to do when the left button took over is dropped.
  desktop().KeyDown(DesktopKey::Down);
  desktop().KeyUp(DesktopKey::Down);
  Step();
  EXPECT_EQ(Down(), 2);
  desktop().ButtonDown(MouseButton::Left, {350, 420});
  desktop().ButtonUp(MouseButton::Left, {350, 420});
  int most = 0;
  for (int frame = 0; frame < 6; ++frame) {
    Step();
    most = std::max(most, Down());
  }
  EXPECT_EQ(most, 1) << "only the painting finger";
}

TEST_F(DesktopGesturesTest, LosingTheFocusLetsEverythingGo) {
  MakeBoardCamera();
  desktop().KeyDown(DesktopKey::ZoomIn);
  desktop().ButtonDown(MouseButton::Middle, {540, 960});
  Step(2);
  EXPECT_EQ(Down(), 2);
  desktop().ReleaseAll();
  Step();
  EXPECT_EQ(Down(), 0);
  EXPECT_FALSE(desktop().held(DesktopKey::ZoomIn));
  EXPECT_FALSE(desktop().dragging());
  Step(3);
  EXPECT_EQ(input().touchCount(), 0);

  desktop().ButtonDown(MouseButton::Left, {540, 960});
  Step();
  desktop().ReleaseAll();
  Step();
  EXPECT_TRUE(input().GetMouseButtonUp(0));
  EXPECT_FALSE(desktop().painting());
}

}  // namespace
}  // namespace gp::testing
