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
  mergeable_.clear();
  revisions_.clear();
  bool known = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!Mergeable(items[i])) continue;
    mergeable_.push_back(static_cast<std::uint32_t>(i));
    revisions_.push_back(items[i].revision);
    known = known && items[i].revision != 0;
  }
  // The same items seen the same way as last time: last time's result holds.
  if (known && steady_ && view == view_ && items.size() == itemCount_ &&
      mergeable_ == lastMergeable_ && revisions_ == lastRevisions_) {
    mergedGroups_ = lastMergedGroups_;
    mergedItems_ = lastMergedItems_;
    Replace(items);
    return;
  }
  MergeAfresh(view, items);
  steady_ = known;
  view_ = view;
  itemCount_ = items.size();
  lastMergeable_.swap(mergeable_);
  lastRevisions_.swap(revisions_);
  lastMergedGroups_ = mergedGroups_;
  lastMergedItems_ = mergedItems_;
  Replace(items);
}

void QuadBatcher::Replace(std::vector<DrawItem>& items) {
  if (mergedGroups_ == 0) return;
  kept_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!merged_[i]) kept_.push_back(items[i]);
  }
  kept_.insert(kept_.end(), built_.begin(), built_.end());
  items.swap(kept_);
}

void QuadBatcher::MergeAfresh(const Mat4& view, const std::vector<DrawItem>& items) {
  candidates_.clear();
  for (std::uint32_t i : mergeable_) {
    const DrawItem& item = items[i];
    const bool textured = !item.texture.Empty();
    candidates_.push_back(
        {Key(item.sortOrder, textured ? item.texture.id : 0, textured ? item.texture.version : 0,
             item.tint.r, item.tint.g, item.tint.b, item.tint.a),
         (view * item.model[3]).z, i});
  }
  for (auto& [key, group] : groups_)
    group.used = false;
  merged_.assign(items.size(), 0);
  built_.clear();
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
  }
  for (auto it = groups_.begin(); it != groups_.end();) {
    it = it->second.used ? std::next(it) : groups_.erase(it);
  }
}

void QuadBatcher::Build(Group& group, const Candidate* first, const Candidate* last,
                        const std::vector<DrawItem>& items, DrawItem& out) {
  const DrawItem& farthest = items[first->index];
  const Vec3 anchor(farthest.model[3]);
  out = farthest;
  out.mesh = group.mesh.get();
  out.model = Mat4(1.0f);
  out.model[3] = Vec4(anchor, 1);
  out.revision = 0;
  // The same members as when the mesh was built: it holds.
  bool known = true;
  bool same = group.revisions.size() == static_cast<std::size_t>(last - first);
  for (const Candidate* c = first; c != last; ++c) {
    const std::uint64_t revision = items[c->index].revision;
    known = known && revision != 0;
    same = same && group.revisions[static_cast<std::size_t>(c - first)] == revision;
  }
  if (known && same) return;
  group.revisions.clear();
  if (known) {
    for (const Candidate* c = first; c != last; ++c)
      group.revisions.push_back(items[c->index].revision);
  }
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
}

}  // namespace gp
