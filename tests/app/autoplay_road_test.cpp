// The whole road, as `gempaint --headless --autoplay --levels 7 --data-dir D` runs it: seven
// levels through the six product kinds (levels 0 to 5) and one drawn level, each ending
// with its photograph in D/Faces.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/common/autoplay_run.h"
#include "platform/render.h"
#include "support/engine_fixture.h"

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

TEST_F(AutoplayRoadTest, SevenLevelsThroughEveryProductKind) {
  RenderService::Configure(engine(), DisplaySettings{});
  app::AutoplaySettings settings;
  settings.levels = 7;
  std::ostringstream out;
  ASSERT_EQ(app::StartAndPlay(engine(), settings, out), 0) << out.str();

  const std::regex line(R"(level (\d): gem art (.+), product kind (\d), (\d+) gems, ([0-9.]+) s)");
  std::istringstream lines(out.str());
  std::string text;
  std::vector<int> kinds;
  while (std::getline(lines, text)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    kinds.push_back(std::stoi(m[3]));
    EXPECT_GT(std::stoi(m[4]), 0) << text;
  }
  ASSERT_EQ(kinds.size(), 7u);
  for (int kind = 0; kind < 6; ++kind)
    EXPECT_EQ(kinds[static_cast<std::size_t>(kind)], kind) << "level " << kind;

  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir() / "Faces")) {
    const PngDecodeResult picture = LoadPngFile(entry.path());
    ASSERT_TRUE(picture.Ok()) << picture.error;
    EXPECT_EQ(picture.texture->Width(), 540);
    EXPECT_EQ(picture.texture->Height(), 960);
    ++pictures;
  }
  EXPECT_EQ(pictures, 7);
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
