#pragma once
// A fresh engine per test: virtual clock, seeded random source, a temporary
// persistent data folder and a captured log.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/log.h"
#include "platform/engine.h"

namespace gp::testing {

// A folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the engine (as a restart of the process would), keeping the data folder.
  void RestartEngine();
  virtual EngineConfig MakeConfig();

  Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }
  LogCapture& log() { return log_; }

 private:
  TempDir data_;
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace gp::testing
