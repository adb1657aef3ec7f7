#include "platform/render/gltf_model.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cmath>
#include <fstream>
#include <system_error>

#include "platform/render/png.h"

namespace gp {
namespace {

struct Refusal {
  std::string message;
};

[[noreturn]] void Refuse(std::string message) {
  throw Refusal{std::move(message)};
}

// Embedded pictures are kept as their encoded bytes; ReadImages decodes them.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  image->image.assign(bytes, bytes + size);
  image->as_is = true;
  return true;
}

bool Finite(const std::vector<double>& values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The float elements of an accessor of `components` floats per element.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int components,
                              std::size_t maxCount, const std::string& what) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    Refuse(what + " names no accessor");
  const auto& accessor = model.accessors[static_cast<std::size_t>(index)];
  const int expectedType = components == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
  if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || accessor.type != expectedType ||
      accessor.sparse.isSparse)
    Refuse(what + " is not a list of float vectors");
  if (accessor.count > maxCount) Refuse(what + " has too many elements");
  if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
    Refuse(what + " has no buffer view");
  const auto& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
    Refuse(what + " has no buffer");
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t element = sizeof(float) * static_cast<std::size_t>(components);
  const std::size_t stride = view.byteStride == 0 ? element : view.byteStride;
  if (stride < element) Refuse(what + " has a stride smaller than its elements");
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  if (accessor.count > 0) {
    const std::size_t last = start + stride * (accessor.count - 1) + element;
    if (view.byteOffset > buffer.size() || last > view.byteOffset + view.byteLength ||
        last > buffer.size())
      Refuse(what + " reaches past its buffer");
  }
  std::vector<float> out(accessor.count * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < accessor.count; ++i) {
    std::memcpy(&out[i * static_cast<std::size_t>(components)], buffer.data() + start + i * stride,
                element);
  }
  for (float v : out) {
    if (!std::isfinite(v)) Refuse(what + " holds a number that is not finite");
  }
  return out;
}

std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int index,
                                       std::size_t maxCount, const std::string& what) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    Refuse(what + " has no index list");
  const auto& accessor = model.accessors[static_cast<std::size_t>(index)];
  std::size_t size = 0;
  switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      size = 1;
      break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      size = 2;
      break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      size = 4;
      break;
    default:
      Refuse(what + " has indices of an unknown type");
  }
  if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.sparse.isSparse)
    Refuse(what + " indices are not plain numbers");
  if (accessor.count > maxCount) Refuse(what + " has too many indices");
  if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
    Refuse(what + " indices have no buffer view");
  const auto& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
    Refuse(what + " indices have no buffer");
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t stride = view.byteStride == 0 ? size : view.byteStride;
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  if (accessor.count > 0) {
    const std::size_t last = start + stride * (accessor.count - 1) + size;
    if (last > view.byteOffset + view.byteLength || last > buffer.size())
      Refuse(what + " indices reach past their buffer");
  }
  std::vector<std::uint32_t> out(accessor.count);
  for (std::size_t i = 0; i < accessor.count; ++i) {
    const std::uint8_t* p = buffer.data() + start + i * stride;
    std::uint32_t v = 0;
    if (size == 1) {
      v = p[0];
    } else if (size == 2) {
      std::uint16_t s = 0;
      std::memcpy(&s, p, 2);
      v = s;
    } else {
      std::memcpy(&v, p, 4);
    }
    out[i] = v;
  }
  return out;
}

GltfMesh ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& source,
                  const GltfLimits& limits) {
  const std::string what = "mesh \"" + source.name + "\"";
  if (source.primitives.size() != 1) Refuse(what + " must have exactly one primitive");
  const auto& primitive = source.primitives.front();
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
    Refuse(what + " is not made of triangles");
  auto attribute = [&](const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  const auto positions =
      ReadFloats(model, attribute("POSITION"), 3, limits.maxVerticesPerMesh, what + " positions");
  const std::size_t count = positions.size() / 3;
  std::vector<float> normals;
  if (attribute("NORMAL") >= 0)
    normals = ReadFloats(model, attribute("NORMAL"), 3, count, what + " normals");
  std::vector<float> uvs;
  if (attribute("TEXCOORD_0") >= 0)
    uvs = ReadFloats(model, attribute("TEXCOORD_0"), 2, count, what + " texture coordinates");
  if ((!normals.empty() && normals.size() != count * 3) ||
      (!uvs.empty() && uvs.size() != count * 2))
    Refuse(what + " has attributes of different lengths");
  auto indices = ReadIndices(model, primitive.indices, limits.maxIndicesPerMesh, what);
  if (indices.size() % 3 != 0) Refuse(what + " has an index count that is not a multiple of 3");
  for (std::uint32_t i : indices) {
    if (i >= count) Refuse(what + " has an index past its vertices");
  }

  std::vector<Vec3> p(count), n(count, Vec3(0, 1, 0));
  std::vector<Vec2> t(count, Vec2(0));
  for (std::size_t i = 0; i < count; ++i) {
    p[i] = Vec3(positions[3 * i], positions[3 * i + 1], -positions[3 * i + 2]);
    if (!normals.empty()) n[i] = Vec3(normals[3 * i], normals[3 * i + 1], -normals[3 * i + 2]);
    if (!uvs.empty()) t[i] = Vec2(uvs[2 * i], 1.0f - uvs[2 * i + 1]);
  }
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    std::swap(indices[i + 1], indices[i + 2]);
  GltfMesh mesh;
  mesh.name = source.name;
  mesh.mesh.Set(std::move(p), std::move(n), std::move(t), std::move(indices));
  mesh.material = primitive.material;
  if (mesh.material >= static_cast<int>(model.materials.size()))
    Refuse(what + " names no material");
  return mesh;
}

void ReadImages(const tinygltf::Model& source, GltfModel& out) {
  for (const auto& image : source.images) {
    const std::string what = "picture \"" + image.name + "\"";
    std::vector<std::uint8_t> encoded;
    if (image.bufferView >= 0) {
      if (image.bufferView >= static_cast<int>(source.bufferViews.size()))
        Refuse(what + " has no buffer view");
      const auto& view = source.bufferViews[static_cast<std::size_t>(image.bufferView)];
      if (view.buffer < 0 || view.buffer >= static_cast<int>(source.buffers.size()))
        Refuse(what + " has no buffer");
      const auto& buffer = source.buffers[static_cast<std::size_t>(view.buffer)].data;
      if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        Refuse(what + " reaches past its buffer");
      encoded.assign(
          buffer.begin() + static_cast<std::ptrdiff_t>(view.byteOffset),
          buffer.begin() + static_cast<std::ptrdiff_t>(view.byteOffset + view.byteLength));
    } else {
      encoded = image.image;
    }
    if (image.mimeType != "image/png") Refuse(what + " is not a PNG picture");
    PngDecodeResult decoded = DecodePng(encoded);
    if (!decoded.Ok()) Refuse(what + ": " + decoded.error);
    decoded.texture->name = image.name;
    out.images.push_back({image.name, decoded.texture});
  }
}

void ReadMaterials(const tinygltf::Model& source, GltfModel& out) {
  for (const auto& material : source.materials) {
    const auto& factor = material.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() != 4 || !Finite(factor))
      Refuse("material \"" + material.name + "\" has a colour that is not four numbers");
    GltfMaterial m;
    m.name = material.name;
    m.color = Color{static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                    static_cast<float>(factor[2]), static_cast<float>(factor[3])};
    const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
    if (texture >= 0) {
      if (texture >= static_cast<int>(source.textures.size()))
        Refuse("material \"" + material.name + "\" names no texture");
      m.image = source.textures[static_cast<std::size_t>(texture)].source;
      if (m.image < 0 || m.image >= static_cast<int>(out.images.size()))
        Refuse("material \"" + material.name + "\" names no picture");
    }
    out.materials.push_back(std::move(m));
  }
}

void ReadNodes(const tinygltf::Model& source, GltfModel& out, const GltfLimits& limits) {
  if (source.nodes.size() > limits.maxNodes) Refuse("the model has too many nodes");
  out.nodes.resize(source.nodes.size());
  for (std::size_t i = 0; i < source.nodes.size(); ++i) {
    const auto& node = source.nodes[i];
    GltfNode& n = out.nodes[i];
    n.name = node.name;
    n.mesh = node.mesh;
    if (n.mesh >= static_cast<int>(out.meshes.size()))
      Refuse("node \"" + node.name + "\" names no mesh");
    if (!node.matrix.empty()) Refuse("node \"" + node.name + "\" has a matrix instead of a pose");
    if (!Finite(node.translation) || !Finite(node.rotation) || !Finite(node.scale))
      Refuse("node \"" + node.name + "\" has a pose that is not finite");
    if (node.translation.size() == 3)
      n.position =
          Vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
               -static_cast<float>(node.translation[2]));
    if (node.rotation.size() == 4)
      n.rotation =
          Quat(static_cast<float>(node.rotation[3]), -static_cast<float>(node.rotation[0]),
               -static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
    if (node.scale.size() == 3)
      n.scale = Vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                     static_cast<float>(node.scale[2]));
    for (int child : node.children) {
      if (child < 0 || child >= static_cast<int>(source.nodes.size()) ||
          out.nodes[static_cast<std::size_t>(child)].parent != -1 || child == static_cast<int>(i))
        Refuse("node \"" + node.name + "\" has a child that is not a node of its own");
      out.nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(i);
    }
  }
  // Parents form trees: every walk up ends at a root within the depth limit.
  for (std::size_t i = 0; i < out.nodes.size(); ++i) {
    std::size_t depth = 0;
    for (int p = out.nodes[i].parent; p >= 0; p = out.nodes[static_cast<std::size_t>(p)].parent) {
      if (++depth > limits.maxNodeDepth) Refuse("the model's nodes nest too deep or in a loop");
    }
  }
}

template <class T>
const T* FindNamed(const std::vector<T>& items, std::string_view name) {
  for (const T& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

}  // namespace

const GltfMesh* GltfModel::FindMesh(std::string_view name) const {
  return FindNamed(meshes, name);
}
const GltfMaterial* GltfModel::FindMaterial(std::string_view name) const {
  return FindNamed(materials, name);
}
const GltfImage* GltfModel::FindImage(std::string_view name) const {
  return FindNamed(images, name);
}

GltfLoadResult ReadGltfBinary(const std::vector<std::uint8_t>& bytes, GltfLimits limits) {
  GltfLoadResult result;
  if (bytes.size() > kMaxGltfFileBytes) {
    result.error = "the model file is larger than the limit";
    return result;
  }
  tinygltf::TinyGLTF reader;
  reader.SetImageLoader(&KeepImageBytes, nullptr);
  tinygltf::Model source;
  std::string error, warning;
  if (!reader.LoadBinaryFromMemory(&source, &error, &warning, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()), "")) {
    result.error = "not a glTF binary: " + (error.empty() ? std::string("unreadable") : error);
    return result;
  }
  auto model = std::make_shared<GltfModel>();
  try {
    ReadImages(source, *model);
    ReadMaterials(source, *model);
    for (const auto& mesh : source.meshes)
      model->meshes.push_back(ReadMesh(source, mesh, limits));
    ReadNodes(source, *model, limits);
  } catch (const Refusal& refusal) {
    result.error = refusal.message;
    return result;
  } catch (const std::exception& e) {
    result.error = e.what();
    return result;
  }
  result.model = std::move(model);
  return result;
}

GltfLoadResult LoadGltfFile(const std::filesystem::path& path, GltfLimits limits) {
  GltfLoadResult result;
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    result.error = path.string() + " is not a regular file";
    return result;
  }
  const auto size = std::filesystem::file_size(path, code);
  if (code || size > kMaxGltfFileBytes) {
    result.error = path.string() + " is larger than the limit for model files";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    result.error = "cannot read " + path.string();
    return result;
  }
  result = ReadGltfBinary(bytes, limits);
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

bool SplitModelPartPath(const std::filesystem::path& path, std::filesystem::path& file,
                        std::string& part) {
  const std::string text = path.string();
  const auto hash = text.rfind('#');
  if (hash == std::string::npos || hash + 1 == text.size()) return false;
  file = text.substr(0, hash);
  if (file.extension() != ".glb") return false;
  part = text.substr(hash + 1);
  return true;
}

}  // namespace gp
