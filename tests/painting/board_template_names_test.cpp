// Prepared boards can be named as templates ("boards/<name>"), with the same refusal of
// names that leave the content folder.
#include <gtest/gtest.h>

#include "painting/image_manager.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Uses EngineTest's configuration unchanged, so the boards named here must exist in the content
// folder that it sets.
class BoardTemplateNamesTest : public EngineTest {};

TEST_F(BoardTemplateNamesTest, APreparedBoardIsATemplateByItsNameUnderBoards) {
  auto& library = engine().Service<TemplateLibrary>();
  GameObject* heart = library.Get("boards/heart");
  ASSERT_NE(heart, nullptr);
  EXPECT_NE(heart->GetComponent<ImageManager>(), nullptr);
  // The lookup works both ways: the loaded template gives back the name it was asked for by.
  EXPECT_EQ(library.NameOf(*heart), "boards/heart");
  GameObject* phone = library.Get("boards/phone/star");
  ASSERT_NE(phone, nullptr);
  EXPECT_NE(phone->GetComponent<ImageManager>(), nullptr);
}

TEST_F(BoardTemplateNamesTest, NamesThatLeaveTheContentFolderOrNameNoBoardAreRefused) {
  auto& library = engine().Service<TemplateLibrary>();
  for (const char* name :
       {"boards/../scenes/main", "boards/../../README", "/boards/heart", "boards/no-such-board"}) {
    // Cleared for each name, so a line that mentions the name can only come from this lookup. A
    // refusal must both return null and say which name was refused.
    log().Clear();
    EXPECT_EQ(library.Get(name), nullptr) << name;
    bool named = false;
    for (const std::string& line : log().Texts())
      named = named || line.find(name) != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
}

}  // namespace
}  // namespace gp::testing
