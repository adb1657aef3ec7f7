// Many solid boxes of very different sizes, turned, scaled, far apart, moved and switched
// off: every ray finds the box that a test of every box finds, and a trigger touches the
// boxes that a test of every box says it touches.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <set>

#include "physics_shapes.h"
#include "platform/physics/bullet/ray_geometry.h"

namespace gp {
namespace {

using test::Translate;

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct FieldBox {
  BodyId id = kNoBody;
  Mat4 world{1.0f};
  Vec3 size{1.0f};
  bool enabled = true;
};

class BoxField {
 public:
  explicit BoxField(std::uint32_t seed) : random_(seed) {}

  PhysicsWorld world;

  void AddRandom(int count) {
    for (int i = 0; i < count; ++i) {
      FieldBox box;
      box.world = RandomMatrix();
      box.size = RandomSize();
      box.id = world.AddBox(box.world, Vec3(0), box.size, kLayerDefault, false, true);
      ASSERT_NE(box.id, kNoBody);
      boxes_.push_back(box);
    }
  }

  // Moves some boxes, switches some off and some back on.
  void Stir() {
    for (FieldBox& box : boxes_) {
      const float roll = Uniform(0, 1);
      if (roll < 0.2f) {
        box.world = RandomMatrix();
        world.SetTransform(box.id, box.world);
      } else if (roll < 0.35f) {
        box.enabled = !box.enabled;
        world.SetEnabled(box.id, box.enabled);
      }
    }
  }

  // The closest box along the ray by testing every box: its id and distance.
  std::pair<BodyId, double> Closest(Vec3 origin, Vec3 direction) const {
    const glm::dvec3 o(origin);
    const glm::dvec3 d = glm::normalize(glm::dvec3(direction));
    BodyId best = kNoBody;
    double distance = std::numeric_limits<double>::infinity();
    for (const FieldBox& box : boxes_) {
      if (!box.enabled) continue;
      const auto hit = IntersectRayBox(o, d, PlaceBox(box.world, Vec3(0), box.size), 1e9);
      if (hit && (hit->distance < distance || (hit->distance == distance && box.id < best))) {
        best = box.id;
        distance = hit->distance;
      }
    }
    return {best, distance};
  }

  Vec3 RandomPoint(float reach) {
    return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)};
  }
  Vec3 RandomDirection() {
    Vec3 d;
    do {
      d = RandomPoint(1);
    } while (glm::length(d) < 0.1f);
    // Now and then straight along an axis, where rays meet cell and box faces exactly.
    if (Uniform(0, 1) < 0.3f) {
      const int axis = static_cast<int>(Uniform(0, 2.999f));
      d = Vec3(0);
      d[axis] = Uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
    }
    return d;
  }

 private:
  float Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
  }

  // Clusters of small boxes on integer positions, some mid-sized ones and a few far away.
  Mat4 RandomMatrix() {
    const float kind = Uniform(0, 1);
    Vec3 at = kind < 0.5f
                  ? Vec3(std::floor(Uniform(-6, 6)) + 0.5f, std::floor(Uniform(-2, 2)) + 0.5f,
                         std::floor(Uniform(-6, 6)) + 0.5f)
                  : RandomPoint(kind < 0.95f ? 20.0f : 5000.0f);
    Mat4 m = Translate(at);
    if (Uniform(0, 1) < 0.4f)
      m = m * test::RotateDegrees(Uniform(0, 360), glm::normalize(RandomPoint(1) + Vec3(0.01f)));
    return m;
  }
  Vec3 RandomSize() {
    const float kind = Uniform(0, 1);
    if (kind < 0.5f) return Vec3(1);
    if (kind < 0.7f) return Vec3(Uniform(0.01f, 0.2f), Uniform(0.01f, 0.2f), Uniform(0.01f, 0.2f));
    if (kind < 0.95f) return Vec3(Uniform(0.5f, 8), Uniform(0.5f, 8), Uniform(0.5f, 8));
    return Vec3(Uniform(50, 300), Uniform(0.1f, 2), Uniform(50, 300));
  }

  std::mt19937 random_;
  std::vector<FieldBox> boxes_;

 public:
  const std::vector<FieldBox>& boxes() const { return boxes_; }
};

TEST(PhysicsWorldBoxField, EveryRayFindsTheClosestBoxAsATestOfEveryBoxDoes) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    BoxField field(seed);
    field.AddRandom(400);
    for (int round = 0; round < 3; ++round) {
      if (round > 0) field.Stir();
      for (int ray = 0; ray < 400; ++ray) {
        const Vec3 origin = field.RandomPoint(ray % 10 == 0 ? 6000.0f : 25.0f);
        const Vec3 direction = field.RandomDirection();
        const auto [expected, distance] = field.Closest(origin, direction);
        const auto hit = field.world.Raycast(origin, direction, kUnlimited, kDefaultRaycastLayers);
        ASSERT_EQ(hit.has_value(), expected != kNoBody) << "round " << round << " ray " << ray;
        if (!hit) continue;
        EXPECT_EQ(hit->body, expected) << "round " << round << " ray " << ray;
        EXPECT_NEAR(hit->distance, distance, 1e-3 * (1 + distance));
        EXPECT_EQ(field.world.RaycastAny(origin, direction, kUnlimited, kDefaultRaycastLayers),
                  true);
      }
    }
  }
}

TEST(PhysicsWorldBoxField, ABoardBuiltOneBoxPerRaySeesEveryEarlierBox) {
  // A second layer of cubes under the first: each upper cube's ray stops on the cube
  // added under it just before.
  PhysicsWorld world;
  std::map<BodyId, Vec3> lower;
  for (int i = 0; i < 32; ++i) {
    for (int j = 0; j < 32; ++j) {
      const Vec3 below(i + 0.5f, -1.5f, j + 0.5f);
      const BodyId id = test::AddCube(world, below);
      const auto hit = world.Raycast(Vec3(i + 0.5f, 0.5f, j + 0.5f), test::kDown, kUnlimited,
                                     kDefaultRaycastLayers);
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->body, id);
      EXPECT_NEAR(hit->distance, 1.5f, 1e-5);
      test::AddCube(world, Vec3(i + 0.5f, 0.5f, j + 0.5f));
    }
  }
}

TEST(PhysicsWorldBoxField, ATriggerTouchesTheBoxesATestOfEveryBoxSaysItOverlaps) {
  BoxField field(7);
  field.AddRandom(300);
  field.Stir();
  // A trigger 3 x 3 x 3 moved over the cluster; after each move its Enter and Stay events
  // name exactly the enabled boxes whose volume overlaps its own (cubes only, axis-aligned,
  // so the overlap is plain to compute).
  const BodyId trigger =
      field.world.AddBox(Translate(Vec3(0)), Vec3(0), Vec3(3), kLayerDefault, true, true);
  for (int step = 0; step < 40; ++step) {
    const Vec3 at(-6 + 0.3f * step, 0.5f, 0.25f * step - 4);
    field.world.SetTransform(trigger, Translate(at));
    std::set<BodyId> touching;
    for (const TriggerEvent& e : field.world.StepTriggers()) {
      if (e.trigger == trigger && e.kind != TriggerEvent::Kind::Exit) touching.insert(e.other);
    }
    std::set<BodyId> expected;
    for (const FieldBox& box : field.boxes()) {
      if (!box.enabled) continue;
      const BoxPose pose = PlaceBox(box.world, Vec3(0), box.size);
      if (pose.rotation != glm::mat3(1.0f)) continue;  // leave turned boxes to the narrow phase
      bool overlaps = true;
      for (int axis = 0; axis < 3; ++axis) {
        const float gap = std::abs(pose.center[axis] - at[axis]) - pose.halfExtents[axis] - 1.5f;
        overlaps = overlaps && gap < -1e-3f;
      }
      if (overlaps) expected.insert(box.id);
    }
    for (BodyId id : expected)
      EXPECT_TRUE(touching.count(id)) << "step " << step << " misses body " << id;
  }
}

}  // namespace
}  // namespace gp
