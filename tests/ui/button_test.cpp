/*
 * Drives one button with scripted pointer input and checks its clicks, tint, selection and hit
 * order, as well as the calls its click event makes. The fixture puts the button at the screen's
 * centre and counts clicks through a listener, so most tests only move the pointer and read the
 * count. One canvas unit is one pixel here, which lets pointer positions be compared directly with
 * the rectangles.
 */
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/render/camera.h"
#include "ui_fixture.h"

namespace gp::testing {
namespace {

// The canvas is 1080 x 1920 units on the 1080 x 1920 screen, centred at (540, 960).
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = &MakeCanvas();
    button_ = &MakeButton(*canvas_, "Play", {0, 0}, {200, 100});  // x 440..640, y 910..1010
    // The tests share this counting listener; one that removes all listeners can no longer rely on
    // clicks_.
    button_->onClick.AddListener([this] { ++clicks_; });
  }

  GameObject* canvas_ = nullptr;
  Button* button_ = nullptr;
  int clicks_ = 0;
};

TEST_F(ButtonTest, PressAndReleaseOverTheButtonClicksOnce) {
  pointer().Press({540, 960});
  EXPECT_EQ(clicks_, 0);  // a click comes with the release
  pointer().Release();
  EXPECT_EQ(clicks_, 1);
  pointer().Click({445, 1005});  // near a corner
  EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, PressesOutsideOrReleasedElsewhereClickNothing) {
  // The first point is right of the edge at x 640, the second above the edge at y 1010.
  pointer().Click({700, 960});
  pointer().Click({540, 1020});
  EXPECT_EQ(clicks_, 0);
  pointer().Press({540, 960});
  // The drag leaves the button before the release, so the press alone must not be enough for a
  // click.
  pointer().DragTo({800, 300});
  pointer().Release();
  EXPECT_EQ(clicks_, 0);
  // Pressed outside, released over it: no click either.
  pointer().Press({800, 300});
  pointer().DragTo({540, 960});
  pointer().Release();
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, AnUnusableHiddenOrDisabledButtonClicksNothing) {
  button_->interactable = false;
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 0);
  // Each state is undone before the next is set, so every click is blocked by one cause alone. The
  // last click shows that none of them leaves the button dead.
  button_->interactable = true;
  button_->SetEnabled(false);
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 0);
  button_->SetEnabled(true);
  button_->gameObject().SetActive(false);
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 0);
  button_->gameObject().SetActive(true);
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, ThePressedTintShowsWhileHeldOverTheButton) {
  const Color normal = button_->colors.normalColor;
  const Color pressed = button_->colors.pressedColor;
  EXPECT_EQ(button_->CurrentTint(), normal);
  pointer().Press({540, 960});
  EXPECT_EQ(button_->CurrentTint(), pressed);
  pointer().DragTo({900, 200});
  EXPECT_EQ(button_->CurrentTint(), normal);  // held, but no longer over it
  pointer().DragTo({540, 960});
  EXPECT_EQ(button_->CurrentTint(), pressed);
  pointer().Release();
  EXPECT_EQ(button_->CurrentTint(), normal);
  // No frame runs before the next check, so the tint has to follow the flag at once.
  button_->interactable = false;
  EXPECT_EQ(button_->CurrentTint(), button_->colors.disabledColor);
}

TEST_F(ButtonTest, PointerOverAnElementButNotOverEmptyScreenOrTheWorld) {
  // A world object under a camera: the board is not an interface element.
  GameObject& cameraObject = engine().CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>().orthographicSize = 10;
  GameObject& board = engine().CreateGameObject("Board");
  board.AddComponent<BoxCollider>().size = {100, 100, 1};

  EventSystem& events = EventSystem::current();
  EXPECT_FALSE(events.IsPointerOverGameObject());  // no pointer yet
  pointer().MoveTo({540, 960});
  EXPECT_TRUE(events.IsPointerOverGameObject());
  pointer().MoveTo({100, 100});
  EXPECT_FALSE(events.IsPointerOverGameObject());
  RaycastHit hit;
  // The ray proves that the board really is under this point, so the false result above does not
  // come from an empty spot.
  ASSERT_TRUE(Physics::Raycast(Camera::main()->ScreenPointToRay({100, 100}), hit));
  EXPECT_EQ(hit.gameObject(), &board);

  // An image that takes no hits does not count; one that does, does.
  GameObject& panel = MakeRect(*canvas_, "Panel", {-440, -860}, {200, 200});
  Image& image = panel.AddComponent<Image>();
  image.raycastTarget = false;
  EXPECT_FALSE(events.IsPointerOverGameObject());
  image.raycastTarget = true;
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_EQ(events.RaycastAt({100, 100}), &panel);
}

TEST_F(ButtonTest, ThePressedButtonIsSelectedUntilAPressOnNothing) {
  EventSystem& events = EventSystem::current();
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  pointer().Click({540, 960});
  EXPECT_EQ(events.currentSelectedGameObject(), &button_->gameObject());
  // Only pressed, not clicked: the selection must already be gone before the release.
  pointer().Press({100, 100});
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  // Ends the open press so that the next click starts with the finger up.
  pointer().Release();
  // A press on an image without a control, or on an unusable button, clears it too.
  pointer().Click({540, 960});
  GameObject& panel = MakeRect(*canvas_, "Panel", {-440, -860}, {200, 200});
  panel.AddComponent<Image>();
  pointer().Click({100, 100});
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  button_->interactable = false;
  pointer().Click({540, 960});
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, TheTopmostElementTakesThePress) {
  // A later sibling is drawn over the button and takes the press.
  GameObject& cover = MakeRect(*canvas_, "Cover", {0, 0}, {100, 100});
  cover.AddComponent<Image>();
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 0);
  pointer().Click({630, 960});  // the part of the button the cover leaves free
  EXPECT_EQ(clicks_, 1);
  // A child of the button without a control of its own passes the press on.
  cover.SetActive(false);
  GameObject& label = MakeRect(button_->gameObject(), "Label", {0, 0}, {50, 50});
  label.AddComponent<Text>().text = "Play";
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, PersistentCallsRunNamedOperationsBeforeListeners) {
  ClickTarget& target = engine().CreateGameObject("target").AddComponent<ClickTarget>();
  std::vector<std::string> order;
  // Drops the fixture's listener, so this test judges by target and order instead of clicks_.
  button_->onClick.RemoveAllListeners();
  button_->onClick.AddPersistentCall(PersistentCall::To(target, "Hit"));
  button_->onClick.AddPersistentCall(PersistentCall::WithInt(target, "Pick", 3));
  // Records whether the persistent call had already run when the listener was called; the single
  // entry expected below also shows that the listener ran once.
  button_->onClick.AddListener([&] { order.push_back(target.hits == 1 ? "after" : "before"); });
  pointer().Click({540, 960});
  EXPECT_EQ(target.hits, 1);
  EXPECT_EQ(target.lastInt, 3);
  EXPECT_EQ(order, std::vector<std::string>{"after"});
}

TEST_F(ButtonTest, AMissingOperationIsLoggedAndAGoneTargetIsSkipped) {
  ClickTarget& target = engine().CreateGameObject("target").AddComponent<ClickTarget>();
  button_->onClick.AddPersistentCall(PersistentCall::To(target, "Nope"));
  pointer().Click({540, 960});
  EXPECT_TRUE(log().Contains(
      "Button 'Play': ClickTarget of 'target' has no operation 'Nope' taking no argument"));
  EXPECT_EQ(clicks_, 1);  // the listeners still run
  // Removes the message of the first click, so the empty log below speaks for the second click
  // alone.
  log().Clear();
  Destroy(target.gameObject());
  pointer().Click({540, 960});
  EXPECT_TRUE(log().Lines().empty());
  EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonTest, AHandlerMayDestroyItsButton) {
  // The listener destroys the button while its own click event is still being delivered. After
  // this click button_ must not be used, so the checks read the count and the event system
  // instead.
  button_->onClick.AddListener([this] { Destroy(button_->gameObject()); });
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 1);
  // Clicks the place where the button was; a count still at 1 shows that it takes no more input.
  pointer().Click({540, 960});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonTest, ListenersCanBeRemovedOneByOne) {
  int other = 0;
  const ListenerId id = button_->onClick.AddListener([&] { ++other; });
  button_->onClick.RemoveListener(id);
  pointer().Click({540, 960});
  EXPECT_EQ(other, 0);
  EXPECT_EQ(clicks_, 1);
  // The one left is the counting listener from the fixture.
  EXPECT_EQ(button_->onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace gp::testing
