// The whole road: seven levels through the six product kinds (levels 0 to 5) and one
// drawn level, each ending with its photograph in the gallery folder, played by the
// built-in player in this process and by `gempaint --headless --autoplay` as a process,
// with fingers on the touch screen and with the desktop's mouse and keys alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "app/common/autoplay_run.h"
#include "platform/input/desktop_gestures.h"
#include "platform/render.h"
#include "support/engine_fixture.h"
#include "support/game_process.h"

namespace gp::testing {
namespace {

class AutoplayRoadTest : public EngineTest {
 protected:
  EngineConfig MakeConfig() override {
    EngineConfig config = EngineTest::MakeConfig();
    config.screenWidth = 540;
    config.screenHeight = 960;
    return config;
  }
};

// The level lines name the six product kinds in order, then one more level; the gallery
// folder holds one photograph of the screen's size per level.
void ExpectSevenLevels(const std::string& output, const std::filesystem::path& faces, int width,
                       int height) {
  const std::regex line(R"(level (\d): gem art (.+), product kind (\d), (\d+) gems, ([0-9.]+) s)");
  std::istringstream lines(output);
  std::string text;
  std::vector<int> kinds;
  while (std::getline(lines, text)) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    kinds.push_back(std::stoi(m[3]));
    EXPECT_GT(std::stoi(m[4]), 0) << text;
  }
  ASSERT_EQ(kinds.size(), 7u) << output;
  for (int kind = 0; kind < 6; ++kind)
    EXPECT_EQ(kinds[static_cast<std::size_t>(kind)], kind) << "level " << kind;

  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(faces)) {
    SCOPED_TRACE(entry.path().string());
    const PngDecodeResult picture = LoadPngFile(entry.path());
    ASSERT_TRUE(picture.Ok()) << picture.error;
    EXPECT_EQ(picture.texture->Width(), width);
    EXPECT_EQ(picture.texture->Height(), height);
    // The product fills the middle of the photograph, in front of the background (at the
    // top) and the banner ad (at the bottom).
    const Texture& photo = *picture.texture;
    const Rgba8 middle = photo.GetPixel32(photo.Width() / 2, photo.Height() / 2);
    for (int y : {2, photo.Height() - 3}) {
      const Rgba8 edge = photo.GetPixel32(2, y);
      EXPECT_FALSE(middle.r == edge.r && middle.g == edge.g && middle.b == edge.b) << y;
    }
    ++pictures;
  }
  EXPECT_EQ(pictures, 7);
}

TEST_F(AutoplayRoadTest, SevenLevelsThroughEveryProductKind) {
  RenderService::Configure(engine(), DisplaySettings{});
  app::AutoplaySettings settings;
  settings.levels = 7;
  std::ostringstream out;
  ASSERT_EQ(app::StartAndPlay(engine(), settings, out), 0) << out.str();
  const std::string printed = out.str();
  // Nothing but the level lines.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 7) << printed;
  ExpectSevenLevels(printed, dataDir() / "Faces", 540, 960);
}

TEST(AutoplayGameTest, TheHeadlessGamePlaysSevenLevels) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  const auto data = dir.path() / "data";
  const auto shots = dir.path() / "shots";
  const auto log = dir.path() / "output.txt";
  const int code = RunGame({"--headless", "--autoplay", "--seed", "1", "--levels", "7",
                            "--data-dir", data.string(), "--screenshot-dir", shots.string()},
                           log);
  std::ifstream in(log);
  const std::string output{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(code, 0) << output;
  ExpectSevenLevels(output, data / "Faces", 1080, 1920);
  EXPECT_NE(output.find("screenshots of every stage are in " + shots.string()), std::string::npos);
  for (const char* stage : {"menu", "loading", "painting", "complete", "finish"})
    EXPECT_TRUE(std::filesystem::exists(shots / ("level6-" + std::string(stage) + ".png")))
        << stage;
}

TEST_F(AutoplayRoadTest, AMousePlayerFinishesEveryProductKind) {
  RenderService::Configure(engine(), DisplaySettings{});
  app::AutoplaySettings settings;
  settings.levels = 7;
  settings.device = app::AutoplayDevice::Mouse;
  std::ostringstream out;
  ASSERT_EQ(app::StartAndPlay(engine(), settings, out), 0) << out.str();
  ExpectSevenLevels(out.str(), dataDir() / "Faces", 540, 960);
  EXPECT_NE(engine().FindService<DesktopGestures>(), nullptr) << "played through the mouse";
}

TEST(AutoplayGameTest, TheHeadlessGamePlaysSevenLevelsWithTheMouse) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  const auto data = dir.path() / "data";
  const auto log = dir.path() / "output.txt";
  const int code = RunGame({"--headless", "--autoplay", "--input", "mouse", "--levels", "7",
                            "--data-dir", data.string()},
                           log);
  std::ifstream in(log);
  const std::string output{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(code, 0) << output;
  ExpectSevenLevels(output, data / "Faces", 1080, 1920);
}

TEST_F(AutoplayRoadTest, AStuckLevelEndsWithExitOneAndItsReason) {
  // No scenes at all: nothing to play.
  std::ostringstream out;
  app::AutoplaySettings settings;
  settings.stageSeconds = 2;
  EXPECT_EQ(app::PlayLevels(engine(), settings, out), 1);
  EXPECT_NE(out.str().find("level 0 could not be finished: waited 2 s of game time for the Play "
                           "button to show"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace gp::testing
