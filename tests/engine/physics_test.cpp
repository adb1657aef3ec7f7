#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class PhysicsTest : public EngineTest {};

// Records the trigger notices its object receives.
class TriggerLog : public Component {
  GP_COMPONENT(TriggerLog)
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.gameObject().name); }
  void OnTriggerStay(Collider& c) override { events.push_back("stay " + c.gameObject().name); }
  void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.gameObject().name); }
};

TEST_F(PhysicsTest, RayOntoAPictureSurfaceReportsTheTextureCoordinate) {
  auto& picture = engine().CreateGameObject("Picture");
  picture.tag = "Item";
  picture.AddComponent<PictureSurfaceCollider>().size = {4, 2};
  picture.transform().SetPosition({0, -1, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{1, 5, 0.5f}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.gameObject(), &picture);
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-5f);
  EXPECT_NEAR(hit.distance, 6, 1e-4f);
  // Hidden objects and the ignore-ray layer are not hit.
  picture.SetLayer(LayerMask::kIgnoreRaycast);
  EXPECT_FALSE(Physics::Raycast({{1, 5, 0.5f}, {0, -1, 0}}));
  picture.SetLayer(LayerMask::kDefault);
  picture.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({{1, 5, 0.5f}, {0, -1, 0}}));
}

TEST_F(PhysicsTest, BoxesFollowTheirTransformsAndEnabledState) {
  auto& box = engine().CreateGameObject("Box");
  auto& collider = box.AddComponent<BoxCollider>();
  EXPECT_TRUE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}));
  box.transform().SetPosition({10, 0, 0});
  EXPECT_FALSE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{10, 5, 0}, {0, -1, 0}}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
  collider.SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({{10, 5, 0}, {0, -1, 0}}));
}

// Between changes of state only the moved colliders are brought up to date: a box moved
// with its parent, moved again and again, moved and hidden, and its trigger flag
// turned off while it moves.
TEST_F(PhysicsTest, MovedCollidersAreFollowedFromQueryToQuery) {
  auto& holder = engine().CreateGameObject("Holder");
  auto& box = holder.CreateChild("Box");
  box.AddComponent<BoxCollider>();
  auto& other = engine().CreateGameObject("Other");
  other.AddComponent<BoxCollider>();
  other.transform().SetPosition({-20, 0, 0});
  const auto hitsAt = [](float x) { return Physics::Raycast({{x, 5, 0}, {0, -1, 0}}); };
  EXPECT_TRUE(hitsAt(0));
  for (float x : {3.0f, 6.0f, 9.0f}) {
    holder.transform().SetPosition({x, 0, 0});
    EXPECT_TRUE(hitsAt(x)) << x;
    EXPECT_FALSE(hitsAt(x - 3)) << x;
  }
  EXPECT_TRUE(hitsAt(-20)) << "the box that did not move is still there";
  box.transform().SetLocalPosition({1, 0, 0});
  holder.transform().SetPosition({12, 0, 0});  // both in one go
  EXPECT_TRUE(hitsAt(13));
  holder.transform().SetPosition({0, 0, 0});
  box.SetActive(false);
  EXPECT_FALSE(hitsAt(1));
  box.SetActive(true);
  EXPECT_TRUE(hitsAt(1));

  // A trigger flag turned off while the box moves: its contact ends.
  auto& tip = engine().CreateGameObject("Tip");
  auto& tipBox = tip.AddComponent<BoxCollider>();
  tipBox.isTrigger = true;
  auto& log = tip.AddComponent<TriggerLog>();
  tip.transform().SetPosition({1, 0, 0});
  engine().Step();
  tipBox.isTrigger = false;
  tip.transform().SetPosition({1.1f, 0, 0});
  engine().Step();
  engine().Step();
  EXPECT_EQ(log.events, (std::vector<std::string>{"enter Box", "exit Box"}));
}

// A trigger flag written in a field of still boxes reaches the world at the next step,
// whatever else is written in the same frame (a material, a label: nothing of physics),
// and with a change of unknown place (a layer) beside it too.
TEST_F(PhysicsTest, AWrittenTriggerFlagReachesTheWorldWhateverIsWrittenBesideIt) {
  for (int i = 0; i < 40; ++i) {
    auto& block = engine().CreateGameObject("Block" + std::to_string(i));
    block.AddComponent<BoxCollider>();
    block.transform().SetPosition({static_cast<float>(i) * 3 + 6, 0, 0});
  }
  auto& target = engine().CreateGameObject("Target");
  auto& targetBox = target.AddComponent<BoxCollider>();
  auto& tip = engine().CreateGameObject("Tip");
  auto& tipBox = tip.AddComponent<BoxCollider>();
  tipBox.isTrigger = true;
  auto& log = tip.AddComponent<TriggerLog>();
  auto material = std::make_shared<Material>();
  auto& label = engine().CreateGameObject("Label").AddComponent<TextLabel>();
  struct Beside {
    const char* what;
    std::function<void()> write;
  };
  const std::vector<Beside> besides = {
      {"nothing", [] {}},
      {"a material",
       [&] {
         material->color = Color{1, 0, 0, 1};
       }},
      {"a label", [&] { label.text = label.text.value() + "1"; }},
      {"a layer", [&] { label.gameObject().SetLayer(LayerMask::kWater); }},
  };
  engine().Step();
  ASSERT_EQ(log.events, (std::vector<std::string>{"enter Target"}));
  for (const Beside& beside : besides) {
    SCOPED_TRACE(beside.what);
    log.events.clear();
    engine().Step();
    beside.write();
    tipBox.isTrigger = false;  // two solid boxes: no contact
    beside.write();
    engine().Step();
    beside.write();
    tipBox.isTrigger = true;
    engine().Step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"stay Target", "exit Target", "enter Target"}));
  }
  targetBox.isTrigger = true;  // two triggers meet as well
  engine().Step();
  EXPECT_TRUE(Physics::Raycast({{0, 5, 0}, {0, -1, 0}}));
}

TEST_F(PhysicsTest, TriggerNoticesReachBothObjectsEachStep) {
  auto& tip = engine().CreateGameObject("Tip");
  auto& tipBox = tip.AddComponent<BoxCollider>();
  tipBox.isTrigger = true;
  tipBox.size = Vec3(0.5f);
  auto& tipLog = tip.AddComponent<TriggerLog>();
  auto& block = engine().CreateGameObject("Block");
  block.AddComponent<BoxCollider>();
  auto& blockLog = block.AddComponent<TriggerLog>();
  tip.transform().SetPosition({5, 0, 0});
  engine().Step();
  tip.transform().SetPosition({0, 0, 0});
  engine().Step();
  engine().Step();
  tip.transform().SetPosition({5, 0, 0});
  engine().Step();
  EXPECT_EQ(tipLog.events, (std::vector<std::string>{"enter Block", "stay Block", "exit Block"}));
  EXPECT_EQ(blockLog.events, (std::vector<std::string>{"enter Tip", "stay Tip", "exit Tip"}));
}

// Destroys what its trigger touches and hides its own object, inside the notice.
class Destroyer : public Component {
  GP_COMPONENT(Destroyer)
 public:
  void OnTriggerEnter(Collider& other) override {
    Destroy(other.gameObject());
    gameObject().SetActive(false);
  }
};

TEST_F(PhysicsTest, ANoticeMayDestroyAndHideObjects) {
  auto& tip = engine().CreateGameObject("Tip");
  tip.AddComponent<BoxCollider>().isTrigger = true;
  tip.AddComponent<Destroyer>();
  for (int i = 0; i < 3; ++i)
    engine().CreateGameObject("Block").AddComponent<BoxCollider>();
  engine().RunFrames(3);
  EXPECT_FALSE(tip.activeSelf());
  EXPECT_EQ(engine().RootObjects().size(), 3u);  // one block gone, the others stay
}

TEST_F(PhysicsTest, GravityIsTheWorldsVector) {
  EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
  Physics::SetGravity({0, -20, 0});
  EXPECT_EQ(Physics::gravity(), Vec3(0, -20, 0));
}

}  // namespace
}  // namespace gp::testing
