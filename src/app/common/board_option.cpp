/*
 * Turns the text of one board choice into a change made to a scene's templates before they go
 * live. A value is first sorted into file path or content name, and both the cheap check and the
 * real load follow that same split. Loading yields a template with an ImageManager, which the
 * returned adjust later hands to the level controllers when the scene is loaded. The adjust must
 * therefore be made before the scenes are registered with it.
 */
#include "app/common/board_option.h"

#include <memory>
#include <system_error>
#include <vector>

#include "app/common/board_view.h"
#include "flow/player_controller.h"
#include "painting/image_manager.h"
#include "platform/engine.h"

namespace gp::app {
namespace {

// The template of a board file, registered under its absolute path (no content name is
// one); nullptr with why not.
GameObject* LoadBoardFile(Engine& engine, const std::filesystem::path& file, std::string& error) {
  std::error_code ignored;
  // The normalised absolute path makes different spellings share one template: from /work,
  // "b.board" and "./x/../b.board" both give "/work/b.board".
  const std::string key = std::filesystem::absolute(file, ignored).lexically_normal().string();
  TemplateLibrary& library = engine.Service<TemplateLibrary>();
  if (GameObject* loaded = library.Loaded(key)) return loaded;
  ObjectFileResult result = LoadObjectFile(engine, file, true);
  if (!result.Ok()) {
    error = result.error;
    return nullptr;
  }
  // Templates that are refused are released here, since they were never registered and the caller
  // gets no pointer to them.
  if (result.roots.size() != 1) {
    error = file.string() + " holds " + std::to_string(result.roots.size()) +
            " root objects; a board file holds one";
    for (GameObject* root : result.roots)
      engine.ReleaseTemplate(*root);
    return nullptr;
  }
  library.Register(key, *result.root());
  return result.root();
}

}  // namespace

bool IsBoardPath(const std::string& value) {
  // The comparison is case-sensitive: "heart.board" is a path, while "phone/star" and "heart.JSON"
  // are looked up as names.
  const std::string extension = std::filesystem::path(value).extension().string();
  return extension == ".board" || extension == ".json";
}

std::string CheckBoardChoice(const std::filesystem::path& contentDir, const std::string& value) {
  // Tested first because FindBoard takes an empty name as a request for the first board.
  if (value.empty()) return "no board is named";
  if (IsBoardPath(value)) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(value, error))
      return "'" + value + "' is not a board file that is there";
    return "";
  }
  std::string error;
  return FindBoard(contentDir, value, &error).empty() ? error : "";
}

bool LoadBoardChoice(Engine& engine, const std::string& value, SceneAdjust& adjust,
                     std::string& error) {
  GameObject* board = IsBoardPath(value) ? LoadBoardFile(engine, value, error)
                                         : engine.Service<TemplateLibrary>().Get("boards/" + value);
  if (!board) {
    // LoadBoardFile has already given its reason; a failed library lookup leaves error empty and
    // gets this general line.
    if (error.empty()) error = "the board \"" + value + "\" cannot be loaded (see the log)";
    return false;
  }
  if (!board->GetComponent<ImageManager>()) {
    error = "\"" + value + "\" is no board (its root has no ImageManager)";
    return false;
  }
  Log::Info("The first level plays the board \"" + board->name + "\" (" + value + ")");
  // The flag is shared because each registered scene holds its own copy of the adjust; one use
  // must count for all copies.
  auto handed = std::make_shared<bool>(false);
  adjust = [handed, ref = Ref<GameObject>(board)](const std::string& scene,
                                                  const std::vector<GameObject*>& roots) {
    if (scene != "Main" || *handed) return;
    *handed = true;
    for (GameObject* root : roots) {
      std::vector<PlayerController*> levels;
      root->GetComponentsInChildren<PlayerController>(levels, true);
      for (PlayerController* level : levels)
        level->BoardInPlace = TemplateRef(ref);
    }
  };
  return true;
}

SceneAdjust BothAdjusts(SceneAdjust first, SceneAdjust second) {
  // Calling an empty std::function throws, so empty ones are dropped. Two empty ones give an empty
  // result, which RegisterContentScenes takes as no adjust.
  if (!first) return second;
  if (!second) return first;
  return [first, second](const std::string& scene, const std::vector<GameObject*>& roots) {
    first(scene, roots);
    second(scene, roots);
  };
}

}  // namespace gp::app
