#include "painting/board_tool/tool_session.h"

#include <cstdio>
#include <ostream>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gp::board {
namespace {

EngineConfig ToolConfig(const ToolSettings& settings, std::uint32_t seed) {
  EngineConfig config;
  config.editMode = true;
  config.seed = seed;
  config.contentDir = settings.contentDir;
  // The tool keeps nothing of its own; the engine only needs a folder that exists.
  config.dataDir = std::filesystem::temp_directory_path();
  return config;
}

}  // namespace

ToolSession::ToolSession(const ToolSettings& settings, std::uint32_t seed) {
  Log::SetEcho(settings.verbose);
  engine_ = std::make_unique<Engine>(ToolConfig(settings, seed));
  // The builder casts one ray per cube while it adds a collision box per cube; nothing
  // moves, so each query needs only the colliders added since the one before.
  engine_->Service<PhysicsService>().SetAutoSyncTransforms(false);
}

ToolSession::~ToolSession() {
  engine_.reset();
  Log::SetEcho(true);
}

int ToolSession::Fail(std::ostream& err, const std::string& message) const {
  err << "gempaint-board: " << message << "\n";
  return 1;
}

ImageManager* ToolSession::LoadBoard(const std::filesystem::path& path, std::string* error) {
  ObjectFileResult loaded = LoadObjectFile(*engine_, path, true);
  if (!loaded.Ok()) {
    if (error) *error = "cannot load board " + loaded.error;
    return nullptr;
  }
  ImageManager* board = loaded.root() ? loaded.root()->GetComponent<ImageManager>() : nullptr;
  if (!board || loaded.roots.size() != 1) {
    if (error)
      *error = path.string() +
               " is not a board: it must hold one object tree whose root "
               "carries an ImageManager";
    return nullptr;
  }
  return board;
}

bool ToolSession::SaveBoard(ImageManager& board, const std::filesystem::path& path,
                            std::string* error) {
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  return SaveObjectFile(*engine_, path, {&board.gameObject()}, error);
}

std::string HexOf(const Color& colour) {
  const Rgba8 bytes = ToRgba8(colour);
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", bytes.r, bytes.g, bytes.b, bytes.a);
  return text;
}

}  // namespace gp::board
