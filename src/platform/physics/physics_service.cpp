/*
 * Mirrors collider components into a collision world and carries its answers back to them. Added,
 * removed and toggled colliders are noted in lists, and a sync later brings the bodies up to date,
 * either from the recorded changes or by a pass over every collider. The physics phase syncs first
 * and then delivers trigger events; ray casts sync on demand when automatic syncing is on. Body
 * ids lead back to colliders through one map, which removal clears at once. The static functions
 * at the end forward to the current engine's service.
 */
#include "platform/physics.h"

#include <algorithm>
#include <functional>

#include "platform/core/contained.h"
#include "platform/physics/bullet/physics_world.h"

namespace gp {

GP_REGISTER_COMPONENT(BoxCollider);
GP_REGISTER_COMPONENT(PictureSurfaceCollider);

PhysicsService::PhysicsService(Engine& engine)
    : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {
  // Picks up colliders that are already live when the service is created; the registered flag
  // keeps one announced again from being listed twice.
  engine.VisitLiveComponents([this](Component& c) { OnComponentAdded(c); });
}

PhysicsService::~PhysicsService() = default;

void Collider::EnsureServices(Engine& engine) {
  engine.Service<PhysicsService>();
}

void PhysicsService::OnComponentAdded(Component& component) {
  if (auto* collider = ComponentCast<Collider>(component); collider && !*collider->registered_) {
    *collider->registered_ = true;
    // A new collider may take the memory of a removed one still listed: then that entry
    // now stands for the newcomer.
    if (removed_.erase(collider) == 0) colliders_.push_back(collider);
    byAddressStale_ = true;
    // Fresh colliders have no body yet; the next sync, or the next ray cast even without automatic
    // syncing, creates it.
    fresh_.push_back(collider);
    collider->transform().WatchMoves();
    // Resets the stamp that lets Sync return early.
    syncedChange_ = 0;
  }
}

void PhysicsService::OnComponentEnabled(Component& component) {
  NoteChanged(component);
}

void PhysicsService::OnComponentDisabled(Component& component) {
  NoteChanged(component);
}

void PhysicsService::NoteChanged(Component& component) {
  auto* collider = ComponentCast<Collider>(component);
  if (collider && *collider->registered_) changed_.push_back(collider);
}

void PhysicsService::OnComponentRemoved(Component& component) {
  auto* collider = ComponentCast<Collider>(component);
  if (!collider) return;
  // Taken out of the lists lazily: erasing one by one would make tearing down a big
  // board quadratic.
  removed_.insert(collider);
  *collider->registered_ = false;
  // The body and its map entry go right away, unlike the lists, so no ray can report this
  // collider. The Exit that the world gives for a removed body finds no map entry and is not
  // delivered.
  if (*collider->body_) {
    byBody_.erase(*collider->body_);
    world_->Remove(*collider->body_);
    *collider->body_ = 0;
  }
}

// Creates the body on first use and afterwards sends only what differs from the last sync, which
// makes repeated calls for one collider cheap. If the world refuses the shape, the id stays 0 and
// the next call tries again.
void PhysicsService::SyncCollider(Collider& collider) {
  const Transform& t = collider.transform();
  const bool enabled = collider.isActiveAndEnabled();
  std::uint32_t& body = *collider.body_;
  const int layer = collider.gameObject().layer();
  if (body == 0) {
    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
      body = world_->AddBox(t.localToWorldMatrix(), box->center, box->size, layer,
                            collider.isTrigger, enabled);
    } else if (auto* surface = dynamic_cast<PictureSurfaceCollider*>(&collider)) {
      // A flat quad in the local xz plane, wound to face +y. u grows with x and v with z, so a hit
      // in the middle reads (0.5, 0.5).
      const Vec2 h = surface->size * 0.5f;
      body = world_->AddSurface(t.localToWorldMatrix(),
                                {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}},
                                {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 2, 1, 0, 3, 2}, layer);
      world_->SetEnabled(body, enabled);
    }
    if (body) byBody_[body] = &collider;
    *collider.syncedStamp_ = t.ChangeStamp();
    *collider.syncedState_ = (layer << 2) | (collider.isTrigger ? 2 : 0) | (enabled ? 1 : 0);
    return;
  }
  if (*collider.syncedStamp_ != t.ChangeStamp()) {
    world_->SetTransform(body, t.localToWorldMatrix());
    *collider.syncedStamp_ = t.ChangeStamp();
  }
  // Packs layer, trigger and enabled into one number to compare: layer 5, trigger, enabled gives
  // 20 + 2 + 1 = 23.
  const std::int32_t state = (layer << 2) | (collider.isTrigger ? 2 : 0) | (enabled ? 1 : 0);
  if (state == *collider.syncedState_) return;
  world_->SetEnabled(body, enabled);
  world_->SetTrigger(body, collider.isTrigger);
  world_->SetLayer(body, layer);
  *collider.syncedState_ = state;
}

// Must run before anything follows the listed pointers, since a removed collider may already be
// gone. The filter compares addresses only, and removed_ is cleared last because the filter reads
// it.
void PhysicsService::DropRemoved() {
  if (removed_.empty()) return;
  auto gone = [this](Collider* c) { return removed_.count(c) > 0; };
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), gone), colliders_.end());
  byAddressStale_ = true;
  fresh_.erase(std::remove_if(fresh_.begin(), fresh_.end(), gone), fresh_.end());
  changed_.erase(std::remove_if(changed_.begin(), changed_.end(), gone), changed_.end());
  removed_.clear();
}

void PhysicsService::Sync() {
  DropRemoved();
  if (syncedChange_ == engine_.ChangeCounter()) return;
  // Falls back to visiting every collider when the recorded changes cannot be used. That pass
  // covers all pending work, so the lists are emptied and the move and state positions brought up
  // to now.
  if (!SyncMoved()) {
    for (Collider* collider : colliders_)
      SyncCollider(*collider);
    fresh_.clear();
    changed_.clear();
    engine_.moves().Skip(moves_);  // every move so far has been seen
    syncedState_ = engine_.StateCounter();
  }
  syncedChange_ = engine_.ChangeCounter();
}

// Syncs only the colliders touched since the last time. Both records are read before any collider
// is synced, and false tells Sync to do the full pass instead.
bool PhysicsService::SyncMoved() {
  if (!moves_.Joined()) return false;
  written_.clear();
  if (!engine_.StateChangesSince(syncedState_, written_)) return false;
  moved_.clear();
  if (!engine_.moves().Take(moves_, moved_)) return false;
  syncedState_ = engine_.StateCounter();
  // A collider reads nothing watched but its own fields (a layer is a change without an
  // address): writes anywhere else leave the world as it is.
  for (const void* at : written_) {
    if (Collider* collider = ColliderAt(at)) SyncCollider(*collider);
  }
  // A collider may turn up in several of these lists; the stamps in SyncCollider make the later
  // visits nearly free.
  for (Collider* collider : fresh_)
    SyncCollider(*collider);
  fresh_.clear();
  for (Collider* collider : changed_)
    SyncCollider(*collider);
  changed_.clear();
  for (Transform* transform : moved_) {
    // One object can carry several colliders, so each of its components is checked.
    for (const auto& component : transform->gameObject().Components()) {
      auto* collider = ComponentCast<Collider>(*component);
      if (collider && *collider->registered_) SyncCollider(*collider);
    }
  }
  return true;
}

// Finds the collider whose memory holds a written address.
Collider* PhysicsService::ColliderAt(const void* at) {
  if (byAddressStale_) {
    byAddress_ = colliders_;
    std::sort(byAddress_.begin(), byAddress_.end(), std::less<const Collider*>());
    byAddressStale_ = false;
  }
  // The first collider starting above the address is found, and the one before it is the only
  // candidate. With colliders at 100 and 400, a write at 120 lands on 400 and steps back to 100.
  const auto after = std::upper_bound(
      byAddress_.begin(), byAddress_.end(), at,
      [](const void* a, const Collider* c) { return std::less<const void*>()(a, c); });
  if (after == byAddress_.begin()) return nullptr;
  Collider* collider = *(after - 1);
  // The pointer does not tell the concrete type, so the larger size is used. A match just past a
  // smaller collider costs no more than a needless sync.
  constexpr std::size_t kLargest = std::max(sizeof(BoxCollider), sizeof(PictureSurfaceCollider));
  return Within(at, collider, kLargest) && *collider->registered_ ? collider : nullptr;
}

bool PhysicsService::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance,
                             std::uint32_t layerMask) {
  if (autoSync_) {
    Sync();
  } else {
    // Without automatic syncing, moves wait for the physics phase, but new colliders still get
    // their bodies here so that they can be hit.
    DropRemoved();
    for (Collider* collider : fresh_)
      SyncCollider(*collider);
    fresh_.clear();
  }
  auto found = world_->Raycast(ray.origin, ray.direction, maxDistance, layerMask);
  if (!found) return false;
  auto it = byBody_.find(found->body);
  if (it == byBody_.end()) return false;
  if (hit) {
    hit->collider = it->second;
    hit->point = found->point;
    hit->normal = found->normal;
    hit->distance = found->distance;
    hit->textureCoord = found->uv;
  }
  return true;
}

void PhysicsService::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Physics) return;
  // Contacts are computed from the bodies, so these must match the scene before the step.
  Sync();
  DispatchTriggers();
}

void PhysicsService::DispatchTriggers() {
  const auto events = world_->StepTriggers();
  for (const TriggerEvent& event : events) {
    // Looked up anew for each event, because a handler run for an earlier one may have removed
    // either collider.
    auto t = byBody_.find(event.trigger);
    auto o = byBody_.find(event.other);
    if (t == byBody_.end() || o == byBody_.end()) continue;
    Ref<Collider> trigger(t->second);
    Ref<Collider> other(o->second);
    // Both sides hear of a contact; a pair of triggers is reported once from each side.
    const bool bothTriggers = other->isTrigger;
    auto notify = [&](Collider& receiver, Collider& about) {
      if (!receiver.gameObject().activeInHierarchy()) return;
      // Works on a copy of the component list, as a handler may add or remove components while it
      // runs. Each entry is checked again just before its call.
      std::vector<Ref<Component>> listeners;
      for (auto& c : receiver.gameObject().Components())
        listeners.emplace_back(c);
      for (auto& ref : listeners) {
        Component* c = ref.Get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        switch (event.kind) {
          case TriggerEvent::Kind::Enter:
            RunContained(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(about); });
            break;
          case TriggerEvent::Kind::Stay:
            RunContained(*c, "OnTriggerStay", [&] { c->OnTriggerStay(about); });
            break;
          case TriggerEvent::Kind::Exit:
            RunContained(*c, "OnTriggerExit", [&] { c->OnTriggerExit(about); });
            break;
        }
      }
    };
    if (!trigger || !other) continue;
    notify(*trigger, *other);
    // Trigger 3 and plain body 7 give one event, (3, 7), which notifies both. If both are
    // triggers, (7, 3) comes as well and serves the other side. The references are tested again
    // because the first round of handlers may have destroyed either one.
    if (!bothTriggers && trigger && other) notify(*other, *trigger);
  }
}

Vec3 PhysicsService::Gravity() const {
  return world_->Gravity();
}
void PhysicsService::SetGravity(const Vec3& g) {
  world_->SetGravity(g);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
  return Engine::Current().Service<PhysicsService>().Raycast(ray, &hit, maxDistance, layerMask);
}

// The null hit asks only whether something was struck.
bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
  return Engine::Current().Service<PhysicsService>().Raycast(ray, nullptr, maxDistance, layerMask);
}

Vec3 Physics::gravity() {
  return Engine::Current().Service<PhysicsService>().Gravity();
}
void Physics::SetGravity(const Vec3& g) {
  Engine::Current().Service<PhysicsService>().SetGravity(g);
}

bool Physics::autoSyncTransforms() {
  return Engine::Current().Service<PhysicsService>().autoSyncTransforms();
}
void Physics::SetAutoSyncTransforms(bool on) {
  Engine::Current().Service<PhysicsService>().SetAutoSyncTransforms(on);
}

}  // namespace gp
