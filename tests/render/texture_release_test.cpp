// Pictures loaded from files let go of their pixels once uploaded (or once idle) and read
// them again from the file: what is drawn, read and written stays exactly the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/template_library.h"
#include "platform/render/idle_pictures.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// Channels are at 0 or 255, and the drawing tests expect exactly these values back from the
// screen, with no tolerance.
const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};
const Rgba8 kGreen{0, 255, 0, 255};

// Left half red, right half blue, with one marked pixel per row so rows differ.
Texture TwoHalves() {
  Texture picture(8, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      picture.SetPixel32(x, y, x < 4 ? kRed : kBlue);
    // The mark sits on the diagonal and is written after its row, or the row's own fill would
    // cover it. Green runs from 0 to 140, so no two rows are alike: row 3 has (10, 60, 30) at x =
    // 3. A picture read back with rows swapped or flipped would therefore not compare equal.
    picture.SetPixel32(y, y, Rgba8{10, static_cast<std::uint8_t>(20 * y), 30, 255});
  }
  return picture;
}

// Copies the bytes out, so the result can be compared after the texture has changed. It goes
// through Pixels(), which counts as a read on the CPU: a texture loaded from a file keeps its
// pixels from then on. Call it only once a test is done checking that they can be let go.
std::vector<std::uint8_t> Bytes(const Texture& texture) {
  const auto pixels = texture.Pixels();
  return {pixels.begin(), pixels.end()};
}

class TextureRelease : public SceneRenderTest {
 protected:
  // A content file holding `picture`, and a texture loaded from it.
  std::shared_ptr<Texture> Loaded(const Texture& picture, const std::string& name = "pic.png") {
    // A second call with the same name overwrites the file, so a test that needs two loaded
    // textures at once gives the other one its own name.
    const std::filesystem::path path = files_.path() / name;
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning a texture cannot do.
    EXPECT_TRUE(SavePngFile(path, picture).Ok());
    auto texture = std::make_shared<Texture>();
    std::string error;
    EXPECT_TRUE(texture->LoadFile(path, &error)) << error;
    return texture;
  }
  std::filesystem::path FileOf(const std::string& name) const { return files_.path() / name; }

  // Belongs to the fixture so that the files are still there whenever a released texture reads its
  // pixels again during a test.
  TempDir files_;
};

TEST_F(TextureRelease, ReleasedPixelsAreReadAgainFromTheFile) {
  const Texture original = TwoHalves();
  auto texture = Loaded(original);
  // Letting go is not a change of content, so the version has to stay as it is; a write, by
  // contrast, raises it by one.
  const std::uint64_t version = texture->Version();
  texture->ReleaseUploadedPixels();
  EXPECT_FALSE(texture->HoldsPixels());
  EXPECT_EQ(texture->Width(), 8);
  EXPECT_EQ(texture->Version(), version);
  // An upload reads them and lets them go again.
  const auto uploaded = texture->PixelsToUpload();
  // Compared through the returned pixels and not through Bytes(*texture), which would count as a
  // CPU read and make the release that follows keep the pixels.
  EXPECT_EQ(std::vector<std::uint8_t>(uploaded.begin(), uploaded.end()), Bytes(original));
  texture->ReleaseUploadedPixels();
  EXPECT_FALSE(texture->HoldsPixels());
  // A read on the CPU gets the same pixels and keeps them from then on.
  EXPECT_EQ(texture->GetPixel32(3, 3), original.GetPixel32(3, 3));
  // This call has no effect now: GetPixel32 above was a read on the CPU.
  texture->ReleaseUploadedPixels();
  EXPECT_TRUE(texture->HoldsPixels());
  EXPECT_EQ(Bytes(*texture), Bytes(original));
  // A copy of a released texture reads them too.
  auto other = Loaded(original, "other.png");
  other->ReleaseUploadedPixels();
  const Texture copy = *other;
  EXPECT_EQ(Bytes(copy), Bytes(original));
}

TEST_F(TextureRelease, PicturesThatCannotBeReadAgainKeepTheirPixels) {
  const Texture original = TwoHalves();
  // Each change is applied to a freshly loaded texture, so the cases do not affect one another.
  // The reset case leaves a single pixel whose four bytes are all 9.
  const std::vector<std::pair<std::string, std::function<void(Texture&)>>> cases = {
      {"made in memory", [](Texture& t) { t = TwoHalves(); }},
      {"read on the CPU", [](Texture& t) { (void)t.Pixels(); }},
      {"one pixel written", [](Texture& t) { t.SetPixel32(1, 1, kGreen); }},
      {"filled", [](Texture& t) { t.Fill(kGreen); }},
      {"reset", [](Texture& t) { t.Reset(1, 1, std::vector<std::uint8_t>(4, 9)); }},
  };
  for (const auto& [name, change] : cases) {
    auto texture = Loaded(original);
    change(*texture);
    const std::vector<std::uint8_t> before = Bytes(*texture);
    texture->ReleaseUploadedPixels();
    EXPECT_TRUE(texture->HoldsPixels()) << name;
    EXPECT_EQ(Bytes(*texture), before) << name;
  }
}

TEST_F(TextureRelease, WriteToAReleasedTextureKeepsTheRestOfThePicture) {
  const Texture original = TwoHalves();
  auto texture = Loaded(original);
  texture->ReleaseUploadedPixels();
  const std::uint64_t version = texture->Version();
  // The write lands on a texture without pixels, so the file must be read first; otherwise the
  // other 63 pixels would be lost. (6, 2) is in the blue half and off the marked diagonal.
  texture->SetPixel32(6, 2, kGreen);
  EXPECT_EQ(texture->Version(), version + 1);
  texture->ReleaseUploadedPixels();  // no longer the file's pixels
  EXPECT_TRUE(texture->HoldsPixels());
  Texture expected = TwoHalves();
  expected.SetPixel32(6, 2, kGreen);
  EXPECT_EQ(Bytes(*texture), Bytes(expected));
}

TEST_F(TextureRelease, FileChangedAfterReleaseGivesTransparentPixelsAndSaysSo) {
  auto texture = Loaded(TwoHalves());
  texture->ReleaseUploadedPixels();
  // The new picture has the same size as the old one, so the change can be noticed only from the
  // pixels themselves.
  ASSERT_TRUE(SavePngFile(FileOf("pic.png"), Texture(8, 8, kGreen)).Ok());
  const auto pixels = texture->PixelsToUpload();
  // 8 x 8 pixels of 4 bytes make 256 zeros: the size stays right for an upload although the
  // picture is gone.
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.end()),
            std::vector<std::uint8_t>(8 * 8 * 4, 0));
  EXPECT_TRUE(log().Contains("Texture: " + std::filesystem::absolute(FileOf("pic.png")).string() +
                             " could not be read again (its pixels changed); its pixels are "
                             "transparent"))
      << ::testing::PrintToString(log().Texts());
  // With the file gone nothing could be read a second time, so the texture has to hold on to the
  // transparent pixels it has.
  std::filesystem::remove(FileOf("pic.png"));
  texture->ReleaseUploadedPixels();  // the file is not trusted again
  EXPECT_TRUE(texture->HoldsPixels());
}

TEST_F(TextureRelease, UploadedTextureDrawsTheSameWhenItsGpuCopyIsMadeAgain) {
  AddCamera(0.5f);
  auto material = MakeMaterial(Color::White());
  material->mainTexture = Loaded(TwoHalves());
  AddCube(Vec3(0), material);
  const auto first = Frame();
  // Both samples are at mid height, where the marked pixels lie next to the middle (x = 3 and 4 in
  // rows 3 and 4). An eighth in from either side stays clear of them and hits plain red or plain
  // blue.
  EXPECT_EQ(first->GetPixel32(kWidth / 8, kHeight / 2), kRed);
  EXPECT_EQ(first->GetPixel32(kWidth * 7 / 8, kHeight / 2), kBlue);
  // The test never calls ReleaseUploadedPixels here: drawing the frame uploaded the picture and
  // let its pixels go.
  EXPECT_FALSE(material->mainTexture->HoldsPixels());
  // A lost context's copies: everything is uploaded again, from the file.
  render().ClearCaches();
  const auto again = Frame();
  EXPECT_EQ(Bytes(*again), Bytes(*first));
  EXPECT_FALSE(material->mainTexture->HoldsPixels());
}

TEST_F(TextureRelease, TextureWrittenAfterUploadShowsItsWrite) {
  AddCamera(0.5f);
  auto material = MakeMaterial(Color::White());
  material->mainTexture = Loaded(TwoHalves());
  AddCube(Vec3(0), material);
  Frame();
  // ASSERT, because with the pixels still in memory the writes below would not go through reading
  // the file again.
  ASSERT_FALSE(material->mainTexture->HoldsPixels());
  // Only the left half is written. Green there shows that the GPU copy was renewed after the
  // write, and blue on the right shows that the rest was read back from the file.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x)
      material->mainTexture->SetPixel32(x, y, kGreen);
  }
  const auto screen = Frame();
  EXPECT_EQ(screen->GetPixel32(kWidth / 8, kHeight / 2), kGreen);
  EXPECT_EQ(screen->GetPixel32(kWidth * 7 / 8, kHeight / 2), kBlue);
}

TEST_F(TextureRelease, IdlePicturesLetGoOnlyAfterTwoLooksAndNotWhatIsRead) {
  for (const char* name : {"idle.png", "read.png", "late.png"})
    ASSERT_TRUE(SavePngFile(FileOf(name), TwoHalves()).Ok());
  auto& library = engine().Service<TemplateLibrary>();
  library.SetContentDir(files_.path());
  std::string error;
  // Loads by name through the library, as IdlePictures finds its pictures there; a failed load is
  // reported with the library's own error text and gives null.
  const auto get = [&](const char* name) {
    auto texture = std::dynamic_pointer_cast<Texture>(library.GetAsset("Texture", name, &error));
    EXPECT_NE(texture, nullptr) << error;
    return texture;
  };
  const auto idle = get("idle.png");
  const auto read = get("read.png");
  IdlePictures pictures;
  constexpr std::int64_t kLook = IdlePictures::kFrames;
  // Step is given frame numbers, and a look happens when kLook more frames have gone by. A picture
  // has to be found idle at two looks, so it goes at the second one it was present for.
  pictures.Step(library, kLook - 1);  // before the first look
  pictures.Step(library, kLook);      // first look: nothing goes yet
  EXPECT_TRUE(idle->HoldsPixels());
  const auto late = get("late.png");
  // One CPU read between the looks is enough to keep this picture's pixels through every later
  // look.
  EXPECT_EQ(read->GetPixel32(1, 0), kRed);
  pictures.Step(library, 2 * kLook - 1);  // between looks
  EXPECT_TRUE(idle->HoldsPixels());
  pictures.Step(library, 2 * kLook);
  EXPECT_FALSE(idle->HoldsPixels());
  EXPECT_TRUE(read->HoldsPixels());
  EXPECT_TRUE(late->HoldsPixels());  // loaded after the first look
  // The third look overall is only the second for the late picture, so it goes now.
  pictures.Step(library, 3 * kLook);
  EXPECT_FALSE(late->HoldsPixels());
  EXPECT_TRUE(read->HoldsPixels());
  EXPECT_EQ(Bytes(*idle), Bytes(TwoHalves()));
}

}  // namespace
}  // namespace gp::testing
