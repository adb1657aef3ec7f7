#pragma once
// Runs the game executable of this build as a separate process.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gp::testing {

// The game sits at the top of the build folder, next to the tests/ folder of the test.
std::filesystem::path GameExecutable();

// Starts the game with these arguments without waiting for it, its standard output and
// error going to `output`; the process id, or -1 when it could not be started.
pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& output);

// Runs the game with these arguments, its standard output and error going to `output`;
// its exit code, or -1 when it could not be run or did not exit by itself.
int RunGame(const std::vector<std::string>& args, const std::filesystem::path& output);

}  // namespace gp::testing
