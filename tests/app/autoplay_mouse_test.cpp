// The built-in player's mouse and keys: taps and stick drags with the left button, zooms
// with the wheel and the zoom keys, pans with right- and middle-button drags and the arrow
// keys, all through the desktop gestures as the window's mouse would come in.
#include <gtest/gtest.h>

#include <cmath>

#include "app/common/autoplay_mouse.h"
#include "app/pointer_scene.h"
#include "platform/gestures.h"
#include "platform/render/camera.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// What the pointer did, as the game's components read it.
class FingerProbe : public Component {
  GP_COMPONENT(FingerProbe)
 public:
  int maxTouches = 0;
  int downs = 0;
  int lowestFinger = 0;
  int highestFinger = 0;
  void Update() override {
    maxTouches = std::max(maxTouches, Input::touchCount());
    downs += Input::GetMouseButtonDown(0) ? 1 : 0;
    for (int i = 0; i < Input::touchCount(); ++i) {
      lowestFinger = std::min(lowestFinger, Input::GetTouch(i).fingerId);
      highestFinger = std::max(highestFinger, Input::GetTouch(i).fingerId);
    }
  }
};
GP_REGISTER_COMPONENT(FingerProbe);

class AutoplayMouseTest : public EngineTest {
 protected:
  // An orthographic main camera 10 units back, 10 units tall at half height (96 pixels a
  // unit), with the board camera's controls: pan with two fingers, pinch from 1 to 100.
  Camera& AddBoardCamera() {
    Camera& camera = AddOrthographicMainCamera(engine());
    CameraControls controls = AttachCameraControls(camera.gameObject(), 1, 100);
    controls.pan.fingerCount = 2;
    return camera;
  }
  FingerProbe& AddProbe() { return engine().CreateGameObject("Probe").AddComponent<FingerProbe>(); }
};

TEST_F(AutoplayMouseTest, TheLeftButtonTapsAndDragsWithOneFinger) {
  int clicks = 0;
  AddPlayButton(engine(), clicks);
  FingerProbe& probe = AddProbe();
  app::AutoplayMouse mouse(engine());
  mouse.Tap({540, 200});
  EXPECT_EQ(clicks, 1);
  mouse.Tap({540, 600});  // beside it
  EXPECT_EQ(clicks, 1);
  mouse.Press({100, 900});
  mouse.MoveTo({300, 900}, 4);
  EXPECT_EQ(Input::mousePosition(), Vec2(300, 900));
  mouse.Release();
  EXPECT_EQ(probe.downs, 3);
  EXPECT_EQ(probe.maxTouches, 1);
  EXPECT_EQ(engine().Service<InputService>().fingersDown(), 0);
}

TEST_F(AutoplayMouseTest, ZoomsTakeTurnsBetweenTheWheelAndTheZoomKeys) {
  Camera& camera = AddBoardCamera();
  FingerProbe& probe = AddProbe();
  app::AutoplayMouse mouse(engine());
  mouse.Zoom({540, 960}, 2);  // eight steps of the wheel: at least twice as close
  EXPECT_NEAR(camera.orthographicSize, 10 / std::pow(1.1f, 8.0f), 1e-3f);
  EXPECT_EQ(mouse.wheelZooms(), 1);
  camera.orthographicSize = 10;
  mouse.Zoom({540, 960}, 2);  // the zoom key held for a second
  EXPECT_NEAR(camera.orthographicSize, 5, 1e-2f);
  EXPECT_EQ(mouse.keyZooms(), 1);
  mouse.Zoom({540, 960}, 0.5f);  // the wheel towards the player: further
  EXPECT_GT(camera.orthographicSize, 10);
  EXPECT_EQ(camera.transform().position(), Vec3(0, 0, -10)) << "zooms do not pan";
  EXPECT_EQ(probe.maxTouches, 2);
  EXPECT_EQ(probe.lowestFinger, 0);
  EXPECT_EQ(probe.highestFinger, 1);
  EXPECT_EQ(engine().Service<InputService>().fingersDown(), 0) << "both lifted";
}

TEST_F(AutoplayMouseTest, PansTakeTurnsBetweenDragsAndTheArrowKeys) {
  Camera& camera = AddBoardCamera();
  FingerProbe& probe = AddProbe();
  app::AutoplayMouse mouse(engine());
  // The world point under `from` comes under `to`: exactly with the right-button and the
  // middle-button drags, within a frame's way (9 pixels, under a tenth of a unit) with the
  // arrow keys.
  struct Case {
    Vec2 to;
    float tolerance;
    int dragPans, keyPans;
  };
  const Case cases[] = {{{540, 1440}, 1e-3f, 1, 0},
                        {{252, 960}, 0.1f, 1, 1},
                        {{540, 480}, 1e-3f, 2, 1},
                        {{828, 1440}, 1e-3f, 3, 1},
                        {{900, 700}, 0.1f, 3, 2}};
  const Vec2 from{540, 960};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyPans + c.dragPans);
    const Vec3 grabbed = camera.ScreenPointToRay(from).origin;
    mouse.Pan(from, c.to);
    const Vec3 under = camera.ScreenPointToRay(c.to).origin;
    EXPECT_NEAR(under.x, grabbed.x, c.tolerance);
    EXPECT_NEAR(under.y, grabbed.y, c.tolerance);
    EXPECT_EQ(mouse.dragPans(), c.dragPans);
    EXPECT_EQ(mouse.keyPans(), c.keyPans);
    EXPECT_NEAR(camera.orthographicSize, 10, 1e-4f) << "pans do not zoom";
    EXPECT_EQ(engine().Service<InputService>().fingersDown(), 0);
  }
  EXPECT_NE(camera.transform().position(), Vec3(0, 0, -10));
  EXPECT_EQ(probe.maxTouches, 2);
  EXPECT_EQ(probe.highestFinger, 1);
}

}  // namespace
}  // namespace gp::testing
