#pragma once
// GPU copies of meshes, kept by mesh id. A copy whose mesh has a newer version takes
// just the runs rewritten since (glBufferSubData) when the mesh remembers them all, and
// is uploaded whole otherwise.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_handles.h"

namespace gp::gl {

struct GpuMesh {
  VertexArray vertexArray;  // mesh inputs wired; instance inputs enabled
  Buffer vertices;
  Buffer indices;
  GLsizei vertexCount = 0;
  GLsizei indexCount = 0;
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
};

class GpuMeshCache {
 public:
  // The GPU copy of `mesh`, made or refreshed as needed, marked used in `frame`.
  // Leaves the mesh's vertex array bound.
  const GpuMesh& Use(const Mesh& mesh, std::uint64_t frame);
  // Drops copies not used since `frame`.
  void DropUnusedSince(std::uint64_t frame);
  void Clear() { meshes_.clear(); }
  std::size_t Size() const { return meshes_.size(); }
  // Meshes uploaded (whole or in part) since the last call (for statistics).
  int TakeUploadCount() { return std::exchange(uploads_, 0); }
  // Bytes of vertices and indices uploaded since the last call.
  std::size_t TakeUploadedBytes() { return std::exchange(bytes_, 0); }

 private:
  struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
  };
  void Upload(GpuMesh& gpu, const Mesh& mesh);
  void UploadRewrites(GpuMesh& gpu, const Mesh& mesh, std::span<const Mesh::Rewrite> rewrites);
  void Interleave(const Mesh& mesh, std::size_t first, std::size_t count);

  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  std::vector<Vertex> staging_;
  int uploads_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace gp::gl
