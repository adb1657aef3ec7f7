#pragma once
// Named templates and content assets, loaded on first use from the content folder and
// kept for the engine's whole life (scene loads do not touch them).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/asset.h"
#include "platform/engine.h"

namespace gp {

class TemplateLibrary final : public EngineService {
 public:
  explicit TemplateLibrary(Engine& engine);

  // The content folder: where "templates/<name>.json" and asset files live.
  const std::filesystem::path& contentDir() const { return contentDir_; }
  // The content folder of an engine configured without one: $GEMPAINT_CONTENT, else the
  // installed one beside the executable, else the source tree's (content_location.h).
  static std::filesystem::path DefaultContentDir();
  void SetContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }

  // The template of this name: registered, or loaded from templates/<name>.json (a
  // prepared board "boards/<name>" from boards/<name>.json when there is no such template).
  // nullptr with an error line when it cannot be had.
  GameObject* Get(std::string_view name);
  void Register(std::string name, GameObject& templateRoot);
  // The template of this name if it is registered or loaded already, else nullptr; never
  // loads.
  GameObject* Loaded(std::string_view name) const;
  // Whether Get(name) has a file to load (or a template already): a safe name whose file
  // exists. Whether the file holds a sound template is found by loading it.
  bool CanLoad(std::string_view name) const;
  // The name of a registered or loaded template root, or "".
  std::string NameOf(const GameObject& templateRoot) const;

  // A content asset by its path under the content folder, shared by all users. nullptr with
  // the reason in *error when it cannot be had; *unreadable then tells whether its file was
  // there to read and could not be loaded (a bad or hostile file, refused once and logged
  // once), rather than a bad name or type.
  std::shared_ptr<Asset> GetAsset(std::string_view type, const std::string& path,
                                  std::string* error, bool* unreadable = nullptr);
  // Every asset loaded so far, in no particular order.
  void ForEachAsset(const std::function<void(Asset&)>& visit) const;

 private:
  Engine& engine_;
  std::filesystem::path contentDir_;
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::unordered_map<const GameObject*, std::string> names_;
  std::unordered_map<std::string, std::shared_ptr<Asset>> assets_;
  std::unordered_map<std::string, std::string> unloadable_;  // why, by asset key
};

}  // namespace gp
