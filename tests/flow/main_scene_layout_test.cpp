// Where the main scene's interface lies on the two portrait screens the game is played on:
// the move hint's text beside the stick buttons, never under the rewarded button; the
// settings links inside the settings box; the not-ready notice on the screen and clear of
// the stick buttons; the done tick hidden; the level number, the board's progress and the
// hint button clear of every control.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"
#include "support/screen_sizes.h"

namespace gp::testing {
namespace {

// Loads the real main scene and compares the screen rectangles of its interface objects, once for
// each portrait size. A test first shows the objects it is about, then takes their bounds through
// OnScreen and checks that they lie inside the screen or a box, or that they do not overlap.
// Objects are found by name, so renaming one in the scene breaks the tests that use it.
class MainSceneLayoutTest : public ScreenSizeTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A failed load ends SetUp with a fatal failure, and the test body is then skipped.
    ASSERT_TRUE(LoadMainScene(engine()));
    engine().Step();
  }
  // An unknown name fails the test but still returns a valid object, the first root, so the test
  // runs on. Later messages under that name then describe the root.
  GameObject& Named(std::string_view name) {
    if (GameObject* found = FindInScene(engine(), name)) return *found;
    ADD_FAILURE() << "no object " << name;
    return *engine().RootObjects().front();
  }
  // Shows the object and everything above it, as the game does when it comes up.
  void ShowWithParents(std::string_view name) {
    // Only the chain up to the root is switched on; children and siblings keep the state the scene
    // gave them.
    for (Transform* t = &Named(name).transform(); t; t = t->parent())
      t->gameObject().SetActive(true);
  }
  UiRect OnScreen(std::string_view name) {
    return ResolvePlacement(Named(name), GetParam().width, GetParam().height).ScreenBounds();
  }
};

TEST_P(MainSceneLayoutTest, TheMoveHintsTextStaysClearOfTheStickButtons) {
  ShowWithParents("Indication Text");
  const UiRect screen{Vec2(0), Vec2(GetParam().width, GetParam().height)};
  // The backdrop is measured as well as the text, since either one could reach a button.
  for (const char* hint : {"Indication Text", "Indication Backdrop"}) {
    const UiRect text = OnScreen(hint);
    EXPECT_TRUE(Inside(text, screen)) << hint << ": " << Describe(text);
    for (const char* button : {"Triple Stick Rewarded Button", "StickBtn1", "StickBtn2"}) {
      const UiRect other = OnScreen(button);
      EXPECT_FALSE(Overlap(text, other))
          << hint << " and " << button << ": " << Describe(text) << " and " << Describe(other);
    }
  }
}

TEST_P(MainSceneLayoutTest, EverySettingsButtonLiesInsideTheSettingsBox) {
  // Shows the box and its parents only; the buttons are measured in whatever state the scene
  // leaves them.
  ShowWithParents("Settings Box");
  const UiRect box = OnScreen("Settings Box");
  for (const char* button : {"Privacy", "More games", "Rate us", "Sound On", "Music On",
                             "Vibration On", "Settings Title"}) {
    const UiRect inside = OnScreen(button);
    EXPECT_TRUE(Inside(inside, box))
        << button << ": " << Describe(inside) << " in " << Describe(box);
  }
}

TEST_P(MainSceneLayoutTest, TheNotReadyNoticeIsOnTheScreenAndClearOfTheStickButtons) {
  ShowWithParents("Triple Stick Not Ready Notice");
  const UiRect notice = OnScreen("Triple Stick Not Ready Notice");
  const UiRect screen{Vec2(0), Vec2(GetParam().width, GetParam().height)};
  EXPECT_TRUE(Inside(notice, screen)) << Describe(notice);
  for (const char* button : {"StickBtn1", "StickBtn2", "Palette"})
    EXPECT_FALSE(Overlap(notice, OnScreen(button))) << button;
  // With the notice itself inside the screen, this puts its text on the screen too.
  EXPECT_TRUE(Inside(OnScreen("Triple Stick Not Ready Notice Text"), notice));
}

TEST_P(MainSceneLayoutTest, TheLevelOnTheMenuStaysClearOfTheMenusButtonsAndBubble) {
  ShowWithParents("Menu Level Label");
  // The bubble is shown together with the label, so the two are compared as they would appear at
  // once.
  ShowWithParents("PlayerHint");
  const UiRect label = OnScreen("Menu Level Label");
  const UiRect screen{Vec2(0), Vec2(GetParam().width, GetParam().height)};
  EXPECT_TRUE(Inside(label, screen)) << Describe(label);
  for (const char* other : {"GalleryBtn", "SettingsBtn", "PlayerHint", "PlayBtn"})
    EXPECT_FALSE(Overlap(label, OnScreen(other))) << other;
}

TEST_P(MainSceneLayoutTest, TheLevelProgressAndHintInTheWorkViewStayClearOfEveryControl) {
  // Everything that may come up in the work view is shown together, so one pass covers the most
  // crowded screen: three status items against eight controls, 24 pairs.
  for (const char* shown : {"Work Level Label", "Board Progress", "Indication Text",
                            "SticksAttribution", "Triple Stick Not Ready Notice"})
    ShowWithParents(shown);
  const UiRect screen{Vec2(0), Vec2(GetParam().width, GetParam().height)};
  for (const char* status : {"Work Level Label", "Board Progress", "HintBtn"}) {
    const UiRect rect = OnScreen(status);
    EXPECT_TRUE(Inside(rect, screen)) << status << ": " << Describe(rect);
    for (const char* other :
         {"Palette", "StickBtn1", "StickBtn2", "Triple Stick Rewarded Button", "Indication Text",
          "SticksAttribution", "DoneBtn", "Triple Stick Not Ready Notice"}) {
      EXPECT_FALSE(Overlap(rect, OnScreen(other)))
          << status << " and " << other << ": " << Describe(rect) << ", "
          << Describe(OnScreen(other));
    }
  }
  // The loop compares status items with controls only, so the progress bar is checked against the
  // other two status items here.
  EXPECT_FALSE(Overlap(OnScreen("Work Level Label"), OnScreen("Board Progress")));
  EXPECT_FALSE(Overlap(OnScreen("HintBtn"), OnScreen("Board Progress")));
  EXPECT_TRUE(Inside(OnScreen("Board Progress Fill"), OnScreen("Board Progress")));
}

TEST_P(MainSceneLayoutTest, TheDoneTickIsHiddenWhenPlayStarts) {
  ShowWithParents("GamePlayPanel");
  // Reads the object's own switch, which showing the panel does not touch, so this is the state
  // after the scene's first frame.
  EXPECT_FALSE(Named("DoneBtn").activeSelf());
}

// Both sizes have the same 9:16 shape, the second twice the first, so they test how the layout
// scales.
INSTANTIATE_TEST_SUITE_P(Portrait, MainSceneLayoutTest,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}),
                         [](const auto& info) {
                           // Gives each run a readable suffix such as 540x960. GoogleTest allows
                           // only letters, digits and underscores in it, and each must be unique.
                           std::ostringstream name;
                           name << info.param.width << "x" << info.param.height;
                           return name.str();
                         });

}  // namespace
}  // namespace gp::testing
