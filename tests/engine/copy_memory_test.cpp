// How copies of templates are made: their objects live as long as something holds them,
// even past the engine; the services a copy needs are made before it joins the scene and
// hear of each of its components once; tags are shared texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/test_components.h"
#include "support/engine_fixture.h"

namespace gp::testing {

// Remembers what it found in the scene when it was made, and every component it heard of.
class CountingService final : public EngineService {
 public:
  explicit CountingService(Engine& engine) {
    engine.VisitLiveComponents([this](Component& c) { foundWhenMade.push_back(&c); });
  }
  void OnComponentAdded(Component& c) override { added.push_back(&c); }
  std::vector<Component*> foundWhenMade;
  std::vector<Component*> added;
};

// Needs the counting service, as a renderer needs the render service.
class Counted : public Component {
  GP_COMPONENT(Counted)
 public:
  void EnsureServices(Engine& engine) override { engine.Service<CountingService>(); }
};
GP_REGISTER_COMPONENT(Counted);

namespace {

class CopyMemoryTest : public EngineTest {};

std::vector<Component*> CountedInOrder(GameObject& root) {
  std::vector<Component*> found;
  std::vector<Counted*> own;
  root.GetComponentsInChildren(own, true);
  for (Counted* c : own)
    found.push_back(c);
  return found;
}

TEST_F(CopyMemoryTest, AServiceMadeForACopyHearsOfEachOfItsComponentsOnceInOrder) {
  auto& board = engine().CreateTemplate("Board");
  board.AddComponent<Counted>();
  auto& row = board.CreateChild("Row");
  row.AddComponent<Counted>();
  row.CreateChild("Cell").AddComponent<Counted>();
  board.CreateChild("Hidden").SetActive(false);
  board.transform().GetChild(1).gameObject().AddComponent<Counted>();
  GameObject& other = engine().CreateGameObject("Other");  // in the scene before the copy

  GameObject& copy = Instantiate(board, &other.transform());

  auto* service = engine().FindService<CountingService>();
  ASSERT_NE(service, nullptr);
  EXPECT_TRUE(service->foundWhenMade.empty());
  EXPECT_EQ(service->added, CountedInOrder(copy));
  EXPECT_EQ(service->added.size(), 4u);

  // Later copies are heard of by the service that exists.
  GameObject& second = Instantiate(board);
  const auto expected = CountedInOrder(second);
  ASSERT_EQ(service->added.size(), 8u);
  EXPECT_EQ(std::vector<Component*>(service->added.begin() + 4, service->added.end()), expected);
}

TEST_F(CopyMemoryTest, CopiedObjectsOutliveTheEngineWhileSomethingHoldsThem) {
  auto& board = engine().CreateTemplate("Board");
  for (int i = 0; i < 3000; ++i)  // several slabs' worth
    board.CreateChild("Cube").AddComponent<Linker>().count = i;
  GameObject& copy = Instantiate(board);
  EXPECT_EQ(copy.transform().GetChild(2999).gameObject().GetComponent<Linker>()->count, 2999);

  std::shared_ptr<Object> held = copy.transform().GetChild(1500).gameObject().shared_from_this();
  Ref<Linker> watched(copy.transform().GetChild(10).gameObject().GetComponent<Linker>());
  RestartEngine();  // the copy goes with the old engine, but what is held stays readable
  EXPECT_FALSE(watched);
  auto* kept = dynamic_cast<GameObject*>(held.get());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->name, "Cube");
  held.reset();
  watched.Reset();  // the last of the old copy goes here (the sanitizer run checks)
}

TEST_F(CopyMemoryTest, CopiesDestroyedAgainAndAgainAreReleased) {
  auto& board = engine().CreateTemplate("Board");
  for (int i = 0; i < 500; ++i)
    board.CreateChild("Cube").AddComponent<Linker>();
  std::vector<Ref<GameObject>> made;
  for (int cycle = 0; cycle < 20; ++cycle) {
    GameObject& copy = Instantiate(board);
    made.emplace_back(&copy);
    Destroy(copy);
    engine().Step();
  }
  for (const auto& ref : made)
    EXPECT_EQ(ref.Raw(), nullptr);
}

TEST(TagTest, TagsCompareByNameAndShareOneText) {
  Tag untagged;
  EXPECT_EQ(untagged, "Untagged");
  Tag a("Respawn");
  Tag b(std::string("Respawn"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(&a.str(), &b.str());
  EXPECT_EQ(a, "Respawn");
  EXPECT_NE(a, "respawn");
  EXPECT_NE(a, untagged);
  b = "Item";
  EXPECT_EQ(b.str(), "Item");
  b = std::string("Untagged");
  EXPECT_EQ(b, untagged);
  const std::string& text = a;
  EXPECT_EQ(text, "Respawn");
}

TEST_F(CopyMemoryTest, ACopyKeepsTheTagOfEachObject) {
  auto& board = engine().CreateTemplate("Board");
  board.tag = "Item";
  board.CreateChild("Cube").tag = "Respawn";
  board.CreateChild("Plain");
  GameObject& copy = Instantiate(board);
  EXPECT_TRUE(copy.CompareTag("Item"));
  EXPECT_TRUE(copy.transform().GetChild(0).gameObject().CompareTag("Respawn"));
  EXPECT_TRUE(copy.transform().GetChild(1).gameObject().CompareTag("Untagged"));
}

}  // namespace
}  // namespace gp::testing
