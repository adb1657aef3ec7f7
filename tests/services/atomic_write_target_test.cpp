// Atomic writes look at their target first: links are followed, anything but a regular
// file is refused and left alone.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/render.h"
#include "temp_folder.h"

namespace gp {
namespace {

namespace fs = std::filesystem;
using gp::testing::TempFolder;

bool IsFifo(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST(AtomicWriteTarget, AFifoOrAFolderIsRefusedAndLeftAlone) {
  TempFolder dir;
  const auto fifo = dir / "out.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto folder = dir / "folder";
  fs::create_directory(folder);

  try {
    WriteFileAtomic(fifo, "x");
    ADD_FAILURE() << "wrote over a FIFO";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot write file '" + fifo.string() + "': not a regular file");
  }
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_THROW(WriteFileAtomic(folder, "x"), FileError);
  EXPECT_TRUE(fs::is_directory(folder));

  // The PNG writer (gempaint --screenshot, gempaint-board -o) goes the same way.
  const PngSaveResult saved = SavePngFile(fifo, Texture(2, 2, Rgba8{1, 2, 3, 255}));
  EXPECT_EQ(saved.error, "cannot write file '" + fifo.string() + "': not a regular file");
  EXPECT_TRUE(IsFifo(fifo));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
    ++entries;
  EXPECT_EQ(entries, 2);  // no temporary file left
}

TEST(AtomicWriteTarget, ALinkIsFollowedToTheFileItNames) {
  TempFolder dir;
  fs::create_directory(dir / "real");
  const auto real = dir / "real" / "save.json";
  WriteFileText(real, "old");
  const auto link = dir / "save.json";
  fs::create_symlink("real/save.json", link);
  const auto chain = dir / "again.json";
  fs::create_symlink(link, chain);

  WriteFileAtomic(chain, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(chain));
  EXPECT_EQ(ReadFileText(real), "new");

  // A link to a file not there yet makes that file.
  const auto dangling = dir / "later.png";
  fs::create_symlink("real/later.png", dangling);
  ASSERT_TRUE(SavePngFile(dangling, Texture(2, 2, Rgba8{1, 2, 3, 255})).Ok());
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_TRUE(fs::is_regular_file(dir / "real" / "later.png"));

  // A link to a device is refused like the device.
  const auto device = dir / "null.json";
  fs::create_symlink("/dev/null", device);
  EXPECT_THROW(WriteFileAtomic(device, "x"), FileError);
  EXPECT_TRUE(fs::is_symlink(device));

  // Links that go round end in an error.
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  EXPECT_THROW(WriteFileAtomic(dir / "loop-a", "x"), FileError);
}

}  // namespace
}  // namespace gp
