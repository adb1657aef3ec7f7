#pragma once
// A collision world of boxes and textured surfaces for ray casts and trigger volumes.
// It knows nothing of game objects: bodies are ids with a world matrix, a layer, an
// enabled state and a trigger flag.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace gp {

using BodyId = std::uint32_t;
inline constexpr BodyId kNoBody = 0;

// The engine's fixed layer table. A ray's layer mask has bit i set to see layer i.
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerTransparentFX = 1;
inline constexpr int kLayerIgnoreRaycast = 2;
inline constexpr int kLayerWater = 4;
inline constexpr int kLayerUI = 5;
inline constexpr int kLayerCount = 32;
// Every layer except the ignore-ray layer.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kLayerIgnoreRaycast);

struct RayHit {
  BodyId body = kNoBody;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // unit; faces the ray's origin
  float distance = 0;
  Vec2 uv{0.0f};       // texture coordinate of the point on a surface
  bool hasUv = false;  // false for boxes and for surfaces added without uvs
};

struct TriggerEvent {
  enum class Kind { Enter, Stay, Exit };
  Kind kind = Kind::Enter;
  BodyId trigger = kNoBody;  // the trigger volume that reports the contact
  BodyId other = kNoBody;    // the body touching it (itself a trigger or not)

  friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // A box given in the body's local space by its centre and full size, placed by the
  // world matrix (which may scale each axis differently). Returns kNoBody, logging the
  // reason, for a layer outside 0..31 or a matrix or box that is not finite.
  BodyId AddBox(const Mat4& world, Vec3 center, Vec3 size, int layer, bool isTrigger, bool enabled);

  // A static triangle mesh whose ray hits report the texture coordinate, interpolated
  // from the uvs of the hit triangle's corners. uvs is empty or has one entry per
  // position; indices come in threes. Returns kNoBody, logging the reason, when the mesh
  // is empty or inconsistent.
  BodyId AddSurface(const Mat4& world, std::vector<Vec3> positions, std::vector<Vec2> uvs,
                    std::vector<std::uint32_t> indices, int layer);

  // Calls with an id that is not in the world log an error and change nothing.
  void SetTransform(BodyId id, const Mat4& world);
  // A disabled body is in no ray cast and no trigger contact.
  void SetEnabled(BodyId id, bool enabled);
  void SetTrigger(BodyId id, bool isTrigger);
  void SetLayer(BodyId id, int layer);
  void Remove(BodyId id);
  bool Contains(BodyId id) const;

  // The closest hit along the ray among enabled bodies whose layer bit is in layerMask.
  // maxDistance may be infinite. A zero or non-finite direction hits nothing. A ray that
  // starts inside a box does not hit that box; surfaces are hit from either side. Equal
  // distances go to the lower id. Moves made since the last query are applied first.
  std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                std::uint32_t layerMask, bool hitTriggers = true) const;
  bool RaycastAny(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                  bool hitTriggers = true) const;

  // Called once per physics step. Compares the pairs in contact now (at least one of the
  // two a trigger, both enabled, overlapping by more than kContactSlop) with those of the
  // previous call. Events come as all Exits, then all Enters, then all Stays, each group
  // sorted by (trigger, other); a pair of two triggers is reported from both sides.
  // Bodies removed or disabled since the previous call give Exit.
  std::vector<TriggerEvent> StepTriggers();

  void SetGravity(Vec3 gravity);
  Vec3 Gravity() const;

  // Volumes that only share a face, or overlap by no more than this, are not in contact.
  static constexpr float kContactSlop = 1e-4f;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
