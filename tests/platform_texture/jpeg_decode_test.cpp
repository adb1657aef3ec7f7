/*
 * Checks JPEG decoding on small one-colour pictures built in memory, and the choice between PNG
 * and JPEG from the bytes alone. Decoded JPEG colours may be off by a few steps, while alpha and
 * PNG pixels must match exactly. Damaged input with no fixed outcome is just run through the
 * decoder, where coming back at all is the check.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/picture.h"
#include "support/jpeg_writer.h"

namespace gp::testing {
namespace {

bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
  // The bytes widen to int before the subtraction, so 10 - 12 is -2 and not 254, and abs gives the
  // true distance.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && a.a == b.a;
}

TEST(JpegDecodeTest, DecodesColourGreyAndProgressivePictures) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Rgba8 expected;
  };
  // Sizes such as 17 x 9 and 33 x 20 are not multiples of 8, so the last blocks are partly
  // padding. The far corner and the size checks show that the padding is cut off.
  const std::vector<Case> cases = {
      {"colour", JpegOf(17, 9, 200, 40, 90), Rgba8{200, 40, 90, 255}},
      {"grey", JpegOf(8, 8, 120, 0, 0, true), Rgba8{120, 120, 120, 255}},
      {"progressive", JpegOf(33, 20, 10, 220, 30, false, true), Rgba8{10, 220, 30, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = DecodeJpeg(c.bytes);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    EXPECT_TRUE(Near(decoded.texture->GetPixel32(0, 0), c.expected));
    EXPECT_TRUE(Near(
        decoded.texture->GetPixel32(decoded.texture->Width() - 1, decoded.texture->Height() - 1),
        c.expected));
  }
  EXPECT_EQ(DecodeJpeg(JpegOf(17, 9, 1, 2, 3)).texture->Width(), 17);
  EXPECT_EQ(DecodeJpeg(JpegOf(17, 9, 1, 2, 3)).texture->Height(), 9);
}

TEST(JpegDecodeTest, RefusesDamagedAndOversizedPictures) {
  auto good = JpegOf(40, 30, 1, 2, 3);
  EXPECT_FALSE(DecodeJpeg({}).Ok());
  EXPECT_FALSE(DecodeJpeg(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}).Ok());
  auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + 40);
  EXPECT_FALSE(DecodeJpeg(truncated).Ok());
  // Every prefix and a run of flipped bytes: an answer, never a crash.
  for (std::size_t n = 0; n < good.size(); n += 7)
    (void)DecodeJpeg(std::span(good.data(), n));
  for (std::size_t i = 3; i < good.size(); i += 5) {
    auto damaged = good;
    // XOR with a nonzero value always changes the byte, so each pass really tests a damaged file.
    damaged[i] ^= 0x5A;
    (void)DecodeJpeg(damaged);
  }
  PngLimits limits;
  // The width of 40 is one over this limit, while the other limits keep their defaults, so the
  // width alone causes the refusal.
  limits.max_width = 39;
  const auto refused = DecodeJpeg(good, limits);
  EXPECT_FALSE(refused.Ok());
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message and leaves the wording after it open.
  EXPECT_EQ(refused.error.rfind("picture is 40 x 30 pixels", 0), 0u) << refused.error;
}

TEST(JpegDecodeTest, DecodePictureTellsTheFormatsApart) {
  const auto png = EncodePng(Texture(2, 2, Rgba8{9, 8, 7, 255}));
  const auto fromPng = DecodePicture(png);
  ASSERT_TRUE(fromPng.Ok());
  EXPECT_EQ(fromPng.texture->GetPixel32(1, 1), (Rgba8{9, 8, 7, 255}));
  const auto fromJpeg = DecodePicture(JpegOf(5, 5, 100, 100, 100));
  ASSERT_TRUE(fromJpeg.Ok());
  EXPECT_EQ(fromJpeg.texture->Width(), 5);
  const std::string html = "<html></html>";
  const auto neither =
      DecodePicture(std::span(reinterpret_cast<const std::uint8_t*>(html.data()), html.size()));
  EXPECT_FALSE(neither.Ok());
  EXPECT_EQ(neither.error, "neither a PNG nor a JPEG picture");
}

}  // namespace
}  // namespace gp::testing
