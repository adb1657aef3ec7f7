/*
 * Undoes the CIELAB conversion step by step: L, a and b give three curve values, the inverse curve
 * and the white turn these into XYZ, and a matrix and gamma encoding give the sRGB components.
 */
#include "painting/cielab.h"

#include "painting/srgb.h"

namespace gp {

namespace {

// The inverse of the CIELAB curve f(t).
double InverseLabCurve(double f) {
  constexpr double delta = 6.0 / 29.0;
  // The cube and the straight line meet at 6/29, where both give about 0.00886.
  if (f > delta) return f * f * f;
  return 3.0 * delta * delta * (f - 4.0 / 29.0);
}

double WhiteOf(std::size_t row) {
  return kSrgbToXyz[row][0] + kSrgbToXyz[row][1] + kSrgbToXyz[row][2];
}

}  // namespace

Color LabToSrgb(const Lab& lab, float alpha) {
  // For L = 100 and a = b = 0 all three values are 1, which yields the white itself.
  const double fy = (lab.L + 16.0) / 116.0;
  const double f[3] = {fy + lab.a / 500.0, fy, fy - lab.b / 200.0};
  double xyz[3];
  for (std::size_t row = 0; row < 3; ++row)
    xyz[row] = InverseLabCurve(f[row]) * WhiteOf(row);
  float rgb[3];
  for (std::size_t row = 0; row < 3; ++row) {
    const double linear =
        kXyzToSrgb[row][0] * xyz[0] + kXyzToSrgb[row][1] * xyz[1] + kXyzToSrgb[row][2] * xyz[2];
    rgb[row] = static_cast<float>(LinearToSrgb(linear));
  }
  return Color{rgb[0], rgb[1], rgb[2], alpha};
}

}  // namespace gp
