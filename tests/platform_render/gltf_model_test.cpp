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

namespace gp::testing {
namespace {

const std::filesystem::path kModels =
    std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "models";

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A glb of this JSON text and binary chunk.
std::vector<std::uint8_t> Glb(std::string json, std::vector<std::uint8_t> bin) {
  while (json.size() % 4)
    json += ' ';
  while (bin.size() % 4)
    bin.push_back(0);
  std::vector<std::uint8_t> out;
  Put32(out, 0x46546C67);
  Put32(out, 2);
  Put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  Put32(out, static_cast<std::uint32_t>(json.size()));
  Put32(out, 0x4E4F534A);
  out.insert(out.end(), json.begin(), json.end());
  Put32(out, static_cast<std::uint32_t>(bin.size()));
  Put32(out, 0x004E4942);
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

// One triangle: three positions (36 bytes) and three indices (12 bytes).
std::vector<std::uint8_t> TriangleBin(std::uint32_t lastIndex, float x = 1) {
  std::vector<std::uint8_t> bin(48);
  const float positions[9] = {0, 0, 0, x, 0, 0, 0, 1, 0};
  const std::uint32_t indices[3] = {0, 1, lastIndex};
  std::memcpy(bin.data(), positions, 36);
  std::memcpy(bin.data() + 36, indices, 12);
  return bin;
}

std::string TriangleJson(const std::string& extraNode = "") {
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Tri","mesh":0,"translation":[1,2,3])" +
         extraNode + R"(}],
    "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",
                  "min":[0,0,0],"max":[1,1,0]},
                 {"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},
                   {"buffer":0,"byteOffset":36,"byteLength":12}],
    "buffers":[{"byteLength":48}]})";
}

TEST(GltfModelTest, ATriangleComesInMirroredIntoTheEngineSpace) {
  GltfLoadResult loaded = ReadGltfBinary(Glb(TriangleJson(), TriangleBin(2)));
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  ASSERT_EQ(loaded.model->meshes.size(), 1u);
  const Mesh& mesh = loaded.model->meshes[0].mesh;
  EXPECT_EQ(mesh.TriangleCount(), 1u);
  // The winding is reversed along with the mirrored Z.
  EXPECT_EQ(mesh.Indices(), (std::vector<std::uint32_t>{0, 2, 1}));
  ASSERT_EQ(loaded.model->nodes.size(), 1u);
  EXPECT_EQ(loaded.model->nodes[0].position, Vec3(1, 2, -3));
  EXPECT_EQ(loaded.model->nodes[0].mesh, 0);
}

struct BadModel {
  const char* name;
  std::vector<std::uint8_t> bytes;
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
  bytes.resize(bytes.size() / 2);
  return bytes;
}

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
        BadModel{"NodeIsItsOwnChild", Glb(TriangleJson(R"(,"children":[0])"), TriangleBin(2)),
                 "child"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GltfModelTest, AFolderOrAMissingFileIsNotAModel) {
  EXPECT_FALSE(LoadGltfFile(kModels).Ok());
  EXPECT_FALSE(LoadGltfFile(kModels / "nothing.glb").Ok());
}

TEST(GltfModelTest, ThePartPathNamesTheFileAndThePart) {
  std::filesystem::path file;
  std::string part;
  ASSERT_TRUE(SplitModelPartPath("content/models/phone.glb#PhoneBody", file, part));
  EXPECT_EQ(file, "content/models/phone.glb");
  EXPECT_EQ(part, "PhoneBody");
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
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec3 face = glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]);
        if (glm::length(face) < 1e-6f) continue;
        ++total;
        agree += glm::dot(face, n[idx[i]] + n[idx[i + 1]] + n[idx[i + 2]]) > 0 ? 1 : 0;
      }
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
    EXPECT_NE(model.FindMesh(std::string(dress) + "Mesh"), nullptr);
    for (const char* variation : {"A", "B"}) {
      const GltfImage* image = model.FindImage(std::string(dress) + variation);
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
  EXPECT_EQ(library.GetAsset("Mesh", "models/phone.glb#Nothing", &error), nullptr);
  EXPECT_NE(error.find("no mesh"), std::string::npos) << error;
}

TEST_F(ModelAssetsTest, AGemArtIsAVariantOfItsBoardAtTheWorkSize) {
  GameObject* art = engine().Service<TemplateLibrary>().Get("gemarts/heart");
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->name, "Heart");
  EXPECT_EQ(art->transform().localScale(), Vec3(8));
  EXPECT_EQ(art->transform().childCount(), 4);
}

}  // namespace
}  // namespace gp::testing
