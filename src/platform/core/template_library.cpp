#include "platform/engine.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/content_location.h"
#include "platform/files.h"
#include "platform/io/float_range.h"

namespace gp {

namespace {
std::map<std::string, AssetRegistry::Factory, std::less<>>& AssetFactories() {
  static std::map<std::string, AssetRegistry::Factory, std::less<>> factories;
  return factories;
}

// Template and asset names are paths under the content folder: no way out of it.
bool IsSafeContentPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
    return false;
  for (const auto& part : std::filesystem::path(path)) {
    if (part == "..") return false;
  }
  return true;
}
// An object file of the content folder named without its extension: "<name>.board" (a
// prepared board in the compact form) when there is one, else "<name>.json".
std::filesystem::path ObjectFileOf(const std::filesystem::path& contentDir,
                                   const std::string& name) {
  std::error_code ignored;
  std::filesystem::path compact = contentDir / (name + ".board");
  if (std::filesystem::is_regular_file(compact, ignored)) return compact;
  return contentDir / (name + ".json");
}

// templates/<name>.json; a prepared board, "boards/<name>", may also be named by its
// file under boards/.
std::filesystem::path TemplateFile(const std::filesystem::path& contentDir,
                                   const std::string& name) {
  std::filesystem::path file = contentDir / "templates" / (name + ".json");
  std::error_code ignored;
  if (name.rfind("boards/", 0) == 0 && !std::filesystem::is_regular_file(file, ignored))
    file = ObjectFileOf(contentDir, name);
  return file;
}

bool ReadVec3(const nlohmann::json& doc, const char* key, Vec3& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array() || it->size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!(*it)[i].is_number()) return false;
    const double d = (*it)[i].get<double>();
    if (!RoundsToFiniteFloat(d)) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

// A variant file names another object file of the content folder ("variantOf": "boards/
// heart", read from boards/heart.board or boards/heart.json) and gives its root a name and pose of
// its own:
//   {"format": "gempaint-objects", "version": 1, "variantOf": "boards/heart",
//    "name": "Heart", "position": [0, 0, 0], "euler": [0, 0, 0], "scale": [8, 8, 8]}
// Variants do not chain: the base must be an object file.
ObjectFileResult LoadVariant(Engine& engine, const std::filesystem::path& contentDir,
                             const nlohmann::json& doc) {
  ObjectFileResult result;
  const auto base = doc.value("variantOf", nlohmann::json());
  if (!base.is_string() || !IsSafeContentPath(base.get<std::string>())) {
    result.error = "\"variantOf\" is not a path inside the content folder";
    return result;
  }
  Vec3 position(0), euler(0), scale(1);
  if (!ReadVec3(doc, "position", position) || !ReadVec3(doc, "euler", euler) ||
      !ReadVec3(doc, "scale", scale)) {
    result.error = "a variant's position, euler and scale are lists of 3 finite numbers";
    return result;
  }
  const auto name = doc.value("name", nlohmann::json());
  if (!name.is_null() && !name.is_string()) {
    result.error = "a variant's \"name\" is not a text";
    return result;
  }
  result = LoadObjectFile(engine, ObjectFileOf(contentDir, base.get<std::string>()), true);
  if (!result.Ok() || !result.root()) return result;
  GameObject& root = *result.root();
  if (name.is_string()) root.name = name.get<std::string>();
  root.transform().SetLocalPose(position, EulerToQuat(euler), scale);
  return result;
}

// A template file: an object file, or a variant of one.
ObjectFileResult LoadTemplateFile(Engine& engine, const std::filesystem::path& contentDir,
                                  const std::filesystem::path& path) {
  // A variant is JSON text; a compact file is always a whole object file.
  if (auto text = IsCompactObjectFileName(path) ? std::nullopt : ReadFileText(path);
      text && text->find("\"variantOf\"") != std::string::npos) {
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object() && doc.contains("variantOf")) {
      ObjectFileResult result = LoadVariant(engine, contentDir, doc);
      if (!result.Ok()) result.error = path.string() + ": " + result.error;
      return result;
    }
  }
  return LoadObjectFile(engine, path, true);
}

}  // namespace

bool AssetRegistry::AddFactory(std::string_view typeName, Factory factory) {
  AssetFactories()[std::string(typeName)] = factory;
  return true;
}

std::shared_ptr<Asset> AssetRegistry::Create(std::string_view typeName) {
  auto& factories = AssetFactories();
  auto it = factories.find(typeName);
  return it == factories.end() ? nullptr : it->second();
}

std::filesystem::path TemplateLibrary::DefaultContentDir() {
  return gp::DefaultContentDir();
}

TemplateLibrary::TemplateLibrary(Engine& engine)
    : engine_(engine),
      contentDir_(engine.config().contentDir.empty() ? DefaultContentDir()
                                                     : engine.config().contentDir) {}

GameObject* TemplateLibrary::Get(std::string_view name) {
  const std::string key(name);
  if (auto it = templates_.find(key); it != templates_.end()) {
    if (GameObject* root = it->second.Get()) return root;
  }
  if (!IsSafeContentPath(name)) {
    Log::Error("Template name \"" + key + "\" is not a path inside the content folder");
    return nullptr;
  }
  auto result = LoadTemplateFile(engine_, contentDir_, TemplateFile(contentDir_, key));
  if (!result.Ok() || !result.root()) {
    Log::Error("Cannot load template \"" + key + "\": " + result.error);
    return nullptr;
  }
  Register(key, *result.root());
  return result.root();
}

GameObject* TemplateLibrary::Loaded(std::string_view name) const {
  auto it = templates_.find(std::string(name));
  return it == templates_.end() ? nullptr : it->second.Get();
}

bool TemplateLibrary::CanLoad(std::string_view name) const {
  if (Loaded(name)) return true;
  if (!IsSafeContentPath(name)) return false;
  std::error_code ignored;
  return std::filesystem::is_regular_file(TemplateFile(contentDir_, std::string(name)), ignored);
}

void TemplateLibrary::Register(std::string name, GameObject& templateRoot) {
  names_[&templateRoot] = name;
  templates_[std::move(name)] = Ref<GameObject>(&templateRoot);
}

std::string TemplateLibrary::NameOf(const GameObject& templateRoot) const {
  auto it = names_.find(&templateRoot);
  return it == names_.end() ? std::string() : it->second;
}

std::shared_ptr<Asset> TemplateLibrary::GetAsset(std::string_view type, const std::string& path,
                                                 std::string* error, bool* unreadable) {
  if (unreadable) *unreadable = false;
  const std::string key = std::string(type) + ":" + path;
  if (auto it = assets_.find(key); it != assets_.end()) return it->second;
  if (auto it = unloadable_.find(key); it != unloadable_.end()) {
    if (error) *error = it->second;
    if (unreadable) *unreadable = true;
    return nullptr;
  }
  if (!IsSafeContentPath(path)) {
    if (error) *error = "asset file \"" + path + "\" is not a path inside the content folder";
    return nullptr;
  }
  auto asset = AssetRegistry::Create(type);
  if (!asset) {
    if (error) *error = "unknown asset type \"" + std::string(type) + "\"";
    return nullptr;
  }
  std::string why;
  if (!asset->LoadFile(contentDir_ / path, &why)) {
    const std::string message = "cannot load " + path + ": " + why;
    if (error) *error = message;
    // A missing file is a mistake of whoever names it; one that is there and is refused is
    // remembered so that every user of it hears the same answer without reading it again.
    std::error_code ignored;
    if (!std::filesystem::exists(contentDir_ / path.substr(0, path.find('#')), ignored))
      return nullptr;
    Log::Error(message);
    unloadable_[key] = message;
    if (unreadable) *unreadable = true;
    return nullptr;
  }
  asset->sourcePath = path;
  if (asset->name.empty()) asset->name = std::filesystem::path(path).stem().string();
  assets_[key] = asset;
  return asset;
}

void TemplateLibrary::ForEachAsset(const std::function<void(Asset&)>& visit) const {
  for (const auto& [key, asset] : assets_)
    visit(*asset);
}

}  // namespace gp
