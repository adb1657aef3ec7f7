// The JPEG decoder's bounds on hostile files, and the picture loader that picks PNG or
// JPEG by the file's bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/render.h"
#include "support/engine_fixture.h"
#include "support/texture_jpeg.h"

namespace gp {
namespace {

using testing::EncodeJpeg;
using testing::JpegOptions;

// Four flat quarters, as seen: red and green on top, blue and white below.
Texture Quarters(int side) {
  Texture picture(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool top = y >= side / 2;  // row 0 is the bottom one
      const bool left = x < side / 2;
      picture.SetPixel32(x, y,
                         top ? (left ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255})
                             : (left ? Rgba8{0, 0, 255, 255} : Rgba8{255, 255, 255, 255}));
    }
  }
  return picture;
}

void ExpectNear(Rgba8 actual, Rgba8 expected, int tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  // JPEG stores no alpha, so the decoder has to fill in exactly 255 and no tolerance applies.
  EXPECT_EQ(actual.a, 255);
}

// Offset of the first start-of-frame marker (baseline or progressive).
std::size_t FrameHeader(const std::vector<std::uint8_t>& bytes) {
  // Starts after the two-byte start-of-image marker and stops early enough that the size bytes at
  // i + 5 to i + 8 exist. It looks at each byte without following segment lengths, so no earlier
  // segment may hold the same two bytes. The result 0 means not found, as a match is at 2 or
  // later.
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) return i;
  }
  return 0;
}

TEST(JpegBoundsTest, DecodesColourAndGreyBaselineAndProgressiveTopRowLast) {
  // A side of 32 puts the colour borders at 16, on the edge of the 8 x 8 blocks that JPEG
  // compresses, so each block is flat and loses little.
  const Texture picture = Quarters(32);
  struct Case {
    const char* name;
    JpegOptions options;
  };
  const Case cases[] = {
      {"baseline", {}}, {"progressive", {95, false, true}}, {"grey", {95, true, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PngDecodeResult result = DecodeJpeg(EncodeJpeg(picture, c.options));
    ASSERT_TRUE(result.Ok()) << result.error;
    const Texture& decoded = *result.texture;
    ASSERT_EQ(decoded.Width(), 32);
    ASSERT_EQ(decoded.Height(), 32);
    // One pixel in each quarter, with at least four pixels between it and the nearest border.
    for (const auto& [x, y] : {std::pair{4, 4}, {27, 4}, {4, 27}, {27, 27}}) {
      const Rgba8 stored = picture.GetPixel32(x, y);
      // The grey picture is expected to carry the green channel: red and blue quarters turn black
      // (0), green and white ones turn white (255).
      const Rgba8 expected = c.options.grey ? Rgba8{stored.g, stored.g, stored.g, 255} : stored;
      ExpectNear(decoded.GetPixel32(x, y), expected, 6);
    }
  }
}

TEST(JpegBoundsTest, RefusesTooLargePicturesFromTheHeader) {
  std::vector<std::uint8_t> bytes = EncodeJpeg(Quarters(16));
  // Marker, length and precision take the first five bytes of the segment, so the height is at
  // offsets 5 and 6 and the width at 7 and 8, high byte first: 0xEA60 is 60000.
  const std::size_t frame = FrameHeader(bytes);
  ASSERT_NE(frame, 0u);
  // 60000 x 60000 declared; the data behind it is only 16 x 16.
  bytes[frame + 5] = 0xEA;
  bytes[frame + 6] = 0x60;
  bytes[frame + 7] = 0xEA;
  bytes[frame + 8] = 0x60;
  // Pixels of four bytes at this size would take 14.4 GB, so the refusal has to come before memory
  // is reserved for them.
  const PngDecodeResult result = DecodeJpeg(bytes);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.error, "picture is 60000 x 60000 pixels; the limit is 4096 x 4096");

  PngLimits small;
  small.max_width = small.max_height = 8;
  EXPECT_EQ(DecodeJpeg(EncodeJpeg(Quarters(16)), small).error,
            "picture is 16 x 16 pixels; the limit is 8 x 8");
  small.max_width = small.max_height = 64;
  // The sides now pass with 16 against 64, so the refusal can come only from the pixel count, 16 *
  // 16 = 256 against 100.
  small.max_pixels = 100;
  EXPECT_EQ(DecodeJpeg(EncodeJpeg(Quarters(16)), small).error,
            "picture is 16 x 16 pixels; the limit is 100 pixels");
}

TEST(JpegBoundsTest, TruncatedOrGarbledDataIsAnErrorNotAGreyPicture) {
  const std::vector<std::uint8_t> good = EncodeJpeg(Quarters(32));
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {0xFF, 0xD8},
      {'h', 'e', 'l', 'l', 'o'},
      std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
      std::vector<std::uint8_t>(good.begin(), good.end() - 2),  // no end-of-image marker
  };
  // The last case still has all its pixel data and lacks just the end marker. It must fail too, so
  // a caller never gets a partly filled picture as a success.
  for (const auto& bytes : bad) {
    SCOPED_TRACE(bytes.size());
    const PngDecodeResult result = DecodeJpeg(bytes);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(JpegBoundsTest, SurvivesMutatedFiles) {
  const std::vector<std::uint8_t> good = EncodeJpeg(Quarters(24), {80, false, true});
  // The starting state is fixed, so each run tries the same damaged files and a failure can be
  // repeated.
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped.
    return state >> 8;
  };
  int decoded = 0;
  for (int round = 0; round < 600; ++round) {
    std::vector<std::uint8_t> bytes = good;
    const int flips = 1 + static_cast<int>(next() % 8);
    // Offsets start at 2 to keep the start-of-image marker, so the damage reaches the parsing
    // behind it. A position may come up twice or get its old value again, so a round can change
    // fewer bytes than flips says.
    for (int k = 0; k < flips; ++k)
      bytes[2 + next() % (bytes.size() - 2)] = static_cast<std::uint8_t>(next());
    // Rounds 0, 7, 14 and so on are also cut, to a length from 2 up to one byte short of the
    // whole.
    if (round % 7 == 0) bytes.resize(2 + next() % (bytes.size() - 2));
    const PngDecodeResult result = DecodeJpeg(bytes);
    if (result.Ok()) {
      ++decoded;
      EXPECT_FALSE(result.texture->Empty());
    } else {
      EXPECT_FALSE(result.error.empty());
    }
  }
  // A changed byte can still describe a valid picture, so the number of successes is left open; at
  // least one round must be refused.
  EXPECT_LT(decoded, 600);
}

TEST(PictureFileTest, LoadsPngAndJpegByTheirBytesWhateverTheirNames) {
  testing::TempDir dir;
  const Texture picture = Quarters(16);
  // The stream is a temporary that closes at the end of its statement, so the file is complete on
  // disk before the path is returned.
  const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return dir.path() / name;
  };
  const PngDecodeResult png = LoadPictureFile(write("photo.jpg", EncodePng(picture)));
  ASSERT_TRUE(png.Ok()) << png.error;
  // Column and row 12 of 16 lie in the upper right quarter, which is green. PNG keeps it exactly;
  // the JPEG below needs a tolerance.
  EXPECT_EQ(png.texture->GetPixel32(12, 12), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(png.texture->name, "photo.jpg");
  const PngDecodeResult jpeg = LoadPictureFile(write("picture.png", EncodeJpeg(picture)));
  ASSERT_TRUE(jpeg.Ok()) << jpeg.error;
  ExpectNear(jpeg.texture->GetPixel32(12, 12), Rgba8{0, 255, 0, 255}, 6);

  const auto text = write("notes.png", {'n', 'o', 't', 'e', 's'});
  EXPECT_EQ(LoadPictureFile(text).error, text.string() + ": neither a PNG nor a JPEG picture");
  EXPECT_EQ(LoadPictureFile(dir.path()).error,
            "cannot read " + dir.path().string() + ": not a regular file");
  EXPECT_EQ(LoadPictureFile(dir.path() / "none.jpg").error,
            "cannot read " + (dir.path() / "none.jpg").string() + ": no such file");
}

}  // namespace
}  // namespace gp
