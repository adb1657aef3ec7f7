/*
 * Builds a panel template with many kinds of interface and camera components, saves it to JSON,
 * loads it back and checks an instance of the result. The data passes through two copies, the file
 * and then Instantiate, and both must keep the plain fields and the references between objects.
 * Clicking the copied button and moving the copied slider show that their calls reach the copy's
 * own ClickTarget. A second test checks that listeners added by code are not copied.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/gestures.h"
#include "ui_fixture.h"

namespace gp::testing {

// Stands outside the unnamed namespace, beside the ClickTarget of ui_fixture.h that it registers;
// the saved panel carries one.
GP_REGISTER_COMPONENT(ClickTarget);

namespace {

class UiFieldsTest : public UiTest {};

// A panel template as authored content holds it: a canvas with a button wired to a
// component inside the same tree, a filled image, a label and a slider.
GameObject& BuildPanel(Engine& engine) {
  // The test below repeats values set here as literals, so a change in one place needs the same
  // change in the other.
  GameObject& root = engine.CreateTemplate("Panel");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = 3;
  canvas.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  canvas.matchWidthOrHeight = 0.25f;
  // The target sits on the root while its callers sit on children, so the saved calls refer to
  // another object of the same tree.
  ClickTarget& target = root.AddComponent<ClickTarget>();

  GameObject& buttonObject = root.CreateChild("Button");
  buttonObject.AddComponent<RectTransform>().Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 120},
                                                 {0, 40});
  Image& frame = buttonObject.AddComponent<Image>();
  Button& button = buttonObject.AddComponent<Button>();
  button.targetGraphic = Ref<Graphic>(&frame);
  button.colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  // Two calls on one event: a single click must run both, one without an argument and one with a
  // stored 7.
  button.onClick.AddPersistentCall(PersistentCall::To(target, "Hit"));
  button.onClick.AddPersistentCall(PersistentCall::WithInt(target, "Pick", 7));

  GameObject& bar = root.CreateChild("Bar");
  bar.AddComponent<RectTransform>().sizeDelta = {600, 40};
  Image& fill = bar.AddComponent<Image>();
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Horizontal;
  fill.fillOrigin = 1;
  fill.fillAmount = 0.3f;
  fill.preserveAspect = true;
  fill.raycastTarget = false;
  fill.color = {0.1f, 0.2f, 0.3f, 0.4f};

  GameObject& label = root.CreateChild("Label");
  label.AddComponent<RectTransform>();
  Text& text = label.AddComponent<Text>();
  text.text = "<b>12</b> Year(s) old";
  text.fontSize = 55;
  text.alignment = TextAnchor::MiddleCenter;
  text.horizontalOverflow = HorizontalWrapMode::Overflow;

  GameObject& sliderObject = root.CreateChild("Slider");
  sliderObject.AddComponent<RectTransform>();
  Slider& slider = sliderObject.AddComponent<Slider>();
  // The maximum comes before the value: in the default range of 0 to 1, a value of 12 would be
  // held to 1.
  slider.SetMaxValue(99);
  slider.SetWholeNumbers(true);
  slider.SetValue(12);
  slider.direction = Slider::Direction::TopToBottom;
  // Added after SetValue, so setting up the slider does not call the target.
  slider.onValueChanged.AddPersistentCall(PersistentCall::WithEventValue(target, "Value"));

  GameObject& cameraRig = root.CreateChild("Rig");
  cameraRig.AddComponent<CameraPan>().fingerCount = 2;
  CameraPinchZoom& zoom = cameraRig.AddComponent<CameraPinchZoom>();
  zoom.minSize = 40;
  zoom.maxSize = 160;
  // Switched off so that the enabled state has to survive the copies too, not just the fields.
  zoom.SetEnabled(false);
  CameraConstraint& box = cameraRig.AddComponent<CameraConstraint>();
  box.minimum = {-1, -2, -3};
  box.maximum = {1, 2, 3};
  box.constrainZ = false;
  cameraRig.AddComponent<DragToMove>().planeNormal = {0, 1, 0};
  return root;
}

TEST_F(UiFieldsTest, SavedPanelsLoadWithEveryFieldAndTheirWiring) {
  GameObject& authored = BuildPanel(engine());
  const std::string json = SaveObjectTrees(engine(), {&authored});
  // Loaded as templates, so the test makes a live object from the result with Instantiate before
  // it uses the panel.
  const ObjectFileResult loaded = LoadObjectTrees(engine(), json, /*asTemplates=*/true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  GameObject& copy = Instantiate(*loaded.root());
  // Runs a frame with the new panel before its rectangles are read and clicked.
  engine().Step();

  const Canvas& canvas = *copy.GetComponent<Canvas>();
  EXPECT_EQ(canvas.sortingOrder, 3);
  EXPECT_EQ(canvas.screenMatchMode, ScreenMatchMode::MatchWidthOrHeight);
  EXPECT_EQ(canvas.matchWidthOrHeight, 0.25f);

  GameObject& buttonObject = copy.transform().Find("Button")->gameObject();
  const RectTransform& rt = *buttonObject.GetComponent<RectTransform>();
  EXPECT_EQ(rt.anchorMin, Vec2(0.5f, 0));
  EXPECT_EQ(rt.pivot, Vec2(0.5f, 0));
  EXPECT_EQ(rt.sizeDelta, Vec2(300, 120));
  EXPECT_EQ(rt.anchoredPosition(), Vec2(0, 40));
  Button& button = *buttonObject.GetComponent<Button>();
  // The reference must lead to the image of the copied button. One still pointing at the authored
  // image would fail this comparison of addresses.
  EXPECT_EQ(button.targetGraphic.Get(), buttonObject.GetComponent<Image>());
  EXPECT_EQ(button.colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));

  // The copy's button calls the copy's target.
  ClickTarget& target = *copy.GetComponent<ClickTarget>();
  const UiRect r = rt.screenRect();
  // The centre is taken from the computed rectangle, since the canvas's scaling decides where the
  // button ends up on screen.
  pointer().Click(r.center());
  EXPECT_EQ(target.hits, 1);
  EXPECT_EQ(target.lastInt, 7);
  // The authored target heard nothing, so the calls were redirected to the copy and are not shared
  // with the original.
  EXPECT_EQ(authored.GetComponent<ClickTarget>()->hits, 0);

  const Image& fill = *copy.transform().Find("Bar")->gameObject().GetComponent<Image>();
  EXPECT_EQ(fill.type, ImageType::Filled);
  EXPECT_EQ(fill.fillMethod, FillMethod::Horizontal);
  EXPECT_EQ(fill.fillOrigin, 1);
  // Exact equality on purpose: 0.3f has no exact binary form, so the number must be written to the
  // JSON with enough digits to give back the same float.
  EXPECT_EQ(fill.fillAmount, 0.3f);
  EXPECT_TRUE(fill.preserveAspect);
  EXPECT_FALSE(fill.raycastTarget);
  EXPECT_EQ(fill.color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));

  const Text& text = *copy.transform().Find("Label")->gameObject().GetComponent<Text>();
  EXPECT_EQ(text.text, "<b>12</b> Year(s) old");
  EXPECT_EQ(text.fontSize, 55);
  EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text.horizontalOverflow, HorizontalWrapMode::Overflow);

  Slider& slider = *copy.transform().Find("Slider")->gameObject().GetComponent<Slider>();
  EXPECT_EQ(slider.maxValue(), 99);
  EXPECT_TRUE(slider.wholeNumbers());
  EXPECT_EQ(slider.value(), 12);
  EXPECT_EQ(slider.direction, Slider::Direction::TopToBottom);
  slider.SetValue(30.4f);
  // 30.4 is rounded to 30 because whole numbers came through the file. The value arriving at this
  // target shows that the slider's wiring did as well.
  EXPECT_EQ(target.lastFloat, 30);

  GameObject& rig = copy.transform().Find("Rig")->gameObject();
  EXPECT_EQ(rig.GetComponent<CameraPan>()->fingerCount, 2);
  EXPECT_EQ(rig.GetComponent<CameraPinchZoom>()->maxSize, 160);
  EXPECT_FALSE(rig.GetComponent<CameraPinchZoom>()->enabled());
  EXPECT_EQ(rig.GetComponent<CameraConstraint>()->minimum, Vec3(-1, -2, -3));
  EXPECT_FALSE(rig.GetComponent<CameraConstraint>()->constrainZ);
  EXPECT_EQ(rig.GetComponent<DragToMove>()->planeNormal, Vec3(0, 1, 0));
}

TEST_F(UiFieldsTest, ListenersAddedByCodeStayWithTheirControl) {
  GameObject& canvas = MakeCanvas();
  Button& button = MakeButton(canvas, "B", {0, 0}, {100, 100});
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The copy starts with no code listeners and the original keeps its one. A lambda may capture
  // things tied to the first control, as this one captures a local by reference.
  GameObject& copy = Instantiate(button.gameObject(), &canvas.transform());
  EXPECT_EQ(copy.GetComponent<Button>()->onClick.listenerCount(), 0u);
  EXPECT_EQ(button.onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace gp::testing
