/*
 * Checks that a model file is read once and shared until it changes on disk. The first tests drive
 * a cache of their own on small files in a temporary folder and follow its read counter. The
 * engine test asks the template library for several parts of one file, then restarts the engine,
 * and expects a single read throughout. It also checks that pictures handed out are separate
 * copies, so writing to one leaves the others and the cached model as they were.
 */
#include "platform/render/gltf_model_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "support/engine_fixture.h"
#include "support/glb_builder.h"

namespace gp::testing {
namespace {

// Built from a path fixed at compile time, so the working directory does not matter, but the
// source tree has to be there.
const std::filesystem::path kModels =
    std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "models";

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // Replaces any earlier content; the stream closes on return, so the bytes are on file before the
  // caller loads them or moves the write time.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file rewritten within the clock's tick still shows as changed.
void MarkChanged(const std::filesystem::path& path) {
  std::filesystem::last_write_time(
      path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
}

// Reads the second vertex, the one that differs between the two triangles below. at() throws if
// the model has no mesh or too few vertices.
float FirstX(const SharedGltfModel& read) {
  return read.model->meshes.at(0).mesh.Positions().at(1).x;
}

TEST(GltfModelCache, AnUnchangedFileIsReadOnceAndAChangedOneAgain) {
  TempDir dir;
  const auto file = dir.path() / "triangle.glb";
  WriteBytes(file, Glb(TriangleJson(), TriangleBin(2, 1)));
  GltfModelCache cache;
  SharedGltfModel first = cache.Load(file);
  ASSERT_TRUE(first.Ok()) << first.error;
  // Another spelling of the same path must find the same entry, not cause a second read.
  EXPECT_EQ(cache.Load(dir.path() / "." / "triangle.glb").model, first.model);
  EXPECT_EQ(cache.Reads(), 1u);

  WriteBytes(file, Glb(TriangleJson(), TriangleBin(2, 5)));  // the same size
  // With the size unchanged, the write time is what gives the change away.
  MarkChanged(file);
  SharedGltfModel second = cache.Load(file);
  ASSERT_TRUE(second.Ok()) << second.error;
  EXPECT_EQ(cache.Reads(), 2u);
  EXPECT_NE(second.model, first.model);
  // The first result is still read after the file was replaced, so a model has to live as long as
  // someone holds it.
  EXPECT_NE(FirstX(second), FirstX(first));
}

TEST(GltfModelCache, ARefusedFileIsRefusedForEveryUserUntilItChanges) {
  TempDir dir;
  const auto file = dir.path() / "bad.glb";
  // Eight bytes, too short for the 12-byte header of a binary glTF.
  WriteBytes(file, {'g', 'l', 'T', 'F', 2, 0, 0, 0});
  GltfModelCache cache;
  SharedGltfModel first = cache.Load(file);
  EXPECT_FALSE(first.Ok());
  EXPECT_FALSE(first.error.empty());
  SharedGltfModel second = cache.Load(file);
  EXPECT_FALSE(second.Ok());
  EXPECT_EQ(second.error, first.error);
  // The refusal itself is kept, so the second user gets the same error without another read.
  EXPECT_EQ(cache.Reads(), 1u);

  WriteBytes(file, Glb(TriangleJson(), TriangleBin(2)));
  MarkChanged(file);
  EXPECT_TRUE(cache.Load(file).Ok());
  EXPECT_EQ(cache.Reads(), 2u);
}

TEST(GltfModelCache, AMissingFileIsAskedForAgainAndOnlyTheLastUsedFilesAreKept) {
  TempDir dir;
  // Room for one file, so loading a second pushes the first out.
  GltfModelCache cache(1);
  EXPECT_FALSE(cache.Load(dir.path() / "none.glb").Ok());
  WriteBytes(dir.path() / "none.glb", Glb(TriangleJson(), TriangleBin(2)));
  EXPECT_TRUE(cache.Load(dir.path() / "none.glb").Ok());
  WriteBytes(dir.path() / "other.glb", Glb(TriangleJson(), TriangleBin(2)));
  EXPECT_TRUE(cache.Load(dir.path() / "other.glb").Ok());
  EXPECT_TRUE(cache.Load(dir.path() / "other.glb").Ok());
  // The failed attempt counts as a read: one for the missing file, one once it exists, one for the
  // other file, and none for that file's repeat.
  EXPECT_EQ(cache.Reads(), 3u);
  EXPECT_TRUE(cache.Load(dir.path() / "none.glb").Ok());  // pushed out by the other
  EXPECT_EQ(cache.Reads(), 4u);
}

class SharedModelAssetsTest : public EngineTest {};

TEST_F(SharedModelAssetsTest, PartsOfOneFileShareOneReadAndKeepTheirOwnMeshesAndPictures) {
  TempDir content;  // a path no earlier test has read
  std::filesystem::create_directories(content.path() / "models");
  std::filesystem::copy_file(kModels / "phone.glb", content.path() / "models" / "phone.glb");
  auto& library = engine().Service<TemplateLibrary>();
  library.SetContentDir(content.path());
  // Earlier tests in this process may have used this shared cache, so only the difference from
  // here on is checked.
  const std::size_t readsBefore = ContentModelFiles().Reads();
  std::string error;
  auto body = std::dynamic_pointer_cast<MeshAsset>(
      library.GetAsset("Mesh", "models/phone.glb#PhoneBody", &error));
  EXPECT_EQ(ContentModelFiles().Reads(), readsBefore + 1);
  auto screenMesh = std::dynamic_pointer_cast<MeshAsset>(
      library.GetAsset("Mesh", "models/phone.glb#PhoneScreen", &error));
  auto screen = std::dynamic_pointer_cast<Material>(
      library.GetAsset("Material", "models/phone.glb#Screen", &error));
  auto picture = std::dynamic_pointer_cast<Texture>(
      library.GetAsset("Texture", "models/phone.glb#PhoneScreen", &error));
  ASSERT_TRUE(body && screenMesh && screen && picture) << error;
  // Four assets of three kinds still cost one read.
  EXPECT_EQ(ContentModelFiles().Reads(), readsBefore + 1);

  // Loaded past the cache, as the reference to compare with; it leaves the read counter alone.
  GltfLoadResult direct = LoadGltfFile(kModels / "phone.glb");
  ASSERT_TRUE(direct.Ok()) << direct.error;
  EXPECT_EQ(body->mesh().Positions(), direct.model->FindMesh("PhoneBody")->mesh.Positions());
  EXPECT_EQ(screenMesh->mesh().Indices(), direct.model->FindMesh("PhoneScreen")->mesh.Indices());
  EXPECT_FALSE(body->mesh().Positions().empty());
  EXPECT_NE(&body->mesh(), &screenMesh->mesh());

  // The material's picture and the picture asset hold the same pixels, each its own.
  ASSERT_NE(screen->mainTexture, nullptr);
  ASSERT_NE(screen->mainTexture.get(), picture.get());
  ASSERT_TRUE(std::ranges::equal(screen->mainTexture->Pixels(), picture->Pixels()));
  // Taken before the write below, to compare with both the picture asset and the next engine's
  // material.
  const Rgba8 was = picture->GetPixel32(0, 0);
  screen->mainTexture->SetPixel32(0, 0, Rgba8{1, 2, 3, 4});
  EXPECT_EQ(picture->GetPixel32(0, 0), was);

  // Another engine's material of the same file starts from the file's pixels.
  RestartEngine();
  // The earlier reference belongs to the engine that was shut down, so the service is fetched
  // again and given its folder again.
  auto& again = engine().Service<TemplateLibrary>();
  again.SetContentDir(content.path());
  auto fresh = std::dynamic_pointer_cast<Material>(
      again.GetAsset("Material", "models/phone.glb#Screen", &error));
  ASSERT_NE(fresh, nullptr) << error;
  EXPECT_EQ(fresh->mainTexture->GetPixel32(0, 0), was);
  // The cache outlives the engine, so the restart costs no read.
  EXPECT_EQ(ContentModelFiles().Reads(), readsBefore + 1);
}

}  // namespace
}  // namespace gp::testing
