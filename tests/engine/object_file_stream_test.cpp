// Object files are written while the objects are walked and read while the text is
// parsed: the bytes are those of the document the fields make, keys may come in any
// order, and a prepared board reads back into the very same file.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/test_components.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/io/json_text_writer.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

class ObjectFileStreamTest : public EngineTest {};

const std::filesystem::path kContent = std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content";

// Every committed board, read and written again in its form, gives back its file byte for
// byte.
TEST_F(ObjectFileStreamTest, CommittedBoardsReadBackIntoTheSameBytes) {
  std::size_t boards = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent / "boards")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    const auto text = ReadFileText(entry.path());
    ASSERT_TRUE(text);
    ObjectFileResult loaded = LoadObjectTrees(engine(), *text, true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    const bool compact = IsCompactObjectFileName(entry.path());
    EXPECT_TRUE((compact ? SaveCompactObjectTrees(engine(), loaded.roots)
                         : SaveObjectTrees(engine(), loaded.roots)) == *text);
    const auto copy = dataDir() / (compact ? "copy.board" : "copy.json");
    std::string error;
    ASSERT_TRUE(SaveObjectFile(engine(), copy, loaded.roots, &error)) << error;
    EXPECT_TRUE(ReadFileText(copy) == *text);
    engine().ReleaseTemplate(*loaded.root());
    ++boards;
  }
  EXPECT_GE(boards, 12u);
}

// A float is written as dumping its document number writes it, also when its text comes
// from what was kept of an earlier one, or when a later float takes the place it was kept in.
TEST(JsonTextTest, FloatsAreWrittenAsTheirDocumentNumbersAre) {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               0.5f,
                               0.1f,
                               -7.5f,
                               0.7071068f,
                               35.555557f,
                               1e-5f,
                               1e-4f,
                               1.5e15f,
                               1e16f,
                               123456789.0f,
                               33554430.0f,
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max()};
  std::mt19937 random(14);
  while (values.size() < 200000) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(f)) values.push_back(f);
  }
  json_io::JsonText text;
  for (int pass = 0; pass < 2; ++pass) {
    for (const float f : values) {
      text.Truncate(0);
      text.Float(f, "f");
      ASSERT_EQ(text.text(), json_io::FloatValue(f).dump()) << std::bit_cast<std::uint32_t>(f);
    }
  }
  EXPECT_THROW(text.Float(std::numeric_limits<float>::infinity(), "f"), std::domain_error);
}

// The members of an object entry read the same in any order, also with its children
// before its name, components and active flag.
TEST_F(ObjectFileStreamTest, MembersMayComeInAnyOrder) {
  const std::string canonical =
      R"({"format":"gempaint-objects","version":1,"assets":[],"objects":[)"
      R"({"id":1,"name":"Root","tag":"Item","active":false,)"
      R"("components":[{"id":2,"type":"Linker","fields":{"target":{"ref":4},"count":7}}],)"
      R"("children":[{"id":3,"name":"Child","position":[1.0,2.0,3.0],"children":[)"
      R"({"id":4,"name":"Grandchild","layer":4}]}]}]})";
  const std::string shuffled =
      R"({"objects":[{"children":[{"children":[{"layer":4,"name":"Grandchild","id":4}],)"
      R"("position":[1.0,2.0,3.0],"id":3,"name":"Child"}],"active":false,)"
      R"("components":[{"fields":{"target":{"ref":4},"count":7},"type":"Linker","id":2}],)"
      R"("tag":"Item","name":"Root","id":1}],"assets":[],"version":1,"format":"gempaint-objects"})";
  for (const std::string& text : {canonical, shuffled}) {
    SCOPED_TRACE(text);
    ObjectFileResult loaded = LoadObjectTrees(engine(), text, true);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    ASSERT_EQ(loaded.roots.size(), 1u);
    GameObject& root = *loaded.root();
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.tag, "Item");
    EXPECT_FALSE(root.activeSelf());
    GameObject& child = root.transform().GetChild(0).gameObject();
    EXPECT_EQ(child.name, "Child");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(child.transform().localPosition(), Vec3(1, 2, 3));
    GameObject& grandchild = child.transform().GetChild(0).gameObject();
    EXPECT_EQ(grandchild.layer(), 4);
    auto* linker = root.GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->count, 7);
    EXPECT_EQ(linker->target.Get(), &grandchild);
    EXPECT_EQ(SaveObjectTrees(engine(), loaded.roots), canonical);
    engine().ReleaseTemplate(root);
  }
}

// What a document would make of a file is checked in the same order, whatever was built
// while it was read; a list of children given twice in one entry is refused.
TEST_F(ObjectFileStreamTest, BadEntriesAreFoundAsADocumentWouldFindThemAndCreateNothing) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {R"({"objects":[{"name":"a","components":[{"type":"Nope"}]}],"format":"nope"})",
       "not an object file (no \"format\": \"gempaint-objects\")"},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"name":"a","children":[{"name":"b"},5]}])",
       "not JSON"},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"name":"a","children":[{"name":"b"},5]}]})",
       "an object entry is not a JSON object"},
      {R"({"format":"gempaint-objects","version":1,"objects":{"name":"a"}})",
       "no \"objects\" list"},
      {R"({"format":"gempaint-objects","version":2e82,"objects":[{"name":"a"}]})",
       "unsupported object file version"},
      {R"({"format":"gempaint-objects","version":"1","objects":[{"name":"a"}]})",
       "unsupported object file version"},
      {R"({"format":"gempaint-objects","objects":[{"name":"a"}]})",
       "unsupported object file version"},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"name":"a","children":[{"name":"b"}],"children":[]}]})",
       "\"children\" is given twice in one object"},
      {R"({"format":"gempaint-objects","version":1,"objects":[{"children":[{"name":"b","components":[{"type":"Nope"}]}],"name":"a"}]})",
       "unknown component type \"Nope\""},
  };
  for (const auto& c : cases) {
    auto result = LoadObjectTrees(engine(), c.text, true);
    EXPECT_EQ(result.error, c.error) << c.text;
    EXPECT_TRUE(result.roots.empty());
  }
  EXPECT_TRUE(engine().RootObjects().empty());
}

// The members of entries and the fields of components are read as a document would read
// them (though none is built): a key given twice gives its last value, a value of another
// type is refused with the document's words, a list of components or children given as an
// object gives its member values, and fields given as a list all read its first element.
TEST_F(ObjectFileStreamTest, EntriesAndFieldsReadAsADocumentWouldReadThem) {
  const auto file = [](const std::string& entry) {
    return R"({"format":"gempaint-objects","version":1,"assets":[],"objects":[)" + entry + "]}";
  };
  struct Case {
    std::string entry;
    std::string error;
  } cases[] = {
      {R"({"name":5})", "[json.exception.type_error.302] type must be string, but is number"},
      {R"({"tag":null})", "[json.exception.type_error.302] type must be string, but is null"},
      {R"({"active":"x"})", "[json.exception.type_error.302] type must be boolean, but is string"},
      {R"({"components":5})", "[json.exception.type_error.306] cannot use value() with number"},
      {R"({"components":[{"type":"BoxCollider","enabled":null}]})",
       "[json.exception.type_error.302] type must be boolean, but is null"},
      {R"({"name":"p","children":[{"children":{"a":5}}]})", "an object entry is not a JSON object"},
      {R"({"layer":{"a":[1,{"b":2}],"a":3}})", R"("layer" {"a":3} is not a layer from 0 to 31)"},
      {R"({"components":[{"type":"TextLabel","fields":["x"]}]})",
       R"(TextLabel on "GameObject": field "[0]": expected a number, got a string)"},
      {R"({"components":[{"type":"SimpleAnimation","fields":{"scaleKeys":[{"time":1,"value":[1,1,1e40]}]}}]})",
       R"(SimpleAnimation on "GameObject": field "scaleKeys.[0].value": the number 1e+40 is outside the range of a float)"},
      {R"({"components":[{"type":"PerBlockData","fields":{"Value":4294967296}}]})",
       R"(PerBlockData on "GameObject": field "Value": the integer does not fit 32 bits)"},
  };
  for (const auto& c : cases) {
    const auto result = LoadObjectTrees(engine(), file(c.entry), true);
    EXPECT_EQ(result.error, c.error) << c.entry;
  }

  const auto loaded = LoadObjectTrees(
      engine(),
      file(R"({"name":"a","name":"b","position":[1,2,3],"position":[4,5,6],)"
           R"("components":{"x":{"type":"TextLabel","fields":{"text":"one","text":"two"}}},)"
           R"("children":{"c":{"name":"first"},"d":{"name":"second"},"c":{"name":"third"}}})"),
      true);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  GameObject& root = *loaded.root();
  EXPECT_EQ(root.name, "b");
  EXPECT_EQ(root.transform().localPosition(), Vec3(4, 5, 6));
  ASSERT_NE(root.GetComponent<TextLabel>(), nullptr);
  EXPECT_EQ(root.GetComponent<TextLabel>()->text, "two");
  ASSERT_EQ(root.transform().childCount(), 2);
  EXPECT_EQ(root.transform().GetChild(0).gameObject().name, "third");
  EXPECT_EQ(root.transform().GetChild(1).gameObject().name, "second");
  engine().ReleaseTemplate(root);
  EXPECT_TRUE(engine().RootObjects().empty());
}

// The version, ids and reference numbers are integers read as integers: a number that is
// no integer, or one that does not fit 32 bits, is refused by name and never stands for
// another (4294967297 for 1).
TEST_F(ObjectFileStreamTest, TheVersionIdsAndReferencesAreIntegersThatFit32Bits) {
  const auto file = [](const std::string& version, const std::string& objects) {
    return R"({"format":"gempaint-objects","version":)" + version + R"(,"objects":[)" + objects +
           "]}";
  };
  const std::string linkTo = R"({"name":"a","id":1,"components":[{"type":"Linker","fields":)";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {file("1e36", R"({"name":"a"})"), "unsupported object file version"},
      {file("1.0", R"({"name":"a"})"), "unsupported object file version"},
      {file("1", R"({"name":"a","id":1e36})"), "\"id\" 1e+36 is not a 32-bit integer"},
      {file("1", R"({"name":"a","id":4294967297})"), "\"id\" 4294967297 is not a 32-bit integer"},
      {file("1", R"({"name":"a","id":"1"})"), "\"id\" \"1\" is not a 32-bit integer"},
      {file("1", R"({"name":"a","components":[{"type":"Linker","id":-2147483649}]})"),
       "\"id\" -2147483649 is not a 32-bit integer"},
      {file("1", linkTo + R"({"target":{"ref":4294967297}}}]})"),
       R"(Linker on "a": field "target": "ref" 4294967297 is not a 32-bit integer)"},
      {file("1", linkTo + R"({"target":{"ref":1e36}}}]})"),
       R"(Linker on "a": field "target": "ref" 1e+36 is not a 32-bit integer)"},
  };
  for (const auto& c : cases) {
    auto result = LoadObjectTrees(engine(), c.text, true);
    EXPECT_EQ(result.error, c.error) << c.text;
    EXPECT_TRUE(result.roots.empty());
  }
  EXPECT_TRUE(engine().RootObjects().empty());

  // The largest ids still name their objects.
  auto edge = LoadObjectTrees(
      engine(),
      file("1", R"({"name":"a","id":2147483647,"components":[{"type":"Linker","id":-2147483648,)"
                R"("fields":{"target":{"ref":2147483647}}}]})"),
      true);
  ASSERT_TRUE(edge.Ok()) << edge.error;
  EXPECT_EQ(edge.root()->GetComponent<Linker>()->target.Get(), edge.root());
  engine().ReleaseTemplate(*edge.root());
}

}  // namespace
}  // namespace gp::testing
