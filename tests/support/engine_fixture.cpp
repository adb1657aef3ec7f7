/*
 * Builds an engine over the test's own temporary folder before each test and destroys it
 * afterwards, with the log's echo off in between; a restart builds another over the same folder.
 */
#include "support/engine_fixture.h"

#include <atomic>
#include <random>
#include <string>

#include <unistd.h>

namespace gp::testing {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device device;
  path_ = std::filesystem::temp_directory_path() /
          ("gempaint-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(device()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void EngineTest::SetUp() {
  Log::SetEcho(false);
  engine_ = std::make_unique<Engine>(MakeConfig());
}

void EngineTest::TearDown() {
  engine_.reset();
  Log::SetEcho(true);
}

EngineConfig EngineTest::MakeConfig() {
  EngineConfig config;
  config.dataDir = data_.path();
  config.seed = 12345;
  return config;
}

void EngineTest::RestartEngine() {
  // Emptied first, because the assignment below builds its new engine before releasing the old
  // one, and two would then share the data folder.
  engine_.reset();
  engine_ = std::make_unique<Engine>(MakeConfig());
}

}  // namespace gp::testing
