// The built-in meshes: unit cube, unit quad and the gem cuts. Every face is emitted
// with its own vertices and one normal, so the shapes shade flat, facet by facet.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/render/draw_list.h"

namespace gp {
namespace {

// Newell's normal of a polygon (not normalised): for a triangle it points along
// cross(b - a, c - a).
Vec3 NewellNormal(const std::vector<Vec3>& polygon) {
  Vec3 n(0);
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec3& a = polygon[i];
    const Vec3& b = polygon[(i + 1) % polygon.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// Collects flat facets and winds each one clockwise as seen from outside.
class FacetBuilder {
 public:
  explicit FacetBuilder(Vec3 centre) : centre_(centre) {}

  // A flat polygon, star-shaped around its first vertex, facing away from the centre.
  // Texture coordinates are the X and Y of each corner shifted by 0.5.
  void Facet(std::vector<Vec3> polygon) {
    std::vector<Vec2> uvs;
    uvs.reserve(polygon.size());
    for (const Vec3& p : polygon)
      uvs.emplace_back(p.x + 0.5f, p.y + 0.5f);
    Vec3 centroid(0);
    for (const Vec3& p : polygon)
      centroid += p;
    centroid /= static_cast<float>(polygon.size());
    FacetFacing(std::move(polygon), std::move(uvs), centroid - centre_);
  }

  // A flat polygon whose front side faces `facing`.
  void FacetFacing(std::vector<Vec3> polygon, std::vector<Vec2> uvs, Vec3 facing) {
    Vec3 n = NewellNormal(polygon);
    const float length = glm::length(n);
    if (length <= 1e-9f) return;  // degenerate: nothing to see
    n /= length;
    if (glm::dot(n, facing) < 0) {
      // Turned round about the first vertex, which the fan below starts from.
      std::reverse(polygon.begin() + 1, polygon.end());
      std::reverse(uvs.begin() + 1, uvs.end());
      n = -n;
    }
    const auto base = static_cast<std::uint32_t>(positions_.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      positions_.push_back(polygon[i]);
      normals_.push_back(n);
      uvs_.push_back(uvs[i]);
    }
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
      indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
  }

  // A fan of triangles from `apex` to each edge of the closed ring, each its own facet.
  void Cone(const std::vector<Vec3>& ring, Vec3 apex) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
      Facet({ring[i], ring[(i + 1) % ring.size()], apex});
    }
  }

  // The band between two closed rings of equal size whose vertices line up (ring b's
  // vertex i under ring a's vertex i): two triangles per step, each its own facet.
  void Band(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      Facet({a[i], a[j], b[j]});
      Facet({a[i], b[j], b[i]});
    }
  }

  // The band between ring `mid` (vertex i halfway between ring `edge`'s vertices i and
  // i + 1) and ring `edge`: triangles pointing alternately up and down, as the star
  // and girdle facets of a brilliant.
  void StaggeredBand(const std::vector<Vec3>& edge, const std::vector<Vec3>& mid) {
    const std::size_t n = edge.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      Facet({edge[i], edge[j], mid[i]});
      Facet({mid[i], mid[j], edge[j]});
    }
  }

  Mesh Build() {
    return Mesh(std::move(positions_), std::move(normals_), std::move(uvs_), std::move(indices_));
  }

 private:
  Vec3 centre_;
  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
};

// A regular polygon of `count` corners at `radius` in the plane z, the first corner at
// `turn` of a step past +X.
std::vector<Vec3> Ring(int count, float radius, float z, float turn) {
  std::vector<Vec3> ring;
  for (int i = 0; i < count; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + turn) /
                        static_cast<float>(count);
    ring.emplace_back(radius * std::cos(angle), radius * std::sin(angle), z);
  }
  return ring;
}

// The outline scaled by `scale` around the origin and put in the plane z.
std::vector<Vec3> Scaled(const std::vector<Vec2>& outline, float scale, float z) {
  std::vector<Vec3> ring;
  for (const Vec2& p : outline)
    ring.emplace_back(p.x * scale, p.y * scale, z);
  return ring;
}

// A flat ring as a polygon fanned from its middle, for outlines that are star-shaped
// around the origin but not convex.
std::vector<Vec3> WithCentreFirst(const std::vector<Vec3>& ring) {
  std::vector<Vec3> polygon{Vec3(0, 0, ring.front().z)};
  polygon.insert(polygon.end(), ring.begin(), ring.end());
  polygon.push_back(ring.front());
  return polygon;
}

}  // namespace

Mesh Mesh::Cube() {
  FacetBuilder builder(Vec3(0));
  const Vec3 normals[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vec3& n : normals) {
    // "up" on the face as a viewer in front of it sees it: +Y on the sides, +Z on the
    // top and bottom faces.
    const Vec3 up = std::fabs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::cross(up, -n);  // left-handed: viewer looks along -n
    const Vec3 c = n * 0.5f;
    const Vec3 r = right * 0.5f;
    const Vec3 u = up * 0.5f;
    builder.FacetFacing({c - r - u, c - r + u, c + r + u, c + r - u},
                        {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, n);
  }
  return builder.Build();
}

Mesh Mesh::Quad() {
  FacetBuilder builder(Vec3(0));
  builder.FacetFacing({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
                      {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, Vec3(0, 0, -1));
  return builder.Build();
}

Mesh Mesh::GemRound() {
  constexpr int kSides = 8;
  FacetBuilder builder(Vec3(0, 0, 0.08f));
  const auto table = Ring(kSides, 0.27f, -0.17f, 0.0f);
  // Corners half a step round, so the octagon's flat sides touch the unit box.
  const auto girdle = Ring(kSides, 0.5f / std::cos(std::numbers::pi_v<float> / kSides), 0.0f, 0.5f);
  const auto pavilion = Ring(kSides, 0.25f, 0.24f, 0.0f);
  builder.Facet(table);
  // Girdle vertex i lies between table (and pavilion) vertices i and i + 1.
  builder.StaggeredBand(table, girdle);
  builder.StaggeredBand(pavilion, girdle);
  builder.Cone(pavilion, Vec3(0, 0, 0.45f));
  return builder.Build();
}

Mesh Mesh::GemSquare() {
  // Square outlines with a point at each corner and each edge middle; pulling the
  // middles in breaks each side into two facets.
  auto square = [](float half, float middle, float z) {
    return std::vector<Vec3>{{half, half, z},   {0, middle, z},  {-half, half, z}, {-middle, 0, z},
                             {-half, -half, z}, {0, -middle, z}, {half, -half, z}, {middle, 0, z}};
  };
  FacetBuilder builder(Vec3(0, 0, 0.08f));
  const auto table = square(0.3f, 0.3f, -0.16f);
  const auto crown = square(0.43f, 0.38f, -0.07f);
  const auto girdle = square(0.5f, 0.5f, 0.0f);
  const auto pavilion = square(0.3f, 0.2f, 0.24f);
  builder.Facet(WithCentreFirst(table));
  builder.Band(table, crown);
  builder.Band(crown, girdle);
  builder.Band(girdle, pavilion);
  builder.Cone(pavilion, Vec3(0, 0, 0.42f));
  return builder.Build();
}

Mesh Mesh::GemHeart() {
  // The classic heart curve, sampled and fitted into -0.5..0.5, its middle on the
  // origin.
  constexpr int kPoints = 16;
  std::vector<Vec2> outline;
  for (int i = 0; i < kPoints; ++i) {
    const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kPoints;
    const float s = std::sin(t);
    outline.emplace_back(16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) -
                                                2.0f * std::cos(3 * t) - std::cos(4 * t));
  }
  Vec2 lo = outline.front(), hi = outline.front();
  for (const Vec2& p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec2 middle = (lo + hi) * 0.5f;
  const float scale = 1.0f / std::max(hi.x - lo.x, hi.y - lo.y);
  for (Vec2& p : outline)
    p = (p - middle) * scale;

  FacetBuilder builder(Vec3(0, 0, 0.08f));
  const auto table = Scaled(outline, 0.55f, -0.16f);
  const auto girdle = Scaled(outline, 1.0f, 0.0f);
  const auto pavilion = Scaled(outline, 0.5f, 0.24f);
  builder.Facet(WithCentreFirst(table));
  builder.Band(table, girdle);
  builder.Band(girdle, pavilion);
  builder.Cone(pavilion, Vec3(0, 0, 0.42f));
  return builder.Build();
}

}  // namespace gp
