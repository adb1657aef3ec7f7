// The level label counts levels as players do: the stored level is the number of levels
// finished, and the label names the one being played.
#include <gtest/gtest.h>

#include "flow/level_label.h"
#include "level_fixture.h"

namespace gp::testing {
namespace {

struct LevelCase {
  int stored;
  const char* shown;
};

class LevelLabelTest : public LevelTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  Text& MakeLabel() {
    GameObject& object = engine().CreateGameObject("Menu Level Label");
    object.AddComponent<RectTransform>();
    Text& text = object.AddComponent<Text>();
    text.text = "Level 1";
    object.AddComponent<LevelLabel>().label = Ref<Text>(&text);
    return text;
  }
};

TEST_P(LevelLabelTest, TheLabelNamesTheStoredLevelCountedFromOne) {
  Settings::SetInt("Level", GetParam().stored);
  Text& label = MakeLabel();
  MakeLevel();
  engine().Step();
  EXPECT_EQ(player->CurrentLevel, GetParam().stored);
  EXPECT_EQ(label.text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLabelTest,
                         ::testing::Values(LevelCase{0, "Level 1"}, LevelCase{2, "Level 3"},
                                           LevelCase{6, "Level 7"}, LevelCase{41, "Level 42"}));

TEST_F(LevelTest, TheLevelLabelFollowsTheLevelControllerAndWaitsForOne) {
  GameObject& object = engine().CreateGameObject("Work Level Label");
  object.AddComponent<RectTransform>();
  Text& label = object.AddComponent<Text>();
  label.text = "authored";
  object.AddComponent<LevelLabel>().label = Ref<Text>(&label);
  engine().Step();
  EXPECT_EQ(label.text, "authored");  // no level controller yet
  MakeLevel();
  engine().Step();
  EXPECT_EQ(label.text, "Level 1");
  ++player->CurrentLevel;  // as the board completion raises it
  engine().Step();
  EXPECT_EQ(label.text, "Level 2");
}

}  // namespace
}  // namespace gp::testing
