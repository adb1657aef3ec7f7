#pragma once
// Exact ray tests in double precision for the shapes of the physics world. The broad
// phase finds the candidates; these give the distance, normal and surface weights.
#include <optional>

#include <glm/vec3.hpp>

#include "platform/physics/bullet/world_matrix_split.h"

namespace gp {

struct RayBoxHit {
  double distance = 0;
  glm::dvec3 normal{0.0};  // outward normal of the face the ray enters through
};

// Hit of a ray (unit direction) entering an oriented box no farther than maxDistance.
// A ray that starts inside the box does not hit it; one that starts on its surface and
// points inward hits at distance 0.
std::optional<RayBoxHit> IntersectRayBox(const glm::dvec3& origin, const glm::dvec3& direction,
                                         const BoxPose& box, double maxDistance);

struct RayTriangleHit {
  double distance = 0;      // along the ray; may be negative (the plane is behind)
  glm::dvec3 weights{0.0};  // barycentric weights of the three corners, each in [0, 1]
  glm::dvec3 normal{0.0};   // unit normal of the triangle, facing the ray's origin
  double outside = 0;       // how far the point lies outside: minus the lowest raw weight
};

// Where a ray (unit direction) meets the plane of a triangle, with the barycentric
// weights of that point clamped onto the triangle (outside tells by how much they were). Empty for
// a degenerate triangle or a ray parallel to its plane.
std::optional<RayTriangleHit> IntersectRayTrianglePlane(const glm::dvec3& origin,
                                                        const glm::dvec3& direction,
                                                        const glm::dvec3& a, const glm::dvec3& b,
                                                        const glm::dvec3& c);

}  // namespace gp
