/*
 * Locates and loads the main scene and searches object trees depth first, so tests can reach scene
 * objects by name.
 */
#include "support/main_scene.h"

namespace gp::testing {

std::filesystem::path MainScenePath() {
  return std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content" / "scenes" / "main.json";
}

::testing::AssertionResult LoadMainScene(Engine& engine) {
  // A load error becomes the assertion's message, so a failing test prints the reason.
  const ObjectFileResult loaded = LoadObjectFile(engine, MainScenePath(), false);
  if (!loaded.Ok()) return ::testing::AssertionFailure() << loaded.error;
  return ::testing::AssertionSuccess();
}

GameObject* FindUnder(GameObject& object, std::string_view name) {
  if (object.name == name) return &object;
  // A child's whole subtree is searched before its next sibling, so a deep match under the first
  // child wins over a shallow one under the second.
  for (int i = 0; i < object.transform().childCount(); ++i) {
    if (GameObject* found = FindUnder(object.transform().GetChild(i).gameObject(), name))
      return found;
  }
  return nullptr;
}

GameObject* FindInScene(Engine& engine, std::string_view name) {
  for (GameObject* root : engine.RootObjects()) {
    if (GameObject* found = FindUnder(*root, name)) return found;
  }
  return nullptr;
}

}  // namespace gp::testing
