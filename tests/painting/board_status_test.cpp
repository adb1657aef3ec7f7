// The level number and the board's progress bar follow play: gems placed through the pen
// move the bar, covering blocks any other way (a restored board) moves it too, and the
// finished board shows the next level.
#include <gtest/gtest.h>

#include "flow/board_progress_bar.h"
#include "flow/level_label.h"
#include "painting/gem_placement.h"
#include "platform/settings.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

// Two colours: four red blocks, two green ones.
const PixelRows kTwoColours = {
    {kRed, kRed, kGreen},
    {kRed, kRed, kGreen},
};

class BoardStatusTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    GameObject& bar = gamePlayPanel->CreateChild("Board Progress");
    bar.AddComponent<RectTransform>();
    GameObject& fillObject = bar.CreateChild("Fill");
    fillObject.AddComponent<RectTransform>();
    fill = &fillObject.AddComponent<Image>();
    fill->fillAmount = 0.5f;  // whatever the authored value, the board decides
    GameObject& percentObject = bar.CreateChild("Percent");
    percentObject.AddComponent<RectTransform>();
    percent = &percentObject.AddComponent<Text>();
    auto& progress = bar.AddComponent<BoardProgressBar>();
    progress.fill = Ref<Image>(fill);
    progress.percent = Ref<Text>(percent);

    GameObject& labelObject = gamePlayPanel->CreateChild("Level Label");
    labelObject.AddComponent<RectTransform>();
    level = &labelObject.AddComponent<Text>();
    labelObject.AddComponent<LevelLabel>().label = Ref<Text>(level);
  }

  Vec2 ButtonPoint(std::size_t p) const {
    return ui->SelectionBtns.at(p)->GetComponent<RectTransform>()->screenRect().center();
  }

  Image* fill = nullptr;
  Text* percent = nullptr;
  Text* level = nullptr;
};

TEST_F(BoardStatusTest, GemsPlacedWithThePenMoveTheBar) {
  StartBoard(kTwoColours);
  BuildPalette();
  ASSERT_EQ(board->blockData.size(), 2u);
  const std::size_t red = board->blockData[0].Block.size() == 4 ? 0 : 1;
  ASSERT_EQ(board->blockData[red].Block.size(), 4u);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
  EXPECT_EQ(percent->text, "0%");

  pointer().Click(ButtonPoint(red));
  // The stick may cover a block it passes over on its way, so the bar is checked against
  // the blocks' own state after every stroke.
  int strokes = 0;
  std::size_t before = 0;
  for (const Ref<GameObject>& block : board->blockData[red].Block) {
    if (strokes == 3) break;
    if (block->GetComponent<PerBlockData>()->isPlayed) continue;
    const Vec2 at = ScreenOf(block->transform().position());
    if (strokes == 0) {
      pointer().Press(at);
    } else {
      pointer().DragTo(at, 2);
    }
    ASSERT_TRUE(block->GetComponent<PerBlockData>()->isPlayed) << block->name;
    ++strokes;
    engine().Step();
    std::size_t covered = 0;
    for (std::size_t c = 0; c < board->AllCubes.size(); ++c)
      covered += Block(c).isPlayed ? 1 : 0;
    EXPECT_GT(covered, before);
    before = covered;
    EXPECT_FLOAT_EQ(fill->fillAmount, static_cast<float>(covered) / 6) << strokes;
    EXPECT_EQ(percent->text, std::to_string(covered * 100 / 6) + "%") << strokes;
  }
  pointer().Release();
  EXPECT_GE(before, 2u);
  EXPECT_LT(before, 6u);
}

TEST_F(BoardStatusTest, BlocksCoveredWithoutThePenCountToo) {
  StartBoard(kTwoColours);
  BuildPalette();
  // As a board restored half-painted comes back: its blocks covered, no gem placed now.
  for (std::size_t c = 0; c < 5; ++c)
    ASSERT_TRUE(CoverBlock(Block(c)));
  engine().Step();
  EXPECT_FLOAT_EQ(fill->fillAmount, 5.0f / 6);
  EXPECT_EQ(percent->text, "83%");
  ASSERT_TRUE(CoverBlock(Block(5)));
  engine().Step();
  EXPECT_FLOAT_EQ(fill->fillAmount, 1);
  EXPECT_EQ(percent->text, "100%");
}

TEST_F(BoardStatusTest, TheFinishedBoardShowsTheNextLevel) {
  Settings::SetInt("Level", 2);
  player->CurrentLevel = 2;
  StartBoard(kTwoColours);
  BuildPalette();
  EXPECT_EQ(level->text, "Level 3");

  pointer().Click(ButtonPoint(0));
  bool pressed = false;
  for (int guard = 0; game->BlockCounter < 2 && guard < 10; ++guard) {
    const auto group = static_cast<std::size_t>(game->CurrColorNum);
    for (const Ref<GameObject>& block : board->blockData[group].Block) {
      if (block->GetComponent<PerBlockData>()->isPlayed) continue;
      const Vec2 at = ScreenOf(block->transform().position());
      if (!pressed) {
        pointer().Press(at);
        pressed = true;
      } else {
        pointer().DragTo(at, 2);
      }
      if (static_cast<std::size_t>(game->CurrColorNum) != group || game->BlockCounter == 2) break;
    }
  }
  pointer().Release();
  ASSERT_EQ(game->BlockCounter, 2);
  // The gameplay panel is hidden at the finish; the label on the menu of the next scene
  // reads the same level controller state.
  gamePlayPanel->SetActive(true);
  engine().Step();
  EXPECT_EQ(percent->text, "100%");
  EXPECT_EQ(level->text, "Level 4");
}

TEST(BoardProgressTest, PercentIsRoundedDownAndAnEmptyBoardIsNotStarted) {
  struct Case {
    std::size_t covered, total;
    const char* text;
    float fraction;
  };
  for (const Case& c :
       {Case{0, 0, "0%", 0}, Case{0, 7, "0%", 0}, Case{1, 200, "0%", 0.005f},
        Case{199, 200, "99%", 0.995f}, Case{200, 200, "100%", 1}, Case{1, 3, "33%", 1.0f / 3}}) {
    const BoardProgress progress{c.covered, c.total};
    EXPECT_EQ(progress.PercentText(), c.text) << c.covered << "/" << c.total;
    EXPECT_FLOAT_EQ(progress.fraction(), c.fraction) << c.covered << "/" << c.total;
  }
}

}  // namespace
}  // namespace gp::testing
