#pragma once
// The sRGB colour space (IEC 61966-2-1): its transfer curve between stored values and
// linear light, and its primaries with the D65 white as matrices to and from CIE XYZ.
// Averaging colours is only right in linear light; stored pixels are gamma-encoded.
#include <array>
#include <cstdint>

namespace gp {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Linear RGB to XYZ.
inline constexpr Matrix3 kSrgbToXyz = {{
    {0.4124564, 0.3575761, 0.1804375},
    {0.2126729, 0.7151522, 0.0721750},
    {0.0193339, 0.1191920, 0.9503041},
}};

// The inverse of a 3 x 3 matrix by cofactors (the matrix must be invertible).
constexpr Matrix3 Inverse(const Matrix3& m) {
  const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  return {{
      {c00 / det, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
       (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det},
      {c01 / det, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
       (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det},
      {c02 / det, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
       (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det},
  }};
}

// XYZ to linear RGB: exactly the inverse of kSrgbToXyz, so a round trip is lossless.
inline constexpr Matrix3 kXyzToSrgb = Inverse(kSrgbToXyz);

// Stored value (0..1, clamped; NaN counts as 0) to linear light 0..1.
double SrgbToLinear(double encoded);
// Linear light (0..1, clamped; NaN counts as 0) to the stored value 0..1.
double LinearToSrgb(double linear);

// A stored byte in linear light, from a table: byte b is SrgbToLinear(b / 255).
float SrgbByteToLinear(std::uint8_t encoded);
// Linear light to the nearest stored byte.
std::uint8_t LinearToSrgbByte(double linear);

}  // namespace gp
