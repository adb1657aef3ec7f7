#pragma once
// Runs the game's main function inside the test's own process.
#include <string>
#include <vector>

#include "app/common/game_app.h"

namespace gp::testing {

// The game's exit code for these arguments, the first being the program's name.
inline int RunInProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  return app::RunGameMain(static_cast<int>(argv.size()), argv.data());
}

}  // namespace gp::testing
