#pragma once
// The engine service that keeps the physics world in step with the scene's colliders
// and sends the trigger notices of each physics step.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics.h"

namespace gp {

class PhysicsWorld;

class PhysicsService final : public EngineService {
 public:
  explicit PhysicsService(Engine& engine);
  ~PhysicsService() override;

  void OnPhase(FramePhase phase) override;
  void OnComponentAdded(Component& component) override;
  void OnComponentRemoved(Component& component) override;

  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, std::uint32_t layerMask);
  Vec3 Gravity() const;
  void SetGravity(const Vec3& g);
  // Brings the world up to date with the scene (done before every query and step).
  void Sync();

 private:
  void SyncCollider(Collider& collider);
  void DispatchTriggers();

  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Collider*> colliders_;
  std::unordered_map<std::uint32_t, Collider*> byBody_;
  std::uint64_t syncedChange_ = 0;
};

}  // namespace gp
