#pragma once
// The game's --board: the player's first level of the run plays a chosen board in place of
// its gem art's: a prepared board of the content by its name ("heart", "phone/star"), or a
// board file named by its path (NAME.board or NAME.json).
#include <filesystem>
#include <string>

#include "app/common/content_scenes.h"
#include "platform/engine.h"

namespace gp::app {

// Whether the value names a board file rather than a board of the content: it ends in
// ".board" or ".json".
bool IsBoardPath(const std::string& value);

// Empty when the value names a board that is there (a board of contentDir's boards/, or a
// regular board file), else why not.
std::string CheckBoardChoice(const std::filesystem::path& contentDir, const std::string& value);

// Loads the chosen board into the engine's template library and gives the adjust that
// hands it to the level controller of the first "Main" scene loaded. False with why not
// when the board cannot be loaded or is no board.
bool LoadBoardChoice(Engine& engine, const std::string& value, SceneAdjust& adjust,
                     std::string& error);

// One adjust that runs first, then second (either may be empty).
SceneAdjust BothAdjusts(SceneAdjust first, SceneAdjust second);

}  // namespace gp::app
