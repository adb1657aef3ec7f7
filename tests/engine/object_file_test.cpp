/*
 * Checks that records and object trees survive the trip through JSON text. The first tests write a
 * plain record through its Fields method and compare exact text and exact error messages. The
 * later ones build a template, save it with SaveObjectTrees and load it with LoadObjectTrees,
 * either as a template again or as live objects whose hooks run. Refused input must give a reason
 * and hand back no objects.
 */
#include <gtest/gtest.h>

#include "engine/test_components.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/serialization.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {

GP_REGISTER_COMPONENT(Linker);
GP_REGISTER_COMPONENT(Manager);

namespace {

class ObjectFileTest : public EngineTest {};

struct Inner {
  int n = 1;
  std::vector<std::string> words;
  // One method serves both writing and reading. The order of the calls is the order of the keys in
  // the text, and the names given here appear in error paths, so changing either breaks the
  // expected strings.
  void Fields(FieldVisitor& v) {
    Field(v, "n", n);
    Field(v, "words", words);
  }
};
struct Outer {
  float ratio = 0.5f;
  bool on = false;
  Vec3 where{1, 2, 3};
  std::vector<Inner> inners;
  // Not empty, so a load that lacks this key can be seen to leave the default alone.
  std::string label = "keep";
  void Fields(FieldVisitor& v) {
    Field(v, "ratio", ratio);
    Field(v, "on", on);
    Field(v, "where", where);
    Field(v, "inners", inners);
    Field(v, "label", label);
  }
};

TEST(JsonFieldsTest, WritesFieldsInOrderAndReadsThemBack) {
  Outer out;
  // 0.1f has no exact binary form. The text must hold the short 0.1, which still reads back as the
  // same float, hence the exact comparison below.
  out.ratio = 0.1f;
  out.inners = {{2, {"a", "b"}}, {3, {}}};
  const std::string text = ToJson(out);
  EXPECT_EQ(text,
            R"({"ratio":0.1,"on":false,"where":[1.0,2.0,3.0],"inners":[{"n":2,"words":["a","b"]},)"
            R"({"n":3,"words":[]}],"label":"keep"})");
  Outer back;
  back.label = "";
  ASSERT_TRUE(FromJson(text, back));
  EXPECT_EQ(back.ratio, 0.1f);
  ASSERT_EQ(back.inners.size(), 2u);
  EXPECT_EQ(back.inners[0].words[1], "b");
}

TEST(JsonFieldsTest, AbsentKeysKeepDefaultsAndWrongTypesAreNamed) {
  Outer back;
  ASSERT_TRUE(FromJson(R"({"on":true,"unknown":5})", back));
  EXPECT_TRUE(back.on);
  EXPECT_EQ(back.label, "keep");
  // The path in a message joins field names and list positions with dots: n of the first entry in
  // inners is inners.[0].n. 4294967296 is 2 to the power 32, one more than even an unsigned 32-bit
  // integer holds.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"ratio":"x"})", "field \"ratio\": expected a number, got a string"},
      {R"({"inners":[{"n":1.5}]})", "field \"inners.[0].n\": expected an integer, got a number"},
      {R"({"where":[1,2]})", "field \"where\": expected a list of 3 numbers"},
      {R"({"inners":[{"n":4294967296}]})",
       "field \"inners.[0].n\": the integer does not fit 32 bits"},
      {R"([1,2])", "the JSON text is not an object"},
      {R"({"ratio":)", "not JSON"},
  };
  for (const auto& c : cases) {
    Outer record;
    std::string error;
    EXPECT_FALSE(FromJson(c.json, record, &error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

TEST_F(ObjectFileTest, TemplateSurvivesSaveAndLoadWithReferencesAndAssets) {
  auto& external = engine().CreateTemplate("Gem");
  // Registering gives this template a name in the library. linker.targets refers to it although it
  // is not in the saved tree, and after the load that handle must lead to this same object, not to
  // a copy.
  engine().Service<TemplateLibrary>().Register("gems/test", external);
  auto& root = engine().CreateTemplate("Board");
  root.tag = "Item";
  root.SetLayer(LayerMask::kWater);
  auto& child = root.CreateChild("Cube");
  child.transform().SetLocalPose({1, 2, 3}, EulerToQuat({0, 90, 0}), {2, 2, 2});
  child.SetActive(false);
  auto& linker = root.AddComponent<Linker>();
  linker.target = Ref<GameObject>(&child);
  linker.targets = {Ref<GameObject>(&external), {}};
  linker.peer = Ref<Linker>(&linker);
  linker.count = 42;
  auto texture = std::make_shared<Texture>(2, 1, Rgba8{10, 20, 30, 255});
  texture->filter = TextureFilter::Point;
  auto material = std::make_shared<Material>();
  material->color = {0.25f, 0.5f, 1, 1};
  material->mainTexture = texture;
  auto& renderer = child.AddComponent<MeshRenderer>();
  renderer.SetMaterial(material);
  renderer.mesh = BuiltinMesh("GemRound");
  child.AddComponent<MeshRenderer>().SetMaterial(material);  // the same asset twice

  const std::string text = SaveObjectTrees(engine(), {&root});
  auto loaded = LoadObjectTrees(engine(), text, true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  GameObject& board = *loaded.root();
  EXPECT_TRUE(board.isTemplate());
  EXPECT_EQ(board.tag, "Item");
  EXPECT_EQ(board.layer(), LayerMask::kWater);
  GameObject& cube = board.transform().GetChild(0).gameObject();
  EXPECT_FALSE(cube.activeSelf());
  EXPECT_NEAR(cube.transform().localPosition().z, 3, 1e-6);
  EXPECT_NEAR(cube.transform().localEulerAngles().y, 90, 1e-3);
  auto* back = board.GetComponent<Linker>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->count, 42);
  EXPECT_EQ(back->target.Get(), &cube);
  // The saved linker referred to itself, so the loaded handle must point at the new component, not
  // at the saved one.
  EXPECT_EQ(back->peer.Get(), back);
  EXPECT_EQ(back->targets[0].Get(), &external);
  EXPECT_FALSE(back->targets[1]);
  auto renderers = cube.GetComponents<MeshRenderer>();
  ASSERT_EQ(renderers.size(), 2u);
  // Both renderers shared one material before the save. Equal pointers mean that it was loaded
  // once, not once for each use.
  EXPECT_EQ(renderers[0]->sharedMaterial, renderers[1]->sharedMaterial);
  EXPECT_EQ(renderers[0]->sharedMaterial->color, material->color);
  EXPECT_EQ(renderers[0]->mesh->builtin(), "GemRound");
  EXPECT_EQ(renderers[0]->sharedMaterial->mainTexture->GetPixel32(1, 0).g, 20);
  EXPECT_EQ(renderers[0]->sharedMaterial->mainTexture->filter, TextureFilter::Point);
}

TEST_F(ObjectFileTest, LiveLoadRunsHooksAndInstanceRules) {
  auto& root = engine().CreateTemplate("Managers");
  root.AddComponent<Manager>().value = 5;
  root.CreateChild("Second").AddComponent<Manager>();
  const std::string text = SaveObjectTrees(engine(), {&root});
  auto loaded = LoadObjectTrees(engine(), text, false);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  EXPECT_EQ(loaded.root()->name, "Managers");
  EXPECT_FALSE(loaded.root()->isTemplate());
  ASSERT_TRUE(Manager::Instance);
  EXPECT_EQ(Manager::Instance->value, 5);
  // The child's manager found the instance already taken by the root's, which the value 5
  // identifies, and was removed. Its object stays.
  EXPECT_EQ(loaded.root()->transform().GetChild(0).gameObject().GetComponent<Manager>(), nullptr);
}

TEST_F(ObjectFileTest, BadFilesAreRefusedWithAReasonAndCreateNothing) {
  // A component's error starts with its type and the name of its object, an asset's with its name,
  // which is empty here since the text gives none. The field message after it has the same form as
  // in FromJson.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"{\"ratio\":", "not JSON"},
      {R"({"name":"x"})", "not an object file (no \"format\": \"gempaint-objects\")"},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"name":"a","components":[{"type":"Nope"}]}]})",
       "unknown component type \"Nope\""},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"name":"a","components":[{"type":"Linker","fields":{"count":"x"}}]}]})",
       "Linker on \"a\": field \"count\": expected an integer, got a string"},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"name":"a","components":[{"type":"Linker","fields":{"target":{"ref":99}}}]}]})",
       "Linker on \"a\": field \"target\": the reference names no object of this file"},
      {R"({"format":"gempaint-objects","version":1,"assets":[{"id":1,"type":"Texture","fields":{"png":"AAAA"}}],"objects":[]})",
       "asset \"\": field \"png\": not a PNG file: the PNG signature is missing"},
  };
  for (const auto& c : cases) {
    auto result = LoadObjectTrees(engine(), c.text, true);
    EXPECT_FALSE(result.Ok()) << c.text;
    EXPECT_EQ(result.error, c.error) << c.text;
    // A failure is all or nothing: in some cases the object "a" is well formed up to its bad
    // component, yet no root is handed back.
    EXPECT_TRUE(result.roots.empty());
  }
  EXPECT_TRUE(engine().RootObjects().empty());
}

TEST_F(ObjectFileTest, TemplateNamesCannotLeaveTheContentFolder) {
  auto& library = engine().Service<TemplateLibrary>();
  // Climbing out with .. and starting at the root of the file system both give a null result. Get
  // puts the reason in the log, GetAsset in the caller's string.
  EXPECT_EQ(library.Get("../../etc/passwd"), nullptr);
  EXPECT_TRUE(
      log().Contains("Template name \"../../etc/passwd\" is not a path inside the content folder"));
  std::string error;
  EXPECT_EQ(library.GetAsset("Texture", "/etc/hostname", &error), nullptr);
  EXPECT_EQ(error, "asset file \"/etc/hostname\" is not a path inside the content folder");
}

}  // namespace
}  // namespace gp::testing
