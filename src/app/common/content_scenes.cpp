/*
 * Reads the scene list from JSON and gives the engine one loader per entry, which runs later when
 * that scene is asked for. The loader takes one of two routes: straight into the scene, or through
 * templates that an adjust may change first. A separate helper describes the live scene's root
 * objects as text.
 */
#include "app/common/content_scenes.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/files.h"

namespace gp::app {

std::vector<SceneEntry> ReadBuildList(const std::filesystem::path& contentDir) {
  const auto path = contentDir / "scenes" / "build.json";
  auto text = ReadFileText(path);
  if (!text) {
    Log::Error("Cannot read the scene build list " + path.string());
    return {};
  }
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  std::vector<SceneEntry> entries;
  // Parsing is told not to throw, so malformed text arrives here as a discarded document.
  if (doc.is_discarded() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error("The scene build list " + path.string() + " has no \"scenes\" list");
    return {};
  }
  for (const auto& scene : doc["scenes"]) {
    // The object test comes first because value() throws on other JSON types. A missing key yields
    // null, which is no string. One bad entry empties the whole result, so callers get the full
    // list or nothing.
    if (!scene.is_object() || !scene.value("name", nlohmann::json()).is_string() ||
        !scene.value("file", nlohmann::json()).is_string()) {
      Log::Error("A scene of " + path.string() + " lacks its name or file");
      return {};
    }
    entries.push_back({scene["name"].get<std::string>(), scene["file"].get<std::string>()});
  }
  return entries;
}

int RegisterContentScenes(Engine& engine, SceneAdjust adjust) {
  auto& library = engine.Service<TemplateLibrary>();
  const auto entries = ReadBuildList(library.contentDir());
  for (const auto& entry : entries) {
    const auto path = library.contentDir() / entry.file;
    // The captures are copies because the loader runs after this function's locals are gone.
    engine.AddScene(entry.name, [path, adjust, name = entry.name](Engine& e) {
      auto result = LoadObjectFile(e, path, static_cast<bool>(adjust));
      if (!result.Ok()) {
        Log::Error("Cannot load scene: " + result.error);
        return;
      }
      if (!adjust) return;
      adjust(name, result.roots);
      // The adjusted templates are copied into the scene before they are released; releasing them
      // first would leave nothing to copy.
      e.InstantiateScene(result.roots);
      for (GameObject* root : result.roots)
        e.ReleaseTemplate(*root);
    });
  }
  return static_cast<int>(entries.size());
}

std::vector<std::string> DescribeScene(const Engine& engine) {
  std::vector<std::string> lines;
  for (GameObject* root : engine.RootObjects()) {
    std::string line = root->name + " [";
    bool first = true;
    for (const auto& c : root->Components()) {
      line += (first ? "" : ", ") + std::string(c->TypeName());
      first = false;
    }
    line += "], " + std::to_string(root->transform().childCount()) + " children";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace gp::app
