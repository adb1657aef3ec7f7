/*
 * Keeps boxes and triangle surfaces in a world for ray casts and trigger overlaps. Solid boxes
 * live in a BoxGrid, triggers and surfaces in Bullet's broad phase; Join and Leave move a body in
 * and out of the right one. Moves in the grid take effect at once, while those in Bullet are
 * marked dirty and flushed before Trace or StepTriggers queries. Trace asks both structures for
 * candidates and keeps one best hit across them, measured in double precision. StepTriggers
 * gathers candidates the same way, confirms them with Bullet's narrow phase and passes the
 * contacts to the tracker.
 */
#include "platform/physics/bullet/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include "platform/core/log.h"
#include "platform/physics/bullet/box_grid.h"
#include "platform/physics/bullet/ray_geometry.h"
#include "platform/physics/bullet/trigger_pairs.h"
#include "platform/physics/bullet/world_matrix_split.h"

namespace gp {
namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertex positions are read as packed floats");

// Broad-phase filter groups: pairs are only made where at least one side is a trigger,
// so thousands of touching solid boxes cost nothing per step.
constexpr int kTriggerGroup = 1 << 6;
constexpr int kSolidGroup = 1 << 7;

// Bullet shapes misbehave at zero thickness; rays use the exact extents instead.
constexpr float kMinShapeHalfExtent = 1e-5f;
constexpr float kMinShapeScale = 1e-6f;
// Barycentric slack for a ray hit on a triangle's edge.
constexpr double kTriangleEdgeTolerance = 1e-5;

btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}

btMatrix3x3 ToBt(const glm::mat3& m) {
  // glm is column-major (m[column][row]); btMatrix3x3 takes rows.
  return btMatrix3x3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                     m[2][2]);
}

// Keeps every factor away from zero but leaves its sign, so a mirrored surface stays mirrored: 0
// becomes 1e-6, -2 stays -2.
btVector3 SafeScale(Vec3 scale) {
  for (int i = 0; i < 3; ++i) {
    const float magnitude = std::max(std::abs(scale[i]), kMinShapeScale);
    scale[i] = scale[i] < 0 ? -magnitude : magnitude;
  }
  return ToBt(scale);
}

std::unique_ptr<btBoxShape> MakeBoxShape(Vec3 halfExtents) {
  return std::make_unique<btBoxShape>(ToBt(glm::max(halfExtents, Vec3(kMinShapeHalfExtent))));
}

// Ray queries shift a 32-bit mask by the layer, and a negative or too large shift is undefined, so
// a layer is checked here before it is stored.
bool ValidLayer(int layer) {
  return layer >= 0 && layer < kLayerCount;
}

// The mesh holds raw pointers into the vectors, and meshShape one to the mesh. The vectors must
// therefore not grow or be replaced once the mesh is built, and the member order matters:
// destruction runs backwards, shape first and vectors last.
struct SurfaceData {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;  // views the three vectors above
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;
};

// One collider and its Bullet objects. The object points at the shape, and a surface's shape
// points into surface, so the three are declared in that order and destroyed in reverse. The
// Bullet object also keeps the Body's address, so a Body must stay where it was allocated.
struct Body {
  BodyId id = kNoBody;
  int layer = kLayerDefault;
  bool trigger = false;
  bool enabled = true;
  bool inWorld = false;  // in Bullet's world: triggers and surfaces
  bool inGrid = false;   // in the grid of solid boxes
  bool dirty = false;    // moved since its broad-phase bounds were last updated
  Mat4 world{1.0f};
  // Boxes: local centre and size, and the oriented box they make in the world.
  Vec3 boxCenter{0.0f};
  Vec3 boxSize{0.0f};
  BoxPose boxPose;
  BoxGrid::Box gridBox;                  // the bounds it was put in the grid with
  std::unique_ptr<SurfaceData> surface;  // set for surfaces only
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;

  bool IsSurface() const { return surface != nullptr; }
};

// Relies on the user pointer that Impl::Insert sets on each object.
Body& BodyOf(const btCollisionObject& object) {
  return *static_cast<Body*>(object.getUserPointer());
}

struct RayQuery {
  glm::dvec3 origin{0.0};
  glm::dvec3 direction{0.0};  // unit
  double length = 0;          // finite length actually traced
  std::uint32_t layerMask = 0;
  bool hitTriggers = true;
  bool anyHit = false;  // stop at the first hit found
};

struct RayBest {
  bool found = false;
  double distance = std::numeric_limits<double>::infinity();
  RayHit hit;

  // At equal distance the lower id wins, so the answer does not depend on the order in which
  // candidates turn up: of bodies 7 and 3, both at 2.5, body 3 is kept either way.
  bool Accept(double distance, BodyId body) const {
    return !found || distance < this->distance || (distance == this->distance && body < hit.body);
  }
};

// Receives Bullet's hits on one surface and recomputes each exactly from the hit
// triangle: distance, point, normal and the interpolated texture coordinate.
class SurfaceRayCallback : public btCollisionWorld::RayResultCallback {
 public:
  SurfaceRayCallback(const RayQuery& query, const Body& body, RayBest& best)
      : query_(query), body_(body), best_(best) {
    // Starts from the best hit of earlier bodies, so that Bullet can skip triangles beyond it: a
    // best distance of 5 on a ray of 20 gives 0.25.
    m_closestHitFraction =
        best_.found ? static_cast<btScalar>(std::min(1.0, best_.distance / query_.length)) : 1;
  }

  // The returned fraction is the limit for the triangles still to come. A hit that is turned down
  // returns the old limit, so it cannot hide a real one behind it. Bullet's own distance and
  // normal serve as a fallback when there is no usable triangle index or the plane test gives
  // nothing.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
    const SurfaceData& s = *body_.surface;
    const int triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    double distance = result.m_hitFraction * query_.length;
    glm::dvec3 weights(1.0, 0.0, 0.0);
    glm::dvec3 normal(result.m_hitNormalLocal.x(), result.m_hitNormalLocal.y(),
                      result.m_hitNormalLocal.z());
    std::array<std::uint32_t, 3> corners{0, 0, 0};
    // Keeps the corner lookups inside the index list: triangle 4 reads indices 12 to 14, so it
    // needs at least 15 of them.
    const bool validTriangle =
        triangle >= 0 && static_cast<std::size_t>(triangle) * 3 + 2 < s.indices.size();
    if (validTriangle) {
      // The corners go through the whole world matrix in double precision, not through the split
      // rotation and scale that Bullet was given.
      const glm::dmat4 world(body_.world);
      std::array<glm::dvec3, 3> v;
      for (int k = 0; k < 3; ++k) {
        corners[k] = s.indices[static_cast<std::size_t>(triangle) * 3 + k];
        v[k] = glm::dvec3(world * glm::dvec4(glm::dvec3(s.positions[corners[k]]), 1.0));
      }
      if (auto exact =
              IntersectRayTrianglePlane(query_.origin, query_.direction, v[0], v[1], v[2])) {
        // Bullet accepts hits a little outside a triangle's edges so that no ray slips
        // between two triangles; past the outer edge of the mesh that is a false hit.
        if (exact->outside > kTriangleEdgeTolerance) return m_closestHitFraction;
        // The recomputed distance can fall slightly off either end of the segment.
        distance = std::clamp(exact->distance, 0.0, query_.length);
        weights = exact->weights;
        normal = exact->normal;
      }
    }
    if (best_.Accept(distance, body_.id)) {
      const double n = glm::length(normal);
      RayHit& hit = best_.hit;
      hit.body = body_.id;
      hit.distance = static_cast<float>(distance);
      hit.point = Vec3(query_.origin + distance * query_.direction);
      // A triangle without area has no normal to scale to unit length; the hit then faces back
      // along the ray.
      hit.normal = n > 0 ? Vec3(normal / n) : Vec3(-query_.direction);
      hit.hasUv = validTriangle && !s.uvs.empty();
      hit.uv = Vec2(0.0f);
      if (hit.hasUv) {
        // Weights 0.25, 0.25 and 0.5 on corners with u of 0, 1 and 1 give u = 0.75. If the plane
        // test gave nothing, the weights are still (1, 0, 0) and the first corner's coordinate is
        // taken.
        const glm::dvec2 uv = weights.x * glm::dvec2(s.uvs[corners[0]]) +
                              weights.y * glm::dvec2(s.uvs[corners[1]]) +
                              weights.z * glm::dvec2(s.uvs[corners[2]]);
        hit.uv = Vec2(uv);
      }
      best_.found = true;
      best_.distance = distance;
      // For an any-hit query the limit drops to 0, which leaves no room for a closer triangle.
      m_closestHitFraction =
          query_.anyHit ? 0 : static_cast<btScalar>(std::min(1.0, distance / query_.length));
    }
    return m_closestHitFraction;
  }

 private:
  const RayQuery& query_;
  const Body& body_;
  RayBest& best_;
};

// The exact test of a box body, kept in best when it is the closest hit so far.
void TestRayBox(const RayQuery& query, const Body& body, RayBest& best) {
  const double limit = best.found ? best.distance : query.length;
  const auto hit = IntersectRayBox(query.origin, query.direction, body.boxPose, limit);
  if (!hit || !best.Accept(hit->distance, body.id)) return;
  best.found = true;
  best.distance = hit->distance;
  RayHit& out = best.hit;
  out.body = body.id;
  out.point = Vec3(query.origin + hit->distance * query.direction);
  out.normal = Vec3(hit->normal);
  out.distance = static_cast<float>(hit->distance);
  out.uv = Vec2(0.0f);
  out.hasUv = false;
}

// The world bounds of a box body, a little larger so that rounding never leaves out a
// box that a ray or a trigger meets.
BoxGrid::Box GridBoxOf(const Body& body) {
  // On each world axis the reach sums what the three turned half extents contribute. Half extents
  // of 1 turned 45 degrees about Z reach 0.707 + 0.707 = 1.414 along X. The pad grows with the
  // coordinates because rounding does too: centre 1000 and reach 1 give about 0.01.
  const BoxPose& pose = body.boxPose;
  BoxGrid::Box box;
  for (int axis = 0; axis < 3; ++axis) {
    double reach = 0;
    for (int local = 0; local < 3; ++local)
      reach += std::abs(static_cast<double>(pose.rotation[local][axis])) * pose.halfExtents[local];
    const double centre = pose.center[axis];
    const double pad = 1e-5 * (1 + std::abs(centre) + reach);
    box.min[axis] = centre - reach - pad;
    box.max[axis] = centre + reach + pad;
  }
  return box;
}

// Walks the broad phase along the ray and tests every candidate body exactly.
class RayCollector : public btBroadphaseRayCallback {
 public:
  RayCollector(const RayQuery& query, const btVector3& from, const btVector3& to)
      : query_(query),
        from_(btQuaternion::getIdentity(), from),
        to_(btQuaternion::getIdentity(), to) {
    // Fills the fields of the base class that Bullet's tree walk reads: inverse direction, signs
    // and ray length. A zero component gets a very large inverse in place of a division by zero.
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  // Layer and trigger filters come first because they cost far less than the exact tests. Once an
  // any-hit query has its hit, later candidates are turned away untested.
  bool process(const btBroadphaseProxy* proxy) override {
    if (query_.anyHit && best_.found) return false;
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body& body = BodyOf(object);
    if (((query_.layerMask >> body.layer) & 1u) == 0) return true;
    if (body.trigger && !query_.hitTriggers) return true;
    if (body.IsSurface()) {
      // The callback writes to the shared best_, so a surface competes directly with the bodies
      // tested before it.
      SurfaceRayCallback callback(query_, body, best_);
      const btCollisionObjectWrapper wrapper(nullptr, object.getCollisionShape(), &object,
                                             object.getWorldTransform(), -1, -1);
      btCollisionWorld::rayTestSingleInternal(from_, to_, &wrapper, callback);
      return true;
    }
    // Only trigger boxes arrive here, since solid ones are kept in the grid.
    TestRayBox(query_, body, best_);
    return true;
  }

  RayBest& Best() { return best_; }

 private:
  const RayQuery& query_;
  btTransform from_;
  btTransform to_;
  RayBest best_;
};

// Bullet's dispatcher hands out algorithms from its own memory, so they are destroyed in place and
// given back to it; a plain delete would free memory it did not allocate.
struct AlgorithmDeleter {
  btDispatcher* dispatcher;
  void operator()(btCollisionAlgorithm* algorithm) const {
    algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(algorithm);
  }
};

}  // namespace

// Bullet's world uses the dispatcher, broad phase and configuration by pointer, so it is declared
// after them and destroyed before them.
struct PhysicsWorld::Impl {
  std::unique_ptr<btDefaultCollisionConfiguration> config =
      std::make_unique<btDefaultCollisionConfiguration>();
  std::unique_ptr<btCollisionDispatcher> dispatcher =
      std::make_unique<btCollisionDispatcher>(config.get());
  std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
  std::unique_ptr<btCollisionWorld> world =
      std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
  std::unordered_map<BodyId, std::unique_ptr<Body>> bodies;
  // Solid boxes stay out of Bullet's broad phase: they pair with triggers only, which ask
  // the grid, and a join there costs the same for the first box as for the ten thousandth.
  BoxGrid solids;
  std::vector<BodyId> triggersInWorld;
  std::vector<BodyId> dirty;
  BodyId nextId = 1;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  TriggerPairTracker triggers;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // The world holds raw pointers to the collision objects, so they are taken out before the bodies
  // that own them are freed. The grid holds ids only and needs no such step.
  ~Impl() {
    for (auto& [id, body] : bodies) {
      if (body->inWorld) world->removeCollisionObject(body->object.get());
    }
    bodies.clear();
  }

  // Methods that change a body by id look it up here, so an unknown id is logged under the
  // operation's name and the call does nothing more.
  Body* Find(BodyId id, const char* operation) {
    const auto it = bodies.find(id);
    if (it != bodies.end()) return it->second.get();
    Log::Error(std::string("PhysicsWorld: ") + operation + " of unknown body " +
               std::to_string(id));
    return nullptr;
  }

  // The body must not be joined already, or it would be entered twice. The grid bounds are kept in
  // gridBox because the grid can only find the body again by the same box.
  void Join(Body& body) {
    if (!body.trigger && !body.IsSurface()) {
      body.gridBox = GridBoxOf(body);
      solids.Insert(body.id, body.gridBox);
      body.inGrid = true;
      return;
    }
    // Bullet makes a pair only if each side's mask accepts the other's group. Triggers accept both
    // groups and surfaces only triggers, so two surfaces never pair.
    const int group = body.trigger ? kTriggerGroup : kSolidGroup;
    const int mask = body.trigger ? (kTriggerGroup | kSolidGroup) : kTriggerGroup;
    world->addCollisionObject(body.object.get(), group, mask);
    // Pad the broad-phase bounds as every later move does: Bullet's ray-box test of the
    // broad phase rejects an axis-aligned ray that runs exactly along a bound's far side.
    world->updateSingleAabb(body.object.get());
    body.inWorld = true;
    if (body.trigger) triggersInWorld.push_back(body.id);
  }

  // Goes by where the body was put, not by body.trigger, which SetTrigger has already changed when
  // it calls this. The body must be joined: without inGrid it is taken to be in Bullet's world.
  void Leave(Body& body) {
    if (body.inGrid) {
      solids.Remove(body.id, body.gridBox);
      body.inGrid = false;
      return;
    }
    world->removeCollisionObject(body.object.get());
    body.inWorld = false;
    auto it = std::find(triggersInWorld.begin(), triggersInWorld.end(), body.id);
    if (it != triggersInWorld.end()) triggersInWorld.erase(it);
  }

  bool Joined(const Body& body) const { return body.inWorld || body.inGrid; }

  // A solid box that moved or changed size takes its new cells.
  void Regrid(Body& body) {
    // Remove needs the old gridBox, so it has to run before the new bounds overwrite it.
    if (!body.inGrid) return;
    solids.Remove(body.id, body.gridBox);
    body.gridBox = GridBoxOf(body);
    solids.Insert(body.id, body.gridBox);
  }

  void MarkDirty(Body& body) {
    // The flag keeps a body in the list once however often it moves between two queries. Grid
    // boxes and disabled bodies are passed over; Regrid or a later Join brings their bounds up to
    // date.
    if (!body.inWorld || body.dirty) return;
    body.dirty = true;
    dirty.push_back(body.id);
  }

  // The list holds ids, not pointers, because a body may have been removed since it was marked.
  // One that has left Bullet's world only has its flag cleared.
  void FlushDirty() {
    for (BodyId id : dirty) {
      const auto it = bodies.find(id);
      if (it == bodies.end()) continue;
      Body& body = *it->second;
      if (body.dirty && body.inWorld) world->updateSingleAabb(body.object.get());
      body.dirty = false;
    }
    dirty.clear();
  }

  BodyId Insert(std::unique_ptr<Body> body, const btTransform& transform) {
    // Ids count upwards and are not reused until the counter wraps, so the id of a removed body is
    // reported as unknown instead of reaching a newer one.
    body->id = nextId++;
    body->object = std::make_unique<btCollisionObject>();
    body->object->setCollisionShape(body->shape.get());
    body->object->setWorldTransform(transform);
    // The address stays good when the unique_ptr moves into the map, since the Body itself does
    // not move.
    body->object->setUserPointer(body.get());
    body->object->setCollisionFlags(body->object->getCollisionFlags() |
                                    btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The dispatcher only looks for contacts of active objects; nothing here sleeps.
    body->object->setActivationState(DISABLE_DEACTIVATION);
    Body& ref = *body;
    bodies.emplace(ref.id, std::move(body));
    // A disabled body is stored with its shape and transform but joins nothing until SetEnabled.
    if (ref.enabled) Join(ref);
    return ref.id;
  }

  // Recomputes the oriented box from world, boxCenter and boxSize, which must be set first. The
  // shape is rebuilt only when the half extents change, so a plain move or turn allocates nothing.
  void PlaceBoxBody(Body& body) {
    const Vec3 oldHalfExtents = body.boxPose.halfExtents;
    body.boxPose = PlaceBox(body.world, body.boxCenter, body.boxSize);
    if (!body.shape || body.boxPose.halfExtents != oldHalfExtents) {
      auto shape = MakeBoxShape(body.boxPose.halfExtents);
      // The object is given the new shape before the old one is freed, so it never points at a
      // dead shape. While AddBox builds the body there is no object yet.
      if (body.object) body.object->setCollisionShape(shape.get());
      body.shape = std::move(shape);
    }
  }

  btTransform BoxTransform(const Body& body) const {
    return btTransform(ToBt(body.boxPose.rotation), ToBt(body.boxPose.center));
  }

  // Bullet's transform carries rotation and translation only, so the scale goes into the shape.
  // The caller must set the returned transform on the object, or the two no longer match.
  btTransform PlaceSurfaceBody(Body& body) {
    const SplitMatrix split = SplitWorldMatrix(body.world);
    body.shape->setLocalScaling(SafeScale(split.scale));
    return btTransform(ToBt(split.rotation), ToBt(split.translation));
  }

  // Whether the narrow phase finds the two volumes overlapping by more than the slop.
  bool Touching(const btCollisionObject& a, const btCollisionObject& b) {
    btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
    // The algorithm exists for this one test and returns to the dispatcher at the end of the
    // scope, so no contacts carry over to the next step.
    std::unique_ptr<btCollisionAlgorithm, AlgorithmDeleter> algorithm(
        dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS),
        AlgorithmDeleter{dispatcher.get()});
    if (!algorithm) return false;
    btManifoldResult result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, world->getDispatchInfo(), &result);
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
      for (int p = 0; p < manifolds[m]->getNumContacts(); ++p) {
        // Bullet gives penetration as a negative distance, so boxes that merely share a face, at
        // distance 0, do not count as touching.
        if (manifolds[m]->getContactPoint(p).getDistance() < -PhysicsWorld::kContactSlop) {
          return true;
        }
      }
    }
    return false;
  }

  // Checks the input, cuts the ray to the extent of the world, then tests Bullet's bodies and
  // after them the grid against one shared best hit. Bad input, an empty world and a plain miss
  // all return the same result with found unset.
  RayBest Trace(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                bool hitTriggers, bool anyHit) {
    RayBest none;
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance)) return none;
    const glm::dvec3 d(direction);
    const double dLength = glm::length(d);
    // The negated comparison also refuses a NaN length. An infinite maxDistance is allowed here
    // and is cut down further on.
    if (!(dLength > 1e-12) || maxDistance < 0) return none;
    // Moved bodies need fresh bounds before the broad phase is asked for its extent or its
    // candidates.
    FlushDirty();
    const bool inBullet = world->getNumCollisionObjects() > 0;
    BoxGrid::Box bounds;
    const bool inGrid = solids.Bounds(bounds);
    if (!inBullet && !inGrid) return none;

    // Trace no farther than the far corner of the world's bounds: a finite ray keeps
    // Bullet's hit fractions precise even when the caller asks for an unlimited one.
    glm::dvec3 lo(std::numeric_limits<double>::infinity()), hi(-lo);
    if (inBullet) {
      btVector3 bulletLo, bulletHi;
      broadphase->getBroadphaseAabb(bulletLo, bulletHi);
      for (int i = 0; i < 3; ++i) {
        lo[i] = bulletLo[i];
        hi[i] = bulletHi[i];
      }
    }
    if (inGrid) {
      lo = glm::min(lo, bounds.min);
      hi = glm::max(hi, bounds.max);
    }
    const glm::dvec3 o(origin);
    glm::dvec3 reach;
    // Takes the farther bound on each axis. From the origin with bounds -1 to 3 on every axis,
    // reach is (3, 3, 3) and the ray gets sqrt(27) + 1, about 6.2, unless maxDistance is shorter.
    for (int i = 0; i < 3; ++i)
      reach[i] = std::max(std::abs(o[i] - lo[i]), std::abs(hi[i] - o[i]));
    RayQuery query;
    query.origin = o;
    query.direction = d / dLength;
    query.length = std::min(static_cast<double>(maxDistance), glm::length(reach) + 1.0);
    query.layerMask = layerMask;
    query.hitTriggers = hitTriggers;
    query.anyHit = anyHit;
    // A maxDistance of 0 ends here; later steps divide by the length and normalize the segment.
    if (!(query.length > 0)) return none;

    const glm::dvec3 end = query.origin + query.direction * query.length;
    const btVector3 from = ToBt(origin);
    const btVector3 to(static_cast<btScalar>(end.x), static_cast<btScalar>(end.y),
                       static_cast<btScalar>(end.z));
    RayCollector collector(query, from, to);
    if (inBullet) broadphase->rayTest(from, to, collector);
    RayBest& best = collector.Best();
    if (inGrid && !(anyHit && best.found)) {
      // The value returned tells the grid walk how far it still has to look. For an any-hit query,
      // 0 puts every cell ahead out of reach, but ids left in the current cell still arrive, hence
      // the check before the test. There is no trigger filter, as the grid holds solid boxes only.
      solids.Ray(query.origin, query.direction, query.length, [&](BoxGrid::Id id) {
        const Body& body = *bodies.at(id);
        if (!(anyHit && best.found) && ((layerMask >> body.layer) & 1u) != 0)
          TestRayBox(query, body, best);
        if (anyHit && best.found) return 0.0;
        return best.found ? best.distance : std::numeric_limits<double>::infinity();
      });
    }
    return best;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

// Bad input is logged and returns kNoBody before anything is created.
BodyId PhysicsWorld::AddBox(const Mat4& world, Vec3 center, Vec3 size, int layer, bool isTrigger,
                            bool enabled) {
  if (!ValidLayer(layer)) {
    Log::Error("PhysicsWorld: box layer " + std::to_string(layer) + " is outside 0..31");
    return kNoBody;
  }
  if (!IsFinite(world) || !IsFinite(center) || !IsFinite(size)) {
    Log::Error("PhysicsWorld: box with a non-finite matrix, centre or size");
    return kNoBody;
  }
  auto body = std::make_unique<Body>();
  body->layer = layer;
  body->trigger = isTrigger;
  body->enabled = enabled;
  body->world = world;
  body->boxCenter = center;
  body->boxSize = size;
  // The shape has to exist before Insert, which attaches it to the collision object and may join
  // the body at once.
  impl_->PlaceBoxBody(*body);
  const btTransform transform = impl_->BoxTransform(*body);
  return impl_->Insert(std::move(body), transform);
}

// Everything is checked before the first object is built, so a refused surface leaves the world as
// it was. The body takes over the three vectors. Without texture coordinates uvs may be empty;
// otherwise it needs one entry per position.
BodyId PhysicsWorld::AddSurface(const Mat4& world, std::vector<Vec3> positions,
                                std::vector<Vec2> uvs, std::vector<std::uint32_t> indices,
                                int layer) {
  const auto fail = [](const std::string& why) {
    Log::Error("PhysicsWorld: surface not added: " + why);
    return kNoBody;
  };
  if (!ValidLayer(layer)) return fail("layer " + std::to_string(layer) + " is outside 0..31");
  if (!IsFinite(world)) return fail("non-finite matrix");
  if (positions.empty() || indices.empty()) return fail("no triangles");
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  if (positions.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      indices.size() / 3 > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return fail("mesh too large");
  }
  if (!uvs.empty() && uvs.size() != positions.size())
    return fail("uv count differs from positions");
  // Vertices are later looked up by these indices without another check, in the tree build and for
  // every ray hit.
  for (std::uint32_t index : indices) {
    if (index >= positions.size()) return fail("index " + std::to_string(index) + " out of range");
  }
  for (const Vec3& p : positions) {
    if (!IsFinite(p)) return fail("non-finite position");
  }

  auto body = std::make_unique<Body>();
  body->layer = layer;
  body->world = world;
  body->surface = std::make_unique<SurfaceData>();
  SurfaceData& s = *body->surface;
  s.positions = std::move(positions);
  s.uvs = std::move(uvs);
  s.indices = std::move(indices);

  // Takes raw pointers into the vectors, so these must already be in their final place in
  // SurfaceData.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(s.indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.indices.data());
  part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
  part.m_numVertices = static_cast<int>(s.positions.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.positions.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  s.mesh = std::make_unique<btTriangleIndexVertexArray>();
  s.mesh->addIndexedMesh(part, PHY_INTEGER);
  // The search tree is built once on the unscaled mesh. The scaled shape around it carries the
  // body's scale, so SetTransform can resize a surface without building the tree again.
  s.meshShape = std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
  body->shape =
      std::make_unique<btScaledBvhTriangleMeshShape>(s.meshShape.get(), btVector3(1, 1, 1));
  const btTransform transform = impl_->PlaceSurfaceBody(*body);
  return impl_->Insert(std::move(body), transform);
}

// A refused matrix leaves the body in its old place.
void PhysicsWorld::SetTransform(BodyId id, const Mat4& world) {
  Body* body = impl_->Find(id, "SetTransform");
  if (!body) return;
  if (!IsFinite(world)) {
    Log::Error("PhysicsWorld: non-finite matrix for body " + std::to_string(id) + " ignored");
    return;
  }
  body->world = world;
  if (body->IsSurface()) {
    body->object->setWorldTransform(impl_->PlaceSurfaceBody(*body));
  } else {
    impl_->PlaceBoxBody(*body);
    body->object->setWorldTransform(impl_->BoxTransform(*body));
    // Regrid acts only on a body in the grid and MarkDirty only on one in Bullet's world, so a
    // disabled body just stores its new pose.
    impl_->Regrid(*body);
  }
  impl_->MarkDirty(*body);
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  Body* body = impl_->Find(id, "SetEnabled");
  // A repeated call must stop here: a second Join would enter the body twice and a second Leave
  // would take out one that is not there.
  if (!body || body->enabled == enabled) return;
  body->enabled = enabled;
  if (enabled) {
    impl_->Join(*body);
  } else {
    impl_->Leave(*body);
  }
}

void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
  Body* body = impl_->Find(id, "SetTrigger");
  if (!body || body->trigger == isTrigger) return;
  // A disabled body only needs the flag, which Join reads when the body is enabled.
  body->trigger = isTrigger;
  if (impl_->Joined(*body)) {
    // Rejoin so that the broad phase pairs the body by its new filter group.
    impl_->Leave(*body);
    impl_->Join(*body);
  }
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
  Body* body = impl_->Find(id, "SetLayer");
  if (!body) return;
  if (!ValidLayer(layer)) {
    Log::Error("PhysicsWorld: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  // Rays read the layer from the body and the broad-phase groups do not depend on it, so no rejoin
  // is needed.
  body->layer = layer;
}

void PhysicsWorld::Remove(BodyId id) {
  Body* body = impl_->Find(id, "Remove");
  if (!body) return;
  // Leaving comes before the erase: Bullet would otherwise keep a pointer to a freed object, and
  // the grid an id that bodies.at no longer finds.
  if (impl_->Joined(*body)) impl_->Leave(*body);
  impl_->bodies.erase(id);
}

bool PhysicsWorld::Contains(BodyId id) const {
  return impl_->bodies.count(id) != 0;
}

// Although const, a ray flushes pending bounds and marks ids in the grid, so rays on one world
// must not run at the same time from several threads.
std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) const {
  const RayBest best = impl_->Trace(origin, direction, maxDistance, layerMask, hitTriggers, false);
  if (!best.found) return std::nullopt;
  return best.hit;
}

bool PhysicsWorld::RaycastAny(Vec3 origin, Vec3 direction, float maxDistance,
                              std::uint32_t layerMask, bool hitTriggers) const {
  return impl_->Trace(origin, direction, maxDistance, layerMask, hitTriggers, true).found;
}

// Collects the contacts of this step as (trigger, other) id pairs from two sources: Bullet's
// pairs, for triggers against triggers and surfaces, and the grid, for triggers against solid
// boxes. The tracker turns the complete list into events, so it is updated once, at the end.
std::vector<TriggerEvent> PhysicsWorld::StepTriggers() {
  Impl& s = *impl_;
  // Pairs are computed from the stored bounds, so those of moved bodies must be refreshed first.
  s.FlushDirty();
  s.broadphase->calculateOverlappingPairs(s.dispatcher.get());
  const btBroadphasePairArray& pairs =
      s.broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  std::vector<TriggerContact> contacts;
  for (int i = 0; i < pairs.size(); ++i) {
    const auto& a = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const Body& bodyA = BodyOf(a);
    const Body& bodyB = BodyOf(b);
    if (!bodyA.trigger && !bodyB.trigger) continue;
    if (!s.Touching(a, b)) continue;
    // Two triggers that touch are entered from both sides: 4 and 9 give (4, 9) and (9, 4).
    if (bodyA.trigger) contacts.emplace_back(bodyA.id, bodyB.id);
    if (bodyB.trigger) contacts.emplace_back(bodyB.id, bodyA.id);
  }
  // Triggers against the solid boxes of the grid.
  for (const BodyId id : s.triggersInWorld) {
    const Body& trigger = *s.bodies.at(id);
    btVector3 lo, hi;
    // Bounds come straight from the shape and its current transform. They only pick candidates,
    // which Touching then confirms.
    trigger.object->getCollisionShape()->getAabb(trigger.object->getWorldTransform(), lo, hi);
    BoxGrid::Box reach;
    for (int i = 0; i < 3; ++i) {
      reach.min[i] = lo[i] - kContactSlop;
      reach.max[i] = hi[i] + kContactSlop;
    }
    // The grid names each box once per query even if it lies in several cells, so a trigger gets
    // no duplicate contacts.
    s.solids.Overlapping(reach, [&](BoxGrid::Id other) {
      const Body& solid = *s.bodies.at(other);
      if (s.Touching(*trigger.object, *solid.object)) contacts.emplace_back(trigger.id, solid.id);
    });
  }
  return s.triggers.Update(std::move(contacts));
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->gravity = gravity;
}
Vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

}  // namespace gp
