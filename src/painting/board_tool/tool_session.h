#pragma once
// What every board tool command runs in: a content-editing engine (objects exist and
// physics sees them, no component hooks run) whose log is echoed only when asked.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "painting/board_tool/board_commands.h"
#include "painting/image_manager.h"
#include "platform/engine.h"

namespace gp::board {

class ToolSession {
 public:
  explicit ToolSession(const ToolSettings& settings, std::uint32_t seed = 1);
  ~ToolSession();
  ToolSession(const ToolSession&) = delete;
  ToolSession& operator=(const ToolSession&) = delete;

  Engine& engine() { return *engine_; }
  // Writes the one line "gempaint-board: <message>" to err and returns 1, the exit code
  // of bad input. (--verbose shows the engine's own lines as they happen.)
  int Fail(std::ostream& err, const std::string& message) const;

  // Loads a stored board as a template. nullptr with a reason when the file cannot be
  // read, is not an object file, or its root carries no board component.
  ImageManager* LoadBoard(const std::filesystem::path& path, std::string* error);
  // Stores the board's root tree atomically, creating the output's folder.
  bool SaveBoard(ImageManager& board, const std::filesystem::path& path, std::string* error);

 private:
  std::unique_ptr<Engine> engine_;
};

// "#RRGGBBAA" of a colour's stored bytes.
std::string HexOf(const Color& colour);

}  // namespace gp::board
