// A copy re-points only the references into the tree it copies: what an earlier copy of
// another template noted on that template's objects does not leak into a later copy.
#include <gtest/gtest.h>

#include "engine/test_components.h"
#include "support/engine_fixture.h"

namespace gp::testing {

// Copies a template when it awakes.
class Spawner : public Component {
  GP_COMPONENT(Spawner)
 public:
  Ref<GameObject> what;
  Ref<GameObject> made;
  void Fields(FieldVisitor& v) override { Field(v, "what", what); }
  void Awake() override {
    if (GameObject* t = what.Get()) made = Ref<GameObject>(&Instantiate(*t));
  }
};
GP_REGISTER_COMPONENT(Spawner);

namespace {

class CopyRepointTest : public EngineTest {};

TEST_F(CopyRepointTest, ReferencesIntoAnEarlierCopiedTemplateStayOnThatTemplate) {
  auto& gem = engine().CreateTemplate("Gem");
  auto& cut = gem.CreateChild("Cut");
  auto& board = engine().CreateTemplate("Board");
  auto& linker = board.AddComponent<Linker>();
  linker.target = Ref<GameObject>(&gem);  // a template named by the board, as gems are
  linker.targets = {Ref<GameObject>(&cut), Ref<GameObject>(&board)};

  GameObject& gemCopy = Instantiate(gem);  // notes its copies on the gem's objects
  GameObject& first = Instantiate(board);
  GameObject& second = Instantiate(board);
  for (GameObject* copy : {&first, &second}) {
    auto* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->target.Get(), &gem);
    EXPECT_EQ(copied->targets[0].Get(), &cut);
    EXPECT_EQ(copied->targets[1].Get(), copy);
  }
  EXPECT_NE(&gemCopy, &gem);
  // Each copy of the gem is its own, made from the template and not from a copy.
  GameObject& again = Instantiate(gem);
  EXPECT_EQ(again.transform().childCount(), 1);
  EXPECT_NE(&again.transform().GetChild(0).gameObject(),
            &gemCopy.transform().GetChild(0).gameObject());
}

// A template copied from inside the hooks of another copy: both copies point into
// themselves.
TEST_F(CopyRepointTest, ACopyMadeWhileAnotherCopyAwakesRepointsIntoItself) {
  auto& inner = engine().CreateTemplate("Inner");
  auto& innerChild = inner.CreateChild("Child");
  inner.AddComponent<Linker>().target = Ref<GameObject>(&innerChild);
  auto& outer = engine().CreateTemplate("Outer");
  auto& outerChild = outer.CreateChild("Child");
  outer.AddComponent<Linker>().target = Ref<GameObject>(&outerChild);
  auto& spawner = outer.AddComponent<Spawner>();
  spawner.what = Ref<GameObject>(&inner);

  GameObject& copy = Instantiate(outer);
  ASSERT_TRUE(copy.GetComponent<Spawner>()->made);
  GameObject& made = *copy.GetComponent<Spawner>()->made;
  EXPECT_EQ(copy.GetComponent<Linker>()->target.Get(), &copy.transform().GetChild(0).gameObject());
  EXPECT_EQ(made.GetComponent<Linker>()->target.Get(), &made.transform().GetChild(0).gameObject());
}

}  // namespace
}  // namespace gp::testing
