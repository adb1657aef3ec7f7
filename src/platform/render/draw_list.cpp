/*
 * Holds mesh geometry together with the id, version and rewrite log that let a copy of it be kept
 * up to date, and builds the camera matrices. Replacing geometry goes through Assign and then
 * Replaced, which empties the log; rewriting a run patches the arrays in place and logs the run
 * through NoteRewrite. RewritesSince hands out the end of that log, or nothing when the log does
 * not reach back far enough. Input is checked before anything is stored, so a rejected call
 * changes neither geometry nor version.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace gp {

std::uint64_t Mesh::NextId() {
  static std::atomic<std::uint64_t> next{1};
  // Atomic, so meshes made on different threads still get different ids; only uniqueness matters,
  // hence the relaxed order. Counting starts at 1, so 0 is not handed out.
  return next.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh() : id_(NextId()) {}

Mesh::Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
           std::vector<std::uint32_t> indices)
    : id_(NextId()) {
  Assign(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
}

// The rewrite log is not copied: under its new id the copy starts at version 1 with no past.
Mesh::Mesh(const Mesh& other)
    : positions_(other.positions_),
      normals_(other.normals_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      id_(NextId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  positions_ = other.positions_;
  normals_ = other.normals_;
  uvs_ = other.uvs_;
  indices_ = other.indices_;
  boundsMin_ = other.boundsMin_;
  boundsMax_ = other.boundsMax_;
  // The target keeps its own id, so only the higher version shows that its geometry is now
  // different.
  Replaced();
  return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : positions_(std::move(other.positions_)),
      normals_(std::move(other.normals_)),
      uvs_(std::move(other.uvs_)),
      indices_(std::move(other.indices_)),
      boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_),
      id_(other.id_),
      version_(other.version_),
      rewrites_(std::move(other.rewrites_)),
      rewritesFrom_(other.rewritesFrom_) {
  // The id has moved to this mesh, so the source must take another, or two meshes would share one.
  other.Clear();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  // Without this test a self-move would end in Clear() and lose the geometry.
  if (this == &other) return *this;
  positions_ = std::move(other.positions_);
  normals_ = std::move(other.normals_);
  uvs_ = std::move(other.uvs_);
  indices_ = std::move(other.indices_);
  boundsMin_ = other.boundsMin_;
  boundsMax_ = other.boundsMax_;
  id_ = other.id_;
  version_ = other.version_;
  rewrites_ = std::move(other.rewrites_);
  rewritesFrom_ = other.rewritesFrom_;
  other.Clear();
  return *this;
}

void Mesh::Clear() {
  rewrites_.clear();
  rewritesFrom_ = 1;
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  indices_.clear();
  boundsMin_ = boundsMax_ = Vec3(0);
  // Version 1 may only be used again because the id is new; under the old id it could pass for the
  // earlier geometry.
  id_ = NextId();
  version_ = 1;
}

void Mesh::Set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
               std::vector<std::uint32_t> indices) {
  Assign(std::move(positions), std::move(normals), std::move(uvs), std::move(indices));
  // Reached only when Assign did not throw, so refused geometry leaves version and log alone.
  Replaced();
}

void Mesh::Replaced() {
  ++version_;
  rewrites_.clear();
  // The log now begins at this version. After a Set that makes version 4, RewritesSince(3) gives
  // nullopt and RewritesSince(4) an empty run.
  rewritesFrom_ = version_;
}

void Mesh::Assign(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<Vec2> uvs,
                  std::vector<std::uint32_t> indices) {
  // All three checks come before the first move into a member, which is what leaves the mesh
  // intact on a throw.
  if (normals.size() != positions.size() || uvs.size() != positions.size()) {
    throw std::invalid_argument("Mesh: " + std::to_string(positions.size()) + " positions but " +
                                std::to_string(normals.size()) + " normals and " +
                                std::to_string(uvs.size()) + " uvs");
  }
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("Mesh: index count " + std::to_string(indices.size()) +
                                " is not a multiple of 3");
  }
  for (std::uint32_t index : indices) {
    if (index >= positions.size()) {
      throw std::invalid_argument("Mesh: index " + std::to_string(index) + " out of range (" +
                                  std::to_string(positions.size()) + " positions)");
    }
  }
  positions_ = std::move(positions);
  normals_ = std::move(normals);
  uvs_ = std::move(uvs);
  indices_ = std::move(indices);
  ComputeBounds();
}

namespace {

// Rewrites remembered before a GPU copy that old is simply uploaded whole.
constexpr std::size_t kMaxRewrites = 4096;

}  // namespace

void Mesh::NoteRewrite(bool indices, std::uint32_t first, std::size_t count) {
  ++version_;
  // A full log is dropped whole, and the present rewrite is not logged either, since rewritesFrom_
  // already includes it. From version 1, 4096 rewrites lead to 4097; the next makes 4098, and a
  // copy at 4097 then gets nullopt.
  if (rewrites_.size() == kMaxRewrites) {
    rewrites_.clear();
    rewritesFrom_ = version_;
    return;
  }
  rewrites_.push_back({version_, indices, first, static_cast<std::uint32_t>(count)});
}

void Mesh::RewriteVertices(std::uint32_t first, std::span<const Vec3> positions,
                           std::span<const Vec3> normals, std::span<const Vec2> uvs) {
  if (normals.size() != positions.size() || uvs.size() != positions.size()) {
    throw std::invalid_argument("Mesh: a rewrite of " + std::to_string(positions.size()) +
                                " positions but " + std::to_string(normals.size()) +
                                " normals and " + std::to_string(uvs.size()) + " uvs");
  }
  // Comparing with the room left avoids an overflowing sum, and the first test keeps the
  // subtraction from wrapping. With 10 positions and first = 8, a run of 3 exceeds the 2 left and
  // throws.
  if (first > positions_.size() || positions.size() > positions_.size() - first) {
    throw std::invalid_argument("Mesh: a rewrite of vertices " + std::to_string(first) + " + " +
                                std::to_string(positions.size()) + " past the end (" +
                                std::to_string(positions_.size()) + " positions)");
  }
  if (positions.empty()) return;
  std::copy(positions.begin(), positions.end(), positions_.begin() + first);
  std::copy(normals.begin(), normals.end(), normals_.begin() + first);
  std::copy(uvs.begin(), uvs.end(), uvs_.begin() + first);
  // The box only grows: a replaced position may have been its corner, but finding that out would
  // take a scan of all positions. It can therefore be larger than the geometry until the next
  // Set().
  for (const Vec3& p : positions) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
  NoteRewrite(false, first, positions.size());
}

void Mesh::RewriteIndices(std::uint32_t first, std::span<const std::uint32_t> indices) {
  if (first > indices_.size() || indices.size() > indices_.size() - first) {
    throw std::invalid_argument("Mesh: a rewrite of indices " + std::to_string(first) + " + " +
                                std::to_string(indices.size()) + " past the end (" +
                                std::to_string(indices_.size()) + " indices)");
  }
  // Every index is checked before the copy, so a bad one late in the run does not leave half of it
  // written.
  for (std::uint32_t index : indices) {
    if (index >= positions_.size()) {
      throw std::invalid_argument("Mesh: index " + std::to_string(index) + " out of range (" +
                                  std::to_string(positions_.size()) + " positions)");
    }
  }
  if (indices.empty()) return;
  std::copy(indices.begin(), indices.end(), indices_.begin() + first);
  NoteRewrite(true, first, indices.size());
}

std::optional<std::span<const Mesh::Rewrite>> Mesh::RewritesSince(std::uint64_t version) const {
  // Asking for the current version is valid and gives an empty span, meaning nothing to update,
  // unlike nullopt.
  if (version < rewritesFrom_ || version > version_) return std::nullopt;
  // NoteRewrite appends with rising versions, so the log is sorted and can be searched by halves.
  // With versions 5, 6 and 7 logged, asking for 5 returns 6 and 7.
  const auto after =
      std::upper_bound(rewrites_.begin(), rewrites_.end(), version,
                       [](std::uint64_t v, const Rewrite& rewrite) { return v < rewrite.version; });
  // The span points into rewrites_ itself, so it must be used before the mesh is next changed.
  return std::span<const Rewrite>(rewrites_.data() + (after - rewrites_.begin()),
                                  static_cast<std::size_t>(rewrites_.end() - after));
}

void Mesh::ComputeBounds() {
  if (positions_.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0);
    return;
  }
  // Starts from a real position, not zero; otherwise a mesh lying within x = 2..3 would get a box
  // reaching back to the origin.
  boundsMin_ = boundsMax_ = positions_.front();
  for (const Vec3& p : positions_) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
}

Mat4 OrthographicLH(float halfHeight, float aspect, float near, float far) {
  const float halfWidth = halfHeight * aspect;
  // A half height of 5 at aspect 0.5625 gives a half width of 2.8125. The NO variants map depth to
  // -1..1, the range ScreenPointToRay unprojects from.
  return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
}

Mat4 PerspectiveLH(float fovYDegrees, float aspect, float near, float far) {
  return glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, near, far);
}

Mat4 LookAlongLH(const Vec3& position, const Vec3& forward, const Vec3& up) {
  // glm expects a point to look at, not a direction, hence the sum.
  return glm::lookAtLH(position, position + forward, up);
}

Mat4 ViewFromPose(const Vec3& position, const Quat& rotation) {
  // The conjugate is the inverse only for a unit quaternion, so the rotation is normalized first.
  const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
  // glm::translate multiplies on the right, so a point is first shifted by -position and then
  // rotated, undoing the pose in reverse order. Scale plays no part.
  return glm::translate(inverseRotation, -position);
}

}  // namespace gp
