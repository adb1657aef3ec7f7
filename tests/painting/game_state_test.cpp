/*
 * Tests the small components around a board: the single shared GameController, its spawning of
 * board copies, and the components that set gravity and log validation. Some effects are immediate
 * and others need engine().Step(), and the tests keep the two apart. Spawning and logging are
 * checked straight after the call, while a scene load or a component's start is checked only after
 * a step.
 */
#include <gtest/gtest.h>

#include "painting/game_controller.h"
#include "painting/gravity_check.h"
#include "painting/validation_script.h"
#include "platform/physics.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class GameStateTest : public EngineTest {};

TEST_F(GameStateTest, ASecondGameControllerRemovesItselfAndKeepsItsObject) {
  auto& first = engine().CreateGameObject("Game").AddComponent<GameController>();
  GameObject& other = engine().CreateGameObject("Other");
  other.AddComponent<GameController>();
  EXPECT_EQ(GameController::Instance.Get(), &first);
  // The duplicate is already gone when AddComponent returns. The step that follows gives any
  // delayed destruction a chance to run, which shows that only the component was removed and not
  // its object.
  EXPECT_EQ(other.GetComponent<GameController>(), nullptr);
  engine().Step();
  EXPECT_FALSE(other.IsDestroyed());
}

TEST_F(GameStateTest, AfterASceneReloadTheNewControllerTakesOverWithFreshCounters) {
  engine().AddScene("Main",
                    [](Engine& e) { e.CreateGameObject("Game").AddComponent<GameController>(); });
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  engine().Step();
  GameController* before = GameController::Instance.Get();
  ASSERT_NE(before, nullptr);
  // Values other than zero are needed here, or the zeros expected after the reload would prove
  // nothing.
  before->BlockCounter = 4;
  before->CurrColorNum = 2;
  SceneManager::LoadScene("Main");
  engine().Step();
  engine().Step();
  GameController* after = GameController::Instance.Get();
  ASSERT_NE(after, nullptr);
  // The old pointer is only compared, never followed, because its object belongs to the scene that
  // was replaced.
  EXPECT_NE(after, before);
  EXPECT_EQ(after->BlockCounter, 0);
  EXPECT_EQ(after->CurrColorNum, 0);
}

TEST_F(GameStateTest, SpawnCopiesTheBoardTemplateAtItsOwnPose) {
  auto& game = engine().CreateGameObject("Game").AddComponent<GameController>();
  GameObject& picture = engine().CreateTemplate("Heart");
  // Position and rotation both differ from the defaults, so a copy placed at the origin or left
  // unrotated would be noticed.
  picture.transform().SetLocalPose(Vec3(1, 2, 3), EulerToQuat(Vec3(0, 90, 0)), Vec3(1));
  GameObject& phone = engine().CreateTemplate("PhoneHeart");
  game.ImagesPrefebs = {Ref<GameObject>(&picture)};
  // The phone board is at index 1, which the other list does not have, so the later
  // SpawnMobileImage(1) can succeed only by reading this list.
  game.MobileImagesPrefebs = {Ref<GameObject>(&picture), Ref<GameObject>(&phone)};
  game.SpawnImage(0);
  ASSERT_TRUE(game.CurImage);
  EXPECT_FALSE(game.CurImage->isTemplate());
  EXPECT_EQ(game.CurImage->name, "Heart(Clone)");
  EXPECT_EQ(game.CurImage->transform().parent(), nullptr);
  EXPECT_LT(glm::length(game.CurImage->transform().position() - Vec3(1, 2, 3)), 1e-5f);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_GT(
      std::fabs(glm::dot(game.CurImage->transform().rotation(), picture.transform().rotation())),
      0.9999f);
  game.SpawnMobileImage(1);
  EXPECT_EQ(game.CurImage->name, "PhoneHeart(Clone)");
}

TEST_F(GameStateTest, SpawnWithAnIndexOutsideTheListCopiesNothing) {
  auto& game = engine().CreateGameObject("Game").AddComponent<GameController>();
  GameObject& picture = engine().CreateTemplate("Heart");
  game.ImagesPrefebs = {Ref<GameObject>(&picture)};
  // Counted after the template is made, so any difference at the end comes from the spawn calls.
  const auto roots = engine().RootObjects().size();
  // Index 1 is just past the single entry and -1 lies before it. The mobile list is empty, so both
  // calls are out of range each time and must log one error each.
  for (int index : {1, -1}) {
    log().Clear();
    game.SpawnImage(index);
    game.SpawnMobileImage(index);
    EXPECT_EQ(log().Lines().size(), 2u);
    for (const LogLine& line : log().Lines())
      EXPECT_EQ(line.level, LogLevel::Error);
  }
  EXPECT_EQ(engine().RootObjects().size(), roots);
  EXPECT_FALSE(game.CurImage);
}

TEST_F(GameStateTest, GameEndLogsTheCompletionLine) {
  auto& game = engine().CreateGameObject("Game").AddComponent<GameController>();
  game.GameEnd();
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"Hurrrah Image Complete"}));
}

TEST_F(GameStateTest, GravityIsSetWhenTheComponentStarts) {
  auto& check = engine().CreateGameObject("Gravity").AddComponent<gravityCheck>();
  check.Gravity = Vec3(0, -30, 2);
  // Setting the field alone must not change the physics. This also shows that the value was not
  // already in force before the step starts the component.
  EXPECT_NE(Physics::gravity(), Vec3(0, -30, 2));
  engine().Step();
  EXPECT_EQ(Physics::gravity(), Vec3(0, -30, 2));
}

TEST_F(GameStateTest, ValidationLogsItsLine) {
  auto& script = engine().CreateGameObject("Board").AddComponent<ValidationScript>();
  script.OnValidate();
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"Validation is processed"}));
}

}  // namespace
}  // namespace gp::testing
