/*
 * Builds a slider with its fill and handle, drives it by code and by pointer, and checks its
 * value, its notices and the rectangles that follow it. SetUp hooks a listener that appends each
 * notified value to values_, so a test can check both which changes were told and in what order.
 * Pointer positions are screen pixels, which the slider turns into a share of its track and then
 * into a value in its range.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace gp::testing {
namespace {

// A slider 400 units wide at the canvas centre (screen x 340..740), with a fill area
// and a handle area covering it.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the pointer script and readies the engine that MakeCanvas uses.
    UiTest::SetUp();
    GameObject& canvas = MakeCanvas();
    GameObject& object = MakeRect(canvas, "Age", {0, 0}, {400, 40});
    object.AddComponent<Image>();
    slider_ = &object.AddComponent<Slider>();
    GameObject& fillArea = object.CreateChild("Fill Area");
    fillArea.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    GameObject& fill = fillArea.CreateChild("Fill");
    fill.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    fill.AddComponent<Image>();
    GameObject& handleArea = object.CreateChild("Handle Area");
    handleArea.AddComponent<RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    GameObject& handle = handleArea.CreateChild("Handle");
    // Both x anchors are equal, so the handle keeps its width of 20, while its height follows the
    // handle area.
    handle.AddComponent<RectTransform>().Set({0, 0}, {0, 1}, {0.5f, 0.5f}, {20, 0});
    handle.AddComponent<Image>();
    slider_->fillRect = Ref<RectTransform>(fill.GetComponent<RectTransform>());
    slider_->handleRect = Ref<RectTransform>(handle.GetComponent<RectTransform>());
    slider_->onValueChanged.AddListener([this](float v) { values_.push_back(v); });
  }

  Slider* slider_ = nullptr;
  std::vector<float> values_;
};

TEST_F(SliderTest, ValuesStayInRangeAndTellTheirChanges) {
  slider_->SetMaxValue(100);
  slider_->SetValue(42.5f);
  slider_->SetValue(42.5f);  // unchanged: no notice
  slider_->SetValue(500);
  slider_->SetValue(-3);
  // 500 is held to the maximum of 100 and -3 to the minimum of 0, and the notices carry these
  // limited values. Raising the maximum left the value at 0 and told nothing.
  EXPECT_EQ(values_, (std::vector<float>{42.5f, 100, 0}));
  slider_->SetValueWithoutNotify(12.7f);
  EXPECT_FLOAT_EQ(slider_->value(), 12.7f);
  EXPECT_EQ(values_.size(), 3u);
  EXPECT_FLOAT_EQ(slider_->normalizedValue(), 0.127f);
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
  slider_->SetMaxValue(100);
  slider_->SetValue(12.7f);
  slider_->SetWholeNumbers(true);  // rounds the value now, and tells it
  EXPECT_EQ(slider_->value(), 13);
  slider_->SetValue(13.2f);  // rounds to the same value: no notice
  slider_->SetValue(14.5f);
  // 14.5 becomes 15, so halves round up here and not to the even neighbour.
  EXPECT_EQ(values_, (std::vector<float>{12.7f, 13, 15}));
  slider_->SetMaxValue(10);  // the range shrinks under the value
  EXPECT_EQ(slider_->value(), 10);
  EXPECT_EQ(values_.back(), 10);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrack) {
  slider_->SetMaxValue(100);
  slider_->SetWholeNumbers(true);
  pointer().Press({440, 960});  // a quarter along
  EXPECT_EQ(slider_->value(), 25);
  pointer().DragTo({640, 960}, 4);
  EXPECT_EQ(slider_->value(), 75);
  // (900 - 340) / 400 = 1.4 of the track, held to 1. The drag goes on working outside the slider's
  // rectangle.
  pointer().DragTo({900, 960});  // past the end
  EXPECT_EQ(slider_->value(), 100);
  pointer().Release();
  // The press alone already set and told 25, before any movement.
  EXPECT_EQ(values_.front(), 25);
  EXPECT_EQ(values_.back(), 100);
  // The fill and the handle follow the value.
  engine().Step();
  const UiRect fill = slider_->fillRect->screenRect();
  EXPECT_NEAR(fill.max.x, 740, 1e-3f);
  slider_->SetValue(50);
  // No frame runs after SetValue, so the fill and the handle must be right at once: 340 + 0.5 *
  // 400 = 540.
  EXPECT_NEAR(slider_->fillRect->screenRect().max.x, 540, 1e-3f);
  EXPECT_NEAR(slider_->handleRect->screenRect().center().x, 540, 1e-3f);
  // An unusable slider ignores the pointer.
  slider_->interactable = false;
  // The left end of the track would give 0 if the press were taken.
  pointer().Press({340, 960});
  EXPECT_EQ(slider_->value(), 50);
}

TEST_F(SliderTest, ReversedAndVerticalDirections) {
  slider_->direction = Slider::Direction::RightToLeft;
  pointer().Press({440, 960});
  pointer().Release();
  // Measured from the right end: (740 - 440) / 400 = 0.75 of the default range 0 to 1. The fill
  // then reaches from 440 to the right edge.
  EXPECT_FLOAT_EQ(slider_->value(), 0.75f);
  EXPECT_NEAR(slider_->fillRect->screenRect().min.x, 440, 1e-3f);
  slider_->direction = Slider::Direction::BottomToTop;
  pointer().Press({540, 950});  // the track is 40 high: 940..980
  pointer().Release();
  // (950 - 940) / 40 = 0.25, measured along the height now.
  EXPECT_FLOAT_EQ(slider_->value(), 0.25f);
}

TEST_F(SliderTest, PersistentCallsReceiveTheValue) {
  ClickTarget& target = engine().CreateGameObject("target").AddComponent<ClickTarget>();
  slider_->onValueChanged.AddPersistentCall(PersistentCall::WithEventValue(target, "Value"));
  // The 9 is stored in the call and passed whatever the slider's value is, unlike the call above,
  // which hands on the event's own value.
  slider_->onValueChanged.AddPersistentCall(PersistentCall::WithInt(target, "Pick", 9));
  slider_->SetValue(0.6f);
  EXPECT_FLOAT_EQ(target.lastFloat, 0.6f);
  EXPECT_EQ(target.lastInt, 9);
  // A handler taking a float cannot be called with an int by mistake.
  slider_->onValueChanged.AddPersistentCall(PersistentCall::WithInt(target, "Value", 1));
  slider_->SetValue(0.2f);
  EXPECT_TRUE(log().Contains(
      "Slider 'Age': ClickTarget of 'target' has no operation 'Value' taking an int"));
}

TEST_F(SliderTest, PressingASliderSelectsIt) {
  pointer().Click({540, 960});
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), &slider_->gameObject());
}

}  // namespace
}  // namespace gp::testing
