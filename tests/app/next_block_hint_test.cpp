// The work view's hint in the real main scene: a last block hidden under the palette
// comes into the open part of the screen, zoomed in within the camera's limits, and
// pulses; with the selected colour finished the hint picks the next colour on the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/common/ads_run.h"
#include "app/common/autoplay_hand.h"
#include "app/common/content_scenes.h"
#include "app/common/press_play.h"
#include "flow/hint_view.h"
#include "flow/next_block_hint.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/gem_placement.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "platform/engine.h"
#include "platform/gestures.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/pointer_script.h"
#include "support/screen_sizes.h"

namespace gp::testing {
namespace {

class NextBlockHintTest : public ScreenSizeTest {
 protected:
  // Plays into the work view: the menu's Play tapped, the loading screen and the zoom-in.
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(app::RegisterContentScenes(engine()), 2);
    // No ad fills, so none covers the work view.
    app::AdNetworkOptions ads;
    ads.fill = 0;
    app::ConfigureAdNetwork(engine(), ads, true);
    ASSERT_TRUE(engine().LoadScene(0));
    app::PlayPress press;
    while (!press.tapped() && engine().time() < 30) {
      engine().Step();
      press.Step(engine());
    }
    ASSERT_TRUE(press.tapped()) << "the Play button never showed";
    engine().RunFor(6.5);
    board = ImageManager::Instance.Get();
    game = GameController::Instance.Get();
    ui = UIManager::Instance.Get();
    ASSERT_TRUE(board && game && ui);
    GameObject* cameraObject = PlayerController::Instance->MainCamera.Get();
    camera = cameraObject->GetComponent<Camera>();
    ASSERT_TRUE(cameraObject->GetComponent<CameraPan>()->enabled()) << "not in the work view";
    GameObject* button = app::FindInScene(engine(), "HintBtn");
    ASSERT_NE(button, nullptr);
    hint = button->GetComponent<NextBlockHint>();
    ASSERT_NE(hint, nullptr);
    pointer = std::make_unique<PointerScript>(engine());
  }
  void TearDown() override {
    pointer.reset();
    EngineTest::TearDown();
  }

  // The group with the most blocks: the one whose blocks spread farthest.
  std::size_t LargestGroup() const {
    std::size_t largest = 0;
    for (std::size_t g = 1; g < board->blockData.size(); ++g) {
      if (board->blockData[g].Block.size() > board->blockData[largest].Block.size()) largest = g;
    }
    return largest;
  }
  // Covers every block of the group but `keep`, as painting them would.
  void CoverAllBut(std::size_t group, const GameObject* keep) {
    for (const Ref<GameObject>& block : board->blockData[group].Block) {
      if (block.Get() != keep) CoverBlock(*block->GetComponent<PerBlockData>());
    }
  }
  UiRect ScreenRectOf(std::string_view name) {
    GameObject* object = app::FindInScene(engine(), name);
    EXPECT_NE(object, nullptr) << name;
    return object ? ResolvePlacement(*object).ScreenBounds() : UiRect{};
  }
  // The block's footprint on the screen: the corners of its unit cube.
  UiRect Footprint(const GameObject& block) const {
    UiRect r{Vec2(1e9f), Vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                       (corner & 4) ? 0.5f : -0.5f);
      const Vec2 at = Vec2(camera->WorldToScreenPoint(block.transform().TransformPoint(local)));
      r.min = glm::min(r.min, at);
      r.max = glm::max(r.max, at);
    }
    return r;
  }
  Vec2 ScreenOf(const GameObject& block) const {
    return Vec2(camera->WorldToScreenPoint(block.transform().position()));
  }
  // The block lies on the screen clear of every control over the board.
  void ExpectInTheOpen(const GameObject& block) {
    const UiRect foot = Footprint(block);
    const UiRect screen{Vec2(0), Vec2(GetParam().width, GetParam().height)};
    EXPECT_TRUE(foot.min.x >= 0 && foot.min.y >= 0 && foot.max.x <= screen.max.x &&
                foot.max.y <= screen.max.y)
        << Describe(foot);
    for (const char* control : {"Palette", "StickBtn1", "StickBtn2", "Triple Stick Rewarded Button",
                                "HintBtn", "Work Level Label", "Board Progress"}) {
      EXPECT_FALSE(Overlap(foot, ScreenRectOf(control)))
          << control << ": " << Describe(ScreenRectOf(control)) << ", block " << Describe(foot);
    }
  }
  // The largest scale the block's marker holder reaches over the next seconds.
  float LargestPulse(const GameObject& block, double seconds) {
    const Transform* holder = block.GetComponent<PerBlockData>()->Image->transform().parent();
    float largest = 0;
    const double start = engine().time();
    while (engine().time() - start < seconds) {
      engine().Step();
      largest = std::max(largest, holder->localScale().x);
    }
    return largest;
  }
  void ExpectWithinTheCameraLimits() {
    GameObject& object = camera->gameObject();
    const auto* zoom = object.GetComponent<CameraPinchZoom>();
    const auto* constraint = object.GetComponent<CameraConstraint>();
    EXPECT_GE(camera->orthographicSize, zoom->minSize - 1e-3f);
    EXPECT_LE(camera->orthographicSize, zoom->maxSize + 1e-3f);
    const Vec3 local = object.transform().localPosition();
    EXPECT_GE(local.x, constraint->minimum.x - 1e-3f);
    EXPECT_LE(local.x, constraint->maximum.x + 1e-3f);
  }
  // Moves the camera (inside its constraint) so that the block shows on `target`.
  void AimCamera(const GameObject& block, Vec2 target) {
    const UiRect everywhere{Vec2(-1e9f), Vec2(1e9f)};
    const CameraPlan plan = PlanCameraFor(*camera, block.transform().position(), target, everywhere,
                                          camera->orthographicSize, camera->orthographicSize,
                                          camera->GetComponent<CameraConstraint>());
    camera->transform().SetLocalPosition(plan.localPosition);
  }
  Vec2 HintButtonPoint() {
    const UiRect r = ScreenRectOf("HintBtn");
    return (r.min + r.max) * 0.5f;
  }

  ImageManager* board = nullptr;
  GameController* game = nullptr;
  UIManager* ui = nullptr;
  Camera* camera = nullptr;
  NextBlockHint* hint = nullptr;
  std::unique_ptr<PointerScript> pointer;
};

TEST_P(NextBlockHintTest, ALastBlockUnderThePaletteComesIntoTheOpenAndPulses) {
  const std::size_t group = LargestGroup();
  ui->SelectionBtns[group]->GetComponent<DimondBtnController>()->ClickDiomondBtn();
  ASSERT_EQ(game->CurrColorNum, static_cast<int>(group));
  // The last block of the colour: the one nearest the bottom of the board's view.
  GameObject* last = nullptr;
  for (const Ref<GameObject>& block : board->blockData[group].Block) {
    if (!last || ScreenOf(*block).y < ScreenOf(*last).y) last = block.Get();
  }
  CoverAllBut(group, last);
  const UiRect palette = ScreenRectOf("Palette");
  AimCamera(*last, (palette.min + palette.max) * 0.5f);
  engine().Step();
  ASSERT_TRUE(Overlap(Footprint(*last), palette)) << "the block is not under the palette";

  pointer->Click(HintButtonPoint());
  EXPECT_EQ(hint->shownBlock(), last);
  engine().RunFor(hint->moveSeconds + 0.05);
  ExpectInTheOpen(*last);
  ExpectWithinTheCameraLimits();
  EXPECT_LE(camera->orthographicSize, hint->zoomSize + 1e-3f);
  EXPECT_GT(LargestPulse(*last, 1.0), 1.3f);
  EXPECT_TRUE(last->GetComponent<BoxCollider>()->enabled());
  // The pulse ends where it began.
  engine().RunFor(2);
  EXPECT_FLOAT_EQ(last->GetComponent<PerBlockData>()->Image->transform().parent()->localScale().x,
                  1);
}

TEST_P(NextBlockHintTest, WithTheSelectedColourFinishedTheKeyGoesToTheNextColour) {
  ASSERT_GE(board->blockData.size(), 2u);
  CoverAllBut(0, nullptr);
  // As the first zoom-in does: colour 0 selected even though nothing of it waits.
  ui->enableItems(0);
  ASSERT_EQ(game->CurrColorNum, 0);
  const std::optional<int> expected = HintGroup(*board, 0);
  ASSERT_TRUE(expected.has_value());
  ASSERT_NE(*expected, 0);

  engine().Service<InputQueue>().Push(KeyEvent{KeyCode::H});
  engine().Step();
  EXPECT_EQ(game->CurrColorNum, *expected);
  GameObject* shown = hint->shownBlock();
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->GetComponent<PerBlockData>()->isPlayed);
  EXPECT_EQ(shown->GetComponent<PerBlockData>()->Imagetext->text, std::to_string(*expected));
  EXPECT_TRUE(shown->GetComponent<BoxCollider>()->enabled());
  // The palette marks the colour, as a press on its button does.
  const auto frame = [&](int p) {
    return ui->SelectionBtns[static_cast<std::size_t>(p)]->GetComponent<gp::Image>()->enabled();
  };
  EXPECT_TRUE(frame(*expected));
  EXPECT_FALSE(frame(0));
  engine().RunFor(hint->moveSeconds + 0.05);
  ExpectInTheOpen(*shown);
  ExpectWithinTheCameraLimits();
}

TEST_P(NextBlockHintTest, TheKeyDoesNothingOnceTheWorkViewIsOver) {
  GameObject& cameraObject = camera->gameObject();
  cameraObject.GetComponent<CameraPan>()->SetEnabled(false);  // as the board completion does
  const Vec3 before = cameraObject.transform().localPosition();
  const int selected = game->CurrColorNum;
  EXPECT_FALSE(hint->ShowNextBlock());
  engine().RunFor(1);
  EXPECT_EQ(cameraObject.transform().localPosition(), before);
  EXPECT_EQ(game->CurrColorNum, selected);
  EXPECT_EQ(hint->shownBlock(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Portrait, NextBlockHintTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << info.param.width << "x" << info.param.height;
                           return name.str();
                         });

}  // namespace
}  // namespace gp::testing
