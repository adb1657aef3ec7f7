/*
 * Checks what happens when a freshly built board starts: the ad interval is worked out from the
 * number of cubes, and stick 0 is selected on the player controller. PreparedBoard builds the
 * board and fills its references, and the first engine step then runs the start. A
 * PlayerController has to be added before that step, or the start logs an error instead.
 */
#include <gtest/gtest.h>

#include "flow/player_controller.h"
#include "painting/board_fixture.h"

namespace gp::testing {
namespace {

TEST(AdIntervalTest, ThirtyPercentOfTheCubesInFloatPrecisionTiesToEven) {
  // Halves go to the even neighbour: 15 cubes give 4.5 and 4, while 25 give 7.5 and 8. Others
  // round to the nearest, as 256 gives 76.8 and 77.
  const std::pair<std::size_t, std::int32_t> table[] = {
      {0, 0},  {1, 0},   {2, 1},    {5, 2},    {15, 4},
      {25, 8}, {35, 10}, {125, 38}, {256, 77}, {16384, 4915}};
  for (const auto& [cubes, interval] : table)
    EXPECT_EQ(AdIntervalForCubes(cubes), interval) << cubes;
}

class BoardStartTest : public BoardTest {
 protected:
  ImageManager& PreparedBoard(const PixelRows& rows) {
    ImageManager& board = MakeBoard(rows);
    board.AssignColorToBlockData();
    board.IntantiateAndAssignReferences();
    return board;
  }
};

TEST_F(BoardStartTest, TheBoardStartSelectsStickZeroAndSetsTheAdInterval) {
  auto& player = engine().CreateGameObject("Player").AddComponent<PlayerController>();
  player.TotalGems = 99;
  // Five cubes: 5 x 0.3 = 1.5, which goes to the even 2.
  ImageManager& board = PreparedBoard({{kRed, kRed, kBlue, kBlue, kGreen}});
  EXPECT_EQ(ImageManager::Instance.Get(), &board);
  // Stick 0 is hidden first, so finding it active after the step shows that the start selected it.
  board.Sticks[0]->SetActive(false);
  engine().Step();
  EXPECT_EQ(player.TotalGems, 2);
  EXPECT_EQ(player.CurrentStickNumber, 0);
  EXPECT_TRUE(board.Sticks[0]->activeSelf());
  EXPECT_FALSE(board.Sticks[1]->activeSelf());
}

TEST_F(BoardStartTest, StickSelectionSwapsSticksInPlace) {
  auto& player = engine().CreateGameObject("Player").AddComponent<PlayerController>();
  ImageManager& board = PreparedBoard({{kRed, kBlue}});
  engine().Step();
  // Only stick 0 is moved, so stick 1 can be at this place later only by taking it over from the
  // stick it replaces.
  board.Sticks[0]->transform().SetPosition(Vec3(4, 5, 6));
  player.StickSelection(1);
  EXPECT_FALSE(board.Sticks[0]->activeSelf());
  EXPECT_TRUE(board.Sticks[1]->activeSelf());
  EXPECT_LT(glm::length(board.Sticks[1]->transform().position() - Vec3(4, 5, 6)), 1e-5f);
  EXPECT_EQ(player.CurrentStickNumber, 1);
  // Selecting the current stick hides and shows it and leaves it where it is.
  player.StickSelection(1);
  EXPECT_TRUE(board.Sticks[1]->activeSelf());
  EXPECT_LT(glm::length(board.Sticks[1]->transform().position() - Vec3(4, 5, 6)), 1e-5f);
  // A stick number the board does not have changes nothing.
  log().Clear();
  player.StickSelection(5);
  EXPECT_EQ(player.CurrentStickNumber, 1);
  EXPECT_TRUE(board.Sticks[1]->activeSelf());
  EXPECT_EQ(log().Lines().size(), 1u);
}

TEST_F(BoardStartTest, ASecondPlayerControllerStaysButTheFirstKeepsTheInstance) {
  auto& first = engine().CreateGameObject("Player").AddComponent<PlayerController>();
  GameObject& other = engine().CreateGameObject("Other");
  other.AddComponent<PlayerController>();
  // Unlike a second ImageManager, a second PlayerController keeps its component; it just does not
  // become the instance.
  EXPECT_EQ(PlayerController::Instance.Get(), &first);
  EXPECT_NE(other.GetComponent<PlayerController>(), nullptr);
}

TEST_F(BoardStartTest, WithoutALevelControllerTheStartLogsAnError) {
  PreparedBoard({{kRed}});
  // Drops whatever building the board logged, so the single line counted below comes from the
  // start.
  log().Clear();
  engine().Step();
  ASSERT_EQ(log().Lines().size(), 1u);
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Error);
}

}  // namespace
}  // namespace gp::testing
