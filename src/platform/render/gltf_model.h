#pragma once
// Models in glTF 2.0 binary files (.glb): their meshes, materials, embedded pictures and
// node poses, in the engine's space.
//
// glTF is right-handed with Y up; the engine is left-handed with Y up. Reading mirrors Z
// (positions, normals, translations, rotations) and reverses the triangles' winding, so a
// model faces the same way in both. Texture coordinates are flipped to the engine's
// bottom-up rows.
//
// A model file is outside input: the reader takes regular files up to kMaxGltfFileBytes,
// checks the container's layout and the JSON chunk's caps before the JSON is parsed,
// caps the counts of nodes, vertices and indices, checks every index and number, and every
// offset, length, stride and count against its buffer without overflow, and decodes
// embedded PNG pictures with the engine's PNG layer within a budget of pixels for the whole
// model, checked from each picture's header first. It reads nothing but the file: a
// buffer or picture named by a path is refused. A file that breaks any rule is refused
// whole with a reason, at a cost of a small multiple of its size.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture.h"

namespace gp {

inline constexpr std::uintmax_t kMaxGltfFileBytes = 64u * 1024u * 1024u;

struct GltfLimits {
  std::size_t maxNodes = 4096;
  std::size_t maxNodeDepth = 64;
  std::size_t maxVerticesPerMesh = 1u << 20;
  std::size_t maxIndicesPerMesh = 3u << 20;
  // All meshes together: meshes may share accessors, so these bound what a model reads
  // whatever its file holds.
  std::size_t maxVerticesPerModel = 1u << 20;
  std::size_t maxIndicesPerModel = 3u << 20;
  // Decoded pixels of all pictures together, checked from each picture's header before it
  // is decoded; each picture also keeps the PNG layer's own limits.
  std::uint64_t maxPicturePixels = 4u << 20;
  // The JSON chunk, checked by one pass over its text before it is parsed (parsing costs
  // many times the text's size): its bytes, its values and names, its objects and arrays,
  // their nesting, and the length of every top-level list (nodes also within maxNodes; one
  // buffer at most, the file's binary chunk).
  std::size_t maxJsonBytes = 2u << 20;
  std::size_t maxJsonValues = 1u << 17;
  std::size_t maxJsonContainers = 1u << 15;
  std::size_t maxJsonDepth = 32;
  std::size_t maxListLength = 4096;
};

struct GltfNode {
  std::string name;
  int parent = -1;  // index into nodes, -1 for a root
  int mesh = -1;    // index into meshes, or -1
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

struct GltfMesh {
  std::string name;
  Mesh mesh;
  int material = -1;  // index into materials, or -1
};

struct GltfMaterial {
  std::string name;
  Color color = Color::White();
  int image = -1;  // index into images, or -1
};

struct GltfImage {
  std::string name;
  std::shared_ptr<Texture> texture;
};

struct GltfModel {
  std::vector<GltfNode> nodes;
  std::vector<GltfMesh> meshes;
  std::vector<GltfMaterial> materials;
  std::vector<GltfImage> images;

  const GltfMesh* FindMesh(std::string_view name) const;
  const GltfMaterial* FindMaterial(std::string_view name) const;
  const GltfImage* FindImage(std::string_view name) const;
};

struct GltfLoadResult {
  std::shared_ptr<GltfModel> model;
  std::string error;  // empty on success
  bool Ok() const { return model != nullptr; }
};

GltfLoadResult ReadGltfBinary(const std::vector<std::uint8_t>& bytes, GltfLimits limits = {});
GltfLoadResult LoadGltfFile(const std::filesystem::path& path, GltfLimits limits = {});

// Content paths that name one part of a model file: "models/phone.glb#PhoneBody". Splits
// them into the file and the part's name; false for any other path.
bool SplitModelPartPath(const std::filesystem::path& path, std::filesystem::path& file,
                        std::string& part);

}  // namespace gp
