#pragma once
// A fresh engine with a 1080 x 1920 screen, a scripted pointer and helpers that build
// interface trees.
#include <cstdint>
#include <string>

#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/pointer_script.h"

namespace gp::testing {

// Counts the calls of its operations, with and without an argument.
class ClickTarget : public Component, public UiHandlers {
  GP_COMPONENT(ClickTarget)
 public:
  int hits = 0;
  std::int32_t lastInt = -1;
  float lastFloat = -1;
  int floatCalls = 0;
  void Operations(OperationList& ops) override {
    ops.Add("Hit", [this] { ++hits; });
  }
  void UiOperations(UiOperationList& ops) override {
    ops.AddInt("Pick", [this](std::int32_t i) { lastInt = i; });
    ops.AddFloat("Value", [this](float f) {
      lastFloat = f;
      ++floatCalls;
    });
  }
};

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    pointer_ = std::make_unique<PointerScript>(engine());
  }
  void TearDown() override {
    pointer_.reset();
    EngineTest::TearDown();
  }

  PointerScript& pointer() { return *pointer_; }

  GameObject& MakeCanvas(const std::string& name = "Canvas") {
    GameObject& object = engine().CreateGameObject(name);
    object.AddComponent<Canvas>();
    return object;
  }

  // A fixed-size rectangle at an anchored position, anchored at the parent's centre.
  static GameObject& MakeRect(GameObject& parent, const std::string& name, Vec2 position,
                              Vec2 size) {
    GameObject& object = parent.CreateChild(name);
    RectTransform& rt = object.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return object;
  }

  static Button& MakeButton(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject& object = MakeRect(parent, name, position, size);
    object.AddComponent<Image>();
    return object.AddComponent<Button>();
  }

 private:
  std::unique_ptr<PointerScript> pointer_;
};

}  // namespace gp::testing
