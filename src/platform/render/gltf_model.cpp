/*
 * Reads a glb file into meshes, materials, pictures and nodes, or gives back an error text
 * instead. LoadGltfFile reads the file within its size limit and passes the bytes to
 * ReadGltfBinary, which checks the container, lets tinygltf parse it and then converts the result.
 * Pictures are read before materials and meshes before nodes, because the later ones check their
 * indices against the lists already filled. A helper that meets bad data throws a Refusal, which
 * ReadGltfBinary turns into the error. Positions, normals and poses are mirrored along z on the
 * way.
 */
#include "platform/render/gltf_model.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <span>
#include <system_error>

#include "platform/render/glb_file_checks.h"
#include "platform/render/png.h"

namespace gp {
namespace {

// Carries a refusal from any depth of the helpers up to ReadGltfBinary. It does not derive from
// std::exception, so it needs the catch clause of its own there.
struct Refusal {
  std::string message;
};

// Never returns, and the callers count on it: the statement after a check often indexes with the
// value just checked.
[[noreturn]] void Refuse(std::string message) {
  throw Refusal{std::move(message)};
}

// An item named in a refusal: `kind "name"`, the name cut short so that a long one does not
// make a long log line.
std::string Named(const char* kind, const std::string& name) {
  constexpr std::size_t kShown = 64;
  return std::string(kind) + " \"" + name.substr(0, kShown) +
         (name.size() > kShown ? "...\"" : "\"");
}

// Pictures are decoded by ReadImages. One in a data address arrives here decoded from
// Base64 and is kept as it is. For one in a buffer view this is called with the view's
// bytes before anything checked that the view lies inside its buffer, so those bytes are
// not touched: ReadImages takes them from the buffer after checking.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
  if (image->bufferView < 0 && bytes != nullptr && size > 0)
    image->image.assign(bytes, bytes + size);
  // as_is marks the bytes as still encoded. Returning true even when nothing was kept lets the
  // parse go on, and ReadImages gives the refusal later if there is one.
  image->as_is = true;
  return true;
}

// A model file is the whole model: buffers and pictures named by a path are not read.
bool AnyFileExists(const std::string&, void*) {
  return true;
}
std::string SamePath(const std::string& path, void*) {
  return path;
}
bool ReadNoFile(std::vector<unsigned char>*, std::string* error, const std::string&, void*) {
  if (error) *error = "the model names another file";
  return false;
}
bool WriteNoFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
  if (error) *error = "the model reader writes no files";
  return false;
}

// An empty list counts as finite. ReadNodes relies on that for pose parts a node leaves out, while
// ReadMaterials checks the size itself.
bool Finite(const std::vector<double>& values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

const std::vector<unsigned char>& BufferOf(const tinygltf::Model& model,
                                           const tinygltf::BufferView& view,
                                           const std::string& what) {
  if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
    Refuse(what + " has no buffer");
  const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  // The offset is compared first so that the subtraction cannot wrap. With a buffer of 100 bytes,
  // offset 90 and length 20, 20 is more than the 10 left and the view is refused.
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
    Refuse(what + " has a buffer view outside its buffer");
  return buffer;
}

// An attribute that a mesh lacks arrives here as -1, so this is also where a mesh without
// positions is refused.
const tinygltf::Accessor& AccessorAt(const tinygltf::Model& model, int index,
                                     const std::string& what) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size()))
    Refuse(what + " names no accessor");
  return model.accessors[static_cast<std::size_t>(index)];
}

// Where the accessor's elements of `element` bytes lie: the first one's bytes and the
// stride between them. Every offset, length, stride and count is checked against the
// view, and the view against its buffer, by comparisons of values within the buffer's size
// that cannot wrap.
struct Elements {
  const std::uint8_t* first = nullptr;
  std::size_t stride = 0;
};

// The pointer goes into the model's own buffer and is valid only while the model is. With a count
// of 0 it may stand at the very end of the view and must not be read.
Elements ElementsOf(const tinygltf::Model& model, const tinygltf::Accessor& accessor,
                    std::size_t element, const std::string& what) {
  if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
    Refuse(what + " has no buffer view");
  const auto& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  const auto& buffer = BufferOf(model, view, what);
  // A stride of 0 means that the elements are packed one after the other.
  const std::size_t stride = view.byteStride == 0 ? element : view.byteStride;
  if (stride < element) Refuse(what + " has a stride smaller than its elements");
  if (accessor.byteOffset > view.byteLength)
    Refuse(what + " starts past the end of its buffer view");
  const std::size_t room = view.byteLength - accessor.byteOffset;
  // The last element needs only its own size, not a full stride. With room 96, element 12 and
  // stride 16, (96 - 12) / 16 is 5, so 6 elements pass: the last starts at 80 and ends at 92.
  if (accessor.count > 0 && (room < element || accessor.count - 1 > (room - element) / stride))
    Refuse(what + " reaches past the end of its buffer view");
  return {buffer.data() + view.byteOffset + accessor.byteOffset, stride};
}

// The float elements of an accessor of `components` floats per element.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int components,
                              std::size_t maxCount, const std::string& what) {
  const auto& accessor = AccessorAt(model, index, what);
  // `components` must be 2 or 3, since anything but 2 is checked as a three-part vector. Sparse
  // accessors are refused because the loop below would miss the values they replace.
  const int expectedType = components == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
  if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || accessor.type != expectedType ||
      accessor.sparse.isSparse)
    Refuse(what + " is not a list of float vectors");
  // Comes before the vector is sized, so that a count claimed by the file cannot ask for more
  // memory than the caller allows.
  if (accessor.count > maxCount) Refuse(what + " has too many elements");
  const std::size_t element = sizeof(float) * static_cast<std::size_t>(components);
  const Elements at = ElementsOf(model, accessor, element, what);
  std::vector<float> out(accessor.count * static_cast<std::size_t>(components));
  // The copy goes element by element because the stride may step over other attributes, and by
  // memcpy because the source need not be aligned for floats.
  for (std::size_t i = 0; i < accessor.count; ++i)
    std::memcpy(&out[i * static_cast<std::size_t>(components)], at.first + i * at.stride, element);
  for (float v : out) {
    if (!std::isfinite(v)) Refuse(what + " holds a number that is not finite");
  }
  return out;
}

// 0 stands for a component type that cannot be an index; ReadIndices refuses it.
std::size_t IndexBytes(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return 4;
    default:
      return 0;
  }
}

// Widens indices of 1, 2 or 4 bytes to 32 bits. It does not compare them with the vertex count;
// ReadMesh does that once it has the list.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& model, int index,
                                       std::size_t maxCount, const std::string& what) {
  if (index < 0) Refuse(what + " has no index list");
  const auto& accessor = AccessorAt(model, index, what + " indices");
  const std::size_t size = IndexBytes(accessor.componentType);
  if (size == 0) Refuse(what + " has indices of an unknown type");
  if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.sparse.isSparse)
    Refuse(what + " indices are not plain numbers");
  if (accessor.count > maxCount) Refuse(what + " has too many indices");
  const Elements at = ElementsOf(model, accessor, size, what + " indices");
  std::vector<std::uint32_t> out(accessor.count);
  for (std::size_t i = 0; i < accessor.count; ++i) {
    const std::uint8_t* p = at.first + i * at.stride;
    if (size == 1) {
      out[i] = p[0];
    } else if (size == 2) {
      std::uint16_t s = 0;
      std::memcpy(&s, p, 2);
      out[i] = s;
    } else {
      std::memcpy(&out[i], p, 4);
    }
  }
  return out;
}

// What the meshes read so far hold together.
struct MeshTotals {
  std::size_t vertices = 0;
  std::size_t indices = 0;
};

// Adds a mesh's `count` to a model-wide total that stays within `limit`.
void Take(std::size_t& total, std::size_t count, std::size_t limit, const std::string& what,
          const char* noun) {
  // The total never exceeds the limit, so the subtraction cannot wrap, as total + count might.
  // With 90 taken of 100, a count of 20 is more than the 10 left and is refused.
  if (count > limit - total)
    Refuse(what + " brings the model past " + std::to_string(limit) + " " + noun);
  total += count;
}

// Checks and copies one mesh in the order budget, attributes, indices, conversion. The totals are
// charged even if a later check refuses the mesh, which does no harm because a refusal ends the
// whole read.
GltfMesh ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& source,
                  const GltfLimits& limits, MeshTotals& totals) {
  const std::string what = Named("mesh", source.name);
  if (source.primitives.size() != 1) Refuse(what + " must have exactly one primitive");
  const auto& primitive = source.primitives.front();
  // -1 is accepted as a mode that was not set; glTF's default is triangles.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
    Refuse(what + " is not made of triangles");
  auto attribute = [&](const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  // Charges the counts the accessors claim before any element is copied, so a mesh over the budget
  // is refused without memory being spent on it. A mesh without an index list is passed over here
  // and refused by ReadIndices.
  Take(totals.vertices, AccessorAt(model, attribute("POSITION"), what + " positions").count,
       limits.maxVerticesPerModel, what, "vertices");
  if (primitive.indices >= 0)
    Take(totals.indices, AccessorAt(model, primitive.indices, what + " indices").count,
         limits.maxIndicesPerModel, what, "indices");
  const auto positions =
      ReadFloats(model, attribute("POSITION"), 3, limits.maxVerticesPerMesh, what + " positions");
  const std::size_t count = positions.size() / 3;
  // An empty list stands for an attribute that is absent. The vertex count is the cap for the
  // others, so a longer list is refused in ReadFloats and a shorter one by the comparison below.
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
  // Every index must be below the vertex count before the mesh is built, so that no triangle
  // points outside the vertex lists.
  for (std::uint32_t i : indices) {
    if (i >= count) Refuse(what + " has an index past its vertices");
  }

  // Vertices without normals point straight up, and those without texture coordinates all use (0,
  // 0).
  std::vector<Vec3> p(count), n(count, Vec3(0, 1, 0));
  std::vector<Vec2> t(count, Vec2(0));
  for (std::size_t i = 0; i < count; ++i) {
    // Negating z changes the handedness of the space. Normals need the same mirroring as
    // positions, and ReadNodes has to apply the matching change to poses, or parts would end up in
    // the wrong place.
    p[i] = Vec3(positions[3 * i], positions[3 * i + 1], -positions[3 * i + 2]);
    if (!normals.empty()) n[i] = Vec3(normals[3 * i], normals[3 * i + 1], -normals[3 * i + 2]);
    // glTF counts v from the top of the picture; 1 - v counts it from the bottom, so 0 becomes 1
    // and 0.25 becomes 0.75.
    if (!uvs.empty()) t[i] = Vec2(uvs[2 * i], 1.0f - uvs[2 * i + 1]);
  }
  // Mirroring turns each triangle's winding round, so two corners are swapped to restore it: 0, 1,
  // 2 becomes 0, 2, 1. Without this the front faces would become back faces.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    std::swap(indices[i + 1], indices[i + 2]);
  GltfMesh mesh;
  mesh.name = source.name;
  mesh.mesh.Set(std::move(p), std::move(n), std::move(t), std::move(indices));
  mesh.material = primitive.material;
  // -1 means no material. The index is checked against the parsed model's list, whose order
  // ReadMaterials keeps.
  if (mesh.material < -1 || mesh.material >= static_cast<int>(model.materials.size()))
    Refuse(what + " names no material");
  return mesh;
}

// The pixels a PNG's header claims, or 0 without one (the decoder then refuses the picture).
std::uint64_t HeaderPixels(std::span<const std::uint8_t> png) {
  if (png.size() < 24 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return 0;
  auto big32 = [&png](std::size_t at) {
    return static_cast<std::uint64_t>(png[at]) << 24 |
           static_cast<std::uint64_t>(png[at + 1]) << 16 |
           static_cast<std::uint64_t>(png[at + 2]) << 8 | static_cast<std::uint64_t>(png[at + 3]);
  };
  return big32(16) * big32(20);
}

// Finds the encoded bytes in a buffer view or in what KeepImageBytes stored. The span borrows from
// `source`, which must outlive it.
std::span<const std::uint8_t> EncodedPicture(const tinygltf::Model& source,
                                             const tinygltf::Image& image,
                                             const std::string& what) {
  if (image.bufferView >= 0) {
    if (image.bufferView >= static_cast<int>(source.bufferViews.size()))
      Refuse(what + " has no buffer view");
    const auto& view = source.bufferViews[static_cast<std::size_t>(image.bufferView)];
    const auto& buffer = BufferOf(source, view, what);
    return std::span<const std::uint8_t>(buffer).subspan(view.byteOffset, view.byteLength);
  }
  // rfind from position 0 matches only at the start, so this tests for the prefix "data:".
  if (!image.uri.empty() && image.uri.rfind("data:", 0) != 0) Refuse(what + " names another file");
  return image.image;
}

// Decodes the pictures within the model's budget of pixels, each refused from its header
// before its pixels are decoded when it would take the model past the budget.
void ReadImages(const tinygltf::Model& source, GltfModel& out, const GltfLimits& limits) {
  std::uint64_t pixels = 0;  // never above the budget
  for (const auto& image : source.images) {
    const std::string what = Named("picture", image.name);
    const std::span<const std::uint8_t> encoded = EncodedPicture(source, image, what);
    if (image.mimeType != "image/png") Refuse(what + " is not a PNG picture");
    const std::uint64_t left = limits.maxPicturePixels - pixels;
    if (const std::uint64_t claimed = HeaderPixels(encoded); claimed > left)
      Refuse(what + " would bring the model's pictures to " +
             std::to_string(claimed > UINT64_MAX - pixels ? UINT64_MAX : pixels + claimed) +
             " pixels; the limit is " + std::to_string(limits.maxPicturePixels));
    PngLimits pictureLimits;
    // The decoder gets the smaller of its own default limit and what is left of the model's
    // budget.
    pictureLimits.max_pixels = std::min(pictureLimits.max_pixels, left);
    PngDecodeResult decoded = DecodePng(encoded, pictureLimits);
    if (!decoded.Ok()) Refuse(what + ": " + decoded.error);
    pixels += static_cast<std::uint64_t>(decoded.texture->Width()) *
              static_cast<std::uint64_t>(decoded.texture->Height());
    decoded.texture->name = image.name;
    // Pictures are added in the order of the source, so an image index of the file is also an
    // index into out.images. ReadMaterials depends on that.
    out.images.push_back({image.name, decoded.texture});
  }
}

// Must run after ReadImages, because the picture index is checked against out.images.
void ReadMaterials(const tinygltf::Model& source, GltfModel& out) {
  for (const auto& material : source.materials) {
    const auto& factor = material.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() != 4 || !Finite(factor))
      Refuse(Named("material", material.name) + " has a colour that is not four numbers");
    GltfMaterial m;
    m.name = material.name;
    m.color = Color{static_cast<float>(factor[0]), static_cast<float>(factor[1]),
                    static_cast<float>(factor[2]), static_cast<float>(factor[3])};
    const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
    // A material names a texture, and the texture names the picture, so both steps are checked. A
    // negative texture index means a plain colour and leaves m.image at its default.
    if (texture >= 0) {
      if (texture >= static_cast<int>(source.textures.size()))
        Refuse(Named("material", material.name) + " names no texture");
      m.image = source.textures[static_cast<std::size_t>(texture)].source;
      if (m.image < 0 || m.image >= static_cast<int>(out.images.size()))
        Refuse(Named("material", material.name) + " names no picture");
    }
    out.materials.push_back(std::move(m));
  }
}

void ReadNodes(const tinygltf::Model& source, GltfModel& out, const GltfLimits& limits) {
  if (source.nodes.size() > limits.maxNodes) Refuse("the model has too many nodes");
  // All nodes exist before the loop starts, because a node may name children that come later in
  // the list and sets their parent at once.
  out.nodes.resize(source.nodes.size());
  for (std::size_t i = 0; i < source.nodes.size(); ++i) {
    const auto& node = source.nodes[i];
    GltfNode& n = out.nodes[i];
    n.name = node.name;
    n.mesh = node.mesh;
    if (n.mesh < -1 || n.mesh >= static_cast<int>(out.meshes.size()))
      Refuse(Named("node", node.name) + " names no mesh");
    if (!node.matrix.empty()) Refuse(Named("node", node.name) + " has a matrix instead of a pose");
    if (!Finite(node.translation) || !Finite(node.rotation) || !Finite(node.scale))
      Refuse(Named("node", node.name) + " has a pose that is not finite");
    // A part of the pose that is not given with the right number of values keeps the node's
    // default.
    if (node.translation.size() == 3)
      n.position =
          Vec3(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
               -static_cast<float>(node.translation[2]));
    // glTF stores x, y, z, w, while Quat takes w first. Mirroring z reverses turns about x and y
    // and leaves those about z alone, so x and y change sign.
    if (node.rotation.size() == 4)
      n.rotation =
          Quat(static_cast<float>(node.rotation[3]), -static_cast<float>(node.rotation[0]),
               -static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
    // Scale acts along each axis separately, so the mirroring leaves it unchanged.
    if (node.scale.size() == 3)
      n.scale = Vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                     static_cast<float>(node.scale[2]));
    for (int child : node.children) {
      // A child whose parent is already set is claimed by two nodes, or listed twice by one, and
      // is refused. So each node has at most one parent.
      if (child < 0 || child >= static_cast<int>(source.nodes.size()) ||
          out.nodes[static_cast<std::size_t>(child)].parent != -1 || child == static_cast<int>(i))
        Refuse(Named("node", node.name) + " has a child that is not a node of its own");
      out.nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(i);
    }
  }
  // Parents form trees: every walk up ends at a root within the depth limit.
  for (std::size_t i = 0; i < out.nodes.size(); ++i) {
    std::size_t depth = 0;
    // A loop never reaches a root, so the step count passes the limit and ends the walk. Two nodes
    // that name each other as children pass the checks above and are caught here.
    for (int p = out.nodes[i].parent; p >= 0; p = out.nodes[static_cast<std::size_t>(p)].parent) {
      if (++depth > limits.maxNodeDepth) Refuse("the model's nodes nest too deep or in a loop");
    }
  }
}

// Gives the first item of that name, or null. The pointer goes into the vector and is invalid once
// the vector reallocates or is destroyed.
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
  // The layout and the JSON's caps first: parsing costs many times the file's size.
  const GlbChunks chunks = SplitGlbChunks(bytes);
  result.error = chunks.error.empty() ? CheckGltfJsonCaps(chunks.json, limits) : chunks.error;
  if (!result.error.empty()) return result;
  tinygltf::TinyGLTF reader;
  // Both hooks must be set before the load: the first keeps pictures encoded, the second keeps
  // tinygltf away from the disk.
  reader.SetImageLoader(&KeepImageBytes, nullptr);
  reader.SetFsCallbacks({&AnyFileExists, &SamePath, &ReadNoFile, &WriteNoFile, nullptr});
  tinygltf::Model source;
  std::string error, warning;
  // The cast to unsigned int loses nothing, since SplitGlbChunks only passes a size that equals a
  // 32-bit field in the header.
  if (!reader.LoadBinaryFromMemory(&source, &error, &warning, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()), "")) {
    result.error = "not a glTF binary: " + (error.empty() ? std::string("unreadable") : error);
    return result;
  }
  // The model is built apart and handed to the result only at the end, so a refusal halfway leaves
  // the error without a partly filled model.
  auto model = std::make_shared<GltfModel>();
  try {
    ReadImages(source, *model, limits);
    ReadMaterials(source, *model);
    MeshTotals totals;
    for (const auto& mesh : source.meshes)
      model->meshes.push_back(ReadMesh(source, mesh, limits, totals));
    ReadNodes(source, *model, limits);
  } catch (const Refusal& refusal) {
    result.error = refusal.message;
    // Other exceptions, such as a failed allocation, also become an error text instead of leaving
    // this function.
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
  // Rules out directories, pipes and devices, for which a size says nothing useful. It is also
  // false when the path does not exist.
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
  // The head first: a file whose JSON is over its cap is refused without reading the rest.
  std::array<std::uint8_t, kGlbHeadBytes> head{};
  // A file shorter than the head is read only as far as it goes. CheckGlbHead then says nothing,
  // and ReadGltfBinary refuses the file as too short.
  const auto headBytes = static_cast<std::size_t>(std::min<std::uintmax_t>(size, kGlbHeadBytes));
  if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(headBytes))) {
    result.error = "cannot read " + path.string();
    return result;
  }
  if (std::string why = CheckGlbHead(std::span(head).first(headBytes), size, limits);
      !why.empty()) {
    result.error = path.string() + ": " + why;
    return result;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // The stream already stands after the head, so those bytes are copied over and the read below
  // goes on from there.
  std::copy_n(head.begin(), headBytes, bytes.begin());
  if (!in.read(reinterpret_cast<char*>(bytes.data() + headBytes),
               static_cast<std::streamsize>(size - headBytes))) {
    result.error = "cannot read " + path.string();
    return result;
  }
  result = ReadGltfBinary(bytes, limits);
  if (!result.Ok()) result.error = path.string() + ": " + result.error;
  return result;
}

// Splits at the last '#': "ship.glb#hull" gives the file "ship.glb" and the part "hull". An empty
// part is refused, and the extension must be ".glb" in lower case. `file` may already be changed
// when this returns false, so callers should use the outputs only on true.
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
