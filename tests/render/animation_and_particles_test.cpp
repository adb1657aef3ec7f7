// Authored animations and particle bursts: their timing, and their fields surviving a
// save and load.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/particle_burst.h"
#include "platform/render/simple_animation.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Builds animations in the engine of EngineTest. Tests fix the frame length on the virtual clock
// before stepping, so each Step moves time by a known amount and poses can be worked out by hand.
class AnimationTest : public EngineTest {
 protected:
  // A 1 s animation from x = 0 to x = 10 and a turn of 720 degrees about Y.
  SimpleAnimation& MakeAnimation(bool loop, bool playOnStart = true) {
    // The fields are filled in after AddComponent. This works because playOnStart takes effect at
    // the first Step, not when the component is added.
    auto& animation = engine().CreateGameObject("Animated").AddComponent<SimpleAnimation>();
    // The two halves run at different speeds, 16 and then 4 units a second, so blending across the
    // wrong pair of keys gives a wrong x: 0.25 s is x = 4 and 0.75 s is x = 9.
    animation.positionKeys = {{0, Vec3(0)}, {0.5f, Vec3(8, 0, 0)}, {1, Vec3(10, 0, 0)}};
    animation.rotationKeys = {{0, Vec3(0)}, {1, Vec3(0, 720, 0)}};
    animation.loop = loop;
    animation.playOnStart = playOnStart;
    return animation;
  }
  void SetFrame(double seconds) { engine().virtualClock()->SetFrameSeconds(seconds); }
};

TEST_F(AnimationTest, TrackValuesBlendLinearlyAndHoldAtTheEnds) {
  const std::vector<AnimationKey> keys = {{1, Vec3(0)}, {2, Vec3(4, 0, 0)}, {4, Vec3(0, 8, 0)}};
  struct Case {
    float t;
    Vec3 value;
  };
  // Time 1.5 is half way from key 1 to key 2, so x = 2. Time 3 is half way from (4, 0, 0) to (0,
  // 8, 0), which gives (2, 4, 0). Times -1 and 9 lie outside the keys and take the first and last
  // value.
  for (const Case& c : {Case{-1, {0, 0, 0}}, Case{1, {0, 0, 0}}, Case{1.5f, {2, 0, 0}},
                        Case{2, {4, 0, 0}}, Case{3, {2, 4, 0}}, Case{9, {0, 8, 0}}}) {
    const Vec3 v = SampleTrack(keys, c.t);
    EXPECT_NEAR(v.x, c.value.x, 1e-5f) << c.t;
    EXPECT_NEAR(v.y, c.value.y, 1e-5f) << c.t;
  }
  // A lone key gives its value at any time, here one before the key.
  EXPECT_EQ(SampleTrack({{3, Vec3(1, 2, 3)}}, 0), Vec3(1, 2, 3));
}

TEST_F(AnimationTest, PlaysOnStartOnceAndStopsOnTheLastPose) {
  SetFrame(0.25);
  SimpleAnimation& animation = MakeAnimation(false);
  EXPECT_FLOAT_EQ(animation.length(), 1);
  engine().Step();  // starts (pose of time 0), then a quarter second
  EXPECT_NEAR(animation.transform().localPosition().x, 4, 1e-4f);
  // Now at 0.75 s, half way between x = 8 and x = 10.
  engine().RunFrames(2);
  EXPECT_NEAR(animation.transform().localPosition().x, 9, 1e-4f);
  // Half way through the turn of 720 degrees: one full turn and a half.
  EXPECT_NEAR(animation.transform().localEulerAngles().y, 180 + 0.0f, 0.05f);
  // This runs on to 1.5 s, past the length of 1 s. The animation must stop by itself and rest
  // exactly on the last key, not beyond it.
  engine().RunFrames(3);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_NEAR(animation.transform().localPosition().x, 10, 1e-4f);
}

// Counts the calls of its "Ping" operation.
class PingCounter : public Component {
  GP_COMPONENT(PingCounter)
 public:
  int pings = 0;
  void Operations(OperationList& list) override {
    // The lambda holds a bare this, so the operation must not be called once the component is
    // gone.
    list.Add("Ping", [this] { ++pings; });
  }
};

TEST_F(AnimationTest, EventsCallTheirOperationOncePerPass) {
  SetFrame(0.3);
  SimpleAnimation& animation = MakeAnimation(true);
  auto& counter = animation.gameObject().AddComponent<PingCounter>();
  // Both events fall due at the same moment. The unknown name must only be logged; it must not
  // keep "Ping" from being called.
  animation.events = {{0.5f, Ref<Component>(&counter), "Ping"},
                      {0.5f, Ref<Component>(&counter), "NoSuchOperation"}};
  engine().Step();  // 0.3 s
  EXPECT_EQ(counter.pings, 0);
  engine().Step();  // 0.6 s: past the event
  EXPECT_EQ(counter.pings, 1);
  EXPECT_TRUE(log().Contains("SimpleAnimation: PingCounter has no operation \"NoSuchOperation\""));
  // Time goes through 0.9 s to 1.2 s. The wrap itself must not fire the event again, because 0.5 s
  // has not yet come round in the new pass.
  engine().RunFrames(2);  // 1.2 s: wrapped round to 0.2 s
  EXPECT_EQ(counter.pings, 1);
  engine().Step();  // 0.5 s of the second round
  EXPECT_EQ(counter.pings, 2);
}

TEST_F(AnimationTest, LoopsWrapAroundAndStopKeepsThePose) {
  SetFrame(0.3);
  SimpleAnimation& animation = MakeAnimation(true);
  engine().RunFrames(3);  // 0.9 s
  EXPECT_NEAR(animation.time(), 0.9f, 1e-4f);
  engine().Step();  // 1.2 s: 0.2 s into the second round
  EXPECT_TRUE(animation.isPlaying());
  EXPECT_NEAR(animation.time(), 0.2f, 1e-4f);
  // 0.2 s is two fifths of the way to the key at 0.5 s, so x = 8 * 0.4 = 3.2.
  EXPECT_NEAR(animation.transform().localPosition().x, 3.2f, 1e-3f);
  // Stop freezes the object where it is; it does not go back to the first key or on to the last.
  animation.Stop();
  engine().RunFrames(2);
  EXPECT_NEAR(animation.transform().localPosition().x, 3.2f, 1e-3f);
}

TEST_F(AnimationTest, WaitsForPlayWithoutPlayOnStartAndLeavesUnkeyedPartsAlone) {
  SetFrame(0.25);
  SimpleAnimation& animation = MakeAnimation(false, false);
  // There are no scale keys, so this value must still be there after the animation has played.
  animation.transform().SetLocalScale(Vec3(3));
  engine().RunFrames(2);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(animation.transform().localPosition(), Vec3(0));
  // Play takes effect at once, without waiting for a Step, and the next quarter second then counts
  // from time 0.
  animation.Play();
  EXPECT_TRUE(animation.isPlaying());
  engine().Step();
  EXPECT_NEAR(animation.transform().localPosition().x, 4, 1e-4f);
  EXPECT_EQ(animation.transform().localScale(), Vec3(3));
}

TEST_F(AnimationTest, FieldsSurviveSavingAndLoading) {
  SimpleAnimation& animation = MakeAnimation(true, false);
  animation.scaleKeys = {{0.25f, Vec3(1, 2, 3)}};
  animation.speed = 2;
  const std::string json = SaveObjectTrees(engine(), {&animation.gameObject()});
  // Loading into the same engine makes a second object beside the original, so the checks below
  // must read from the copy.
  auto loaded = LoadObjectTrees(engine(), json, true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto* copy = loaded.root()->GetComponent<SimpleAnimation>();
  ASSERT_NE(copy, nullptr);
  // An ASSERT, because the lines below index into the keys.
  ASSERT_EQ(copy->positionKeys.size(), 3u);
  EXPECT_FLOAT_EQ(copy->positionKeys[1].time, 0.5f);
  EXPECT_EQ(copy->positionKeys[1].value, Vec3(8, 0, 0));
  EXPECT_EQ(copy->rotationKeys[1].value, Vec3(0, 720, 0));
  EXPECT_EQ(copy->scaleKeys[0].value, Vec3(1, 2, 3));
  EXPECT_TRUE(copy->loop);
  EXPECT_FALSE(copy->playOnStart);
  EXPECT_FLOAT_EQ(copy->speed, 2);
}

class ParticleTest : public EngineTest {
 protected:
  // Returns a burst that has not been played yet, so a test can still change its fields. No speed
  // variation and a fixed seed make the results predictable.
  ParticleBurst& MakeBurst() {
    GameObject& object = engine().CreateGameObject("Burst");
    object.transform().SetPosition(Vec3(1, 2, 3));
    auto& burst = object.AddComponent<ParticleBurst>();
    burst.count = 50;
    burst.lifetime = 1;
    burst.speed = 4;
    burst.speedVariation = 0;
    burst.spreadAngle = 30;
    burst.randomSeed = 7;
    return burst;
  }
};

TEST_F(ParticleTest, PlayEmitsCountSquaresInsideTheConeAtTheSpeed) {
  ParticleBurst& burst = MakeBurst();
  EXPECT_FALSE(burst.isPlaying());
  burst.Play();
  ASSERT_EQ(burst.particles().size(), 50u);
  for (const auto& p : burst.particles()) {
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    // With speedVariation at 0 the length is the speed itself. The cone check below then asks for
    // an upward part of at least 4 * cos(30 degrees), about 3.46.
    EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
    // Within 30 degrees of the object's up axis.
    EXPECT_GE(p.velocity.y / 4, std::cos(glm::radians(30.0f)) - 1e-5f);
    EXPECT_NE(std::find(burst.colors.begin(), burst.colors.end(), p.color), burst.colors.end());
  }
  // A second Play adds another 50 squares to those still alive; it does not replace them.
  burst.Play();
  EXPECT_EQ(burst.particles().size(), 100u);
}

TEST_F(ParticleTest, SquaresFallFadeAndDieAfterTheirLifetime) {
  engine().virtualClock()->SetFrameSeconds(0.25);
  ParticleBurst& burst = MakeBurst();
  burst.spreadAngle = 0;  // straight up at 4 units a second
  burst.gravity = Vec3(0, -8, 0);
  burst.Play();
  // Velocity is updated before position: 4 - 8 * 0.25 = 2, then 2 * 0.25 = 0.5 on top of the start
  // height of 2. The other order would give a height of 3.
  engine().Step();
  const auto& p = burst.particles().at(0);
  EXPECT_NEAR(p.velocity.y, 2, 1e-4f);
  EXPECT_NEAR(p.position.y, 2.5f, 1e-4f);
  // Alpha falls in a straight line over the lifetime: after 0.25 s of 1 s, 0.75 is left.
  EXPECT_NEAR(burst.ColorOf(p).a, 0.75f, 1e-5f);
  engine().RunFrames(2);
  // The particle is looked up again because stepping may alter the list that p refers into.
  EXPECT_NEAR(burst.ColorOf(burst.particles().at(0)).a, 0.25f, 1e-5f);
  // The age reaches the lifetime of 1 s here. Quarter seconds add up exactly in binary, so no
  // rounding can delay the end by a frame. The burst stops playing once no particle is left.
  engine().Step();
  EXPECT_FALSE(burst.isPlaying());
}

TEST_F(ParticleTest, SameSeedSameBurstAndStopClears) {
  ParticleBurst& a = MakeBurst();
  ParticleBurst& b = MakeBurst();
  a.Play();
  b.Play();
  // Velocities are compared exactly, so each burst must draw from its own generator; a shared one
  // would give b different numbers from a.
  for (std::size_t i = 0; i < a.particles().size(); ++i)
    EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
  a.Stop();
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(ParticleTest, PlayOnStartAndNamedOperations) {
  ParticleBurst& burst = MakeBurst();
  burst.playOnStart = true;
  engine().Step();
  EXPECT_EQ(burst.particles().size(), 50u);
  // The result is checked only after another Step, so the test does not depend on Stop acting
  // inside the Invoke call.
  burst.Invoke("Stop", 0);
  engine().Step();
  EXPECT_FALSE(burst.isPlaying());
}

TEST_F(ParticleTest, FieldsSurviveSavingAndLoading) {
  ParticleBurst& burst = MakeBurst();
  // 0.5 and 0.25 are exact in binary, which lets the colours be compared without a tolerance after
  // passing through text.
  burst.colors = {Color{0.5f, 0.25f, 1, 1}};
  burst.gravity = Vec3(0, -1, 0);
  burst.size = 0.75f;
  burst.playOnStart = true;
  burst.direction = Vec3(1, 0, 0);
  const std::string json = SaveObjectTrees(engine(), {&burst.gameObject()});
  auto loaded = LoadObjectTrees(engine(), json, true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  auto* copy = loaded.root()->GetComponent<ParticleBurst>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->count, 50);
  EXPECT_FLOAT_EQ(copy->lifetime, 1);
  EXPECT_FLOAT_EQ(copy->speed, 4);
  EXPECT_FLOAT_EQ(copy->speedVariation, 0);
  EXPECT_FLOAT_EQ(copy->spreadAngle, 30);
  EXPECT_EQ(copy->colors, burst.colors);
  EXPECT_EQ(copy->gravity, Vec3(0, -1, 0));
  EXPECT_EQ(copy->direction, Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(copy->size, 0.75f);
  EXPECT_TRUE(copy->playOnStart);
  EXPECT_EQ(copy->randomSeed, 7);
}

}  // namespace
}  // namespace gp::testing
