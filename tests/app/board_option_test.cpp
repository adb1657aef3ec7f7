// `gempaint --board`: the first level plays the chosen board (a board of the content by
// name, or a board file by path) in place of its gem art's, and the level's own kept
// progress waits for it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/game_process.h"

namespace gp::testing {
namespace {

const std::filesystem::path kContent = std::filesystem::path(GEMPAINT_SOURCE_DIR) / "content";

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The output of `gempaint --headless --autoplay` closed after `gems` gems, with these
// arguments more; its exit code in *code.
std::string Autoplay(const TempDir& dir, const std::string& name, int gems,
                     std::vector<std::string> more, int* code = nullptr) {
  std::vector<std::string> args = {
      "--headless",      "--autoplay",         "--seed",     "1",
      "--autoplay-gems", std::to_string(gems), "--data-dir", (dir.path() / "data").string()};
  args.insert(args.end(), more.begin(), more.end());
  const auto output = dir.path() / (name + ".txt");
  const int exit = RunGame(args, output);
  if (code) *code = exit;
  return ReadText(output);
}

std::string ClosedLine(const std::string& art, int placed, int gems) {
  return "level 0: gem art " + art + ", product kind 0, " + std::to_string(placed) + " of " +
         std::to_string(gems) + " gems placed, then the game was closed";
}

TEST(BoardOptionGameTest, TheFirstLevelPlaysTheNamedBoardAndTheLevelsProgressWaits) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  // The level's own board, Heart, left with 30 gems placed.
  EXPECT_NE(Autoplay(dir, "heart", 30, {}).find(ClosedLine("Heart", 30, 256)), std::string::npos);
  const std::string kept = ReadText(dir.path() / "data" / "progress.save");
  ASSERT_FALSE(kept.empty());

  // The 64 x 64 board, by name: 4,096 blocks.
  int code = -1;
  const std::string named = Autoplay(dir, "badge64", 20, {"--board", "badge64"}, &code);
  EXPECT_EQ(code, 0) << named;
  EXPECT_NE(named.find(ClosedLine("Badge 64", 20, 4096)), std::string::npos) << named;
  // A board file by path (the fish board has 308 blocks).
  const std::string file =
      Autoplay(dir, "fish", 5, {"--board", (kContent / "boards" / "fish.board").string()}, &code);
  EXPECT_EQ(code, 0) << file;
  EXPECT_NE(file.find(ClosedLine("Fish", 5, 308)), std::string::npos) << file;

  // Neither touched the Heart's kept progress: the next plain run goes on from it.
  EXPECT_EQ(ReadText(dir.path() / "data" / "progress.save"), kept);
  EXPECT_NE(Autoplay(dir, "again", 1, {}).find(ClosedLine("Heart", 31, 256)), std::string::npos);
}

TEST(BoardOptionGameTest, AFileThatIsNoBoardOrCannotBeReadExitsWithTwo) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  const auto broken = dir.path() / "broken.board";
  std::ofstream(broken) << "\x89GPBOARD not really";
  const struct {
    std::filesystem::path file;
    std::string line;
  } cases[] = {
      {broken, "gempaint: --board: " + broken.string() + ": compact file: the header is cut short"},
      {kContent / "templates" / "placing" / "phone.json",
       "is no board (its root has no ImageManager)"},
  };
  for (const auto& c : cases) {
    int code = -1;
    const std::string out = Autoplay(dir, "bad", 1, {"--board", c.file.string()}, &code);
    EXPECT_EQ(code, 2) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(out.find("level 0:"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace gp::testing
