// The pen driver: presses over the interface, two fingers, the label visibility by the
// camera's zoom, the first-zoom selection and the move hint, the desktop wheel.
#include <gtest/gtest.h>

#include <algorithm>

#include "painting/stick_dimonds.h"
#include "platform/input/desktop_gestures.h"
#include "play_fixture.h"

namespace gp::testing {
namespace {

// Red holds cubes 0, 1 and 4, green cubes 2, 3 and 5. Cubes 0 and 5 are opposite corners, which
// the tests use as the two finger positions.
const PixelRows kTwoColours = {{kRed, kRed, kGreen}, {kGreen, kRed, kGreen}};

class PenInputTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartBoard(kTwoColours);
    BuildPalette();
  }
  // Reads the camera's layer mask rather than a label object: the labels are shown or hidden by
  // whether the camera draws this layer.
  bool LabelsShown() const { return camera->SeesLayer(LayerMask::NameToLayer("Water")); }
  Vec3 StickAt() const { return pen->bottel->transform().position(); }
  // A two-finger frame with the first finger over the board.
  void PinchFrame() {
    // Both fingers go down before the single step, so the game meets them in the same frame and
    // does not first see a one-finger press.
    pointer().PushDown(ScreenOfCube(0), 0);
    pointer().PushDown(ScreenOfCube(5), 1);
    pointer().Step();
    pointer().PushUp(1);
    pointer().PushUp(0);
    pointer().Step();
    pointer().Step();
  }
};

TEST_F(PenInputTest, APressThatStartsOverTheInterfaceDoesNothingOnTheBoard) {
  const Vec2 overPalette = holder->GetComponent<RectTransform>()->screenRect().center();
  // Compared exactly further down, because a press over the interface must not write the stick's
  // position at all.
  const Vec3 before = StickAt();
  pointer().Press(overPalette);
  pointer().DragTo(overPalette + Vec2(200, 0), 4);
  EXPECT_EQ(pen->Counter, 0);
  EXPECT_EQ(StickAt(), before);
  pointer().Release();
  // Over the board the same press moves the stick onto the finger.
  pointer().Press(ScreenOfCube(0));
  EXPECT_EQ(pen->Counter, 1);
  EXPECT_NEAR(StickAt().x, board->AllCubes[0]->transform().position().x, 1e-3f);
  pointer().Release();
}

TEST_F(PenInputTest, TwoFingersDownFreezeTheStickAndLiftingOneLetsItFollow) {
  pointer().Press(ScreenOfCube(0));
  const Vec3 held = StickAt();
  pointer().PushDown(ScreenOfCube(5), 1);
  pointer().Step();
  // The first finger moves while the second is still down, so any change in the stick's position
  // here would mean it had followed.
  pointer().MoveTo(ScreenOfCube(2));
  pointer().MoveTo(ScreenOfCube(2));
  EXPECT_NEAR(glm::distance(StickAt(), held), 0, 1e-4f);
  pointer().PushUp(1);
  pointer().Step();
  // With one finger left the stick has to follow again, so this move towards another cube must
  // carry it clearly away from where it was held.
  pointer().MoveTo(ScreenOfCube(1));
  EXPECT_GT(glm::distance(StickAt(), held), 0.5f);
  pointer().Release();
}

TEST_F(PenInputTest, CameraSize99Point9ShowsTheLabelsAnd100HidesThem) {
  // Marks the first game as over, which keeps the move hint out of this test.
  Settings::SetInt("FirstTime", 1);
  // With the zoom component off, the two-finger frames cannot change the camera size that the test
  // sets by hand.
  camera->GetComponent<CameraPinchZoom>()->SetEnabled(false);
  camera->orthographicSize = 99.9f;
  PinchFrame();
  EXPECT_TRUE(LabelsShown());
  EXPECT_TRUE(pen->HideTeXtOrNot());
  camera->orthographicSize = 100;
  // Despite its name the call returns true when the labels are shown. It also applies the result
  // itself, so the check after it needs no frame in between, but must come second.
  EXPECT_FALSE(pen->HideTeXtOrNot());
  EXPECT_FALSE(LabelsShown());
}

TEST_F(PenInputTest, TheFirstZoomInOfTheFirstGameSelectsGroup0AndShowsTheHintFor10Seconds) {
  ui->enableItems(1);  // a colour chosen on the palette before the first zoom-in
  camera->GetComponent<CameraPinchZoom>()->SetEnabled(false);
  PinchFrame();
  EXPECT_EQ(game->CurrColorNum, 0);
  EXPECT_EQ(Settings::GetInt("FirstTime"), 1);
  EXPECT_TRUE(ui->Indication->activeSelf());
  EXPECT_FALSE(ui->DoneBtn->activeSelf());
  EXPECT_TRUE(pen->EnableFirst);  // the next zoomed-in two-finger frame selects 0 once more
  // 9.5 seconds falls short of the hint's 10, and the further 0.6 brings the total to 10.1, just
  // past it.
  engine().RunFor(9.5);
  EXPECT_TRUE(ui->Indication->activeSelf());
  engine().RunFor(0.6);
  EXPECT_FALSE(ui->Indication->activeSelf());
  ui->enableItems(1);
  // In the first game the selection of group 0 happens on two zoomed-in two-finger frames. This
  // second one clears the flag, so the third leaves group 1 selected.
  PinchFrame();
  EXPECT_EQ(game->CurrColorNum, 0);
  EXPECT_FALSE(pen->EnableFirst);
  ui->enableItems(1);
  PinchFrame();
  EXPECT_EQ(game->CurrColorNum, 1);
}

TEST_F(PenInputTest, AColourTappedBeforeTheFirstZoomInGivesWayOnThePaletteToo) {
  for (bool firstGame : {true, false}) {
    SCOPED_TRACE(firstGame ? "first game" : "later game");
    Settings::SetInt("FirstTime", firstGame ? 0 : 1);
    // Armed again for each pass, so that the second pass does not depend on what the first left
    // behind.
    pen->EnableFirst = true;
    camera->GetComponent<CameraPinchZoom>()->SetEnabled(false);
    // 120 is above the label limit of 100, so the tap happens while zoomed out; 60 below brings
    // the next two-finger frame into the zoomed-in range.
    camera->orthographicSize = 120;
    Button(1).ClickDiomondBtn();  // a tap on colour 1 while zoomed out
    ASSERT_EQ(game->CurrColorNum, 1);
    ASSERT_TRUE(Button(1).Image->enabled());
    camera->orthographicSize = 60;
    PinchFrame();
    // The board, the stick and the palette agree on colour 0.
    EXPECT_EQ(game->CurrColorNum, 0);
    const auto& visuals = pen->bottel->GetComponent<StickDimonds>()->Dimonds;
    EXPECT_TRUE(visuals[0]->activeSelf());
    EXPECT_FALSE(visuals[1]->activeSelf());
    EXPECT_TRUE(Button(0).Image->enabled());
    EXPECT_FALSE(Button(1).Image->enabled());
  }
}

TEST_F(PenInputTest, InLaterGamesTheFirstZoomInSelectsGroup0OnceWithoutTheHint) {
  Settings::SetInt("FirstTime", 1);
  camera->GetComponent<CameraPinchZoom>()->SetEnabled(false);
  PinchFrame();
  EXPECT_EQ(game->CurrColorNum, 0);
  EXPECT_FALSE(ui->Indication->activeSelf());
  // A later game clears the flag on its first zoomed-in frame, whereas the first game needs two.
  EXPECT_FALSE(pen->EnableFirst);
}

TEST_F(PenInputTest, OnTheDesktopTheWheelCountsAsAPinch) {
  camera->orthographicSize = 120;
  EXPECT_FALSE(pen->HideTeXtOrNot());
  // Stops as soon as the labels appear, and gives up after four notches so that a wheel without
  // effect fails the checks instead of looping.
  for (int k = 0; k < 4 && !LabelsShown(); ++k)
    pointer().Wheel(1, ScreenOfCube(0));
  EXPECT_LT(camera->orthographicSize, 100);
  EXPECT_TRUE(LabelsShown());
  EXPECT_EQ(game->CurrColorNum, 0);
  EXPECT_EQ(Settings::GetInt("FirstTime"), 1);
}

}  // namespace

// The window's wheel reaches the game through the desktop's two fingers, as a pinch does.
TEST_F(PenInputTest, TheWindowsFirstWheelZoomInMakesColour0LiveAndADragPaintsIt) {
  const auto& colour0 = board->blockData[0].Block;
  // Requires the whole group to be live, with both collider and marker on, so a single block left
  // behind makes it false.
  const auto live = [&] {
    return std::all_of(colour0.begin(), colour0.end(), [&](const Ref<GameObject>& block) {
      return block->GetComponent<BoxCollider>()->enabled() &&
             block->GetComponent<PerBlockData>()->Image->activeSelf();
    });
  };
  camera->orthographicSize = 120;
  ASSERT_FALSE(live());
  DesktopGestures& desktop = engine().Service<DesktopGestures>();
  // Worked out before the zoom and used again as the end of the drag, so the test relies on the
  // wheel zoom keeping this block under the pointer.
  const Vec2 over = ScreenOf(colour0[0]->transform().position());
  for (int step = 0; step < 20 && camera->orthographicSize >= 100; ++step) {
    desktop.Wheel(1, over);
    // The wheel acts through finger input spread over frames, so the camera size is read again
    // only after a few of them.
    engine().RunFrames(4);
  }
  ASSERT_LT(camera->orthographicSize, 100);
  EXPECT_TRUE(LabelsShown());
  EXPECT_EQ(Settings::GetInt("FirstTime"), 1);
  EXPECT_TRUE(live());
  // A left-button drag onto the block paints it.
  const Vec2 start = ScreenOf(colour0[1]->transform().position());
  desktop.ButtonDown(MouseButton::Left, start);
  engine().RunFrames(2);
  // Moves in quarters of the way, one frame each, and the last step (4 / 4) lands exactly on the
  // target block.
  for (int k = 1; k <= 4; ++k) {
    desktop.MouseMove(start + (over - start) * (static_cast<float>(k) / 4));
    engine().RunFrames(1);
  }
  engine().RunFrames(2);
  desktop.ButtonUp(MouseButton::Left, over);
  engine().RunFrames(2);
  EXPECT_TRUE(colour0[0]->GetComponent<PerBlockData>()->isPlayed);
}

}  // namespace gp::testing
