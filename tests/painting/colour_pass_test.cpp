/*
 * Tests the pass in which AssignColorToBlockData walks the cubes of a board, casts a ray from each
 * one at the picture and sorts the cubes into blockData by the exact colour found. MakeBoard
 * builds the board from rows of pixels; a test may then move a cube, retag the picture or repaint
 * it before running the pass. The results are read back from three places that have to agree: the
 * groups, the label in each cube's record and the log. Group numbers follow the order in which
 * colours are first met, so most expectations depend on the order of the cubes.
 */
#include <gtest/gtest.h>

#include <set>

#include "painting/board_fixture.h"

namespace gp::testing {
namespace {

class ColourPassTest : public BoardTest {};

// Expected colours go through ToColor, so they can be compared with the stored floats for exact
// equality, without a tolerance.
Color Of(Rgba8 p) {
  return ToColor(p);
}

TEST_F(ColourPassTest, LogsEachCubeAndGroupsExactColours) {
  ImageManager& board = MakeBoard({{kRed, kRed, kBlue}});
  log().Clear();
  board.AssignColorToBlockData();
  const std::string red = "The picked color is :RGBA(1.000, 0.000, 0.000, 1.000)";
  const std::string blue = "The picked color is :RGBA(0.000, 0.000, 1.000, 1.000)";
  // The log shows the order of work per cube. Cube 0 opens group 0 and logs "True", red, "0". Cube
  // 1 finds that group already there, so "Ref Color Add" comes before its "0". Cube 2 opens group
  // 1 and logs "True", blue, "1".
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"True", red, "0", "True", red, "Ref Color Add",
                                                     "0", "True", blue, "1"}));
  ASSERT_EQ(board.blockData.size(), 2u);
  EXPECT_EQ(board.blockData[0].OriginolColor, Of(kRed));
  EXPECT_EQ(board.blockData[1].OriginolColor, Of(kBlue));
  EXPECT_EQ(board.blockData[0].Block,
            (std::vector<Ref<GameObject>>{board.AllCubes[0], board.AllCubes[1]}));
  EXPECT_EQ(board.blockData[1].Block, (std::vector<Ref<GameObject>>{board.AllCubes[2]}));
  EXPECT_EQ(RecordOf(board, 0).Imagetext->text, "0");
  EXPECT_EQ(RecordOf(board, 2).Imagetext->text, "1");
  // The pass leaves its working state behind: the index of the last group, 1 here, and the colour
  // and object of the last hit.
  EXPECT_EQ(board.i, 1);
  EXPECT_EQ(board.CurrentColor, Of(kBlue));
  EXPECT_EQ(board.currentHit->name, "Picture");
}

TEST_F(ColourPassTest, SingleColourMakesOneGroupHoldingEveryBlock) {
  ImageManager& board = MakeBoard({{kGreen, kGreen}, {kGreen, kGreen}});
  board.AssignColorToBlockData();
  ASSERT_EQ(board.blockData.size(), 1u);
  EXPECT_EQ(board.blockData[0].Block.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(RecordOf(board, k).Imagetext->text, "0");
}

TEST_F(ColourPassTest, ColoursDifferingOnlyInAlphaMakeTwoGroups) {
  // One step of alpha is the smallest difference a byte can hold, so this fails if the grouping
  // ignores alpha or matches with a tolerance.
  ImageManager& board = MakeBoard({{Rgba8{10, 20, 30, 255}, Rgba8{10, 20, 30, 254}}});
  board.AssignColorToBlockData();
  ASSERT_EQ(board.blockData.size(), 2u);
  EXPECT_EQ(board.blockData[0].OriginolColor.a, 1.0f);
  EXPECT_EQ(board.blockData[1].OriginolColor.a, 254 / 255.0f);
  EXPECT_EQ(RecordOf(board, 1).Imagetext->text, "1");
}

TEST_F(ColourPassTest, GroupZeroIsTheFirstCubeThatReachesThePicture) {
  // Cube 0 is moved off the picture: its ray finds nothing and it joins no group.
  ImageManager& board = MakeBoard({{kRed, kBlue, kRed}});
  // This has to happen between building the board and running the pass, because the ray starts
  // from where the cube stands at that moment.
  board.AllCubes[0]->transform().SetPosition(Vec3(50, 0.5f, 0));
  log().Clear();
  board.AssignColorToBlockData();
  EXPECT_EQ(log().Texts().front(), "False");
  ASSERT_EQ(board.blockData.size(), 2u);
  EXPECT_EQ(board.blockData[0].OriginolColor, Of(kBlue));
  // Red is the colour painted under cube 0, yet it becomes group 1: blue was reached first, and
  // cube 2 is the only red cube that hit the picture.
  EXPECT_EQ(board.blockData[1].Block, (std::vector<Ref<GameObject>>{board.AllCubes[2]}));
  GameObject& missed = *board.AllCubes[0];
  // A missed cube is left untouched: no record, no collider and no marker child. Code that walks
  // AllCubes after a pass has to allow for a null record.
  EXPECT_EQ(missed.GetComponent<PerBlockData>(), nullptr);
  EXPECT_EQ(missed.GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(missed.transform().childCount(), 0);
}

TEST_F(ColourPassTest, AHitOnAnObjectNotTaggedItemIsSkipped) {
  ImageManager& board = MakeBoard({{kRed, kBlue}});
  // The picture keeps its place, so the tag alone decides that the hit does not count.
  board.transform().Find("Picture")->gameObject().tag = "Untagged";
  board.AssignColorToBlockData();
  EXPECT_TRUE(board.blockData.empty());
  EXPECT_EQ(board.AllCubes[0]->GetComponent<PerBlockData>(), nullptr);
}

TEST_F(ColourPassTest, BlockSetUpPlacesTheMarkerFirstAndPointsTheRecordIntoIt) {
  ImageManager& board = MakeBoard({{kRed}});
  board.AssignColorToBlockData();
  GameObject& cube = *board.AllCubes[0];
  ASSERT_NE(cube.GetComponent<BoxCollider>(), nullptr);
  PerBlockData& record = RecordOf(board, 0);
  // The path is cube, marker, holder. Under the holder the sibling order matters: child 0 is the
  // record's Image and child 1 carries its Imagetext.
  Transform& holder = cube.transform().GetChild(0).GetChild(0);
  EXPECT_EQ(record.Image.Get(), &holder.GetChild(0).gameObject());
  EXPECT_EQ(&record.Imagetext->gameObject(), &holder.GetChild(1).gameObject());
  EXPECT_EQ(record.Imagetext->gameObject().layer(), LayerMask::NameToLayer("Water"));
}

TEST_F(ColourPassTest, ASecondPassKeepsTheMarkersAndRebuildsTheGroups) {
  ImageManager& board = MakeBoard({{kRed, kBlue, kGreen, kWhite}});
  board.AssignColorToBlockData();
  // Addresses are kept so that the second pass can be shown to reuse the same marker objects and
  // not build equal looking ones.
  std::vector<GameObject*> markers;
  for (std::size_t k = 0; k < 4; ++k)
    markers.push_back(RecordOf(board, k).Image.Get());
  std::vector<GameObject*> firstGems;
  for (const BlocksData& group : board.blockData)
    firstGems.push_back(group.Gem.Get());

  // The picture changes between the passes: labels and groups follow the new colours.
  Texture& picture = *board.transform()
                          .Find("Picture")
                          ->gameObject()
                          .GetComponent<MeshRenderer>()
                          ->sharedMaterial->mainTexture;
  // Repainting pixel 0 turns red, blue, green, white into white, blue, green, white. White is now
  // met first and holds cubes 0 and 3, so four groups become three and the label of cube 3 drops
  // from "3" to "0".
  picture.SetPixel32(0, 0, kWhite);
  board.AssignColorToBlockData();
  ASSERT_EQ(board.blockData.size(), 3u);
  EXPECT_EQ(board.blockData[0].OriginolColor, Of(kWhite));
  EXPECT_EQ(board.blockData[0].Block.size(), 2u);
  EXPECT_EQ(RecordOf(board, 3).Imagetext->text, "0");
  EXPECT_EQ(RecordOf(board, 1).Imagetext->text, "1");
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(RecordOf(board, k).Image.Get(), markers[k]);
    // A single child shows that no second marker was stacked on the cube.
    EXPECT_EQ(board.AllCubes[k]->transform().childCount(), 1) << "cube " << k;
  }
  // Each group drew its gem template again (the draws went on from the first pass).
  std::set<GameObject*> offered(content.gems.begin(), content.gems.end());
  for (const BlocksData& group : board.blockData)
    EXPECT_TRUE(offered.count(group.Gem.Get()));
}

TEST_F(ColourPassTest, GemTemplatesAreDrawnFromTheGameStatesList) {
  // With one entry in the list each draw can have only one outcome, which makes the check
  // independent of chance.
  game->Dimond = {Ref<GameObject>(content.gems[2])};
  ImageManager& board = MakeBoard({{kRed, kBlue}});
  board.AssignColorToBlockData();
  for (const BlocksData& group : board.blockData)
    EXPECT_EQ(group.Gem.Get(), content.gems[2]);
}

TEST_F(ColourPassTest, AnEmptyGemListStopsThePassAtTheFirstNewGroup) {
  game->Dimond.clear();
  ImageManager& board = MakeBoard({{kRed, kBlue}});
  board.AssignColorToBlockData();
  // The cast succeeds and logs "True", but the new group needs a gem. The pass logs an error and
  // ends before it adds the group or gives the cube a record.
  EXPECT_TRUE(board.blockData.empty());
  EXPECT_EQ(board.AllCubes[0]->GetComponent<PerBlockData>(), nullptr);
  EXPECT_EQ(log().Count("True"), 1u);  // the second cube is never cast
  ASSERT_FALSE(log().Lines().empty());
  EXPECT_EQ(log().Lines().back().level, LogLevel::Error);
}

TEST_F(ColourPassTest, EveryPixelOfALargerPictureLandsInItsOwnColour) {
  // Column sets red and row sets green, so the 35 colours all differ; the largest values, 180 and
  // 200, still fit a byte. Cube 9, for example, belongs to row 1, column 2 and expects (60, 50, 7,
  // 255).
  PixelRows rows(5, std::vector<Rgba8>(7));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x)
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
          Rgba8{static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 50), 7, 255};
  }
  ImageManager& board = MakeBoard(rows);
  board.AssignColorToBlockData();
  ASSERT_EQ(board.blockData.size(), 35u);
  // Cube k stands over column k % 7 of row k / 7 counted from the top.
  for (std::size_t k = 0; k < 35; ++k) {
    const auto& group = board.blockData[k];
    EXPECT_EQ(group.OriginolColor, ToColor(rows[k / 7][k % 7])) << "cube " << k;
    // Since no colour repeats, group k is opened by cube k and has it as its first block.
    EXPECT_EQ(group.Block.front().Get(), board.AllCubes[k].Get());
  }
}

}  // namespace
}  // namespace gp::testing
