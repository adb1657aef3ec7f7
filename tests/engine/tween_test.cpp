/*
 * Runs tweens through simulated time and compares the animated value with the one worked out from
 * duration, ease and loop kind. A tween is set up by chained calls and changes nothing until a
 * frame runs, except when it is killed with completion. The tests also cover how tweens end: by
 * finishing, by losing their target or by being killed. The easing curves are checked on their
 * own, without an engine.
 */
#include <gtest/gtest.h>

#include "platform/tween.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class TweenTest : public EngineTest {};

TEST_F(TweenTest, FiveSecondLinearMoveAndCompletionAfterTheFinalValue) {
  auto& object = engine().CreateGameObject("Mover");
  // A start value no move produces here, so the later check also proves that the completion
  // callback ran.
  Vec3 seenAtCompletion{-1};
  int updates = 0;
  Tweens::Move(object.transform(), {10, 0, 0}, 5)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { seenAtCompletion = object.transform().position(); });
  engine().RunFor(2.5);
  EXPECT_NEAR(object.transform().position().x, 5.0f, 0.01f);
  engine().RunFor(2.6);
  EXPECT_FLOAT_EQ(object.transform().position().x, 10.0f);
  EXPECT_FLOAT_EQ(seenAtCompletion.x, 10.0f);
  // Five seconds at 60 frames a second make 300 updates.
  EXPECT_GE(updates, 300);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationTakesItsEndValueAtTheNextUpdate) {
  float value = 1;
  bool completed = false;
  Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 4, 0).OnComplete([&] {
    completed = true;
  });
  EXPECT_EQ(value, 1);  // nothing before the tween phase runs
  engine().Step();
  EXPECT_EQ(value, 4);
  EXPECT_TRUE(completed);
}

TEST_F(TweenTest, EndlessIncrementalSpinOf72DegreesPerSecond) {
  auto& object = engine().CreateGameObject("Spinner");
  // The full turn must be kept as 360 degrees: taken the shortest way, its start and end are the
  // same orientation and nothing would spin.
  auto spin = Tweens::LocalRotate(object.transform(), {0, 360, 0}, 5, RotateMode::FastBeyond360)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental);
  engine().RunFor(1.0);
  EXPECT_NEAR(object.transform().localEulerAngles().y, 72.0f, 0.2f);
  engine().RunFor(11.5);  // 12.5 s in: two and a half turns
  // 12.5 s at 72 degrees a second is 900 degrees, or two turns of 360 and 180 more; the third loop
  // is half done.
  EXPECT_NEAR(object.transform().localEulerAngles().y, 180.0f, 0.2f);
  EXPECT_TRUE(spin.IsActive());
  EXPECT_EQ(spin.CompletedLoops(), 2);
}

TEST_F(TweenTest, ShortestWayRotationNeverGoesTheLongWay) {
  auto& object = engine().CreateGameObject("Turner");
  object.transform().SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(object.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
  engine().RunFor(0.5);
  const float y = object.transform().localEulerAngles().y;
  // Half of the 20 degrees from 350 to 10 lands on the wrap, where rounding may show either just
  // under 360 or just over 0.
  EXPECT_TRUE(y > 359.5f || y < 0.5f) << y;  // half-way is 0, not 180
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
  auto& object = engine().CreateGameObject("Doomed");
  bool completed = false;
  auto tween = Tweens::Scale(object.transform(), 3.0f, 1).OnComplete([&] { completed = true; });
  engine().RunFor(0.2);
  Destroy(object);
  engine().RunFor(1.5);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillByTargetAndYoyoLoops) {
  auto& object = engine().CreateGameObject("Bouncer");
  Tweens::LocalMove(object.transform(), {0, 2, 0}, 1).SetLoops(2, LoopType::Yoyo);
  engine().RunFor(1.5);
  // The second one-second leg is half done, midway between 2 and 0.
  EXPECT_NEAR(object.transform().localPosition().y, 1.0f, 0.05f);  // on the way back
  engine().RunFor(1.0);
  EXPECT_NEAR(object.transform().localPosition().y, 0.0f, 1e-4f);
  Tweens::LocalMove(object.transform(), {5, 0, 0}, 1);
  // Completing on kill sets the end value at once, with no frame run; the count is 1 because the
  // bouncing tween has already finished.
  EXPECT_EQ(Tweens::Kill(object, true), 1);
  EXPECT_FLOAT_EQ(object.transform().localPosition().x, 5.0f);
}

TEST(EasingTest, EndsAreFixedAndMiddlesDiffer) {
  // The loop walks the enumerators by number, so a new ease must lie between these two to be
  // covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);  // backs up first
}

}  // namespace
}  // namespace gp::testing
