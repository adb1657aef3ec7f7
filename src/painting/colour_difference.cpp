/*
 * Turns two colours into one number for how different they look. Each colour passes through linear
 * light, XYZ and the CIELAB curve; the two results are then split into lightness, chroma and hue
 * differences, each divided by a weight that depends on the pair's means, and combined into a
 * single distance. Nothing is kept between calls.
 */
#include "painting/colour_difference.h"

#include <cmath>
#include <numbers>

#include "painting/srgb.h"

namespace gp {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kRadians = std::numbers::pi / 180.0;

// The reference white is the XYZ of linear (1, 1, 1), so white and greys land
// exactly on the neutral axis.
double WhiteOf(int row) {
  return kSrgbToXyz[row][0] + kSrgbToXyz[row][1] + kSrgbToXyz[row][2];
}

double LabCurve(double t) {
  constexpr double delta = 6.0 / 29.0;
  // Near black a straight line replaces the cube root, whose slope grows without limit at 0. For t
  // = 0 it gives 4/29, and 116 * 4/29 - 16 makes L exactly 0 in theory.
  if (t > delta * delta * delta) return std::cbrt(t);
  return t / (3.0 * delta * delta) + 4.0 / 29.0;
}

double Pow7(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

// Hue angle in degrees, 0 to 360; 0 for a neutral colour.
double HueDegrees(double b, double a_prime) {
  if (b == 0.0 && a_prime == 0.0) return 0.0;
  double h = std::atan2(b, a_prime) * kDegrees;
  // atan2 answers from -180 to 180, so -90 becomes 270.
  if (h < 0.0) h += 360.0;
  return h;
}

}  // namespace

Lab SrgbToLab(const Color& colour) {
  const double linear[3] = {SrgbToLinear(colour.r), SrgbToLinear(colour.g), SrgbToLinear(colour.b)};
  double f[3];
  for (int row = 0; row < 3; ++row) {
    const double value = kSrgbToXyz[row][0] * linear[0] + kSrgbToXyz[row][1] * linear[1] +
                         kSrgbToXyz[row][2] * linear[2];
    f[row] = LabCurve(value / WhiteOf(row));
  }
  return {116.0 * f[1] - 16.0, 500.0 * (f[0] - f[1]), 200.0 * (f[1] - f[2])};
}

double Ciede2000Lab(const Lab& first, const Lab& second) {
  const double pow25_7 = Pow7(25.0);

  const double c1 = std::hypot(first.a, first.b);
  const double c2 = std::hypot(second.a, second.b);
  const double c_mean_7 = Pow7((c1 + c2) / 2.0);
  // Stretches the a axis for weakly coloured pairs: g is 0.5 at mean chroma 0, about 0.146 at 25,
  // and nears 0 for strong colours.
  const double g = 0.5 * (1.0 - std::sqrt(c_mean_7 / (c_mean_7 + pow25_7)));

  const double a1 = (1.0 + g) * first.a;
  const double a2 = (1.0 + g) * second.a;
  const double c1p = std::hypot(a1, first.b);
  const double c2p = std::hypot(a2, second.b);
  const double h1p = HueDegrees(first.b, a1);
  const double h2p = HueDegrees(second.b, a2);

  const double delta_l = second.L - first.L;
  const double delta_c = c2p - c1p;
  // A colour without chroma has no hue. The hue difference then stays 0, and h_mean stays the
  // plain sum, which is the other colour's hue because the neutral one counts as 0.
  const bool neutral = c1p * c2p == 0.0;
  double delta_h_angle = 0.0;
  if (!neutral) {
    delta_h_angle = h2p - h1p;
    // Takes the shorter way round the circle: from 350 to 10 the raw difference is -340, which
    // becomes 20.
    if (delta_h_angle > 180.0) {
      delta_h_angle -= 360.0;
    } else if (delta_h_angle < -180.0) {
      delta_h_angle += 360.0;
    }
  }
  // Turns the angle into a length, so it can be combined with the lightness and chroma
  // differences.
  const double delta_h = 2.0 * std::sqrt(c1p * c2p) * std::sin(delta_h_angle * kRadians / 2.0);

  const double l_mean = (first.L + second.L) / 2.0;
  const double c_mean_p = (c1p + c2p) / 2.0;
  double h_mean = h1p + h2p;
  if (!neutral) {
    // The mean must lie on the shorter arc as well: 350 and 10 give 0 rather than 180, and 10 and
    // 300 give 335 rather than 155.
    if (std::fabs(h1p - h2p) <= 180.0) {
      h_mean /= 2.0;
    } else if (h1p + h2p < 360.0) {
      h_mean = (h1p + h2p + 360.0) / 2.0;
    } else {
      h_mean = (h1p + h2p - 360.0) / 2.0;
    }
  }

  const double t = 1.0 - 0.17 * std::cos((h_mean - 30.0) * kRadians) +
                   0.24 * std::cos(2.0 * h_mean * kRadians) +
                   0.32 * std::cos((3.0 * h_mean + 6.0) * kRadians) -
                   0.20 * std::cos((4.0 * h_mean - 63.0) * kRadians);
  // A bump of 30 degrees at hue 275 that fades quickly to both sides; through r_t it ties the
  // chroma and hue terms together for blues.
  const double delta_theta = 30.0 * std::exp(-std::pow((h_mean - 275.0) / 25.0, 2.0));
  const double c_mean_p_7 = Pow7(c_mean_p);
  const double r_c = 2.0 * std::sqrt(c_mean_p_7 / (c_mean_p_7 + pow25_7));
  const double l_offset = (l_mean - 50.0) * (l_mean - 50.0);
  const double s_l = 1.0 + 0.015 * l_offset / std::sqrt(20.0 + l_offset);
  const double s_c = 1.0 + 0.045 * c_mean_p;
  const double s_h = 1.0 + 0.015 * c_mean_p * t;
  const double r_t = -std::sin(2.0 * delta_theta * kRadians) * r_c;

  const double l_term = delta_l / s_l;
  const double c_term = delta_c / s_c;
  const double h_term = delta_h / s_h;
  const double sum = l_term * l_term + c_term * c_term + h_term * h_term + r_t * c_term * h_term;
  // r_t is never positive, so the last product can lower the sum; the test keeps the square root
  // away from negative values.
  return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

double Ciede2000(const Color& first, const Color& second) {
  return Ciede2000Lab(SrgbToLab(first), SrgbToLab(second));
}

}  // namespace gp
