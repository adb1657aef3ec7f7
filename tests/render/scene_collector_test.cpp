// What each camera is given to draw: layers, activity, view culling and the shapes of
// sprites, labels and particles. No GL here.
#include <gtest/gtest.h>

#include "platform/core/layers.h"
#include "platform/render/scene_collector.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// Checks what a SceneCollector puts in a camera's draw list, without reading a pixel. The first
// two tests build an engine by hand and watch when RenderService appears and how many components
// it tracks. The rest use SceneCollectorTest: a test puts components in the scene, Collect hands
// the live ones to a collector and asks it for the list of camera_, and the test looks at the
// items or texts. Collect starts from a new collector on each call, so a test about what a
// collector remembers makes one of its own.
TEST(RenderServiceStart, ComesWithTheFirstRendererAndTouchesNoGlUntilDrawing) {
  // The echo switch is static and so outlasts this engine; the test turns it back on at its end.
  Log::SetEcho(false);
  TempDir data;
  EngineConfig config;
  config.dataDir = data.path();
  Engine plain(config);
  plain.CreateGameObject("Logic only");
  plain.RunFrames(3);
  EXPECT_EQ(plain.FindService<RenderService>(), nullptr);
  GameObject& holder = plain.CreateGameObject("Holder");
  holder.AddComponent<MeshRenderer>();  // its arrival makes the service
  EXPECT_NE(plain.FindService<RenderService>(), nullptr);
  holder.AddComponent<TextLabel>();
  plain.CreateGameObject("Camera").AddComponent<Camera>();
  // Each one is known once, the mesh renderer too (the service found it in the scene
  // and then heard of its arrival).
  EXPECT_EQ(plain.FindService<RenderService>()->TrackedDrawables(), 2u);
  // Cameras are counted apart: the mesh renderer and the label make the two drawables, the camera
  // is in neither of them.
  EXPECT_EQ(plain.FindService<RenderService>()->TrackedCameras(), 1u);
  // Headless frames are drawn only when the screen is read: no GL yet.
  plain.RunFrames(3);
  EXPECT_FALSE(plain.FindService<RenderService>()->displayOpen());
  Log::SetEcho(true);
}

// The template carries a sprite, a label and a mesh renderer, plus a camera, on a root and three
// children. The service comes into being while copies are being made, so a component could be both
// found in the scene and announced as new. It must still count once.
TEST(RenderServiceStart, ACopyThatBringsTheServiceInIsKnownOnce) {
  Log::SetEcho(false);
  TempDir data;
  EngineConfig config;
  config.dataDir = data.path();
  Engine engine(config);
  GameObject& original = engine.CreateTemplate("Copied");
  original.AddComponent<SpriteRenderer>();
  original.CreateChild("Label").AddComponent<TextLabel>();
  original.CreateChild("Mesh").AddComponent<MeshRenderer>();
  original.CreateChild("Camera").AddComponent<Camera>();
  EXPECT_EQ(engine.FindService<RenderService>(), nullptr);  // templates are not the scene
  engine.Instantiate(original);
  engine.Instantiate(original);
  ASSERT_NE(engine.FindService<RenderService>(), nullptr);
  // Two copies of three drawables make 6. The third copy, made after a frame has run, brings the
  // total to 9.
  EXPECT_EQ(engine.FindService<RenderService>()->TrackedDrawables(), 6u);
  EXPECT_EQ(engine.FindService<RenderService>()->TrackedCameras(), 2u);
  engine.Step();
  engine.Instantiate(original);
  EXPECT_EQ(engine.FindService<RenderService>()->TrackedDrawables(), 9u);
  Log::SetEcho(true);
}

class SceneCollectorTest : public EngineTest {
 protected:
  EngineConfig MakeConfig() override {
    EngineConfig config = EngineTest::MakeConfig();
    // Width over height is 0.5. The culling cases depend on it: a view 20 units high is then 10
    // wide, x from -5 to 5.
    config.screenWidth = 100;
    config.screenHeight = 200;
    return config;
  }

  // Joins the collector to the live scene as the renderer service does.
  void SetUp() override {
    EngineTest::SetUp();
    camera_ = &engine().CreateGameObject("Camera").AddComponent<Camera>();
    camera_->transform().SetPosition(Vec3(0, 0, -10));
    camera_->orthographicSize = 10;  // 10 x 20 units
  }
  // Needs no frame to run: it walks the components as they are now, so a change made just before
  // the call shows in the list. Destroyed components are passed over, which lets a test destroy an
  // object and collect again in the same frame.
  SceneDrawList Collect() {
    SceneCollector collector;
    engine().VisitLiveComponents([&](Component& c) {
      if (!c.IsDestroyed()) collector.Add(c);
    });
    SceneDrawList list;
    collector.Collect(*camera_, list);
    return list;
  }
  // Puts a unit cube centred on the given point. No material is set, so a test that cares about
  // one sets sharedMaterial or writes through material().
  MeshRenderer& AddMesh(Vec3 at, int layer = 0) {
    GameObject& object = engine().CreateGameObject("Mesh");
    object.SetLayer(layer);
    object.transform().SetPosition(at);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = BuiltinMesh("Cube");
    return renderer;
  }

  // Belongs to the engine's scene. SetUp fills it in, after the base class has made the engine.
  Camera* camera_ = nullptr;
};

TEST_F(SceneCollectorTest, MeshItemTakesPoseTintTextureAndShadingFromItsMaterial) {
  MeshRenderer& renderer = AddMesh(Vec3(1, 2, 3));
  auto material = std::make_shared<Material>();
  material->color = Color{0.2f, 0.4f, 0.6f, 1};
  material->shading = ShadingModel::Gem;
  // The sides differ so that a swapped width and height would show.
  material->mainTexture = std::make_shared<Texture>(3, 2, Rgba8{1, 2, 3, 4});
  renderer.sharedMaterial = material;
  renderer.sortingOrder = 7;
  const SceneDrawList list = Collect();
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& item = list.items[0];
  // The item points at the mesh inside the renderer's shared mesh and does not carry a copy, so
  // the renderer's mesh has to live as long as the list is used.
  EXPECT_EQ(item.mesh, &renderer.mesh->mesh());
  EXPECT_EQ(item.model, renderer.transform().localToWorldMatrix());
  EXPECT_EQ(item.tint, material->color);
  EXPECT_EQ(item.shading, Shading::Gem);
  EXPECT_FALSE(item.transparent);
  EXPECT_EQ(item.sortOrder, 7);
  EXPECT_EQ(item.texture.width, 3);
  EXPECT_EQ(item.texture.height, 2);
  EXPECT_EQ(item.texture.picture, material->mainTexture.get());
  EXPECT_NE(item.texture.id, 0u);
}

TEST_F(SceneCollectorTest, SeeThroughTintMakesATransparentItem) {
  MeshRenderer& renderer = AddMesh(Vec3(0));
  renderer.material().color = Color{1, 1, 1, 0.5f};
  // With at(), an empty list throws and fails the test, where [] would read past the end.
  EXPECT_TRUE(Collect().items.at(0).transparent);
}

TEST_F(SceneCollectorTest, TexturesKeepTheirIdsAndNewTexturesGetNewOnes) {
  MeshRenderer& a = AddMesh(Vec3(-1, 0, 0));
  MeshRenderer& b = AddMesh(Vec3(1, 0, 0));
  auto picture = std::make_shared<Texture>(2, 2);
  a.material().mainTexture = picture;
  b.material().mainTexture = picture;
  // One collector serves all three collections here, so the test sees whether an id lasts from one
  // to the next.
  SceneCollector collector;
  engine().VisitLiveComponents([&](Component& c) { collector.Add(c); });
  SceneDrawList list;
  collector.Collect(*camera_, list);
  ASSERT_EQ(list.items.size(), 2u);
  const std::uint64_t id = list.items[0].texture.id;
  EXPECT_EQ(list.items[1].texture.id, id);
  collector.Collect(*camera_, list);
  EXPECT_EQ(list.items[0].texture.id, id);
  // A new texture (even one made where the old one lived) is a different picture.
  a.material().mainTexture = nullptr;
  b.material().mainTexture = nullptr;
  // Both materials and this pointer give up the old texture before the new one is made, so its
  // address may be used again. An id taken from the address could then repeat.
  picture.reset();
  a.material().mainTexture = std::make_shared<Texture>(2, 2);
  collector.Collect(*camera_, list);
  EXPECT_NE(list.items[0].texture.id, id);
}

TEST_F(SceneCollectorTest, ObjectsOutsideTheViewAreLeftOut) {
  struct Case {
    Vec3 at;
    bool seen;
  };
  // The view is 10 units wide (x within -5..5) and 20 high, from z = -9.7 to 990.
  // A unit cube that reaches into the view is kept; one well clear of it is not.
  for (const Case& c :
       {Case{{0, 0, 0}, true}, Case{{5.4f, 0, 0}, true}, Case{{-8, 0, 0}, false},
        Case{{0, 10.4f, 0}, true}, Case{{0, -13, 0}, false}, Case{{0, 0, -10.1f}, true},
        Case{{0, 0, -12}, false}, Case{{0, 0, 989}, true}, Case{{0, 0, 993}, false}}) {
    // The cube reaches 0.5 each way. At x = 5.4 it starts at 4.9, inside the edge at 5; at z =
    // -10.1 it ends at -9.6, just past the near plane at -9.7. The cubes expected to be missing
    // stay at least 1.8 units clear, so a bounding volume somewhat larger than the cube passes
    // too.
    MeshRenderer& renderer = AddMesh(c.at);
    EXPECT_EQ(Collect().items.size(), c.seen ? 1u : 0u)
        << c.at.x << ", " << c.at.y << ", " << c.at.z;
    // Without this the cubes of earlier cases would add to the count of the next one.
    Destroy(renderer.gameObject());
  }
}

TEST_F(SceneCollectorTest, PerspectiveCamerasCullNothing) {
  camera_->orthographic = false;
  // 500 units aside and 10 ahead is about 89 degrees off the camera's axis, yet the item is kept.
  AddMesh(Vec3(500, 0, 0));
  EXPECT_EQ(Collect().items.size(), 1u);
}

// Both cubes stand in the same place, so the layer alone decides. An object holds a layer number,
// while cullingMask has one bit for each layer; GetMask turns names into such bits.
TEST_F(SceneCollectorTest, CullingMaskPicksLayers) {
  AddMesh(Vec3(0), LayerMask::kDefault);
  AddMesh(Vec3(0), LayerMask::kWater);
  camera_->cullingMask = LayerMask::GetMask({"Water"});
  EXPECT_EQ(Collect().items.size(), 1u);
  camera_->cullingMask = 0;
  EXPECT_EQ(Collect().items.size(), 0u);
  camera_->cullingMask = LayerMask::kEverything;
  EXPECT_EQ(Collect().items.size(), 2u);
}

TEST_F(SceneCollectorTest, SpriteQuadIsScaledToTheSpriteAndPlacedByItsPivot) {
  GameObject& object = engine().CreateGameObject("Sprite");
  object.transform().SetLocalPose(Vec3(1, 1, 0), Quat(1, 0, 0, 0), Vec3(2));
  auto& renderer = object.AddComponent<SpriteRenderer>();
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(40, 20);
  sprite->pixelsPerUnit = 10;  // 4 x 2 units
  sprite->pivot = Vec2(0, 1);  // top-left corner on the origin
  renderer.sprite = sprite;
  renderer.color = Color{1, 0.5f, 1, 1};
  renderer.material().color = Color{0.5f, 1, 1, 0.5f};
  const SceneDrawList list = Collect();
  ASSERT_EQ(list.items.size(), 1u);
  const DrawItem& item = list.items[0];
  EXPECT_TRUE(item.transparent);
  EXPECT_EQ(item.shading, Shading::Unlit);
  // The sprite's colour times the material's, channel by channel: 1 x 0.5, 0.5 x 1, 1 x 1 and 1 x
  // 0.5 for alpha.
  EXPECT_EQ(item.tint, (Color{0.5f, 0.5f, 1, 0.5f}));
  // Corners of the unit quad land on the sprite's corners: x 1..9, y -3..1 (scale 2).
  const Vec3 low(item.model * Vec4(-0.5f, -0.5f, 0, 1));
  const Vec3 high(item.model * Vec4(0.5f, 0.5f, 0, 1));
  // 40 x 20 pixels at 10 per unit are 4 x 2 units, doubled by the object's scale to 8 x 4. The
  // top-left corner sits on the object at (1, 1), so the quad runs right to 1 + 8 = 9 and down to
  // 1 - 4 = -3.
  EXPECT_NEAR(low.x, 1, 1e-5f);
  EXPECT_NEAR(low.y, -3, 1e-5f);
  EXPECT_NEAR(high.x, 9, 1e-5f);
  EXPECT_NEAR(high.y, 1, 1e-5f);
}

TEST_F(SceneCollectorTest, SpritesWithoutPictureOrSizeAreSkipped) {
  auto& renderer = engine().CreateGameObject("Sprite").AddComponent<SpriteRenderer>();
  EXPECT_TRUE(Collect().items.empty());
  renderer.sprite = std::make_shared<Sprite>();  // no texture, no rectangle
  EXPECT_TRUE(Collect().items.empty());
}

TEST_F(SceneCollectorTest, LabelsBecomeTextItems) {
  GameObject& object = engine().CreateGameObject("Number");
  object.SetLayer(LayerMask::kWater);
  auto& label = object.AddComponent<TextLabel>();
  label.text = "42";
  label.fontSize = 0.45f;
  label.color = Color{0, 0, 0, 1};
  label.alignment = Align::Left;
  engine().CreateGameObject("Empty").AddComponent<TextLabel>();  // no text: nothing
  const SceneDrawList list = Collect();
  // Texts are kept apart from items. Two labels are in the scene, and the one without text adds
  // nothing.
  ASSERT_EQ(list.textCount, 1u);
  EXPECT_EQ(list.Texts()[0].text, "42");
  EXPECT_FLOAT_EQ(list.Texts()[0].size, 0.45f);
  EXPECT_EQ(list.Texts()[0].align, Align::Left);
  camera_->cullingMask = LayerMask::GetMask({"Default"});
  EXPECT_EQ(Collect().textCount, 0u);
}

// The cameras are made in the order middle, high, low, so the order of arrival would give the
// wrong answer.
TEST_F(SceneCollectorTest, ActiveCamerasComeInRisingDepthOrder) {
  Camera& high = engine().CreateGameObject("High").AddComponent<Camera>();
  high.depth = 3;
  Camera& low = engine().CreateGameObject("Low").AddComponent<Camera>();
  low.depth = -3;
  Camera& off = engine().CreateGameObject("Off").AddComponent<Camera>();
  off.SetEnabled(false);
  SceneCollector collector;
  engine().VisitLiveComponents([&](Component& c) { collector.Add(c); });
  std::vector<const Camera*> cameras;
  collector.ActiveCameras(cameras);
  EXPECT_EQ(cameras, (std::vector<const Camera*>{&low, camera_, &high}));
  // ActiveCameras replaces what the vector held: the second call leaves two cameras in it, not
  // five.
  collector.Remove(low);
  collector.ActiveCameras(cameras);
  EXPECT_EQ(cameras, (std::vector<const Camera*>{camera_, &high}));
}

TEST_F(SceneCollectorTest, ParticlesFaceTheCameraAndFade) {
  // Turned 90 degrees about X, the camera looks along -Y from 10 units above the burst. A quad
  // left unturned would be seen edge on.
  camera_->transform().SetEulerAngles(Vec3(90, 0, 0));  // looking down
  camera_->transform().SetPosition(Vec3(0, 10, 0));
  auto& burst = engine().CreateGameObject("Burst").AddComponent<ParticleBurst>();
  burst.count = 3;
  burst.size = 0.5f;
  burst.Play();
  SceneDrawList list = Collect();
  ASSERT_EQ(list.items.size(), 3u);
  const DrawItem& item = list.items[0];
  EXPECT_TRUE(item.transparent);
  // The quad's face (-Z) points back up at the camera.
  const Vec3 facing = glm::normalize(Vec3(item.model * Vec4(0, 0, -1, 0)));
  EXPECT_NEAR(facing.y, 1, 1e-5f);
  // The first column of the model matrix is the quad's X axis, so its length is the width drawn:
  // the full size of 0.5 right after Play.
  EXPECT_NEAR(glm::length(Vec3(item.model[0])), 0.5f, 1e-5f);
  // Stop takes the particles away at once; no frame runs before the next collection.
  burst.Stop();
  EXPECT_TRUE(Collect().items.empty());
}

}  // namespace
}  // namespace gp::testing
