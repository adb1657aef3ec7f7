/*
 * Formats and hashes colours and converts between Euler degrees and quaternions. Both conversions
 * share one rotation order, so a change to EulerToQuat must be matched in the matrix terms
 * QuatToEuler reads.
 */
#include "platform/core/math.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace gp {

std::string Color::ToString() const {
  char text[96];
  std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
  return text;
}

std::size_t ColorHash::operator()(const Color& c) const {
  std::uint32_t bits[4];
  // Needs Color to stay exactly four packed 32-bit floats.
  std::memcpy(bits, &c, sizeof bits);
  // 64-bit FNV-1a, folded where std::size_t is narrower (WebAssembly).
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t b : bits)
    h = (h ^ b) * 1099511628211ull;
  if constexpr (sizeof(std::size_t) < sizeof h) h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

Quat EulerToQuat(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // The rightmost factor acts first on a vector, giving Z, then X, then Y.
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to 360 when 360 is added; this brings it to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 QuatToEuler(const Quat& q) {
  // For R = Ry * Rx * Rz: m[2][1] (row 1, col 2 in math notation) = -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row].
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Close to straight up or down (beyond about 89.7 degrees), Y and Z turn about the same axis.
    // Z is set to 0 and Y carries the whole turn.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace gp
