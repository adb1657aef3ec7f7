#pragma once
// Colliders, ray casts and trigger notices. The physics world follows the scene: a
// collider takes part while its component is enabled and its object active.
#include <limits>

#include "platform/engine.h"

namespace gp {

class Collider : public Component {
 public:
  Watched<bool> isTrigger = false;
  void Fields(FieldVisitor& v) override { Field(v, "isTrigger", isTrigger); }
  void EnsureServices(Engine& engine) override;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

 private:
  friend class PhysicsService;
  Transient<bool> registered_;
  Transient<std::uint32_t> body_;
  Transient<std::uint64_t> syncedStamp_;
  Transient<std::int32_t> syncedState_;  // enabled, trigger and layer as last given to the world
};

// A box in the object's local space: centre and full size, scaled with the object.
class BoxCollider : public Collider {
  GP_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  void Fields(FieldVisitor& v) override {
    Collider::Fields(v);
    Field(v, "center", center);
    Field(v, "size", size);
  }
};

// A flat picture surface in the object's local XZ plane, facing +Y, that reports the
// texture coordinate of a hit: u runs with +X and v with +Z, both 0 to 1 across size.
class PictureSurfaceCollider : public Collider {
  GP_COMPONENT(PictureSurfaceCollider)
 public:
  Vec2 size{1, 1};
  void Fields(FieldVisitor& v) override {
    Collider::Fields(v);
    Field(v, "size", size);
  }
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Vec2 textureCoord{0};
  GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
  Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The closest hit along the ray against the layers of the mask.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                      std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  // Whether every query first brings the colliders up to date with their transforms
  // (on by default). Off, a query sees only colliders added since the last sync, which
  // is all a builder needs that adds boxes and casts rays while nothing moves.
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
};

}  // namespace gp

// The rest of this kind that game code uses, declared in its own headers.
#include "platform/physics/physics_service.h"
