/*
 * Runs the gallery controller in the small scene of the fixture and checks which files in the
 * Faces folder become frames. Tests that need files write them first, then call MakeGallery and
 * step the engine once; the controller starts and reads the folder in that step. The outcome is
 * read from the number of frames, their sprites, the empty text and the log. Files that cannot be
 * shown get no frame but leave a line in the log, and the remaining files are still listed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "gallery_fixture.h"

namespace gp::testing {
namespace {

// Level and text must match on the same line. A path found anywhere in the log would prove little,
// since a picture that loads is named there too.
bool HasErrorContaining(const LogCapture& log, const std::string& part) {
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(GalleryTest, FirstStartCreatesTheFolderAndAddsNoFrame) {
  // Both authored states are tried, because an empty gallery must leave the text as it is and not
  // switch it on.
  for (bool textShown : {true, false}) {
    // The first round's controller has created the folder, so it is removed again to make the
    // second round a first start too.
    std::filesystem::remove_all(faces());
    GalleryController& gallery = MakeGallery(textShown);
    engine().Step();
    EXPECT_TRUE(std::filesystem::is_directory(faces()));
    EXPECT_EQ(frames(), 0);
    EXPECT_EQ(text().activeSelf(), textShown) << "the empty text keeps its authored state";
    EXPECT_TRUE(log().Contains(dataDir().string()));
    // The old controller must be gone before the next round: while one is alive, a second one
    // destroys its own object.
    Destroy(gallery.gameObject());
    engine().Step();
  }
}

TEST_F(GalleryTest, StartListsEverySavedPictureInNameOrder) {
  // Saved out of order on purpose. Names are compared as text, so Image01 of 2025 comes before
  // Image12 of 2024, and "09.png" before "09_2.png" because a dot sorts before an underscore. That
  // gives the widths 20, 40, 10.
  SavePicture("Image12_26_2024_15_05_09.png", 40, 60, {255, 0, 0, 255});
  SavePicture("Image01_02_2025_08_00_00.png", 20, 30, {0, 255, 0, 255});
  SavePicture("Image12_26_2024_15_05_09_2.png", 10, 16, {0, 0, 255, 255});
  MakeGallery();
  engine().Step();
  ASSERT_EQ(frames(), 3);
  const int widths[] = {20, 40, 10};  // sorted by name
  for (int i = 0; i < 3; ++i) {
    Image* picture = PictureOf(i);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->texture->Width(), widths[i]);
    // These pictures are small enough to be kept unreduced; a reduced one has fewer pixels per
    // unit.
    EXPECT_EQ(picture->sprite->pixelsPerUnit, 100);
    EXPECT_EQ(picture->sprite->pivot, Vec2(0.5f, 0.5f));
    // Native size: one canvas unit per pixel.
    EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta.x, widths[i]);
  }
  EXPECT_EQ(PictureOf(0)->sprite->texture->GetPixel32(0, 0), (Rgba8{0, 255, 0, 255}));
  EXPECT_FALSE(text().activeSelf());
  EXPECT_EQ(log().Count("success"), 3u);
  EXPECT_TRUE(log().Contains("Image01_02_2025_08_00_00.png"));
}

TEST_F(GalleryTest, APictureSavedInAnEarlierRunIsListedAfterARestart) {
  SavePicture("Image12_26_2024_15_05_09.png", 8, 8, {9, 9, 9, 255});
  MakeGallery();
  engine().Step();
  EXPECT_EQ(frames(), 1);
  // The data folder outlives the engine but the scene does not, so MakeGallery has to run again
  // before frames() is asked.
  RestartEngine();
  SavePicture("Image12_27_2024_10_00_00.png", 8, 8, {9, 9, 9, 255});
  MakeGallery();
  engine().Step();
  EXPECT_EQ(frames(), 2);
}

TEST_F(GalleryTest, AFileThatIsNoPictureGetsNoFrameAndAnErrorNamingIt) {
  SavePicture("Image12_26_2024_15_05_09.png", 8, 8, {1, 2, 3, 255});
  std::ofstream(faces() / "notes.txt") << "not a picture";
  // The first six of the eight signature bytes of a PNG: the name and the beginning are right, yet
  // there is nothing to decode.
  std::ofstream(faces() / "Image12_26_2024_15_05_10.png", std::ios::binary) << "\x89PNG\r\n";
  MakeGallery();
  engine().Step();
  EXPECT_EQ(frames(), 1);
  EXPECT_TRUE(HasErrorContaining(log(), (faces() / "notes.txt").string()));
  EXPECT_TRUE(HasErrorContaining(log(), (faces() / "Image12_26_2024_15_05_10.png").string()));
  EXPECT_EQ(log().Count("success"), 1u);
  // One picture that loads is enough to hide the text, whatever failed beside it.
  EXPECT_FALSE(text().activeSelf());
}

// A photograph whose writing was cut short (the process stopped between the write and the
// rename) leaves its temporary file: it is never listed, and at start one that has not
// changed for a while is removed. Entries that are no regular files get a line each.
TEST_F(GalleryTest, TemporariesAreNeverListedStaleOnesGoAndOtherEntriesAreNamed) {
  SavePicture("Image12_26_2024_15_05_09.png", 8, 8, {1, 2, 3, 255});
  const auto picture = faces() / "Image12_26_2024_15_05_09.png";
  const auto stale = faces() / "Image12_26_2024_15_05_10.png.tmp-Ab3xYz";
  const auto fresh = faces() / "Image12_26_2024_15_05_11.png.tmp-Q1w2e3";
  // Both copies would decode without trouble, so it is the name that has to keep them out of the
  // grid.
  std::filesystem::copy_file(picture, stale);  // a whole picture, not yet renamed
  std::filesystem::copy_file(picture, fresh);
  // An hour without a change makes this one stale, while the other copy was written just now.
  std::filesystem::last_write_time(
      stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  std::filesystem::create_directory(faces() / "Album");
  // Opening a pipe to read waits for a writer, and none comes here. The kind of entry must be
  // checked before it is opened, or the start would hang.
  ASSERT_EQ(::mkfifo((faces() / "pipe").c_str(), 0600), 0);
  MakeGallery();
  engine().Step();
  EXPECT_EQ(frames(), 1);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh));  // perhaps another run's write in progress
  EXPECT_TRUE(log().Contains("Removed " + stale.string() + ", left by a write that was cut short"));
  for (const char* other : {"Album", "pipe"}) {
    EXPECT_EQ(
        log().Count("Not a regular file, left out of the gallery: " + (faces() / other).string()),
        1u)
        << other;
  }
}

TEST_F(GalleryTest, AHugePictureIsRefusedFromItsHeader) {
  // 10,000 x 10,000 declared in a few hundred bytes: refused before any pixel memory.
  const Texture small(1, 1, Rgba8{1, 1, 1, 255});
  // Starts from a valid file and changes the declared size alone. The header's checksum is left as
  // it was, and the expected error is still about the size.
  std::vector<std::uint8_t> png = EncodePng(small);
  ASSERT_GT(png.size(), 24u);
  // Width and height follow 8 signature bytes, 4 of length and 4 of chunk type, hence 16 and 20.
  // The bytes 0x27 0x10 are 39 * 256 + 16 = 10000.
  for (int offset : {16, 20}) {  // IHDR width and height, big-endian
    png[offset] = 0;
    png[offset + 1] = 0;
    png[offset + 2] = 0x27;
    png[offset + 3] = 0x10;
  }
  std::filesystem::create_directories(faces());
  std::ofstream(faces() / "Image01_01_2025_00_00_00.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A real picture one pixel wider than the decoder takes.
  SavePicture("Image01_01_2025_00_00_01.png", 4097, 1, {5, 5, 5, 255});
  MakeGallery();
  engine().Step();
  EXPECT_EQ(frames(), 0);
  EXPECT_TRUE(HasErrorContaining(log(), "10000 x 10000"));
  // Just 4097 pixels in total, so the limit is on the length of a side and not on the area.
  EXPECT_TRUE(HasErrorContaining(log(), "4097 x 1"));
  EXPECT_TRUE(text().activeSelf());
}

TEST_F(GalleryTest, AnEmptyOrMissingPathGivesNoTexture) {
  GalleryController& gallery = MakeGallery();
  engine().Step();
  EXPECT_EQ(gallery.LoadTextureFromPath(""), nullptr);
  EXPECT_TRUE(HasErrorContaining(log(), "Texture path is null or empty"));
  const std::string missing = (faces() / "gone.png").string();
  EXPECT_EQ(gallery.LoadTextureFromPath(missing), nullptr);
  EXPECT_TRUE(HasErrorContaining(log(), "File not found: " + missing));
  // A load that gives null must end without a frame, not with an empty one.
  gallery.UpdateGallery(missing);
  EXPECT_EQ(frames(), 0);
}

TEST_F(GalleryTest, AFrameWithoutItsPictureImageStaysEmpty) {
  SavePicture("Image12_26_2024_15_05_09.png", 8, 8, {1, 2, 3, 255});
  GalleryController& gallery = MakeGallery();
  GameObject& bare = engine().CreateTemplate("BareFrame");
  bare.AddComponent<RectTransform>();
  // Swapped before the step, because the controller makes its frames when it starts. This template
  // has no child 0 to look into; the frame is added all the same and the start goes on.
  gallery.frame = Ref<GameObject>(&bare);
  engine().Step();
  EXPECT_EQ(frames(), 1);
}

TEST_F(GalleryTest, ASecondControllerRemovesItsObject) {
  GalleryController& first = MakeGallery();
  GameObject& other = engine().CreateGameObject("Gallery2");
  other.AddComponent<GalleryController>();
  // No step is needed: the first controller is the instance as soon as it is added, and the second
  // one's object is already destroyed here.
  EXPECT_EQ(GalleryController::instance.Get(), &first);
  EXPECT_TRUE(other.IsDestroyed());
}

}  // namespace
}  // namespace gp::testing
