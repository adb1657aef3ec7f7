#include "platform/engine.h"

#include <cstdlib>
#include <map>

namespace gp {

namespace {
std::map<std::string, AssetRegistry::Factory, std::less<>>& AssetFactories() {
  static std::map<std::string, AssetRegistry::Factory, std::less<>> factories;
  return factories;
}

std::filesystem::path DefaultContentDir() {
  if (const char* dir = std::getenv("GEMPAINT_CONTENT"); dir && *dir) return dir;
#ifdef GEMPAINT_CONTENT_DIR
  return GEMPAINT_CONTENT_DIR;
#else
  return "content";
#endif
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
// templates/<name>.json; a prepared board, "boards/<name>", may also be named by its
// file under boards/.
std::filesystem::path TemplateFile(const std::filesystem::path& contentDir,
                                   const std::string& name) {
  std::filesystem::path file = contentDir / "templates" / (name + ".json");
  std::error_code ignored;
  if (name.rfind("boards/", 0) == 0 && !std::filesystem::is_regular_file(file, ignored))
    file = contentDir / (name + ".json");
  return file;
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
  auto result = LoadObjectFile(engine_, TemplateFile(contentDir_, key), true);
  if (!result.Ok() || !result.root()) {
    Log::Error("Cannot load template \"" + key + "\": " + result.error);
    return nullptr;
  }
  Register(key, *result.root());
  return result.root();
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
                                                 std::string* error) {
  const std::string key = std::string(type) + ":" + path;
  if (auto it = assets_.find(key); it != assets_.end()) return it->second;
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
    if (error) *error = "cannot load " + path + ": " + why;
    return nullptr;
  }
  asset->sourcePath = path;
  if (asset->name.empty()) asset->name = std::filesystem::path(path).stem().string();
  assets_[key] = asset;
  return asset;
}

}  // namespace gp
