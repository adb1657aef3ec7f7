// The built-in player paints a board through the real input path: palette taps and
// stick drags pushed into the input queue.
#include <gtest/gtest.h>

#include "app/common/autoplay_mouse.h"
#include "app/common/autoplay_painter.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

// Twelve blocks in four groups, numbered by first appearance: red 0 with 4 blocks, green 1 with 3,
// blue 2 with 3 and white 3 with 2. The tests below rely on these numbers.
const PixelRows kFourColours = {
    {kRed, kRed, kGreen, kGreen}, {kRed, kBlue, kBlue, kGreen}, {kWhite, kWhite, kBlue, kRed}};

class AutoplayPainterTest : public PlayTest {};

TEST_F(AutoplayPainterTest, PaintsEveryColourToTheEnd) {
  StartBoard(kFourColours);
  BuildPalette();
  app::AutoplayHand hand(engine());
  app::AutoplayPainter painter(engine(), hand);
  int strokes = 0;
  painter.betweenStrokes = [&] { ++strokes; };
  const app::PaintOutcome outcome = painter.PaintBoard();
  EXPECT_TRUE(outcome.finished) << outcome.error;
  EXPECT_EQ(outcome.gemsPlaced, 12);
  for (std::size_t cube = 0; cube < board->AllCubes.size(); ++cube)
    EXPECT_TRUE(Block(cube).isPlayed) << cube;
  // Four colours need at least one stroke each; how many more the painter takes is left open.
  EXPECT_GE(strokes, 4);
  for (std::size_t g = 0; g < board->blockData.size(); ++g)
    EXPECT_EQ(Button(g).ColorCountVal, 0) << g;
}

TEST_F(AutoplayPainterTest, BlocksOutOfReachAreBroughtIntoViewWithTwoFingers) {
  StartBoard(kFourColours);
  BuildPalette();
  // Zoomed in so far that most blocks lie off the screen.
  camera->GetComponent<CameraPinchZoom>()->minSize = 0.5f;
  // The lower limit set just before lies under this size, so the zoom range allows it.
  camera->orthographicSize = 1;
  int offScreen = 0;
  for (std::size_t cube = 0; cube < board->AllCubes.size(); ++cube) {
    const Vec2 at = ScreenOfCube(cube);
    // The whole chain of comparisons is the condition, so a cube adds 1 at most, even when it is
    // out on both axes. The far edges are exclusive: x = 1080 is already off the screen, x = 1079
    // is not.
    offScreen += at.x < 0 || at.x >= 1080 || at.y < 0 || at.y >= 1920 ? 1 : 0;
  }
  // Guards the setup: if most blocks were visible from the start, the board could be finished
  // without moving the view and the test would show nothing.
  ASSERT_GE(offScreen, 6);
  const Vec3 before = camera->transform().position();
  app::AutoplayHand hand(engine());
  app::AutoplayPainter painter(engine(), hand);
  const app::PaintOutcome outcome = painter.PaintBoard();
  EXPECT_TRUE(outcome.finished) << outcome.error;
  EXPECT_EQ(outcome.gemsPlaced, 12);
  EXPECT_GT(glm::length(camera->transform().position() - before), 0.5f) << "the view was panned";
}

TEST_F(AutoplayPainterTest, WithTheMouseBlocksOutOfReachArePannedIntoView) {
  StartBoard(kFourColours);
  BuildPalette();
  camera->GetComponent<CameraPinchZoom>()->minSize = 0.5f;
  camera->orthographicSize = 1;
  const Vec3 before = camera->transform().position();
  app::AutoplayMouse mouse(engine());
  app::AutoplayPainter painter(engine(), mouse);
  const app::PaintOutcome outcome = painter.PaintBoard();
  EXPECT_TRUE(outcome.finished) << outcome.error;
  EXPECT_EQ(outcome.gemsPlaced, 12);
  EXPECT_GT(glm::length(camera->transform().position() - before), 0.5f) << "the view was panned";
  // Both ways of panning must have been used, by dragging and by keys, so neither can stop working
  // unnoticed behind the other.
  EXPECT_GE(mouse.dragPans(), 1);
  EXPECT_GE(mouse.keyPans(), 1);
  // Zooming out would also bring the blocks into view and let the board finish, so it has to be
  // ruled out separately.
  EXPECT_EQ(mouse.wheelZooms() + mouse.keyZooms(), 0) << "panned, never zoomed out";
}

TEST_F(AutoplayPainterTest, ABlockThatNeverTakesAGemIsReported) {
  StartBoard(kFourColours);
  BuildPalette();
  // The blue blocks' colliders are gone: the stick's tip can never touch them.
  for (const Ref<GameObject>& block : board->blockData[2].Block)
    Destroy(*block->GetComponent<BoxCollider>());
  engine().Step();
  app::AutoplayHand hand(engine());
  app::AutoplayPainter painter(engine(), hand);
  const app::PaintOutcome outcome = painter.PaintBoard();
  EXPECT_FALSE(outcome.finished);
  // Group 2 is blue, and none of its 3 blocks could take a gem, so all 3 are still open. The
  // painter must give up and name the colour instead of trying for ever.
  EXPECT_NE(outcome.error.find("colour 2 is stuck with 3 gems left"), std::string::npos)
      << outcome.error;
}

}  // namespace
}  // namespace gp::testing
