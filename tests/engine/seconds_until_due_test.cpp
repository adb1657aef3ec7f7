// Engine::SecondsUntilDue: how long after a frame nothing happens of its own accord, which
// a window waits out while nothing moves. Waiting as a still window waits (in whole
// milliseconds, at most kLongestStillWait at a time) lands on the frame where the thing
// falls due, in a handful of frames instead of one every 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/test_components.h"
#include "platform/input.h"
#include "platform/input/input_events.h"
#include "platform/render/still_wait.h"
#include "platform/tween.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Runs a routine or a wait of its own kind, and counts what came of it.
class Waiter : public Component {
  GP_COMPONENT(Waiter)
 public:
  int done = 0;
  bool moveEveryFrame = false;
  bool askEveryFrame = false;
  Routine Seconds(double s) {
    co_await WaitForSeconds(s);
    ++done;
  }
  Routine EveryFrame() {
    for (;;) {
      co_await NextFrame();
      ++done;
    }
  }
  Routine Never() {
    co_await WaitUntil([] { return false; });
    ++done;
  }
  AsyncTask Later(double milliseconds) {
    co_await Delay(milliseconds);
    ++done;
  }
  void Update() override {
    if (moveEveryFrame) transform().SetPosition(transform().position() + Vec3(1, 0, 0));
    if (askEveryFrame) engine().RequestFrame();
  }
};

class SecondsUntilDueTest : public EngineTest {
 public:
  using EngineTest::engine;

  // Two frames after the set-up, so that what it made (objects, starts) is over.
  void Settle() { engine().RunFrames(2); }
  double Due() { return engine().SecondsUntilDue(); }
  // One frame after a still window's wait for what is due: the frame begins that long after
  // the last one began (a frame step at least, as a window paces).
  void WaitAndStep() {
    const double wait = std::ceil(StillWaitSeconds(Due(), 0) * 1000) / 1000;
    VirtualClock& clock = *engine().virtualClock();
    clock.Advance(std::max(0.0, wait - clock.frameSeconds()));
    engine().Step();
  }
};

struct Case {
  const char* name;
  // Sets the engine up; returns how many of its things have happened so far.
  std::function<std::function<int()>(SecondsUntilDueTest&)> setUp;
  // When it falls due, in frame time (the first frame starts at 0).
  double dueAt;
};

std::vector<Case> TimedCases() {
  return {
      {"a delayed call",
       [](SecondsUntilDueTest& t) -> std::function<int()> {
         auto& ticker = t.engine().CreateGameObject("T").AddComponent<Ticker>();
         ticker.Invoke("Tick", 2.0f);
         return [&ticker] { return ticker.ticks; };
       },
       2.0},
      {"a repeating call",
       [](SecondsUntilDueTest& t) -> std::function<int()> {
         auto& ticker = t.engine().CreateGameObject("T").AddComponent<Ticker>();
         ticker.InvokeRepeating("Tick", 0.5f, 1.0f);
         return [&ticker] { return ticker.ticks; };
       },
       0.5},
      {"a routine waiting seconds",
       [](SecondsUntilDueTest& t) -> std::function<int()> {
         auto& waiter = t.engine().CreateGameObject("W").AddComponent<Waiter>();
         waiter.StartCoroutine(waiter.Seconds(1.5));
         return [&waiter] { return waiter.done; };
       },
       1.5},
      {"an asynchronous routine's delay (real time)",
       [](SecondsUntilDueTest& t) -> std::function<int()> {
         auto& waiter = t.engine().CreateGameObject("W").AddComponent<Waiter>();
         waiter.Later(300);
         return [&waiter] { return waiter.done; };
       },
       0.3},
      {"a delayed destruction",
       [](SecondsUntilDueTest& t) -> std::function<int()> {
         auto& object = t.engine().CreateGameObject("Doomed");
         t.engine().Destroy(object, 4.0f);
         return [&t] { return t.engine().Find("Doomed") ? 0 : 1; };
       },
       4.0},
      {"a tween waiting out its delay",
       [](SecondsUntilDueTest& t) -> std::function<int()> {
         auto& object = t.engine().CreateGameObject("Moved");
         auto steps = std::make_shared<int>(0);
         Tweens::Move(object.transform(), Vec3(5, 0, 0), 1.0f).SetDelay(1.0f).OnUpdate([steps] {
           ++*steps;
         });
         return [steps] { return std::min(*steps, 1); };
       },
       1.0},
  };
}

TEST_F(SecondsUntilDueTest, WhatWaitsIsDueAtItsTimeAndAStillWindowMeetsItOnTime) {
  for (const Case& c : TimedCases()) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const auto happened = c.setUp(*this);
    Settle();
    // Seconds after the start of the frame just run (frame and real time start together).
    EXPECT_NEAR(Due(), c.dueAt - engine().time(), 1e-4);
    int frames = 0;
    while (happened() == 0 && frames < 1000) {
      EXPECT_LT(engine().time(), c.dueAt + 1e-6) << "not yet due, yet it did not happen";
      WaitAndStep();
      ++frames;
    }
    EXPECT_EQ(happened(), 1);
    // On the frame of its time, not later, after a frame a tenth of a second at most.
    EXPECT_GE(engine().time(), c.dueAt - 1e-6);
    EXPECT_LT(engine().time(), c.dueAt + 0.002);
    EXPECT_LE(frames, static_cast<int>(std::ceil(c.dueAt / kLongestStillWait)) + 2);
  }
}

TEST_F(SecondsUntilDueTest, NothingWaitingIsNothingDue) {
  engine().CreateGameObject("Idle").AddComponent<Waiter>();
  Settle();
  EXPECT_EQ(Due(), Engine::kNothingDue);
  engine().RunFor(5);
  EXPECT_EQ(Due(), Engine::kNothingDue);
}

TEST_F(SecondsUntilDueTest, WorkInTheLastFrameOrWorkEveryFrameMakesTheNextFrameDueAtOnce) {
  const std::vector<std::pair<const char*, std::function<void(SecondsUntilDueTest&)>>> cases = {
      {"a routine waiting frame by frame",
       [](SecondsUntilDueTest& t) {
         auto& w = t.engine().CreateGameObject("W").AddComponent<Waiter>();
         w.StartCoroutine(w.EveryFrame());
       }},
      {"a routine waiting on a condition",
       [](SecondsUntilDueTest& t) {
         auto& w = t.engine().CreateGameObject("W").AddComponent<Waiter>();
         w.StartCoroutine(w.Never());
       }},
      {"a tween running",
       [](SecondsUntilDueTest& t) {
         Tweens::Move(t.engine().CreateGameObject("M").transform(), Vec3(5, 0, 0), 10.0f);
       }},
      {"an update that moves something every frame",
       [](SecondsUntilDueTest& t) {
         t.engine().CreateGameObject("W").AddComponent<Waiter>().moveEveryFrame = true;
       }},
      {"a component asking for every frame",
       [](SecondsUntilDueTest& t) {
         t.engine().CreateGameObject("W").AddComponent<Waiter>().askEveryFrame = true;
       }},
      {"a pointer held down",
       [](SecondsUntilDueTest& t) {
         t.engine().Service<InputService>();
         t.engine().Service<InputQueue>().Push(PointerEvent{PointerEvent::Kind::Down, {5, 5}, 0});
       }},
      {"a repeating call with a step shorter than a frame",
       [](SecondsUntilDueTest& t) {
         t.engine().CreateGameObject("T").AddComponent<Ticker>().InvokeRepeating("Tick", 0, 0.001f);
       }},
  };
  for (const auto& [name, setUp] : cases) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    setUp(*this);
    Settle();
    EXPECT_EQ(Due(), 0.0);
    engine().RunFrames(30);
    EXPECT_EQ(Due(), 0.0);
  }
}

TEST_F(SecondsUntilDueTest, AFrameWithAnythingNewIsFollowedAtOnceAndThenTheWaitComesBack) {
  engine().Service<InputService>();
  auto& ticker = engine().CreateGameObject("T").AddComponent<Ticker>();
  Settle();
  EXPECT_EQ(Due(), Engine::kNothingDue);
  const std::vector<std::pair<const char*, std::function<void()>>> news = {
      {"an object moved between frames", [&] { ticker.transform().SetPosition(Vec3(1, 2, 3)); }},
      {"an object made", [&] { engine().CreateGameObject("New"); }},
      {"a call due at once", [&] { ticker.Invoke("Ping", 0); }},
      {"a pointer moved",
       [&] {
         engine().Service<InputQueue>().Push(PointerEvent{PointerEvent::Kind::Move, {7, 7}, 0});
       }},
      {"a key pressed", [&] { engine().Service<InputQueue>().Push(KeyEvent{KeyCode::H}); }},
      {"a wheel turned",
       [&] {
         engine().Service<InputQueue>().Push(WheelEvent{1, {7, 7}});
       }},
      {"a focus notice", [&] { engine().NotifyFocus(false); }},
      {"a scene load asked for",
       [&] {
         engine().AddScene("Empty", [](Engine&) {});
         engine().LoadScene("Empty");
       }},
  };
  for (const auto& [name, news_] : news) {
    SCOPED_TRACE(name);
    news_();
    EXPECT_EQ(Due(), 0.0);
    engine().RunFrames(3);  // what it started has run its course
    EXPECT_EQ(Due(), Engine::kNothingDue);
  }
}

}  // namespace
}  // namespace gp::testing
