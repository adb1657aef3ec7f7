// An interface handler that throws ends that handler only: one error line, and the other
// handlers of the same event still run.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui_fixture.h"

namespace gp::testing {
namespace {

// Handlers that throw, by name, with and without an argument.
class FailingTarget : public Component, public UiHandlers {
  GP_COMPONENT(FailingTarget)
 public:
  // The name given here is the one a PersistentCall asks for, and it appears in the error line
  // together with the exception's text.
  void Operations(OperationList& ops) override {
    ops.Add("Fail", [] { throw std::runtime_error("click failed"); });
  }
  void UiOperations(UiOperationList& ops) override {
    ops.AddFloat("FailWith", [](float) { throw std::runtime_error("value failed"); });
  }
};

// Both targets sit on one object, so an error line has to name the component's type as well as the
// object to tell which one failed.
class HandlerContainmentTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &MakeCanvas();
    targets_ = &engine().CreateGameObject("Targets");
    failing_ = &targets_->AddComponent<FailingTarget>();
    counting_ = &targets_->AddComponent<ClickTarget>();
  }

  GameObject* canvas_ = nullptr;
  GameObject* targets_ = nullptr;
  FailingTarget* failing_ = nullptr;
  ClickTarget* counting_ = nullptr;
};

TEST_F(HandlerContainmentTest, AClickHandlerThatThrowsEndsThatHandlerOnly) {
  Button& button = MakeButton(*canvas_, "Play", {0, 0}, {200, 100});
  // The failing call is added ahead of the counting one: an exception that got out would keep Hit
  // from running. The listeners below place the throwing one between two counters for the same
  // reason.
  button.onClick.AddPersistentCall(PersistentCall::To(*failing_, "Fail"));
  button.onClick.AddPersistentCall(PersistentCall::To(*counting_, "Hit"));
  int before = 0;
  int after = 0;
  button.onClick.AddListener([&] { ++before; });
  button.onClick.AddListener([] { throw std::runtime_error("listener failed"); });
  button.onClick.AddListener([&] { ++after; });
  pointer().Click({540, 960});
  // The second click shows that a handler stays attached after it throws: it fails again and logs
  // again.
  pointer().Click({540, 960});
  EXPECT_EQ(counting_->hits, 2);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  // One click's lines, in order: persistent calls run before listeners. The whole log is compared,
  // so an extra line would fail the test too.
  const std::vector<std::string> once = {
      "Exception in Fail of FailingTarget on 'Targets' (called by Button 'Play'): click failed",
      "Exception in a listener of Button 'Play': listener failed"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(log().Texts(), twice);
  for (const LogLine& line : log().Lines())
    EXPECT_EQ(line.level, LogLevel::Error);
}

TEST_F(HandlerContainmentTest, ASliderHandlerThatThrowsEndsThatHandlerOnly) {
  GameObject& object = MakeRect(*canvas_, "Volume", {0, 0}, {400, 40});
  Slider& slider = object.AddComponent<Slider>();
  slider.onValueChanged.AddPersistentCall(PersistentCall::WithEventValue(*failing_, "FailWith"));
  slider.onValueChanged.AddPersistentCall(PersistentCall::WithEventValue(*counting_, "Value"));
  std::vector<float> heard;
  slider.onValueChanged.AddListener([](float) { throw std::runtime_error("listener failed"); });
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // The handlers run inside SetValue, as no frame passes before the checks. The slider keeps its
  // new value although two of them throw.
  slider.SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  EXPECT_FLOAT_EQ(counting_->lastFloat, 0.25f);
  // Comparing floats exactly works here because 0.25 has an exact binary form and is passed on
  // unchanged.
  EXPECT_EQ(heard, std::vector<float>{0.25f});
  EXPECT_EQ(log().Texts(), (std::vector<std::string>{
                               "Exception in FailWith of FailingTarget on 'Targets' "
                               "(called by Slider 'Volume'): value failed",
                               "Exception in a listener of Slider 'Volume': listener failed"}));
}

}  // namespace
}  // namespace gp::testing
