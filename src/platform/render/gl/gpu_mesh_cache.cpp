#include "platform/render/gl/gpu_mesh_cache.h"

#include <cstddef>
#include <vector>

#include "platform/render/gl/instance_layout.h"
#include "platform/render/gl/shading_programs.h"

namespace gp::gl {
namespace {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

void Upload(GpuMesh& gpu, const Mesh& mesh) {
  std::vector<Vertex> vertices(mesh.Positions().size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& p = mesh.Positions()[i];
    const Vec3& n = mesh.Normals()[i];
    const Vec2& t = mesh.Uvs()[i];
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
  }
  glBindVertexArray(gpu.vertexArray.Get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  gpu.version = mesh.Version();
}

void WireVertexArray(GpuMesh& gpu) {
  glBindVertexArray(gpu.vertexArray.Get());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(kPositionLocation);
  glVertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormalLocation);
  glVertexAttribPointer(kNormalLocation, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(kUvLocation);
  glVertexAttribPointer(kUvLocation, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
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
    WireVertexArray(gpu);
  }
  if (added || gpu.version != mesh.Version()) {
    Upload(gpu, mesh);
    ++uploads_;
  } else {
    glBindVertexArray(gpu.vertexArray.Get());
  }
  gpu.lastUsed = frame;
  return gpu;
}

void GpuMeshCache::DropUnusedSince(std::uint64_t frame) {
  std::erase_if(meshes_, [frame](const auto& entry) { return entry.second.lastUsed < frame; });
}

}  // namespace gp::gl
