/*
 * Drives the camera and drag components with simulated fingers and the wheel, then checks where
 * the camera or object ends up. MakeCamera sets up the view, and in its default pose 96 pixels
 * make one world unit, which most expected numbers rest on. The pointer's Push calls only queue
 * events until a Step runs the frame, while Press, MoveTo, DragTo, Release and Wheel run frames
 * themselves. Tests on the board compare world points found by casting screen points onto it with
 * OnBoard, so they hold for tilted cameras too.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/gestures.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

// The board lies in the world's XZ plane (y = 0).
std::optional<Vec3> OnBoard(const Ray& ray) {
  // A ray level with the board never meets it, and the division below would blow up. Otherwise the
  // ray is followed until y is 0: from y = 10 with a direction of y = -1 that is 10 units along.
  if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
  return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
}

class GestureTest : public UiTest {
 protected:
  // Looking straight down from 10 up, 10 units half-height: 96 pixels per unit,
  // screen right is +X, screen up is +Z, the screen centre sees the origin.
  Camera& MakeCamera(Vec3 position = {0, 10, 0}, Vec3 euler = {90, 0, 0}, float size = 10) {
    GameObject& object = engine().CreateGameObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition(position);
    object.transform().SetEulerAngles(euler);
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = size;
    camera.farClipPlane = 2000;
    return camera;
  }

  // Takes three frames: down, move, up. Both fingers are pushed before each Step, so no frame has
  // just one finger down, which a one-finger pan would take for a drag.
  void Pinch(Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1) {
    pointer().PushDown(a0, 0);
    pointer().PushDown(b0, 1);
    pointer().Step();
    pointer().PushMove(a1, 0);
    pointer().PushMove(b1, 1);
    pointer().Step();
    pointer().PushUp(0);
    pointer().PushUp(1);
    pointer().Step();
  }
};

struct PanCase {
  const char* name;
  Vec3 position;
  Vec3 euler;
};

TEST_F(GestureTest, PanKeepsTheGrabbedPointUnderTheFinger) {
  const PanCase cases[] = {
      {"top-down", {0, 10, 0}, {90, 0, 0}},
      {"board camera", {0, 79.4f, 200}, {152.071f, 0, 180}},
  };
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Camera& camera = MakeCamera(c.position, c.euler, 50);
    camera.gameObject().AddComponent<CameraPan>();
    engine().Step();
    const Vec2 grab{300, 700};
    const Vec2 to{800, 1500};
    // Found before the press, because the drag moves the camera and the same pixel then sees
    // another point.
    const auto grabbed = OnBoard(camera.ScreenPointToRay(grab));
    ASSERT_TRUE(grabbed);
    pointer().Press(grab);
    pointer().DragTo(to, 7);
    // The ray is cast again from the moved camera. If the pan holds the board, the new finger
    // position sees the old point.
    const auto under = OnBoard(camera.ScreenPointToRay(to));
    ASSERT_TRUE(under);
    EXPECT_NEAR(glm::distance(*grabbed, *under), 0, 1e-2f);
    EXPECT_NE(camera.transform().position(), c.position);
    pointer().Release();
    // The next case makes its own camera with the same MainCamera tag, so this one goes first,
    // with a frame in between.
    Destroy(camera.gameObject());
    engine().Step();
  }
}

TEST_F(GestureTest, PanIgnoresTwoFingersTouchesOnTheInterfaceAndWhenOff) {
  Camera& camera = MakeCamera();
  CameraPan& pan = camera.gameObject().AddComponent<CameraPan>();
  const Vec3 start = camera.transform().position();
  // The spacing stays 300 while the midpoint goes from (550, 900) to (600, 950), so a pan that
  // followed either finger or the midpoint would show.
  Pinch({400, 900}, {700, 900}, {450, 950}, {750, 950});
  EXPECT_EQ(camera.transform().position(), start);

  GameObject& canvas = MakeCanvas();
  // The button spans y 10 to 310 over the full width, so the press at y = 100 lands on it.
  MakeButton(canvas, "Palette", {0, -800}, {1080, 300});  // the bottom of the screen
  pointer().Press({540, 100});
  EXPECT_TRUE(EventSystem::current().TouchStartedOverElement(0));
  EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
  // The drag ends well off the button and still must not pan: where the touch began decides, not
  // where it is now.
  pointer().DragTo({540, 900});
  pointer().Release();
  EXPECT_EQ(camera.transform().position(), start);

  pan.SetEnabled(false);
  pointer().Press({540, 960});
  pointer().DragTo({100, 960});
  pointer().Release();
  EXPECT_EQ(camera.transform().position(), start);

  // Switched on in the middle of a drag: it starts from where the finger is.
  pointer().Press({540, 960});
  // These 100 pixels are dragged while the pan is off. Caught up later, they would shift the
  // camera by 100 / 96, about 1.04 units.
  pointer().DragTo({640, 960});
  pan.SetEnabled(true);
  engine().Step();
  EXPECT_EQ(camera.transform().position(), start);
  pointer().DragTo({736, 960});  // one unit to the right: the camera goes one to the left
  EXPECT_NEAR(camera.transform().position().x, start.x - 1, 1e-4f);
  pointer().Release();
}

TEST_F(GestureTest, TwoFingerPanFollowsTheMidpoint) {
  Camera& camera = MakeCamera();
  camera.gameObject().AddComponent<CameraPan>().fingerCount = 2;
  pointer().PushDown({400, 960}, 0);
  pointer().PushDown({600, 960}, 1);
  pointer().Step();
  // Both fingers go 96 pixels right, taking the midpoint from 500 to 596: one unit, so the camera
  // goes to x = -1.
  pointer().PushMove({496, 960}, 0);
  pointer().PushMove({696, 960}, 1);
  pointer().Step();
  EXPECT_NEAR(camera.transform().position().x, -1, 1e-4f);
  pointer().Press({10, 10}, 2);  // a third finger: no pan
  pointer().MoveTo({500, 500}, 2);
  EXPECT_NEAR(camera.transform().position().x, -1, 1e-4f);
}

// The expected size is the starting size times the old spacing over the new one, held to the
// limits: 20 * 200 / 400 = 10, while 10 * 200 / 600 = 3.3 is raised to 6.
struct ZoomCase {
  float from;
  Vec2 a0, b0, a1, b1;
  float expected;
};

TEST_F(GestureTest, PinchZoomChangesTheSizeWithinItsLimits) {
  const ZoomCase cases[] = {
      {20, {440, 960}, {640, 960}, {340, 960}, {740, 960}, 10},  // spread x2: half the size
      {20, {340, 960}, {740, 960}, {440, 960}, {640, 960}, 40},  // pinch x0.5: twice
      {10, {440, 960}, {640, 960}, {240, 960}, {840, 960}, 6},   // would be 3.3: the minimum
      {40, {240, 960}, {840, 960}, {490, 960}, {590, 960}, 50},  // would be 240: the maximum
  };
  Camera& camera = MakeCamera();
  CameraPinchZoom& zoom = camera.gameObject().AddComponent<CameraPinchZoom>();
  zoom.minSize = 6;
  zoom.maxSize = 50;
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.from);
    // The camera is shared by the cases, so each sets its own starting size. Pinch lifts both
    // fingers at its end, so no spacing carries over either.
    camera.orthographicSize = c.from;
    Pinch(c.a0, c.b0, c.a1, c.b1);
    EXPECT_NEAR(camera.orthographicSize, c.expected, 1e-3f);
  }
  // A size outside the limits stays until the player zooms.
  camera.orthographicSize = 200;
  engine().RunFrames(3);
  EXPECT_EQ(camera.orthographicSize, 200);
  zoom.SetEnabled(false);
  // Spreading to twice the spacing would give 100, then 50 at the limit, so an unchanged 200 shows
  // that the switched-off zoom did nothing.
  Pinch({440, 960}, {640, 960}, {340, 960}, {740, 960});
  EXPECT_EQ(camera.orthographicSize, 200);
}

TEST_F(GestureTest, DesktopWheelAndModifierDragZoom) {
  Camera& camera = MakeCamera();
  camera.gameObject().AddComponent<CameraPan>();
  CameraPinchZoom& zoom = camera.gameObject().AddComponent<CameraPinchZoom>();
  // Limits this wide keep clamping out of the sizes checked below, which run from about 6 to 16.5.
  zoom.minSize = 1;
  zoom.maxSize = 100;
  pointer().Wheel(1, {540, 960});
  EXPECT_NEAR(camera.orthographicSize, 10 / 1.1f, 1e-4f);
  // Steps multiply: 10 / 1.1 from the turn before, times 1.1 twice, is 11.
  pointer().Wheel(-2, {540, 960});
  EXPECT_NEAR(camera.orthographicSize, 10 * 1.1f, 1e-4f);

  camera.orthographicSize = 10;
  const Vec3 start = camera.transform().position();
  pointer().SetPinchModifier(true);
  pointer().Press({540, 960});
  pointer().DragTo({540, 1060}, 4);  // up: in
  EXPECT_NEAR(camera.orthographicSize, 10 * std::exp(-0.005f * 100), 1e-3f);
  EXPECT_EQ(camera.transform().position(), start);  // the pan sees two touches: no pan
  pointer().DragTo({540, 860}, 4);                  // down past the start: out
  // Only the distance from the press counts, not the path: the size was about 6.07, and 200 pixels
  // down multiply it by exp(1), giving the same 16.5 as 100 pixels below the start.
  EXPECT_NEAR(camera.orthographicSize, 10 * std::exp(0.005f * 100), 1e-3f);
  pointer().Release();
  pointer().SetPinchModifier(false);
}

TEST_F(GestureTest, ZoomTowardTheFingersKeepsThatPointPut) {
  Camera& camera = MakeCamera();
  CameraPinchZoom& zoom = camera.gameObject().AddComponent<CameraPinchZoom>();
  zoom.zoomTowardFingers = true;
  zoom.minSize = 1;
  // Far from the screen centre on purpose. A zoom about the centre would leave the centre in place
  // but slide this point away.
  const Vec2 focus{900, 1500};
  const auto before = OnBoard(camera.ScreenPointToRay(focus));
  pointer().Wheel(3, focus);
  const auto after = OnBoard(camera.ScreenPointToRay(focus));
  // Without this check a camera that never zoomed would pass the next one.
  EXPECT_LT(camera.orthographicSize, 10);
  EXPECT_NEAR(glm::distance(*before, *after), 0, 1e-3f);
}

TEST_F(GestureTest, DragToMoveKeepsTheOffsetFromTheGrabPoint) {
  MakeCamera();
  GameObject& stick = engine().CreateGameObject("Stick");
  stick.transform().SetPosition({2, 0, 3});
  DragToMove& drag = stick.AddComponent<DragToMove>();
  // The board's own normal, so the drag runs in the XZ plane and the stick's y stays 0.
  drag.planeNormal = {0, 1, 0};
  // The press is off the stick and still takes hold of it.
  pointer().Press({540, 960});              // grabbed 2 left of and 3 below the stick
  pointer().DragTo({540 + 192, 960 + 96});  // two units right, one up the screen (+Z)
  // The grabbed point goes from the origin to (2, 0, 1); adding the offset (2, 0, 3) gives (4, 0,
  // 4).
  const Vec3 p = stick.transform().position();
  EXPECT_NEAR(p.x, 4, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);
  EXPECT_NEAR(p.z, 4, 1e-3f);
  pointer().Release();
  pointer().MoveTo({0, 0});  // hovering moves nothing
  EXPECT_EQ(stick.transform().position(), p);

  drag.SetEnabled(false);
  pointer().Press({540, 960});
  pointer().DragTo({100, 100});
  pointer().Release();
  EXPECT_EQ(stick.transform().position(), p);
}

TEST_F(GestureTest, DragToMoveOnTheCameraFacingPlaneFollowsTheScreen) {
  Camera& camera = MakeCamera({0, 79.4f, 200}, {152.071f, 0, 180}, 142);
  GameObject& stick = engine().CreateGameObject("Stick");
  stick.transform().SetPosition({10, 5, 150});
  // With planeNormal left at its default, the stick slides in a plane facing the camera, so its
  // depth must not change.
  stick.AddComponent<DragToMove>();
  const Vec3 screen0 = camera.WorldToScreenPoint(stick.transform().position());
  pointer().Press({300, 300});
  pointer().DragTo({420, 250}, 3);
  const Vec3 screen1 = camera.WorldToScreenPoint(stick.transform().position());
  // The stick shifts by the finger's own way, 420 - 300 and 250 - 300, though it was not grabbed
  // at its centre.
  EXPECT_NEAR(screen1.x - screen0.x, 120, 1e-2f);
  EXPECT_NEAR(screen1.y - screen0.y, -50, 1e-2f);
  EXPECT_NEAR(screen1.z, screen0.z, 1e-2f);  // same depth
}

TEST_F(GestureTest, ConstraintClampsTheLocalPositionOnItsAxes) {
  GameObject& rig = engine().CreateGameObject("Rig");
  // The offset parent tells local from world clamping: local x 30 is 130 in the world, and only
  // the local value must come down to 10.
  rig.transform().SetPosition({100, 0, 0});
  GameObject& cameraObject = rig.CreateChild("Camera");
  CameraConstraint& box = cameraObject.AddComponent<CameraConstraint>();
  box.minimum = {-10, 0, -5};
  box.maximum = {10, 50, 5};
  // Leaves y = 80 alone although the maximum is 50, while x and z are still clamped.
  box.constrainY = false;
  cameraObject.transform().SetLocalPosition({30, 80, -9});
  engine().Step();
  EXPECT_EQ(cameraObject.transform().localPosition(), Vec3(10, 80, -5));
  box.SetEnabled(false);
  cameraObject.transform().SetLocalPosition({-30, 0, 0});
  engine().Step();
  EXPECT_EQ(cameraObject.transform().localPosition(), Vec3(-30, 0, 0));
}

TEST_F(GestureTest, AttachCameraControlsIsOneCallAndReusesWhatIsThere) {
  Camera& camera = MakeCamera();
  CameraPan& existing = camera.gameObject().AddComponent<CameraPan>();
  // Switched off first, to show that attaching turns a reused component back on.
  existing.SetEnabled(false);
  const CameraControls controls = AttachCameraControls(camera.gameObject(), 40, 160);
  EXPECT_EQ(&controls.pan, &existing);
  EXPECT_TRUE(existing.enabled());
  EXPECT_EQ(controls.zoom.minSize, 40);
  EXPECT_EQ(controls.zoom.maxSize, 160);
  EXPECT_EQ(camera.gameObject().GetComponents<CameraPan>().size(), 1u);
  // Nothing above added a constraint, so this one comes from the call.
  EXPECT_EQ(camera.gameObject().GetComponents<CameraConstraint>().size(), 1u);
  camera.orthographicSize = 100;
  // Fifty steps would shrink 100 to about 0.85, far past the minimum of 40.
  pointer().Wheel(50, {540, 960});
  EXPECT_EQ(camera.orthographicSize, 40);
}

}  // namespace
}  // namespace gp::testing
