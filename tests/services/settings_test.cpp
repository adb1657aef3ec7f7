#include "platform/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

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

class BadValues : public Settings, public ::testing::WithParamInterface<std::string> {};

// One value that is not a 32-bit integer: it is dropped with one error line naming the
// file and the key, and every other key is kept, in memory and through the next save.
TEST_P(BadValues, DropOnlyTheBadKey) {
  WriteFileText(file_, "{\"Level\": 37, \"a\": " + GetParam() + ", \"Sound\": 1}");
  {
    LogCapture log;
    SettingsStore store(file_);
    EXPECT_EQ(store.GetInt("Level"), 37);
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_EQ(log.Lines().size(), 1U);
    EXPECT_EQ(ErrorLines(log), 1U);
    EXPECT_TRUE(ErrorNames(log, file_));
    EXPECT_NE(log.Lines()[0].text.find("\"a\""), std::string::npos);
    store.SetInt("Mobile", 2);
  }
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(nlohmann::json::parse(*ReadFileText(file_)),
            nlohmann::json::parse(R"({"Level": 37, "Sound": 1, "Mobile": 2})"));
}

INSTANTIATE_TEST_SUITE_P(Values, BadValues,
                         ::testing::Values("\"1\"", "1.5", "true", "null", "{}", "[1]",
                                           "2147483648", "-2147483649", "4294967296", "1e3",
                                           "1e400", "-1e400", "1E+99999"));

class UnparsableSettings : public Settings, public ::testing::WithParamInterface<std::string> {};

// A file that does not parse reads as empty with one error line and stays untouched
// until the first save, which sets it aside as "<file>.corrupt" before replacing it.
TEST_P(UnparsableSettings, ReadEmptyAndAreSetAsideBeforeTheFirstSave) {
  const std::string corrupt = GetParam();
  const auto aside = dir_ / "settings.json.corrupt";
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
    EXPECT_FALSE(FileExists(aside));
  }
  {
    LogCapture log;
    SettingsStore store(file_);  // still corrupt on a second start
    EXPECT_EQ(ErrorLines(log), 1U);
    store.SetInt("b", 8);
    EXPECT_EQ(ReadFileText(aside), corrupt);
    EXPECT_TRUE(log.Contains("Settings file '" + file_.string() + "' was corrupt; it is kept as '" +
                             aside.string() + "'"));
  }
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.GetInt("b"), 8);
  EXPECT_FALSE(store.HasKey("a"));
}

INSTANTIATE_TEST_SUITE_P(Files, UnparsableSettings,
                         ::testing::Values("", "not json",
                                           std::string("\xff\xfe\x00\x01garbage", 11), "{\"a\":1",
                                           "[1,2]", "7", "{\"bad\xc3\x28\":1}"));

TEST_F(Settings, AnEarlierCorruptCopyIsNeverOverwritten) {
  const auto aside = dir_ / "settings.json.corrupt";
  const auto second = dir_ / "settings.json.corrupt.1";
  WriteFileText(aside, "first");
  WriteFileText(file_, "second");
  SettingsStore store(file_);
  store.SetInt("Level", 1);
  EXPECT_EQ(ReadFileText(aside), "first");
  EXPECT_EQ(ReadFileText(second), "second");
  EXPECT_EQ(SettingsStore(file_).GetInt("Level"), 1);
}

// However often the file is found corrupt, saving goes on: the newest copies are kept and
// the oldest removed.
TEST_F(Settings, OnlyTheNewestCorruptCopiesAreKeptAndSavingGoesOn) {
  const auto copy = [&](int n) {
    return dir_ / (n == 0 ? std::string("settings.json.corrupt")
                          : "settings.json.corrupt." + std::to_string(n));
  };
  for (int n = 0; n < 100; ++n)
    WriteFileText(copy(n), "old " + std::to_string(n));
  WriteFileText(dir_ / "settings.json.corrupted", "not a copy");
  for (int round = 0; round < 3; ++round) {
    WriteFileText(file_, "corrupt " + std::to_string(round));
    SettingsStore store(file_);
    store.SetInt("Level", round);
    EXPECT_EQ(SettingsStore(file_).GetInt("Level", -1), round);
    EXPECT_EQ(ReadFileText(copy(100 + round)), "corrupt " + std::to_string(round));
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{
                      "settings.json", "settings.json.corrupt.100", "settings.json.corrupt.101",
                      "settings.json.corrupt.102", "settings.json.corrupt.98",
                      "settings.json.corrupt.99", "settings.json.corrupted"}));
}

TEST_F(Settings, AFileTooLargeToHoldSettingsIsSetAside) {
  WriteFileText(file_, "{\"Level\": 3" + std::string(SettingsStore::kMaxFileBytes, ' ') + "}");
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(ErrorLines(log), 1U);
  store.SetInt("Level", 4);
  EXPECT_TRUE(FileExists(dir_ / "settings.json.corrupt"));
  EXPECT_EQ(SettingsStore(file_).GetInt("Level"), 4);
}

// A file of many keys, as a player's store may hold.
void WriteManyKeys(const std::filesystem::path& file, int count) {
  nlohmann::json document = nlohmann::json::object();
  for (int k = 0; k < count; ++k)
    document["key" + std::to_string(k)] = k;
  document["Level"] = 37;
  WriteFileText(file, document.dump());
}

// Reads through the real reader, but fails with `error` the first `failures` times.
SettingsStore::Reader FailingReader(int error, int failures, int* reads) {
  return [=](const std::filesystem::path& file) mutable {
    ++*reads;
    if (failures-- > 0)
      return SettingsFileRead{SettingsFileRead::Outcome::Failed, {}, std::strerror(error)};
    return SettingsStore::ReadFile(file);
  };
}

class ReadErrors : public Settings, public ::testing::WithParamInterface<int> {};

// A read error while the store loads never leads to a save over the file: the change
// stays in memory with one error line, and the file keeps every key.
TEST_P(ReadErrors, NeverLeadToASaveOverTheUnreadFile) {
  WriteManyKeys(file_, 400);
  const auto before = ReadFileText(file_);
  int reads = 0;
  LogCapture log;
  SettingsStore store(file_, FailingReader(GetParam(), 1000, &reads));
  ASSERT_EQ(ErrorLines(log), 1U);
  EXPECT_TRUE(ErrorNames(log, file_));
  EXPECT_NE(log.Lines()[0].text.find(std::strerror(GetParam())), std::string::npos);
  EXPECT_EQ(store.GetInt("Level"), 0);
  log.Clear();
  store.SetInt("Level", 1);
  store.DeleteAll();
  EXPECT_EQ(ErrorLines(log), 2U);  // one per change that could not be saved
  EXPECT_EQ(ReadFileText(file_), before);
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(file_)));
  EXPECT_GT(reads, 3);  // every read and save tried the file again
}

// Once the file reads again, the changes made meanwhile are laid over its values.
TEST_P(ReadErrors, ChangesMadeMeanwhileAreLaidOverTheFileOnceItReads) {
  WriteManyKeys(file_, 400);
  int reads = 0;
  SettingsStore store(file_, FailingReader(GetParam(), 2, &reads));  // the load and one retry
  EXPECT_FALSE(store.HasKey("Level"));                               // the first retry fails too
  store.SetInt("Mobile", 3);  // the second retry reads the file
  store.DeleteKey("key7");
  SettingsStore restarted(file_);
  EXPECT_EQ(restarted.GetInt("Level"), 37);
  EXPECT_EQ(restarted.GetInt("Mobile"), 3);
  EXPECT_EQ(restarted.GetInt("key399"), 399);
  EXPECT_FALSE(restarted.HasKey("key7"));
  EXPECT_EQ(store.GetInt("key398"), 398);
}

// Deletions asked while the file could not be read reach the file once it reads.
TEST_P(ReadErrors, DeletionsMadeMeanwhileReachTheFile) {
  WriteManyKeys(file_, 3);
  {
    int reads = 0;
    SettingsStore store(file_, FailingReader(GetParam(), 2, &reads));
    store.DeleteKey("key1");  // its first retry fails, its save reads the file
    store.SetInt("key2", 20);
  }
  SettingsStore restarted(file_);
  EXPECT_FALSE(restarted.HasKey("key1"));
  EXPECT_EQ(restarted.GetInt("key0"), 0);
  EXPECT_TRUE(restarted.HasKey("key0"));
  EXPECT_EQ(restarted.GetInt("key2"), 20);
  EXPECT_EQ(restarted.GetInt("Level"), 37);
  {
    int reads = 0;
    SettingsStore store(file_, FailingReader(GetParam(), 2, &reads));
    store.DeleteAll();
    store.SetInt("Sound", 1);
  }
  EXPECT_EQ(nlohmann::json::parse(*ReadFileText(file_)), nlohmann::json::parse(R"({"Sound": 1})"));
}

INSTANTIATE_TEST_SUITE_P(Errors, ReadErrors, ::testing::Values(EIO, EMFILE, EACCES, ENOMEM));

// Without injection: a file without read permission, as a user (not as root).
TEST_F(Settings, AFileWithoutReadPermissionIsNotSavedOver) {
  WriteManyKeys(file_, 10);
  ASSERT_EQ(::chmod(file_.c_str(), 0200), 0);
  if (::geteuid() == 0 || ::access(file_.c_str(), R_OK) == 0) {
    GTEST_SKIP() << "running as root: the file is readable all the same";
  }
  {
    SettingsStore store(file_);
    store.SetInt("Level", 1);
  }
  ASSERT_EQ(::chmod(file_.c_str(), 0600), 0);
  EXPECT_EQ(SettingsStore(file_).GetInt("key9"), 9);
}

// A pipe where the file should be: the store does not wait for a writer, reads as empty
// and never replaces the pipe.
TEST_F(Settings, APipeIsNeitherWaitedOnNorReplaced) {
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  LogCapture log;
  SettingsStore store(file_);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(ErrorLines(log), 1U);
  store.SetInt("Level", 2);
  EXPECT_EQ(store.GetInt("Level"), 2);
  EXPECT_EQ(std::filesystem::status(file_).type(), std::filesystem::file_type::fifo);
}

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
