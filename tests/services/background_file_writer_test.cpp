// The background writer: the latest content given reaches the file, a removal queued after
// a write is the last word, a failure is told on the caller's thread until a write
// succeeds, and
// destroying the writer finishes what was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/engine_fixture.h"

namespace gp::testing {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(BackgroundFileWriterTest, TheLatestContentGivenIsWhatTheFileHolds) {
  TempDir dir;
  const auto file = dir.path() / "kept.save";
  BackgroundFileWriter writer(file);
  for (int i = 0; i < 200; ++i)
    writer.Write(Bytes("content " + std::to_string(i)));
  writer.Flush();
  EXPECT_EQ(ReadFileText(file), "content 199");
  EXPECT_FALSE(writer.LastFailure());
  EXPECT_FALSE(std::filesystem::exists(AtomicWriteTempPath(file)));
}

TEST(BackgroundFileWriterTest, ARemovalAfterAWriteIsTheLastWord) {
  TempDir dir;
  const auto file = dir.path() / "kept.save";
  BackgroundFileWriter writer(file);
  writer.Write(Bytes("a long content"));
  writer.Remove();
  writer.Flush();
  EXPECT_FALSE(std::filesystem::exists(file));
  writer.Write(Bytes("again"));
  writer.Flush();
  EXPECT_EQ(ReadFileText(file), "again");
}

TEST(BackgroundFileWriterTest, AFailureIsKeptUntilAWriteSucceeds) {
  TempDir dir;
  const auto folder = dir.path() / "kept.save";
  std::filesystem::create_directory(folder);
  BackgroundFileWriter writer(folder);
  writer.Write(Bytes("cannot go over a folder"));
  writer.Flush();
  const auto failure = writer.LastFailure();
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("kept.save"), std::string::npos) << *failure;
  EXPECT_TRUE(writer.LastFailure());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::filesystem::remove(folder);
  writer.Write(Bytes("now it can"));
  writer.Flush();
  EXPECT_FALSE(writer.LastFailure());
  EXPECT_EQ(ReadFileText(folder), "now it can");
}

TEST(BackgroundFileWriterTest, DestroyingTheWriterFinishesWhatWasGiven) {
  TempDir dir;
  const auto file = dir.path() / "kept.save";
  {
    BackgroundFileWriter writer(file);
    writer.Write(Bytes("last words"));
  }
  EXPECT_EQ(ReadFileText(file), "last words");
}

}  // namespace
}  // namespace gp::testing
