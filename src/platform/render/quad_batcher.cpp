#include "platform/render/quad_batcher.h"

#include <algorithm>
#include <cmath>

namespace gp {
namespace {

bool Mergeable(const DrawItem& item) {
  return item.mesh != nullptr && item.transparent && item.shading == Shading::Unlit &&
         !item.mesh->Empty() && item.mesh->Positions().size() <= QuadBatcher::kMaxMergedVertices &&
         std::isfinite(item.tint.r) && std::isfinite(item.tint.g) && std::isfinite(item.tint.b) &&
         std::isfinite(item.tint.a);
}

}  // namespace

void QuadBatcher::Merge(const Mat4& view, std::vector<DrawItem>& items) {
  mergedGroups_ = mergedItems_ = rebuiltGroups_ = 0;
  candidates_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (!Mergeable(item)) continue;
    const bool textured = !item.texture.Empty();
    candidates_.push_back(
        {Key(item.sortOrder, textured ? item.texture.id : 0, textured ? item.texture.version : 0,
             item.tint.r, item.tint.g, item.tint.b, item.tint.a),
         (view * item.model[3]).z, static_cast<std::uint32_t>(i)});
  }
  for (auto& [key, group] : groups_)
    group.used = false;
  if (candidates_.size() >= minimumGroup_) {
    // Groups together, each one back to front (as the renderer orders see-through
    // items), then in list order.
    const auto order = [](const Candidate& a, const Candidate& b) {
      if (a.key != b.key) return a.key < b.key;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.index < b.index;
    };
    // A steady board comes in order already (one group, all at one depth).
    if (!std::is_sorted(candidates_.begin(), candidates_.end(), order))
      std::sort(candidates_.begin(), candidates_.end(), order);
    merged_.assign(items.size(), 0);
    built_.clear();
    for (std::size_t first = 0; first < candidates_.size();) {
      std::size_t last = first + 1;
      while (last < candidates_.size() && candidates_[last].key == candidates_[first].key)
        ++last;
      if (last - first >= minimumGroup_) {
        Group& group = groups_[candidates_[first].key];
        group.used = true;
        built_.emplace_back();
        Build(group, &candidates_[first], &candidates_[last], items, built_.back());
        for (std::size_t c = first; c < last; ++c)
          merged_[candidates_[c].index] = 1;
        ++mergedGroups_;
        mergedItems_ += last - first;
      }
      first = last;
    }
    if (mergedGroups_ > 0) {
      kept_.clear();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (!merged_[i]) kept_.push_back(items[i]);
      }
      kept_.insert(kept_.end(), built_.begin(), built_.end());
      items.swap(kept_);
    }
  }
  for (auto it = groups_.begin(); it != groups_.end();) {
    it = it->second.used ? std::next(it) : groups_.erase(it);
  }
}

void QuadBatcher::Build(Group& group, const Candidate* first, const Candidate* last,
                        const std::vector<DrawItem>& items, DrawItem& out) {
  const DrawItem& farthest = items[first->index];
  const Vec3 anchor(farthest.model[3]);
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  indices_.clear();
  for (const Candidate* c = first; c != last; ++c) {
    const DrawItem& item = items[c->index];
    const Mesh& mesh = *item.mesh;
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const Mat4& m = item.model;
    // Positions relative to the anchor keep their precision far from the origin.
    const Vec3 offset = Vec3(m[3]) - anchor;
    for (const Vec3& p : mesh.Positions())
      positions_.push_back(Vec3(m[0]) * p.x + Vec3(m[1]) * p.y + Vec3(m[2]) * p.z + offset);
    // Unlit shading does not look at normals; they are kept as the mesh has them.
    normals_.insert(normals_.end(), mesh.Normals().begin(), mesh.Normals().end());
    uvs_.insert(uvs_.end(), mesh.Uvs().begin(), mesh.Uvs().end());
    for (std::uint32_t index : mesh.Indices())
      indices_.push_back(base + index);
  }
  Mesh& mesh = *group.mesh;
  if (mesh.Positions() != positions_ || mesh.Uvs() != uvs_ || mesh.Indices() != indices_) {
    mesh.Set(positions_, normals_, uvs_, indices_);
    ++rebuiltGroups_;
  }
  out = farthest;
  out.mesh = &mesh;
  out.model = Mat4(1.0f);
  out.model[3] = Vec4(anchor, 1);
}

}  // namespace gp
