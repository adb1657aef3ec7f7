/*
 * Builds one engine on first use and hands that same instance to each later caller. Creating it
 * asks for the data folder, so the folder is complete first and, as statics end in reverse order,
 * is removed only after the engine is gone.
 */
#include "fuzz_engine.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/core/log.h"

namespace gp::fuzz {

namespace {

// The data folder, removed when the process ends normally.
struct DataFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("gempaint-fuzz-" + std::to_string(::getpid()));
  DataFolder() { std::filesystem::create_directories(path); }
  ~DataFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

DataFolder& Folder() {
  static DataFolder folder;
  return folder;
}

}  // namespace

Engine& SharedEngine() {
  static std::unique_ptr<Engine> engine = [] {
    Log::SetEcho(false);
    EngineConfig config;
    config.dataDir = Folder().path;
    config.seed = 1;
    return std::make_unique<Engine>(config);
  }();
  return *engine;
}

std::filesystem::path ScratchFile(std::string_view name) {
  SharedEngine();
  return Folder().path / std::string(name);
}

}  // namespace gp::fuzz
