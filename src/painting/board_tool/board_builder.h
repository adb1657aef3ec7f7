#pragma once
// Builds a board from a picture, as a content author would lay it out: the picture
// surface, one cube per pixel above it, the sticks and a backing plane, with the board
// component wired to all of them. The builder passes then turn it into a playable
// board.
//
// Layout, in the board's own space (Y up): the picture lies in the XZ plane facing +Y,
// centred on the origin, one cube size per pixel, its top row at +Z. Cube k stands
// above pixel (column k % width, row counted from the top k / width), its centre half a
// cube above the surface. Picture-board cubes look down along their -Y axis;
// phone-case cubes are turned -90 degrees about X so that their backward axis looks
// down, and scaled up by 1 / kPhoneCaseGemScale so that the fixed gem scale of the
// phone-case pass gives gems of one cube size.
#include <memory>
#include <string>
#include <vector>

#include "painting/board_tool/board_content.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"

namespace gp::board {

struct BoardOptions {
  std::string name = "Board";
  bool phoneCase = false;
  float cubeSize = 1;     // world size of one cube (one pixel)
  Vec3 position{0};       // the board root's pose
  Vec3 rotationEuler{0};  // degrees
};

// The game state the builder takes its gem templates from: a live object whose
// GameController lists the content's gems in order.
GameController& CreateBuilderGameState(Engine& engine, const BoardContent& content);

// Builds the board as live objects of the engine's scene (physics sees them). Returns
// its board component.
ImageManager& BuildBoard(Engine& engine, const BoardContent& content,
                         std::shared_ptr<Texture> picture, const BoardOptions& options,
                         GameController& controller);

// Runs the colour pass and then the reference pass of the board's kind.
void RunBuilderPasses(ImageManager& board, bool phoneCase);

// Everything a prepared board must satisfy before it is stored: every cube a block with
// its record, marker, label, hidden gem copy and disabled box; every block in exactly
// one group, whose index its label names; no two groups of one colour. Returns the
// problems found (at most `limit`), empty for a sound board.
std::vector<std::string> CheckPreparedBoard(const ImageManager& board, std::size_t limit = 5);

// Sets every block's label to the index of the group that lists it.
void RenumberLabels(ImageManager& board);

}  // namespace gp::board
