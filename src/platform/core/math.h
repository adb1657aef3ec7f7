#pragma once
// Vectors, rotations and colours as the game uses them. Space is Y up, Z forward,
// left-handed; Euler angles are degrees applied Z, then X, then Y.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Four 32-bit floats, each 0 to 1. Equality is exact in all four components.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  // "RGBA(0.100, 0.200, 0.300, 1.000)": three decimals per component.
  std::string ToString() const;
};

struct ColorHash {
  std::size_t operator()(const Color& c) const;
};

// Rotation from Euler degrees, applied Z, then X, then Y.
Quat EulerToQuat(const Vec3& degrees);
// Euler degrees (each in [0, 360)) of a rotation, the inverse of EulerToQuat.
Vec3 QuatToEuler(const Quat& q);

}  // namespace gp
