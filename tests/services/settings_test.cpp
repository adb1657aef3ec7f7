#include "platform/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files.h"
#include "temp_folder.h"

namespace gp {
namespace {

using gp::testing::FileSizeLimit;
using gp::testing::TempFolder;

std::size_t ErrorLines(const LogCapture& log) {
  std::size_t count = 0;
  for (const auto& line : log.Lines())
    count += line.level == LogLevel::Error ? 1 : 0;
  return count;
}

bool ErrorNames(const LogCapture& log, const std::filesystem::path& file) {
  for (const auto& line : log.Lines()) {
    if (line.level == LogLevel::Error && line.text.find(file.string()) != std::string::npos) {
      return true;
    }
  }
  return false;
}

class Settings : public ::testing::Test {
 protected:
  TempFolder dir_;
  std::filesystem::path file_ = dir_ / "settings.json";
};

TEST_F(Settings, AbsentKeysReadTheDefaultAndNothingIsWritten) {
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_EQ(store.GetInt("Level"), 0);
  EXPECT_EQ(store.GetInt("Level", 7), 7);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_FALSE(FileExists(file_));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Settings, ValuesSurviveARestart) {
  {
    SettingsStore store(file_);
    store.SetInt("Level", 3);
    store.SetInt("Level", 4);
    store.SetInt("Sound", 1);
    store.SetInt("min", std::numeric_limits<std::int32_t>::min());
    store.SetInt("max", std::numeric_limits<std::int32_t>::max());
    store.SetInt(
        "gr\xc3\xbc\xc3\x9f"
        "e",
        -5);
    EXPECT_EQ(store.GetInt("Level", 9), 4);
  }
  LogCapture log;
  SettingsStore restarted(file_);
  EXPECT_EQ(restarted.GetInt("Level", 9), 4);
  EXPECT_EQ(restarted.GetInt("Sound"), 1);
  EXPECT_EQ(restarted.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(restarted.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(restarted.GetInt("gr\xc3\xbc\xc3\x9f"
                             "e"),
            -5);
  EXPECT_EQ(restarted.GetInt("Music", 2), 2);
  EXPECT_TRUE(log.Lines().empty());

  const auto document = nlohmann::json::parse(*ReadFileText(file_));
  EXPECT_EQ(document, nlohmann::json::parse(R"({"Level":4,"Sound":1,"min":-2147483648,
      "max":2147483647,"gr\u00fc\u00dfe":-5})"));
}

TEST_F(Settings, DeletesAreSaved) {
  {
    SettingsStore store(file_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
  }
  {
    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
  }
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(Settings, InterruptedSaveLeavesTheOldValues) {
  {
    SettingsStore store(file_);
    store.SetInt("Level", 5);
  }
  // A crash between writing the temp file and the rename leaves this behind.
  WriteFileText(AtomicWriteTempPath(file_), "{\n  \"Level\": 6,\n  \"Mob");

  LogCapture log;
  SettingsStore store(file_);
  EXPECT_EQ(store.GetInt("Level"), 5);
  EXPECT_TRUE(log.Lines().empty());

  store.SetInt("Mobile", 2);
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(file_)));
  SettingsStore restarted(file_);
  EXPECT_EQ(restarted.GetInt("Level"), 5);
  EXPECT_EQ(restarted.GetInt("Mobile"), 2);
}

class CorruptSettings : public Settings, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorruptSettings, ReadEmptyWithOneErrorAndStayUntilTheNextSet) {
  const std::string corrupt = GetParam();
  WriteFileText(file_, corrupt);
  {
    LogCapture log;
    SettingsStore store(file_);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 42), 42);
    EXPECT_EQ(ErrorLines(log), 1U);
    EXPECT_EQ(log.Lines().size(), 1U);
    EXPECT_TRUE(ErrorNames(log, file_));
    store.DeleteKey("a");  // nothing to delete: nothing is written
    EXPECT_EQ(ReadFileText(file_), corrupt);
  }
  {
    LogCapture log;
    SettingsStore store(file_);  // still corrupt on a second start
    EXPECT_EQ(ErrorLines(log), 1U);
    EXPECT_EQ(ReadFileText(file_), corrupt);
    store.SetInt("b", 8);
  }
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.GetInt("b"), 8);
  EXPECT_FALSE(store.HasKey("a"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptSettings,
    ::testing::Values("", "not json", std::string("\xff\xfe\x00\x01garbage", 11), "{\"a\":1",
                      "[1,2]", "7", "{\"a\":\"1\"}", "{\"a\":1.5}", "{\"a\":true}", "{\"a\":null}",
                      "{\"a\":{}}", "{\"a\":[1]}", "{\"a\":2147483648}", "{\"a\":-2147483649}",
                      "{\"a\":1,\"b\":4294967296}", "{\"bad\xc3\x28\":1}"));

TEST_F(Settings, UnreadableFileReadsEmptyWithOneError) {
  std::filesystem::create_directory(file_);  // a folder where the file should be
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(ErrorLines(log), 1U);
  EXPECT_TRUE(ErrorNames(log, file_));
}

// Checks a store whose saves fail: one error line per failed save, the value
// stays in memory, and the file keeps what was saved before.
void ExpectFailedSaveKeepsOldFile(const std::filesystem::path& file, SettingsStore& store,
                                  const std::function<void()>& setWhileFailing) {
  const auto before = ReadFileText(file);
  LogCapture log;
  setWhileFailing();
  EXPECT_EQ(ErrorLines(log), 1U);
  EXPECT_EQ(log.Lines().size(), 1U);
  EXPECT_TRUE(ErrorNames(log, file));
  EXPECT_EQ(store.GetInt("Level"), 2);
  EXPECT_EQ(ReadFileText(file), before);
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(file)));
  SettingsStore restarted(file);
  EXPECT_EQ(restarted.GetInt("Level"), 1);
}

TEST_F(Settings, FailedSaveKeepsMemoryValueAndSavedFile) {
  SettingsStore store(file_);
  store.SetInt("Level", 1);
  ExpectFailedSaveKeepsOldFile(file_, store, [&] {
    FileSizeLimit limit(4);  // the save fails part-way, even for root
    store.SetInt("Level", 2);
  });
  store.SetInt("Sound", 1);  // the next good save carries the kept value too
  SettingsStore restarted(file_);
  EXPECT_EQ(restarted.GetInt("Level"), 2);
}

TEST_F(Settings, ReadOnlyFolderKeepsMemoryValueAndSavedFile) {
  SettingsStore store(file_);
  store.SetInt("Level", 1);
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
  if (::geteuid() == 0 || ::access(dir_.Path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "running as root: a read-only folder is still writable";
  }
  ExpectFailedSaveKeepsOldFile(file_, store, [&] { store.SetInt("Level", 2); });
}

TEST_F(Settings, MissingFolderLogsAndKeepsMemoryValue) {
  const auto file = dir_ / "missing" / "settings.json";
  SettingsStore store(file);
  LogCapture log;
  store.SetInt("Level", 3);
  EXPECT_EQ(store.GetInt("Level"), 3);
  EXPECT_EQ(ErrorLines(log), 1U);
  EXPECT_TRUE(ErrorNames(log, file));
}

TEST_F(Settings, KeyThatIsNotUtf8IsRefused) {
  SettingsStore store(file_);
  LogCapture log;
  store.SetInt("bad\xc3\x28", 1);
  EXPECT_EQ(ErrorLines(log), 1U);
  EXPECT_FALSE(store.HasKey("bad\xc3\x28"));
  EXPECT_FALSE(FileExists(file_));
}

}  // namespace
}  // namespace gp
