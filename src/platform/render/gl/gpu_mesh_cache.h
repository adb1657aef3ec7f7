#pragma once
// GPU copies of meshes, kept by mesh id and uploaded again when the version changes.
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_handles.h"

namespace gp::gl {

struct GpuMesh {
  VertexArray vertexArray;  // mesh inputs wired; instance inputs enabled
  Buffer vertices;
  Buffer indices;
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
  // Uploads made since the last call (for statistics).
  int TakeUploadCount() { return std::exchange(uploads_, 0); }

 private:
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  int uploads_ = 0;
};

}  // namespace gp::gl
