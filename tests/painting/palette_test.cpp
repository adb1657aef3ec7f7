// The palette: buttons built from the board's groups, colour selection, counting and
// the automatic advance; the single-instance rules of the screen flow, the level
// controller and the product information.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace gp::testing {
namespace {

// Red: 3 blocks, green: 2, blue: 1 (groups in reading order).
const PixelRows kThreeColours = {{kRed, kRed, kGreen}, {kRed, kGreen, kBlue}};

// Runs each test on the six-block board above with its palette already built. Cubes are numbered
// row by row, so red (group 0) holds cubes 0, 1 and 3, green (group 1) cubes 2 and 4, and blue
// (group 2) cube 5.
class PaletteTest : public PlayTest {
 protected:
  // The board has to exist before the palette, whose buttons are made from the board's groups.
  void SetUp() override {
    PlayTest::SetUp();
    StartBoard(kThreeColours);
    BuildPalette();
  }

  // True when the block's collider is enabled and its marker is showing as well. A false result
  // therefore says that at least one of the two is off, not that both are.
  bool Live(std::size_t cube) const {
    GameObject& block = *board->AllCubes[cube];
    return block.GetComponent<BoxCollider>()->enabled() && Block(cube).Image->activeSelf();
  }
};

TEST_F(PaletteTest, OneButtonPerGroupInGroupOrderWithNumberAndCount) {
  ASSERT_EQ(ui->SelectionBtns.size(), 3u);
  ASSERT_EQ(holder->transform().childCount(), 3);
  const int counts[] = {3, 2, 1};
  for (std::size_t g = 0; g < 3; ++g) {
    DimondBtnController& button = Button(g);
    EXPECT_EQ(&holder->transform().GetChild(static_cast<int>(g)).gameObject(),
              ui->SelectionBtns[g].Get());
    EXPECT_EQ(button.colorNumberVal, static_cast<int>(g));
    EXPECT_EQ(button.ColorCountVal, counts[g]);
    EXPECT_EQ(button.ColorNumber->text, std::to_string(g));
    EXPECT_EQ(button.ColorCount->text, std::to_string(counts[g]));
    EXPECT_EQ(button.MainImage->color, board->blockData[g].OriginolColor);
    EXPECT_FALSE(button.Done->activeSelf());
    EXPECT_EQ(button.maincam.Get(), player->MainCamera.Get());
  }
  // Built again (a picture button after Play), the palette appends a second set.
  ui->UpdateUISelectionBtns();
  // The second build adds three buttons to the three already listed, so the earlier ones are
  // neither reused nor removed.
  EXPECT_EQ(ui->SelectionBtns.size(), 6u);
}

TEST_F(PaletteTest, AtPlayStartEveryBlockIsInertAndUnmarked) {
  for (std::size_t c = 0; c < board->AllCubes.size(); ++c)
    EXPECT_FALSE(Live(c)) << c;
}

TEST_F(PaletteTest, SelectingAGroupMakesItsWaitingBlocksLiveAndThePreviousInert) {
  ui->enableItems(0);
  EXPECT_EQ(game->CurrColorNum, 0);
  EXPECT_EQ(ui->PreviousValue, 0);
  for (std::size_t c : {0u, 1u, 3u})
    EXPECT_TRUE(Live(c)) << c;
  for (std::size_t c : {2u, 4u, 5u})
    EXPECT_FALSE(Live(c)) << c;
  // Again the same group: no net change.
  ui->enableItems(0);
  // The previous group and the new one are both 0 here. Switching the previous group off after
  // switching the new one on would leave these three blocks inert.
  EXPECT_TRUE(Live(0) && Live(1) && Live(3));
  ui->ClickDiomondBtn(1);
  EXPECT_EQ(game->CurrColorNum, 1);
  for (std::size_t c : {2u, 4u})
    EXPECT_TRUE(Live(c)) << c;
  for (std::size_t c : {0u, 1u, 3u, 5u})
    EXPECT_FALSE(Live(c)) << c;
}

TEST_F(PaletteTest, CoveredBlocksStayInertWhenTheirGroupIsSelected) {
  // The mark is set before the selection because selecting is what sorts a group's blocks into
  // waiting and covered ones.
  Block(4).isPlayed = true;
  ui->enableItems(1);
  EXPECT_TRUE(Live(2));
  EXPECT_FALSE(Live(4));
}

TEST_F(PaletteTest, CountingGoesAgainstTheSelectedButtonAndFinishesAtZero) {
  ui->enableItems(1);
  // The call takes no group: the gem is counted against the colour selected just before, so green
  // goes from 2 to 1 here and to 0 on the second call.
  game->CheckAndReduceGemValue();
  EXPECT_TRUE(log().Contains("Reduction"));
  EXPECT_EQ(Button(1).ColorCountVal, 1);
  EXPECT_EQ(Button(1).ColorCount->text, "1");
  EXPECT_EQ(Button(0).ColorCountVal, 3);
  game->CheckAndReduceGemValue();
  DimondBtnController& finished = Button(1);
  EXPECT_EQ(finished.ColorCountVal, 0);
  EXPECT_EQ(finished.ColorCount->text, "0");
  EXPECT_TRUE(finished.Done->activeSelf());
  EXPECT_FALSE(finished.Image->enabled());
  EXPECT_FALSE(finished.GetComponent<gp::Button>()->interactable);
  // Two gems were counted but this is 1, since it goes up for a finished colour and not for a gem.
  EXPECT_EQ(game->BlockCounter, 1);
  // The automatic advance takes the first colour with gems left: group 0.
  EXPECT_EQ(game->CurrColorNum, 0);
  // The search starts from the first group rather than from the one just finished, which is why
  // red is chosen although blue still has a gem.
  EXPECT_TRUE(Button(0).Image->enabled());
}

TEST_F(PaletteTest, TheCountNeverFallsBelowZero) {
  Button(2).UpdateRemainGems();
  // Blue starts with one gem, so the first call already reaches 0 and this one has nothing left to
  // take.
  Button(2).UpdateRemainGems();
  EXPECT_EQ(Button(2).ColorCountVal, 0);
  EXPECT_EQ(Button(2).ColorCount->text, "0");
}

TEST_F(PaletteTest, AfterTheLastGroupTheAdvanceSelectsNothing) {
  for (std::size_t g = 0; g < 3; ++g) {
    Button(g).ColorCountVal = 0;
  }
  // Both fields are set by hand to look as if group 2 were selected, without running the selection
  // itself.
  game->CurrColorNum = 2;
  ui->PreviousValue = 2;
  ui->CheckAndUpdateSelection();
  EXPECT_EQ(game->CurrColorNum, 2);
}

TEST_F(PaletteTest, ASecondScreenFlowRemovesItselfAndTheLevelObjectsKeepTheFirst) {
  GameObject& other = engine().CreateGameObject("UIManager 2");
  // The returned reference is not kept, because the second component is already gone when the next
  // lines run.
  other.AddComponent<UIManager>();
  EXPECT_EQ(UIManager::Instance.Get(), ui);
  EXPECT_EQ(other.GetComponent<UIManager>(), nullptr);

  GameObject& secondLevel = engine().CreateGameObject("Level 2");
  auto& secondPlayer = secondLevel.AddComponent<PlayerController>();
  EXPECT_EQ(PlayerController::Instance.Get(), player);
  // Unlike the screen flow, a second level controller stays on its object; it just does not become
  // the instance.
  EXPECT_EQ(secondLevel.GetComponent<PlayerController>(), &secondPlayer);

  auto& first = engine().CreateGameObject("Product").AddComponent<ProductInfo>();
  auto& second = engine().CreateGameObject("Product 2").AddComponent<ProductInfo>();
  EXPECT_EQ(ProductInfo::Instance.Get(), &first);
  EXPECT_NE(second.gameObject_ptr(), nullptr);
  // The instance destroyed with its scene counts as absent.
  Destroy(first.gameObject());
  // The second one is still alive but did not inherit the place, otherwise the third could not
  // have taken it.
  auto& third = engine().CreateGameObject("Product 3").AddComponent<ProductInfo>();
  EXPECT_EQ(ProductInfo::Instance.Get(), &third);
}

}  // namespace
}  // namespace gp::testing
