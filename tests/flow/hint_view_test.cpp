// The open part of the screen that the hint aims blocks at, and the camera plan that
// brings a point there.
#include <gtest/gtest.h>

#include "flow/hint_view.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Checks the hint's screen geometry in two parts. A table of cover rectangles goes through
// OpenScreenArea, and PlanCameraFor plans for a world point on a real camera. That camera is
// tilted and hangs under a turned rig, so a plan's position is in the rig's space, not the
// world's. LandingAfter then applies the plan and projects the point again, which tests the
// landing the plan predicts.
const UiRect kScreen{Vec2(0), Vec2(1080, 1920)};

TEST(OpenScreenAreaTest, EachCoverCutsOffTheSideThatKeepsTheMostRoom) {
  struct Case {
    const char* what;
    std::vector<UiRect> covers;
    UiRect open;
  };
  // For the bottom strip, keeping what lies above y 520 leaves 1080 x 1400, while below it only
  // 170 rows remain and beside it 20 columns, so the area starts at y 520. The zero-width cover
  // cuts off nothing.
  const Case cases[] = {
      {"nothing shown", {}, kScreen},
      {"a cover off the screen", {{Vec2(1100, 0), Vec2(1300, 300)}}, kScreen},
      {"an empty cover", {{Vec2(500, 500), Vec2(500, 900)}}, kScreen},
      {"a strip along the bottom",
       {{Vec2(20, 170), Vec2(1060, 520)}},
       {Vec2(0, 520), Vec2(1080, 1920)}},
      {"a column on the right",
       {{Vec2(850, 540), Vec2(1050, 1345)}},
       {Vec2(0, 0), Vec2(850, 1920)}},
      {"a bar at the top", {{Vec2(220, 1700), Vec2(860, 1760)}}, {Vec2(0, 0), Vec2(1080, 1700)}},
      {"all three",
       {{Vec2(20, 170), Vec2(1060, 520)},
        {Vec2(850, 540), Vec2(1050, 1345)},
        {Vec2(220, 1700), Vec2(860, 1760)}},
       {Vec2(0, 520), Vec2(850, 1700)}},
  };
  for (const Case& c : cases) {
    const UiRect open = OpenScreenArea(kScreen, c.covers);
    EXPECT_EQ(open.min, c.open.min) << c.what;
    EXPECT_EQ(open.max, c.open.max) << c.what;
  }
}

class CameraPlanTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    rig = &engine().CreateGameObject("Rig");
    rig->transform().SetLocalPose(Vec3(5, 0, 3), EulerToQuat(Vec3(0, 30, 0)), Vec3(1));
    GameObject& object = rig->CreateChild("Camera");
    object.transform().SetLocalPose(Vec3(0, 80, 0), EulerToQuat(Vec3(80, 0, 0)), Vec3(1));
    camera = &object.AddComponent<Camera>();
    camera->orthographicSize = 100;
    camera->farClipPlane = 500;
    constraint = &object.AddComponent<CameraConstraint>();
    // Only x is really limited; a million units either way leaves y and z free.
    constraint->minimum = Vec3(-20, -1e6f, -1e6f);
    constraint->maximum = Vec3(20, 1e6f, 1e6f);
  }
  // Moves the camera for good, so a test must make its plan first.
  Vec2 LandingAfter(const CameraPlan& plan, const Vec3& world) {
    camera->transform().SetLocalPosition(plan.localPosition);
    camera->orthographicSize = plan.size;
    return Vec2(camera->WorldToScreenPoint(world));
  }
  GameObject* rig = nullptr;
  Camera* camera = nullptr;
  CameraConstraint* constraint = nullptr;
};

TEST_F(CameraPlanTest, APointWithinReachLandsOnTheTargetAtTheSizeAsked) {
  const Vec3 point(12, 0, 10);
  const Vec2 target(400, 1100);
  const CameraPlan plan = PlanCameraFor(*camera, point, target, {Vec2(300, 1000), Vec2(500, 1200)},
                                        50, 160, constraint);
  EXPECT_TRUE(plan.fits);
  EXPECT_FLOAT_EQ(plan.size, 50);
  EXPECT_NEAR(glm::distance(plan.landing, target), 0, 0.05f);
  EXPECT_NEAR(glm::distance(LandingAfter(plan, point), target), 0, 0.05f);
}

TEST_F(CameraPlanTest, ThePositionConstraintHoldsAndTheViewZoomsOutUntilThePointFits) {
  // Far to the side: the constraint stops the camera short of it.
  const Vec3 point = rig->transform().TransformPoint(Vec3(50, 0, 60));
  const Vec2 target(540, 960);
  const UiRect keep{Vec2(100, 520), Vec2(850, 1700)};
  // The point is 50 to the side and the camera stops at 20, so 30 units remain. On a 1080 by 1920
  // screen a size of 40 shows only 22.5 units each side of the centre. The right edge of keep is
  // 310 pixels from the centre, which needs a size of about 93.
  const CameraPlan plan = PlanCameraFor(*camera, point, target, keep, 40, 200, constraint);
  EXPECT_LE(plan.localPosition.x, 20 + 1e-4f);
  EXPECT_GT(plan.size, 40);
  EXPECT_LE(plan.size, 200);
  EXPECT_TRUE(plan.fits);
  const Vec2 landed = LandingAfter(plan, point);
  EXPECT_NEAR(glm::distance(landed, plan.landing), 0, 0.05f);
  EXPECT_TRUE(Contains(keep, landed));
}

}  // namespace
}  // namespace gp::testing
