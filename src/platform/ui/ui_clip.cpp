/*
 * Clips a mesh against a screen rectangle, doing the costly work only when needed.
 * ClipToScreenRect projects the vertices and compares their bounds with the rectangle, which
 * settles the wholly outside and wholly inside cases without building a mesh. Otherwise each
 * triangle passes through four half-plane cuts, one per side, and what remains is rebuilt as a fan
 * of triangles.
 */
#include "platform/ui/ui_clip.h"

#include <array>
#include <vector>

namespace gp {

namespace {

struct Vertex {
  Vec2 position;
  Vec2 uv;
};

using Polygon = std::vector<Vertex>;

// Keeps the part of the polygon where inside(v) holds, cutting edges where
// distance(v) (positive inside) changes sign.
template <class Distance>
Polygon CutBy(const Polygon& polygon, Distance distance) {
  // Walks the edges a to b in order, so the winding is kept. A vertex exactly on the border counts
  // as inside. An empty polygon skips the loop and stays empty through the later cuts.
  Polygon out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vertex& a = polygon[i];
    const Vertex& b = polygon[(i + 1) % polygon.size()];
    const float da = distance(a.position);
    const float db = distance(b.position);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      // Signs differ here, so the divisor is not zero. With da = 3 and db = -1, t is 0.75: the cut
      // lies three quarters of the way to b.
      const float t = da / (da - db);
      out.push_back({a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t});
    }
  }
  return out;
}

Polygon CutToRect(Polygon polygon, const UiRect& r) {
  polygon = CutBy(polygon, [&](Vec2 p) { return p.x - r.min.x; });
  polygon = CutBy(polygon, [&](Vec2 p) { return r.max.x - p.x; });
  polygon = CutBy(polygon, [&](Vec2 p) { return p.y - r.min.y; });
  return CutBy(polygon, [&](Vec2 p) { return r.max.y - p.y; });
}

}  // namespace

bool IsUnclipped(const UiRect& clip) {
  return clip.min.x <= kNoClip.min.x && clip.min.y <= kNoClip.min.y &&
         clip.max.x >= kNoClip.max.x && clip.max.y >= kNoClip.max.y;
}

ClippedMesh ClipToScreenRect(const Mesh& mesh, const Mat4& screenFromLocal, const UiRect& clip) {
  const auto& positions = mesh.Positions();
  std::vector<Vec2> screen;
  screen.reserve(positions.size());
  UiRect bounds{Vec2(INFINITY), Vec2(-INFINITY)};
  for (const Vec3& p : positions) {
    // Takes x and y without dividing by w, so the matrix must be affine.
    const Vec2 s(screenFromLocal * Vec4(p, 1));
    screen.push_back(s);
    bounds.min = glm::min(bounds.min, s);
    bounds.max = glm::max(bounds.max, s);
  }
  // Tested before the inside case: an empty mesh or an inverted rectangle ends here, as do bounds
  // that merely touch the border.
  if (positions.empty() || clip.min.x > clip.max.x || clip.min.y > clip.max.y ||
      bounds.min.x >= clip.max.x || bounds.max.x <= clip.min.x || bounds.min.y >= clip.max.y ||
      bounds.max.y <= clip.min.y) {
    return {ClipOutcome::Outside, nullptr};
  }
  if (bounds.min.x >= clip.min.x && bounds.max.x <= clip.max.x && bounds.min.y >= clip.min.y &&
      bounds.max.y <= clip.max.y) {
    return {ClipOutcome::Inside, nullptr};
  }

  const auto& uvs = mesh.Uvs();
  const auto& indices = mesh.Indices();
  std::vector<Vec3> outPositions;
  std::vector<Vec2> outUvs;
  std::vector<std::uint32_t> outIndices;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Polygon triangle;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t index = indices[i + k];
      // Needs one texture coordinate per position, as both are read by the same index.
      triangle.push_back({screen[index], uvs[index]});
    }
    const Polygon cut = CutToRect(std::move(triangle), clip);
    if (cut.size() < 3) continue;
    const auto first = static_cast<std::uint32_t>(outPositions.size());
    for (const Vertex& v : cut) {
      outPositions.emplace_back(v.position, 0);
      outUvs.push_back(v.uv);
    }
    // A convex polygon as a fan, keeping the triangle's winding.
    for (std::uint32_t k = 1; k + 1 < cut.size(); ++k) {
      outIndices.insert(outIndices.end(), {first, first + k, first + k + 1});
    }
  }
  // Bounds can overlap the rectangle although no triangle reaches into it.
  if (outIndices.empty()) return {ClipOutcome::Outside, nullptr};
  std::vector<Vec3> normals(outPositions.size(), Vec3(0, 0, -1));
  return {ClipOutcome::Cut, std::make_shared<Mesh>(std::move(outPositions), std::move(normals),
                                                   std::move(outUvs), std::move(outIndices))};
}

}  // namespace gp
