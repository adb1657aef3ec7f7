/*
 * Checks the effects that go with a finished level: the committed effect files against the script
 * that makes them, two effect templates played in the engine, and the small components that remove
 * an effect and start a sound. The fixture instantiates a template under a parent object, and the
 * tests then advance engine time and look at what is left. Objects that may be destroyed meanwhile
 * are watched through a Ref, whose Get() turns null once the object is gone, where a plain pointer
 * would dangle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/sound_manager_factory.h"
#include "flow/destroy_particles.h"
#include "flow/star_sounds.h"
#include "painting/tool_runner.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

const std::filesystem::path kSource = GEMPAINT_SOURCE_DIR;

TEST(FinishEffectsScriptTest, TheScriptMakesTheCommittedEffects) {
  TempDir scratch;
  const ToolRun run =
      RunShell("python3 '" + (kSource / "tools" / "make_finish_effects.py").string() + "' --check",
               scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.err << "run tools/make_finish_effects.py";
}

class FinishEffectsTest : public EngineTest {
 protected:
  GameObject& Copy(const char* name, GameObject& parent) {
    GameObject* original = engine().Service<TemplateLibrary>().Get(name);
    EXPECT_NE(original, nullptr) << name;
    return Instantiate(*original, &parent.transform());
  }
};

TEST_F(FinishEffectsTest, TheSparkleBurstsAndRemovesItselfAfterASecond) {
  GameObject& product = engine().CreateGameObject("MainProduct");
  product.transform().SetPosition(Vec3(5, 0, 0));
  GameObject& sparkle = Copy("effects/end_sparkle", product);
  Ref<GameObject> alive(&sparkle);
  // The product stands at x = 5, so a copy that had kept its world pose would read -5 in local x
  // here.
  EXPECT_EQ(sparkle.transform().localPosition(), Vec3(0, 0, -20)) << "its template's local pose";
  engine().Step();
  auto* burst = sparkle.GetComponent<ParticleBurst>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->particles().size(), 60u);
  ASSERT_NE(sparkle.GetComponent<DestroyParticles>(), nullptr);
  // Brackets the one-second life: still there after 0.9 s, gone by 1.1 s, both counted from the
  // first step.
  engine().RunFor(0.9);
  EXPECT_TRUE(alive.Get());
  engine().RunFor(0.2);
  EXPECT_FALSE(alive.Get());
}

TEST_F(FinishEffectsTest, TheConfettiFallsForThreeSecondsAndStays) {
  GameObject& product = engine().CreateGameObject("CurrentProduct");
  GameObject& confetti = Copy("effects/confetti", product);
  Ref<GameObject> alive(&confetti);
  engine().Step();
  auto* burst = confetti.GetComponent<ParticleBurst>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->particles().size(), 160u);
  engine().RunFor(1.5);
  EXPECT_TRUE(burst->isPlaying());
  // At 3.5 s in all the burst has ended, yet the object must remain, unlike the sparkle.
  engine().RunFor(2);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_TRUE(alive.Get());
}

TEST_F(FinishEffectsTest, DestroyParticlesCountsFromItsStart) {
  GameObject& object = engine().CreateGameObject("Effect");
  // Deactivated before the component is added, so that nothing can start. The two seconds that
  // follow are longer than the component's whole delay and must not count towards it.
  object.SetActive(false);
  object.AddComponent<DestroyParticles>();
  Ref<GameObject> alive(&object);
  engine().RunFor(2);
  EXPECT_TRUE(alive.Get()) << "not started while inactive";
  object.SetActive(true);
  engine().RunFor(0.95);
  EXPECT_TRUE(alive.Get());
  engine().RunFor(0.1);
  EXPECT_FALSE(alive.Get());
}

TEST_F(FinishEffectsTest, StarSoundsPlaysItsFirstClip) {
  // OpenAL Soft's null driver needs no sound device; it is chosen before any audio object is made.
  setenv("ALSOFT_DRIVERS", "null", 1);
  GameObject& object = engine().CreateGameObject("Stars");
  auto& source = object.AddComponent<AudioSourceComponent>();
  auto& stars = object.AddComponent<StarSounds>();
  stars.Stars = Ref<AudioSourceComponent>(&source);
  const AudioClipPtr first = LoadSoundClip(engine(), "confetti");
  const AudioClipPtr second = LoadSoundClip(engine(), "Capture");
  ASSERT_TRUE(first && second);
  stars.Clips = {first, second};
  OperationList operations;
  stars.Operations(operations);
  ASSERT_NE(operations.Find("StarsSoundsPlay"), nullptr);
  (*operations.Find("StarsSoundsPlay"))();
  EXPECT_EQ(source.clip(), first);
  EXPECT_TRUE(source.isPlaying());
  stars.Clips.clear();
  // An empty clip list makes the call throw instead of passing silently.
  EXPECT_THROW(stars.StarsSoundsPlay(), std::out_of_range);
}

}  // namespace
}  // namespace gp::testing
