/*
 * Checks boards built for the phone case, where each cube finds its picture colour by looking
 * along its own backward axis. A first pass assigns the colours, groups the cubes and fills their
 * records; a second pass then puts a gem on each cube and relies on those records. The tests
 * follow that order, comparing the log, the gems' transforms and the result of the flat picture
 * passes. A cube that finds no picture leaves its record without references, and the second pass
 * ends there.
 */
#include <gtest/gtest.h>

#include "painting/board_fixture.h"

namespace gp::testing {
namespace {

class PhoneCaseTest : public BoardTest {};

// Compares component by component. For Euler angles this means 0 and 360 degrees count as
// different, although they are the same rotation.
bool Near(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

TEST_F(PhoneCaseTest, CubesLookBackAtThePictureAndLogTheirNames) {
  ImageManager& board = MakeBoard({{kRed, kRed}}, true);
  // Drops what building the board logged, so the list below holds the lines of the colour pass
  // alone, five for each cube.
  log().Clear();
  board.AssignColorToBlockDataWithMobile();
  const std::string red = "The picked color is :RGBA(1.000, 0.000, 0.000, 1.000)";
  EXPECT_EQ(log().Texts(),
            (std::vector<std::string>{"True", "The picked color is :Cube (0)",
                                      "The picked color is --------------:Cube (0)", red, "0",
                                      "True", "The picked color is :Cube (1)",
                                      "The picked color is --------------:Cube (1)", red, "0"}));
  ASSERT_EQ(board.blockData.size(), 1u);
  EXPECT_EQ(board.blockData[0].Block.size(), 2u);
  EXPECT_TRUE(RecordOf(board, 0).MobileImage);
}

TEST_F(PhoneCaseTest, EveryRunGivesTheNewestGemTheFixedScaleAndRotation) {
  ImageManager& board = MakeBoard({{kRed, kBlue}}, true);
  board.AssignColorToBlockDataWithMobile();
  // Gives the source gems an odd scale, so the fixed value checked below can only have been set by
  // the pass itself.
  for (GameObject* gem : content.gems)
    gem->transform().SetLocalScale(Vec3(3, 4, 5));
  for (int run = 0; run < 2; ++run) {
    board.IntantiateAndAssignReferencesForMobile();
    for (std::size_t k = 0; k < 2; ++k) {
      Transform& gem = RecordOf(board, k).Dimond->transform();
      EXPECT_EQ(gem.localScale(), Vec3(0.02578493f));
      EXPECT_TRUE(Near(gem.localEulerAngles(), Vec3(90, 0, 0))) << "run " << run;
      EXPECT_FALSE(gem.gameObject().activeSelf());
    }
  }
  // The second run adds its gem beside the first run's instead of replacing it, which gives three
  // children after two runs.
  EXPECT_EQ(board.AllCubes[0]->transform().childCount(), 3);
}

TEST_F(PhoneCaseTest, PhoneCaseBlocksLookLikePictureBlocksInTheWorld) {
  ImageManager& phone = MakeBoard({{kRed}}, true);
  phone.AssignColorToBlockDataWithMobile();
  phone.IntantiateAndAssignReferencesForMobile();
  Transform& phoneGem = RecordOf(phone, 0).Dimond->transform();
  Transform& phoneMarker = RecordOf(phone, 0).Image->transform();
  // Values are copied, not references, because the phone board is destroyed before the flat one is
  // built.
  const Vec3 gemPosition = phoneGem.position(), markerPosition = phoneMarker.position();
  const Quat gemRotation = phoneGem.rotation(), markerRotation = phoneMarker.rotation();
  const Vec3 gemScale = phoneGem.lossyScale(), markerScale = phoneMarker.lossyScale();
  Destroy(phone.gameObject());

  ImageManager& flat = MakeBoard({{kRed}});
  flat.AssignColorToBlockData();
  flat.IntantiateAndAssignReferences();
  Transform& gem = RecordOf(flat, 0).Dimond->transform();
  Transform& marker = RecordOf(flat, 0).Image->transform();
  EXPECT_TRUE(Near(gem.position(), gemPosition));
  EXPECT_TRUE(Near(marker.position(), markerPosition));
  EXPECT_TRUE(Near(gem.lossyScale(), gemScale));
  EXPECT_TRUE(Near(marker.lossyScale(), markerScale));
  // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
  // product of 0.9999 allows a difference of about 1.6 degrees.
  EXPECT_GT(std::fabs(glm::dot(gem.rotation(), gemRotation)), 0.9999f);
  EXPECT_GT(std::fabs(glm::dot(marker.rotation(), markerRotation)), 0.9999f);
}

TEST_F(PhoneCaseTest, ACubeFacingAwayFindsNothingAndTheReferencePassStopsThere) {
  ImageManager& board = MakeBoard({{kRed, kBlue, kRed}}, true);
  // Turned over, cube 1's backward axis points up, away from the picture.
  board.AllCubes[1]->transform().SetLocalEulerAngles(Vec3(90, 0, 0));
  log().Clear();
  board.AssignColorToBlockDataWithMobile();
  EXPECT_EQ(log().Count("False"), 1u);
  EXPECT_EQ(log().Count("The picked color is :Cube (1)"), 0u);
  // The blue cube was the one turned away, so no blue group appears and red keeps cubes 0 and 2.
  ASSERT_EQ(board.blockData.size(), 1u);
  EXPECT_EQ(board.blockData[0].Block.size(), 2u);
  EXPECT_FALSE(RecordOf(board, 1).Image);
  board.IntantiateAndAssignReferencesForMobile();
  EXPECT_TRUE(RecordOf(board, 0).Dimond);
  // Cube 2 has a valid record but comes after cube 1, where the pass stopped with an error.
  EXPECT_FALSE(RecordOf(board, 2).Dimond);
  EXPECT_EQ(log().Lines().back().level, LogLevel::Error);
}

}  // namespace
}  // namespace gp::testing
