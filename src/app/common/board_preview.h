#pragma once
// The board tool's picture preview: a stored board revealed (every gem shown with the
// board's reveal material, markers and labels hidden) and drawn from above into a PNG.
#include <filesystem>
#include <iosfwd>

#include "painting/board_tool/board_commands.h"

namespace gp::app {

struct PreviewRequest {
  std::filesystem::path board;
  std::filesystem::path output;  // a .png file
  int width = 1080;
  int height = 1920;
};

// Exit code: 0 written, 1 bad input (one line on err, nothing written).
int RevealPreview(const PreviewRequest& request, const board::ToolSettings& settings,
                  std::ostream& out, std::ostream& err);

}  // namespace gp::app
