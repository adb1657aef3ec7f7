/*
 * Checks the builder pass that gives each coloured block its marker, value and hidden gem copy.
 * The tests build a tiny board, run AssignColorToBlockData first because the reference pass relies
 * on its groups and labels, then run IntantiateAndAssignReferences and inspect cubes and records.
 * They also cover a repeated run, a cube without a colour, a missing gem template, and
 * TemprariChanges.
 */
#include <gtest/gtest.h>

#include "painting/board_fixture.h"

namespace gp::testing {
namespace {

class ReferencePassTest : public BoardTest {};

TEST_F(ReferencePassTest, MakesEveryBlockInertWithAGreenMarkerAndAHiddenGem) {
  ImageManager& board = MakeBoard({{kRed, kBlue}, {kBlue, kRed}});
  board.AssignColorToBlockData();
  // Moved off the default layer on purpose, so the layer check below can only pass if the pass
  // resets it.
  RecordOf(board, 1).Image->SetLayer(LayerMask::kWater);
  board.IntantiateAndAssignReferences();
  for (std::size_t p = 0; p < 4; ++p) {
    GameObject& cube = *board.AllCubes[p];
    PerBlockData& record = RecordOf(board, p);
    EXPECT_FALSE(cube.GetComponent<BoxCollider>()->enabled());
    auto* sprite = record.Image->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, board.CurrentSprite);
    EXPECT_EQ(sprite->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(record.Image->layer(), LayerMask::kDefault);
    EXPECT_EQ(record.Value, static_cast<std::int32_t>(p));
    ASSERT_TRUE(record.Dimond);
    EXPECT_FALSE(record.Dimond->activeSelf());
    EXPECT_EQ(record.Dimond->transform().parent(), &cube.transform());
    // The label holds the group number, which leads to the gem template this copy must come from.
    const int group = std::stoi(record.Imagetext->text);
    EXPECT_EQ(record.Dimond->name,
              board.blockData[static_cast<std::size_t>(group)].Gem->name + "(Clone)");
  }
  EXPECT_TRUE(board::CheckPreparedBoard(board).empty());
}

TEST_F(ReferencePassTest, ASecondRunAddsAnotherGemCopyAndReferencesOnlyTheNewest) {
  ImageManager& board = MakeBoard({{kRed}});
  board.AssignColorToBlockData();
  board.IntantiateAndAssignReferences();
  GameObject* first = RecordOf(board, 0).Dimond.Get();
  board.IntantiateAndAssignReferences();
  GameObject& cube = *board.AllCubes[0];
  ASSERT_EQ(cube.transform().childCount(), 3);  // marker, first gem, second gem
  // The first copy stays as child 1 and is no longer referenced; child 2 is the newest.
  EXPECT_EQ(RecordOf(board, 0).Dimond.Get(), &cube.transform().GetChild(2).gameObject());
  EXPECT_NE(RecordOf(board, 0).Dimond.Get(), first);
}

// The pass logs an error and returns at the first cube that the colour pass did not set
// up; the cubes before it are done, the cubes after it are left as they were.
TEST_F(ReferencePassTest, StopsWithAnErrorAtTheFirstCubeOffThePicture) {
  ImageManager& board = MakeBoard({{kRed, kRed, kBlue, kBlue}});
  // Pushes cube 2 off the picture before the colour pass. Cubes 0 and 1 are red and cube 3 is
  // blue, so two groups still form.
  board.AllCubes[2]->transform().SetPosition(Vec3(0, 0.5f, 40));
  board.AssignColorToBlockData();
  ASSERT_EQ(board.blockData.size(), 2u);
  log().Clear();
  board.IntantiateAndAssignReferences();
  ASSERT_EQ(log().Lines().size(), 1u);
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log().Lines()[0].text.find("stopped at cube 2"), std::string::npos);
  EXPECT_TRUE(RecordOf(board, 1).Dimond);
  EXPECT_FALSE(board.AllCubes[1]->GetComponent<BoxCollider>()->enabled());
  PerBlockData& after = RecordOf(board, 3);
  EXPECT_FALSE(after.Dimond);
  EXPECT_TRUE(board.AllCubes[3]->GetComponent<BoxCollider>()->enabled());
  // A finished cube 3 would hold the value 3; zero shows that the pass never reached it.
  EXPECT_EQ(after.Value, 0);
  EXPECT_FALSE(board::CheckPreparedBoard(board).empty());
}

TEST_F(ReferencePassTest, AMissingGemTemplateLogsTheBlocksValue) {
  ImageManager& board = MakeBoard({{kRed, kBlue}});
  board.AssignColorToBlockData();
  // Group 1 is blue and holds only cube 1, so the logged "1" is that block's value, and cube 0
  // still gets its gem.
  board.blockData[1].Gem.Reset();
  log().Clear();
  board.IntantiateAndAssignReferences();
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(RecordOf(board, 1).Dimond);
  EXPECT_TRUE(RecordOf(board, 0).Dimond);
}

TEST_F(ReferencePassTest, TemprariChangesChangesNothing) {
  ImageManager& board = MakeBoard({{kRed, kBlue}});
  board.AssignColorToBlockData();
  board.IntantiateAndAssignReferences();
  // The engine's change counter catches a write to the scene that the board check alone might
  // accept.
  const auto before = engine().ChangeCounter();
  log().Clear();
  board.TemprariChanges();
  EXPECT_EQ(engine().ChangeCounter(), before);
  EXPECT_TRUE(log().Lines().empty());
  EXPECT_TRUE(board::CheckPreparedBoard(board).empty());
}

}  // namespace
}  // namespace gp::testing
