/*
 * Checks how a capture's file name is built: a local date and time is formatted with a culture's
 * patterns, made fit for a file name, and given a numbered suffix when the folder already holds
 * that name. Two tests change the process locale or time zone, so they save the earlier setting
 * first and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "capture/capture_file_name.h"
#include "support/engine_fixture.h"

namespace gp {
namespace {

struct NameCase {
  const char* culture;
  DateTimeCulture patterns;
  LocalDateTime when;
  const char* expected;
};

// An afternoon hour tells 24-hour patterns (15) from 12-hour ones (3), and day 26 cannot pass for
// a month.
const LocalDateTime kBoxingDay{2024, 12, 26, 15, 5, 9};

TEST(CaptureFileNameTest, NamesFollowTheCulturesDateAndTime) {
  const DateTimeCulture german{"dd.MM.yyyy", "HH:mm:ss", "", ""};
  const DateTimeCulture american{"M/d/yyyy", "h:mm:ss tt", "AM", "PM"};
  const DateTimeCulture iso{"yyyy-MM-dd", "HH:mm:ss", "", ""};
  const DateTimeCulture korean{"yyyy. M. d.", "tt h:mm:ss", "오전", "오후"};
  const DateTimeCulture quoted{"dd 'de' MM 'de' yyyy", "H'h'mm", "", ""};
  // Slashes, colons and spaces turn into underscores while dots and dashes stay: 12/26/2024
  // 3:05:09 PM ends as 12_26_2024_3_05_09_PM. Midnight in a 12-hour pattern reads 12, not 0.
  const NameCase cases[] = {
      {"invariant", DateTimeCulture::Invariant(), kBoxingDay, "Image12_26_2024_15_05_09.png"},
      {"invariant", {}, {2025, 1, 2, 0, 0, 0}, "Image01_02_2025_00_00_00.png"},
      {"invariant", {}, {2031, 7, 31, 23, 59, 59}, "Image07_31_2031_23_59_59.png"},
      {"invariant", {}, {999, 3, 4, 5, 6, 7}, "Image03_04_0999_05_06_07.png"},
      {"de-DE", german, kBoxingDay, "Image26.12.2024_15_05_09.png"},
      {"en-US", american, kBoxingDay, "Image12_26_2024_3_05_09_PM.png"},
      {"en-US", american, {2024, 12, 26, 0, 5, 9}, "Image12_26_2024_12_05_09_AM.png"},
      {"sv-SE", iso, kBoxingDay, "Image2024-12-26_15_05_09.png"},
      {"ko-KR", korean, kBoxingDay, "Image2024._12._26._오후_3_05_09.png"},
      {"pt-BR quoted", quoted, kBoxingDay, "Image26_de_12_de_2024_15h05.png"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(CaptureFileName(c.when, c.patterns), c.expected) << c.culture;
  }
}

TEST(CaptureFileNameTest, TheInvariantFormIgnoresTheProcessLocale) {
  const char* before = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer refers to.
  const std::string saved = before ? before : "C";
  std::setlocale(LC_ALL, "C.UTF-8");
  EXPECT_EQ(CaptureFileName(kBoxingDay), "Image12_26_2024_15_05_09.png");
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(CaptureFileNameTest, LocalTimeFollowsTheTimeZone) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  setenv("TZ", "GPT-3", 1);  // three hours east of UTC, no daylight saving
  tzset();
  const std::time_t now = std::time(nullptr);
  const LocalDateTime local = CurrentLocalDateTime();
  std::tm utc{};
  gmtime_r(&now, &utc);
  if (before) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    // Unset rather than set to an empty string, which would not mean the system's default zone.
    unsetenv("TZ");
  }
  tzset();
  // The second may have turned over between the two reads; the hour moves with it rarely.
  EXPECT_EQ(local.hour, (utc.tm_hour + 3) % 24);
  EXPECT_GE(local.year, 2024);
  EXPECT_GE(local.month, 1);
  EXPECT_LE(local.month, 12);
}

// The bare name counts as the first, so suffixes begin at _2, and each file written here pushes
// the next free number up by one.
TEST(CaptureFileNameTest, ALaterCaptureInTheSameSecondGetsASuffix) {
  testing::TempDir folder;
  const std::string name = "Image12_26_2024_15_05_09.png";
  EXPECT_EQ(FreeFileName(folder.path(), name), name);
  std::ofstream(folder.path() / name) << "x";
  EXPECT_EQ(FreeFileName(folder.path(), name), "Image12_26_2024_15_05_09_2.png");
  std::ofstream(folder.path() / "Image12_26_2024_15_05_09_2.png") << "x";
  EXPECT_EQ(FreeFileName(folder.path(), name), "Image12_26_2024_15_05_09_3.png");
  EXPECT_EQ(FreeFileName(folder.path(), "Image01_01_2025_00_00_00.png"),
            "Image01_01_2025_00_00_00.png");
}

}  // namespace
}  // namespace gp
