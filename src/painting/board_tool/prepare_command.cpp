// gempaint-board prepare and make-templates.
#include <cmath>
#include <ostream>

#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/board_commands.h"
#include "painting/board_tool/tool_session.h"
#include "painting/validation_script.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gp::board {

// Checks run before costly work and saving comes last, so a failed check returns 1 without the
// output having been written. The request's seed goes both to the session's engine and to the
// picture reduction.
int Prepare(const PrepareRequest& request, const ToolSettings& settings, std::ostream& out,
            std::ostream& err) {
  ToolSession session(settings, request.seed);
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // along with 0 and negatives; isfinite then refuses infinity.
  if (!(request.cubeSize > 0) || !std::isfinite(request.cubeSize))
    return session.Fail(err, "the cube size must be a number above 0");

  PngDecodeResult picture = LoadBoardPicture(request.picture, request.reduction, request.seed);
  if (!picture.Ok())
    return session.Fail(err,
                        "cannot use picture " + request.picture.string() + ": " + picture.error);

  BoardContent content;
  std::string why;
  if (!LoadBoardContent(session.engine(), content, &why))
    return session.Fail(err, why + " (gempaint-board make-templates writes them)");

  BoardOptions options;
  // Without a given name the picture's file name minus its extension is used, so photos/cat.png
  // gives "cat". The texture takes the same name below.
  options.name = request.name.empty() ? request.picture.stem().string() : request.name;
  options.phoneCase = request.phoneCase;
  options.cubeSize = request.cubeSize;
  options.position = request.position;
  options.rotationEuler = request.rotationEuler;
  picture.texture->name = options.name;

  GameController& controller = CreateBuilderGameState(session.engine(), content);
  ImageManager& board = BuildBoard(session.engine(), content, picture.texture, options, controller);
  // Called by hand because the session's engine is in edit mode and runs no component hooks.
  if (auto* validation = board.GetComponent<ValidationScript>()) validation->OnValidate();
  RunBuilderPasses(board, request.phoneCase);
  // Stored with every marker hidden: at play start only the selected group is marked.
  board.TurnOffImageComp();

  // All problems are collected, but only the first is reported.
  const std::vector<std::string> problems = CheckPreparedBoard(board);
  if (!problems.empty())
    return session.Fail(err, "the board could not be prepared: " + problems[0]);
  // The game state belongs to the tool's scene, not to the board.
  board.Controller.Reset();
  // The save comes after the markers are hidden and the controller reference is dropped, since
  // both belong to the state being stored.
  if (!session.SaveBoard(board, request.output, &why))
    return session.Fail(err, "cannot write " + request.output.string() + ": " + why);
  out << "prepared " << options.name << (request.phoneCase ? " (phone case)" : "") << ": "
      << board.AllCubes.size() << " cubes, " << board.blockData.size() << " groups -> "
      << request.output.string() << "\n";
  return 0;
}

int MakeTemplates(const ToolSettings& settings, std::ostream& out, std::ostream& err) {
  ToolSession session(settings);
  // An empty setting means the folder the engine's template library already uses.
  const std::filesystem::path dir = settings.contentDir.empty()
                                        ? session.engine().Service<TemplateLibrary>().contentDir()
                                        : settings.contentDir;
  std::string why;
  if (!WriteBoardContent(session.engine(), dir, &why))
    return session.Fail(err, "cannot write the board templates: " + why);
  out << "wrote the gem, marker and stick templates and the marker sprite under " << dir.string()
      << "\n";
  return 0;
}

}  // namespace gp::board
