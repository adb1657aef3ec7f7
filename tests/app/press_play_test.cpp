// --press-play: the Play button tapped through the touch screen once the main menu shows it.
#include <gtest/gtest.h>

#include <string>

#include "app/common/ads_run.h"
#include "app/common/autoplay_hand.h"
#include "app/common/content_scenes.h"
#include "app/common/game_app.h"
#include "app/common/press_play.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class PressPlayTest : public EngineTest {};

TEST_F(PressPlayTest, TheTapOpensTheWorkViewAfterTheLoadingScreen) {
  ASSERT_EQ(app::RegisterContentScenes(engine()), 2);
  // As a headless run does: a full-screen ad closes after 5 s, as a player would close it.
  app::ConfigureAdNetwork(engine(), app::AdNetworkOptions{}, true);
  ASSERT_TRUE(engine().LoadScene(0));
  app::PlayPress press;
  while (!press.tapped() && engine().time() < 30) {
    engine().Step();
    press.Step(engine());
  }
  ASSERT_TRUE(press.tapped()) << "the Play button never showed";
  EXPECT_EQ(engine().activeScene().name, "Main");
  engine().Step();  // the lift is read
  UIManager* ui = UIManager::Instance.Get();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->IsSceneStart) << "Play did not run";
  EXPECT_TRUE(app::Shown(app::FindInScene(engine(), "Loading")));
  engine().RunFor(6.2);
  EXPECT_FALSE(ui->IsSceneStart);
  EXPECT_FALSE(app::Shown(app::FindInScene(engine(), "Loading")));
  EXPECT_TRUE(app::Shown(app::FindInScene(engine(), "GamePlayPanel")));
  Camera* camera = PlayerController::Instance->MainCamera->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 142);
  EXPECT_NE(press.Describe().find("Play tapped at"), std::string::npos);
}

TEST(PressPlayRunTest, ARunThatNeverReachesTheMenuSaysSoAndFails) {
  TempDir data;
  Log::SetEcho(false);
  app::GameOptions options;
  options.frames = 120;  // still in the splash scene
  options.pressPlay = true;
  options.dataDir = data.path().string();
  std::string out;
  EXPECT_EQ(app::RunHeadless(options, out), 1);
  Log::SetEcho(true);
  EXPECT_NE(out.find("Play was never tapped"), std::string::npos) << out;
}

}  // namespace
}  // namespace gp::testing
