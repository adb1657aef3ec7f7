// The game executable's headless screenshot: `gempaint --headless --screenshot PATH`
// run as a separate process, its picture read back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/render.h"
#include "support/engine_fixture.h"

extern char** environ;

namespace gp::testing {
namespace {

// The game sits at the top of the build folder, next to the tests/ folder of this test.
std::filesystem::path GameExecutable() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "gempaint";
}

// Runs the game with these arguments; its exit code, or -1 when it could not be run.
int RunGame(const std::vector<std::string>& args, const std::filesystem::path& output) {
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
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class GameScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(GameExecutable()))
        << "build the gempaint target first: " << GameExecutable();
  }
  std::string Output() const {
    std::ifstream in(log_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  TempDir dir_;
  std::filesystem::path log_ = dir_.path() / "output.txt";
};

struct ShotCase {
  const char* name;
  std::vector<std::string> extra;
  int width;
  int height;
};

class GameScreenshotSizes : public GameScreenshot,
                            public ::testing::WithParamInterface<ShotCase> {};

TEST_P(GameScreenshotSizes, IsAPngOfTheRequestedSizeShowingTheMainScene) {
  const auto shot = dir_.path() / "shot.png";
  // Past the 6 s splash scene, with no ads over the board.
  std::vector<std::string> args = {"--headless",
                                   "--frames",
                                   "380",
                                   "--ad-fill",
                                   "0",
                                   "--data-dir",
                                   (dir_.path() / "data").string(),
                                   "--screenshot",
                                   shot.string()};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  ASSERT_EQ(RunGame(args, log_), 0) << Output();
  const PngDecodeResult png = LoadPngFile(shot);
  ASSERT_TRUE(png.Ok()) << png.error;
  EXPECT_EQ(png.texture->Width(), GetParam().width);
  EXPECT_EQ(png.texture->Height(), GetParam().height);
  // Not one flat colour: the background, the picture, the markers and the numbers.
  std::set<std::uint32_t> colours;
  const Texture& picture = *png.texture;
  for (int y = 0; y < picture.Height(); y += 3) {
    for (int x = 0; x < picture.Width(); x += 3) {
      const Rgba8 p = picture.GetPixel32(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  }
  EXPECT_GT(colours.size(), 50u);
  // The customer stands in the middle of the main menu, in front of the backdrop.
  const Rgba8 corner = picture.GetPixel32(1, picture.Height() - 2);
  EXPECT_NE(picture.GetPixel32(picture.Width() / 2, picture.Height() / 2), corner);
  EXPECT_NE(Output().find("Player [CharacterController"), std::string::npos) << Output();
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenshotSizes,
                         ::testing::Values(ShotCase{"Default", {}, 1080, 1920},
                                           ShotCase{"Small", {"--size", "270x480"}, 270, 480},
                                           ShotCase{"Landscape", {"--size", "400x300"}, 400, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenshot, ABadSizeIsRefused) {
  for (const char* size : {"100", "0x100", "100x", "20000x100", "axb", "100x100x3"}) {
    EXPECT_EQ(RunGame({"--headless", "--size", size}, log_), 2) << size;
    EXPECT_NE(Output().find("--size needs WIDTHxHEIGHT"), std::string::npos) << Output();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "shot.png"));
}

TEST_F(GameScreenshot, AnUnwritablePathFailsWithAReason) {
  const auto shot = dir_.path() / "no such folder" / "shot.png";
  EXPECT_EQ(RunGame({"--headless", "--frames", "2", "--size", "64x64", "--data-dir",
                     (dir_.path() / "data").string(), "--screenshot", shot.string()},
                    log_),
            1);
  EXPECT_NE(Output().find("screenshot failed"), std::string::npos) << Output();
}

}  // namespace
}  // namespace gp::testing
