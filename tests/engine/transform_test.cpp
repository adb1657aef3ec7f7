/*
 * Checks the rotation convention, parenting, sibling order and world poses of transforms, and the
 * fixed layer table. Expected poses are worked out by hand for quarter turns and simple scales,
 * and compared within a small tolerance because rotations leave rounding errors. The layer test
 * needs no engine and so runs without the fixture.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
  // Z 90 turns +X into +Y; then X 90 turns +Y into +Z; then Y 90 turns +Z into +X.
  const Quat q = EulerToQuat({90, 90, 90});
  ExpectNear(q * Vec3(1, 0, 0), {1, 0, 0});
  ExpectNear(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1),
             {1, 0, 0});  // left-handed: Z forward, X right
  ExpectNear(EulerToQuat({90, 0, 0}) * Vec3(0, 1, 0), {0, 0, 1});
}

TEST_F(TransformTest, EulerRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 300}};
  for (const Vec3& e : cases) {
    // The rotations are compared rather than the angles, since different angle triples can
    // describe one rotation.
    const Quat back = EulerToQuat(QuatToEuler(EulerToQuat(e)));
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(back, EulerToQuat(e))), 1.0f, 1e-5f) << e.x << " " << e.y;
  }
}

TEST_F(TransformTest, ReparentingKeepsOrDropsTheWorldPose) {
  auto& parent = engine().CreateGameObject("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  auto& kept = engine().CreateGameObject("Kept");
  kept.transform().SetLocalPosition({1, 2, 3});
  // Keeping the world pose means the local scale has to become 0.5 to cancel the parent's 2, which
  // gives the lossy scale of 1 below.
  kept.transform().SetParent(&parent.transform(), true);
  ExpectNear(kept.transform().position(), {1, 2, 3});
  ExpectNear(kept.transform().lossyScale(), {1, 1, 1});

  auto& dropped = engine().CreateGameObject("Dropped");
  dropped.transform().SetLocalPosition({1, 0, 0});
  dropped.transform().SetParent(&parent.transform(), false);
  ExpectNear(dropped.transform().localPosition(), {1, 0, 0});
  // Local +X under a parent turned 90 degrees about Y points to world -Z, scaled by 2.
  ExpectNear(dropped.transform().position(), {10, 0, -2});
  ExpectNear(dropped.transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrder) {
  auto& parent = engine().CreateGameObject("Parent");
  parent.CreateChild("a");
  parent.CreateChild("b");
  auto& c = parent.CreateChild("c");
  // Moving c to the front shifts the others back, giving c, a, b.
  c.transform().SetSiblingIndex(0);
  EXPECT_EQ(parent.transform().GetChild(0).gameObject().name, "c");
  EXPECT_EQ(parent.transform().GetChild(2).gameObject().name, "b");
  EXPECT_THROW(parent.transform().GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, WorldMatrixFollowsParentChanges) {
  auto& parent = engine().CreateGameObject("Parent");
  auto& child = parent.CreateChild("Child");
  child.transform().SetLocalPosition({0, 1, 0});
  // This read comes before the parent moves on purpose: a world matrix kept from here would go
  // stale and fail the last check.
  ExpectNear(child.transform().position(), {0, 1, 0});
  parent.transform().SetLocalPosition({5, 0, 0});
  ExpectNear(child.transform().position(), {5, 1, 0});
}

TEST(LayerTest, FixedTableByName) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  // An unknown name gives -1, which must be checked for before it is used as a shift count.
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::GetMask({"Default", "Water"}), (1u << 0) | (1u << 4));
  EXPECT_EQ(LayerMask::kDefaultRaycastLayers & (1u << 2), 0u);
}

}  // namespace
}  // namespace gp::testing
