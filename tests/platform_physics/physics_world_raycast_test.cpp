/*
 * Casts rays into small hand-built worlds and compares the result with values that can be worked
 * out on paper: which body was hit, how far away, at what point, with what normal and texture
 * coordinate. Each test builds its own PhysicsWorld, so bodies and ids do not carry over between
 * tests. Raycast supplies the details of the closest hit, while RaycastAny answers checks that
 * need only hit or miss. Later tests change a body between two rays, by moving, disabling,
 * relayering or removing it, and expect the next ray to see the change without any step in
 * between. The last test leaves rays aside and checks the stored gravity.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "physics_shapes.h"
#include "platform/core/log.h"

namespace gp {
namespace {

using test::AddCube;
using test::AddQuad;
using test::kDown;
using test::RotateDegrees;
using test::Scale;
using test::Translate;

// As a maximum distance this means a ray without an end.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kTolerance = 1e-4f;

// The tolerance applies to each axis on its own, so the failing component is named in the output.
// The checks are non-fatal and report a line in this helper, not the line of the caller.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// With an identity matrix u equals x and v equals z. Rows with unequal values, such as (0.25,
// 0.75), would expose the two being swapped.
struct UvCase {
  float x, z;  // where the ray comes down on the unit quad
  float u, v;
};

class QuadUvTest : public testing::TestWithParam<UvCase> {};

TEST_P(QuadUvTest, RayDownReportsTheTextureCoordinateUnderIt) {
  const UvCase c = GetParam();
  PhysicsWorld world;
  const BodyId quad = AddQuad(world, Mat4(1.0f));
  // Starting at y = 5 above a quad at y = 0 gives the distance of 5 checked below.
  const auto hit = world.Raycast({c.x, 5, c.z}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, quad);
  EXPECT_TRUE(hit->hasUv);
  EXPECT_NEAR(hit->uv.x, c.u, 1e-6f);
  EXPECT_NEAR(hit->uv.y, c.v, 1e-6f);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-5f);
  ExpectNear(hit->point, {c.x, 0, c.z}, 1e-5f);
  ExpectNear(hit->normal, {0, 1, 0}, 1e-6f);
}

// The quad's triangles split where x = z: (0.9, 0.1) lies in the first and (0.25, 0.75) in the
// second. Points on the diagonal, the outer edges and the corners must hit too, so no ray may slip
// between the triangles and the border counts as part of the surface.
INSTANTIATE_TEST_SUITE_P(PointsAndCorners, QuadUvTest,
                         testing::Values(UvCase{0.5f, 0.5f, 0.5f, 0.5f},
                                         UvCase{0.25f, 0.75f, 0.25f, 0.75f},
                                         UvCase{0.9f, 0.1f, 0.9f, 0.1f},
                                         UvCase{0.3f, 0.3f, 0.3f, 0.3f},  // shared diagonal
                                         UvCase{0, 0, 0, 0}, UvCase{1, 0, 1, 0}, UvCase{1, 1, 1, 1},
                                         UvCase{0, 1, 0, 1}, UvCase{0.5f, 1, 0.5f, 1}));

TEST(PhysicsWorldRaycast, RayBesideTheQuadMisses) {
  PhysicsWorld world;
  AddQuad(world, Mat4(1.0f));
  // These origins lie a thousandth or less beyond an edge or corner. Together with the border
  // points that must hit, they pin the quad's edge down to about 0.001.
  for (const Vec3 origin : {Vec3(1.001f, 5, 0.5f), Vec3(0.5f, 5, -0.001f), Vec3(-0.001f, 5, 0),
                            Vec3(1.0005f, 5, 1.0005f), Vec3(0.5f, 5, 1.001f)}) {
    EXPECT_FALSE(world.Raycast(origin, kDown, kInfinity, kDefaultRaycastLayers))
        << origin.x << "," << origin.z;
  }
  // Upward, away from the quad.
  EXPECT_FALSE(world.Raycast({0.5f, 5, 0.5f}, {0, 1, 0}, kInfinity, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, RayJustOutsideALargeScaledQuadMisses) {
  PhysicsWorld world;
  AddQuad(world, Scale({128, 1, 128}));
  EXPECT_TRUE(world.RaycastAny({128, 5, 64}, kDown, kInfinity, kDefaultRaycastLayers));
  // Measured in the quad's own coordinates, 0.01 is only 0.01 / 128, or about 0.00008. An edge
  // tolerance applied before scaling would have to be smaller than that to pass here.
  EXPECT_FALSE(world.RaycastAny({128.01f, 5, 64}, kDown, kInfinity, kDefaultRaycastLayers));
  EXPECT_FALSE(world.RaycastAny({64, 5, -0.01f}, kDown, kInfinity, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, RayFromBelowHitsTheBackOfTheQuadWithNormalTowardsTheRay) {
  PhysicsWorld world;
  AddQuad(world, Mat4(1.0f));
  const auto hit = world.Raycast({0.2f, -3, 0.6f}, {0, 1, 0}, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  // The texture coordinate is the same as from above, not mirrored; only the normal flips to face
  // the ray.
  EXPECT_NEAR(hit->uv.x, 0.2f, 1e-6f);
  EXPECT_NEAR(hit->uv.y, 0.6f, 1e-6f);
  ExpectNear(hit->normal, {0, -1, 0}, 1e-6f);
}

// A quad moved, turned and stretched differently along its two axes: the hit at the
// world image of local point (u, 0, v) reports (u, v).
TEST(PhysicsWorldRaycast, RotatedAndScaledSurfaceReportsLocalTextureCoordinates) {
  // Read from right to left: stretch, then turn, then move. The turn is about y, so the quad stays
  // level and a vertical ray above a target point lands on that point.
  const Mat4 matrix = Translate({10, 2, -3}) * RotateDegrees(30, {0, 1, 0}) * Scale({4, 1, 2});
  PhysicsWorld world;
  const BodyId quad = AddQuad(world, matrix);
  // The last case is the quad's own corner, which lands at (10, 2, -3). Rounding in the turned
  // matrix must not make it a miss.
  for (const Vec2 uv : {Vec2(0.5f, 0.5f), Vec2(0.1f, 0.8f), Vec2(0.95f, 0.02f), Vec2(0, 0)}) {
    const Vec3 target = Vec3(matrix * Vec4(uv.x, 0, uv.y, 1));
    const auto hit = world.Raycast(target + Vec3(0, 7, 0), kDown, kInfinity, kDefaultRaycastLayers);
    ASSERT_TRUE(hit.has_value()) << uv.x << "," << uv.y;
    EXPECT_EQ(hit->body, quad);
    EXPECT_NEAR(hit->uv.x, uv.x, 1e-5f);
    EXPECT_NEAR(hit->uv.y, uv.y, 1e-5f);
    ExpectNear(hit->point, target);
  }
}

TEST(PhysicsWorldRaycast, UprightSurfaceIsHitAlongItsNormal) {
  // Turned about x so that the quad stands in the plane z = 5, its front facing -z.
  const Mat4 matrix = Translate({0, 0, 5}) * RotateDegrees(-90, {1, 0, 0}) * Scale({2, 1, 3});
  PhysicsWorld world;
  AddQuad(world, matrix);
  // The turn sends local z to world y, so (0.25, 0, 0.5) is stretched to (0.5, 0, 1.5) and ends at
  // (0.5, 1.5, 5). A ray from z = 0 therefore travels 5.
  const Vec3 target = Vec3(matrix * Vec4(0.25f, 0, 0.5f, 1));
  const auto hit = world.Raycast({target.x, target.y, 0}, {0, 0, 1}, 100, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->uv.x, 0.25f, 1e-5f);
  EXPECT_NEAR(hit->uv.y, 0.5f, 1e-5f);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
  ExpectNear(hit->normal, {0, 0, -1}, 1e-5f);
}

TEST(PhysicsWorldRaycast, SurfaceWithoutUvsHitsWithoutUv) {
  PhysicsWorld world;
  test::QuadMesh q;
  // An empty uv list is valid and only leaves hasUv false. A list that is too short for the
  // positions is refused instead, as InvalidBodiesAreRefusedWithALogLine checks.
  const BodyId id = world.AddSurface(Mat4(1.0f), q.positions, {}, q.indices, kLayerDefault);
  const auto hit = world.Raycast({0.5f, 1, 0.5f}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, id);
  EXPECT_FALSE(hit->hasUv);
}

TEST(PhysicsWorldRaycast, BoxHitReportsFacePointNormalAndNoUv) {
  PhysicsWorld world;
  const BodyId box = AddCube(world, {0, 1, 0});
  const auto hit = world.Raycast({0.2f, 10, -0.3f}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  // The cube is centred at y = 1, so its top is at 1.5 and the ray from 10 travels 8.5.
  EXPECT_NEAR(hit->distance, 8.5f, 1e-5f);
  ExpectNear(hit->point, {0.2f, 1.5f, -0.3f}, 1e-5f);
  ExpectNear(hit->normal, {0, 1, 0}, 1e-6f);
  EXPECT_FALSE(hit->hasUv);
}

TEST(PhysicsWorldRaycast, ClosestOfTwoBoxesAndTheSurfaceWinsFromEitherSide) {
  PhysicsWorld world;
  AddQuad(world, Translate({-1, 0, -1}) * Scale({2, 1, 2}));
  // The lower cube spans y from 0.5 to 1.5 and the upper one from 2.5 to 3.5, so the rays from y =
  // 2.2 start in the gap between them.
  const BodyId low = AddCube(world, {0, 1, 0});
  const BodyId high = AddCube(world, {0, 3, 0});
  const auto fromAbove = world.Raycast({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(fromAbove.has_value());
  EXPECT_EQ(fromAbove->body, high);
  EXPECT_NEAR(fromAbove->point.y, 3.5f, 1e-5f);
  const auto fromBetween = world.Raycast({0, 2.2f, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(fromBetween.has_value());
  EXPECT_EQ(fromBetween->body, low);
  const auto upward = world.Raycast({0, 2.2f, 0}, {0, 1, 0}, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(upward.has_value());
  EXPECT_EQ(upward->body, high);
  // Going up, the first face met is the underside of the upper cube at 3 - 0.5 = 2.5, and its
  // normal points down at the ray.
  EXPECT_NEAR(upward->point.y, 2.5f, 1e-5f);
  ExpectNear(upward->normal, {0, -1, 0}, 1e-6f);
}

TEST(PhysicsWorldRaycast, LayerMaskExcludesTheIgnoreRaycastLayer) {
  PhysicsWorld world;
  const BodyId quad = AddQuad(world, Translate({-1, 0, -1}) * Scale({2, 1, 2}));
  const BodyId ignored = AddCube(world, {0, 1, 0}, false, kLayerIgnoreRaycast);
  // The cube is nearer than the quad, so an excluded body must be passed through rather than end
  // the ray.
  const auto hit = world.Raycast({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, quad);
  // Only the ignore-ray layer: the box alone.
  const auto only = world.Raycast({0, 10, 0}, kDown, kInfinity, 1u << kLayerIgnoreRaycast);
  ASSERT_TRUE(only.has_value());
  EXPECT_EQ(only->body, ignored);
  // Bit n of the mask admits layer n, so a mask of zero admits no body.
  EXPECT_FALSE(world.Raycast({0, 10, 0}, kDown, kInfinity, 0u));
}

TEST(PhysicsWorldRaycast, SetLayerChangesWhichRaysSeeTheBody) {
  PhysicsWorld world;
  const BodyId box = AddCube(world, {0, 1, 0}, false, kLayerWater);
  EXPECT_TRUE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, 1u << kLayerWater));
  // The body keeps its id and place; only the mask test changes. The default mask leaves this
  // layer out but includes the UI layer set next.
  world.SetLayer(box, kLayerIgnoreRaycast);
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  world.SetLayer(box, kLayerUI);
  EXPECT_TRUE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, DisabledBodyIsNotHitUntilEnabledAgain) {
  PhysicsWorld world;
  const BodyId quad = AddQuad(world, Translate({-1, 0, -1}) * Scale({2, 1, 2}));
  const BodyId box = AddCube(world, {0, 1, 0});
  world.SetEnabled(box, false);
  auto hit = world.Raycast({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, quad);
  world.SetEnabled(box, true);
  hit = world.Raycast({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  // A body created disabled is not hit either.
  const BodyId created =
      world.AddBox(Translate({5, 1, 0}), Vec3(0), test::kUnitSize, kLayerDefault, false, false);
  EXPECT_FALSE(world.RaycastAny({5, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  // A body that was never added would also be missed by the ray; this shows that the disabled one
  // exists.
  EXPECT_TRUE(world.Contains(created));
}

TEST(PhysicsWorldRaycast, RayStartingInsideABoxDoesNotHitThatBox) {
  PhysicsWorld world;
  const BodyId quad = AddQuad(world, Translate({-1, 0, -1}) * Scale({2, 1, 2}));
  const BodyId box = AddCube(world, {0, 1, 0});
  // The ray starts at the cube's centre, leaves through the bottom face at y = 0.5 without a hit
  // and reaches the quad at y = 0, a distance of 1. The grid test at the end relies on the same
  // rule.
  auto hit = world.Raycast({0, 1, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, quad);
  EXPECT_NEAR(hit->distance, 1.0f, 1e-5f);
  // Nor sideways or upwards out of it.
  EXPECT_FALSE(world.RaycastAny({0, 1, 0}, {1, 0, 0}, kInfinity, kDefaultRaycastLayers));
  EXPECT_FALSE(world.RaycastAny({0, 1, 0}, {0, 1, 0}, kInfinity, kDefaultRaycastLayers));
  // From just above its top face it is hit.
  hit = world.Raycast({0, 1.51f, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
}

TEST(PhysicsWorldRaycast, InfiniteAndFiniteMaxDistance) {
  PhysicsWorld world;
  const BodyId box = AddCube(world, {0, 0, 0});
  // Far away, unlimited: hit with the full distance.
  auto hit = world.Raycast({0, 5000, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  // Near 5000 neighbouring floats are about 0.0005 apart, so the tolerance is wider here than for
  // the short rays.
  EXPECT_NEAR(hit->distance, 4999.5f, 1e-3f);
  // The largest finite float must work as a length as well, although squaring it would overflow to
  // infinity.
  hit =
      world.Raycast({0, 5000, 0}, kDown, std::numeric_limits<float>::max(), kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  // Too short a ray stops before the box; just long enough reaches it.
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, 9.4f, kDefaultRaycastLayers));
  // The cube's top at y = 0.5 is 9.5 below the start, so a length of 9.4 stops short and 9.6
  // reaches it.
  EXPECT_TRUE(world.RaycastAny({0, 10, 0}, kDown, 9.6f, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, DirectionNeedNotBeUnitAndBadRaysHitNothing) {
  PhysicsWorld world;
  AddCube(world, {0, 0, 0});
  const auto hit = world.Raycast({0, 10, 0}, {0, -20, 0}, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  // Distance is measured in world units, not in multiples of the direction: 9.5, not 9.5 / 20.
  EXPECT_NEAR(hit->distance, 9.5f, 1e-5f);
  // A zero or NaN direction cannot be normalised, and a NaN or negative length describes no ray.
  // Each gives a plain miss, even with a cube straight below.
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, {0, 0, 0}, kInfinity, kDefaultRaycastLayers));
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, {0, NAN, 0}, kInfinity, kDefaultRaycastLayers));
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, NAN, kDefaultRaycastLayers));
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, -1, kDefaultRaycastLayers));
  PhysicsWorld empty;
  EXPECT_FALSE(empty.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, TriggersAreHitUnlessAskedNotTo) {
  PhysicsWorld world;
  const BodyId solid = AddCube(world, {0, 0, 0});
  const BodyId trigger = AddCube(world, {0, 2, 0}, true);
  auto hit = world.Raycast({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, trigger);
  // The trailing false leaves triggers out, so the ray passes through the upper cube to the solid
  // one. Without that argument triggers count as hits.
  hit = world.Raycast({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, solid);
}

// A box of centre (0, 0.5, 0) and size 1 under a matrix that stretches x by 2 and y by
// 4: it spans x in [-1, 1], y in [0, 4], z in [-0.5, 0.5].
TEST(PhysicsWorldRaycast, NonUniformScaleIsBakedIntoTheBox) {
  PhysicsWorld world;
  // The matrix scales the local centre as well as the size: y = 0.5 becomes 2 and the half height
  // 0.5 becomes 2, which puts the top at 4.
  const BodyId box =
      world.AddBox(Scale({2, 4, 1}), {0, 0.5f, 0}, test::kUnitSize, kLayerDefault, false, true);
  auto hit = world.Raycast({0.9f, 10, 0.4f}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  EXPECT_NEAR(hit->point.y, 4.0f, 1e-5f);
  EXPECT_FALSE(world.RaycastAny({1.1f, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  EXPECT_FALSE(world.RaycastAny({0, 10, 0.6f}, kDown, kInfinity, kDefaultRaycastLayers));
  // Passing just under the top checks the height from the side. Had the centre stayed at y = 0.5,
  // the box would end at 2.5 and this ray would miss.
  hit = world.Raycast({-10, 3.9f, 0}, {1, 0, 0}, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.x, -1.0f, 1e-5f);
  ExpectNear(hit->normal, {-1, 0, 0}, 1e-6f);
}

TEST(PhysicsWorldRaycast, RotatedScaledBoxTurnsItsLongAxis) {
  PhysicsWorld world;
  // Stretched 3 along x, then turned 90 degrees about z: the long axis stands along y.
  world.AddBox(RotateDegrees(90, {0, 0, 1}) * Scale({3, 1, 1}), Vec3(0), test::kUnitSize,
               kLayerDefault, false, true);
  // After the turn the box reaches 1.5 along y but only 0.5 along x, so x = 0.4 hits and x = 0.6
  // misses. With the stretch applied after the turn, the box would still be long in x and both
  // would hit.
  const auto hit = world.Raycast({0.4f, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-5f);
  ExpectNear(hit->normal, {0, 1, 0}, 1e-5f);
  EXPECT_FALSE(world.RaycastAny({0.6f, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, SetTransformMovesBoxesAndSurfaces) {
  PhysicsWorld world;
  const BodyId box = AddCube(world, {0, 1, 0});
  const BodyId quad = AddQuad(world, Mat4(1.0f));
  EXPECT_TRUE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  // The new matrix replaces the scale along with the position: height 2 around y = 1 puts the top
  // at 2.
  world.SetTransform(box, Translate({20, 1, 0}) * Scale({1, 2, 1}));
  world.SetTransform(quad, Translate({-10, 0, 0}) * Scale({2, 1, 2}));
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  auto hit = world.Raycast({20, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, box);
  EXPECT_NEAR(hit->point.y, 2.0f, 1e-5f);
  // The quad now covers x from -10 to -8 and z from 0 to 2, so the point (-9, 0.5) gives u = 1 / 2
  // and v = 0.5 / 2.
  hit = world.Raycast({-9, 10, 0.5f}, kDown, kInfinity, kDefaultRaycastLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, quad);
  EXPECT_NEAR(hit->uv.x, 0.5f, 1e-5f);
  EXPECT_NEAR(hit->uv.y, 0.25f, 1e-5f);
  // Moved while disabled, then enabled: found at the new place.
  world.SetEnabled(box, false);
  world.SetTransform(box, Translate({40, 1, 0}));
  world.SetEnabled(box, true);
  EXPECT_TRUE(world.RaycastAny({40, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
}

TEST(PhysicsWorldRaycast, RemovedBodyIsGoneAndUnknownIdsAreLogged) {
  // The echo setting belongs to Log as a whole and not to this test, so it is turned back on at
  // the end; otherwise it would stay off for later tests.
  Log::SetEcho(false);
  LogCapture log;
  PhysicsWorld world;
  const BodyId box = AddCube(world, {0, 1, 0});
  EXPECT_TRUE(world.Contains(box));
  world.Remove(box);
  EXPECT_FALSE(world.Contains(box));
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  // Using the id after removal must do no more than log. The first Remove succeeded, so only the
  // second may add a line, which is why each count below is exactly 1.
  world.SetTransform(box, Mat4(1.0f));
  world.Remove(box);
  EXPECT_EQ(log.Count("PhysicsWorld: Remove of unknown body " + std::to_string(box)), 1u);
  EXPECT_EQ(log.Count("PhysicsWorld: SetTransform of unknown body " + std::to_string(box)), 1u);
  // Ids are not reused.
  EXPECT_NE(AddCube(world, {0, 1, 0}), box);
  Log::SetEcho(true);
}

TEST(PhysicsWorldRaycast, InvalidBodiesAreRefusedWithALogLine) {
  Log::SetEcho(false);
  LogCapture log;
  PhysicsWorld world;
  test::QuadMesh q;
  // Layers are bits of a 32-bit mask, so 0 to 31 are valid; 32 and -1 are the nearest values
  // outside.
  EXPECT_EQ(AddCube(world, {0, 0, 0}, false, 32), kNoBody);
  EXPECT_EQ(AddCube(world, {0, 0, 0}, false, -1), kNoBody);
  EXPECT_EQ(world.AddBox(Translate({NAN, 0, 0}), Vec3(0), test::kUnitSize, 0, false, true),
            kNoBody);
  // Each call breaks one rule: index 7 with only four positions, two indices that make no whole
  // triangle, one uv for four positions, and no geometry at all.
  EXPECT_EQ(world.AddSurface(Mat4(1.0f), q.positions, q.uvs, {0, 1, 7}, 0), kNoBody);
  EXPECT_EQ(world.AddSurface(Mat4(1.0f), q.positions, q.uvs, {0, 1}, 0), kNoBody);
  EXPECT_EQ(world.AddSurface(Mat4(1.0f), q.positions, {Vec2(0)}, q.indices, 0), kNoBody);
  EXPECT_EQ(world.AddSurface(Mat4(1.0f), {}, {}, {}, 0), kNoBody);
  // One line for each of the seven refused calls above, so a bad body must not be reported twice
  // or silently dropped.
  EXPECT_EQ(log.Lines().size(), 7u);
  for (const LogLine& line : log.Lines())
    EXPECT_EQ(line.level, LogLevel::Error);
  // The refused cubes were placed at the origin, right under this ray, so a miss shows that
  // nothing was left behind in the world.
  EXPECT_FALSE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  // A non-finite move is ignored; the body stays where it was.
  const BodyId box = AddCube(world, {0, 1, 0});
  world.SetTransform(box, Translate({0, INFINITY, 0}));
  EXPECT_TRUE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  // A layer out of range is ignored like the bad move: the body keeps its old layer and the
  // default mask still finds it.
  world.SetLayer(box, 99);
  EXPECT_TRUE(world.RaycastAny({0, 10, 0}, kDown, kInfinity, kDefaultRaycastLayers));
  Log::SetEcho(true);
}

// The board case: a 128 x 128 grid of touching unit cubes above a picture surface, one
// ray down from the centre of every cube. Each ray leaves its own cube and lands on the
// surface at the texture coordinate of that cube's column and row.
TEST(PhysicsWorldRaycast, GridOfCubesEachRayLandsOnThePictureUnderItsCube) {
  constexpr int kSide = 128;
  PhysicsWorld world;
  const BodyId surface = AddQuad(world, Scale({kSide, 1, kSide}));
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j)
      AddCube(world, {i + 0.5f, 1.0f, j + 0.5f});
  }
  // Failures are counted and checked once, so a general fault gives one message instead of up to
  // 16384.
  int wrong = 0;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      // The ray starts at the centre of its own cube, which it must not hit, and runs half a unit
      // from the faces shared with the neighbours.
      const auto hit =
          world.Raycast({i + 0.5f, 1.0f, j + 0.5f}, kDown, kInfinity, kDefaultRaycastLayers);
      // Column 3 has its centre at x = 3.5, so u = 3.5 / 128, and multiplying by 128 and rounding
      // down gives 3 again. Aiming at cell centres leaves half a cell of room for rounding. The
      // test of hit comes first because the other terms read through it.
      const bool right = hit && hit->body == surface && hit->hasUv &&
                         static_cast<int>(std::floor(hit->uv.x * kSide)) == i &&
                         static_cast<int>(std::floor(hit->uv.y * kSide)) == j;
      if (!right) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PhysicsWorldGravity, DefaultsToEarthDownAndKeepsWhatIsSet) {
  PhysicsWorld world;
  // Compared exactly, since gravity is only stored and read back here, with no arithmetic in
  // between.
  EXPECT_EQ(world.Gravity(), Vec3(0, -9.81f, 0));
  world.SetGravity({1, 2, 3});
  EXPECT_EQ(world.Gravity(), Vec3(1, 2, 3));
}

}  // namespace
}  // namespace gp
