// Downscaling in linear light and perceptual colour reduction, the steps that make a
// board out of a picture that is not pixel art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "painting/area_downscale.h"
#include "painting/cielab.h"
#include "painting/colour_difference.h"
#include "painting/colour_quantiser.h"
#include "painting/reduction_pictures.h"
#include "painting/srgb.h"

namespace gp::testing {
namespace {

// The round trip has to hold for all 256 bytes; otherwise a picture that is only converted to
// linear light and back would change.
TEST(SrgbTest, TheByteTableMatchesTheCurveAndEveryByteComesBack) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    EXPECT_FLOAT_EQ(SrgbByteToLinear(byte), static_cast<float>(SrgbToLinear(b / 255.0)));
    EXPECT_EQ(LinearToSrgbByte(SrgbByteToLinear(byte)), byte);
  }
  // Input outside 0 to 1 is clamped, and NaN becomes 0, so a bad value cannot spread through later
  // sums.
  EXPECT_EQ(SrgbToLinear(-1), 0.0);
  EXPECT_EQ(SrgbToLinear(std::nan("")), 0.0);
  EXPECT_DOUBLE_EQ(LinearToSrgb(2), 1.0);
  // The sRGB curve gives 1.055 * 0.5^(1/2.4) - 0.055, about 0.735, and 0.735 * 255 rounds to 188.
  EXPECT_EQ(LinearToSrgbByte(0.5), 188);  // half the light is not byte 128
}

TEST(CielabTest, LabToSrgbUndoesSrgbToLab) {
  const Color colours[] = {{0, 0, 0, 1},       {1, 1, 1, 1},         {0.5f, 0.5f, 0.5f, 1},
                           {1, 0, 0, 1},       {0, 1, 0, 1},         {0, 0, 1, 1},
                           {0.2f, 0.7f, 0.4f}, {0.93f, 0.51f, 0.08f}};
  for (const Color& colour : colours) {
    SCOPED_TRACE(colour.ToString());
    // Lab holds no alpha, so the caller passes it separately. 0.25 differs from the alpha of the
    // source colours listed with one, which shows that the result takes the argument.
    const Color back = LabToSrgb(SrgbToLab(colour), 0.25f);
    EXPECT_NEAR(back.r, colour.r, 1e-5);
    EXPECT_NEAR(back.g, colour.g, 1e-5);
    EXPECT_NEAR(back.b, colour.b, 1e-5);
    EXPECT_EQ(back.a, 0.25f);
  }
  // Outside the sRGB gamut: clamped onto its edge.
  const Color edge = LabToSrgb({50, 120, -120});
  for (float c : {edge.r, edge.g, edge.b}) {
    EXPECT_GE(c, 0.0f);
    EXPECT_LE(c, 1.0f);
  }
}

TEST(AreaDownscaleTest, ABlackAndWhiteCheckerboardHalvedIsMidGreyInLinearLight) {
  const Rgba8 black{0, 0, 0, 255};
  // Two black and two white pixels average to 0.5 in linear light, which encodes as 188. Averaging
  // the bytes themselves would give about 128 and a darker picture.
  const Texture board = *PictureOf({{black, kWhite}, {kWhite, black}});
  const Texture grey = DownscaleAreaAverage(board, 1, 1);
  ASSERT_EQ(grey.Width(), 1);
  EXPECT_EQ(grey.GetPixel32(0, 0), (Rgba8{188, 188, 188, 255}));
  // The same for every 2 x 2 cell of a larger board.
  const Texture big = *PictureOf({{black, kWhite, black, kWhite},
                                  {kWhite, black, kWhite, black},
                                  {black, kWhite, black, kWhite},
                                  {kWhite, black, kWhite, black}});
  const Texture half = DownscaleAreaAverage(big, 2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(half.GetPixel32(x, y), (Rgba8{188, 188, 188, 255}));
  }
}

TEST(AreaDownscaleTest, WeightsFollowTheCoveredAreaAndAlpha) {
  const Rgba8 black{0, 0, 0, 255};
  const Rgba8 clearWhite{255, 255, 255, 0};
  // The rows of each case are one pixel high, so only the horizontal weights come into play.
  struct Case {
    const char* name;
    PixelRows rows;
    int width;
    std::vector<Rgba8> expected;  // left to right
  };
  // In "thirds" the left output covers one black pixel and half of the white one: 0.5 / 1.5 = 1/3
  // of full light, and the right one mirrors it. In "alpha" the colour is weighted by alpha, so
  // red stays pure while alpha averages to 127.5 and rounds to 128. In "clear" the weights add up
  // to zero and the result is (0, 0, 0, 0). "same size" must return each pixel unchanged, even at
  // alpha 40.
  const Case cases[] = {
      // Three pixels into two: each output covers one and a half source pixels.
      {"thirds",
       {{black, kWhite, black}},
       2,
       {Rgba8{LinearToSrgbByte(1.0 / 3), LinearToSrgbByte(1.0 / 3), LinearToSrgbByte(1.0 / 3), 255},
        Rgba8{LinearToSrgbByte(1.0 / 3), LinearToSrgbByte(1.0 / 3), LinearToSrgbByte(1.0 / 3),
              255}}},
      // A transparent pixel's colour does not bleed: red at half alpha, not pink.
      {"alpha", {{kRed, clearWhite}}, 1, {Rgba8{255, 0, 0, 128}}},
      {"clear", {{clearWhite, Rgba8{9, 9, 9, 0}}}, 1, {Rgba8{0, 0, 0, 0}}},
      {"same size",
       {{kRed, Rgba8{17, 130, 240, 255}, Rgba8{1, 2, 3, 40}}},
       3,
       {kRed, Rgba8{17, 130, 240, 255}, Rgba8{1, 2, 3, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Texture result = DownscaleAreaAverage(*PictureOf(c.rows), c.width, 1);
    ASSERT_EQ(result.Width(), c.width);
    for (int x = 0; x < c.width; ++x)
      EXPECT_EQ(result.GetPixel32(x, 0), c.expected[static_cast<std::size_t>(x)]) << x;
  }
  // An empty source and a target width of zero both give an empty texture, so callers can test
  // Empty() on the result.
  EXPECT_TRUE(DownscaleAreaAverage(Texture(), 4, 4).Empty());
  EXPECT_TRUE(DownscaleAreaAverage(*PictureOf({{kRed}}), 0, 4).Empty());
}

// Packs each pixel into one integer with red in the top byte, so (1, 2, 3, 4) becomes 0x01020304.
// Alpha is part of the key: two pixels that differ only in alpha count as two colours, and
// transparent black is key 0.
std::set<std::uint32_t> DistinctColours(const Texture& picture) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgba8 p = picture.GetPixel32(x, y);
      colours.insert(std::uint32_t{p.r} << 24 | std::uint32_t{p.g} << 16 | std::uint32_t{p.b} << 8 |
                     p.a);
    }
  }
  return colours;
}

// Gives the smallest CIEDE2000 difference to any colour in the list. An empty list leaves the
// start value of 1e9, which fails the upper limits used by the tests.
double NearestDistance(Rgba8 colour, const std::vector<Rgba8>& among) {
  double best = 1e9;
  for (Rgba8 other : among)
    best = std::min(best, Ciede2000(ToColor(colour), ToColor(other)));
  return best;
}

TEST(ColourQuantiserTest, FlatRegionsWithSoftEdgesGiveExactlyTheirColours) {
  for (int n = 2; n <= static_cast<int>(kRegionColours.size()); ++n) {
    SCOPED_TRACE(n);
    const std::vector<Rgba8> originals(kRegionColours.begin(), kRegionColours.begin() + n);
    Texture picture = FlatRegionsPicture(originals);
    // Checks the input first: the soft edges must add more than three blended colours, or the
    // reduction would have almost nothing to remove.
    ASSERT_GT(DistinctColours(picture).size(), static_cast<std::size_t>(n) + 3);
    const std::vector<Rgba8> palette = QuantiseColours(picture, n, 1);
    ASSERT_EQ(palette.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(DistinctColours(picture).size(), static_cast<std::size_t>(n));
    // The two loops look in opposite directions. This one shows that no original colour was lost;
    // the next shows that no palette entry is a blend from an edge.
    for (Rgba8 original : originals)
      EXPECT_LT(NearestDistance(original, palette), 1.5);
    for (Rgba8 chosen : palette)
      EXPECT_LT(NearestDistance(chosen, originals), 1.5);
  }
}

TEST(ColourQuantiserTest, TheSameSeedGivesTheSamePicture) {
  const Texture source = SmoothPicture(40, 30);
  // QuantiseColours rewrites the picture it is given, so each run needs its own copy of the
  // source.
  Texture first = source;
  Texture second = source;
  EXPECT_EQ(QuantiseColours(first, 7, 42), QuantiseColours(second, 7, 42));
  EXPECT_TRUE(std::equal(first.Pixels().begin(), first.Pixels().end(), second.Pixels().begin()));
  EXPECT_LE(DistinctColours(first).size(), 7u);
}

TEST(ColourQuantiserTest, FullyTransparentPixelsBecomeOneColourOutsideTheCount) {
  Texture picture = SmoothPicture(24, 24);
  int clear = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      // Clears about one pixel in five in a slanted pattern. The cleared pixels keep differing red
      // values, so they come out as one colour only if the quantiser merges them.
      if ((x + 2 * y) % 5 != 0) continue;
      picture.SetPixel32(x, y, Rgba8{static_cast<std::uint8_t>(x * 10), 200, 7, 0});
      ++clear;
    }
  }
  const std::vector<Rgba8> palette = QuantiseColours(picture, 4, 1);
  EXPECT_EQ(palette.size(), 4u);
  const std::set<std::uint32_t> colours = DistinctColours(picture);
  // Four palette colours plus the one transparent colour, which the palette does not list and the
  // limit of 4 does not count.
  EXPECT_EQ(colours.size(), 5u);
  EXPECT_EQ(colours.count(0u), 1u);  // (0, 0, 0, 0)
  int found = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const Rgba8 p = picture.GetPixel32(x, y);
      // Transparency must stay exactly where it was: no clear pixel gains colour and no visible
      // pixel is cleared.
      EXPECT_EQ(p.a == 0, (x + 2 * y) % 5 == 0) << x << "," << y;
      found += p == Rgba8{0, 0, 0, 0};
    }
  }
  EXPECT_EQ(found, clear);
}

TEST(ColourQuantiserTest, PartlyTransparentPixelsAreReducedWithTheirAlpha) {
  const Rgba8 faintRed{255, 0, 0, 64};
  // Five different colours go into three: the two blues merge, the two faint reds merge, and
  // opaque red must stay apart from faint red although the hue is the same.
  Texture picture = *PictureOf({{kRed, kRed, faintRed, faintRed, Rgba8{250, 4, 2, 66}},
                                {kBlue, kBlue, kBlue, Rgba8{2, 3, 250, 255}, kRed}});
  const std::vector<Rgba8> palette = QuantiseColours(picture, 3, 1);
  ASSERT_EQ(palette.size(), 3u);
  EXPECT_LT(NearestDistance(kRed, palette), 1.0);
  EXPECT_LT(NearestDistance(kBlue, palette), 1.0);
  // The first row given to PictureOf is the top one and y counts upwards, so the faint reds lie at
  // y = 1. Their alphas are 64 and 66, hence 65 give or take 1.
  const Rgba8 faint = picture.GetPixel32(2, 1);
  EXPECT_NEAR(faint.a, 65, 1);
  EXPECT_EQ(picture.GetPixel32(4, 1), faint);
  EXPECT_EQ(picture.GetPixel32(0, 1).a, 255);
}

TEST(ColourQuantiserTest, APictureWithFewEnoughColoursKeepsThemExactly) {
  // Red appears twice, so six pixels hold five colours. That equals the limit of 5, the highest
  // count that must pass through unchanged.
  const PixelRows rows = {{kRed, kGreen, kBlue}, {kWhite, Rgba8{1, 2, 3, 128}, kRed}};
  Texture picture = *PictureOf(rows);
  const Texture before = picture;
  EXPECT_EQ(QuantiseColours(picture, 5, 1).size(), 5u);
  EXPECT_TRUE(
      std::equal(picture.Pixels().begin(), picture.Pixels().end(), before.Pixels().begin()));
  // One colour: the whole picture takes one.
  QuantiseColours(picture, 1, 1);
  EXPECT_EQ(DistinctColours(picture).size(), 1u);
}

}  // namespace
}  // namespace gp::testing
