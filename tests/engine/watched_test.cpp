/*
 * Checks that writes to watched fields and assets are noticed by the engine, through counters that
 * move on a change and a journal that tells where the change was made. The fixture builds one
 * object with the drawn components and a collider, and Moves wraps a single write and reports
 * whether the counters went up. Tables of writes then run through it, including ones that must go
 * unnoticed: equal values, meshes being rebuilt and work on another thread. The last tests check
 * that loading, copying and saving go through watched fields without losing values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/io/json_fields.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// A scene object carrying every drawn component, and the assets they draw with.
class WatchedTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the object below is created in its engine.
    EngineTest::SetUp();
    texture = std::make_shared<Texture>(2, 2, Rgba8{10, 20, 30, 255});
    material = std::make_shared<Material>();
    sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    GameObject& object = engine().CreateGameObject("Drawn");
    meshRenderer = &object.AddComponent<MeshRenderer>();
    meshRenderer->SetMaterial(material);
    meshRenderer->mesh = BuiltinMesh("Cube");
    spriteRenderer = &object.AddComponent<SpriteRenderer>();
    spriteRenderer->sprite = sprite;
    label = &object.AddComponent<TextLabel>();
    label->text = "7";
    box = &object.AddComponent<BoxCollider>();
  }

  // True when `write` moved both of the engine's counters.
  bool Moves(const std::function<void()>& write) {
    const std::uint64_t state = engine().StateCounter();
    const std::uint64_t change = engine().ChangeCounter();
    write();
    const bool stateMoved = engine().StateCounter() != state;
    EXPECT_EQ(stateMoved, engine().ChangeCounter() != change);
    return stateMoved;
  }

 public:  // for the rows of the tables below
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Material> material;
  std::shared_ptr<Sprite> sprite;
  // These point at components that belong to the "Drawn" object and are valid only while it lives;
  // the assets above are shared with the fixture instead.
  MeshRenderer* meshRenderer = nullptr;
  SpriteRenderer* spriteRenderer = nullptr;
  TextLabel* label = nullptr;
  BoxCollider* box = nullptr;
};

TEST_F(WatchedTest, ANewValueMovesTheStateCounterAndAnEqualOneDoesNot) {
  EXPECT_TRUE(Moves([&] { label->text = "12"; }));
  EXPECT_EQ(label->text, "12");
  // The value is equal but held in a different string, so the comparison has to be by content.
  EXPECT_FALSE(Moves([&] { label->text = std::string("12"); }));
  // This and the trigger flag below are written with the values they already have from
  // construction.
  EXPECT_FALSE(Moves([&] { meshRenderer->sortingOrder = 0; }));
  EXPECT_FALSE(Moves([&] { spriteRenderer->sprite = sprite; }));
  EXPECT_FALSE(Moves([&] { box->isTrigger = false; }));
  // Reading does not count as a change.
  EXPECT_FALSE(Moves([&] {
    const std::string shown = label->text;
    // Both ways of reading are used, a copy out of the field and access through it; "12" has two
    // characters, hence 2 + 2 = 4.
    EXPECT_EQ(shown.size() + label->text->size(), 4u);
  }));
  EXPECT_TRUE(Moves([&] { box->isTrigger = true; }));
  EXPECT_TRUE(box->isTrigger);
}

TEST_F(WatchedTest, EveryDrawnFieldAndAssetChangeMovesTheStateCounter) {
  struct Row {
    const char* what;
    std::function<void(WatchedTest&)> write;
  };
  // The rows run in order on one fixture with no reset between them, so each must write a value
  // that differs from what earlier rows left. Clearing the sprite's texture does not hurt the
  // later texture rows, as the fixture still holds it. Reset has to stay last: it shrinks the
  // texture to 1 by 1, after which pixels such as (1, 1) lie outside.
  const std::vector<Row> rows = {
      {"Material::shading", [](WatchedTest& t) { t.material->shading = ShadingModel::Gem; }},
      {"Material::color",
       [](WatchedTest& t) {
         t.material->color = Color{1, 0, 0, 1};
       }},
      {"Material::mainTexture", [](WatchedTest& t) { t.material->mainTexture = t.texture; }},
      {"Sprite::texture", [](WatchedTest& t) { t.sprite->texture = nullptr; }},
      {"Sprite::rect", [](WatchedTest& t) { t.sprite->rect = Vec4(0, 0, 1, 1); }},
      {"Sprite::pivot", [](WatchedTest& t) { t.sprite->pivot = Vec2(0, 1); }},
      {"Sprite::pixelsPerUnit", [](WatchedTest& t) { t.sprite->pixelsPerUnit = 50.0f; }},
      {"Renderer::sharedMaterial",
       [](WatchedTest& t) { t.meshRenderer->sharedMaterial = std::make_shared<Material>(); }},
      {"Renderer::sortingOrder", [](WatchedTest& t) { t.spriteRenderer->sortingOrder = 3; }},
      {"MeshRenderer::mesh", [](WatchedTest& t) { t.meshRenderer->mesh = BuiltinMesh("Quad"); }},
      {"SpriteRenderer::sprite", [](WatchedTest& t) { t.spriteRenderer->sprite = nullptr; }},
      {"SpriteRenderer::color",
       [](WatchedTest& t) {
         // The colour is copied, changed and assigned back whole, so that the change passes
         // through the watched field's assignment.
         Color c = t.spriteRenderer->color;
         c.a = 0.5f;
         t.spriteRenderer->color = c;
       }},
      {"TextLabel::text", [](WatchedTest& t) { t.label->text = "8"; }},
      {"TextLabel::fontSize", [](WatchedTest& t) { t.label->fontSize = 2.0f; }},
      {"TextLabel::color", [](WatchedTest& t) { t.label->color = Color::White(); }},
      {"TextLabel::alignment", [](WatchedTest& t) { t.label->alignment = Align::Left; }},
      {"Texture::filter", [](WatchedTest& t) { t.texture->filter = TextureFilter::Point; }},
      {"Collider::isTrigger", [](WatchedTest& t) { t.box->isTrigger = true; }},
      {"Texture::SetPixel", [](WatchedTest& t) { t.texture->SetPixel(1, 1, Color::Black()); }},
      {"Texture::SetPixel32", [](WatchedTest& t) { t.texture->SetPixel32(0, 1, Rgba8{}); }},
      {"Texture::Fill",
       [](WatchedTest& t) {
         t.texture->Fill(Rgba8{1, 2, 3, 4});
       }},
      {"Texture::Reset",
       [](WatchedTest& t) { t.texture->Reset(1, 1, std::vector<std::uint8_t>(4, 9)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(Moves([&] { row.write(*this); }));
  }
  // The reset really took effect, so its row did more than move a counter.
  EXPECT_EQ(texture->Width(), 1);
}

// Each write of a watched field is journaled with where it lives, so that drawing and
// physics can look at the written object alone; a change whose place is not known (a
// layer, pixels) or one let go says that everything must be looked at.
TEST_F(WatchedTest, EveryWriteIsJournaledWithThePlaceOfTheObjectWrittenTo) {
  struct Row {
    const char* what;
    std::function<void(WatchedTest&)> write;
    std::function<const void*(WatchedTest&)> object;  // nullptr: the place is not known
    std::size_t size;
  };
  // Wraps a picker so that pointers to different types all come back as const void*, which lets
  // every row share one function type.
  const auto in = [](auto pick) {
    return [pick](WatchedTest& t) -> const void* { return pick(t); };
  };
  const std::vector<Row> rows = {
      {"Material::color",
       [](WatchedTest& t) {
         t.material->color = Color{1, 0, 0, 1};
       },
       in([](WatchedTest& t) { return t.material.get(); }), sizeof(Material)},
      {"Sprite::rect", [](WatchedTest& t) { t.sprite->rect = Vec4(0, 0, 1, 1); },
       in([](WatchedTest& t) { return t.sprite.get(); }), sizeof(Sprite)},
      {"Renderer::sharedMaterial",
       [](WatchedTest& t) { t.meshRenderer->sharedMaterial = std::make_shared<Material>(); },
       in([](WatchedTest& t) { return t.meshRenderer; }), sizeof(MeshRenderer)},
      {"SpriteRenderer::color",
       [](WatchedTest& t) {
         t.spriteRenderer->color = Color{0, 0, 0, 1};
       },
       in([](WatchedTest& t) { return t.spriteRenderer; }), sizeof(SpriteRenderer)},
      {"TextLabel::text", [](WatchedTest& t) { t.label->text = "8"; },
       in([](WatchedTest& t) { return t.label; }), sizeof(TextLabel)},
      {"Collider::isTrigger", [](WatchedTest& t) { t.box->isTrigger = true; },
       in([](WatchedTest& t) { return t.box; }), sizeof(BoxCollider)},
      {"a layer", [](WatchedTest& t) { t.label->gameObject().SetLayer(LayerMask::kWater); },
       nullptr, 0},
      {"Texture::SetPixel", [](WatchedTest& t) { t.texture->SetPixel(1, 1, Color::Black()); },
       nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Taken anew for each row, so the journal is asked about this row's write alone.
    const std::uint64_t before = engine().StateCounter();
    row.write(*this);
    std::vector<const void*> written;
    const bool known = engine().StateChangesSince(before, written);
    // A row given nullptr holds an empty function, which tests false; for it the journal must
    // answer that the place is unknown, and there is no address to compare.
    if (!row.object) {
      EXPECT_FALSE(known);
      continue;
    }
    ASSERT_TRUE(known);
    ASSERT_EQ(written.size(), 1u);
    // The journal gives the place written, which may be a field in the middle of the object, so
    // the test is whether it falls within the object's bytes and not whether the addresses are
    // equal.
    EXPECT_TRUE(Within(written[0], row.object(*this), row.size));
  }
  std::vector<const void*> written;
  const std::uint64_t now = engine().StateCounter();
  // Asking from the current counter is answered as known with an empty list, which is different
  // from an unknown answer.
  EXPECT_TRUE(engine().StateChangesSince(now, written));
  EXPECT_TRUE(written.empty());
  // The bound is inclusive, so this makes one write more than the journal's capacity. Each number
  // differs from the text before it, and so every pass counts as a change.
  for (std::size_t i = 0; i <= StateJournal::kCapacity; ++i)
    label->text = std::to_string(i);
  EXPECT_FALSE(engine().StateChangesSince(now, written)) << "more than the journal keeps";
  // Each of these writes moves the counter by one, so going back two reaches the last two, which
  // the journal still holds even though the older question above can no longer be answered.
  const std::uint64_t recent = engine().StateCounter() - 2;
  // Emptied so that the size below counts only what this question adds.
  written.clear();
  EXPECT_TRUE(engine().StateChangesSince(recent, written));
  EXPECT_EQ(written.size(), 2u);
}

// A scene's meshes are held read-only by their assets (a new one comes with the asset
// loaded, above); the meshes that change are the renderer's own (merged markers and
// numbers, interface shapes), and rebuilding those must not make the next frame walk the
// scene again.
TEST_F(WatchedTest, MeshesChangedAndMeshesOrTexturesMadeDoNotMoveTheStateCounter) {
  // One mesh is carried through the rows: Set gives it vertices and indices, the two rewrites then
  // replace part of them, and the last rows assign over it. The rewrites therefore have to come
  // after Set.
  Mesh mesh;
  const Mesh quad = Mesh::Quad();
  const Mesh cube = Mesh::Cube();
  struct Row {
    const char* what;
    bool moves;
    std::function<void()> write;
  };
  const std::vector<Row> rows = {
      {"made", false, [] { const Mesh made = Mesh::GemHeart(); }},
      {"made from geometry", false,
       [&] { const Mesh made(quad.Positions(), quad.Normals(), quad.Uvs(), quad.Indices()); }},
      {"made as a copy", false, [&] { const Mesh copy(quad); }},
      {"Set", false,
       [&] { mesh.Set(quad.Positions(), quad.Normals(), quad.Uvs(), quad.Indices()); }},
      {"RewriteVertices", false,
       [&] {
         // A single vertex, written over the one at index 1; position, normal and texture
         // coordinate lists have the same length.
         const std::vector<Vec3> p = {Vec3(2, 0, 0)}, n = {Vec3(0, 0, -1)};
         const std::vector<Vec2> uv = {Vec2(0)};
         mesh.RewriteVertices(1, p, n, uv);
       }},
      {"RewriteIndices", false,
       [&] {
         const std::vector<std::uint32_t> indices = {0, 1, 2};
         mesh.RewriteIndices(0, indices);
       }},
      {"a set that throws", false,
       [&] { EXPECT_THROW(mesh.Set({Vec3(0)}, {}, {}, {}), std::invalid_argument); }},
      {"copied over", false, [&] { mesh = cube; }},
      {"moved over", false, [&] { mesh = Mesh(quad); }},
      {"a texture made", false, [] { const Texture made(4, 4, std::vector<std::uint8_t>(64)); }},
      {"a pixel outside", false, [&] { texture->SetPixel32(2, 0, Rgba8{}); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Rows are also checked for what they expect, so a future row that should move the counter can
    // sit in the same table.
    EXPECT_EQ(Moves(row.write), row.moves);
  }
  // The last assignment came from a copy of the quad, so the mesh must end with its positions;
  // this shows that the unnoticed writes were still carried out.
  EXPECT_EQ(mesh.Positions(), quad.Positions());
}

// Another thread fills pictures the engine does not hold yet (a decoder, say): its writes
// leave the engine alone, while the same write on the engine's thread is noted.
TEST_F(WatchedTest, WritesOnAnotherThreadDoNotMoveTheStateCounter) {
  Texture picture(2, 2);
  EXPECT_FALSE(Moves([&] {
    // The thread is joined inside the measured write, so its work is finished before the counters
    // are read again.
    std::thread([&] {
      picture.SetPixel32(0, 0, Rgba8{1, 2, 3, 4});
      picture.filter = TextureFilter::Point;
    }).join();
  }));
  // The pixel was stored all the same; only the notice to the engine was left out.
  EXPECT_EQ(picture.GetPixel32(0, 0), (Rgba8{1, 2, 3, 4}));
  EXPECT_TRUE(Moves([&] { picture.SetPixel32(1, 0, Rgba8{5, 6, 7, 8}); }));
}

TEST_F(WatchedTest, AMeshAssetLoadedMovesTheStateCounterAndOneMadeDoesNot) {
  EXPECT_TRUE(MeshAsset().mesh().Empty()) << "made but neither built nor loaded";
  std::unique_ptr<MeshAsset> made;
  // Building from a name fills a new asset, which does not count as a change; loading into an
  // existing one, as below, does.
  EXPECT_FALSE(Moves([&] { made = std::make_unique<MeshAsset>("GemHeart"); }));
  MeshAsset& asset = *made;
  // ASSERT_TRUE returns from the enclosing function, which here is the lambda, so a failed load is
  // reported but the test goes on.
  EXPECT_TRUE(Moves([&] { ASSERT_TRUE(FromJson(R"({"builtin":"GemRound"})", asset)); }));
  EXPECT_EQ(asset.builtin(), "GemRound");
  EXPECT_EQ(asset.mesh().TriangleCount(), Mesh::GemRound().TriangleCount());
  std::string error;
  const std::filesystem::path part =
      std::filesystem::path(GEMPAINT_CONTENT_DIR) / "models/phone.glb#PhoneBody";
  // The same asset is loaded a second time, now from a model file, so replacing a mesh that was
  // already loaded must be noticed too.
  EXPECT_TRUE(Moves([&] { ASSERT_TRUE(asset.LoadFile(part, &error)) << error; }));
  EXPECT_GT(asset.mesh().TriangleCount(), 10u);
}

TEST_F(WatchedTest, AComponentLoadedFromADocumentMovesTheStateCounter) {
  EXPECT_TRUE(Moves(
      [&] { ASSERT_TRUE(FromJson(R"({"text":"31","fontSize":0.5,"alignment":2})", *label)); }));
  EXPECT_EQ(label->text, "31");
  EXPECT_EQ(label->fontSize, 0.5f);
  // The document stores the alignment as a number, and 2 reads back as Right.
  EXPECT_EQ(label->alignment, Align::Right);
  EXPECT_TRUE(Moves([&] { ASSERT_TRUE(FromJson(R"({"isTrigger":true})", *box)); }));
  EXPECT_TRUE(box->isTrigger);
}

// The values of the components of `a` and `b`, drawn and physical, are the same.
void ExpectSameValues(GameObject& a, GameObject& b) {
  auto* labelA = a.GetComponent<TextLabel>();
  auto* labelB = b.GetComponent<TextLabel>();
  ASSERT_TRUE(labelA && labelB);
  EXPECT_EQ(labelB->text, labelA->text.value());
  EXPECT_EQ(labelB->fontSize, labelA->fontSize.value());
  EXPECT_EQ(labelB->color, labelA->color.value());
  EXPECT_EQ(labelB->alignment, labelA->alignment.value());
  auto* spriteA = a.GetComponent<SpriteRenderer>();
  auto* spriteB = b.GetComponent<SpriteRenderer>();
  ASSERT_TRUE(spriteA && spriteB && spriteA->sprite && spriteB->sprite);
  EXPECT_EQ(spriteB->color, spriteA->color.value());
  EXPECT_EQ(spriteB->sortingOrder, spriteA->sortingOrder.value());
  EXPECT_EQ(spriteB->sprite->rect, spriteA->sprite->rect.value());
  EXPECT_EQ(spriteB->sprite->pivot, spriteA->sprite->pivot.value());
  EXPECT_EQ(spriteB->sprite->pixelsPerUnit, spriteA->sprite->pixelsPerUnit.value());
  ASSERT_TRUE(spriteA->sprite->texture && spriteB->sprite->texture);
  EXPECT_EQ(spriteB->sprite->texture->filter, spriteA->sprite->texture->filter.value());
  EXPECT_EQ(spriteB->sprite->texture->GetPixel32(1, 0), spriteA->sprite->texture->GetPixel32(1, 0));
  auto* meshA = a.GetComponent<MeshRenderer>();
  auto* meshB = b.GetComponent<MeshRenderer>();
  ASSERT_TRUE(meshA && meshB && meshA->sharedMaterial && meshB->sharedMaterial);
  // Built-in meshes are compared by name, not vertex by vertex.
  EXPECT_EQ(meshB->mesh->builtin(), meshA->mesh->builtin());
  EXPECT_EQ(meshB->sharedMaterial->shading, meshA->sharedMaterial->shading.value());
  EXPECT_EQ(meshB->sharedMaterial->color, meshA->sharedMaterial->color.value());
  auto* boxA = a.GetComponent<BoxCollider>();
  auto* boxB = b.GetComponent<BoxCollider>();
  ASSERT_TRUE(boxA && boxB);
  EXPECT_EQ(boxB->isTrigger, boxA->isTrigger.value());
}

// A template whose drawn values all differ from the defaults.
GameObject& MakeTemplate(Engine& engine) {
  GameObject& original = engine.CreateTemplate("Marker");
  auto& label = original.AddComponent<TextLabel>();
  label.text = "42";
  label.fontSize = 0.25f;
  label.color = Color{0.5f, 0.25f, 1, 1};
  label.alignment = Align::Right;
  auto picture = std::make_shared<Texture>(2, 1, Rgba8{10, 20, 30, 255});
  picture->filter = TextureFilter::Point;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = picture;
  sprite->rect = Vec4(1, 0, 1, 1);
  sprite->pivot = Vec2(0, 1);
  sprite->pixelsPerUnit = 16.0f;
  auto& marker = original.AddComponent<SpriteRenderer>();
  marker.sprite = sprite;
  marker.color = Color{1, 1, 1, 0.5f};
  marker.sortingOrder = 4;
  auto material = std::make_shared<Material>();
  material->shading = ShadingModel::Unlit;
  material->color = Color{0, 1, 0, 1};
  auto& gem = original.AddComponent<MeshRenderer>();
  gem.SetMaterial(material);
  gem.mesh = BuiltinMesh("GemSquare");
  original.AddComponent<BoxCollider>().isTrigger = true;
  return original;
}

TEST_F(WatchedTest, ACopyOfAnObjectHoldsItsValues) {
  GameObject& original = MakeTemplate(engine());
  GameObject& copy = Instantiate(original);
  ExpectSameValues(original, copy);
  // The copy's values are its own.
  copy.GetComponent<TextLabel>()->text = "43";
  // Had the two objects shared the text, the write to the copy would show up here.
  EXPECT_EQ(original.GetComponent<TextLabel>()->text, "42");
}

TEST_F(WatchedTest, WatchedFieldsSurviveSaveAndLoad) {
  GameObject& original = MakeTemplate(engine());
  const std::string text = SaveObjectTrees(engine(), {&original});
  // Read after saving and before loading, so a difference further down comes from the load alone.
  const std::uint64_t before = engine().StateCounter();
  auto loaded = LoadObjectTrees(engine(), text, true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  EXPECT_NE(engine().StateCounter(), before);
  // The picture was made in memory, so its filter and pixels have to come back from the load along
  // with the component fields.
  ExpectSameValues(original, *loaded.root());
}

}  // namespace
}  // namespace gp::testing
