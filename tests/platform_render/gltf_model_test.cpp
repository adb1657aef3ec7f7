/*
 * Checks the binary glTF reader from a single triangle up to the game's own models. Most tests
 * start from a small valid triangle, change one thing in its JSON or its bytes, and look for the
 * matching reason in the error. Others tighten or loosen the limits to find where a budget is
 * reached, or load the content's models and check their shape and part names. The last tests go
 * through a running engine and ask its template library for parts by path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/gltf_model.h"
#include "support/engine_fixture.h"
#include "support/glb_builder.h"

namespace gp::testing {
namespace {

const std::filesystem::path kModels =
    std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "models";

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GltfModelTest, ATriangleComesInMirroredIntoTheEngineSpace) {
  // The argument is the triangle's last index, so the source order is 0, 1, 2. The data is 48
  // bytes: 36 of positions, then 12 of indices.
  GltfLoadResult loaded = ReadGltfBinary(Glb(TriangleJson(), TriangleBin(2)));
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  ASSERT_EQ(loaded.model->meshes.size(), 1u);
  const Mesh& mesh = loaded.model->meshes[0].mesh;
  EXPECT_EQ(mesh.TriangleCount(), 1u);
  // The winding is reversed along with the mirrored Z.
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 2, 1}));
  ASSERT_EQ(loaded.model->nodes.size(), 1u);
  // The file's translation is (1, 2, 3); only Z changes sign.
  EXPECT_EQ(loaded.model->nodes[0].position, Vec3(1, 2, -3));
  EXPECT_EQ(loaded.model->nodes[0].mesh, 0);
}

struct BadModel {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // Matched anywhere in the message, so the wording around it may change freely.
  const char* reason;  // a part of the error
};

class GltfRefusals : public ::testing::TestWithParam<BadModel> {};

TEST_P(GltfRefusals, AreRefusedWithAReason) {
  GltfLoadResult loaded = ReadGltfBinary(GetParam().bytes);
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find(GetParam().reason), std::string::npos) << loaded.error;
}

std::vector<std::uint8_t> Truncated() {
  auto bytes = ReadBytes(kModels / "phone.glb");
  // Half the file keeps a header that still gives the full length.
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// Changes the first match only. If the text is not there, find gives npos and replace throws, so a
// change to the triangle's JSON cannot quietly turn a case into the unmodified model.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::string Repeated(const std::string& item, std::size_t count) {
  std::string out;
  // The comma goes before every item but the first: "0" three times gives 0,0,0, and a count of
  // zero gives an empty string.
  for (std::size_t i = 0; i < count; ++i)
    out += (i ? "," : "") + item;
  return out;
}

// The triangle with a binary chunk whose length claims the 8 bytes after the file's end,
// and a buffer that takes them.
std::vector<std::uint8_t> BinChunkPastTheEnd() {
  // The buffer's declared length grows together with the chunk's, so the two agree and only the
  // file's real size is exceeded.
  auto bytes =
      Glb(Replaced(TriangleJson(), R"("byteLength":48})", R"("byteLength":56})"), TriangleBin(2));
  // The file ends with the 48 data bytes, and the chunk's header before them takes 8: a 4-byte
  // length, then a 4-byte type.
  const std::size_t chunk = bytes.size() - 48 - 8;
  // The length is little-endian and below 256, so changing its lowest byte turns 48 into 56.
  bytes[chunk] = 56;
  return bytes;
}

// The triangle with one picture whose view starts far past the buffer.
std::vector<std::uint8_t> PictureViewPastTheBuffer() {
  // The offset is 2^40, which does not fit in 32 bits either. The triangle's own views are 0 and
  // 1, so the added one is number 2.
  return Glb(
      TriangleJson({.views = R"(,{"buffer":0,"byteOffset":1099511627776,"byteLength":64})",
                    .top = R"(,"images":[{"name":"Far","mimeType":"image/png","bufferView":2}])"}),
      TriangleBin(2));
}

// The triangle with one picture whose header claims `side` x `side` pixels, and nothing
// after the header.
std::vector<std::uint8_t> PictureHeaderOnly(std::uint32_t side) {
  std::vector<std::uint8_t> bin = TriangleBin(2);
  // A PNG up to the end of its first chunk, 33 bytes in all; the zeros at 16 to 23 are filled in
  // below with width and height.
  const std::uint8_t header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0,
                                 13,   'I', 'H', 'D', 'R',  0,    0,    0,    0, 0, 0,
                                 0,    0,   8,   6,   0,    0,    0,    0,    0, 0, 0};
  const std::size_t at = bin.size();
  bin.insert(bin.end(), std::begin(header), std::end(header));
  // PNG stores numbers with the highest byte first. For 4096 the shifts 24, 16, 8 and 0 give the
  // bytes 0, 0, 16, 0.
  for (int i = 0; i < 4; ++i) {
    bin[at + 16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
    bin[at + 20 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
  }
  const std::string json =
      TriangleJson({.views = R"(,{"buffer":0,"byteOffset":48,"byteLength":33})",
                    .top = R"(,"images":[{"name":"Huge","mimeType":"image/png","bufferView":2}])"});
  // The picture's 33 bytes follow the triangle's 48, so the buffer's declared length has to become
  // 81; otherwise the view would be refused before the picture's size is looked at.
  return Glb(Replaced(json, R"("byteLength":48})", R"("byteLength":81})"), bin);
}

// Each case should break one rule, or an earlier check would answer with another reason. In the
// wrapped index case the accessor's offset is 2^64 - 44: added to the view's 36 it lands 8 bytes
// before the buffer, and the 12 bytes of indices then end at 4, so a plain comparison of the end
// would accept it. The 4096-wide picture claims 16777216 pixels against a default limit of
// 4194304.
INSTANTIATE_TEST_SUITE_P(
    Files, GltfRefusals,
    ::testing::Values(
        BadModel{"Empty", {}, "not a glTF binary"},
        BadModel{"Text",
                 {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
                 "not a glTF binary"},
        BadModel{"Truncated", Truncated(), "not a glTF binary"},
        BadModel{"IndexPastTheVertices", Glb(TriangleJson(), TriangleBin(7)), "index past"},
        BadModel{"NotFinite", Glb(TriangleJson(), TriangleBin(2, std::nanf(""))), "not finite"},
        BadModel{"NodeIsItsOwnChild",
                 Glb(TriangleJson({.node = R"(,"children":[0])"}), TriangleBin(2)), "child"},
        // Offsets near 2^64: the view's offset plus the accessor's wraps to just before the
        // buffer, and so does the end of the last element.
        BadModel{"PositionsStartBeforeTheBuffer", OffsetWrapModel(3, 12),
                 "past the end of its buffer view"},
        BadModel{"IndicesStartBeforeTheBuffer",
                 Glb(TriangleJson({.indexAccessor = R"(,"byteOffset":18446744073709551572)"}),
                     TriangleBin(2)),
                 "past the end of its buffer view"},
        BadModel{"IndexViewPastTheBuffer",
                 Glb(Replaced(TriangleJson(), R"("byteOffset":36,"byteLength":12)",
                              R"("byteOffset":36,"byteLength":1000)"),
                     TriangleBin(2)),
                 "outside its buffer"},
        BadModel{"BinChunkPastTheEnd", BinChunkPastTheEnd(), "binary chunk does not fit"},
        BadModel{"PictureViewPastTheBuffer", PictureViewPastTheBuffer(), "outside its buffer"},
        BadModel{"PictureOverTheBudgetByItsHeader", PictureHeaderOnly(4096),
                 "the model's pictures"},
        BadModel{"NodeNamesANegativeMesh",
                 Glb(Replaced(TriangleJson(), R"("mesh":0)", R"("mesh":-2)"), TriangleBin(2)),
                 "names no mesh"},
        BadModel{"PrimitiveNamesANegativeMaterial",
                 Glb(Replaced(TriangleJson(), R"("indices":1)", R"("indices":1,"material":-3)"),
                     TriangleBin(2)),
                 "names no material"},
        BadModel{"TwoBuffers",
                 Glb(Replaced(TriangleJson(), R"("buffers":[{"byteLength":48}])",
                              R"("buffers":[{"byteLength":48},{"byteLength":48}])"),
                     TriangleBin(2)),
                 "2 buffers"},
        // The JSON chunk's caps, checked before it is parsed.
        BadModel{"JsonOverItsSize",
                 Glb(TriangleJson({.top = std::string(3u << 20, ' ')}), TriangleBin(2)),
                 "bytes; the limit"},
        BadModel{"JsonNestsTooDeep",
                 Glb(TriangleJson({.top = R"(,"extras":)" + std::string(40, '[') +
                                          std::string(40, ']')}),
                     TriangleBin(2)),
                 "deep"},
        BadModel{"JsonHasTooManyObjectsAndArrays",
                 Glb(TriangleJson({.top = R"(,"extras":[)" + Repeated("[]", 40000) + "]"}),
                     TriangleBin(2)),
                 "objects and arrays"},
        BadModel{"JsonHasTooManyValues",
                 Glb(TriangleJson({.top = R"(,"extras":[)" + Repeated("0", 200000) + "]"}),
                     TriangleBin(2)),
                 "values"},
        BadModel{"NodesCountedBeforeParsing", ManyNodesModel(5000), "too many nodes: 5000"},
        BadModel{"ALongTopLevelList",
                 Glb(TriangleJson({.top = R"(,"materials":[)" + Repeated("{}", 5000) + "]"}),
                     TriangleBin(2)),
                 R"("materials" has 5000)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Meshes may share their accessors: what they read together counts against the model's
// budget, so a small file cannot name one big accessor many times.
TEST(GltfModelTest, MeshesSharingAnAccessorCountTogetherAgainstTheModelsBudget) {
  // Both meshes name accessors 0 and 1, so each reads the same 3 vertices and 3 indices, and the
  // model as a whole counts 6 of each.
  const std::string json = Replaced(
      Replaced(TriangleJson(), R"("nodes":[{"name":"Tri","mesh":0,"translation":[1,2,3]}])",
               R"("nodes":[{"mesh":0},{"mesh":1}])"),
      R"("meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0},"indices":1}]}])",
      R"("meshes":[{"name":"A","primitives":[{"attributes":{"POSITION":0},"indices":1}]},
                   {"name":"B","primitives":[{"attributes":{"POSITION":0},"indices":1}]}])");
  const auto bytes = Glb(json, TriangleBin(2));
  // The model passes with the default limits, so the refusals below come from the lowered ones.
  ASSERT_TRUE(ReadGltfBinary(bytes).Ok()) << ReadGltfBinary(bytes).error;
  GltfLimits vertices;
  // Mesh A brings 3 vertices and fits; B would make it 6.
  vertices.maxVerticesPerModel = 5;
  GltfLoadResult loaded = ReadGltfBinary(bytes, vertices);
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find("mesh \"B\" brings the model past 5 vertices"), std::string::npos)
      << loaded.error;
  GltfLimits indices;
  // A reaches the limit exactly and is accepted, so the error has to name B.
  indices.maxIndicesPerModel = 3;
  loaded = ReadGltfBinary(bytes, indices);
  EXPECT_NE(loaded.error.find("mesh \"B\" brings the model past 3 indices"), std::string::npos)
      << loaded.error;
}

// Two pictures that each fit the picture limits, but not together: the second is refused
// from its header, before it is decoded.
TEST(GltfModelTest, PicturesTogetherOverTheModelsBudgetAreRefused) {
  // One picture is 2048 * 2048 = 4194304 pixels, exactly the default limit, so the first fits and
  // the second doubles the total.
  GltfLoadResult loaded = ReadGltfBinary(ManyPicturesModel(2, 2048));
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find("picture \"Big1\" would bring the model's pictures to 8388608 "
                              "pixels; the limit is 4194304"),
            std::string::npos)
      << loaded.error;
  GltfLimits roomy;
  // Room for exactly both: a total equal to the limit is accepted.
  roomy.maxPicturePixels = 2 * 2048 * 2048;
  loaded = ReadGltfBinary(ManyPicturesModel(2, 2048), roomy);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  EXPECT_EQ(loaded.model->images.size(), 2u);
}

// A model file is the whole model: a buffer or a picture named by a file path is refused,
// and the file is not read.
TEST(GltfModelTest, AModelNamesNoOtherFile) {
  TempDir folder;
  const auto bin = TriangleBin(2);
  const auto binPath = folder.path() / "triangle.bin";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // model is read. It holds valid data, so a reader that did follow the path would succeed and
  // fail this test.
  std::ofstream(binPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  // The binary chunk is left empty, so the named file is the only possible source of the data.
  GltfLoadResult loaded = ReadGltfBinary(
      Glb(Replaced(TriangleJson(), R"("buffers":[{"byteLength":48}])",
                   R"("buffers":[{"byteLength":48,"uri":")" + binPath.string() + R"("}])"),
          {}));
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find("names another file"), std::string::npos) << loaded.error;

  const auto pngPath = folder.path() / "picture.png";
  // A real picture, so the refusal cannot come from a missing or broken file.
  ASSERT_TRUE(SavePngFile(pngPath, Texture(2, 2, Rgba8{1, 2, 3, 255})).Ok());
  loaded = ReadGltfBinary(Glb(TriangleJson({.top = R"(,"images":[{"name":"Outside","uri":")" +
                                                   pngPath.string() + R"("}])"}),
                              TriangleBin(2)));
  EXPECT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find("picture \"Outside\" names another file"), std::string::npos)
      << loaded.error;
}

// A refusal names the item it refuses, but not all of a name of any length.
TEST(GltfModelTest, ALongNameIsCutShortInTheReason) {
  const std::string name(100000, 'n');
  // The index 7 causes the refusal; the long name only has to show up in its message.
  GltfLoadResult loaded =
      ReadGltfBinary(Glb(Replaced(TriangleJson(), R"("name":"Tri","primitives")",
                                  R"("name":")" + name + R"(","primitives")"),
                         TriangleBin(7)));
  // Compared whole, to show that nothing follows the first 64 characters but the dots and the
  // reason.
  EXPECT_EQ(loaded.error, "mesh \"" + name.substr(0, 64) + "...\" has an index past its vertices");
}

// A file whose JSON chunk is over its cap is refused from its first bytes: the refusal is
// the JSON's size, though the file's own length field is wrong too (which the whole file's
// checks would report first).
TEST(GltfModelTest, AFileWhoseJsonIsOverItsCapIsRefusedFromItsHead) {
  TempDir folder;
  // Spaces are valid JSON padding, so only the size of the chunk is wrong with it.
  auto bytes = Glb(TriangleJson({.top = std::string(3u << 20, ' ')}), TriangleBin(2));
  // Byte 8 is the lowest byte of the header's total length; flipping one bit makes it differ from
  // the real size by 4.
  bytes[8] ^= 4;
  const auto path = folder.path() / "big.glb";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The same bytes read from memory fail on the length field, which shows that the file loader
  // below answers from an earlier check.
  EXPECT_NE(ReadGltfBinary(bytes).error.find("its header gives"), std::string::npos);
  const GltfLoadResult loaded = LoadGltfFile(path);
  EXPECT_FALSE(loaded.Ok());
  // The 3145728 spaces and the triangle's own 588 bytes make 3146316. The file loader puts the
  // path in front of the reason.
  EXPECT_NE(loaded.error.find(path.string() +
                              ": the model's JSON is 3146316 bytes; the limit is 2097152"),
            std::string::npos)
      << loaded.error;
}

TEST(GltfModelTest, AFolderOrAMissingFileIsNotAModel) {
  // A folder can exist and even be opened on some systems, so it is tried as well as a missing
  // file; both must come back as a failed result.
  EXPECT_FALSE(LoadGltfFile(kModels).Ok());
  EXPECT_FALSE(LoadGltfFile(kModels / "nothing.glb").Ok());
}

TEST(GltfModelTest, ThePartPathNamesTheFileAndThePart) {
  std::filesystem::path file;
  std::string part;
  ASSERT_TRUE(SplitModelPartPath("content/models/phone.glb#PhoneBody", file, part));
  EXPECT_EQ(file, "content/models/phone.glb");
  EXPECT_EQ(part, "PhoneBody");
  // Without a part the path is refused, and so is a part of a file that is not a .glb.
  EXPECT_FALSE(SplitModelPartPath("content/models/phone.glb", file, part));
  EXPECT_FALSE(SplitModelPartPath("content/pictures/a.png#x", file, part));
}

// Every triangle of the content's models faces out of its mesh: the winding's normal
// agrees with the stored normals.
TEST(GltfModelTest, TheContentModelsLoadWithOutwardFacingTriangles) {
  for (const char* name : {"customer", "phone", "bag", "book", "keychain"}) {
    SCOPED_TRACE(name);
    GltfLoadResult loaded = LoadGltfFile(kModels / (std::string(name) + ".glb"));
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_FALSE(loaded.model->meshes.empty());
    for (const GltfMesh& m : loaded.model->meshes) {
      const auto& p = m.mesh.Positions();
      const auto& n = m.mesh.Normals();
      const auto& idx = m.mesh.Indices();
      int agree = 0, total = 0;
      // Takes three indices at a time; the bound keeps the last read inside the list. Normals are
      // looked up by the same index as positions, so a mesh here needs one normal for each
      // position.
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
        // A triangle with almost no area has no usable direction, so it is left out of both
        // counts.
        if (glm::length(face) < 1e-6f) continue;
        ++total;
        // The three corner normals are summed because on a smooth surface they differ; a positive
        // dot product means the winding faces the same side as they do.
        agree += glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) > 0 ? 1 : 0;
      }
      // One reversed triangle is enough to fail, and the message names its mesh.
      EXPECT_EQ(agree, total) << m.name;
    }
  }
}

TEST(GltfModelTest, TheCustomerHasFiveDressesWithTwoPicturesEachAndThreeHairs) {
  GltfLoadResult loaded = LoadGltfFile(kModels / "customer.glb");
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  const GltfModel& model = *loaded.model;
  for (const char* dress : {"Sundress", "PartyGown", "TeeAndSkirt", "Pinafore", "Raincoat"}) {
    SCOPED_TRACE(dress);
    // Parts are found by exact name: "Sundress" stands for the mesh "SundressMesh" and the
    // pictures "SundressA" and "SundressB". Renaming one in the model breaks this test.
    EXPECT_NE(model.FindMesh(std::string(dress) + "Mesh"), nullptr);
    for (const char* variation : {"A", "B"}) {
      const GltfImage* image = model.FindImage(std::string(dress) + variation);
      // Stops here on a missing picture, since the next line follows the pointer.
      ASSERT_NE(image, nullptr);
      EXPECT_GT(image->texture->Width(), 0);
    }
  }
  for (const char* hair : {"HairBob", "HairBun", "HairPonytail"})
    EXPECT_NE(model.FindMesh(std::string(hair) + "Mesh"), nullptr) << hair;
  EXPECT_NE(model.FindMesh("Hand"), nullptr);
}

class ModelAssetsTest : public EngineTest {};

TEST_F(ModelAssetsTest, MeshesMaterialsAndPicturesOfAModelAreSharedContentAssets) {
  auto& library = engine().Service<TemplateLibrary>();
  std::string error;
  auto mesh = std::dynamic_pointer_cast<MeshAsset>(
      library.GetAsset("Mesh", "models/phone.glb#PhoneBody", &error));
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_GT(mesh->mesh().TriangleCount(), 10u);
  // A phone lying on its back: 100 across, 200 long, 10 thick.
  EXPECT_NEAR(mesh->mesh().BoundsMax().x - mesh->mesh().BoundsMin().x, 100, 0.5);
  EXPECT_NEAR(mesh->mesh().BoundsMax().z - mesh->mesh().BoundsMin().z, 200, 0.5);
  auto cover = library.GetAsset("Material", "models/phone.glb#MobileCover", &error);
  ASSERT_NE(cover, nullptr) << error;
  // Asking twice must give the very same object, not an equal one.
  EXPECT_EQ(cover, library.GetAsset("Material", "models/phone.glb#MobileCover", &error));
  auto screen = std::dynamic_pointer_cast<Material>(
      library.GetAsset("Material", "models/phone.glb#Screen", &error));
  ASSERT_NE(screen, nullptr) << error;
  ASSERT_NE(screen->mainTexture, nullptr);
  EXPECT_EQ(screen->mainTexture->Width(), 64);
  auto dress = std::dynamic_pointer_cast<Texture>(
      library.GetAsset("Texture", "models/customer.glb#SundressB", &error));
  ASSERT_NE(dress, nullptr) << error;
  EXPECT_EQ(dress->Height(), 64);
  // An unknown part of a file that does load gives null, and the error says what was not found.
  EXPECT_EQ(library.GetAsset("Mesh", "models/phone.glb#Nothing", &error), nullptr);
  EXPECT_NE(error.find("no mesh"), std::string::npos) << error;
}

TEST_F(ModelAssetsTest, AGemArtIsAVariantOfItsBoardAtTheWorkSize) {
  GameObject* art = engine().Service<TemplateLibrary>().Get("gemarts/heart");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->name, "Heart");
  // The scale and the child count below come from the content's template, so a change to that
  // template has to be matched here.
  EXPECT_EQ(art->transform().localScale(), Vec3(8));
  EXPECT_EQ(art->transform().childCount(), 4);
}

}  // namespace
}  // namespace gp::testing
