#pragma once
// The build list of the content's scenes (content/scenes/build.json), registered with
// an engine so that scenes load by index or by name.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace gp::app {

struct SceneEntry {
  std::string name;
  std::string file;  // under the content folder
};

// Reads the build list; empty with an error line when it cannot be read.
std::vector<SceneEntry> ReadBuildList(const std::filesystem::path& contentDir);

// Changes a scene's objects, loaded as templates, before they become live objects.
using SceneAdjust =
    std::function<void(const std::string& sceneName, const std::vector<GameObject*>& roots)>;

// Adds every scene of the build list to the engine; returns how many. With an adjust, each
// scene is loaded as templates, adjusted, then copied into the live scene.
int RegisterContentScenes(Engine& engine, SceneAdjust adjust = {});

// One line per root object of the live scene: "name [components]".
std::vector<std::string> DescribeScene(const Engine& engine);

}  // namespace gp::app
