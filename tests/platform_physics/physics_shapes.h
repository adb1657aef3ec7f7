#pragma once
// Small shapes and matrices for the physics world tests.
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/bullet/physics_world.h"

namespace gp::test {

// A unit quad in the local XZ plane (y = 0) from (0, 0, 0) to (1, 0, 1), two triangles,
// with u running along x and v along z.
struct QuadMesh {
  std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  std::vector<Vec2> uvs{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
};

inline BodyId AddQuad(PhysicsWorld& world, const Mat4& matrix, int layer = kLayerDefault) {
  QuadMesh q;
  return world.AddSurface(matrix, q.positions, q.uvs, q.indices, layer);
}

inline Mat4 Translate(Vec3 t) {
  return glm::translate(Mat4(1.0f), t);
}
inline Mat4 Scale(Vec3 s) {
  return glm::scale(Mat4(1.0f), s);
}
inline Mat4 RotateDegrees(float degrees, Vec3 axis) {
  return glm::rotate(Mat4(1.0f), glm::radians(degrees), axis);
}

inline constexpr Vec3 kDown{0, -1, 0};
inline constexpr Vec3 kUnitSize{1, 1, 1};

// A unit box at a position.
inline BodyId AddCube(PhysicsWorld& world, Vec3 position, bool trigger = false,
                      int layer = kLayerDefault, bool enabled = true) {
  return world.AddBox(Translate(position), Vec3(0), kUnitSize, layer, trigger, enabled);
}

}  // namespace gp::test
