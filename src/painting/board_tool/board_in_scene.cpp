#include "painting/board_tool/board_in_scene.h"

#include <stdexcept>

#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/board_commands.h"
#include "platform/physics.h"

namespace gp::board {
namespace {

// Where the board is built: far from anything of the game's scene, so that each cube's
// ray meets the board's own picture surface first. The stored board sits at the origin.
const Vec3 kBuildPlace(0, -100000, 0);

// The builder writes a few lines for every cube; the game's own log keeps them out of
// its echo while a board is prepared, and its colliders unsynced (nothing moves).
class QuietBuild {
 public:
  QuietBuild() : echo_(Log::echo()), sync_(Physics::autoSyncTransforms()) {
    Log::SetEcho(false);
    Physics::SetAutoSyncTransforms(false);
  }
  ~QuietBuild() {
    Physics::SetAutoSyncTransforms(sync_);
    Log::SetEcho(echo_);
  }
  QuietBuild(const QuietBuild&) = delete;
  QuietBuild& operator=(const QuietBuild&) = delete;

 private:
  bool echo_;
  bool sync_;
};

BoardText BuildAndStore(Engine& engine, const BoardContent& content,
                        std::shared_ptr<Texture> picture, const std::string& name) {
  BoardOptions options;
  options.name = name;
  options.position = kBuildPlace;
  picture->name = name;
  GameController& controller = CreateBuilderGameState(engine, content);
  ImageManager& board = BuildBoard(engine, content, std::move(picture), options, controller);
  RunBuilderPasses(board, false);
  // Stored with every marker hidden: at play start only the selected group is marked.
  board.TurnOffImageComp();
  BoardText result;
  const std::vector<std::string> problems = CheckPreparedBoard(board);
  if (problems.empty()) {
    board.Controller.Reset();
    board.transform().SetPosition(Vec3(0));
    try {
      result.json = SaveObjectTrees(engine, {&board.gameObject()});
    } catch (const std::exception& e) {
      result.error = e.what();
    }
  } else {
    result.error = "the board could not be prepared: " + problems[0];
  }
  engine.Destroy(board.gameObject());
  engine.Destroy(controller.gameObject());
  return result;
}

}  // namespace

BoardText PrepareBoardText(Engine& engine, std::shared_ptr<Texture> picture,
                           const std::string& name) {
  if (!picture || picture->Empty() || picture->Width() > kMaxPictureSide ||
      picture->Height() > kMaxPictureSide)
    return {"", "the picture does not fit a board"};
  EditScope editing(engine);
  QuietBuild quiet;
  BoardContent content;
  std::string why;
  if (!LoadBoardContent(engine, content, &why)) return {"", why};
  return BuildAndStore(engine, content, std::move(picture), name);
}

}  // namespace gp::board
