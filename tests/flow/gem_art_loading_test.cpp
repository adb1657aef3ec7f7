// The gem-art catalogue of the main scene: each board is loaded when it is first asked for
// (the level's one at scene start, for the demand line), not when the scene is read.
#include <gtest/gtest.h>

#include "flow/player_controller.h"
#include "painting/image_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/main_scene.h"

namespace gp::testing {
namespace {

class GemArtLoadingTest : public EngineTest {
 protected:
  TemplateLibrary& library() { return engine().Service<TemplateLibrary>(); }
  std::size_t LoadedGemArts() {
    std::size_t loaded = 0;
    for (const char* name : {"heart", "star", "flower", "cat", "duck", "fish", "apple", "cherry",
                             "mushroom", "rainbow", "smiley", "diamond"}) {
      if (library().Loaded(std::string("gemarts/") + name)) ++loaded;
    }
    return loaded;
  }
};

TEST_F(GemArtLoadingTest, OnlyTheLevelsBoardIsLoadedAtTheStartAndEveryOtherOnFirstUse) {
  ASSERT_TRUE(LoadMainScene(engine()));
  EXPECT_EQ(LoadedGemArts(), 0u);
  engine().Step();
  PlayerController* level = PlayerController::Instance.Get();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->_GemArtTemplates.size(), 12u);
  // Level 0 asks for the first gem art, named on the speech bubble.
  EXPECT_EQ(level->RandomGemArtDemand, 0);
  EXPECT_EQ(LoadedGemArts(), 1u);
  ASSERT_NE(library().Loaded("gemarts/heart"), nullptr);
  EXPECT_EQ(level->PlayerHintText->text, "I want Heart on My Phone");
  EXPECT_EQ(level->_GemArtTemplates[0].IfLoaded(), library().Loaded("gemarts/heart"));
  EXPECT_EQ(level->_GemArtTemplates[3].IfLoaded(), nullptr);
  EXPECT_EQ(level->_GemArtTemplates[3].PendingName(), "gemarts/cat");

  // Asked for, a board is loaded once and is the library's template.
  GameObject* cat = level->_GemArtTemplates[3].Get();
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->name, "Cat");
  EXPECT_NE(cat->GetComponent<ImageManager>(), nullptr);
  EXPECT_EQ(cat, library().Loaded("gemarts/cat"));
  EXPECT_EQ(level->_GemArtTemplates[3].Get(), cat);
  EXPECT_EQ(LoadedGemArts(), 2u);
}

// Written back, a board not loaded yet keeps its name; one loaded is written by its name too.
TEST_F(GemArtLoadingTest, ABoardNotLoadedYetIsWrittenByItsNameAndReadBack) {
  ASSERT_TRUE(LoadMainScene(engine()));
  engine().Step();
  PlayerController* level = PlayerController::Instance.Get();
  ASSERT_NE(level, nullptr);
  const std::string text = SaveObjectTrees(engine(), {&level->gameObject()});
  EXPECT_NE(text.find(R"({"template":"gemarts/heart"},{"template":"gemarts/star"})"),
            std::string::npos);
  EXPECT_NE(text.find(R"({"template":"gemarts/diamond"}])"), std::string::npos);
  ObjectFileResult again = LoadObjectTrees(engine(), text, true);
  ASSERT_TRUE(again.Ok()) << again.error;
  auto* copy = again.root()->GetComponent<PlayerController>();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->_GemArtTemplates.size(), 12u);
  EXPECT_EQ(copy->_GemArtTemplates[0].IfLoaded(), library().Loaded("gemarts/heart"));
  EXPECT_EQ(copy->_GemArtTemplates[11].PendingName(), "gemarts/diamond");
  EXPECT_EQ(SaveObjectTrees(engine(), again.roots), text);
  engine().ReleaseTemplate(*again.root());
  EXPECT_EQ(LoadedGemArts(), 1u);
}

// A name the library has no file for is refused when the scene is read, as before.
TEST_F(GemArtLoadingTest, AGemArtWithoutAFileIsRefusedWhenTheSceneIsRead) {
  const std::string text =
      R"({"format":"gempaint-objects","version":1,"objects":[{"id":1,"name":"P","components":[)"
      R"({"id":2,"type":"PlayerController","fields":{"_GemArtTemplates":[)"
      R"({"template":"gemarts/heart"},{"template":"gemarts/no-such-art"}]}}]}]})";
  ObjectFileResult loaded = LoadObjectTrees(engine(), text, true);
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find("no template named \"gemarts/no-such-art\""), std::string::npos)
      << loaded.error;
  EXPECT_EQ(LoadedGemArts(), 0u);
}

}  // namespace
}  // namespace gp::testing
