/*
 * Feeds pointer, wheel and key events through the engine and checks what game code reads from
 * Input in each frame. Probe components record their readings during Update into a vector owned by
 * the fixture, one entry per frame, so tests can check the exact frame in which a press or release
 * shows. Other checks ask the input service directly, after the frame has run. Press, MoveTo and
 * Release each run one frame, while the Push calls only queue events for the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace gp::testing {
namespace {

class InputTest : public UiTest {
 protected:
  struct Frame {
    bool down, held, up;
    int touches;
  };
  // Records what the primary pointer reads in the update of each frame.
  class Probe : public Component {
    GP_COMPONENT(Probe)
   public:
    // Owned by the fixture. It has to be set before the first frame, as Update uses it unchecked.
    std::vector<Frame>* frames = nullptr;
    void Update() override {
      frames->push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                         Input::GetMouseButtonUp(0), Input::touchCount()});
    }
  };

  void SetUp() override {
    UiTest::SetUp();
    engine().CreateGameObject("probe").AddComponent<Probe>().frames = &frames_;
    engine().Step();  // the probe starts
    // Drops the reading of the start-up frame, so that index 0 is the first frame a test runs
    // itself.
    frames_.clear();
  }

  std::vector<Frame> frames_;
};

TEST_F(InputTest, PressHoldAndReleaseReadOnePhaseEachFrame) {
  pointer().Press({100, 200});
  pointer().MoveTo({110, 200});
  pointer().Release();
  engine().Step();
  // One reading for each of the three pointer calls and one for the last Step.
  ASSERT_EQ(frames_.size(), 4u);
  EXPECT_TRUE(frames_[0].down && frames_[0].held && !frames_[0].up);
  EXPECT_TRUE(!frames_[1].down && frames_[1].held && !frames_[1].up);
  // In the release frame the button reads as up and no longer as held; in the press frame it reads
  // as both down and held.
  EXPECT_TRUE(!frames_[2].down && !frames_[2].held && frames_[2].up);
  EXPECT_TRUE(!frames_[3].down && !frames_[3].held && !frames_[3].up);
  // The lifting finger is still listed in its last frame.
  EXPECT_EQ(frames_[2].touches, 1);
  EXPECT_EQ(frames_[3].touches, 0);
  EXPECT_EQ(Input::mousePosition(), Vec2(110, 200));
}

TEST_F(InputTest, ATapPushedBeforeOneFrameShowsItsDownAndItsUpFrame) {
  pointer().PushDown({5, 5}, 0);
  pointer().PushUp(0);
  // Both events are queued before the first frame, yet the release waits for the second. Taken
  // together, they would leave no frame in which a handler could see the press.
  engine().RunFrames(3);
  ASSERT_EQ(frames_.size(), 3u);
  EXPECT_TRUE(frames_[0].down);
  EXPECT_TRUE(frames_[1].up);
  EXPECT_FALSE(frames_[2].down || frames_[2].held || frames_[2].up);
}

TEST_F(InputTest, SecondFingerKeepsThePressAndTheOldestFingerLeads) {
  InputService& input = engine().Service<InputService>();
  pointer().Press({100, 100}, 0);
  pointer().Press({300, 300}, 1);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.mousePosition(), Vec2(100, 100));
  pointer().Release(0);
  // The button stands for all fingers together: it stays held while one is down, and reads as up
  // only when the last one lifts.
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), Vec2(300, 300));  // the remaining finger leads
  pointer().Release(1);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // Finger 0 has left the list; the one counted is finger 1 in its lifting frame.
  EXPECT_EQ(frames_.back().touches, 1);
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
  InputService& input = engine().Service<InputService>();
  pointer().Press({10, 10});
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  pointer().MoveTo({14, 13});
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(4, 3));
  // A frame without events: the finger stays listed, but its phase and delta must not repeat the
  // last move.
  engine().Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0));
  pointer().Release();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, AHoveringMouseMovesThePointerWithoutPressing) {
  pointer().MoveTo({40, 50});
  EXPECT_EQ(Input::mousePosition(), Vec2(40, 50));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ReleaseWithoutPressAndRepeatedPressAreHarmless) {
  // Finger 3 was never down, so its release must not make a touch that ends.
  pointer().Release(3);
  EXPECT_EQ(Input::touchCount(), 0);
  pointer().Press({1, 1});
  pointer().Press({2, 2});  // the finger is already down: a move
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), Vec2(2, 2));
}

TEST_F(InputTest, PinchModifierAddsAStandInTouchWhereTheDragBegan) {
  InputService& input = engine().Service<InputService>();
  pointer().SetPinchModifier(true);
  pointer().Press({200, 400});
  ASSERT_EQ(input.touchCount(), 2);
  // This reference is read only before the next frame runs; the later checks fetch the touch
  // again.
  const Touch& standIn = input.GetTouch(1);
  EXPECT_EQ(standIn.fingerId, Touch::kPinchStandIn);
  EXPECT_EQ(standIn.position, Vec2(200, 400));
  pointer().DragTo({200, 500}, 2);
  EXPECT_EQ(input.GetTouch(1).position, Vec2(200, 400));
  EXPECT_EQ(input.mousePosition(), Vec2(200, 500));  // the stand-in never leads
  pointer().SetPinchModifier(false);
  engine().Step();
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
  engine().Step();
  EXPECT_EQ(input.touchCount(), 1);
}

TEST_F(InputTest, WheelStepsAddUpForOneFrame) {
  InputQueue& queue = engine().Service<InputQueue>();
  queue.Push(WheelEvent{1, {5, 5}});
  queue.Push(WheelEvent{2, {6, 6}});
  engine().Step();
  // Both turns arrive in the same frame and add up, 1 + 2 = 3. The next frame starts from zero
  // again.
  EXPECT_EQ(Input::mouseScrollDelta(), 3);
  engine().Step();
  EXPECT_EQ(Input::mouseScrollDelta(), 0);
}

}  // namespace
}  // namespace gp::testing

namespace gp::testing {
namespace {

// Works like InputTest, with a probe for keys: the first frame starts the probe and its reading is
// thrown away.
class KeyInputTest : public UiTest {
 protected:
  // Records, in the update of each frame, whether H and J read as pressed.
  class KeyProbe : public Component {
    GP_COMPONENT(KeyProbe)
   public:
    std::vector<std::pair<bool, bool>>* frames = nullptr;
    void Update() override {
      frames->emplace_back(Input::GetKeyDown(KeyCode::H), Input::GetKeyDown(KeyCode::J));
    }
  };

  void SetUp() override {
    UiTest::SetUp();
    engine().CreateGameObject("probe").AddComponent<KeyProbe>().frames = &frames_;
    engine().Step();
    frames_.clear();
  }
  // Only queues the press; the test has to run a frame before it can be read.
  void PushKey(KeyCode key) { engine().Service<InputQueue>().Push(KeyEvent{key}); }

  std::vector<std::pair<bool, bool>> frames_;
};

TEST_F(KeyInputTest, AKeyPressReadsAsDownForOneFrameOnlyAndOnlyForItsKey) {
  PushKey(KeyCode::H);
  PushKey(KeyCode::H);  // twice before one frame: still one press
  engine().RunFrames(2);
  PushKey(KeyCode::J);
  engine().Step();
  ASSERT_EQ(frames_.size(), 3u);
  EXPECT_EQ(frames_[0], std::make_pair(true, false));
  // The second press of H is merged into the first frame, not carried over to this one as a tap's
  // release would be.
  EXPECT_EQ(frames_[1], std::make_pair(false, false));
  EXPECT_EQ(frames_[2], std::make_pair(false, true));
}

}  // namespace
}  // namespace gp::testing
