/*
 * Pins down how engine objects live and die: when hooks run, when a change of activity counts,
 * when destroyed objects vanish, which component holds a static Instance, and what a copied
 * template refers to. Test components report through a journal or a static handle, or store what
 * they saw. Many effects happen inside the call itself, while Start, Update, scene changes and the
 * final removal of destroyed objects need engine().Step(), so the number of steps in a test
 * matters.
 */
#include <gtest/gtest.h>

#include "engine/test_components.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class ObjectModelTest : public EngineTest {
 protected:
  std::vector<std::string> journal;  // outlives the engine, which calls OnDestroy at teardown
};

TEST_F(ObjectModelTest, HooksRunInEngineOrder) {
  auto& object = engine().CreateGameObject("A");
  auto& r = object.AddComponent<Recorder>();
  r.journal = &journal;  // Awake and OnEnable ran inside AddComponent, before this line
  journal.clear();
  engine().Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  journal.clear();
  // No Step runs before the comparison, so all four hooks run inside these calls. Destroy disables
  // the active component first, then sends OnDestroy.
  object.SetActive(false);
  object.SetActive(true);
  Destroy(object);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

// The engine's end tells no service of each component leaving, but every component that
// woke still gets its last hooks, beside colliders and renderers that the services hold.
TEST_F(ObjectModelTest, TheEngineGoingRunsTheLastHooksOfEveryComponent) {
  auto& parent = engine().CreateGameObject("A");
  auto& a = parent.AddComponent<Recorder>();
  a.label = "a";
  a.journal = &journal;
  parent.AddComponent<BoxCollider>();
  parent.AddComponent<MeshRenderer>().mesh = BuiltinMesh("Cube");
  auto& child = parent.CreateChild("B");
  auto& b = child.AddComponent<Recorder>();
  b.label = "b";
  b.journal = &journal;
  child.AddComponent<SpriteRenderer>();
  engine().Step();
  // Hiding the child runs b's OnDisable now, and clearing the journal drops it. At teardown b
  // therefore gets only OnDestroy, while a, still active, gets OnDisable first.
  child.SetActive(false);
  journal.clear();
  // The old engine ends here and its objects with it, so parent, child, a and b must not be used
  // after this line; only the journal may.
  RestartEngine();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(ObjectModelTest, InactiveCopyAwakesOnlyWhenActivated) {
  auto& tmpl = engine().CreateTemplate("T");
  tmpl.AddComponent<Recorder>().journal = &journal;
  tmpl.SetActive(false);
  auto& copy = Instantiate(tmpl);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(copy.activeInHierarchy());
  copy.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(ObjectModelTest, DestroyedObjectReadsAbsentAtOnceAndLeavesAtFrameEnd) {
  auto& parent = engine().CreateGameObject("P");
  auto& child = parent.CreateChild("C");
  Ref<GameObject> handle(&child);
  Destroy(child);
  EXPECT_FALSE(handle);
  EXPECT_EQ(parent.transform().childCount(), 1);  // still listed until the frame ends
  engine().Step();
  EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(ObjectModelTest, ActiveInHierarchyFollowsParents) {
  auto& a = engine().CreateGameObject("A");
  auto& b = a.CreateChild("B");
  auto& c = b.CreateChild("C");
  b.SetActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  // Leaving the hidden b takes effect at once, without a Step: c's own flag stayed true and its
  // new parent a is active.
  c.transform().SetParent(&a.transform());
  EXPECT_TRUE(c.activeInHierarchy());
}

TEST_F(ObjectModelTest, SecondManagerRemovesItsComponentButKeepsItsObject) {
  auto& first = engine().CreateGameObject("First").AddComponent<Manager>();
  auto& secondObject = engine().CreateGameObject("Second");
  secondObject.AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance.Get(), &first);
  // Awake ran inside AddComponent, so the duplicate already reads absent here, before any Step.
  EXPECT_EQ(secondObject.GetComponent<Manager>(), nullptr);
  // A Step removes whatever was marked for destruction; the object must outlast it.
  engine().Step();
  EXPECT_FALSE(secondObject.IsDestroyed());
}

// The other two rules: the first stays without removing the newcomer, or the last wins.
class KeepFirst : public Component {
  GP_COMPONENT(KeepFirst)
 public:
  static inline Ref<KeepFirst> Instance;
  void Awake() override { ClaimInstance(Instance, *this, OnDuplicate::Keep); }
};
class LastWins : public Component {
  GP_COMPONENT(LastWins)
 public:
  static inline Ref<LastWins> Instance;
  void Awake() override { TakeInstance(Instance, *this); }
};

TEST_F(ObjectModelTest, KeepFirstAndLastWinsRules) {
  auto& first = engine().CreateGameObject("a").AddComponent<KeepFirst>();
  auto& second = engine().CreateGameObject("b").AddComponent<KeepFirst>();
  EXPECT_EQ(KeepFirst::Instance.Get(), &first);
  EXPECT_FALSE(second.IsDestroyed());
  engine().CreateGameObject("c").AddComponent<LastWins>();
  auto& newest = engine().CreateGameObject("d").AddComponent<LastWins>();
  EXPECT_EQ(LastWins::Instance.Get(), &newest);
}

TEST_F(ObjectModelTest, InstanceRulesAcrossASceneReload) {
  // The builder runs again on each load of the scene, so the reload makes a second Managers and a
  // second Sound.
  engine().AddScene("Main", [](Engine& e) {
    e.CreateGameObject("Managers").AddComponent<Manager>();
    e.CreateGameObject("Sound").AddComponent<Survivor>();
  });
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  engine().Step();
  // Plain pointers, kept only to compare addresses after the reload. firstManager must not be
  // followed by then, as its object is gone.
  Manager* firstManager = Manager::Instance.Get();
  Survivor* survivor = Survivor::Instance.Get();
  ASSERT_NE(firstManager, nullptr);
  ASSERT_NE(survivor, nullptr);
  Ref<Manager> oldHandle = Manager::Instance;

  SceneManager::LoadScene(0);
  engine().Step();          // unloads at the end of this frame
  EXPECT_FALSE(oldHandle);  // the static handle names a destroyed object
  engine().Step();          // the new scene's objects awake now
  ASSERT_NE(Manager::Instance.Get(), nullptr);
  EXPECT_NE(Manager::Instance.Get(), firstManager);
  // The survivor kept running and its duplicate from the new scene removed itself.
  EXPECT_EQ(Survivor::Instance.Get(), survivor);
  // The kept Sound and the one the builder made on reload would count 2 if the duplicate had
  // removed only its component and not its object.
  int sounds = 0;
  for (GameObject* root : engine().RootObjects())
    sounds += root->name == "Sound";
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(engine().activeScene().name, "Main");
}

// A component under a root that asks to be kept across scene loads.
class NestedSurvivor : public Component {
  GP_COMPONENT(NestedSurvivor)
 public:
  // Awake makes the request in both places. For the child Sound it only logs a warning; for the
  // root Kept it holds.
  void Awake() override { DontDestroyOnLoad(gameObject()); }
};

TEST_F(ObjectModelTest, OnlyRootObjectsAreKeptAcrossSceneLoads) {
  engine().AddScene("Main", [](Engine& e) {
    GameObject& root = e.CreateGameObject("Root");
    root.AddComponent<Manager>();
    root.CreateChild("Sound").AddComponent<NestedSurvivor>();
    e.CreateGameObject("Kept").AddComponent<NestedSurvivor>();
  });
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  engine().Step();
  ASSERT_EQ(log().Lines().size(), 1u);
  EXPECT_EQ(log().Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log().Lines()[0].text,
            "DontDestroyOnLoad only works for root GameObjects or components on root "
            "GameObjects; 'Sound' has a parent and is not kept");
  Ref<GameObject> root(engine().Find("Root"));
  Ref<GameObject> kept(engine().Find("Kept"));
  ASSERT_TRUE(root);
  SceneManager::LoadScene(0);
  engine().Step();
  EXPECT_FALSE(root);  // the root went with its scene, and the manager under it
  EXPECT_TRUE(kept);
  engine().Step();
  // Only Root is counted. Kept would count 2, since NestedSurvivor has no rule against duplicates
  // and the builder makes another one.
  int roots = 0;
  for (GameObject* object : engine().RootObjects())
    roots += object->name == "Root";
  EXPECT_EQ(roots, 1);  // only the new scene's
}

// Records the pose its object has when its creation hooks run.
class PoseProbe : public Component {
  GP_COMPONENT(PoseProbe)
 public:
  // Start values that no expected pose matches. A zero quaternion gives a dot product of 0 with
  // any turn, so the check for 1 fails if Awake never ran.
  Vec3 awakePosition{-1};
  Quat awakeRotation{0, 0, 0, 0};
  Vec3 enablePosition{-1};
  void Awake() override {
    awakePosition = transform().position();
    awakeRotation = transform().rotation();
  }
  void OnEnable() override { enablePosition = transform().position(); }
};

TEST_F(ObjectModelTest, ACopyPlacedByInstantiateHasItsPoseBeforeItsHooksRun) {
  auto& tmpl = engine().CreateTemplate("T");
  tmpl.transform().SetPosition({1, 2, 3});
  tmpl.AddComponent<PoseProbe>();
  tmpl.CreateChild("Child").AddComponent<PoseProbe>();
  tmpl.transform().Find("Child")->SetLocalPosition({0, 1, 0});
  const Quat turn = EulerToQuat({0, 90, 0});
  auto& parent = engine().CreateGameObject("Parent");
  // If the position given to Instantiate were taken as local to the parent, the copy would land at
  // x = 110 instead of 10.
  parent.transform().SetPosition({100, 0, 0});

  // The cast gives both list entries the same type, which the loop needs; a bare nullptr would not
  // compile here.
  for (Transform* under : {static_cast<Transform*>(nullptr), &parent.transform()}) {
    GameObject& copy = Instantiate(tmpl, {10, 0, 0}, turn, under);
    const PoseProbe& probe = *copy.GetComponent<PoseProbe>();
    EXPECT_NEAR(glm::distance(probe.awakePosition, Vec3(10, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(probe.enablePosition, Vec3(10, 0, 0)), 0, 1e-4f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(probe.awakeRotation, turn)), 1, 1e-5f);
    const PoseProbe& child =
        *copy.transform().Find("Child")->gameObject().GetComponent<PoseProbe>();
    // The child's offset (0, 1, 0) lies along the axis of the 90 degree turn, so the turn leaves
    // it alone and the sum is (10, 1, 0).
    EXPECT_NEAR(glm::distance(child.awakePosition, Vec3(10, 1, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(copy.transform().position(), Vec3(10, 0, 0)), 0, 1e-4f);
  }
}

TEST_F(ObjectModelTest, UnknownSceneIsRefusedWithALogLine) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_FALSE(SceneManager::LoadScene(3));
  EXPECT_TRUE(log().Contains(
      "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"));
}

TEST_F(ObjectModelTest, TemplateCopyRepointsInternalReferencesAndKeepsExternalOnes) {
  auto& outside = engine().CreateGameObject("Outside");
  auto& tmpl = engine().CreateTemplate("Board");
  auto& cube = tmpl.CreateChild("Cube");
  auto& marker = cube.CreateChild("Marker");
  auto& rootLinker = tmpl.AddComponent<Linker>();
  auto& cubeLinker = cube.AddComponent<Linker>();
  rootLinker.target = Ref<GameObject>(&marker);
  rootLinker.peer = Ref<Linker>(&cubeLinker);
  // One handle of each kind: inside the template, outside it, and empty. In the copy the first
  // must lead to the copy's own cube, the second stays on outside, and the third stays empty.
  rootLinker.targets = {Ref<GameObject>(&cube), Ref<GameObject>(&outside), {}};
  rootLinker.count = 7;
  cubeLinker.target = Ref<GameObject>(&outside);

  auto& copy = Instantiate(tmpl);
  auto* copyLinker = copy.GetComponent<Linker>();
  ASSERT_NE(copyLinker, nullptr);
  GameObject& copyCube = copy.transform().GetChild(0).gameObject();
  GameObject& copyMarker = copyCube.transform().GetChild(0).gameObject();
  EXPECT_EQ(copyLinker->count, 7);
  EXPECT_EQ(copyLinker->target.Get(), &copyMarker);
  EXPECT_EQ(copyLinker->peer.Get(), copyCube.GetComponent<Linker>());
  EXPECT_EQ(copyLinker->targets[0].Get(), &copyCube);
  EXPECT_EQ(copyLinker->targets[1].Get(), &outside);
  EXPECT_FALSE(copyLinker->targets[2]);
  // Handles held by components deeper in the tree follow the same rule.
  EXPECT_EQ(copyCube.GetComponent<Linker>()->target.Get(), &outside);
  // The template itself is untouched.
  EXPECT_EQ(rootLinker.target.Get(), &marker);
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_EQ(copy.name, "Board(Clone)");
}

}  // namespace
}  // namespace gp::testing
