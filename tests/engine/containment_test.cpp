// An exception thrown by game code that the engine runs ends that operation only: one
// error line with the message, the component and the object, and the frame goes on.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/tween.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

using Journal = std::vector<std::string>;

// Throws from the hook named by `throwIn` (set before it is added, since Awake runs inside
// AddComponent) and counts every hook that ran.
class Thrower : public Component {
  GP_COMPONENT(Thrower)
 public:
  // Static, because the component does not exist yet when the hook has to be chosen.
  static inline std::string throwIn;
  // Static as well, so the counts can be read after the component is destroyed.
  static inline std::map<std::string, int> calls;

  void Awake() override { Hook("Awake"); }
  void OnEnable() override { Hook("OnEnable"); }
  void Start() override { Hook("Start"); }
  void Update() override { Hook("Update"); }
  void LateUpdate() override { Hook("LateUpdate"); }
  void OnDisable() override { Hook("OnDisable"); }
  void OnDestroy() override { Hook("OnDestroy"); }
  void OnTriggerEnter(Collider&) override { Hook("OnTriggerEnter"); }
  void OnTriggerStay(Collider&) override { Hook("OnTriggerStay"); }
  void OnTriggerExit(Collider&) override { Hook("OnTriggerExit"); }
  void OnApplicationFocus(bool) override { Hook("OnApplicationFocus"); }
  void OnApplicationPause(bool) override { Hook("OnApplicationPause"); }
  void OnApplicationQuit() override { Hook("OnApplicationQuit"); }

 private:
  static void Hook(const std::string& hook) {
    // Counted before the throw, so a hook that throws has the same count as one that returns, and
    // the two runs can be compared.
    ++calls[hook];
    if (hook == throwIn) throw std::runtime_error("boom in " + hook);
  }
};

// Writes "<label>.<hook>" for every hook it hears, into a journal that outlives it.
class Witness : public Component {
  GP_COMPONENT(Witness)
 public:
  // The journal belongs to the caller. While this is null, hooks are not recorded.
  static inline Journal* journal = nullptr;
  static inline std::string nextLabel;
  // Taken while the component is built. A label set after AddComponent returns would come too late
  // for Awake, which has then already been noted.
  std::string label = nextLabel;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnTriggerEnter(Collider&) override { Note("OnTriggerEnter"); }
  void OnTriggerStay(Collider&) override { Note("OnTriggerStay"); }
  void OnTriggerExit(Collider&) override { Note("OnTriggerExit"); }
  void OnApplicationFocus(bool) override { Note("OnApplicationFocus"); }
  void OnApplicationPause(bool) override { Note("OnApplicationPause"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

class ContainmentTest : public EngineTest {
 protected:
  // The base goes first, so any hook it still sets off finds the statics as the test left them.
  // They are cleared afterwards because they would otherwise carry over into the next test.
  void TearDown() override {
    EngineTest::TearDown();
    Witness::journal = nullptr;
    Thrower::throwIn.clear();
    Thrower::calls.clear();
  }

  // One object "T" with a trigger box, the thrower and a witness behind it; a block that
  // passes through the trigger; a witness "c" on an object of its own. Every hook of the
  // thrower runs at least once.
  Journal RunEveryHook(const std::string& throwIn) {
    // A local that Witness::journal points to, so the pointer must be reset before this method
    // returns.
    Journal journal;
    Witness::journal = &journal;
    Thrower::throwIn = throwIn;
    Thrower::calls.clear();

    GameObject& t = engine().CreateGameObject("T");
    t.AddComponent<BoxCollider>().isTrigger = true;
    // Added before the witness, so each hook reaches the thrower first and the witness shows
    // whether the throw stopped the ones behind it.
    t.AddComponent<Thrower>();
    Witness::nextLabel = "w";
    t.AddComponent<Witness>();
    GameObject& block = engine().CreateGameObject("Block");
    block.AddComponent<BoxCollider>();
    // Starts clear of the trigger at the origin, so that moving it in and out later gives one
    // enter and one exit.
    block.transform().SetPosition({5, 0, 0});
    Witness::nextLabel = "c";
    GameObject& other = engine().CreateGameObject("Other");
    other.AddComponent<Witness>();

    engine().Step();  // Start, Update, LateUpdate
    block.transform().SetPosition({0, 0, 0});
    engine().Step();  // enter
    engine().Step();  // stay
    block.transform().SetPosition({5, 0, 0});
    engine().Step();  // exit
    engine().NotifyFocus(false);
    engine().NotifyPause(true);
    engine().NotifyQuit();
    // Switching off and on again runs OnDisable and then a further OnEnable, on an object that has
    // already started.
    t.SetActive(false);
    t.SetActive(true);
    // The step after Destroy lets the destruction be carried out while the journal is still
    // listening, so OnDestroy is recorded.
    Destroy(t);
    engine().Step();
    // Clears the scene, since EveryHook calls this method twice on one engine and leftovers would
    // add their own hooks to the second journal.
    Destroy(block);
    Destroy(other);
    engine().Step();
    Witness::journal = nullptr;
    return journal;
  }
};

// Runs the test once for each hook name, as a case of its own.
class EveryHook : public ContainmentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EveryHook, AThrowEndsThatHookOnlyWithOneErrorLineEachTime) {
  const std::string hook = GetParam();
  // The run without a throw is the yardstick; nothing about the engine's hook order is written
  // into the test itself.
  const Journal undisturbed = RunEveryHook("");
  // The log is not cleared between the runs, so it must be empty here for the lines counted later
  // to belong to the second run.
  ASSERT_TRUE(log().Lines().empty());
  // A copy, because the next run clears the counts.
  const std::map<std::string, int> callsWithoutThrow = Thrower::calls;
  // A hook that never ran would prove nothing. at() also throws for a name that was never counted,
  // such as a misspelt one in the list below.
  ASSERT_GE(callsWithoutThrow.at(hook), 1);

  const Journal disturbed = RunEveryHook(hook);
  // Everything else ran as if nothing had been thrown: the witness behind the thrower on
  // the same object, the other object, and the thrower's own other hooks.
  EXPECT_EQ(disturbed, undisturbed);
  // Equal counts also show that a component is not switched off after a throw: Update is called as
  // often as before.
  EXPECT_EQ(Thrower::calls, callsWithoutThrow);
  const std::string line = "Exception in " + hook + " of Thrower on 'T': boom in " + hook;
  // One line for each call, not one for each hook: a hook that throws in four frames must log four
  // lines.
  ASSERT_EQ(log().Lines().size(), static_cast<std::size_t>(callsWithoutThrow.at(hook)));
  for (const LogLine& logged : log().Lines()) {
    EXPECT_EQ(logged.level, LogLevel::Error);
    EXPECT_EQ(logged.text, line);
  }
}

// These names must match the strings the hooks pass to Hook. A new hook needs an entry here, an
// override in both components and a step in RunEveryHook that sets it off.
INSTANTIATE_TEST_SUITE_P(Hooks, EveryHook,
                         ::testing::Values("Awake", "OnEnable", "Start", "Update", "LateUpdate",
                                           "OnDisable", "OnDestroy", "OnTriggerEnter",
                                           "OnTriggerStay", "OnTriggerExit", "OnApplicationFocus",
                                           "OnApplicationPause", "OnApplicationQuit"));

// Operations for delayed calls: one throws, the other counts into `count` (which outlives it).
class Scheduled : public Component {
  GP_COMPONENT(Scheduled)
 public:
  // Must be set before "Count" comes due, as it is used without a null check.
  int* count = nullptr;
  void Operations(OperationList& ops) override {
    ops.Add("Fail", [] { throw std::runtime_error("no luck"); });
    ops.Add("Count", [this] { ++*count; });
  }
};

TEST_F(ContainmentTest, ADelayedCallThatThrowsEndsThatCallOnly) {
  int counted = 0;
  auto& scheduled = engine().CreateGameObject("Clock").AddComponent<Scheduled>();
  scheduled.count = &counted;
  scheduled.Invoke("Fail", 0.1f);
  // Due at the same moment as the first failing call, to show that the throw does not take other
  // due calls with it.
  scheduled.Invoke("Count", 0.1f);
  scheduled.InvokeRepeating("Fail", 0.2f, 0.1f);
  // 0.45 lies halfway between two repeats, so small rounding in the steps cannot add or drop a
  // call: 1 + 3 = 4 failures.
  engine().RunFor(0.45);  // one single call, repeating calls at 0.2, 0.3, 0.4
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(log().Count("Exception in delayed call 'Fail' of Scheduled on 'Clock': no luck"), 4u);
  EXPECT_EQ(log().Lines().size(), 4u);
  EXPECT_TRUE(scheduled.IsInvoking("Fail"));  // a repeating call keeps its schedule
}

// Routines whose steps throw.
class Routines : public Component {
  GP_COMPONENT(Routines)
 public:
  Journal steps;
  Routine FailAtOnce() {
    steps.push_back("at once");
    throw std::runtime_error("first step");
    // Never reached, but it makes this function a coroutine. Without it the throw would leave the
    // plain call, before StartCoroutine had anything to run.
    co_return;
  }
  Routine FailAfterAWait() {
    steps.push_back("before");
    co_await WaitForSeconds(0.1);
    steps.push_back("after");
    throw std::logic_error("second step");
    co_await NextFrame();
    // Would show up in the steps if the routine were ever resumed after its throw.
    steps.push_back("never");
  }
  // Waits long enough to still be running when the other routine fails, yet its twenty frames must
  // fit into the test's 0.5 seconds.
  Routine Keep() {
    for (int i = 0; i < 20; ++i)
      co_await NextFrame();
    steps.push_back("kept");
  }
  // Awaiting a routine that fails resumes normally when it ends: the exception is not passed on to
  // the one waiting.
  Routine AwaitFailure(RoutineHandle failing) {
    co_await failing;
    steps.push_back("saw it end");
  }
};

TEST_F(ContainmentTest, ARoutineStepThatThrowsEndsThatRoutine) {
  auto& routines = engine().CreateGameObject("R").AddComponent<Routines>();
  RoutineHandle atOnce = routines.StartCoroutine(routines.FailAtOnce());
  // The first step runs inside StartCoroutine, so the routine has already failed when the handle
  // comes back.
  EXPECT_TRUE(atOnce.IsDone());
  EXPECT_EQ(log().Texts(),
            (std::vector<std::string>{"Exception in a routine of Routines on 'R': first step"}));
  // Leaves only the second failure for the comparison at the end.
  log().Clear();

  // The name given here appears in the error line; the unnamed routine above is reported as "a
  // routine".
  RoutineHandle later = routines.StartCoroutine("Later", routines.FailAfterAWait());
  routines.StartCoroutine(routines.AwaitFailure(later));
  routines.StartCoroutine(routines.Keep());
  EXPECT_FALSE(later.IsDone());
  engine().RunFor(0.5);
  EXPECT_TRUE(later.IsDone());
  // The list begins with "at once" because the same component ran the first part.
  EXPECT_EQ(routines.steps, (Journal{"at once", "before", "after", "saw it end", "kept"}));
  EXPECT_EQ(
      log().Texts(),
      (std::vector<std::string>{"Exception in routine 'Later' of Routines on 'R': second step"}));
}

// The counter is the caller's and must outlive the task, which writes to it after the wait.
AsyncTask ThrowAfter(double ms, int* reached) {
  co_await Delay(ms);
  ++*reached;
  throw std::runtime_error("async step");
}

AsyncTask CountTwice(int* count) {
  co_await Delay(50);
  ++*count;
  co_await Delay(50);
  ++*count;
}

TEST_F(ContainmentTest, AnAsynchronousRoutineThatThrowsEnds) {
  int reached = 0;
  int counted = 0;
  AsyncTask failing = ThrowAfter(40, &reached);
  // Its counts fall at about 50 and 100 ms, both after the other task has failed at 40, so they
  // show that later work goes on.
  AsyncTask counting = CountTwice(&counted);
  engine().RunFor(0.2);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(failing.IsDone());
  EXPECT_EQ(counted, 2);
  EXPECT_TRUE(counting.IsDone());
  EXPECT_EQ(log().Texts(),
            (std::vector<std::string>{"Exception in an asynchronous routine: async step"}));
}

TEST_F(ContainmentTest, ATweenCallbackThatThrowsEndsThatCallOnly) {
  auto& cube = engine().CreateGameObject("Cube");
  // How many updates there are depends on the frame length, so the log is compared with this
  // counter and not with a fixed number.
  int updates = 0;
  bool completed = false;
  Tweens::Move(cube.transform(), {1, 0, 0}, 0.1f)
      .OnUpdate([&] {
        ++updates;
        throw std::runtime_error("update");
      })
      .OnComplete([&] { completed = true; });
  auto& other = engine().CreateGameObject("Other");
  bool otherCompleted = false;
  Tweens::Move(other.transform(), {0, 2, 0}, 0.05f).OnComplete([&] {
    otherCompleted = true;
    throw std::runtime_error("complete");
  });
  // Longer than both tweens, 0.1 and 0.05 seconds.
  engine().RunFor(0.2);
  // The tween ran to its end and completed, although every update threw.
  EXPECT_EQ(cube.transform().position(), Vec3(1, 0, 0));
  EXPECT_TRUE(completed);
  EXPECT_TRUE(otherCompleted);
  EXPECT_EQ(other.transform().position(), Vec3(0, 2, 0));
  EXPECT_EQ(log().Count("Exception in OnUpdate of a tween on 'Cube': update"),
            static_cast<std::size_t>(updates));
  EXPECT_EQ(log().Count("Exception in OnComplete of a tween on 'Other': complete"), 1u);
  // One line for each update of the cube and one for the other tween's completion, with nothing
  // else logged.
  EXPECT_EQ(log().Lines().size(), static_cast<std::size_t>(updates) + 1);
}

// Unlike a callback, the setter is part of the tween's own step, so a throw there ends the tween.
TEST_F(ContainmentTest, ATweenWhoseSetterThrowsEndsAndTheOthersRunOn) {
  float value = 0;
  int sets = 0;
  // Lasts a full second, so at 0.6 it can be inactive only because the throw ended it. The other
  // one takes 0.5 and ends by itself.
  TweenHandle failing = Tweens::Float([] { return 0.0f; },
                                      [&](float) {
                                        ++sets;
                                        throw std::runtime_error("setter");
                                      },
                                      1, 1);
  TweenHandle running = Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f);
  engine().RunFor(0.6);
  // A single call shows that the tween was not tried again in later frames.
  EXPECT_EQ(sets, 1);
  EXPECT_FALSE(failing.IsActive());
  EXPECT_FALSE(running.IsActive());
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{"Exception in a step of a tween: setter"}));
}

}  // namespace
}  // namespace gp::testing
