/*
 * Drives stepped routines, awaitable delays and calls invoked by name through simulated time, then
 * checks random draws and stored settings. Frames pass only when a test calls Step, RunFrames or
 * RunFor, so each test can say exactly which frame a wait must end on. The small components record
 * into their own fields when their routines resume, and the tests read those fields between runs.
 * Where an owner is destroyed, the checks use a handle, a local counter or the surviving object
 * instead, since the component's memory goes with it.
 */
#include <gtest/gtest.h>

#include "engine/test_components.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class TimeTest : public EngineTest {};

// Records the frame time at which each step of its routine resumed.
class Stepper : public Component {
  GP_COMPONENT(Stepper)
 public:
  std::vector<std::string> steps;
  Routine Run() {
    steps.push_back("begin");
    co_await WaitForSeconds(0.5);
    // Adding 0.5 before the cast rounds to the nearest millisecond, so a float time a hair under
    // half a second (499.99 ms) still reads 500.
    steps.push_back("after 0.5 s at " +
                    std::to_string(static_cast<int>(Time::time() * 1000 + 0.5)));
    co_await NextFrame();
    steps.push_back("next frame");
    co_await WaitForEndOfFrame();
    steps.push_back("end of frame");
    co_await WaitForSeconds(10);
    steps.push_back("never");
  }
};

TEST_F(TimeTest, SteppedRoutineWaitsAndEndsWithItsOwner) {
  auto& object = engine().CreateGameObject("S");
  auto& stepper = object.AddComponent<Stepper>();
  RoutineHandle routine = stepper.StartCoroutine(stepper.Run());
  EXPECT_EQ(stepper.steps, std::vector<std::string>{"begin"});  // runs at once to its first wait
  engine().RunFrames(29);  // 29 frames of 1/60 s: not yet 0.5 s
  EXPECT_EQ(stepper.steps.size(), 1u);
  // The thirtieth frame brings the wait to 30/60 = 0.5 s, which is exactly when it ends.
  engine().Step();
  ASSERT_EQ(stepper.steps.size(), 2u);
  EXPECT_EQ(stepper.steps[1], "after 0.5 s at 500");
  engine().Step();
  EXPECT_EQ(stepper.steps.size(), 4u);  // next frame, then end of that frame
  EXPECT_EQ(stepper.steps[3], "end of frame");
  object.SetActive(false);  // deactivating the owner's object stops the routine
  object.SetActive(true);
  // Eleven seconds outlast the routine's last wait of 10 s, so a routine that had merely paused
  // would add "never" here.
  engine().RunFor(11);
  EXPECT_EQ(stepper.steps.size(), 4u);
  EXPECT_TRUE(routine.IsDone());
}

TEST_F(TimeTest, SteppedRoutineSurvivesDisablingButNotDestruction) {
  auto& object = engine().CreateGameObject("S");
  auto& stepper = object.AddComponent<Stepper>();
  stepper.StartCoroutine(stepper.Run());
  stepper.SetEnabled(false);
  // 0.6 s covers the half second and the two short waits after it, and leaves the routine inside
  // its 10 s wait.
  engine().RunFor(0.6);
  EXPECT_EQ(stepper.steps.size(), 4u);  // it kept running while disabled
  RoutineHandle second = stepper.StartCoroutine(stepper.Run());
  // From here on only the handle is read, because the stepper is destroyed together with its
  // object.
  Destroy(object);
  engine().RunFor(1);
  EXPECT_TRUE(second.IsDone());
}

// Starts, in its first update, a routine of three waits of 0 s.
class ZeroWaits : public Component {
  GP_COMPONENT(ZeroWaits)
 public:
  std::vector<std::int64_t> frames;
  void Update() override {
    // Run records a frame before its first wait, so the list is no longer empty at the next update
    // and the routine starts only once.
    if (frames.empty()) StartCoroutine(Run());
  }
  Routine Run() {
    frames.push_back(Time::frameCount());
    for (int i = 0; i < 3; ++i) {
      co_await WaitForSeconds(0);
      frames.push_back(Time::frameCount());
    }
  }
};

TEST_F(TimeTest, AWaitOfZeroSecondsResumesOnTheNextFrame) {
  auto& waits = engine().CreateGameObject("Z").AddComponent<ZeroWaits>();
  engine().RunFrames(2);
  engine().RunFrames(5);
  // One entry from the start plus three resumptions; a zero wait that resumed at once would repeat
  // a frame number.
  ASSERT_EQ(waits.frames.size(), 4u);
  const std::int64_t first = waits.frames[0];
  EXPECT_EQ(waits.frames, (std::vector<std::int64_t>{first, first + 1, first + 2, first + 3}));
}

// Stands for a web request: anything with IsDone() can be awaited.
struct FakeRequest {
  bool done = false;
  bool IsDone() const { return done; }
};

class Waiter : public Component {
  GP_COMPONENT(Waiter)
 public:
  int resumedAt = -1;
  // The request is taken by value so that the suspended routine shares ownership of it while it
  // waits.
  Routine WaitFor(std::shared_ptr<FakeRequest> request) {
    co_await request;
    resumedAt = static_cast<int>(Time::frameCount());
  }
};

TEST_F(TimeTest, RoutineWaitsForAPendingRequest) {
  auto& waiter = engine().CreateGameObject("W").AddComponent<Waiter>();
  auto request = std::make_shared<FakeRequest>();
  waiter.StartCoroutine(waiter.WaitFor(request));
  engine().RunFrames(5);
  EXPECT_EQ(waiter.resumedAt, -1);
  request->done = true;
  engine().Step();
  // Frames count from 0: five frames (0 to 4) passed while the request was pending, so the sixth
  // is number 5.
  EXPECT_EQ(waiter.resumedAt, 5);
}

TEST_F(TimeTest, RoutineCannotStartOnAnInactiveObject) {
  auto& object = engine().CreateGameObject("Sleeping");
  auto& stepper = object.AddComponent<Stepper>();
  object.SetActive(false);
  EXPECT_FALSE(stepper.StartCoroutine(stepper.Run()).Valid());
  EXPECT_TRUE(log().Contains(
      "Coroutine couldn't be started because the the game object 'Sleeping' is inactive!"));
}

// The counter is written after each delay, so it must outlive the task; no component owns this
// routine.
AsyncTask CountAfter(int* counter, double ms) {
  co_await Delay(ms);
  ++*counter;
  co_await Delay(ms);
  ++*counter;
}

TEST_F(TimeTest, AsynchronousRoutineOutlivesTheObjectThatStartedIt) {
  int counter = 0;
  auto& object = engine().CreateGameObject("Starter");
  AsyncTask task = CountAfter(&counter, 100);
  Destroy(object);
  engine().RunFor(0.05);
  EXPECT_EQ(counter, 0);
  engine().RunFor(0.06);
  EXPECT_EQ(counter, 1);
  engine().RunFor(0.1);
  EXPECT_EQ(counter, 2);
  EXPECT_TRUE(task.IsDone());
}

TEST_F(TimeTest, RepeatingSchedulesOfOneNameAllStopWithOneCancel) {
  auto& ticker = engine().CreateGameObject("T").AddComponent<Ticker>();
  ticker.InvokeRepeating("Tick", 0.1f, 0.1f);
  ticker.InvokeRepeating("Tick", 0.15f, 0.2f);
  ticker.InvokeRepeating("Ping", 0.1f, 0.1f);
  // The extra 5 ms leave room for the call due at 0.5 s despite rounding in the summed frame
  // times.
  engine().RunFor(0.505);
  // First: 0.1 .. 0.5 (five calls); second: 0.15, 0.35 (two calls).
  EXPECT_EQ(ticker.ticks, 7);
  ticker.CancelInvoke("Tick");
  EXPECT_FALSE(ticker.IsInvoking("Tick"));
  EXPECT_TRUE(ticker.IsInvoking("Ping"));
  engine().RunFor(1);
  EXPECT_EQ(ticker.ticks, 7);
  EXPECT_GT(ticker.pings, 10);
}

TEST_F(TimeTest, DelayedCallsStopWithTheirComponentAndUnknownNamesAreRefused) {
  int ticks = 0;  // outlives the ticker, whose memory goes at the end of the frame
  auto& object = engine().CreateGameObject("T");
  auto& ticker = object.AddComponent<Ticker>();
  ticker.tally = &ticks;
  ticker.Invoke("Tick", 0.2f);
  ticker.Invoke("Missing", 0.2f);
  // The refusal is logged by Invoke itself: no frame has run yet, so it does not wait for the 0.2
  // s.
  EXPECT_TRUE(log().Contains("Trying to Invoke method: Ticker.Missing couldn't be called."));
  Destroy(ticker);
  engine().RunFor(0.5);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(object.GetComponent<Ticker>(), nullptr);
}

TEST_F(TimeTest, RandomDrawsStayInTheirRanges) {
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound (0, 1 or 2 here), while the float range below
    // may return it.
    const int k = Random::Range(0, 3);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 3);
    sawMin |= k == 0;
    const float f = Random::Range(0.95f, 1.05f);
    ASSERT_GE(f, 0.95f);
    ASSERT_LE(f, 1.05f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  engine().SeedRandom(7);
  const int a = Random::Range(0, 1000);
  engine().SeedRandom(7);
  EXPECT_EQ(Random::Range(0, 1000), a);
}

TEST_F(TimeTest, SettingsSurviveARestart) {
  Settings::SetInt("Level", 4);
  EXPECT_EQ(Settings::GetInt("Missing", 9), 9);
  RestartEngine();
  EXPECT_EQ(Settings::GetInt("Level"), 4);
}

}  // namespace
}  // namespace gp::testing
