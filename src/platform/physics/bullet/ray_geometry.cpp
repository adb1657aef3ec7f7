/*
 * Tests one ray against one shape and returns plain values, keeping nothing between calls. A box
 * is tested in its own frame, where it is three axis-aligned slabs, and only the normal is turned
 * back to world space. A triangle is met through its plane first and then weighed by its corners,
 * which leaves the caller to judge how far outside an edge still counts.
 */
#include "platform/physics/bullet/ray_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace gp {

std::optional<RayBoxHit> IntersectRayBox(const glm::dvec3& origin, const glm::dvec3& direction,
                                         const BoxPose& box, double maxDistance) {
  const glm::dmat3 rotation(box.rotation);
  const glm::dmat3 toLocal = glm::transpose(rotation);
  const glm::dvec3 o = toLocal * (origin - glm::dvec3(box.center));
  const glm::dvec3 d = toLocal * direction;

  double enter = -std::numeric_limits<double>::infinity();
  double exit = std::numeric_limits<double>::infinity();
  int enterAxis = -1;
  double enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    const double h = box.halfExtents[i];
    if (std::abs(d[i]) < 1e-15) {
      if (std::abs(o[i]) > h) return std::nullopt;
      continue;
    }
    const double t1 = (-h - o[i]) / d[i];
    const double t2 = (h - o[i]) / d[i];
    const double nearT = std::min(t1, t2);
    const double farT = std::max(t1, t2);
    // The latest slab entry is the real one. With half extents 1, origin z = -5 and direction +z,
    // t1 is 4 and t2 is 6, so enter is 4 with sign -1.
    if (nearT > enter) {
      enter = nearT;
      enterAxis = i;
      enterSign = d[i] > 0 ? -1.0 : 1.0;
    }
    exit = std::min(exit, farT);
    if (enter > exit) return std::nullopt;
  }
  // A start inside the box leaves enter negative, for example -1 from the centre of a box with
  // half extents 1.
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;

  glm::dvec3 localNormal(0.0);
  localNormal[enterAxis] = enterSign;
  return RayBoxHit{enter, rotation * localNormal};
}

std::optional<RayTriangleHit> IntersectRayTrianglePlane(const glm::dvec3& origin,
                                                        const glm::dvec3& direction,
                                                        const glm::dvec3& a, const glm::dvec3& b,
                                                        const glm::dvec3& c) {
  const glm::dvec3 n = glm::cross(b - a, c - a);
  const double n2 = glm::dot(n, n);
  if (!(n2 > 0)) return std::nullopt;
  const double nLength = std::sqrt(n2);
  const double denom = glm::dot(n, direction);
  // Scaling by the normal's length makes this a limit on the angle, whatever the triangle's size.
  if (std::abs(denom) <= 1e-12 * nLength) return std::nullopt;

  RayTriangleHit hit;
  hit.distance = glm::dot(n, a - origin) / denom;
  const glm::dvec3 p = origin + hit.distance * direction;
  glm::dvec3 w(glm::dot(glm::cross(b - p, c - p), n) / n2,
               glm::dot(glm::cross(c - p, a - p), n) / n2, 0.0);
  w.z = 1.0 - w.x - w.y;
  hit.outside = std::max(0.0, -std::min({w.x, w.y, w.z}));
  // Raw weights (1.2, -0.2, 0) give outside 0.2 and become (1, 0, 0) after the division by their
  // sum.
  w = glm::max(w, glm::dvec3(0.0));
  const double sum = w.x + w.y + w.z;
  hit.weights = sum > 0 ? w / sum : glm::dvec3(1.0, 0.0, 0.0);
  hit.normal = (denom > 0 ? -n : n) / nLength;
  return hit;
}

}  // namespace gp
