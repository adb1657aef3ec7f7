/*
 * Checks ray hits on a box and on a triangle's plane against answers worked out by hand. The box
 * cases share one parameterised body, and a separate test covers the distance limit. Both
 * functions return an optional that is empty on a miss, so the tests check it before they read
 * distance, normal or weights.
 */
#include "platform/physics/bullet/ray_geometry.h"

#include <limits>

#include <gtest/gtest.h>

namespace gp {
namespace {

constexpr double kFar = std::numeric_limits<double>::infinity();

struct BoxCase {
  const char* name;
  glm::dvec3 origin;
  glm::dvec3 direction;
  bool hits;
  double distance;
  glm::dvec3 normal;
};

class RayBoxTest : public testing::TestWithParam<BoxCase> {};

// The unit cube at the origin.
TEST_P(RayBoxTest, UnitCube) {
  const BoxCase c = GetParam();
  BoxPose box;
  box.halfExtents = Vec3(0.5f);
  const auto hit = IntersectRayBox(c.origin, glm::normalize(c.direction), box, kFar);
  ASSERT_EQ(hit.has_value(), c.hits) << c.name;
  // An expected miss ends here; the distance and normal listed for such a case are fillers.
  if (!hit) return;
  EXPECT_NEAR(hit->distance, c.distance, 1e-12) << c.name;
  EXPECT_EQ(hit->normal, c.normal) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayBoxTest,
    testing::Values(BoxCase{"down onto top", {0.2, 3, 0.1}, {0, -1, 0}, true, 2.5, {0, 1, 0}},
                    BoxCase{"along +x", {-4, 0, 0}, {1, 0, 0}, true, 3.5, {-1, 0, 0}},
                    BoxCase{"inside", {0, 0, 0}, {0, -1, 0}, false, 0, {}},
                    BoxCase{"box behind", {0, 3, 0}, {0, 1, 0}, false, 0, {}},
                    BoxCase{"parallel outside", {0, 0.6, -3}, {0, 0, 1}, false, 0, {}},
                    BoxCase{"on face going in", {0, 0.5, 0}, {0, -1, 0}, true, 0, {0, 1, 0}},
                    BoxCase{"on face going out", {0, 0.5, 0}, {0, 1, 0}, false, 0, {}},
                    BoxCase{"beside", {0.51, 3, 0}, {0, -1, 0}, false, 0, {}}));

TEST(RayBox, MaxDistanceCutsTheRay) {
  BoxPose box;
  box.halfExtents = Vec3(0.5f);
  // The top face is at 0.5, so from 3 the hit lies at 2.5: a limit of 2.49 falls short, and one of
  // exactly 2.5 still hits.
  EXPECT_FALSE(IntersectRayBox({0, 3, 0}, {0, -1, 0}, box, 2.49).has_value());
  EXPECT_TRUE(IntersectRayBox({0, 3, 0}, {0, -1, 0}, box, 2.5).has_value());
}

TEST(RayTrianglePlane, WeightsDistanceAndNormal) {
  const glm::dvec3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
  // The ray meets the plane at (0.5, 0, 0.5). Along each edge of length 2 that is 0.5 / 2 = 0.25
  // for b and c, which leaves 0.5 for a.
  const auto hit = IntersectRayTrianglePlane({0.5, 4, 0.5}, {0, -1, 0}, a, b, c);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 4, 1e-12);
  EXPECT_NEAR(hit->weights.x, 0.5, 1e-12);
  EXPECT_NEAR(hit->weights.y, 0.25, 1e-12);
  EXPECT_NEAR(hit->weights.z, 0.25, 1e-12);
  EXPECT_NEAR(hit->normal.y, 1, 1e-12);  // faces the origin, whatever the winding
  const auto below = IntersectRayTrianglePlane({0.5, -4, 0.5}, {0, 1, 0}, a, b, c);
  ASSERT_TRUE(below.has_value());
  EXPECT_NEAR(below->normal.y, -1, 1e-12);
}

TEST(RayTrianglePlane, PointOutsideIsClampedOntoTheTriangle) {
  const auto hit =
      IntersectRayTrianglePlane({-1, 1, -1}, {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  // The plane is met at (-1, 0, -1), nearest to the first corner, which takes all the weight.
  EXPECT_NEAR(hit->weights.x, 1, 1e-12);
  EXPECT_NEAR(hit->weights.y + hit->weights.z, 0, 1e-12);
}

TEST(RayTrianglePlane, DegenerateOrParallelGivesNothing) {
  // These corners lie on one line and span no plane.
  EXPECT_FALSE(IntersectRayTrianglePlane({0, 1, 0}, {0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  EXPECT_FALSE(IntersectRayTrianglePlane({0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace gp
