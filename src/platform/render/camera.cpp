/*
 * Turns a camera's lens fields and its object's pose into view and projection matrices, and maps
 * points between world and screen through them. Both matrices are worked out afresh on each call,
 * so they follow the transform, the fields and the engine's screen size without any cached state.
 * ScreenPointToRay runs their product backwards, WorldToScreenPoint runs it forwards, and View
 * packs both with the clear settings.
 */
#include "platform/render/camera.h"

namespace gp {

GP_REGISTER_COMPONENT(Camera);

void Camera::Fields(FieldVisitor& v) {
  Field(v, "orthographic", orthographic);
  Field(v, "orthographicSize", orthographicSize);
  Field(v, "fieldOfView", fieldOfView);
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
  // The mask travels as a signed 64-bit value so that bit 31 stays a plain positive number, and is
  // copied back because the visitor may have written to it.
  auto mask = static_cast<std::int64_t>(cullingMask);
  Field(v, "cullingMask", mask);
  cullingMask = static_cast<std::uint32_t>(mask);
  Field(v, "backgroundColor", backgroundColor);
  Field(v, "clearColor", clearColor);
  Field(v, "depth", depth);
}

Camera* Camera::main() {
  Camera* found = nullptr;
  Engine::Current().VisitLiveComponents([&](Component& c) {
    // The callback cannot end the visit, so later components are skipped here to keep the first
    // match.
    if (found) return;
    auto* camera = dynamic_cast<Camera*>(&c);
    if (camera && camera->isActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera"))
      found = camera;
  });
  return found;
}

float Camera::aspect() const {
  const Engine& e = engine();
  return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / e.screenHeight() : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  return ViewFromPose(transform().position(), transform().rotation());
}

Mat4 Camera::ProjectionMatrix() const {
  return orthographic ? OrthographicLH(orthographicSize, aspect(), nearClipPlane, farClipPlane)
                      : PerspectiveLH(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vec2& screenPoint) const {
  const Engine& e = engine();
  // Maps pixels to -1..1: x = 270 on a width of 1080 gives -0.5. A screen without size counts as
  // its centre.
  const float nx = e.screenWidth() > 0 ? screenPoint.x / e.screenWidth() * 2 - 1 : 0;
  const float ny = e.screenHeight() > 0 ? screenPoint.y / e.screenHeight() * 2 - 1 : 0;
  const Mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  auto unproject = [&](float z) {
    // Depth -1 is the near plane and 1 the far plane; dividing by w undoes the perspective.
    const Vec4 p = inverse * Vec4(nx, ny, z, 1);
    return Vec3(p) / p.w;
  };
  const Vec3 nearPoint = unproject(-1);
  const Vec3 farPoint = unproject(1);
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Engine& e = engine();
  const Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1);
  const Vec3 ndc = Vec3(clip) / clip.w;
  // The returned z is taken in view space, because ndc.z is not a distance; it is negative behind
  // the camera.
  const Vec3 local = Vec3(ViewMatrix() * Vec4(world, 1));
  return {(ndc.x + 1) / 2 * e.screenWidth(), (ndc.y + 1) / 2 * e.screenHeight(), local.z};
}

CameraView Camera::View() const {
  CameraView view;
  view.view = ViewMatrix();
  view.projection = ProjectionMatrix();
  view.clearColor = backgroundColor;
  view.clear = clearColor;
  return view;
}

}  // namespace gp
