#pragma once
// Preparing a board inside a running game, as `gempaint-board prepare` does in its own
// engine: the same builder (board_builder.h) with real ray casts, run in the game engine's
// scene under an EditScope so that no component hook of the board runs, and stored as
// the text of a board file. The built objects are destroyed before it returns; the board
// is loaded from the text as a template (LoadObjectTrees) to be played.
//
// Main thread only: it builds engine objects. The picture is one already reduced
// (LoadBoardPicture), which is the part that may run on another thread.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"

namespace gp::board {

struct BoardText {
  std::string json;   // the board file's text on success
  std::string error;  // why there is none
  bool Ok() const { return error.empty(); }
};

// `picture` at most kMaxPictureSide a side; `name` names the board root.
BoardText PrepareBoardText(Engine& engine, std::shared_ptr<Texture> picture,
                           const std::string& name);

}  // namespace gp::board
