/*
 * Breaks a world matrix into translation, rotation and signed scale by making its columns
 * perpendicular one after another, then filling in directions for the columns that collapsed. Box
 * placement builds on that split to get an oriented box. All functions are pure, and the finite
 * checks are separate, so the split itself does not reject bad input.
 */
#include "platform/physics/bullet/world_matrix_split.h"

#include <array>
#include <cmath>

namespace gp {
namespace {

constexpr float kTinyLength = 1e-12f;

// A unit vector perpendicular to the unit vector v.
Vec3 AnyPerpendicular(Vec3 v) {
  // Picks an axis well away from v, since a cross product with a nearly parallel one would be too
  // short to normalise.
  const Vec3 a = std::abs(v.x) < 0.577f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, a));
}

}  // namespace

SplitMatrix SplitWorldMatrix(const Mat4& world) {
  SplitMatrix out;
  out.translation = Vec3(world[3]);

  std::array<Vec3, 3> columns = {Vec3(world[0]), Vec3(world[1]), Vec3(world[2])};
  std::array<Vec3, 3> axes{};
  std::array<bool, 3> present{};
  int presentCount = 0;
  for (int i = 0; i < 3; ++i) {
    out.scale[i] = glm::length(columns[i]);
    Vec3 v = columns[i];
    for (int j = 0; j < i; ++j) {
      if (present[j]) v -= glm::dot(v, axes[j]) * axes[j];
    }
    const float length = glm::length(v);
    // A column parallel to an earlier one also counts as absent, though its scale keeps the full
    // length.
    if (length > kTinyLength * std::max(1.0f, out.scale[i]) && out.scale[i] > kTinyLength) {
      axes[i] = v / length;
      present[i] = true;
      ++presentCount;
    }
  }

  // Complete the basis cyclically so that it is right-handed: cross(x, y) = z and so on.
  if (presentCount == 0) {
    axes = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  } else if (presentCount == 1) {
    const int k = present[0] ? 0 : (present[1] ? 1 : 2);
    const int j = (k + 1) % 3;
    const int l = (k + 2) % 3;
    axes[j] = AnyPerpendicular(axes[k]);
    axes[l] = glm::cross(axes[k], axes[j]);
  } else if (presentCount == 2) {
    const int m = !present[0] ? 0 : (!present[1] ? 1 : 2);
    axes[m] = glm::cross(axes[(m + 1) % 3], axes[(m + 2) % 3]);
  } else if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.0f) {
    // A mirroring matrix: keep the rotation proper and carry the mirror in the scale.
    axes[2] = -axes[2];
    // Scaling by (-2, 1, 1) comes out as scale (2, 1, -1) with a half turn about y.
    out.scale.z = -out.scale.z;
  }
  out.rotation = glm::mat3(axes[0], axes[1], axes[2]);
  return out;
}

BoxPose PlaceBox(const Mat4& world, Vec3 center, Vec3 size) {
  const SplitMatrix split = SplitWorldMatrix(world);
  BoxPose pose;
  // The centre goes through the whole matrix, so shear still moves it although the box's axes drop
  // it.
  pose.center = Vec3(world * Vec4(center, 1.0f));
  pose.rotation = split.rotation;
  pose.halfExtents = glm::abs(size) * 0.5f * glm::abs(split.scale);
  return pose;
}

bool IsFinite(const Mat4& m) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (!std::isfinite(m[c][r])) return false;
    }
  }
  return true;
}

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace gp
