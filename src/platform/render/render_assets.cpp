/*
 * Fills, saves and shares the assets that renderers draw with. Materials and meshes are read from
 * a named part of a glTF model file, fetched through one shared loader; a sprite takes a whole
 * picture file. Fields lists what is stored of each type and serves loading as well as saving.
 * Built-in meshes come from a table of builders and are shared by name while someone holds them.
 */
#include <map>

#include "platform/render.h"
#include "platform/render/gltf_model.h"
#include "platform/render/gltf_model_cache.h"

namespace gp {

void Material::Fields(FieldVisitor& v) {
  Field(v, "shading", shading);
  Field(v, "color", color);
  Field(v, "mainTexture", mainTexture);
}

namespace {

// The model file of a part path, read or shared with earlier parts of it; null with the
// reason.
std::shared_ptr<const GltfModel> ReadModelOf(const std::filesystem::path& path, std::string& part,
                                             std::string* error) {
  std::filesystem::path file;
  if (!SplitModelPartPath(path, file, part)) {
    if (error) *error = "not a part of a model file (\"models/<name>.glb#<part>\")";
    return nullptr;
  }
  SharedGltfModel loaded = ContentModelFiles().Load(file);
  if (!loaded.Ok() && error) *error = loaded.error;
  return loaded.model;
}

// A picture of its own for one user of a shared model's picture.
std::shared_ptr<Texture> OwnCopyOf(const Texture& picture) {
  // The pixels are copied, so a user that changes or releases its own leaves the model's picture,
  // which others may share, as it was.
  auto copy = std::make_shared<Texture>(
      picture.Width(), picture.Height(),
      std::vector<std::uint8_t>(picture.Pixels().begin(), picture.Pixels().end()));
  copy->name = picture.name;
  return copy;
}

}  // namespace

// Every failure returns before the first member is written, so a material that could not be read
// keeps its former values.
bool Material::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::string part;
  auto model = ReadModelOf(path, part, error);
  if (!model) return false;
  const GltfMaterial* found = model->FindMaterial(part);
  if (!found) {
    if (error) *error = "the model has no material \"" + part + "\"";
    return false;
  }
  shading = ShadingModel::Lit;
  color = found->color;
  // A negative index means the material has no picture; the texture is then set to null, so one
  // from an earlier load does not linger.
  mainTexture = found->image >= 0
                    ? OwnCopyOf(*model->images[static_cast<std::size_t>(found->image)].texture)
                    : nullptr;
  name = part;
  return true;
}

void Sprite::Fields(FieldVisitor& v) {
  Field(v, "texture", texture);
  Field(v, "rect", rect);
  Field(v, "pivot", pivot);
  Field(v, "pixelsPerUnit", pixelsPerUnit);
}

bool Sprite::LoadFile(const std::filesystem::path& path, std::string* error) {
  auto picture = std::make_shared<Texture>();
  if (!picture->LoadFile(path, error)) return false;
  picture->name = path.stem().string();
  texture = std::move(picture);
  // A rect of zero size stands for the whole picture, as WorldSize reads it. Pivot and
  // pixelsPerUnit keep their values.
  rect = {0, 0, 0, 0};
  return true;
}

// A rect 200 by 100 at 100 pixels per unit gives 2 by 1. If either side is zero or less, both come
// from the texture. A pixelsPerUnit of zero or less gives a zero size instead of a division.
Vec2 Sprite::WorldSize() const {
  Vec2 pixels(rect->z, rect->w);
  if ((pixels.x <= 0 || pixels.y <= 0) && texture)
    pixels = Vec2(texture->Width(), texture->Height());
  return pixelsPerUnit > 0 ? pixels / pixelsPerUnit.value() : Vec2(0);
}

MeshAsset::MeshAsset(std::string builtinName) : builtin_(std::move(builtinName)) {
  Build();
}

const Mesh& MeshAsset::mesh() const {
  static const Mesh kEmpty;
  return mesh_ ? *mesh_ : kEmpty;
}

void MeshAsset::Build() {
  static const std::map<std::string, Mesh (*)()> kBuilders = {{"Cube", &Mesh::Cube},
                                                              {"Quad", &Mesh::Quad},
                                                              {"GemRound", &Mesh::GemRound},
                                                              {"GemSquare", &Mesh::GemSquare},
                                                              {"GemHeart", &Mesh::GemHeart}};
  // A name that is not in the table gives the cube, so mesh_ is set after every call.
  auto it = kBuilders.find(builtin_);
  mesh_ = std::make_shared<const Mesh>(it == kBuilders.end() ? Mesh::Cube() : it->second());
  if (name.empty()) name = builtin_;
}

bool MeshAsset::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::string part;
  auto model = ReadModelOf(path, part, error);
  if (!model) return false;
  const GltfMesh* found = model->FindMesh(part);
  if (!found) {
    if (error) *error = "the model has no mesh \"" + part + "\"";
    return false;
  }
  // The mesh no longer comes from the table, so its builder name must not be saved with it.
  builtin_.clear();
  mesh_ = std::make_shared<const Mesh>(found->mesh);
  name = part;
  NoteWatchedWrite();
  return true;
}

void MeshAsset::Fields(FieldVisitor& v) {
  Field(v, "builtin", builtin_);
  // Saving must stop here: after LoadFile builtin_ is empty, and building from it would put a cube
  // in place of the mesh read from the file.
  if (!v.IsLoading()) return;
  Build();
  NoteWatchedWrite();
}

std::shared_ptr<MeshAsset> BuiltinMesh(const std::string& name) {
  static std::map<std::string, std::weak_ptr<MeshAsset>> shared;
  // The map holds weak pointers: once the last user lets go, the lock fails and the next call
  // builds the mesh anew.
  if (auto existing = shared[name].lock()) return existing;
  auto mesh = std::make_shared<MeshAsset>(name);
  shared[name] = mesh;
  return mesh;
}

// These constants exist for their initialisers, which register the types at static initialisation.
[[maybe_unused]] static const bool gp_registered_material =
    AssetRegistry::Add<Material>("Material");
[[maybe_unused]] static const bool gp_registered_sprite = AssetRegistry::Add<Sprite>("Sprite");
[[maybe_unused]] static const bool gp_registered_mesh = AssetRegistry::Add<MeshAsset>("Mesh");

}  // namespace gp
