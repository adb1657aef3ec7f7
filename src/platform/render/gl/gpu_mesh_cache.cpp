/*
 * Copies each drawn mesh into a vertex array with one vertex and one index buffer, found by mesh
 * id. Use() chooses the way by version: a new id is wired and uploaded whole, a changed mesh goes
 * through UploadRewrites() or Upload(), and an unchanged one is just bound. Both uploads pass
 * vertices through the shared staging_ and add to bytes_. Making, filling and dropping copies
 * needs their GL context current.
 */
#include "platform/render/gl/gpu_mesh_cache.h"

#include <cstddef>

#include "platform/render/gl/instance_layout.h"
#include "platform/render/gl/shading_programs.h"

namespace gp::gl {

// Fills staging_ from index 0 whatever `first` is, so callers must upload it before the next call
// overwrites it. Normals and uvs are read at the positions' indices and must reach as far.
void GpuMeshCache::Interleave(const Mesh& mesh, std::size_t first, std::size_t count) {
  staging_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3& p = mesh.Positions()[first + i];
    const Vec3& n = mesh.Normals()[first + i];
    const Vec2& t = mesh.Uvs()[first + i];
    staging_[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
  }
}

void GpuMeshCache::Upload(GpuMesh& gpu, const Mesh& mesh) {
  Interleave(mesh, 0, mesh.Positions().size());
  // The index buffer binding belongs to the bound vertex array, so this mesh's array has to be
  // bound first; otherwise another mesh's array would be rewired.
  glBindVertexArray(gpu.vertexArray.Get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
  const std::size_t vertexBytes = staging_.size() * sizeof(Vertex);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), staging_.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
  const std::size_t indexBytes = mesh.Indices().size() * sizeof(std::uint32_t);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.Indices().data(),
               GL_STATIC_DRAW);
  gpu.vertexCount = static_cast<GLsizei>(mesh.Positions().size());
  gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  gpu.version = mesh.Version();
  bytes_ += vertexBytes + indexBytes;
}

void GpuMeshCache::UploadRewrites(GpuMesh& gpu, const Mesh& mesh,
                                  std::span<const Mesh::Rewrite> rewrites) {
  glBindVertexArray(gpu.vertexArray.Get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
  for (const Mesh::Rewrite& run : rewrites) {
    if (run.indices) {
      const std::size_t bytes = run.count * sizeof(std::uint32_t);
      // Offsets and lengths are in bytes: a run of 3 indices from index 6 starts at byte 24 and is
      // 12 bytes long.
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLintptr>(run.first * sizeof(std::uint32_t)),
                      static_cast<GLsizeiptr>(bytes), mesh.Indices().data() + run.first);
      bytes_ += bytes;
    } else {
      // Later runs may have rewritten these vertices again: the mesh's current ones are
      // uploaded, which is what the copy must end up holding anyway.
      Interleave(mesh, run.first, run.count);
      const std::size_t bytes = staging_.size() * sizeof(Vertex);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(run.first * sizeof(Vertex)),
                      static_cast<GLsizeiptr>(bytes), staging_.data());
      bytes_ += bytes;
    }
  }
  gpu.version = mesh.Version();
}

namespace {

// Attribute pointers remember the buffer bound at this moment, and later uploads refill that same
// buffer, so a mesh is wired once, when its copy is made.
void WireVertexArray(GpuMesh& gpu, GLsizei stride, std::size_t normalOffset, std::size_t uvOffset) {
  glBindVertexArray(gpu.vertexArray.Get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
  glEnableVertexAttribArray(kPositionLocation);
  glVertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(kNormalLocation);
  glVertexAttribPointer(kNormalLocation, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(normalOffset));
  glEnableVertexAttribArray(kUvLocation);
  glVertexAttribPointer(kUvLocation, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(uvOffset));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
  // These inputs have no buffer yet: PointInstanceAttributes() must supply one before a draw.
  EnableInstanceAttributes();
}

}  // namespace

const GpuMesh& GpuMeshCache::Use(const Mesh& mesh, std::uint64_t frame) {
  auto [it, added] = meshes_.try_emplace(mesh.Id());
  GpuMesh& gpu = it->second;
  if (added) {
    gpu.vertexArray = MakeVertexArray();
    gpu.vertices = MakeBuffer();
    gpu.indices = MakeBuffer();
    WireVertexArray(gpu, static_cast<GLsizei>(sizeof(Vertex)), offsetof(Vertex, normal),
                    offsetof(Vertex, uv));
  }
  if (added) {
    Upload(gpu, mesh);
    ++uploads_;
  } else if (gpu.version != mesh.Version()) {
    const auto rewrites = mesh.RewritesSince(gpu.version);
    // glBufferSubData cannot resize a buffer, so runs are sent only when both counts are as last
    // uploaded; otherwise the buffers are allocated again.
    if (rewrites && static_cast<std::size_t>(gpu.vertexCount) == mesh.Positions().size() &&
        static_cast<std::size_t>(gpu.indexCount) == mesh.Indices().size()) {
      UploadRewrites(gpu, mesh, *rewrites);
    } else {
      Upload(gpu, mesh);
    }
    ++uploads_;
  } else {
    glBindVertexArray(gpu.vertexArray.Get());
  }
  gpu.lastUsed = frame;
  return gpu;
}

void GpuMeshCache::DropUnusedSince(std::uint64_t frame) {
  // With frame 10, a copy last used in 9 goes and one used in 10 stays. References that Use() gave
  // to a dropped copy end here.
  std::erase_if(meshes_, [frame](const auto& entry) { return entry.second.lastUsed < frame; });
}

}  // namespace gp::gl
