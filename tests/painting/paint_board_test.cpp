// Whole boards painted with the scripted pointer through the real path: the camera ray,
// the stick following the finger, trigger contacts, placement, the palette counting
// down, finished buttons, the automatic advance and the board completion.
#include <gtest/gtest.h>

#include <cmath>

#include "play_fixture.h"

namespace gp::testing {
namespace {

class PaintBoardTest : public PlayTest {
 protected:
  // The screen point of palette button p.
  Vec2 ButtonPoint(std::size_t p) const {
    return ui->SelectionBtns.at(p)->GetComponent<RectTransform>()->screenRect().center();
  }

  // Watches every block's gem copy: how many times each block was covered.
  void ExpectEveryBlockCoveredOnce(std::size_t reductions) const {
    for (std::size_t c = 0; c < board->AllCubes.size(); ++c) {
      const PerBlockData& block = Block(c);
      EXPECT_TRUE(block.isPlayed) << c;
      EXPECT_TRUE(block.Dimond->activeSelf()) << c;
      EXPECT_FALSE(block.Image->activeSelf()) << c;
      EXPECT_FALSE(block.Imagetext->gameObject().activeSelf()) << c;
      EXPECT_FALSE(board->AllCubes[c]->GetComponent<BoxCollider>()->enabled()) << c;
    }
    EXPECT_EQ(reductions, board->AllCubes.size());
  }

  // Times and sizes of the camera after the last gem.
  std::vector<std::pair<double, float>> WatchCamera(double seconds) {
    std::vector<std::pair<double, float>> sizes;
    const double start = engine().time();
    while (engine().time() - start < seconds) {
      engine().Step();
      sizes.emplace_back(engine().time() - start, camera->orthographicSize);
    }
    return sizes;
  }

  void ExpectFinishPose(GameObject& background) const {
    const Transform& view = camera->transform();
    EXPECT_NEAR(glm::distance(view.localPosition(), Vec3(-3.2f, 53, 206)), 0, 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(view.localRotation(), EulerToQuat(Vec3(180, 0, 180)))), 1, 1e-5f);
    EXPECT_NEAR(glm::distance(background.transform().localPosition(), Vec3(0, -301, -500)), 0,
                1e-3f);
    EXPECT_NEAR(
        std::abs(glm::dot(background.transform().localRotation(), EulerToQuat(Vec3(90, 0, 0)))), 1,
        1e-5f);
  }
};

TEST_F(PaintBoardTest, TheOneGemStickPaintsAWholePreparedBoard) {
  GameObject* heart = engine().Service<TemplateLibrary>().Get("boards/heart");
  ASSERT_NE(heart, nullptr);
  StartBoardFrom(*heart);
  BuildPalette();
  Settings::SetInt("Level", 4);
  player->CurrentLevel = 4;
  const std::size_t groups = board->blockData.size();

  // The player picks colour 0 on the palette, then paints.
  pointer().Click(ButtonPoint(0));
  ASSERT_EQ(game->CurrColorNum, 0);
  bool pressed = false;
  for (int guard = 0; game->BlockCounter < static_cast<int>(groups) && guard < 100; ++guard) {
    const auto group = static_cast<std::size_t>(game->CurrColorNum);
    EXPECT_EQ(Button(group).ColorCountVal, WaitingBlocks(group));
    for (const Ref<GameObject>& block : board->blockData[group].Block) {
      if (block->GetComponent<PerBlockData>()->isPlayed) continue;
      const Vec2 at = ScreenOf(block->transform().position());
      if (!pressed) {
        pointer().Press(at);
        pressed = true;
      } else {
        pointer().DragTo(at, 2);
      }
      EXPECT_TRUE(block->GetComponent<PerBlockData>()->isPlayed) << block->name;
      if (game->BlockCounter == static_cast<int>(groups)) break;
      // The finished colour gives way to the next one inside the placement.
      if (static_cast<std::size_t>(game->CurrColorNum) != group) break;
    }
    EXPECT_TRUE(Button(group).Done->activeSelf());
    EXPECT_FALSE(Button(group).GetComponent<gp::Button>()->interactable);
  }
  const std::size_t reductions = log().Count("Reduction");
  const auto sizes = WatchCamera(0.75);
  pointer().Release();

  ExpectEveryBlockCoveredOnce(reductions);
  EXPECT_EQ(game->BlockCounter, static_cast<int>(groups));
  EXPECT_EQ(Settings::GetInt("Level"), 5);
  EXPECT_EQ(log().Count("Enddddddddddddddddddddd"), 1u);
  // The finish zoom runs 0.5 s from the working size to OrthographicSize; then the phone
  // hand-over sets the camera to 180.
  float middle = 0;
  double handOver = -1;
  for (const auto& [t, size] : sizes) {
    if (t <= 0.25 + 1e-9) middle = size;
    if (handOver < 0 && size == 180) handOver = t;
  }
  EXPECT_NEAR(middle, 16 + (40 - 16) * 0.5f, 1.0f);
  EXPECT_NEAR(handOver, 0.5, 1.5 / 60);
  ExpectFinishPose(*player->Bg);
  for (const Ref<GameObject>& stick : board->Sticks)
    EXPECT_FALSE(stick->activeSelf());
  EXPECT_FALSE(gamePlayPanel->activeSelf());
  EXPECT_FALSE(camera->GetComponent<CameraPan>()->enabled());
  EXPECT_FALSE(camera->GetComponent<CameraPinchZoom>()->enabled());
  EXPECT_FALSE(camera->GetComponent<CameraConstraint>()->enabled());
}

// Every colour lies in runs of three side by side, so the three-gem stick can cover it.
const PixelRows kTriples = {
    {kRed, kRed, kRed, kGreen, kGreen, kGreen},
    {kBlue, kBlue, kBlue, kRed, kRed, kRed},
    {kGreen, kGreen, kGreen, kBlue, kBlue, kBlue},
};

TEST_F(PaintBoardTest, TheThreeGemStickPaintsAWholePreparedBoard) {
  StartBoard(kTriples);
  BuildPalette();
  player->StickSelection(1);
  ASSERT_EQ(pen->bottel.Get(), board->Sticks[1].Get());
  const std::size_t groups = board->blockData.size();
  pointer().Click(ButtonPoint(0));
  ASSERT_EQ(game->CurrColorNum, 0);

  bool pressed = false;
  for (int guard = 0; game->BlockCounter < static_cast<int>(groups) && guard < 100; ++guard) {
    const auto group = static_cast<std::size_t>(game->CurrColorNum);
    // The middles of the group's runs: every cube whose left and right neighbours are
    // of its group and waiting.
    for (std::size_t c = 0; c < board->AllCubes.size(); ++c) {
      if (c % 6 != 1 && c % 6 != 4) continue;
      if (Block(c).isPlayed || Block(c).Imagetext->text != std::to_string(group)) continue;
      const Vec2 at = ScreenOfCube(c);
      if (!pressed) {
        pointer().Press(at);
        pressed = true;
      } else {
        pointer().DragTo(at, 2);
      }
      pointer().Step();  // the tip stays on the block
      EXPECT_TRUE(Block(c - 1).isPlayed && Block(c).isPlayed && Block(c + 1).isPlayed) << c;
      if (static_cast<std::size_t>(game->CurrColorNum) != group) break;
    }
    EXPECT_TRUE(Button(group).Done->activeSelf());
  }
  const std::size_t reductions = log().Count("Reduction");
  const auto sizes = WatchCamera(0.75);
  pointer().Release();

  ExpectEveryBlockCoveredOnce(reductions);
  EXPECT_EQ(game->BlockCounter, static_cast<int>(groups));
  EXPECT_EQ(Settings::GetInt("Level"), 1);
  double handOver = -1;
  for (const auto& [t, size] : sizes) {
    if (handOver < 0 && size == 180) handOver = t;
  }
  EXPECT_NEAR(handOver, 0.5, 1.5 / 60);
  ExpectFinishPose(*player->Bg);
}

}  // namespace
}  // namespace gp::testing
