// The physics service's query-time syncing, which the board tool turns off.
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class PhysicsAutoSyncTest : public EngineTest {
 protected:
  bool HitsAt(float x) { return Physics::Raycast(Ray{Vec3(x, 5, 0), Vec3(0, -1, 0)}); }
  GameObject& Box(float x) {
    GameObject& object = engine().CreateGameObject("Box");
    object.transform().SetPosition(Vec3(x, 0, 0));
    object.AddComponent<BoxCollider>();
    return object;
  }
};

TEST_F(PhysicsAutoSyncTest, OnByDefaultEveryQuerySeesEveryChange) {
  EXPECT_TRUE(engine().Service<PhysicsService>().autoSyncTransforms());
  GameObject& box = Box(0);
  EXPECT_TRUE(HitsAt(0));
  box.transform().SetPosition(Vec3(10, 0, 0));
  EXPECT_FALSE(HitsAt(0));
  EXPECT_TRUE(HitsAt(10));
}

TEST_F(PhysicsAutoSyncTest, OffQueriesSeeNewCollidersAndOtherChangesWaitForASync) {
  auto& physics = engine().Service<PhysicsService>();
  physics.SetAutoSyncTransforms(false);
  GameObject& box = Box(0);
  EXPECT_TRUE(HitsAt(0));
  Box(3);
  EXPECT_TRUE(HitsAt(3));  // added since the last query
  box.transform().SetPosition(Vec3(10, 0, 0));
  box.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(HitsAt(0));  // the move waits
  EXPECT_FALSE(HitsAt(10));
  physics.Sync();
  EXPECT_FALSE(HitsAt(0));
  EXPECT_TRUE(HitsAt(10));
  // A collider added and removed between two queries never reaches the world.
  GameObject& brief = Box(6);
  Destroy(*brief.GetComponent<BoxCollider>());
  EXPECT_FALSE(HitsAt(6));
  // The frame's physics step brings everything up to date.
  Box(20).transform().SetPosition(Vec3(21, 0, 0));
  box.SetActive(false);
  engine().Step();
  EXPECT_FALSE(HitsAt(10));
  EXPECT_TRUE(HitsAt(21));
}

}  // namespace
}  // namespace gp::testing
