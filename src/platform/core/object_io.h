#pragma once
// Saving and loading object trees (templates and scenes) as JSON, or in the compact form
// that prepared boards ship in, through the components' field lists.
//
// A file holds the trees with their components, the assets they use, and references:
// to objects and components inside the file by id, to other templates by name.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class Engine;
class GameObject;

// Bounds on the work of reading one object or board file from outside.
inline constexpr std::uintmax_t kMaxObjectFileBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxObjectFileNesting = 256;  // lists and objects inside each other
inline constexpr std::uint64_t kMaxObjectFilePixels = 4u * 1024u * 1024u;  // inline pictures
inline constexpr int kMaxLayer = 31;                                       // layers are 0 to 31

struct ObjectFileResult {
  std::vector<GameObject*> roots;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
  GameObject* root() const { return roots.empty() ? nullptr : roots.front(); }
};

// The JSON text of these trees. References to objects outside them are written by
// template name when the target is a named template, else as null. A number that is not
// finite throws std::domain_error naming the field (JSON cannot hold it).
std::string SaveObjectTrees(Engine& engine, const std::vector<GameObject*>& roots);

// The same trees in the compact form (platform/io/compact_objects.h): the document of
// SaveObjectTrees, binary and packed, for prepared boards ("NAME.board"). Throws as
// SaveObjectTrees does.
std::string SaveCompactObjectTrees(Engine& engine, const std::vector<GameObject*>& roots);

// Whether a file of this name is stored in the compact form: a ".board" file is, any other
// is JSON text.
bool IsCompactObjectFileName(const std::filesystem::path& path);

// Reads trees as templates (held outside the scene), or as live objects of the scene.
// On any error nothing is created (nor left among the engine's templates) and the error
// names what was wrong. Numbers must be finite and fit their fields, layers 0 to 31.
// The bytes are JSON text, or the compact form when they begin with its magic.
ObjectFileResult LoadObjectTrees(Engine& engine, std::string_view bytes, bool asTemplates);

// Writes atomically: a failed write leaves an existing file untouched. False with the
// error for a number that is not finite or a file that cannot be written. The form
// follows the name (IsCompactObjectFileName).
bool SaveObjectFile(Engine& engine, const std::filesystem::path& path,
                    const std::vector<GameObject*>& roots, std::string* error);
ObjectFileResult LoadObjectFile(Engine& engine, const std::filesystem::path& path,
                                bool asTemplates);

}  // namespace gp
