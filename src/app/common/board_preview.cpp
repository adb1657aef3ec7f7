/*
 * Draws one stored board to a picture through a tool session's engine. The board is loaded and
 * checked, copied into the live scene, revealed and framed, then a single engine step is run
 * before the screen is read and saved. Each failure leaves through the session's Fail, and the
 * success line is printed after the file is saved.
 */
#include "app/common/board_preview.h"

#include <ostream>

#include "app/common/board_view.h"
#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/tool_session.h"
#include "platform/render/camera.h"
#include "platform/render.h"
#include "platform/render/render_service.h"

namespace gp::app {

int RevealPreview(const PreviewRequest& request, const board::ToolSettings& settings,
                  std::ostream& out, std::ostream& err) {
  board::ToolSession session(settings);
  Engine& engine = session.engine();
  std::string why;
  ImageManager* stored = session.LoadBoard(request.board, &why);
  if (!stored) return session.Fail(err, why);
  if (auto problems = board::CheckPreparedBoard(*stored); !problems.empty())
    return session.Fail(err, request.board.string() + " is not a sound board: " + problems[0]);

  // Set before FrameFromAbove, which fits the board to the camera's aspect; the default 1080 x
  // 1920 is an aspect of 0.5625.
  engine.SetScreenSize(request.width, request.height);
  RenderService::Configure(engine, DisplaySettings{});
  // The reveal changes materials and active flags, so it works on a copy and the stored board
  // stays as loaded.
  GameObject& copy = engine.Instantiate(stored->gameObject());
  auto* board = copy.GetComponent<ImageManager>();
  board->TurnOnAllDiamonds();
  for (auto& stick : board->Sticks) {
    if (stick) stick->SetActive(false);
  }
  GameObject& cameraObject = engine.CreateGameObject("Preview Camera");
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = {0.93f, 0.90f, 0.96f, 1};
  FrameFromAbove(camera, BoardBounds(copy));

  auto& renderer = engine.Service<RenderService>();
  if (!renderer.OpenDisplay())
    return session.Fail(
        err, "cannot draw: no headless display (" + std::string("see the error line above") + ")");
  engine.Step();
  auto screen = renderer.ReadScreen();
  if (!screen || screen->Empty()) return session.Fail(err, "cannot draw the board");
  auto saved = SavePngFile(request.output, *screen);
  if (!saved.Ok()) return session.Fail(err, saved.error);
  out << "revealed " << stored->gameObject().name << " -> " << request.output.string() << " ("
      << request.width << " x " << request.height << ")\n";
  return 0;
}

}  // namespace gp::app
