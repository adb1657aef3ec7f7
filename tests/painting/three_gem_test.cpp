// The three-gem stick: all three volumes or nothing, the side detectors' flags, the
// order of the three counts, and blocks reached by two volumes at once.
#include <gtest/gtest.h>

#include "painting/collision_by_3_block.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

// Notes, when its object is shown (a palette button's finished mark), which of three
// blocks were covered at that moment.
class CoverProbe : public Component {
  GP_COMPONENT(CoverProbe)
 public:
  std::vector<Ref<PerBlockData>> watched;
  std::vector<bool> seen;
  int shown = 0;
  void OnEnable() override {
    ++shown;
    seen.clear();
    for (const auto& block : watched)
      seen.push_back(block->isPlayed);
  }
};

// Top row: red, red, red, green, red, red; bottom row: blue, red, blue, red, green, green.
const PixelRows kRows = {{kRed, kRed, kRed, kGreen, kRed, kRed},
                         {kBlue, kRed, kBlue, kRed, kGreen, kGreen}};

class ThreeGemTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartBoard(kRows);
    BuildPalette();
    player->StickSelection(1);
    middle = board->Sticks[1]->GetComponentInChildren<CollisionBy3Block>(true);
    ASSERT_NE(middle, nullptr);
  }
  // Presses the finger onto a cube and holds it there for a frame.
  void TouchWith(std::size_t cube) {
    pointer().Press(ScreenOfCube(cube));
    pointer().Step();
    pointer().Release();
  }
  int Covered() const {
    int covered = 0;
    for (std::size_t c = 0; c < board->AllCubes.size(); ++c)
      covered += Block(c).isPlayed ? 1 : 0;
    return covered;
  }
  Collider& BoxOf(std::size_t cube) const {
    return *board->AllCubes[cube]->GetComponent<BoxCollider>();
  }

  CollisionBy3Block* middle = nullptr;
};

TEST_F(ThreeGemTest, ThreeWaitingBlocksOfTheSelectedColourReceiveTheirGemsAtOnce) {
  ui->enableItems(0);
  TouchWith(1);
  EXPECT_TRUE(Block(0).isPlayed && Block(1).isPlayed && Block(2).isPlayed);
  EXPECT_EQ(Covered(), 3);
  EXPECT_EQ(Button(0).ColorCountVal, WaitingBlocks(0));
  EXPECT_EQ(log().Count("Reduction"), 3u);
  EXPECT_TRUE(pen->enabled());
}

TEST_F(ThreeGemTest, TwoOfThreeVolumesOnWaitingBlocksPlaceNothing) {
  ui->enableItems(0);
  TouchWith(4);  // the left detector over green: another colour's block is inert
  TouchWith(5);  // the right detector hangs off the board
  TouchWith(7);  // both detectors over blue
  EXPECT_EQ(Covered(), 0);
  TouchWith(1);
  EXPECT_EQ(Covered(), 3);
  TouchWith(1);  // the middle and both sides over covered blocks
  EXPECT_EQ(Covered(), 3);
  EXPECT_EQ(Button(0).ColorCountVal, WaitingBlocks(0));
}

TEST_F(ThreeGemTest, ASideDetectorLeavingOneOfTwoBlocksClearsItsFlag) {
  ui->enableItems(0);
  engine().Step();
  LeftTriggerDetector& left = *middle->Leftt;
  left.OnTriggerEnter(BoxOf(0));
  left.OnTriggerEnter(BoxOf(1));
  EXPECT_TRUE(middle->LeftOrUperColliderTouch);
  EXPECT_EQ(left.otherOBJ.Get(), board->AllCubes[1].Get());
  left.OnTriggerExit(BoxOf(0));
  EXPECT_FALSE(middle->LeftOrUperColliderTouch);  // although it still touches block 1
  EXPECT_EQ(left.otherOBJ.Get(), board->AllCubes[1].Get());
  left.OnTriggerEnter(BoxOf(4));
  EXPECT_TRUE(middle->LeftOrUperColliderTouch);
}

TEST_F(ThreeGemTest, TheGemsAreCountedLeftRightMiddleAndAFinishedColourAdvancesInside) {
  ui->enableItems(0);
  // The red count is one short of its waiting blocks: the first count of the triple
  // finishes red.
  Button(0).ColorCountVal = 1;
  auto& probe = Button(0).Done->AddComponent<CoverProbe>();
  probe.watched = {Ref<PerBlockData>(&Block(0)), Ref<PerBlockData>(&Block(2)),
                   Ref<PerBlockData>(&Block(1))};
  TouchWith(1);
  ASSERT_EQ(probe.shown, 1);
  // Left covered and counted; right not yet; the middle is covered before the sides but
  // counted last.
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false, true}));
  // Red finished inside the triple: the automatic advance chose green before the triple
  // returned, so the right and middle gems counted against green.
  EXPECT_EQ(game->CurrColorNum, 1);
  EXPECT_EQ(Button(1).ColorCountVal, WaitingBlocks(1) - 2);
}

TEST_F(ThreeGemTest, ABlockReachedByTwoVolumesAtOnceIsCoveredAndCountedOnce) {
  ui->enableItems(0);
  // The left detector is moved onto the middle tip's place: both reach block 1.
  GameObject& leftTip = middle->Leftt->gameObject();
  leftTip.transform().SetLocalPosition(middle->transform().localPosition());
  TouchWith(1);
  EXPECT_TRUE(Block(1).isPlayed && Block(2).isPlayed);
  EXPECT_FALSE(Block(0).isPlayed);
  EXPECT_EQ(log().Count("Reduction"), 2u);
  EXPECT_EQ(Button(0).ColorCountVal, WaitingBlocks(0));
}

}  // namespace
}  // namespace gp::testing
