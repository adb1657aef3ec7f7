// The game executable's headless screenshot: `gempaint --headless --screenshot PATH`
// run as a separate process, its picture read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/render/render_service.h"
#include "support/engine_fixture.h"
#include "support/game_process.h"

namespace gp::testing {
namespace {

// Each test gets its own fixture object and so its own folder. A test starts the game through
// RunGame with log_ as the place for the process's output, and Output() reads that text back, both
// for checks and for failure messages.
class GameScreenshot : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing executable gives this
  // one message and no failed runs after it.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(GameExecutable()))
        << "build the gempaint target first: " << GameExecutable();
  }
  // A log that cannot be opened reads as an empty string, so searches in it fail and nothing is
  // thrown.
  std::string Output() const {
    std::ifstream in(log_);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Must stay above log_: members are initialised in the order of their declaration, and log_ is
  // built from dir_.path().
  TempDir dir_;
  std::filesystem::path log_ = dir_.path() / "output.txt";
};

// `extra` is appended to the common arguments; `width` and `height` are what the PNG must measure.
// An empty `extra` therefore tests the size the game picks by itself.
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
                                   "--seed",
                                   "1",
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
  // Fatal, because the texture is dereferenced from here on.
  ASSERT_TRUE(png.Ok()) << png.error;
  EXPECT_EQ(png.texture->Width(), GetParam().width);
  EXPECT_EQ(png.texture->Height(), GetParam().height);
  // Not one flat colour: the background, the picture, the markers and the numbers.
  std::set<std::uint32_t> colours;
  const Texture& picture = *png.texture;
  // Every third pixel each way is enough: 270x480 still gives 90 * 160 = 14400 samples.
  for (int y = 0; y < picture.Height(); y += 3) {
    for (int x = 0; x < picture.Width(); x += 3) {
      const Rgba8 p = picture.GetPixel32(x, y);
      // Packs the colour into 24 bits, so (255, 128, 0) becomes 0xFF8000. Alpha is left out:
      // pixels that differ only in alpha count as one colour.
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  }
  EXPECT_GT(colours.size(), 50u);
  // The customer stands in the middle of the main menu, in front of the backdrop.
  const Rgba8 corner = picture.GetPixel32(1, picture.Height() - 2);
  EXPECT_NE(picture.GetPixel32(picture.Width() / 2, picture.Height() / 2), corner);
  // The log must name the player as well, which does not depend on the pixels. The bracket is left
  // open in the search, so more may follow the component's name.
  EXPECT_NE(Output().find("Player [CharacterController"), std::string::npos) << Output();
}

// The last argument names each test after its case. GoogleTest requires these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenshotSizes,
                         ::testing::Values(ShotCase{"Default", {}, 1080, 1920},
                                           ShotCase{"Small", {"--size", "270x480"}, 270, 480},
                                           ShotCase{"Landscape", {"--size", "400x300"}, 400, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenshot, ABadSizeIsRefused) {
  // In order: no height, a zero width, an empty height, a well-formed width that is too large, no
  // digits, and a third number.
  for (const char* size : {"100", "0x100", "100x", "20000x100", "axb", "100x100x3"}) {
    // Refused arguments exit with 2, unlike a screenshot that cannot be written, which exits with
    // 1.
    EXPECT_EQ(RunGame({"--headless", "--size", size}, log_), 2) << size;
    EXPECT_NE(Output().find("--size needs WIDTHxHEIGHT"), std::string::npos) << Output();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "shot.png"));
}

// The first run compiles the shader programs and keeps them in the data folder; the
// second loads them from there and draws the very same picture.
TEST_F(GameScreenshot, KeptShaderProgramsDrawTheSamePictureAsCompiledOnes) {
  // Both runs share this folder; with one each, the second would find no kept programs and compile
  // again.
  const auto data = dir_.path() / "data";
  // Uses EXPECT because ASSERT macros return without a value and cannot stand in a lambda that
  // returns a result. The callers check Ok() themselves.
  auto shoot = [&](const std::filesystem::path& shot) {
    EXPECT_EQ(
        RunGame({"--headless", "--seed", "1", "--frames", "380", "--size", "270x480", "--ad-fill",
                 "0", "--data-dir", data.string(), "--screenshot", shot.string()},
                log_),
        0)
        << Output();
    return LoadPngFile(shot);
  };
  const PngDecodeResult compiled = shoot(dir_.path() / "compiled.png");
  ASSERT_TRUE(compiled.Ok()) << compiled.error;
  // Checked first and fatally, since is_empty throws on a path that does not exist.
  ASSERT_TRUE(std::filesystem::is_directory(data / kProgramCacheFolder));
  EXPECT_FALSE(std::filesystem::is_empty(data / kProgramCacheFolder));
  const PngDecodeResult loaded = shoot(dir_.path() / "loaded.png");
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  // Exact equality, lengths included; the same seed, frame count and size make the two runs
  // comparable.
  EXPECT_TRUE(std::ranges::equal(compiled.texture->Pixels(), loaded.texture->Pixels()));
}

TEST_F(GameScreenshot, AnUnwritablePathFailsWithAReason) {
  // The parent folder is never created, so the file cannot be opened for writing.
  const auto shot = dir_.path() / "no such folder" / "shot.png";
  EXPECT_EQ(RunGame({"--headless", "--seed", "1", "--frames", "2", "--size", "64x64", "--data-dir",
                     (dir_.path() / "data").string(), "--screenshot", shot.string()},
                    log_),
            1);
  EXPECT_NE(Output().find("screenshot failed"), std::string::npos) << Output();
}

}  // namespace
}  // namespace gp::testing
