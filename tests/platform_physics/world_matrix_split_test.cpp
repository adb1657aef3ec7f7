/*
 * Checks how a world matrix is taken apart into translation, rotation and scale, and how a box is
 * placed from those parts. The tests build matrices from known parts and compare what comes back.
 * Two helpers carry the shared checks: closeness per component, and whether a matrix is a true
 * rotation.
 */
#include "platform/physics/bullet/world_matrix_split.h"

#include <gtest/gtest.h>

#include "physics_shapes.h"

namespace gp {
namespace {

using test::RotateDegrees;
using test::Scale;
using test::Translate;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectProperRotation(const glm::mat3& r) {
  // A determinant of +1 rules out a mirror, which would give -1; the product below shows that the
  // columns are perpendicular and of unit length.
  EXPECT_NEAR(glm::determinant(r), 1.0f, 1e-5f);
  const glm::mat3 identity = glm::transpose(r) * r;
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(identity[c][k], c == k ? 1.0f : 0.0f, 1e-5f);
  }
}

TEST(SplitWorldMatrix, SeparatesTranslationRotationAndScale) {
  const Mat4 rotation = RotateDegrees(37, glm::normalize(Vec3(1, 2, 3)));
  const SplitMatrix split = SplitWorldMatrix(Translate({4, 5, 6}) * rotation * Scale({2, 3, 0.5f}));
  ExpectNear(split.translation, {4, 5, 6});
  ExpectNear(split.scale, {2, 3, 0.5f});
  ExpectProperRotation(split.rotation);
  for (int c = 0; c < 3; ++c)
    ExpectNear(split.rotation[c], Vec3(rotation[c]));
}

TEST(SplitWorldMatrix, MirrorGoesIntoTheScale) {
  const SplitMatrix split = SplitWorldMatrix(Scale({-2, 1, 1}));
  ExpectProperRotation(split.rotation);
  // Rotation times scale gives back the matrix.
  const glm::mat3 rebuilt = split.rotation * glm::mat3(glm::scale(Mat4(1.0f), split.scale));
  for (int c = 0; c < 3; ++c)
    ExpectNear(rebuilt[c], Vec3(Scale({-2, 1, 1})[c]));
}

TEST(SplitWorldMatrix, SquashedAxesGetAPerpendicularDirection) {
  // A zero scale wipes out its column, so that axis has to be made up from the others, or from
  // nothing in the last case.
  for (const Vec3 s : {Vec3(0, 1, 1), Vec3(1, 0, 1), Vec3(1, 1, 0), Vec3(0, 0, 2), Vec3(0)}) {
    const SplitMatrix split = SplitWorldMatrix(RotateDegrees(20, {0, 1, 0}) * Scale(s));
    ExpectProperRotation(split.rotation);
    // Only sizes are compared, so the sign of a made-up axis is left open.
    ExpectNear(glm::abs(split.scale), s);
  }
}

TEST(PlaceBox, CentreAndHalfExtentsFollowTheMatrix) {
  const BoxPose pose =
      PlaceBox(Translate({1, 2, 3}) * RotateDegrees(90, {0, 0, 1}) * Scale({2, 4, 1}), {0, 0.5f, 0},
               {1, 1, 3});
  // Local centre (0, 0.5, 0) scaled to (0, 2, 0), turned to (-2, 0, 0), moved.
  ExpectNear(pose.center, {-1, 2, 3});
  // Size times scale, halved: (1 * 2, 1 * 4, 3 * 1) / 2.
  ExpectNear(pose.halfExtents, {1, 2, 1.5f});
  ExpectProperRotation(pose.rotation);
  // A negative size under a mirror must still give positive half extents, here 2 / 2 on each axis.
  const BoxPose mirrored = PlaceBox(Scale({-1, 1, 1}), Vec3(0), {-2, 2, 2});
  ExpectNear(mirrored.halfExtents, {1, 1, 1});
}

TEST(IsFinite, RejectsNanAndInfinity) {
  EXPECT_TRUE(IsFinite(Mat4(1.0f)));
  EXPECT_FALSE(IsFinite(Translate({NAN, 0, 0})));
  EXPECT_FALSE(IsFinite(Vec3(0, INFINITY, 0)));
}

}  // namespace
}  // namespace gp
