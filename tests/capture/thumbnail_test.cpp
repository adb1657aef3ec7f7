/*
 * Checks how large pictures are made smaller for the grid, first as plain arithmetic and then
 * through the gallery. ThumbnailFactor chooses a whole divisor, Reduce averages blocks of that
 * size, and the controller adjusts the sprite so that its size in the layout stays the same.
 */
#include <gtest/gtest.h>

#include "capture/thumbnail.h"
#include "gallery_fixture.h"

namespace gp::testing {
namespace {

TEST(ThumbnailTest, TheFactorKeepsTheLongerSideWithinTheLimit) {
  // The limit is 512. For 1920 a divisor of 3 leaves 640, too long, and 4 leaves 480; 513 is one
  // over and already needs 2.
  const struct {
    int w, h, factor;
  } cases[] = {{1080, 1920, 4}, {1920, 1080, 4}, {512, 512, 1}, {513, 10, 2},
               {40, 60, 1},     {4096, 4096, 8}, {1, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(ThumbnailFactor(c.w, c.h), c.factor) << c.w << " x " << c.h;
}

TEST(ThumbnailTest, EachPixelIsTheMeanOfItsBlock) {
  // 4 x 2: a left block of black and white (mean 128 after rounding), a right block red.
  std::vector<std::uint8_t> px = {0,   0,   0,   255, 255, 255, 255, 255, 255, 0,  0,
                                  255, 255, 0,   0,   255, 255, 255, 255, 255, 0,  0,
                                  0,   255, 255, 0,   0,   255, 255, 0,   0,   255};
  auto picture = std::make_shared<Texture>(4, 2, px);
  const auto reduced = Reduce(picture, 2);
  ASSERT_EQ(reduced->Width(), 2);
  ASSERT_EQ(reduced->Height(), 1);
  // The left block has two black and two white pixels: 510 / 4 = 127.5, rounded up.
  EXPECT_EQ(reduced->GetPixel32(0, 0), (Rgba8{128, 128, 128, 255}));
  EXPECT_EQ(reduced->GetPixel32(1, 0), (Rgba8{255, 0, 0, 255}));
  // With factor 1 the same texture object comes back, not a copy.
  EXPECT_EQ(Reduce(picture, 1), picture);
}

TEST_F(GalleryTest, AScreenSizedPictureIsKeptReducedAtItsNativeSize) {
  SavePicture("Image12_26_2024_15_05_09.png", 1080, 1920, {10, 200, 30, 255});
  MakeGallery();
  engine().Step();
  ASSERT_EQ(frames(), 1);
  Image* picture = PictureOf(0);
  ASSERT_TRUE(picture->sprite);
  EXPECT_EQ(picture->sprite->texture->Width(), 270);
  EXPECT_EQ(picture->sprite->texture->Height(), 480);
  // Pixels per unit fall by the same factor of 4 as the sides, 100 to 25, so 270 / 25 equals 1080
  // / 100 and the native size is unchanged.
  EXPECT_EQ(picture->sprite->pixelsPerUnit, 25);
  EXPECT_EQ(picture->sprite->texture->GetPixel32(100, 100), (Rgba8{10, 200, 30, 255}));
  EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta, Vec2(1080, 1920));
}

}  // namespace
}  // namespace gp::testing
