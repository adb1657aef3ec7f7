#pragma once
// Touch gestures, each a component that works only while it is enabled:
//
//   DragToMove        the object follows one finger (the mouse) on a plane through it
//   CameraPan         one finger (or two) drags an orthographic camera, so that the
//                     point of the world under the finger stays under it
//   CameraPinchZoom   two fingers change the camera's orthographic size within limits;
//                     on desktop the wheel, or the pinch modifier with a vertical drag
//   CameraConstraint  keeps the camera's local position inside a box
//
// A touch that began over an interface element (a button, a panel) is ignored, so
// pressing the palette never drags the board. Gestures move by the finger's motion
// since the last frame: a gesture switched on in the middle of a drag starts from
// where the finger is, without a jump, and keeps the object's offset from the finger.
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render/camera.h"

namespace gp {

class DragToMove : public Component {
  GP_COMPONENT(DragToMove)
 public:
  Ref<Camera> camera;  // empty: the main camera
  // The plane the object moves on passes through the object; this is its normal
  // (world space). Zero: the plane faces the camera.
  Vec3 planeNormal{0, 0, 0};
  // The world axes the object moves along: 1 follows the finger, 0 holds (a stick whose
  // height and depth another component pins moves along x alone).
  Vec3 axes{1, 1, 1};
  bool ignoreStartedOverUi = true;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;
  void OnDisable() override { *finger_ = Touch::kNoFinger; }
  void Update() override;

 private:
  Transient<int> finger_;
  Transient<Vec2> last_;
};

class CameraPan : public Component {
  GP_COMPONENT(CameraPan)
 public:
  Ref<Camera> camera;     // empty: the camera on this object, else the main camera
  float sensitivity = 1;  // 1: the grabbed point stays exactly under the finger
  // Fingers that drag: 1 (or the mouse), or 2 (their midpoint; the desktop pinch's
  // stand-in does not count).
  int fingerCount = 1;
  // A perspective camera keeps the point this far in front of it under the finger.
  float panDepth = 10;
  bool ignoreStartedOverUi = true;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;
  void OnDisable() override { *finger_ = Touch::kNoFinger; }
  void Update() override;

 private:
  Transient<int> finger_;
  Transient<Vec2> last_;
};

class CameraPinchZoom : public Component {
  GP_COMPONENT(CameraPinchZoom)
 public:
  Ref<Camera> camera;  // empty: the camera on this object, else the main camera
  float minSize = 10;
  float maxSize = 200;
  // Each wheel step divides the size by (1 + wheelStep).
  float wheelStep = 0.1f;
  // Pinch modifier drag: the size is multiplied by exp(-dragSpeed * pixels up).
  float dragSpeed = 0.005f;
  // Zooms about the fingers' midpoint (the world point there stays put) instead of
  // about the middle of the view.
  bool zoomTowardFingers = false;
  bool ignoreStartedOverUi = true;
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;
  void Update() override;
};

class CameraConstraint : public Component {
  GP_COMPONENT(CameraConstraint)
 public:
  Vec3 minimum{-1e6f, -1e6f, -1e6f};
  Vec3 maximum{1e6f, 1e6f, 1e6f};
  bool constrainX = true;
  bool constrainY = true;
  bool constrainZ = true;
  void Fields(FieldVisitor& v) override;
  // After every update, tween and physics step of the frame.
  void LateUpdate() override;
  // Clamps now.
  void Apply();
};

struct CameraControls {
  CameraPan& pan;
  CameraPinchZoom& zoom;
  CameraConstraint& constraint;
};

// Puts pan, pinch zoom (sizes minSize..maxSize) and a local-position constraint
// (unbounded until its box is set) on a camera object, reusing any already there,
// all switched on.
CameraControls AttachCameraControls(GameObject& cameraObject, float minSize, float maxSize);

}  // namespace gp
