#pragma once
// The engine service that keeps the physics world in step with the scene's colliders
// and sends the trigger notices of each physics step.
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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
  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;

  bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, std::uint32_t layerMask);
  Vec3 Gravity() const;
  void SetGravity(const Vec3& g);
  // Brings the world up to date with the scene (done before every query and step).
  void Sync();
  // On (the default): every query first brings every collider up to date. Off, for
  // content tools that cast many rays while adding colliders: a query only adds the
  // colliders created since the last sync, and every other change (moves, enabling,
  // layers) reaches the world at the next physics step or Sync().
  void SetAutoSyncTransforms(bool on) { autoSync_ = on; }
  bool autoSyncTransforms() const { return autoSync_; }

 private:
  void SyncCollider(Collider& collider);
  // Brings only the new, enabled or disabled colliders, those of moved transforms and
  // those whose watched values were written up to date, when nothing else can have
  // changed since the last sync (every state change since has a known address); false
  // when every collider must be looked at.
  bool SyncMoved();
  // The registered collider that holds address `at`, or nullptr.
  Collider* ColliderAt(const void* at);
  void NoteChanged(Component& component);
  void DispatchTriggers();
  void DropRemoved();

  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> fresh_;
  std::vector<Collider*> changed_;  // enabled or disabled since the last sync
  std::unordered_set<const Collider*>
      removed_;  // still listed above until DropRemoved  // added since the last sync
  bool autoSync_ = true;
  std::unordered_map<std::uint32_t, Collider*> byBody_;
  std::uint64_t syncedChange_ = 0;
  std::uint64_t syncedState_ = 0;
  MoveJournal::Reader moves_;
  std::vector<Transform*> moved_;
  std::vector<const void*> written_;
  std::vector<Collider*> byAddress_;  // colliders_ sorted by address, made again when stale
  bool byAddressStale_ = true;
};

}  // namespace gp
