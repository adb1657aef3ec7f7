#pragma once
// The game executable's command line and its run.
#include <string>
#include <vector>

#include "app/common/cli.h"

namespace gp::app {

struct GameOptions {
  bool headless = false;
  int frames = 600;
  std::uint32_t seed = 1;
  std::string dataDir;
  std::string contentDir;
};

const std::vector<OptionSpec>& GameOptionSpecs();

// Exit codes: 0 ran, 1 failed, 2 bad command line.
int RunGameMain(int argc, char** argv);

// Headless run: loads every scene of the build list in turn and runs frames,
// printing what was loaded to out. Returns the exit code.
int RunHeadless(const GameOptions& options, std::string& out);

}  // namespace gp::app
