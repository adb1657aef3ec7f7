/*
 * Pins down how a Texture stores, reads and counts changes to its pixels, and how colours convert
 * between bytes and floats. Rows are stored bottom first, four bytes to a pixel. Reads outside the
 * picture clamp to the nearest edge, while writes outside are ignored. The version starts at 1 and
 * rises by one for each change to the pixels, so an ignored write must leave it alone.
 */
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace gp {
namespace {

// 4 x 4 texture whose pixel (x, y) is (x, y, 7, 255): each pixel tells where it is.
Texture Numbered(int width, int height) {
  // Coordinates are stored in bytes, so they identify a pixel only while neither side exceeds 256.
  Texture texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      texture.SetPixel32(x, y,
                         Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    }
  }
  return texture;
}

TEST(TextureTest, NewTextureHasSizeFillAndVersionOne) {
  const Texture texture(3, 2, Rgba8{1, 2, 3, 4});
  EXPECT_EQ(texture.Width(), 3);
  EXPECT_EQ(texture.Height(), 2);
  EXPECT_FALSE(texture.Empty());
  EXPECT_EQ(texture.Pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(texture.GetPixel32(2, 1), (Rgba8{1, 2, 3, 4}));
  EXPECT_EQ(texture.Version(), 1u);
}

TEST(TextureTest, RejectsBadSizes) {
  EXPECT_THROW(Texture(-1, 2), std::invalid_argument);
  EXPECT_THROW(Texture(2, -1), std::invalid_argument);
  // 2 x 2 pixels need exactly 16 bytes.
  EXPECT_THROW(Texture(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
  EXPECT_NO_THROW(Texture(2, 2, std::vector<std::uint8_t>(16)));
  Texture texture(1, 1);
  // 1 x 2 needs 8 bytes and gets 4. The size must be checked before anything is changed, so the
  // texture stays 1 x 1 after the throw.
  EXPECT_THROW(texture.Reset(1, 2, std::vector<std::uint8_t>(4)), std::invalid_argument);
  EXPECT_EQ(texture.Width(), 1);
  EXPECT_EQ(texture.Height(), 1);
}

TEST(TextureTest, PixelsAreRowsBottomFirst) {
  // Bytes of row 0 come first and are the pixels read at y = 0.
  std::vector<std::uint8_t> bytes = {10, 11, 12, 13, 20, 21, 22, 23,   // row 0 (bottom)
                                     30, 31, 32, 33, 40, 41, 42, 43};  // row 1 (top)
  const Texture texture(2, 2, bytes);
  EXPECT_EQ(texture.GetPixel32(0, 0), (Rgba8{10, 11, 12, 13}));
  EXPECT_EQ(texture.GetPixel32(1, 0), (Rgba8{20, 21, 22, 23}));
  EXPECT_EQ(texture.GetPixel32(0, 1), (Rgba8{30, 31, 32, 33}));
  // 0.9 * 2 = 1.8, and the floor is 1 on both axes: the top right pixel.
  EXPECT_EQ(texture.GetPixelAtUV(0.9f, 0.9f), ToColor(Rgba8{40, 41, 42, 43}));
}

TEST(TextureTest, GetPixelClampsToTheEdge) {
  const Texture texture = Numbered(4, 3);
  struct Case {
    int x, y, want_x, want_y;
  };
  // Each axis clamps on its own: (4, 1) becomes (3, 1) in this 4 x 3 texture. The INT_MIN and
  // INT_MAX rows also rule out arithmetic that would overflow before the clamp.
  const Case cases[] = {
      {0, 0, 0, 0}, {3, 2, 3, 2},  {-1, -1, 0, 0},           {4, 3, 3, 2},
      {4, 1, 3, 1}, {1, -5, 1, 0}, {INT_MIN, INT_MAX, 0, 2}, {INT_MAX, INT_MIN, 3, 0},
  };
  for (const Case& c : cases) {
    const Rgba8 pixel = texture.GetPixel32(c.x, c.y);
    EXPECT_EQ(pixel.r, c.want_x) << "x=" << c.x << " y=" << c.y;
    EXPECT_EQ(pixel.g, c.want_y) << "x=" << c.x << " y=" << c.y;
  }
}

TEST(TextureTest, GetPixelAtUvUsesFloorAndClamps) {
  const Texture texture = Numbered(4, 4);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float u, v;
    int want_x, want_y;
  };
  // The index is floor(u * 4), then clamped: 0.2499 gives 0.9996 and column 0, 0.25 gives column
  // 1, and -0.0001 gives -1 and so column 0. NaN must read as 0. Converting NaN, infinity or 1e30
  // to int is undefined in C++, so such values have to be dealt with while still floats.
  const Case cases[] = {
      {0.0f, 0.0f, 0, 0},    {0.2499f, 0.0f, 0, 0},
      {0.25f, 0.5f, 1, 2},   {0.5f, 0.75f, 2, 3},
      {0.99f, 0.99f, 3, 3},  {1.0f, 1.0f, 3, 3},  // one past the last column and row: clamped
      {1.0f, 0.0f, 3, 0},    {0.0f, 1.0f, 0, 3},
      {1.5f, -0.5f, 3, 0},   {-0.0001f, 0.999999f, 0, 3},
      {-1.0f, -1.0f, 0, 0},  {-kInf, kInf, 0, 3},
      {kInf, -kInf, 3, 0},   {kNan, kNan, 0, 0},
      {1e30f, -1e30f, 3, 0},
  };
  for (const Case& c : cases) {
    const Color colour = texture.GetPixelAtUV(c.u, c.v);
    EXPECT_EQ(colour, texture.GetPixel(c.want_x, c.want_y)) << "u=" << c.u << " v=" << c.v;
  }
}

TEST(TextureTest, UvProductIsTakenInFloat) {
  // 1/3 as a float times 3 rounds to exactly 1.0f, so the hit lands in column 1.
  const Texture texture = Numbered(3, 3);
  // 2/3 times 3 likewise rounds to 2.0f, which gives row 2.
  EXPECT_EQ(texture.GetPixelAtUV(1.0f / 3.0f, 2.0f / 3.0f), texture.GetPixel(1, 2));
}

TEST(TextureTest, SinglePixelTextureAnswersEveryCoordinate) {
  const Texture texture(1, 1, Rgba8{9, 8, 7, 6});
  for (float t : {-2.0f, 0.0f, 0.5f, 1.0f, 3.0f}) {
    EXPECT_EQ(texture.GetPixelAtUV(t, t), ToColor(Rgba8{9, 8, 7, 6}));
  }
}

TEST(TextureTest, EmptyTextureReadsClearAndIgnoresWrites) {
  Texture texture;
  EXPECT_TRUE(texture.Empty());
  EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
  EXPECT_EQ(texture.GetPixelAtUV(0.5f, 0.5f), Color::Clear());
  // With no pixel to hit, the write is dropped and the version stays at 1.
  texture.SetPixel(0, 0, Color::White());
  EXPECT_EQ(texture.Version(), 1u);
  EXPECT_TRUE(texture.Pixels().empty());
  // One side of zero is enough to make a texture empty, and it is not an error as a negative side
  // is.
  EXPECT_TRUE(Texture(0, 5).Empty());
}

TEST(TextureTest, VersionCountsEveryWriteToThePixels) {
  Texture texture(2, 2);
  ASSERT_EQ(texture.Version(), 1u);
  texture.SetPixel(1, 1, Color::White());
  EXPECT_EQ(texture.Version(), 2u);
  texture.SetPixel32(0, 0, Rgba8{1, 1, 1, 1});
  EXPECT_EQ(texture.Version(), 3u);
  texture.SetPixel(2, 0, Color::White());  // outside: ignored
  texture.SetPixel(-1, 0, Color::White());
  EXPECT_EQ(texture.Version(), 3u);
  texture.Fill(Rgba8{5, 5, 5, 5});
  EXPECT_EQ(texture.Version(), 4u);
  // Replacing size and pixels together counts as one change.
  texture.Reset(1, 1, {1, 2, 3, 4});
  EXPECT_EQ(texture.Version(), 5u);
  // The name is not pixel data, so renaming leaves the version alone.
  texture.name = "renamed";
  EXPECT_EQ(texture.Version(), 5u);
  EXPECT_EQ(texture.GetPixel32(0, 0), (Rgba8{1, 2, 3, 4}));
}

TEST(TextureTest, SetPixelIgnoresOutsideAndStoresInside) {
  Texture texture(2, 2, Rgba8{0, 0, 0, 0});
  texture.SetPixel(5, 5, Color::White());
  for (std::uint8_t byte : texture.Pixels())
    EXPECT_EQ(byte, 0);
  // 0.5 * 255 = 127.5 is rounded up to 128, not cut to 127.
  texture.SetPixel(1, 0, Color{1.0f, 0.5f, 0.0f, 1.0f});
  EXPECT_EQ(texture.GetPixel32(1, 0), (Rgba8{255, 128, 0, 255}));
}

TEST(TextureTest, ColoursAreBytesOver255Exactly) {
  // All 256 byte values are tried without a tolerance. 51 must become exactly 51 / 255 and turn
  // back into 51, so loading and saving through Color loses nothing.
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    const Rgba8 pixel{byte, byte, byte, byte};
    const Color colour = ToColor(pixel);
    EXPECT_EQ(colour.r, static_cast<float>(value) / 255.0f);
    EXPECT_EQ(colour.a, static_cast<float>(value) / 255.0f);
    EXPECT_EQ(ToRgba8(colour), pixel) << value;
  }
  EXPECT_EQ(ToColor(Rgba8{255, 0, 255, 255}), (Color{1, 0, 1, 1}));
}

TEST(TextureTest, FloatColoursAreClampedToBytes) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // Values below 0 and above 1 go to the nearest end, and NaN becomes 0.
  EXPECT_EQ(ToRgba8(Color{-1.0f, 2.0f, kNan, 0.5f}), (Rgba8{0, 255, 0, 128}));
  // Rounding is to the nearest byte: 0.0019 * 255 = 0.48 gives 0, 0.0021 * 255 = 0.54 gives 1, and
  // 0.9981 * 255 = 254.5 and a little more gives 255.
  EXPECT_EQ(ToRgba8(Color{0.0019f, 0.0021f, 0.9981f, 1.0f}), (Rgba8{0, 1, 255, 255}));
}

}  // namespace
}  // namespace gp
