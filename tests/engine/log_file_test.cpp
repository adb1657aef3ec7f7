/*
 * Checks how log lines are shared out between standard error and a log file on disk. Most tests
 * open a LogFile in a temporary folder, write through the static Log functions, let the LogFile go
 * out of scope and then read the file back line by line. The console level and the echo switch are
 * state of Log itself and outlive a test, so the tests put them back: the level through a guard,
 * the echo by a second SetEcho call. Times of day are cut off before texts are compared, since
 * they change from run to run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/log_file.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

// Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// getline drops the line ends, and a newline at the very end adds no empty entry, so the size is
// the number of lines written.
std::vector<std::string> FileLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A line of the file without its time of day: "level   text".
std::string WithoutTime(const std::string& line) {
  // Cuts at the first space only, so the padding after the level stays and can be compared.
  const auto space = line.find(' ');
  return space == std::string::npos ? line : line.substr(space + 1);
}

// Restores the console as the tests found it.
class ConsoleLevelGuard {
 public:
  // The level is read here, so the guard has to be made before the test's first SetConsoleLevel.
  ConsoleLevelGuard() : level_(Log::ConsoleLevel()) {}
  ~ConsoleLevelGuard() { Log::SetConsoleLevel(level_); }
  ConsoleLevelGuard(const ConsoleLevelGuard&) = delete;
  ConsoleLevelGuard& operator=(const ConsoleLevelGuard&) = delete;

 private:
  LogLevel level_;
};

TEST(LogFileTest, EveryLevelGoesToTheFileWhileTheConsoleHoldsBackInfo) {
  TempDir folder;
  const ConsoleLevelGuard guard;
  Log::SetConsoleLevel(LogLevel::Warning);
  LogCapture capture;
  ::testing::internal::CaptureStderr();
  {
    // The inner block ends the LogFile's life before its file is read back.
    LogFile file(folder.path());
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    EXPECT_EQ(file.Path(), folder.path() / "gempaint.log");
    Log::Info("Reduction");
    Log::Warning("a warning line");
    Log::Error("No Account Selected!");
    Log::Status("data folder: /somewhere");
  }
  const std::string console = ::testing::internal::GetCapturedStderr();
  // On the console, warnings and errors carry a prefix, a status line is bare, and the info line
  // is missing.
  EXPECT_EQ(console,
            "warning: a warning line\nerror: No Account Selected!\ndata folder: /somewhere\n");

  const auto lines = FileLines(folder.path() / "gempaint.log");
  // One heading line and the four messages. An assertion, because the indexes below need all five.
  ASSERT_EQ(lines.size(), 5u) << ReadAll(folder.path() / "gempaint.log");
  EXPECT_TRUE(lines[0].starts_with("gempaint log of ")) << lines[0];
  // Levels are padded to eight columns: "info" gets four spaces, "warning" one.
  EXPECT_EQ(WithoutTime(lines[1]), "info    Reduction");
  EXPECT_EQ(WithoutTime(lines[2]), "warning a warning line");
  EXPECT_EQ(WithoutTime(lines[3]), "error   No Account Selected!");
  EXPECT_EQ(WithoutTime(lines[4]), "status  data folder: /somewhere");
  // The levels themselves are untouched: captures see what was written.
  ASSERT_EQ(capture.Lines().size(), 4u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(capture.Lines()[3].level, LogLevel::Status);
}

TEST(LogFileTest, TheConsoleLevelChoosesWhatPrintsAndStatusAlwaysDoes) {
  struct Case {
    LogLevel console;
    bool info, warning, error, status;
  };
  const ConsoleLevelGuard guard;
  // Status as the console level gives the same row as Error: errors cannot be silenced by level.
  for (const Case& c : {Case{LogLevel::Info, true, true, true, true},
                        Case{LogLevel::Warning, false, true, true, true},
                        Case{LogLevel::Error, false, false, true, true},
                        Case{LogLevel::Status, false, false, true, true}}) {
    Log::SetConsoleLevel(c.console);
    SCOPED_TRACE(std::string(LogLevelName(c.console)));
    EXPECT_EQ(Log::ShownOnConsole(LogLevel::Info), c.info);
    EXPECT_EQ(Log::ShownOnConsole(LogLevel::Warning), c.warning);
    EXPECT_EQ(Log::ShownOnConsole(LogLevel::Error), c.error);
    EXPECT_EQ(Log::ShownOnConsole(LogLevel::Status), c.status);
  }
  // ShownOnConsole only answers a question; from here on, what really reaches standard error is
  // checked.
  Log::SetConsoleLevel(LogLevel::Error);
  ::testing::internal::CaptureStderr();
  Log::Info("held back");
  Log::Status("Display: headless");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Display: headless\n");
}

TEST(LogFileTest, EchoOffKeepsTheConsoleSilentButTheFileStillGetsEveryLine) {
  TempDir folder;
  ::testing::internal::CaptureStderr();
  {
    LogFile file(folder.path());
    Log::SetEcho(false);
    Log::Status("log file: somewhere");
    Log::Error("an error line");
    Log::SetEcho(true);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The heading and the two lines logged while the echo was off.
  EXPECT_EQ(FileLines(folder.path() / "gempaint.log").size(), 3u);
}

TEST(LogFileTest, StopsAtItsLimitWithALastLineSayingSo) {
  TempDir folder;
  constexpr std::uintmax_t kLimit = 4096;
  Log::SetEcho(false);
  {
    LogFile file(folder.path(), kLimit);
    // Each message takes at least 14 bytes even without its time, so 1000 of them far exceed 4096
    // and the limit is sure to be met.
    for (int i = 0; i < 1000; ++i)
      Log::Info("line " + std::to_string(i));
    EXPECT_TRUE(file.Full());
    // Being full is a state of its own: the file still counts as open.
    EXPECT_TRUE(file.IsOpen());
  }
  Log::SetEcho(true);
  const auto path = folder.path() / "gempaint.log";
  // The limit covers the closing notice too. The lower bound shows that the file was used nearly
  // to its end.
  EXPECT_LE(std::filesystem::file_size(path), kLimit);
  EXPECT_GT(std::filesystem::file_size(path), kLimit - 200);
  const auto lines = FileLines(path);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(WithoutTime(lines[1]), "info    line 0");
  EXPECT_EQ(WithoutTime(lines.back()),
            "warning log file: full at 4096 bytes; the lines after this one are not kept");
  // Every line before the last one is a line of the run, in order.
  EXPECT_EQ(WithoutTime(lines[lines.size() - 2]),
            "info    line " + std::to_string(lines.size() - 3));
}

TEST(LogFileTest, OneHugeLineIsCutInTheFileInsteadOfFillingIt) {
  TempDir folder;
  Log::SetEcho(false);
  {
    // The limit of 65536 bytes is less than the 100000 of the message, so writing it whole would
    // leave no room for the next line.
    LogFile file(folder.path(), 64 * 1024);
    Log::Info(std::string(100000, 'x'));
    Log::Info("after");
    EXPECT_FALSE(file.Full());
  }
  Log::SetEcho(true);
  const auto lines = FileLines(folder.path() / "gempaint.log");
  ASSERT_EQ(lines.size(), 3u);
  // The first 16384 bytes are kept, so the note counts 100000 - 16384 = 83616 more.
  EXPECT_TRUE(lines[1].ends_with("x [... " + std::to_string(100000 - 16 * 1024) + " bytes more]"));
  EXPECT_EQ(WithoutTime(lines[2]), "info    after");
}

TEST(LogFileTest, ThePreviousRunsFileIsKeptBesideTheNewOne) {
  TempDir folder;
  const auto current = folder.path() / "gempaint.log";
  const auto previous = folder.path() / "gempaint.previous.log";
  Log::SetEcho(false);
  // Each pass opens the log anew in the same folder, as a new run would. The third moves the
  // second run's file into the place of the first's.
  for (const std::string run : {"first run", "second run", "third run"}) {
    LogFile file(folder.path());
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    Log::Info(run);
  }
  Log::SetEcho(true);
  EXPECT_EQ(WithoutTime(FileLines(current).back()), "info    third run");
  EXPECT_EQ(WithoutTime(FileLines(previous).back()), "info    second run");
  // Only the one before is kept: no other files appear.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST(LogFileTest, AFileThatCannotBeKeptOrWrittenIsAnErrorAndLosesNothing) {
  {
    // A folder where the log file would go: it is left alone.
    TempDir folder;
    // The nested folder makes this one non-empty and shows afterwards that nothing inside was
    // cleared away.
    std::filesystem::create_directories(folder.path() / "gempaint.log" / "inside");
    LogFile file(folder.path());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Error(), "is there and is not a regular file");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "gempaint.log" / "inside"));
    Log::SetEcho(false);
    // Logging has to go on working while a LogFile that failed to open is alive.
    Log::Info("dropped, not written anywhere");
    Log::SetEcho(true);
  }
  {
    // The previous run's name is taken by a folder: the last run's file is not written over.
    TempDir folder;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // LogFile looks.
    std::ofstream(folder.path() / "gempaint.log") << "last run\n";
    std::filesystem::create_directories(folder.path() / "gempaint.previous.log" / "inside");
    LogFile file(folder.path());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Error().starts_with("cannot keep the previous run's log as ")) << file.Error();
    EXPECT_EQ(ReadAll(folder.path() / "gempaint.log"), "last run\n");
  }
  {
    TempDir folder;
    // The parent folder does not exist, and the LogFile reports that instead of creating it.
    LogFile file(folder.path() / "missing");
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Error().starts_with("cannot be written: ")) << file.Error();
  }
}

}  // namespace
}  // namespace gp::testing
