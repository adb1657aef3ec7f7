/*
 * Checks which lines a run of the game prints to the console, which it keeps in its log file, and
 * how it says where both are. Two tests drive the RunLog object directly and one the level parser;
 * the rest start the game in this same process with a command line, then read its exit code, its
 * captured error stream and, in one test, the log file in a temporary folder. The console level is
 * shared by the whole process, so two tests also check its value once a run is over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/game_app.h"
#include "app/common/run_log.h"
#include "app/game_main.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Opened in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, so a missing log shows up as a failed text search.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The result of one run. RunQuietly fills it by position, so the order of code, out and err
// matters.
struct Printed {
  int code;
  std::string out, err;
};

// Captures both streams around the run, so nothing reaches the test's own output. GoogleTest
// allows one open capture per stream, so both must be collected before the next call.
Printed RunQuietly(std::vector<std::string> args) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int code = RunInProcess(std::move(args));
  std::string err = ::testing::internal::GetCapturedStderr();
  return {code, ::testing::internal::GetCapturedStdout(), std::move(err)};
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Names match in lower case only. "status" appears as a level in the log file but cannot be chosen
// for the console.
TEST(RunLogTest, ParsesTheConsoleLevels) {
  struct Case {
    const char* text;
    bool ok;
    LogLevel level;
  };
  for (const Case& c :
       {Case{"info", true, LogLevel::Info}, Case{"warning", true, LogLevel::Warning},
        Case{"error", true, LogLevel::Error}, Case{"debug", false, LogLevel::Info},
        Case{"status", false, LogLevel::Info}, Case{"", false, LogLevel::Info},
        Case{"INFO", false, LogLevel::Info}}) {
    LogLevel level = LogLevel::Info;
    EXPECT_EQ(app::ParseConsoleLevel(c.text, level), c.ok) << c.text;
    // The level in a refused row is only a filler, so it is not compared.
    if (c.ok) {
      EXPECT_EQ(level, c.level) << c.text;
    }
  }
}

TEST(RunLogTest, SaysWhereTheDataAndTheLogFileAreAndGivesTheConsoleLevelBack) {
  TempDir data;
  // This subfolder is not created here, so an open log file also shows that the run makes its own
  // folder.
  const auto folder = data.path() / "made";
  const LogLevel before = Log::ConsoleLevel();
  ::testing::internal::CaptureStderr();
  {
    // The inner scope ends the run's lifetime before the last checks, because it is the destructor
    // that gives the console level back.
    const app::RunLog run(LogLevel::Error, folder);
    EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Error);
    EXPECT_TRUE(run.File().IsOpen());
  }
  // Compared whole: both status lines come out even at the Error level, and nothing else does.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "data folder: " + folder.string() +
                "\nlog file: " + (folder / "gempaint.log").string() + "\n");
  EXPECT_EQ(Log::ConsoleLevel(), before);
}

TEST(RunLogTest, ALogFileThatCannotBeWrittenIsAWarningAndTheRunGoesOn) {
  TempDir data;
  // A folder with the log file's name blocks the file whatever rights the user has, which a
  // read-only file would not do for an administrator.
  std::filesystem::create_directories(data.path() / "gempaint.log");
  ::testing::internal::CaptureStderr();
  { const app::RunLog run(LogLevel::Warning, data.path()); }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Has(err, "warning: log file: " + (data.path() / "gempaint.log").string() +
                           " is there and is not a regular file; this run keeps no log file"))
      << err;
}

// A headless run prints its status lines and holds back its info lines, which are in the
// log file; --log info prints them too.
TEST(RunLogTest, TheGameKeepsItsInfoLinesInTheLogFileUnlessAskedToPrintThem) {
  TempDir data;
  const std::string dir = data.path().string();
  const auto quiet = RunQuietly({"gempaint", "--headless", "--frames", "3", "--data-dir", dir});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_TRUE(Has(quiet.err, "data folder: " + dir + "\n")) << quiet.err;
  EXPECT_TRUE(Has(quiet.err, "log file: " + dir + "/gempaint.log\n")) << quiet.err;
  // Absence on the console proves little alone; the file check below shows that the line was
  // logged and held back.
  EXPECT_FALSE(Has(quiet.err, "Mobile Ads Initializing.")) << quiet.err;
  const std::string file = ReadAll(data.path() / "gempaint.log");
  // Level names are padded to one width: "info" takes four spaces after it and "status" two.
  EXPECT_TRUE(Has(file, " info    Mobile Ads Initializing.\n")) << file;
  EXPECT_TRUE(Has(file, " status  data folder: " + dir + "\n")) << file;

  const auto loud =
      RunQuietly({"gempaint", "--headless", "--frames", "3", "--data-dir", dir, "--log", "info"});
  ASSERT_EQ(loud.code, 0) << loud.err;
  EXPECT_TRUE(Has(loud.err, "Mobile Ads Initializing.\n")) << loud.err;
  // The first run's file is kept beside the second's.
  EXPECT_EQ(ReadAll(data.path() / "gempaint.previous.log"), file);
  // The level asked for with --log info must not outlast the run, or later tests in this process
  // would print more.
  EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Warning);
}

// Error is the strictest level that can be asked for, so status lines that pass here pass at the
// other levels too.
TEST(RunLogTest, StatusLinesPrintEvenWhenOnlyErrorsAreAskedFor) {
  TempDir data;
  const std::string dir = data.path().string();
  const auto run =
      RunQuietly({"gempaint", "--headless", "--frames", "3", "--data-dir", dir, "--log", "error"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(Has(run.err, "data folder: " + dir + "\n")) << run.err;
  EXPECT_TRUE(Has(run.err, "log file: " + dir + "/gempaint.log\n")) << run.err;
  EXPECT_FALSE(Has(run.err, "Mobile Ads Initializing.")) << run.err;
}

TEST(RunLogTest, AnUnknownLogLevelIsACommandLineError) {
  const auto run = RunQuietly({"gempaint", "--headless", "--log", "debug"});
  // A bad command line exits with 2, which keeps it apart from a run that starts and then fails.
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(Has(run.err, "gempaint: --log needs info, warning or error, not 'debug'")) << run.err;
}

// --verbose and --quiet are --log info and --log error by other names; only one of the three.
TEST(RunLogTest, VerboseAndQuietAreTheInfoAndErrorLevels) {
  TempDir data;
  const std::string dir = data.path().string();
  const auto verbose =
      RunQuietly({"gempaint", "--headless", "--frames", "3", "--data-dir", dir, "--verbose"});
  ASSERT_EQ(verbose.code, 0) << verbose.err;
  EXPECT_TRUE(Has(verbose.err, "Mobile Ads Initializing.\n")) << verbose.err;
  const auto quiet =
      RunQuietly({"gempaint", "--headless", "--frames", "3", "--data-dir", dir, "--quiet"});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_FALSE(Has(quiet.err, "Mobile Ads Initializing.")) << quiet.err;
  EXPECT_TRUE(Has(quiet.err, "data folder: " + dir + "\n")) << quiet.err;
  for (const std::vector<std::string>& both :
       {std::vector<std::string>{"--verbose", "--quiet"}, {"--log", "info", "--quiet"}}) {
    // Each pair is appended to the same base, for example gempaint --headless --log info --quiet.
    // No data folder is given, since the refusal is expected before a run starts.
    std::vector<std::string> args = {"gempaint", "--headless"};
    args.insert(args.end(), both.begin(), both.end());
    const auto run = RunQuietly(args);
    EXPECT_EQ(run.code, 2) << both[0];
    EXPECT_TRUE(Has(run.err, "choose one of --log, --verbose and --quiet")) << run.err;
  }
}

}  // namespace
}  // namespace gp::testing
