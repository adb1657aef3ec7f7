#pragma once
// glTF binary files for the model reader's tests, made in memory: a container of any JSON
// text and binary chunk, one triangle, and hostile models that a reader must refuse
// cheaply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gp::testing {

// A glb of this JSON text and binary chunk (an empty one is left out), padded as glTF asks.
std::vector<std::uint8_t> Glb(std::string json, std::vector<std::uint8_t> bin);

// One triangle: three positions (36 bytes) and three indices (12 bytes).
std::vector<std::uint8_t> TriangleBin(std::uint32_t lastIndex, float x = 1);

// The JSON of one triangle node over TriangleBin. Each part is text added to one place:
// `node` to the node, `positionAccessor` and `indexAccessor` to the two accessors,
// `positionView` to the positions' buffer view, `views` after the two buffer views (each
// with its leading comma), `top` to the outer object.
struct TriangleParts {
  std::string node = {};
  std::string positionAccessor = {};
  std::string indexAccessor = {};
  std::string positionView = {};
  std::string views = {};
  std::string top = {};
};
std::string TriangleJson(const TriangleParts& parts = {});

// The triangle whose position accessor starts `stride` x (count - 1) bytes before its
// buffer: its byteOffset is that much short of 2^64, so that added to the view's offset it
// wraps, and so does the end of its last element. `stride` is 12 to 252.
std::vector<std::uint8_t> OffsetWrapModel(std::size_t count, std::size_t stride);

// `count` one-colour pictures of side x side pixels embedded in one model: each holds its
// pixels' bytes compressed about a thousand times.
std::vector<std::uint8_t> ManyPicturesModel(int count, int side);

// A model of nothing but `count` empty nodes, three bytes each.
std::vector<std::uint8_t> ManyNodesModel(std::size_t count);

}  // namespace gp::testing
