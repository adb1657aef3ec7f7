/*
 * Encodes a synthetic picture under different compression levels, row filters and alpha handling,
 * then decodes the result to check it. The settings may change the size of the PNG, but the
 * decoded pixels must stay the same byte for byte, except for alpha when the caller asks to drop
 * it. The input comes from Photograph, whose fixed seed makes runs repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/render.h"

namespace gp {
namespace {

// Signature (8 bytes), chunk length (4), chunk type (4), width (4), height (4) and bit depth (1)
// come before it: 25 bytes.
constexpr std::size_t kColourTypeOffset = 25;  // in the IHDR chunk
constexpr std::uint8_t kRgb = 2;

// Smooth gradients with noise: rows that the filters treat differently.
Texture Photograph(int width, int height, std::uint8_t alpha) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 3 + random() % 4);
      p[1] = static_cast<std::uint8_t>(y * 2);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
      p[3] = alpha;
    }
  }
  return Texture(width, height, std::move(bytes));
}

TEST(PngEncodeOptionsTest, EveryLevelAndFilterKeepsEveryByte) {
  const Texture original = Photograph(61, 37, 255);
  // -3 and 12 lie outside the 0 to 9 span of the other levels; they too must give a PNG that
  // decodes to the same bytes.
  for (int level : {-3, 0, 1, 3, 6, 9, 12}) {
    for (PngRowFilters filters : {PngRowFilters::All, PngRowFilters::None, PngRowFilters::Sub,
                                  PngRowFilters::Up, PngRowFilters::Paeth}) {
      const auto png = EncodePng(original, {level, filters, false});
      ASSERT_FALSE(png.empty()) << level;
      const PngDecodeResult decoded = DecodePng(png);
      ASSERT_TRUE(decoded.Ok()) << decoded.error;
      EXPECT_TRUE(std::ranges::equal(original.Pixels(), decoded.texture->Pixels()))
          << "level " << level << " filters " << static_cast<int>(filters);
    }
  }
}

TEST(PngEncodeOptionsTest, StoredIsLargerThanCompressed) {
  const Texture original = Photograph(128, 128, 255);
  const auto stored = EncodePng(original, {0, PngRowFilters::None, false});
  const auto fast = EncodePng(original, {1, PngRowFilters::Sub, false});
  const auto smallest = EncodePng(original, {9, PngRowFilters::All, false});
  // Raw RGB takes 128 x 128 x 3 = 49152 bytes; uncompressed rows plus the PNG framing must exceed
  // that.
  EXPECT_GT(stored.size(), 128u * 128u * 3u);
  EXPECT_LT(fast.size(), stored.size());
  EXPECT_LE(smallest.size(), fast.size());
}

TEST(PngEncodeOptionsTest, DroppedAlphaWritesRgbThatReadsOpaque) {
  const Texture seeThrough = Photograph(9, 4, 17);
  const auto png = EncodePng(seeThrough, {1, PngRowFilters::Up, true});
  ASSERT_GT(png.size(), kColourTypeOffset);
  EXPECT_EQ(png[kColourTypeOffset], kRgb);
  const PngDecodeResult decoded = DecodePng(png);
  ASSERT_TRUE(decoded.Ok()) << decoded.error;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      Rgba8 expected = seeThrough.GetPixel32(x, y);
      // RGB has no room for the alpha of 17, so the reader supplies 255; the colours must be
      // untouched.
      expected.a = 255;
      EXPECT_EQ(decoded.texture->GetPixel32(x, y), expected);
    }
  }
}

}  // namespace
}  // namespace gp
