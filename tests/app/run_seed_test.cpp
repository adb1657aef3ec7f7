// The random source's seed: from the clock unless --seed gives one, printed by the run,
// and the customer that the game draws follows it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "app/common/game_app.h"
#include "app/common/run_seed.h"
#include "support/engine_fixture.h"
#include "support/game_process.h"

namespace gp::testing {
namespace {

TEST(RunSeedTest, ClockReadingsAMomentApartGiveDifferentSeeds) {
  const std::uint64_t now = 1'798'000'000'000'000'000ull;  // nanoseconds since 1970
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs = {
      {0, 1}, {now, now + 1}, {now, now + 1000}, {now, now + 1'000'000'000}, {now, now << 1}};
  for (const auto& [a, b] : pairs) {
    EXPECT_NE(app::SeedFromClock(a), app::SeedFromClock(b)) << a << " " << b;
    EXPECT_EQ(app::SeedFromClock(a), app::SeedFromClock(a)) << a;
  }
}

TEST(RunSeedTest, AGivenSeedIsKeptAndNoneComesFromTheClock) {
  EXPECT_EQ(app::RunSeed(1u), 1u);
  EXPECT_EQ(app::RunSeed(0u), 0u);
  EXPECT_EQ(app::RunSeed(4294967295u), 4294967295u);
  std::set<std::uint32_t> seeds;
  for (int i = 0; i < 3; ++i)
    seeds.insert(app::RunSeed(std::nullopt));
  EXPECT_GT(seeds.size(), 1u);
}

TEST(RunSeedTest, HelpSaysWhereTheSeedComesFrom) {
  std::vector<std::string> args = {"gempaint", "--help"};
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(app::RunGameMain(static_cast<int>(argv.size()), argv.data()), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(help.find("one from the clock"), std::string::npos) << help;
}

struct GameRun {
  std::string seedLine;
  std::uint32_t seed = 0;
  std::string customer;
};

// Runs the headless game into the main scene and reads the seed and the customer it printed.
GameRun RunToTheMenu(const TempDir& dir, const std::vector<std::string>& extra) {
  const auto log = dir.path() / "output.txt";
  std::vector<std::string> args = {"--headless",
                                   "--frames",
                                   "380",
                                   "--ad-fill",
                                   "0",
                                   "--data-dir",
                                   (dir.path() / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const int code = RunGame(args, log);
  std::ifstream in(log);
  const std::string output{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(code, 0) << output;
  GameRun run;
  std::smatch m;
  if (std::regex_search(output, m, std::regex(R"(random seed (\d+)(.*)\n)"))) {
    run.seed = static_cast<std::uint32_t>(std::stoul(m[1]));
    run.seedLine = m[0];
  }
  if (std::regex_search(output, m, std::regex(R"(customer: [^\n]+)"))) run.customer = m[0];
  EXPECT_FALSE(run.seedLine.empty()) << output;
  EXPECT_FALSE(run.customer.empty()) << output;
  return run;
}

TEST(RunSeedGameTest, LaunchesWithoutASeedMeetOtherCustomersAndASeedPlaysOneAgain) {
  ASSERT_TRUE(std::filesystem::exists(GameExecutable())) << GameExecutable();
  TempDir dir;
  std::vector<GameRun> fromClock;
  std::set<std::string> customers;
  for (int i = 0; i < 3; ++i) {
    fromClock.push_back(RunToTheMenu(dir, {}));
    EXPECT_NE(fromClock.back().seedLine.find("(from the clock)"), std::string::npos);
    customers.insert(fromClock.back().customer);
  }
  EXPECT_NE(fromClock[0].seed, fromClock[1].seed);
  EXPECT_NE(fromClock[1].seed, fromClock[2].seed);
  // Three clock seeds drawing one and the same outfit would be a chance of about 1 in 30000.
  EXPECT_GT(customers.size(), 1u);
  // The printed seed is the one that was used: given back, it draws the same customer.
  for (const GameRun& run : fromClock) {
    const GameRun again = RunToTheMenu(dir, {"--seed", std::to_string(run.seed)});
    EXPECT_EQ(again.seed, run.seed);
    EXPECT_EQ(again.seedLine.find("from the clock"), std::string::npos) << again.seedLine;
    EXPECT_EQ(again.customer, run.customer);
  }
}

}  // namespace
}  // namespace gp::testing
