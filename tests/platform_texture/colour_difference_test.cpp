/*
 * Checks the CIEDE2000 colour difference and the sRGB to Lab conversion, first against known
 * values and then by their properties. Ciede2000Lab is fed Lab triples directly, while Ciede2000
 * takes colours, so its cases also cover alpha and components outside 0 to 1. Results that must
 * cancel are compared exactly; the others get a tolerance that fits the decimals of the reference
 * values.
 */
#include "painting/colour_difference.h"

#include <gtest/gtest.h>

#include <limits>

namespace gp {
namespace {

struct ReferencePair {
  Lab first;
  Lab second;
  double difference;
};

// The 34 test pairs of Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations" (2005).
const ReferencePair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

// Some rows differ by just 0.0001 in b, yet the result jumps from 7.1792 to 7.2195. Their two hues
// lie about 180 degrees apart, and the mean hue switches to the other side once the gap passes
// 180, so these rows pin that choice.
TEST(ColourDifferenceTest, MatchesThePublishedPairsBothWays) {
  // Counts from 1, so a failure names the pair by its place in the table.
  int index = 1;
  for (const ReferencePair& pair : kSharmaPairs) {
    // Four decimals leave a rounding error of up to 0.00005 in the table, which 1e-4 covers.
    EXPECT_NEAR(Ciede2000Lab(pair.first, pair.second), pair.difference, 1e-4) << "pair " << index;
    // Swapping the colours turns the signs of the lightness, chroma and hue differences, which
    // must cancel out in the formula.
    EXPECT_NEAR(Ciede2000Lab(pair.second, pair.first), pair.difference, 1e-4) << "pair " << index;
    ++index;
  }
}

TEST(ColourDifferenceTest, EqualLabIsZero) {
  // Equal inputs must give exactly 0, so no tolerance is used. The second case has no chroma,
  // where the hue angle has no meaning and must not spoil the result.
  EXPECT_EQ(Ciede2000Lab({50, 10, -20}, {50, 10, -20}), 0.0);
  EXPECT_EQ(Ciede2000Lab({0, 0, 0}, {0, 0, 0}), 0.0);
}

TEST(ColourDifferenceTest, SrgbToLabOfKnownColours) {
  struct Case {
    Color colour;
    Lab want;
  };
  const Case cases[] = {
      {Color{1, 1, 1, 1}, {100.0, 0.0, 0.0}},
      {Color{0, 0, 0, 1}, {0.0, 0.0, 0.0}},
      {Color{1, 0, 0, 1}, {53.2408, 80.0925, 67.2032}},
      {Color{0, 1, 0, 1}, {87.7347, -86.1827, 83.1793}},
      {Color{0, 0, 1, 1}, {32.2970, 79.1875, -107.8602}},
  };
  for (const Case& c : cases) {
    const Lab lab = SrgbToLab(c.colour);
    EXPECT_NEAR(lab.L, c.want.L, 2e-3) << c.colour.ToString();
    EXPECT_NEAR(lab.a, c.want.a, 2e-3) << c.colour.ToString();
    EXPECT_NEAR(lab.b, c.want.b, 2e-3) << c.colour.ToString();
  }
}

TEST(ColourDifferenceTest, GreysAreNeutral) {
  // The level 0.01 lies on the straight part of the sRGB curve, below about 0.04, and the others
  // on the power part. A tolerance of 1e-9 holds only if the white point agrees with the
  // conversion matrix; a white rounded on its own would leave a slight tint in greys.
  for (float level : {0.01f, 0.2f, 0.5f, 0.9f}) {
    const Lab lab = SrgbToLab(Color{level, level, level, 1});
    EXPECT_NEAR(lab.a, 0.0, 1e-9) << level;
    EXPECT_NEAR(lab.b, 0.0, 1e-9) << level;
  }
}

TEST(ColourDifferenceTest, ColoursOfTheGame) {
  // Both colours have no chroma, so only lightness counts. Its weight is 1 at a mean lightness of
  // 50, which leaves the plain difference 100 - 0 = 100.
  EXPECT_NEAR(Ciede2000(Color::Black(), Color::White()), 100.0, 1e-9);
  EXPECT_EQ(Ciede2000(Color{0.2f, 0.4f, 0.6f, 1}, Color{0.2f, 0.4f, 0.6f, 1}), 0.0);
  // One byte step in green is barely visible; red against green is far.
  const double step =
      Ciede2000(Color{0.5f, 128 / 255.0f, 0.5f, 1}, Color{0.5f, 129 / 255.0f, 0.5f, 1});
  EXPECT_GT(step, 0.0);
  EXPECT_LT(step, 1.0);
  EXPECT_GT(Ciede2000(Color{1, 0, 0, 1}, Color{0, 1, 0, 1}), 50.0);
  // The swapped call may round its steps differently, so this allows a few units in the last
  // place.
  EXPECT_DOUBLE_EQ(Ciede2000(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}),
                   Ciede2000(Color{0, 0, 1, 1}, Color{1, 0, 0, 1}));
}

TEST(ColourDifferenceTest, AlphaIsIgnored) {
  EXPECT_EQ(Ciede2000(Color{1, 0, 0, 1}, Color{1, 0, 0, 0}), 0.0);
  // The expected value is the same pair with alpha 1, not a fixed number, so the check is about
  // alpha alone.
  EXPECT_EQ(Ciede2000(Color{0.3f, 0.6f, 0.1f, 0.2f}, Color{0.7f, 0.1f, 0.5f, 0.9f}),
            Ciede2000(Color{0.3f, 0.6f, 0.1f, 1}, Color{0.7f, 0.1f, 0.5f, 1}));
}

TEST(ColourDifferenceTest, ComponentsOutsideTheRangeAreClamped) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  // The components become 1, 0 and 0, which is pure red. NaN fails every ordered comparison, so a
  // clamp built from comparisons must be arranged to turn it into 0 and not let it through.
  EXPECT_EQ(Ciede2000(Color{2.0f, -1.0f, kNan, 1}, Color{1, 0, 0, 1}), 0.0);
}

}  // namespace
}  // namespace gp
