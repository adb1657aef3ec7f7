/*
 * Starts the game as a child process with its output sent to a file, and on request waits for it
 * and turns its end into an exit code.
 */
#include "support/game_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gp::testing {

std::filesystem::path GameExecutable() {
  // Goes up two levels from the running test: /build/tests/some_test gives /build/gempaint.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gempaint";
}

pid_t StartGame(const std::vector<std::string>& args, const std::filesystem::path& output) {
  std::vector<std::string> all = {GameExecutable().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order added, so standard output is already the file when standard
  // error is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

int RunGame(const std::vector<std::string>& args, const std::filesystem::path& output) {
  const pid_t pid = StartGame(args, output);
  if (pid <= 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit code and gives -1.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace gp::testing
