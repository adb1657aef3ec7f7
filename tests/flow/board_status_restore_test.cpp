// The work view's progress bar and level after the game is left half-painted and started
// again: the board comes back from the kept progress, and the bar shows what was covered.
// Played on the main scene of the content.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/board_progress.h"
#include "flow/ui_manager.h"
#include "painting/collion_by_block.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"

namespace gp::testing {
namespace {

class RestoredBoardStatusTest : public EngineTest {
 protected:
  void StartLevel() {
    ASSERT_TRUE(LoadMainScene(engine()));
    engine().Step();
    UIManager::Instance->PlayButton();
    engine().Step();
    ASSERT_NE(ImageManager::Instance.Get(), nullptr);
  }
  GameObject& Named(std::string_view name) {
    if (GameObject* found = FindInScene(engine(), name)) return *found;
    ADD_FAILURE() << "no object " << name;
    return *engine().RootObjects().front();
  }
  std::string Percent() { return Named("Board Progress Percent").GetComponent<Text>()->text; }
  float Fill() { return Named("Board Progress Fill").GetComponent<Image>()->fillAmount; }
  // The one-gem tip touches `count` waiting blocks of the selected colour.
  void PaintSelected(int count) {
    ImageManager& board = *ImageManager::Instance;
    auto* tip = board.Sticks[0]->GetComponentInChildren<CollionByBlock>(true);
    ASSERT_NE(tip, nullptr);
    const auto group = static_cast<std::size_t>(GameController::Instance->CurrColorNum);
    for (const Ref<GameObject>& block : board.blockData[group].Block) {
      if (count == 0) return;
      if (block->GetComponent<PerBlockData>()->isPlayed) continue;
      tip->OnTriggerEnter(*block->GetComponent<BoxCollider>());
      --count;
    }
  }
};

TEST_F(RestoredBoardStatusTest, TheBarShowsTheCoveredShareOfARestoredBoard) {
  StartLevel();
  UIManager::Instance->SelectionBtns[0]->GetComponent<DimondBtnController>()->ClickDiomondBtn();
  PaintSelected(40);
  engine().RunFor(1.5);  // the progress is kept within a second
  const std::size_t total = ImageManager::Instance->AllCubes.size();
  const std::string left = std::to_string(40 * 100 / total) + "%";
  ASSERT_EQ(Percent(), left);
  const float leftFill = Fill();
  EXPECT_NEAR(leftFill, 40.0f / static_cast<float>(total), 1e-6f);

  engine().NotifyFocus(false);
  engine().NotifyQuit();
  RestartEngine();
  StartLevel();
  engine().Step();
  ASSERT_EQ(BoardProgress::Instance->restoredBlocks(), 40);
  EXPECT_EQ(Percent(), left);
  EXPECT_FLOAT_EQ(Fill(), leftFill);
  EXPECT_EQ(Named("Work Level Label").GetComponent<Text>()->text, "Level 1");
}

}  // namespace
}  // namespace gp::testing
