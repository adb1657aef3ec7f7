#pragma once
// Cameras: what part of the world is seen, through which layers, and the ray under a
// point of the screen. A camera looks along its object's +Z.
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render/draw_list.h"

namespace gp {

class Camera : public Component {
  GP_COMPONENT(Camera)
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees, when not orthographic
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  std::uint32_t cullingMask = LayerMask::kEverything;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool clearColor = true;
  float depth = 0;  // cameras draw in rising depth order
  void Fields(FieldVisitor& v) override;
  void EnsureServices(Engine& engine) override;

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();

  bool SeesLayer(int layer) const { return (cullingMask >> layer) & 1u; }
  float aspect() const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  // A screen point in pixels (origin bottom-left, as pointer positions are) to a ray.
  Ray ScreenPointToRay(const Vec2& screenPoint) const;
  // A world point to screen pixels (z: distance in front of the camera).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  CameraView View() const;
};

}  // namespace gp
