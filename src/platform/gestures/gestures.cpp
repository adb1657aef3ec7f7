/*
 * Turns finger, mouse and wheel input into movement of an object or a camera. Dragging and panning
 * run in two steps: the touches that are down are reduced to one pointer, then that pointer is
 * compared with the key and position kept from the previous frame. The resulting pair of screen
 * points is cast onto a plane, and the difference between the two hits moves the transform. Pinch
 * zoom keeps no state between frames and works from the touches' own deltas. The constraint clamps
 * in LateUpdate, after pan and zoom have moved the camera in Update.
 */
#include "platform/gestures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace gp {

GP_REGISTER_COMPONENT(DragToMove);
GP_REGISTER_COMPONENT(CameraPan);
GP_REGISTER_COMPONENT(CameraPinchZoom);
GP_REGISTER_COMPONENT(CameraConstraint);

namespace {

// An explicitly set camera wins even when it is disabled, whereas the owner's own camera counts
// only while active and enabled. The result can be null, so callers check it.
Camera* CameraFor(const Ref<Camera>& set, const Component& owner, bool preferOwn) {
  if (Camera* camera = set.Get()) return camera;
  if (preferOwn) {
    if (Camera* own = owner.GetComponent<Camera>(); own && own->isActiveAndEnabled()) return own;
  }
  return Camera::main();
}

// The distance along the ray is the gap to the plane measured along the normal, divided by the
// ray's speed along that normal: a plane 10 ahead met at 0.5 per unit gives 20. A ray almost
// parallel to the plane gives nothing, since the division would blow up.
std::optional<Vec3> OnPlane(const Ray& ray, const Vec3& point, const Vec3& normal) {
  const float along = glm::dot(ray.direction, normal);
  if (std::fabs(along) < 1e-6f) return std::nullopt;
  return ray.origin + ray.direction * (glm::dot(point - ray.origin, normal) / along);
}

// A pointer a gesture follows: which fingers make it, and where it is.
struct Pointer {
  // Compared only for equality, to notice that the fingers have changed.
  int key = Touch::kNoFinger;
  Vec2 position{0};
};

// The `count` real fingers down (1 or 2) usable by a gesture, as one pointer at their
// midpoint; nothing when another number of fingers is down.
std::optional<Pointer> Fingers(const InputService& input, int count, bool ignoreOverUi) {
  std::vector<const Touch*> down;
  for (const Touch& t : input.touches()) {
    if (!t.down()) continue;
    if (t.fingerId == Touch::kPinchStandIn && count == 1) return std::nullopt;
    if (t.fingerId != Touch::kPinchStandIn) down.push_back(&t);
  }
  if (static_cast<int>(down.size()) != count || count < 1 || count > 2) return std::nullopt;
  Pointer pointer{0, Vec2(0)};
  for (const Touch* t : down) {
    if (ignoreOverUi && input.eventSystem().TouchStartedOverElement(t->fingerId))
      return std::nullopt;
    // The key depends on ids and their order: finger 0 alone gives 1, fingers 0 then 1 give 1 *
    // 1024 + 2 = 1026. Adding 1 keeps finger 0 from vanishing into the initial zero.
    pointer.key = pointer.key * 1024 + t->fingerId + 1;
    pointer.position += t->position / static_cast<float>(count);
  }
  return pointer;
}

// Follows a pointer from frame to frame: the motion since the last frame, or nothing
// on the first frame of a pointer (and after any change of fingers).
std::optional<std::pair<Vec2, Vec2>> Follow(const std::optional<Pointer>& pointer, int& key,
                                            Vec2& last) {
  // Forgetting the key makes the next press start afresh, even with the same finger id, so the
  // object does not jump to it.
  if (!pointer) {
    key = Touch::kNoFinger;
    return std::nullopt;
  }
  if (pointer->key != key) {
    key = pointer->key;
    last = pointer->position;
    return std::nullopt;
  }
  // The stored position advances here whether or not the caller can use the motion.
  const Vec2 from = std::exchange(last, pointer->position);
  if (from == pointer->position) return std::nullopt;
  return std::make_pair(from, pointer->position);
}

}  // namespace

// --- DragToMove --------------------------------------------------------------------

void DragToMove::Fields(FieldVisitor& v) {
  Field(v, "camera", camera);
  Field(v, "planeNormal", planeNormal);
  Field(v, "axes", axes);
  Field(v, "ignoreStartedOverUi", ignoreStartedOverUi);
}

void DragToMove::EnsureServices(Engine& engine) {
  engine.Service<InputService>();
}

void DragToMove::Update() {
  const InputService& input = engine().Service<InputService>();
  // Runs before the camera check, so motion made while there is no camera is consumed and not
  // applied in one leap later.
  const auto motion = Follow(Fingers(input, 1, ignoreStartedOverUi), *finger_, *last_);
  Camera* cam = CameraFor(camera, *this, false);
  if (!motion || !cam) return;
  const Vec3 normal =
      glm::length(planeNormal) > 1e-6f ? glm::normalize(planeNormal) : cam->transform().forward();
  const Vec3 position = transform().position();
  const auto from = OnPlane(cam->ScreenPointToRay(motion->first), position, normal);
  const auto to = OnPlane(cam->ScreenPointToRay(motion->second), position, normal);
  // Adding the difference of the hits, not the hit itself, keeps the object's offset from the
  // finger. The axes scale it per component: a shift of (2, 1, 3) with axes (1, 0, 0) moves it by
  // (2, 0, 0).
  if (from && to) transform().SetPosition(position + (*to - *from) * axes);
}

// --- CameraPan ---------------------------------------------------------------------

void CameraPan::Fields(FieldVisitor& v) {
  Field(v, "camera", camera);
  Field(v, "sensitivity", sensitivity);
  Field(v, "fingerCount", fingerCount);
  Field(v, "panDepth", panDepth);
  Field(v, "ignoreStartedOverUi", ignoreStartedOverUi);
}

void CameraPan::EnsureServices(Engine& engine) {
  engine.Service<InputService>();
}

void CameraPan::Update() {
  const InputService& input = engine().Service<InputService>();
  const auto motion = Follow(Fingers(input, fingerCount, ignoreStartedOverUi), *finger_, *last_);
  Camera* cam = CameraFor(camera, *this, true);
  if (!motion || !cam) return;
  Transform& t = cam->transform();
  const Vec3 forward = t.forward();
  // The plane is rebuilt from the camera's current pose each frame, and both rays are cast before
  // the camera moves, so the two hits are comparable.
  const Vec3 planePoint = t.position() + forward * panDepth;
  const auto from = OnPlane(cam->ScreenPointToRay(motion->first), planePoint, forward);
  const auto to = OnPlane(cam->ScreenPointToRay(motion->second), planePoint, forward);
  // Moving the camera against the finger's motion brings the grabbed point back under it.
  if (from && to) t.SetPosition(t.position() - (*to - *from) * sensitivity);
}

// --- CameraPinchZoom -----------------------------------------------------------------

void CameraPinchZoom::Fields(FieldVisitor& v) {
  Field(v, "camera", camera);
  Field(v, "minSize", minSize);
  Field(v, "maxSize", maxSize);
  Field(v, "wheelStep", wheelStep);
  Field(v, "dragSpeed", dragSpeed);
  Field(v, "zoomTowardFingers", zoomTowardFingers);
  Field(v, "ignoreStartedOverUi", ignoreStartedOverUi);
}

void CameraPinchZoom::EnsureServices(Engine& engine) {
  engine.Service<InputService>();
}

void CameraPinchZoom::Update() {
  const InputService& input = engine().Service<InputService>();
  const EventSystem& events = input.eventSystem();
  Camera* cam = CameraFor(camera, *this, true);
  if (!cam) return;

  float factor = 1;
  Vec2 focus(0);
  std::vector<const Touch*> down;
  for (const Touch& t : input.touches()) {
    if (t.down()) down.push_back(&t);
  }
  const bool overUi =
      ignoreStartedOverUi && std::any_of(down.begin(), down.end(), [&](const Touch* t) {
        return t->fingerId != Touch::kPinchStandIn && events.TouchStartedOverElement(t->fingerId);
      });
  if (down.size() == 2 && !overUi) {
    const Touch& a = *down[0];
    const Touch& b = *down[1];
    // With dragSpeed 0.005, a drag of 100 pixels up gives exp(-0.5), about 0.61, so size 100
    // becomes about 61.
    if (a.fingerId == Touch::kPinchStandIn || b.fingerId == Touch::kPinchStandIn) {
      // Desktop: the stand-in rests, the real finger's vertical motion zooms (up: in).
      const Touch& real = a.fingerId == Touch::kPinchStandIn ? b : a;
      const Touch& rest = a.fingerId == Touch::kPinchStandIn ? a : b;
      factor = std::exp(-dragSpeed * real.deltaPosition.y);
      focus = rest.position;
    } else if (a.phase != TouchPhase::Began && b.phase != TouchPhase::Began) {
      const float now = glm::distance(a.position, b.position);
      const float before =
          glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
      // Fingers going from 100 to 200 pixels apart give 0.5, halving the size. The thresholds
      // prevent a division by zero and a zero factor.
      if (now > 1e-3f && before > 1e-3f) factor = before / now;  // spreading zooms in
      focus = (a.position + b.position) * 0.5f;
    }
  }
  // The share of the scroll already delivered as fingers is subtracted, so it does not zoom twice.
  if (const float wheel = input.mouseScrollDelta() - input.scrollGivenAsFingers(); wheel != 0) {
    const bool wheelOverUi =
        ignoreStartedOverUi && events.RaycastAt(input.scrollPosition()) != nullptr;
    if (!wheelOverUi) {
      // Multiplies any pinch factor of the same frame and takes over its focus. With wheelStep
      // 0.1, two steps forward divide the size by 1.21.
      factor *= std::pow(1 + wheelStep, -wheel);
      focus = input.scrollPosition();
    }
  }
  // An extreme setting can yield infinity or NaN, which must not reach the camera's size.
  if (factor == 1 || !std::isfinite(factor)) return;

  // std::clamp requires ordered bounds, so swapped limits are put in order first.
  const float lo = std::min(minSize, maxSize);
  const float hi = std::max(minSize, maxSize);
  const float size = std::clamp(cam->orthographicSize * factor, lo, hi);
  if (size == cam->orthographicSize) return;
  // Must be read before the size changes. If the focus lies 40 units right of centre and the size
  // halves, it ends up 20 right, and moving the camera 20 right restores the point under it.
  const Vec3 before = cam->ScreenPointToRay(focus).origin;
  cam->orthographicSize = size;
  if (zoomTowardFingers && cam->orthographic) {
    const Vec3 after = cam->ScreenPointToRay(focus).origin;
    cam->transform().SetPosition(cam->transform().position() + (before - after));
  }
}

// --- CameraConstraint ----------------------------------------------------------------

void CameraConstraint::Fields(FieldVisitor& v) {
  Field(v, "minimum", minimum);
  Field(v, "maximum", maximum);
  Field(v, "constrainX", constrainX);
  Field(v, "constrainY", constrainY);
  Field(v, "constrainZ", constrainZ);
}

void CameraConstraint::LateUpdate() {
  Apply();
}

// Works on the local position, so the box moves with the parent. Swapped bounds are ordered per
// axis: minimum 5 and maximum -5 turn a local 7 into 5.
void CameraConstraint::Apply() {
  const Vec3 local = transform().localPosition();
  Vec3 clamped = local;
  const bool axes[3] = {constrainX, constrainY, constrainZ};
  for (int i = 0; i < 3; ++i) {
    if (axes[i])
      clamped[i] =
          std::clamp(local[i], std::min(minimum[i], maximum[i]), std::max(minimum[i], maximum[i]));
  }
  if (clamped != local) transform().SetLocalPosition(clamped);
}

// --- one line for the board camera ----------------------------------------------------

CameraControls AttachCameraControls(GameObject& cameraObject, float minSize, float maxSize) {
  // Reuses a component already present, so calling this again adds no duplicates. T appears in no
  // parameter, hence the explicit operator() calls below.
  auto ensure = [&]<class T>() -> T& {
    T* existing = cameraObject.GetComponent<T>();
    T& component = existing ? *existing : cameraObject.AddComponent<T>();
    component.SetEnabled(true);
    return component;
  };
  CameraPan& pan = ensure.operator()<CameraPan>();
  CameraPinchZoom& zoom = ensure.operator()<CameraPinchZoom>();
  // The size limits are overwritten even on a reused zoom, while its other settings and an
  // existing constraint's box stay as they were.
  zoom.minSize = minSize;
  zoom.maxSize = maxSize;
  CameraConstraint& constraint = ensure.operator()<CameraConstraint>();
  return {pan, zoom, constraint};
}

}  // namespace gp
