#pragma once
// Finding prepared boards (content/boards/) and framing one under an orthographic camera
// that looks straight down on it, as the board tool's previews do.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"

namespace gp::app {

// The prepared boards under contentDir/boards, by name: the file path under boards/
// without ".board" or ".json" ("apple", "phone/heart"), sorted, each name once.
std::vector<std::string> ListBoards(const std::filesystem::path& contentDir);

// The file of the named board (NAME.board, else NAME.json); an empty name picks the first. Only
// names that ListBoards gives are accepted, so a name can never reach outside the folder. Empty
// with the reason when there is no such board.
std::filesystem::path FindBoard(const std::filesystem::path& contentDir, const std::string& name,
                                std::string* error);

struct WorldBox {
  Vec3 min{0};
  Vec3 max{0};
  bool empty = true;
  void Add(const Vec3& point);
};

// The world box of everything drawn under root (meshes and sprites of active objects),
// leaving out the board's sticks.
WorldBox BoardBounds(GameObject& root);

// Puts the camera above the box looking down (+Z of the world at the top of the
// screen) with an orthographic size that shows the whole box on a screen of the
// camera's aspect, plus a small margin.
void FrameFromAbove(Camera& camera, const WorldBox& box, float margin = 1.06f);

}  // namespace gp::app
