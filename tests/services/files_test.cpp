/*
 * Exercises the file helpers of platform/files.h on real files, from whole-file reads and writes
 * through listing, deletion and streams to atomic replacement and the clean-up of leftover
 * temporaries. Tests work in TempFolder objects of their own, so none relies on what another left.
 * Two ways of reporting are held apart: a whole-file read that finds no file gives an empty
 * optional, while failed writes and streams that cannot open throw FileError. The atomic-write
 * tests check the target's content and also the folder, where no temporary may remain.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace gp {
namespace {

namespace fs = std::filesystem;
using gp::testing::Bytes;
using gp::testing::FileSizeLimit;
using gp::testing::TempFolder;

// Root passes permission checks whatever the mode bits say, so a test built on a read-only folder
// has to be skipped for it.
bool RunningAsRoot() {
  return ::geteuid() == 0;
}

TEST(Files, WholeFileWriteReplacesAndReadsBack) {
  TempFolder dir;
  const auto file = dir / "a.bin";
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(ReadFileBytes(file).has_value());

  // The length is explicit because construction from the bare literal would stop at the NUL. The
  // 21 bytes are 18 of text, the NUL, 0xFF and the literal's own terminator.
  WriteFileBytes(file, Bytes(std::string("long first content\0\xff", 21)));
  EXPECT_TRUE(FileExists(file));
  EXPECT_EQ(ReadFileBytes(file), Bytes(std::string("long first content\0\xff", 21)));

  // Shorter than the content before it, so a write that did not empty the file first would leave a
  // visible tail.
  WriteFileText(file, "short");
  EXPECT_EQ(ReadFileText(file), "short");
  WriteFileText(file, "");
  // An empty file gives a present but empty vector, which callers can tell from the empty optional
  // of a missing file.
  EXPECT_EQ(ReadFileBytes(file), std::vector<std::uint8_t>{});
}

TEST(Files, ReadsOfAFolderOrMissingFileGiveNothing) {
  TempFolder dir;
  EXPECT_FALSE(ReadFileBytes(dir.Path()).has_value());
  EXPECT_FALSE(ReadFileText(dir / "missing.txt").has_value());
  EXPECT_FALSE(FileExists(dir.Path()));
}

TEST(Files, WriteIntoMissingFolderThrowsWithThePath) {
  TempFolder dir;
  const auto file = dir / "no" / "such" / "x.txt";
  // Caught by hand, since EXPECT_THROW could not look at the message and the stored path.
  try {
    WriteFileText(file, "x");
    FAIL() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    EXPECT_EQ(error.Path(), file);
  }
  EXPECT_THROW(WriteFileAtomic(file, "x"), FileError);
}

TEST(Files, CreateFoldersMakesParentsAndKeepsExisting) {
  TempFolder dir;
  const auto deep = dir / "a" / "b" / "c";
  EXPECT_FALSE(FolderExists(deep));
  CreateFolders(deep);
  EXPECT_TRUE(FolderExists(deep));
  WriteFileText(deep / "kept.txt", "kept");
  // A repeat call on an existing folder must neither throw nor clear it; kept.txt would show the
  // loss.
  CreateFolders(deep);
  EXPECT_EQ(ReadFileText(deep / "kept.txt"), "kept");

  WriteFileText(dir / "plain", "x");
  EXPECT_FALSE(FolderExists(dir / "plain"));
  // A regular file in the way is an error both as the last component and as a parent.
  EXPECT_THROW(CreateFolders(dir / "plain"), FileError);
  EXPECT_THROW(CreateFolders(dir / "plain" / "sub"), FileError);
}

TEST(Files, ListFilesGivesRegularFilesSortedWithFullPaths) {
  TempFolder dir;
  WriteFileText(dir / "b.png", "b");
  WriteFileText(dir / "a.png", "a");
  WriteFileText(dir / "C.png", "c");
  WriteFileText(dir / "a10.png", "a10");
  CreateFolders(dir / "sub");
  WriteFileText(dir / "sub" / "inner.png", "inner");

  // Order is by character code, not by alphabet or number: 'C' (0x43) comes before 'a' (0x61), and
  // "a.png" before "a10.png" because '.' (0x2E) is below '1' (0x31). The folder sub and its
  // content stay out of the list.
  const std::vector<fs::path> expected = {dir / "C.png", dir / "a.png", dir / "a10.png",
                                          dir / "b.png"};
  EXPECT_EQ(ListFiles(dir.Path()), expected);
  EXPECT_EQ(ListFiles(dir / "sub"), std::vector<fs::path>{dir / "sub" / "inner.png"});
  EXPECT_THROW(ListFiles(dir / "missing"), FileError);
}

TEST(Files, DeleteFileRemovesOnlyFiles) {
  TempFolder dir;
  WriteFileText(dir / "x", "x");
  EXPECT_TRUE(DeleteFile(dir / "x"));
  EXPECT_FALSE(FileExists(dir / "x"));
  // A file already gone is reported by false; a folder, below, is an error and stays.
  EXPECT_FALSE(DeleteFile(dir / "x"));
  CreateFolders(dir / "folder");
  EXPECT_THROW(DeleteFile(dir / "folder"), FileError);
  EXPECT_TRUE(FolderExists(dir / "folder"));
}

TEST(Files, AtomicWriteReplacesAndLeavesNoTemp) {
  TempFolder dir;
  const auto file = dir / "settings.json";
  WriteFileAtomic(file, "first content that is longer");
  WriteFileAtomic(file, "second");
  EXPECT_EQ(ReadFileText(file), "second");
  EXPECT_EQ(ListFiles(dir.Path()), std::vector<fs::path>{file});
}

TEST(Files, AtomicWriteReplacesAStaleTemp) {
  TempFolder dir;
  const auto file = dir / "data.save";
  WriteFileText(file, "old");
  // Stands for a writer that stopped before its rename: the target still holds the old content,
  // and the next write must cope with the leftover.
  WriteFileText(AtomicWriteTempPath(file), "partial wri");
  EXPECT_EQ(ReadFileText(file), "old");

  WriteFileAtomic(file, "new");
  EXPECT_EQ(ReadFileText(file), "new");
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(file)));
}

TEST(Files, FailedAtomicWriteKeepsTheOldFileAndRemovesTheTemp) {
  TempFolder dir;
  const auto file = dir / "data.save";
  WriteFileText(file, "old content");
  const std::string big(64 * 1024, 'n');
  {
    FileSizeLimit limit(1024);  // the write fails part-way, even for root
    try {
      WriteFileAtomic(file, big);
      FAIL() << "no FileError";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
  }
  EXPECT_EQ(ReadFileText(file), "old content");
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(file)));
  EXPECT_EQ(ListFiles(dir.Path()), std::vector<fs::path>{file});
}

TEST(Files, AtomicWriteInReadOnlyFolderKeepsTheOldFile) {
  TempFolder dir;
  const auto file = dir / "data.save";
  WriteFileText(file, "old");
  // Replacing by rename needs write permission on the folder, not on the file, so taking it from
  // the folder is enough to make the write fail.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
  if (RunningAsRoot() || ::access(dir.Path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "running as root: a read-only folder is still writable";
  }
  EXPECT_THROW(WriteFileAtomic(file, "new"), FileError);
  EXPECT_EQ(ReadFileText(file), "old");
  EXPECT_FALSE(FileExists(AtomicWriteTempPath(file)));
}

TEST(Files, OutputAndInputStreams) {
  TempFolder dir;
  const auto file = dir / "stream.bin";
  {
    OutputFile out(file);
    EXPECT_TRUE(out.IsOpen());
    out.Write("hello ");
    out.Write(Bytes("world"));
    out.Sync();
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_THROW(out.Write("more"), FileError);
    out.Close();  // closing twice is harmless
  }
  EXPECT_EQ(ReadFileText(file), "hello world");

  InputFile in(file);
  // The stream holds 11 bytes: the first read takes 4, ReadAll continues from there with the other
  // 7, and a read at the end returns 0 instead of throwing.
  std::vector<std::uint8_t> buffer(4);
  ASSERT_EQ(in.Read(buffer), 4U);
  EXPECT_EQ(buffer, Bytes("hell"));
  EXPECT_EQ(in.ReadAll(), Bytes("o world"));
  EXPECT_EQ(in.Read(buffer), 0U);

  // Moving hands over the open file, so the source must report itself closed.
  InputFile moved = std::move(in);
  EXPECT_FALSE(in.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  moved.Close();
  EXPECT_THROW(moved.Read(buffer), FileError);
}

TEST(Files, OutputFileEmptiesAnExistingFile) {
  TempFolder dir;
  const auto file = dir / "x";
  WriteFileText(file, "old old old");
  { OutputFile out(file); }
  EXPECT_EQ(ReadFileText(file), "");
}

TEST(Files, StreamsThrowWhenTheyCannotOpen) {
  TempFolder dir;
  EXPECT_THROW(InputFile(dir / "missing"), FileError);
  // On Linux a plain open of a folder for reading succeeds, so this refusal needs more than a
  // check of open's result.
  EXPECT_THROW(InputFile(dir.Path()), FileError);
  EXPECT_THROW(OutputFile(dir / "missing" / "x"), FileError);
  EXPECT_THROW(OutputFile(dir.Path()), FileError);
}

TEST(Files, FailedStreamWriteThrows) {
  TempFolder dir;
  OutputFile out(dir / "big");
  // Set after the file is open, so the failure must come from Write itself: 100 bytes do not fit
  // in 16.
  FileSizeLimit limit(16);
  EXPECT_THROW(out.Write(std::string(100, 'z')), FileError);
}

// At start, the temporary files that an atomic writer (WriteFileAtomic's "<name>.tmp",
// SavePngFile's "<name>.tmp-XXXXXX") left behind go, for the files it writes there; nothing
// else does, however much it looks like one.
TEST(Files, StaleTemporariesOfAtomicWritesAreRemovedAndNothingElse) {
  TempFolder dir;
  TempFolder outside;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  struct Case {
    const char* name;
    bool stale;
    bool removed;
  };
  // Two rows go, one for each naming. The others differ in one respect: too recent, an extension
  // not asked for, the other naming's suffix, a suffix of 5 or 7 characters or with a dot in it,
  // or no temporary suffix or base name at all.
  const std::vector<Case> cases = {
      {"settings.json.tmp", true, true},
      {"Image1.png.tmp-Ab3xYz", true, true},
      {"fresh.json.tmp", false, false},
      {"Image0.png.tmp-Q1w2e3", false, false},
      {"notes.txt.tmp", true, false},
      {"notes.txt.tmp-Ab3xYz", true, false},
      {"Image5.png.tmp", true, false},
      {"Image2.png.tmp-Ab3xY", true, false},
      {"Image3.png.tmp-Ab3x.z", true, false},
      {"Image4.png.tmp-Ab3xYz7", true, false},
      {"settings.json.tmp-Ab3xYz", true, false},
      {"notes.txt", true, false},
      {".tmp", true, false},
  };
  for (const Case& c : cases) {
    WriteFileText(dir / c.name, "partial");
    if (c.stale) fs::last_write_time(dir / c.name, old);
  }
  // These names match too, but belong to a folder, a file one level down and a link. The link's
  // target is an old regular file, so a check that followed links would take it for stale.
  CreateFolders(dir / "folder.json.tmp");
  CreateFolders(dir / "sub");
  WriteFileText(dir / "sub" / "inner.json.tmp", "partial");
  fs::last_write_time(dir / "sub" / "inner.json.tmp", old);
  WriteFileText(outside / "target", "kept");
  fs::last_write_time(outside / "target", old);
  fs::create_symlink(outside / "target", dir / "link.json.tmp");

  EXPECT_EQ(RemoveStaleTemporaries(dir.Path(), TempNaming::Fixed, {".json"}), 1);
  EXPECT_EQ(RemoveStaleTemporaries(dir.Path(), TempNaming::Unique, {".png"}), 1);
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(FolderExists(dir / "folder.json.tmp"));
  EXPECT_TRUE(FileExists(dir / "sub" / "inner.json.tmp"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.json.tmp"));
  EXPECT_EQ(ReadFileText(outside / "target"), "kept");
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(RemoveStaleTemporaries(dir / "missing", TempNaming::Fixed, {".json"}), 0);
}

TEST(Files, ListFilesNamesTheOtherEntriesWhenAsked) {
  TempFolder dir;
  WriteFileText(dir / "a.png", "a");
  CreateFolders(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::vector<fs::path> others;
  EXPECT_EQ(ListFiles(dir.Path(), &others), std::vector<fs::path>{dir / "a.png"});
  // The pipe and the folder were made in the opposite order, so this also checks that the second
  // list is sorted.
  EXPECT_EQ(others, (std::vector<fs::path>{dir / "pipe", dir / "sub"}));
}

}  // namespace
}  // namespace gp
