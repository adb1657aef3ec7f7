// Object and board files from outside: bounded work, clear refusals, nothing left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/serialization.h"
#include "support/engine_fixture.h"

namespace gp::testing {

// Counts its live instances, so a test sees whether a failed load let go of what it built.
class Counted : public Component {
  GP_COMPONENT(Counted)
 public:
  // Shared by all instances, so tests compare it with a count taken earlier and do not expect
  // zero.
  static inline int live = 0;
  Counted() { ++live; }
  ~Counted() override { --live; }
};
// Registration lets the object files below name "Counted" as a component type.
GP_REGISTER_COMPONENT(Counted);

namespace {

class ObjectFileLimitsTest : public EngineTest {};

// Wraps comma-separated entries in a complete object file. Either text may be empty, which gives
// an empty list, and nothing is escaped or checked, so tests can pass in bad entries.
std::string File(const std::string& assets, const std::string& objects) {
  return R"({"format":"gempaint-objects","version":1,"assets":[)" + assets + R"(],"objects":[)" +
         objects + "]}";
}

// An asset entry whose picture is a PNG in Base64 inside the file's own text. It has no name,
// which is why the errors below speak of asset "".
std::string InlinePicture(int id, int width, int height) {
  Texture picture(width, height, Rgba8{10, 20, 30, 255});
  return R"({"id":)" + std::to_string(id) + R"(,"type":"Texture","fields":{"png":")" +
         Base64Encode(EncodePng(picture)) + "\"}}";
}

TEST_F(ObjectFileLimitsTest, DeepNestingIsRefusedBeforeItIsBuilt) {
  // 20,000 objects each the child of the one before: today's builder recursed once per level.
  std::string objects;
  // Each object opens two levels, its own braces and its list of children, so the limit of 256 is
  // passed after roughly 128 of the 20,000 objects.
  for (int i = 0; i < 20000; ++i)
    objects += R"({"name":"n","children":[)";
  for (int i = 0; i < 20000; ++i)
    objects += "]}";
  auto result = LoadObjectTrees(engine(), File("", objects), true);
  EXPECT_EQ(result.error, "lists and objects nest deeper than 256 levels");
  EXPECT_TRUE(result.roots.empty());

  // Brackets inside texts do not count.
  const std::string name(1000, '[');
  // A thousand brackets would pass the limit of 256 if the check did not skip over quoted text.
  auto fine = LoadObjectTrees(engine(), File("", R"({"name":")" + name + "\"}"), true);
  ASSERT_TRUE(fine.Ok()) << fine.error;
  engine().ReleaseTemplate(*fine.root());
}

TEST_F(ObjectFileLimitsTest, OnlyRegularFilesWithinTheSizeLimitAreRead) {
  const auto fifo = dataDir() / "pipe.json";
  // A plain open of a pipe for reading waits until a writer comes, and none does here. The kind of
  // file has to be found out first, or the test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dataDir() / "big.json";
  { std::ofstream out(big); }
  // One byte past the limit: 64 MiB is 67108864, so the file is 67108865 bytes long.
  std::filesystem::resize_file(big, kMaxObjectFileBytes + 1);  // sparse: nothing written
  // The two devices never come to an end, so reading until the data runs out would not return.
  // Each kind of refusal names the path and its own reason.
  struct Case {
    std::filesystem::path path;
    std::string error;
  } cases[] = {
      {"/dev/zero", "cannot read /dev/zero: not a regular file"},
      {"/dev/urandom", "cannot read /dev/urandom: not a regular file"},
      {fifo, "cannot read " + fifo.string() + ": not a regular file"},
      {dataDir(), "cannot read " + dataDir().string() + ": it is a folder, not a file"},
      {big, "cannot read " + big.string() + ": the file is 67108865 bytes; the limit is 67108864"},
      {dataDir() / "absent.json",
       "cannot read " + (dataDir() / "absent.json").string() + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    auto result = LoadObjectFile(engine(), c.path, true);
    EXPECT_EQ(result.error, c.error) << c.path;
    EXPECT_TRUE(result.roots.empty());
  }
}

TEST_F(ObjectFileLimitsTest, InlinePicturesAreBoundedOneByOneAndPerFile) {
  const std::string material = R"({"id":9,"type":"Material","fields":{"mainTexture":{"asset":1}}})";
  // Only 1025 pixels in all, but one side is too long: the sides are limited and not just the
  // area.
  auto tooWide = LoadObjectTrees(engine(), File(InlinePicture(1, 1025, 1), ""), true);
  EXPECT_EQ(tooWide.error,
            "asset \"\": field \"png\": picture is 1025 x 1 pixels; the limit is 1024 x 1024");

  // Four pictures of 1024 x 1024 fill the file's budget; a fifth pixel is one too many.
  std::string four;
  // Each picture is 1048576 pixels, so four make exactly 4194304, which is still accepted. The
  // comma goes before each entry but the first.
  for (int id = 1; id <= 4; ++id)
    four += (id > 1 ? "," : "") + InlinePicture(id, 1024, 1024);
  auto full = LoadObjectTrees(engine(), File(four, ""), true);
  EXPECT_TRUE(full.Ok()) << full.error;
  // The 1 x 1 picture is well within the limit for one picture; it is refused because the sum
  // becomes 4194305.
  auto over = LoadObjectTrees(engine(), File(four + "," + InlinePicture(5, 1, 1), ""), true);
  EXPECT_EQ(over.error,
            "asset \"\": field \"png\": the file's pictures hold more than 4194304 pixels in all");
}

TEST_F(ObjectFileLimitsTest, NumbersOutsideTheirRangeAndBadLayersAreRefused) {
  // The large numbers here fit a double but not a float, whose largest value is about 3.4e38. For
  // layers, 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were narrowed to a
  // signed integer; the message has to show the number as it was written.
  struct Case {
    std::string object;
    std::string error;
  } cases[] = {
      {R"({"position":[1e39,0,0]})",
       "\"position\": the number 1e+39 is outside the range of a float"},
      {R"({"scale":[1,1e308,1]})", "\"scale\": the number 1e+308 is outside the range of a float"},
      {R"({"rotation":[0,0,"x",1]})", "\"rotation\" is not a list of 4 numbers"},
      {R"({"rotation":[0,0,-1e300,1]})",
       "\"rotation\": the number -1e+300 is outside the range of a float"},
      {R"({"layer":32})", "\"layer\" 32 is not a layer from 0 to 31"},
      {R"({"layer":-1})", "\"layer\" -1 is not a layer from 0 to 31"},
      {R"({"layer":1e308})", "\"layer\" 1e+308 is not a layer from 0 to 31"},
      {R"({"layer":18446744073709551615})",
       "\"layer\" 18446744073709551615 is not a layer from 0 to 31"},
      {R"({"layer":"Water"})", "\"layer\" \"Water\" is not a layer from 0 to 31"},
  };
  for (const auto& c : cases) {
    auto result = LoadObjectTrees(engine(), File("", c.object), true);
    EXPECT_EQ(result.error, c.error) << c.object;
  }
  // The accepted side of both limits: 31 is the last layer, and 3.4e38 lies just below the largest
  // float.
  auto top = LoadObjectTrees(engine(), File("", R"({"layer":31,"position":[3.4e38,0,0]})"), true);
  ASSERT_TRUE(top.Ok()) << top.error;
  EXPECT_EQ(top.root()->layer(), 31);
  // Loading with true makes templates, which are not among the root objects, and the refused files
  // left none there either.
  EXPECT_TRUE(engine().RootObjects().empty());
}

TEST_F(ObjectFileLimitsTest, EnumerationsOutsideTheirValuesAreRefused) {
  // 3 is the first value past the end, the other two are far out on either side.
  for (const char* shading : {"99", "-5", "3"}) {
    const std::string material = R"({"id":1,"type":"Material","name":"m","fields":{"shading":)" +
                                 std::string(shading) + "}}";
    auto result = LoadObjectTrees(engine(), File(material, ""), true);
    EXPECT_EQ(result.error, "asset \"m\": field \"shading\": the value " + std::string(shading) +
                                " is not one of 0 to 2");
  }
  const std::string picture = R"({"id":1,"type":"Texture","name":"t","fields":{"filter":7}})";
  EXPECT_EQ(LoadObjectTrees(engine(), File(picture, ""), true).error,
            "asset \"t\": field \"filter\": the value 7 is not one of 0 to 1");
  // The last value in the range, 2, is still taken.
  const std::string gem = R"({"id":1,"type":"Material","name":"m","fields":{"shading":2}})";
  EXPECT_TRUE(LoadObjectTrees(engine(), File(gem, ""), true).Ok());
}

TEST_F(ObjectFileLimitsTest, AFailedLoadKeepsNoneOfWhatItBuilt) {
  // The failure comes while the first root's children are built, before the root is done.
  const std::string text = File("", R"({"name":"a","components":[{"type":"Counted"}],)"
                                    R"("children":[{"name":"b","components":[{"type":"Nope"}]}]})");
  // The baseline is taken before the first load, so instances alive for other reasons do not
  // matter.
  const int before = Counted::live;
  // If each failed load kept its one Counted, the count would end 50 above the baseline.
  for (int i = 0; i < 50; ++i) {
    auto result = LoadObjectTrees(engine(), text, true);
    ASSERT_EQ(result.error, "unknown component type \"Nope\"");
  }
  // No engine step runs in between, so the instances must be gone by the time the loads have
  // returned.
  EXPECT_EQ(Counted::live, before);
  // And with a bad field read after every object is built.
  auto late = LoadObjectTrees(
      engine(),
      File("", R"({"name":"a","components":[{"type":"Counted"}]},{"name":"b","layer":99})"), true);
  EXPECT_FALSE(late.Ok());
  // Here root "a" was complete when the layer 99 of root "b" was refused, so finished roots have
  // to go as well.
  EXPECT_EQ(Counted::live, before);
}

TEST_F(ObjectFileLimitsTest, NumbersThatAreNotFiniteAreNeverSaved) {
  GameObject& object = engine().CreateTemplate("far");
  object.transform().SetLocalPose(Vec3(std::numeric_limits<float>::infinity(), 0, 0),
                                  Quat(1, 0, 0, 0), Vec3(1));
  const auto path = dataDir() / "far.json";
  // Text from an earlier save, there to show that a failed save neither empties nor replaces the
  // file.
  WriteFileText(path, "earlier");
  std::string error;
  // Saving to a file reports the bad number through its result and the error text, while
  // SaveObjectTrees below throws std::domain_error.
  EXPECT_FALSE(SaveObjectFile(engine(), path, {&object}, &error));
  EXPECT_EQ(error, "cannot save field \"position\": the number inf is not finite");
  EXPECT_EQ(ReadFileText(path), "earlier");

  // The position is made finite again, so that the material's colour is the one bad number left.
  object.transform().SetLocalPose(Vec3(0), Quat(1, 0, 0, 0), Vec3(1));
  auto material = std::make_shared<Material>();
  // The NaN sits in an asset that the object reaches through its renderer, not in the object's own
  // fields.
  material->color = Color{std::nanf(""), 0, 0, 1};
  object.AddComponent<MeshRenderer>().SetMaterial(material);
  EXPECT_THROW(SaveObjectTrees(engine(), {&object}), std::domain_error);
}

// A plain record with one field of each number type under test. The same Fields method serves
// reading and writing.
struct Reading {
  float ratio = 0;
  double precise = 0;
  std::int64_t big = 0;
  void Fields(FieldVisitor& v) {
    Field(v, "ratio", ratio);
    Field(v, "precise", precise);
    Field(v, "big", big);
  }
};

TEST(JsonNumbersTest, RecordsTakeOnlyNumbersTheirFieldsHold) {
  // 9223372036854775808 is 2^63, one more than the largest signed 64-bit integer. It has to be
  // refused and not wrapped round to a negative number.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"ratio":1e39})", "field \"ratio\": the number 1e+39 is outside the range of a float"},
      {R"({"ratio":-3.5e38})",
       "field \"ratio\": the number -3.5e+38 is outside the range of a float"},
      {R"({"big":9223372036854775808})", "field \"big\": the integer does not fit 64 bits"},
  };
  for (const auto& c : cases) {
    Reading record;
    std::string error;
    EXPECT_FALSE(FromJson(c.json, record, &error)) << c.json;
    EXPECT_EQ(error, c.error);
  }
  Reading edge;
  // The numbers just inside: 2^63 - 1 for the integer, and 1e308, which would be too large for the
  // float field but fits the double.
  ASSERT_TRUE(FromJson(R"({"ratio":3.4e38,"precise":1e308,"big":9223372036854775807})", edge));
  EXPECT_EQ(edge.precise, 1e308);

  Reading bad;
  bad.ratio = std::numeric_limits<float>::quiet_NaN();
  // JSON has no way to write NaN or infinity, so saving throws instead of producing text that
  // would not read back.
  EXPECT_THROW(ToJson(bad), std::domain_error);
  // The float is set right first, so that the error can only come from "precise".
  bad.ratio = 0;
  bad.precise = -std::numeric_limits<double>::infinity();
  // Caught by hand because the message is checked too; without an exception, ADD_FAILURE fails the
  // test.
  try {
    ToJson(bad);
    ADD_FAILURE() << "saved a record holding -inf";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "cannot save field \"precise\": the number -inf is not finite");
  }
}

// Every float written reads back: the writers give the largest as 3.4028235e+38, which as
// a double is a little above the largest float. Only numbers that round past it are refused.
TEST_F(ObjectFileLimitsTest, EveryNumberThatRoundsToAFiniteFloatIsTaken) {
  constexpr float kMax = std::numeric_limits<float>::max();
  // The largest float is about 3.40282347e38 and the next step would be 2^128, about
  // 3.40282367e38. Halfway lies near 3.40282357e38: texts below it round down to the largest
  // float, those above are refused. At the small end, 1e-50 rounds to zero and is taken.
  struct Case {
    const char* text;
    bool taken;
    float value;
  } cases[] = {
      {"3.4028235e+38", true, kMax},
      {"-3.4028235e38", true, -kMax},
      {"3.4028234663852886e38", true, kMax},
      {"3.40282356e38", true, kMax},  // below halfway to 2^128
      {"1e-50", true, 0.0f},
      {"3.4028236e38", false, 0},  // past halfway: it would round to infinity
      {"-3.4028236e38", false, 0},
      {"1e39", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A transform's position, as board files hold them.
    const std::string object = std::string(R"({"position":[0,)") + c.text + ",0]}";
    // The number passes through the object file reader here and through FromJson further down, and
    // both must draw the line at the same place.
    auto loaded = LoadObjectTrees(engine(), File("", object), true);
    EXPECT_EQ(loaded.Ok(), c.taken) << loaded.error;
    // A refused row has no root to look at.
    if (loaded.Ok()) {
      EXPECT_EQ(loaded.root()->transform().localPosition().y, c.value);
      // And what the writer makes of it reads back the same.
      auto again = LoadObjectTrees(engine(), SaveObjectTrees(engine(), loaded.roots), true);
      ASSERT_TRUE(again.Ok()) << again.error;
      EXPECT_EQ(again.root()->transform().localPosition().y, c.value);
      // Both loads made a template of their own, so both are released before the next row.
      engine().ReleaseTemplate(*again.root());
      engine().ReleaseTemplate(*loaded.root());
    }
    // A record's float field, as saves and component fields hold them.
    Reading record;
    EXPECT_EQ(FromJson(std::string(R"({"ratio":)") + c.text + "}", record), c.taken);
    if (c.taken) {
      EXPECT_EQ(record.ratio, c.value);
    }
  }
  Reading largest;
  // The largest magnitude with a minus sign, taken from a float and not from a text, so the
  // writer's own digits are what is read back.
  largest.ratio = -kMax;
  Reading back;
  ASSERT_TRUE(FromJson(ToJson(largest), back)) << ToJson(largest);
  EXPECT_EQ(back.ratio, -kMax);
}

}  // namespace
}  // namespace gp::testing
