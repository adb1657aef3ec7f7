// Model files: any bytes give a model or an error text. A model that is accepted holds only
// what the game may use without checking again: every index names an existing item, the
// parents form trees, and every number is finite.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fuzz_engine.h"
#include "platform/render/gltf_model.h"

namespace {

bool Finite(float v) {
  return std::isfinite(v);
}
bool Finite(gp::Vec2 v) {
  return Finite(v.x) && Finite(v.y);
}
bool Finite(gp::Vec3 v) {
  return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(gp::Quat q) {
  return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z);
}
bool Finite(const gp::Color& c) {
  return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a);
}

bool Within(int index, std::size_t count) {
  return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < count);
}

void CheckMesh(const gp::GltfMesh& m, const gp::GltfModel& model) {
  const gp::Mesh& mesh = m.mesh;
  const std::size_t vertices = mesh.Positions().size();
  if (!Within(m.material, model.materials.size())) std::abort();
  if (mesh.Normals().size() != vertices || mesh.Uvs().size() != vertices) std::abort();
  if (mesh.Indices().size() % 3 != 0) std::abort();
  for (std::uint32_t i : mesh.Indices()) {
    if (i >= vertices) std::abort();
  }
  for (std::size_t i = 0; i < vertices; ++i) {
    if (!Finite(mesh.Positions()[i]) || !Finite(mesh.Normals()[i]) || !Finite(mesh.Uvs()[i]))
      std::abort();
  }
}

void CheckNodes(const gp::GltfModel& model) {
  const std::size_t count = model.nodes.size();
  for (const gp::GltfNode& node : model.nodes) {
    if (!Within(node.parent, count) || !Within(node.mesh, model.meshes.size())) std::abort();
    if (!Finite(node.position) || !Finite(node.rotation) || !Finite(node.scale)) std::abort();
    // A walk up from any node reaches a root in fewer steps than there are nodes.
    std::size_t steps = 0;
    for (int p = node.parent; p >= 0; p = model.nodes[static_cast<std::size_t>(p)].parent) {
      if (++steps >= count) std::abort();
    }
  }
}

void CheckModel(const gp::GltfModel& model) {
  for (const gp::GltfImage& image : model.images) {
    const auto& texture = image.texture;
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() != static_cast<std::size_t>(texture->Width()) *
                                        static_cast<std::size_t>(texture->Height()) * 4)
      std::abort();
  }
  for (const gp::GltfMaterial& material : model.materials) {
    if (!Within(material.image, model.images.size()) || !Finite(material.color)) std::abort();
  }
  for (const gp::GltfMesh& mesh : model.meshes)
    CheckMesh(mesh, model);
  CheckNodes(model);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const gp::GltfLoadResult result =
      gp::ReadGltfBinary(std::vector<std::uint8_t>(data, data + size));
  if (result.Ok() == !result.error.empty()) std::abort();
  if (result.Ok()) CheckModel(*result.model);
  return 0;
}
