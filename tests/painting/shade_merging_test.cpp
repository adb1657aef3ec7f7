/*
 * Checks how groups of similar shades are merged into a parent group, and how markers and gems are
 * hidden and shown afterwards. The merge tests set ParentColor and ColorsSameAsParent on a
 * prepared nine-group board, call CombineObjeForDiffernetShades and compare blockData with a copy
 * taken before. Merging moves blocks between groups but leaves labels alone, so RenumberLabels has
 * to follow before the board passes its check again. The remaining tests cover the marker switch,
 * the full reveal and the tint of a single gem.
 */
#include <gtest/gtest.h>

#include "painting/board_fixture.h"
#include "painting/game_controller.h"

namespace gp::testing {
namespace {

class ShadeMergingTest : public BoardTest {
 protected:
  // Nine groups, one per column, numbered left to right; group g holds cube g of the
  // top row and then cube 9 + g of the bottom row.
  ImageManager& NineGroupBoard() {
    // Red runs 0, 25, up to 200 while green and blue stay fixed, giving nine distinct colours that
    // fit in a byte.
    std::vector<Rgba8> row;
    for (int g = 0; g < 9; ++g)
      row.push_back(Rgba8{static_cast<std::uint8_t>(25 * g), 40, 90, 255});
    ImageManager& board = MakeBoard({row, row});
    board.AssignColorToBlockData();
    board.IntantiateAndAssignReferences();
    return board;
  }
};

TEST_F(ShadeMergingTest, AnEmptyListLogsZeroAndChangesNothing) {
  ImageManager& board = NineGroupBoard();
  const auto before = board.blockData;
  log().Clear();
  board.ParentColor = 2;
  board.CombineObjeForDiffernetShades();
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"0"}));
  ASSERT_EQ(board.blockData.size(), before.size());
  for (std::size_t g = 0; g < before.size(); ++g)
    EXPECT_EQ(board.blockData[g].Block, before[g].Block);
}

TEST_F(ShadeMergingTest, MergingFourAndSevenIntoTwoOfNineGroups) {
  ImageManager& board = NineGroupBoard();
  ASSERT_EQ(board.blockData.size(), 9u);
  const auto before = board.blockData;
  board.ParentColor = 2;
  board.ColorsSameAsParent = {4, 7};
  log().Clear();
  board.CombineObjeForDiffernetShades();
  // The first line is the number of listed groups, as the "0" for an empty list also shows.
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"2", "1", "1"}));
  ASSERT_EQ(board.blockData.size(), 7u);
  // Block order matters: the parent's cubes 2 and 11 come first, then 4 and 13, then 7 and 16, in
  // the order the groups are listed.
  std::vector<Ref<GameObject>> expected = before[2].Block;
  expected.insert(expected.end(), before[4].Block.begin(), before[4].Block.end());
  expected.insert(expected.end(), before[7].Block.begin(), before[7].Block.end());
  EXPECT_EQ(board.blockData[2].Block, expected);
  EXPECT_EQ(board.blockData[2].OriginolColor, before[2].OriginolColor);
  // Pairs of old and new index. Removing 4 shifts the later groups down by one and removing 7
  // shifts them once more, so 5 becomes 4 and 8 becomes 6.
  const std::size_t moved[][2] = {{0, 0}, {1, 1}, {3, 3}, {5, 4}, {6, 5}, {8, 6}};
  for (const auto& [from, to] : moved) {
    EXPECT_EQ(board.blockData[to].OriginolColor, before[from].OriginolColor) << from;
    EXPECT_EQ(board.blockData[to].Block, before[from].Block) << from;
  }
  // Labels and gem copies are untouched by the merge itself.
  EXPECT_EQ(RecordOf(board, 4).Imagetext->text, "4");
  // Cube 17 is 9 + 8, the bottom cube of old group 8. That group is now number 6, yet the label
  // still reads 8.
  EXPECT_EQ(RecordOf(board, 17).Imagetext->text, "8");
  EXPECT_EQ(RecordOf(board, 7).Dimond->name, before[7].Gem->name + "(Clone)");
}

TEST_F(ShadeMergingTest, RenumberingMakesEveryLabelNameItsNewGroup) {
  ImageManager& board = NineGroupBoard();
  board.ParentColor = 2;
  board.ColorsSameAsParent = {4, 7};
  board.CombineObjeForDiffernetShades();
  // Between the merge and the renumbering the labels disagree with the groups, and the check must
  // report it.
  EXPECT_FALSE(board::CheckPreparedBoard(board).empty());
  board::RenumberLabels(board);
  EXPECT_TRUE(board::CheckPreparedBoard(board).empty());
}

// Indexes are judged against the list as it shrinks: in {0, {8, 8}} the first 8 is valid among
// nine groups, but after its removal the last index is 7. A refused list must be rejected as a
// whole, with no earlier entry already merged.
TEST_F(ShadeMergingTest, IndexesThatNameNoGroupLeaveTheBoardAsItWas) {
  struct Case {
    int parent;
    std::vector<std::int32_t> groups;
  };
  // Out of range at once, or once the earlier removals have shortened the list; not in
  // ascending order; listed twice; the parent among the merged groups. The board tool
  // refuses the same lists.
  const Case cases[] = {{9, {1}},    {-1, {1}},      {1, {9}},      {1, {-2}},
                        {0, {8, 8}}, {0, {8, 7, 8}}, {2, {7, 4}},   {2, {4, 4}},
                        {2, {2, 5}}, {4, {2, 4}},    {0, {1, 3, 2}}};
  ImageManager& board = NineGroupBoard();
  const auto before = board.blockData;
  // One board serves all the cases, which works only because each refusal leaves it unchanged.
  for (const Case& c : cases) {
    board.ParentColor = c.parent;
    board.ColorsSameAsParent = c.groups;
    log().Clear();
    board.CombineObjeForDiffernetShades();
    ASSERT_EQ(log().Lines().size(), 1u) << c.parent;
    EXPECT_EQ(log().Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log().Lines()[0].text.starts_with("CombineObjeForDiffernetShades: "));
    EXPECT_TRUE(log().Lines()[0].text.ends_with("; nothing was merged"));
    ASSERT_EQ(board.blockData.size(), before.size());
    for (std::size_t g = 0; g < before.size(); ++g)
      EXPECT_EQ(board.blockData[g].Block, before[g].Block);
  }
}

TEST_F(ShadeMergingTest, HidingTheMarkersHidesEveryMarkerSprite) {
  ImageManager& board = NineGroupBoard();
  board.TurnOffImageComp();
  for (std::size_t k = 0; k < board.AllCubes.size(); ++k) {
    EXPECT_FALSE(RecordOf(board, k).Image->activeSelf());
    // The labels must stay visible, so only the marker object may be switched off and not the
    // parent it hangs from.
    EXPECT_TRUE(RecordOf(board, k).Imagetext->gameObject().activeInHierarchy());
  }
}

TEST_F(ShadeMergingTest, TheRevealShowsEveryGemWithTheBoardMaterial) {
  ImageManager& board = MakeBoard({{kRed, kBlue}, {kGreen, kRed}});
  board.AssignColorToBlockData();
  board.IntantiateAndAssignReferences();
  // One gem already placed, with the game's gem material and its group's tint.
  game->DimondMat = std::make_shared<Material>();
  // Cube 1 gets the game's material first, so the loop proves that the reveal replaces it with the
  // board's own.
  RecordOf(board, 1).TurnOnDimonds();
  board.TurnOnAllDiamonds();
  for (std::size_t k = 0; k < 4; ++k) {
    PerBlockData& record = RecordOf(board, k);
    EXPECT_TRUE(record.Dimond->activeSelf());
    EXPECT_EQ(GemRenderer(*record.Dimond)->sharedMaterial, board.mat) << k;
    // The reveal switches off the marker's parent, which takes the label out of view with it.
    EXPECT_FALSE(record.Image->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(record.Imagetext->gameObject().activeInHierarchy());
    // Revealing a gem does not count as playing its block.
    EXPECT_FALSE(record.isPlayed);
  }
}

TEST_F(ShadeMergingTest, ShowingOneGemTintsItWithItsGroupColour) {
  ImageManager& board = MakeBoard({{kRed, kBlue}});
  board.AssignColorToBlockData();
  board.IntantiateAndAssignReferences();
  game->DimondMat = std::make_shared<Material>();
  // A grey unlike the group's blue, so a tint written to the shared material would show up in the
  // check below.
  game->DimondMat->color = Color{0.5f, 0.5f, 0.5f, 1};
  PerBlockData& record = RecordOf(board, 1);
  record.TurnOnDimonds();
  Renderer& renderer = *GemRenderer(*record.Dimond);
  EXPECT_TRUE(renderer.HasOwnMaterial());
  EXPECT_EQ(renderer.sharedMaterial->color, ToColor(kBlue));
  EXPECT_EQ(game->DimondMat->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(record.Dimond->activeSelf());
  EXPECT_FALSE(record.Image->activeSelf());
  EXPECT_FALSE(record.Imagetext->gameObject().activeSelf());
  EXPECT_FALSE(record.isPlayed);
  EXPECT_FALSE(RecordOf(board, 0).Dimond->activeSelf());
}

}  // namespace
}  // namespace gp::testing
