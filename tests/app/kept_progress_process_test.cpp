// The board's progress kept across two runs of `gempaint --headless --autoplay`: closed
// after 100 gems, or killed at a random moment of painting, the next run restores at most
// what was placed and finishes the board, every block taking its gem once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"
#include "support/game_process.h"

namespace gp::testing {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// How many gems the run placed: one "Reduction" line per gem counted on the palette.
int Placements(const std::string& output) {
  int count = 0;
  for (std::size_t at = output.find("Reduction"); at != std::string::npos;
       at = output.find("Reduction", at + 1))
    ++count;
  return count;
}

std::vector<std::string> AutoplayArgs(const std::filesystem::path& data) {
  return {"--headless", "--autoplay", "--seed", "1",          "--levels",
          "1",          "--log",      "info",   "--data-dir", data.string()};
}

struct FinishedLevel {
  int gems = -1;
  int restored = 0;
};

// The level line of a finished level: "level 0: gem art Heart, product kind 0, 256 gems
// (100 restored), 30.1 s", the part in brackets only when some were restored.
std::optional<FinishedLevel> FinishedLine(const std::string& output) {
  const std::regex line(
      R"(level 0: gem art Heart, product kind 0, (\d+) gems( \((\d+) restored\))?, [0-9.]+ s)");
  std::smatch m;
  if (!std::regex_search(output, m, line)) return std::nullopt;
  FinishedLevel level;
  level.gems = std::stoi(m[1]);
  if (m[3].matched) level.restored = std::stoi(m[3]);
  return level;
}

TEST(KeptProgressGameTest, ClosedAfter100GemsTheNextRunRestoresThemAndFinishes) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  const auto data = dir.path() / "data";
  auto first = AutoplayArgs(data);
  first.insert(first.end(), {"--autoplay-gems", "100"});
  ASSERT_EQ(RunGame(first, dir.path() / "first.txt"), 0) << ReadText(dir.path() / "first.txt");
  const std::string closed = ReadText(dir.path() / "first.txt");
  EXPECT_NE(closed.find("level 0: gem art Heart, product kind 0, 100 of 256 gems placed, then "
                        "the game was closed"),
            std::string::npos)
      << closed;
  EXPECT_EQ(Placements(closed), 100);
  ASSERT_TRUE(std::filesystem::exists(data / "progress.save"));

  ASSERT_EQ(RunGame(AutoplayArgs(data), dir.path() / "second.txt"), 0)
      << ReadText(dir.path() / "second.txt");
  const std::string again = ReadText(dir.path() / "second.txt");
  const auto level = FinishedLine(again);
  ASSERT_TRUE(level) << again;
  EXPECT_EQ(level->restored, 100);
  EXPECT_EQ(level->gems, 256);
  EXPECT_EQ(Placements(again), 156);
  EXPECT_FALSE(std::filesystem::exists(data / "progress.save")) << "the finished level keeps none";
}

struct KilledRun {
  bool killed = false;
  int placed = 0;
  int delayMs = 0;
  bool finished = false;  // the level was done before the kill (the settings moved on)
};

// Whether the settings in `data` name a level past the first: the run finished it. The
// output alone cannot tell, as its last lines may not be written yet when the kill lands.
bool MovedPastTheFirstLevel(const std::filesystem::path& data) {
  static const std::regex level(R"("Level":\s*[1-9])");
  return std::regex_search(ReadText(data / "settings.json"), level);
}

// Runs the game until painting has begun, then kills it a random moment later (the whole
// board takes a few tenths of a second here).
KilledRun KillWhilePainting(const std::filesystem::path& data, const std::filesystem::path& output,
                            std::mt19937& random) {
  KilledRun run;
  const pid_t pid = StartGame(AutoplayArgs(data), output);
  if (pid <= 0) return run;
  run.delayMs = std::uniform_int_distribution<int>(0, 150)(random);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Placements(ReadText(output)) == 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(run.delayMs));
  ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return run;
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.placed = Placements(ReadText(output));
  run.finished = MovedPastTheFirstLevel(data);
  return run;
}

TEST(KeptProgressGameTest, KilledWhilePaintingTheNextRunRestoresAtMostWhatWasPlaced) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  std::mt19937 random(std::random_device{}());
  // A run that finished painting before the kill came is tried again in a fresh folder.
  KilledRun run;
  std::filesystem::path data;
  for (int attempt = 0; attempt < 8 && (!run.killed || run.placed >= 256 || run.finished);
       ++attempt) {
    data = dir.path() / ("data" + std::to_string(attempt));
    run = KillWhilePainting(data, dir.path() / "first.txt", random);
  }
  ASSERT_TRUE(run.killed && run.placed < 256) << "every run ended painting before it was killed";
  SCOPED_TRACE("killed after " + std::to_string(run.placed) + " gems, " +
               std::to_string(run.delayMs) + " ms into painting");

  ASSERT_EQ(RunGame(AutoplayArgs(data), dir.path() / "second.txt"), 0)
      << ReadText(dir.path() / "second.txt");
  const std::string again = ReadText(dir.path() / "second.txt");
  const auto level = FinishedLine(again);
  ASSERT_TRUE(level) << again;
  EXPECT_EQ(level->gems, 256);
  EXPECT_LE(level->restored, run.placed);
  // Every block covered once: the restored ones and those this run placed make the board.
  EXPECT_EQ(Placements(again), 256 - level->restored);
  EXPECT_EQ(again.find("is not used"), std::string::npos) << again;
}

}  // namespace
}  // namespace gp::testing
