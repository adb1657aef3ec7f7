#pragma once
// Saving and loading object trees (templates and scenes) as JSON, through the
// components' field lists.
//
// A file holds the trees with their components, the assets they use, and references:
// to objects and components inside the file by id, to other templates by name.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class Engine;
class GameObject;

struct ObjectFileResult {
  std::vector<GameObject*> roots;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
  GameObject* root() const { return roots.empty() ? nullptr : roots.front(); }
};

// The JSON text of these trees. References to objects outside them are written by
// template name when the target is a named template, else as null.
std::string SaveObjectTrees(Engine& engine, const std::vector<GameObject*>& roots);

// Reads trees as templates (held outside the scene), or as live objects of the scene.
// On any error nothing is created and the error names what was wrong.
ObjectFileResult LoadObjectTrees(Engine& engine, std::string_view json, bool asTemplates);

// Writes atomically: a failed write leaves an existing file untouched.
bool SaveObjectFile(Engine& engine, const std::filesystem::path& path,
                    const std::vector<GameObject*>& roots, std::string* error);
ObjectFileResult LoadObjectFile(Engine& engine, const std::filesystem::path& path,
                                bool asTemplates);

}  // namespace gp
