/*
 * Checks PNG writing and reading in memory and through files. The in-memory tests encode textures,
 * decode them again and compare pixels, and also pin the colour type, the row order and the
 * callback form that supplies rows one at a time. The file tests work in a ScratchFolder and look
 * at what is left on disk as well as at the result, because a failed save must neither harm an
 * earlier file nor leave a stray one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/render.h"
#include "png_test_files.h"

namespace gp {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

constexpr std::size_t kColourTypeOffset = 25;  // in the IHDR chunk
constexpr std::uint8_t kRgb = 2;
constexpr std::uint8_t kRgba = 6;

// Each fourth byte is alpha. When opaque is set, it becomes 255 without drawing a random number,
// so the same seed gives different colours for opaque and non-opaque textures from the second
// pixel on.
Texture RandomTexture(int width, int height, bool opaque, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = (opaque && i % 4 == 3) ? 255 : static_cast<std::uint8_t>(random());
  }
  return Texture(width, height, std::move(bytes));
}

// The sizes are compared first because a 2 x 3 and a 3 x 2 texture hold equally many bytes. A
// failed ASSERT here leaves only this helper; the calling test carries on.
void ExpectSamePixels(const Texture& a, const Texture& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  EXPECT_TRUE(std::ranges::equal(a.Pixels(), b.Pixels()));
}

TEST(PngEncodeTest, RoundTripKeepsEveryByte) {
  for (bool opaque : {false, true}) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{1, 33}, std::pair{64, 3}}) {
      // The seed follows from the size, for example 7 x 5 gives 705. A 1 x 1 texture has a single
      // alpha byte, so another seed could happen to draw 255, make the texture opaque and upset
      // the colour type check below.
      const Texture original = RandomTexture(w, h, opaque, static_cast<unsigned>(w * 100 + h));
      const std::vector<std::uint8_t> png = EncodePng(original);
      ASSERT_FALSE(png.empty());
      const PngDecodeResult decoded = DecodePng(png);
      ASSERT_TRUE(decoded.Ok()) << decoded.error;
      ExpectSamePixels(original, *decoded.texture);
      EXPECT_EQ(png[kColourTypeOffset], opaque ? kRgb : kRgba) << w << "x" << h;
    }
  }
}

TEST(PngEncodeTest, BottomRowIsWrittenLast) {
  // The PNG's first row is what a viewer shows on top: the texture's top row.
  Texture texture(1, 2);
  texture.SetPixel32(0, 0, Rgba8{0, 0, 255, 255});  // bottom: blue
  texture.SetPixel32(0, 1, Rgba8{255, 0, 0, 255});  // top: red
  // A round trip alone would still pass if encoder and decoder both had the rows upside down.
  // Comparing with a stored file fixes which way up is right.
  const std::vector<std::uint8_t> fixture = ReadBytes(testing::PictureFixture("tiny_2x2.png"));
  const PngDecodeResult seen = DecodePng(fixture);  // red over blue in column 0
  ASSERT_TRUE(seen.Ok());
  const PngDecodeResult ours = DecodePng(EncodePng(texture));
  ASSERT_TRUE(ours.Ok());
  EXPECT_EQ(ours.texture->GetPixel32(0, 1), seen.texture->GetPixel32(0, 1));
  EXPECT_EQ(ours.texture->GetPixel32(0, 0), seen.texture->GetPixel32(0, 0));
}

TEST(PngEncodeTest, EmptyTextureGivesNoBytes) {
  EXPECT_TRUE(EncodePng(Texture()).empty());
  EXPECT_TRUE(EncodePng(Texture(0, 3)).empty());
}

TEST(PngEncodeTest, OpaqueRowsEncodeAsTheWholeOpaquePicture) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{64, 3}}) {
    const Texture original = RandomTexture(w, h, true, static_cast<unsigned>(w * 10 + h));
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    std::vector<int> asked;
    // Since each call overwrites the buffer, the pointer handed out is good only until the next
    // call. The encoder must finish with a row before it asks for another.
    std::vector<std::uint8_t> row;  // a copy that the next call replaces
    const std::vector<std::uint8_t> png = EncodeOpaquePng(w, h, [&](int y) {
      asked.push_back(y);
      const auto pixels = original.Pixels().subspan(stride * static_cast<std::size_t>(y), stride);
      row.assign(pixels.begin(), pixels.end());
      return row.data();
    });
    // The two entry points must agree on the whole file, not just on the decoded pixels.
    EXPECT_EQ(png, EncodePng(original));
    std::vector<int> topFirst(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      topFirst[static_cast<std::size_t>(y)] = h - 1 - y;
    // Each row is asked for exactly once, from the top down: a height of 3 gives 2, 1, 0.
    EXPECT_EQ(asked, topFirst);
  }
}

TEST(PngEncodeTest, ARowThatCannotBeHadFailsTheEncoding) {
  const Texture original = RandomTexture(4, 4, true, 3);
  const auto rowAt = [&](int y) -> const std::uint8_t* {
    // A row is 4 pixels of 4 bytes, hence 16 * y. Asked from the top, the rows come as 3, 2, 1, so
    // the null arrives after two good rows and the encoder must discard what it has begun.
    return y == 1 ? nullptr : original.Pixels().data() + 16 * y;
  };
  EXPECT_TRUE(EncodeOpaquePng(4, 4, rowAt).empty());
  EXPECT_TRUE(EncodeOpaquePng(0, 4, rowAt).empty());
  const ScratchFolder folder;
  const PngSaveResult saved = SaveOpaquePngFile(folder.Path() / "out.png", 4, 4, rowAt);
  EXPECT_FALSE(saved.Ok());
  // The failure comes while rows are being fetched, yet nothing may appear under the target name.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.png"));
}

TEST(PngFileTest, SaveThenLoad) {
  ScratchFolder folder;
  const Texture original = RandomTexture(5, 4, false, 7);
  const auto path = folder.Path() / "picture.png";
  const PngSaveResult saved = SavePngFile(path, original);
  ASSERT_TRUE(saved.Ok()) << saved.error;
  const PngDecodeResult loaded = LoadPngFile(path);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  ExpectSamePixels(original, *loaded.texture);
  // Loading names the texture after the file, without its folder.
  EXPECT_EQ(loaded.texture->name, "picture.png");
  EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"picture.png"});  // no temporary left
}

TEST(PngFileTest, SaveReplacesAnExistingFile) {
  ScratchFolder folder;
  const auto path = folder.Path() / "picture.png";
  ASSERT_TRUE(SavePngFile(path, RandomTexture(3, 3, true, 1)).Ok());
  // Size and alpha both differ from the first picture, so a leftover of the old file could not
  // pass for the new one.
  const Texture second = RandomTexture(6, 2, false, 2);
  ASSERT_TRUE(SavePngFile(path, second).Ok());
  const PngDecodeResult loaded = LoadPngFile(path);
  ASSERT_TRUE(loaded.Ok());
  ExpectSamePixels(second, *loaded.texture);
  EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"picture.png"});
}

TEST(PngFileTest, FailedSaveKeepsThePreviousFile) {
  ScratchFolder folder;
  const auto path = folder.Path() / "picture.png";
  ASSERT_TRUE(SavePngFile(path, RandomTexture(3, 3, true, 1)).Ok());
  const std::vector<std::uint8_t> before = ReadBytes(path);

  // An empty texture encodes to no bytes; the save must report that and leave the target as it
  // was.
  const PngSaveResult result = SavePngFile(path, Texture());
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("no pixels"), std::string::npos) << result.error;
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"picture.png"});
}

TEST(PngFileTest, SaveIntoAMissingFolderFails) {
  ScratchFolder folder;
  // Saving does not create the parent folder, and the error must carry the full path.
  const auto path = folder.Path() / "missing" / "picture.png";
  const PngSaveResult result = SavePngFile(path, RandomTexture(2, 2, true, 3));
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
  EXPECT_TRUE(folder.FileNames().empty());
}

TEST(PngFileTest, LoadFailuresNameTheFile) {
  ScratchFolder folder;
  const auto garbage = folder.Path() / "garbage.png";
  // Five bytes are fewer than the eight of a PNG signature.
  testing::WriteBytes(garbage, {1, 2, 3, 4, 5});
  const auto huge = folder.Path() / "huge.png";
  // resize_file needs an existing file, so an empty one is made first and then grown to one byte
  // over the limit.
  testing::WriteBytes(huge, {});
  std::filesystem::resize_file(huge, kMaxPngFileBytes + 1);  // sparse: costs no disk

  struct Case {
    std::filesystem::path path;
    std::string error_part;
  };
  const Case cases[] = {
      {folder.Path() / "absent.png", "no such file"},
      {folder.Path(), "not a regular file"},
      {garbage, "signature"},
      {huge, "the limit is"},
  };
  for (const Case& c : cases) {
    const PngDecodeResult result = LoadPngFile(c.path);
    EXPECT_FALSE(result.Ok()) << c.path;
    // Whatever the cause, the message holds the path as well as the reason.
    EXPECT_NE(result.error.find(c.path.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.error_part), std::string::npos) << result.error;
  }
}

TEST(PngFileTest, LoadAppliesTheLimits) {
  const PngDecodeResult result =
      LoadPngFile(testing::PictureFixture("tiny_2x2.png"), PngLimits{1, 1, 1});
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.error.find("picture is 2 x 2 pixels; the limit is 1 x 1"), std::string::npos)
      << result.error;
}

}  // namespace
}  // namespace gp
