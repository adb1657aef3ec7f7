/*
 * Pins the camera's screen-to-world mapping and its layer mask to numbers that can be worked by
 * hand. The first test turns pixels into rays on a 1080 by 1920 screen and maps a world point back
 * to its pixel; the second tests single layers against a mask and checks that an untagged camera
 * is not the main one.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class CameraTest : public EngineTest {};

TEST_F(CameraTest, OrthographicRaysGoStraightAlongTheView) {
  engine().SetScreenSize(1080, 1920);
  auto& object = engine().CreateGameObject("Main Camera");
  object.tag = "MainCamera";
  object.transform().SetPosition({0, 10, 0});
  object.transform().SetEulerAngles({90, 0, 0});  // looking straight down
  auto& camera = object.AddComponent<Camera>();
  camera.orthographicSize = 8;
  EXPECT_EQ(Camera::main(), &camera);

  const Ray centre = camera.ScreenPointToRay({540, 960});
  EXPECT_NEAR(centre.direction.y, -1, 1e-5f);
  // Solves origin.y + t * direction.y = 0 for t, so it holds wherever on the ray the origin lies.
  const Vec3 ground = centre.origin + centre.direction * ((centre.origin.y) / -centre.direction.y);
  EXPECT_NEAR(ground.x, 0, 1e-4f);
  EXPECT_NEAR(ground.z, 0, 1e-4f);
  // The top edge of the screen is orthographicSize away along the camera's up (+Z here).
  const Ray top = camera.ScreenPointToRay({540, 1920});
  EXPECT_NEAR(top.origin.z, 8, 1e-3f);
  const Ray right = camera.ScreenPointToRay({1080, 960});
  // Half the width is half the height times the aspect: 8 * 1080 / 1920 = 4.5.
  EXPECT_NEAR(right.origin.x, 8 * 1080.0f / 1920.0f, 1e-3f);
  const Vec3 back = camera.WorldToScreenPoint({right.origin.x, 0, 0});
  EXPECT_NEAR(back.x, 1080, 0.05f);
  EXPECT_NEAR(back.y, 960, 0.05f);
}

TEST_F(CameraTest, CullingMaskByLayerBit) {
  auto& camera = engine().CreateGameObject("Cam").AddComponent<Camera>();
  camera.cullingMask = LayerMask::GetMask({"Default"});
  EXPECT_TRUE(camera.SeesLayer(LayerMask::kDefault));
  EXPECT_FALSE(camera.SeesLayer(LayerMask::kWater));
  EXPECT_EQ(Camera::main(), nullptr);  // not tagged "MainCamera"
}

}  // namespace
}  // namespace gp::testing
