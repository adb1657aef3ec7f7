/*
 * Drives photographs of a rendered screen from request to result, along two paths: the gallery
 * controller writes a PNG file and later adds a frame for it, while the screenshot manager keeps
 * the picture in memory and hands it to a panel image. Both finish over later engine frames, so
 * the tests step the engine after each request before looking at the outcome. The camera's plain
 * background colour identifies which capture a picture came from, and file names follow the
 * fixture's own clock.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "audio/sound_manager.h"
#include "audio/sound_manager_factory.h"
#include "capture/screen_shot_manager.h"
#include "gallery_fixture.h"
#include "platform/render/camera.h"

namespace gp::testing {
namespace {

// Counted from the start of the file: 8 signature bytes, 4 for the chunk length, 4 for its type,
// then 4 each for width and height make 24. The colour type is the byte after.
constexpr std::size_t kBitDepthOffset = 24;  // in the IHDR chunk
constexpr std::size_t kColourTypeOffset = 25;

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Adds a headless display and a camera with a red background to the gallery fixture, so an
// untouched scene photographs as pure red.
class CaptureTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    RenderService& render = RenderService::Configure(engine(), DisplaySettings{});
    ASSERT_TRUE(render.OpenDisplay()) << "capture tests need a headless GL (Mesa EGL)";
    GameObject& object = engine().CreateGameObject("Camera");
    object.transform().SetPosition(Vec3(0, 0, -10));
    camera_ = &object.AddComponent<Camera>();
    camera_->backgroundColor = {1, 0, 0, 1};
  }

  Camera& camera() { return *camera_; }
  std::filesystem::path FileNamed(const std::string& name) { return faces() / name; }

 private:
  // Not owned: it points at the component SetUp adds, and nothing else assigns it, so camera()
  // should not be used after RestartEngine.
  Camera* camera_ = nullptr;
};

TEST_F(CaptureTest, TheRoutineWritesAnRgbPictureOfTheScreenAndAddsItASecondLater) {
  GalleryController& gallery = MakeGallery();
  engine().Step();  // the listing: empty
  gallery.TakeScreenShot();
  const auto file = FileNamed("Image12_26_2024_15_05_09.png");
  EXPECT_FALSE(std::filesystem::exists(file)) << "the routine first waits for a frame";
  engine().Step();  // the 0 s wait ends in this frame; its end brings the photograph
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(gallery._filePath, (dataDir() / "Faces/Image12_26_2024_15_05_09.png").string());
  EXPECT_TRUE(log().Contains("Image12_26_2024_15_05_09.png"));
  EXPECT_TRUE(log().Contains(gallery._filePath));

  const auto bytes = Bytes(file);
  // Guards the two indexed reads below; a size above 25 covers both offsets.
  ASSERT_GT(bytes.size(), kColourTypeOffset);
  EXPECT_EQ(bytes[kBitDepthOffset], 8);
  EXPECT_EQ(bytes[kColourTypeOffset], 2) << "24-bit RGB";
  const PngDecodeResult picture = DecodePng(bytes);
  ASSERT_TRUE(picture.Ok()) << picture.error;
  EXPECT_EQ(picture.texture->Width(), kWidth);
  EXPECT_EQ(picture.texture->Height(), kHeight);
  EXPECT_EQ(picture.texture->GetPixel32(kWidth / 2, kHeight / 2), (Rgba8{255, 0, 0, 255}));

  EXPECT_EQ(frames(), 0);
  // The two runs bracket the one-second wait: nothing at about 0.9 s after the file, one frame by
  // about 1.1 s.
  engine().RunFor(0.9);
  EXPECT_EQ(frames(), 0) << "the frame comes one second after the file";
  engine().RunFor(0.2);
  ASSERT_EQ(frames(), 1);
  EXPECT_EQ(PictureOf(0)->sprite->texture->Width(), kWidth);
  EXPECT_FALSE(text().activeSelf());
  EXPECT_TRUE(std::filesystem::exists(faces()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(faces()), {}), 1)
      << "no temporary file is left";
}

TEST_F(CaptureTest, TheCaptureSoundPlaysOnTheEffectsSource) {
  // Selects OpenAL Soft's null output so that no sound device is needed; it has to be set before
  // the sound manager is created.
  setenv("ALSOFT_DRIVERS", "null", 1);
  CreateSoundManager(engine());
  SoundManager& sound = *SoundManager::instance;
  ASSERT_TRUE(sound.Capture);
  GalleryController& gallery = MakeGallery();
  engine().Step();
  gallery.TakeScreenShot();
  engine().RunFrames(2);
  EXPECT_EQ(sound.efxSource->clip(), sound.Capture);
  EXPECT_TRUE(sound.efxSource->isPlaying());
}

// The fixture's clock stands still while frames run, so both captures ask for the same name and
// the second gets the _2 suffix. Red and blue backgrounds prove that the first file was not
// overwritten.
TEST_F(CaptureTest, TwoCapturesInOneSecondKeepBothPictures) {
  GalleryController& gallery = MakeGallery();
  engine().Step();
  gallery.TakeScreenShot();
  engine().RunFrames(3);
  camera().backgroundColor = {0, 0, 1, 1};
  gallery.TakeScreenShot();
  // Long enough for the one-second wait of both captures to end.
  engine().RunFor(1.5);
  const auto first = FileNamed("Image12_26_2024_15_05_09.png");
  const auto second = FileNamed("Image12_26_2024_15_05_09_2.png");
  ASSERT_TRUE(std::filesystem::exists(first));
  ASSERT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(LoadPngFile(first).texture->GetPixel32(1, 1), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(LoadPngFile(second).texture->GetPixel32(1, 1), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(gallery._filePath, second.string());
  EXPECT_EQ(frames(), 2);

  // The new gallery has taken no pictures itself, so its two frames can only come from the files
  // on disk.
  RestartEngine();
  MakeGallery();
  engine().Step();
  EXPECT_EQ(frames(), 2) << "the next start lists both";
}

TEST_F(CaptureTest, EachPhotographTakesTheScreenSizeOfItsMoment) {
  GalleryController& gallery = MakeGallery();
  engine().Step();
  gallery.TakeScreenShot();
  engine().RunFrames(3);
  engine().SetScreenSize(32, 40);
  // Moves the name on to ..._10, so the second picture needs no suffix.
  now.second = 10;
  gallery.TakeScreenShot();
  engine().RunFrames(3);
  EXPECT_EQ(LoadPngFile(FileNamed("Image12_26_2024_15_05_09.png")).texture->Width(), kWidth);
  const PngDecodeResult later = LoadPngFile(FileNamed("Image12_26_2024_15_05_10.png"));
  ASSERT_TRUE(later.Ok()) << later.error;
  EXPECT_EQ(later.texture->Width(), 32);
  EXPECT_EQ(later.texture->Height(), 40);
}

TEST_F(CaptureTest, AFileThatCannotBeWrittenAddsNoFrame) {
  GalleryController& gallery = MakeGallery();
  engine().Step();
  // The folder goes after the gallery has listed it, which leaves the write with nowhere to go;
  // the capture must not create it again.
  std::filesystem::remove_all(faces());
  gallery.TakeScreenShot();
  // Runs past the one-second wait, so a frame added late by mistake would be seen.
  engine().RunFor(2);
  EXPECT_EQ(frames(), 0);
  EXPECT_FALSE(std::filesystem::exists(faces()));
  bool error = false;
  for (const LogLine& line : log().Lines())
    error |= line.level == LogLevel::Error && line.text.find("cannot save") != std::string::npos;
  EXPECT_TRUE(error);
}

TEST_F(CaptureTest, TheRoutineFromTakeScreenShotCameraStartsOnlyWhenStarted) {
  GalleryController& gallery = MakeGallery();
  engine().Step();
  // Calling the function only makes the routine. Five frames without a file show that it stays
  // idle, since two are enough once StartCoroutine takes it over.
  Routine routine = gallery.TakeScreenShotCamera();
  engine().RunFrames(5);
  EXPECT_FALSE(std::filesystem::exists(FileNamed("Image12_26_2024_15_05_09.png")));
  gallery.StartCoroutine(std::move(routine));
  engine().RunFrames(2);
  EXPECT_TRUE(std::filesystem::exists(FileNamed("Image12_26_2024_15_05_09.png")));
}

class ScreenShotManagerTest : public CaptureTest {};

TEST_F(ScreenShotManagerTest, TwoCapturesInARowKeepTheSecond) {
  GameObject& canvas = engine().CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& panel = canvas.CreateChild("FinishImage");
  panel.AddComponent<RectTransform>();
  Image& image = panel.AddComponent<Image>();
  GameObject& object = engine().CreateGameObject("ScreenShots");
  auto& manager = object.AddComponent<ScreenShotManager>();
  manager.FinishPanelImage = Ref<Image>(&image);

  manager.UpdateFinishPanel();
  EXPECT_FALSE(image.sprite) << "nothing to show before the first capture";
  EXPECT_TRUE(log().Contains("ScreenShotManager: no photograph to show yet"));

  manager.TakeScreenShot();
  engine().RunFrames(2);
  ASSERT_TRUE(manager.screenShotTexture);
  // Holding this reference keeps the first texture alive, so the second cannot reuse its address
  // and the comparison below stays meaningful.
  const auto first = manager.screenShotTexture;
  EXPECT_EQ(first->GetPixel32(2, 2), (Rgba8{255, 0, 0, 255}));
  camera().backgroundColor = {0, 1, 0, 1};
  engine().SetScreenSize(20, 30);
  manager.TakeScreenShot();
  engine().RunFrames(2);
  ASSERT_NE(manager.screenShotTexture, first);
  EXPECT_EQ(manager.screenShotTexture->Width(), 20);
  EXPECT_EQ(manager.screenShotTexture->GetPixel32(2, 2), (Rgba8{0, 255, 0, 255}));

  // The panel takes both the picture and its size in pixels from the latest capture: 20 by 30, not
  // the first one's size.
  manager.UpdateFinishPanel();
  ASSERT_TRUE(image.sprite);
  EXPECT_EQ(image.sprite->texture, manager.screenShotTexture);
  EXPECT_EQ(panel.GetComponent<RectTransform>()->sizeDelta, Vec2(20, 30));
}

// The first manager keeps the shared instance, and the later one takes its whole object down with
// it, already marked destroyed before any engine step.
TEST_F(ScreenShotManagerTest, ASecondManagerRemovesItsObject) {
  GameObject& a = engine().CreateGameObject("A");
  auto& first = a.AddComponent<ScreenShotManager>();
  GameObject& b = engine().CreateGameObject("B");
  b.AddComponent<ScreenShotManager>();
  EXPECT_EQ(ScreenShotManager::instance.Get(), &first);
  EXPECT_TRUE(b.IsDestroyed());
}

}  // namespace
}  // namespace gp::testing
