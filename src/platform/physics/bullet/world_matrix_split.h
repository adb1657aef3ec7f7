#pragma once
// Splits a world matrix into what a collision body can take: a proper rotation and a
// translation for the body's transform, and a per-axis scale baked into its shape.
#include <glm/mat3x3.hpp>

#include "platform/core/math.h"

namespace gp {

struct SplitMatrix {
  Vec3 translation{0.0f};
  glm::mat3 rotation{1.0f};  // orthonormal, determinant +1
  Vec3 scale{1.0f};          // signed: a mirroring matrix gives one negative component
};

// The columns are orthogonalised in the order x, y, z (shear is dropped). A column of
// zero length (a squashed axis) gets a direction perpendicular to the others.
SplitMatrix SplitWorldMatrix(const Mat4& world);

// An axis-aligned box of a body's local space (centre and full size) as placed in the
// world by the body's matrix: an oriented box in world units.
struct BoxPose {
  Vec3 center{0.0f};
  glm::mat3 rotation{1.0f};
  Vec3 halfExtents{0.0f};  // never negative
};

BoxPose PlaceBox(const Mat4& world, Vec3 center, Vec3 size);

bool IsFinite(const Mat4& m);
bool IsFinite(Vec3 v);

}  // namespace gp
