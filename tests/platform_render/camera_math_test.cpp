// Projection and view helpers: left-handed, camera looking along its +Z.
#include <gtest/gtest.h>

#include "platform/render/draw_list.h"

namespace gp {
namespace {

Vec3 Project(const Mat4& m, const Vec3& p) {
  const Vec4 clip = m * Vec4(p, 1);
  return Vec3(clip) / clip.w;
}

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraMath, OrthographicSizeIsHalfTheViewHeight) {
  const Mat4 projection = OrthographicLH(5, 2, 0.5f, 100);
  ExpectNear(Project(projection, Vec3(10, 5, 0.5f)), Vec3(1, 1, -1));
  ExpectNear(Project(projection, Vec3(-10, -5, 100)), Vec3(-1, -1, 1));
  ExpectNear(Project(projection, Vec3(0, 2.5f, 50.25f)), Vec3(0, 0.5f, 0));
}

TEST(CameraMath, PerspectiveMapsNearAndFarAndTheFieldOfView) {
  const Mat4 projection = PerspectiveLH(90, 1, 1, 10);
  ExpectNear(Project(projection, Vec3(0, 0, 1)), Vec3(0, 0, -1));
  ExpectNear(Project(projection, Vec3(0, 0, 10)), Vec3(0, 0, 1));
  // 90 degrees: at distance 4 the view reaches 4 up.
  ExpectNear(Project(projection, Vec3(0, 4, 4)), Vec3(0, 1, Project(projection, Vec3(0, 0, 4)).z));
}

TEST(CameraMath, ViewFromPoseSeesAlongTheCameraForward) {
  struct Case {
    Vec3 position;
    Vec3 euler;
  };
  for (const Case& c : {Case{{0, 0, -10}, {0, 0, 0}}, Case{{3, -2, 7}, {0, 90, 0}},
                        Case{{1, 2, 3}, {30, 45, 10}}, Case{{0, 5, 0}, {90, 0, 0}}}) {
    const Quat rotation = EulerToQuat(c.euler);
    const Mat4 view = ViewFromPose(c.position, rotation);
    ExpectNear(Vec3(view * Vec4(c.position + rotation * Vec3(0, 0, 4), 1)), Vec3(0, 0, 4));
    ExpectNear(Vec3(view * Vec4(c.position + rotation * Vec3(1, 0, 0), 1)), Vec3(1, 0, 0));
    ExpectNear(Vec3(view * Vec4(c.position + rotation * Vec3(0, 1, 0), 1)), Vec3(0, 1, 0));
    // The same camera built from its forward and up.
    const Mat4 look = LookAlongLH(c.position, rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
    for (int col = 0; col < 4; ++col)
      ExpectNear(Vec3(look[col]), Vec3(view[col]));
  }
}

TEST(CameraMath, LeftHandedCameraHasPlusXOnItsRight) {
  // Looking along +Z with +Y up, +X is to the right of the picture.
  const Mat4 camera = OrthographicLH(1, 1, 0.1f, 10) * LookAlongLH(Vec3(0, 0, -5), Vec3(0, 0, 1));
  EXPECT_GT(Project(camera, Vec3(0.5f, 0, 0)).x, 0);
  EXPECT_GT(Project(camera, Vec3(0, 0.5f, 0)).y, 0);
  // Looking down (along -Y) with +Z up on the picture, +X is still to the right.
  const Mat4 down =
      OrthographicLH(1, 1, 0.1f, 10) * LookAlongLH(Vec3(0, 5, 0), Vec3(0, -1, 0), Vec3(0, 0, 1));
  EXPECT_GT(Project(down, Vec3(0.5f, 0, 0)).x, 0);
  EXPECT_GT(Project(down, Vec3(0, 0, 0.5f)).y, 0);
}

}  // namespace
}  // namespace gp
