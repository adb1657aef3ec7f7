#include <gtest/gtest.h>

#include "physics_shapes.h"

namespace gp {
namespace {

using test::AddCube;
using test::Translate;
using Kind = TriggerEvent::Kind;
using Events = std::vector<TriggerEvent>;

TriggerEvent Enter(BodyId t, BodyId o) {
  return {Kind::Enter, t, o};
}
TriggerEvent Stay(BodyId t, BodyId o) {
  return {Kind::Stay, t, o};
}
TriggerEvent Exit(BodyId t, BodyId o) {
  return {Kind::Exit, t, o};
}

// A unit trigger sliding along x through a unit block at the origin. The two overlap
// while |x| < 1; at |x| = 1 they only share a face, which is no contact.
TEST(PhysicsWorldTriggers, BoxMovingThroughATriggerEntersStaysAndExits) {
  PhysicsWorld world;
  const BodyId block = AddCube(world, {0, 0, 0});
  const BodyId tip = AddCube(world, {-2, 0, 0}, true);
  struct Step {
    float x;
    Events expected;
  };
  const std::vector<Step> steps = {
      {-2.0f, {}},
      {-1.5f, {}},
      {-1.0f, {}},
      {-0.999f, {Enter(tip, block)}},  // a thousandth deep is a contact
      {-0.5f, {Stay(tip, block)}},
      {0.0f, {Stay(tip, block)}},
      {0.9f, {Stay(tip, block)}},
      {1.0f, {Exit(tip, block)}},
      {1.5f, {}},
      {0.5f, {Enter(tip, block)}},
  };
  for (const Step& step : steps) {
    world.SetTransform(tip, Translate({step.x, 0, 0}));
    EXPECT_EQ(world.StepTriggers(), step.expected) << "x = " << step.x;
  }
}

TEST(PhysicsWorldTriggers, NothingHappensWithoutATriggerOrWhenOnlyBoundsOverlap) {
  PhysicsWorld world;
  AddCube(world, {-5, 0, 0});
  AddCube(world, {-4.5f, 0, 0});  // two solid blocks overlapping: no trigger, no event
  const BodyId block = AddCube(world, {0, 0, 0});
  // A trigger turned 45 degrees about y off the block's corner at (0.5, 0.5): the bounding
  // boxes overlap, the shapes do not (the diamond reaches 0.707 from its centre, and the
  // corner is 0.6 + 0.6 away in x and z).
  const Mat4 turn = test::RotateDegrees(45, {0, 1, 0});
  const BodyId diamond = world.AddBox(Translate({1.1f, 0, 1.1f}) * turn, Vec3(0), test::kUnitSize,
                                      kLayerDefault, true, true);
  EXPECT_TRUE(world.StepTriggers().empty());
  world.SetTransform(diamond, Translate({0.8f, 0, 0.8f}) * turn);  // corner now inside
  EXPECT_EQ(world.StepTriggers(), Events{Enter(diamond, block)});
}

TEST(PhysicsWorldTriggers, DisablingDuringOverlapGivesExitAndEnablingEntersAgain) {
  PhysicsWorld world;
  const BodyId block = AddCube(world, {0, 0, 0});
  const BodyId tip = AddCube(world, {0.5f, 0, 0}, true);
  EXPECT_EQ(world.StepTriggers(), Events{Enter(tip, block)});
  world.SetEnabled(block, false);
  EXPECT_EQ(world.StepTriggers(), Events{Exit(tip, block)});
  EXPECT_TRUE(world.StepTriggers().empty());
  world.SetEnabled(block, true);
  EXPECT_EQ(world.StepTriggers(), Events{Enter(tip, block)});
  // Disabling the trigger itself ends the contact as well.
  world.SetEnabled(tip, false);
  EXPECT_EQ(world.StepTriggers(), Events{Exit(tip, block)});
}

TEST(PhysicsWorldTriggers, RemovingDuringOverlapGivesExitWithTheRemovedId) {
  PhysicsWorld world;
  const BodyId block = AddCube(world, {0, 0, 0});
  const BodyId other = AddCube(world, {0, 0, 0.6f});
  const BodyId tip = AddCube(world, {0.5f, 0, 0.3f}, true);
  EXPECT_EQ(world.StepTriggers(), (Events{Enter(tip, block), Enter(tip, other)}));
  world.Remove(block);
  EXPECT_EQ(world.StepTriggers(), (Events{Exit(tip, block), Stay(tip, other)}));
  world.Remove(tip);
  EXPECT_EQ(world.StepTriggers(), Events{Exit(tip, other)});
  EXPECT_TRUE(world.StepTriggers().empty());
}

TEST(PhysicsWorldTriggers, TwoTriggersReportFromBothSides) {
  PhysicsWorld world;
  const BodyId a = AddCube(world, {0, 0, 0}, true);
  const BodyId b = AddCube(world, {0.5f, 0, 0}, true);
  EXPECT_EQ(world.StepTriggers(), (Events{Enter(a, b), Enter(b, a)}));
  EXPECT_EQ(world.StepTriggers(), (Events{Stay(a, b), Stay(b, a)}));
  // b stops being a trigger: a still sees it, b no longer reports.
  world.SetTrigger(b, false);
  EXPECT_EQ(world.StepTriggers(), (Events{Exit(b, a), Stay(a, b)}));
  world.SetTrigger(a, false);
  EXPECT_EQ(world.StepTriggers(), Events{Exit(a, b)});
  world.SetTrigger(a, true);
  EXPECT_EQ(world.StepTriggers(), Events{Enter(a, b)});
}

// Exits come before Enters so that a volume that slides from one block onto the next in
// a single step ends up "touching": the exit of the old block is handled first.
TEST(PhysicsWorldTriggers, ExitsComeFirstThenEntersThenStaysEachSortedById) {
  PhysicsWorld world;
  const BodyId left = AddCube(world, {0, 0, 0});
  const BodyId right = AddCube(world, {2, 0, 0});
  const BodyId far = AddCube(world, {10, 0, 0});
  const BodyId tip = AddCube(world, {0, 0, 0}, true);
  const BodyId stayer = AddCube(world, {10, 0, 0}, true);
  EXPECT_EQ(world.StepTriggers(), (Events{Enter(tip, left), Enter(stayer, far)}));
  world.SetTransform(tip, Translate({2, 0, 0}));
  EXPECT_EQ(world.StepTriggers(), (Events{Exit(tip, left), Enter(tip, right), Stay(stayer, far)}));
}

TEST(PhysicsWorldTriggers, TriggerTouchingASurfaceReportsIt) {
  PhysicsWorld world;
  const BodyId surface = test::AddQuad(world, Translate({-5, 0, -5}) * test::Scale({10, 1, 10}));
  const BodyId tip = AddCube(world, {0, 0.4f, 0}, true);
  EXPECT_EQ(world.StepTriggers(), Events{Enter(tip, surface)});
  world.SetTransform(tip, Translate({0, 0.6f, 0}));
  EXPECT_EQ(world.StepTriggers(), Events{Exit(tip, surface)});
}

// The events are handed out by value: a caller may change the world while going
// through them, and the next step sees the changes.
TEST(PhysicsWorldTriggers, WorldMayChangeWhileHandlingEvents) {
  PhysicsWorld world;
  std::vector<BodyId> blocks;
  for (int i = 0; i < 5; ++i)
    blocks.push_back(AddCube(world, {i * 0.3f, 0, 0}));
  const BodyId tip =
      world.AddBox(Translate({0.6f, 0, 0}), Vec3(0), {2, 1, 1}, kLayerDefault, true, true);
  const Events first = world.StepTriggers();
  ASSERT_EQ(first.size(), 5u);
  for (const TriggerEvent& e : first) {
    // As a placement does: disable the block touched, and add a new body meanwhile.
    world.SetEnabled(e.other, false);
    AddCube(world, {50, 0, 0});
  }
  Events exits;
  for (BodyId b : blocks)
    exits.push_back(Exit(tip, b));
  EXPECT_EQ(world.StepTriggers(), exits);
  EXPECT_TRUE(world.StepTriggers().empty());
}

TEST(PhysicsWorldTriggers, ScaledTriggerUsesItsWorldSize) {
  PhysicsWorld world;
  const BodyId block = AddCube(world, {3, 0, 0});
  // Stretched 6 along x: spans x in [-3, 3] and overlaps the block in [2.5, 3].
  const BodyId tip =
      world.AddBox(test::Scale({6, 1, 1}), Vec3(0), test::kUnitSize, kLayerDefault, true, true);
  EXPECT_EQ(world.StepTriggers(), Events{Enter(tip, block)});
  world.SetTransform(tip, test::Scale({4, 1, 1}));  // [-2, 2]: no longer reaches it
  EXPECT_EQ(world.StepTriggers(), Events{Exit(tip, block)});
}

}  // namespace
}  // namespace gp
