// The game started with a hostile model file in its content folder: the file is refused
// with an error naming it, the game runs its frames to the end without it, and its memory
// stays bounded. The models are made here, into a copy of the content folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/game_process.h"
#include "support/glb_builder.h"

namespace gp::testing {
namespace {

struct HostileModel {
  const char* name;
  std::vector<std::uint8_t> (*make)();
  const char* reason;  // a part of the error line after the file's name
};

// The positions start 252 MB before their buffer: an offset of nearly 2^64 that wraps.
std::vector<std::uint8_t> OffsetWrap() {
  return OffsetWrapModel(1'000'001, 252);
}
// 2.6 MB of pictures that decode to 2.6 GB.
std::vector<std::uint8_t> FortyBigPictures() {
  return ManyPicturesModel(40, 4096);
}
// 16 MB of empty nodes, a tree of over 4 GB once parsed.
std::vector<std::uint8_t> MillionsOfNodes() {
  return ManyNodesModel(5'600'000);
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct GameRun {
  int status = -1;
  long peakKilobytes = 0;
};

// Runs the game to its end, its output going to `output`. The child is forked rather than
// spawned: a spawned child shares this process's memory until it starts the game, and its
// peak would count this process's peak; a forked one starts at this process's present size.
GameRun RunMeasured(std::vector<std::string> args, const std::filesystem::path& output) {
  args.insert(args.begin(), GameExecutable().string());
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  GameRun run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  rusage usage{};
  if (pid > 0 && wait4(pid, &run.status, 0, &usage) == pid) run.peakKilobytes = usage.ru_maxrss;
  return run;
}

// What a run with a hostile model may take beyond a run with the content as it is: far
// below what the models cost read in full (2.6 GB and more). Measured against a run of the
// same build, so that it holds for the sanitizer build as well.
constexpr long kMaxExtraKilobytes = 256 * 1024;

TEST(HostileModelsTest, AreRefusedByNameAndTheGameRunsOnAtBoundedMemory) {
  TempDir folder;
  const auto content = folder.path() / "content";
  std::filesystem::copy(GEMPAINT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const auto output = folder.path() / "output.txt";
  const std::vector<std::string> args = {
      "--headless",     "--frames",   "420",
      "--seed",         "1",          "--content",
      content.string(), "--data-dir", (folder.path() / "data").string()};
  const GameRun baseline = RunMeasured(args, output);
  ASSERT_TRUE(WIFEXITED(baseline.status) && WEXITSTATUS(baseline.status) == 0) << ReadText(output);
  // The main scene's customer is made of this model's parts: without the model the
  // scene still loads and plays, the customer's parts left empty.
  const auto target = content / "models" / "customer.glb";
  for (const HostileModel& model :
       {HostileModel{"offset wrap", &OffsetWrap,
                     "mesh \"Tri\" positions starts past the end of its buffer view"},
        HostileModel{"forty big pictures", &FortyBigPictures,
                     "picture \"Big0\" would bring the model's pictures to 16777216 pixels"},
        HostileModel{"millions of nodes", &MillionsOfNodes,
                     "the model's JSON is 16800040 bytes"}}) {
    SCOPED_TRACE(model.name);
    {
      const std::vector<std::uint8_t> bytes = model.make();
      std::ofstream(target, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    const GameRun run = RunMeasured(args, output);
    const std::string out = ReadText(output);
    ASSERT_TRUE(WIFEXITED(run.status)) << "the game did not exit by itself\n" << out;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << out;
    EXPECT_NE(out.find("ran 420 frames"), std::string::npos) << out;
    EXPECT_NE(out.find(target.string() + ": " + model.reason), std::string::npos) << out;
    // The main scene runs on without the model: its customer is dressed as usual.
    EXPECT_NE(out.find("customer: dress "), std::string::npos) << out;
    EXPECT_LT(run.peakKilobytes, baseline.peakKilobytes + kMaxExtraKilobytes)
        << "the run with the content as it is took " << baseline.peakKilobytes << " kB";
  }
}

}  // namespace
}  // namespace gp::testing
