/*
 * Joins see-through, unlit items of equal sort order, texture and tint into one mesh per group, so
 * that they are drawn as one item. Merge tries the cheapest way first: replace changed unmerged
 * items in place, then drop departed members from their groups (MergeKeeping), then group
 * everything again (MergeAfresh). Item revisions decide what changed, and 0 means that a change
 * cannot be ruled out. All ways fill the shared `result_`, laid out as unmerged items, merged
 * groups and then the tail, and the next call overwrites it.
 */
#include "platform/render/quad_batcher.h"

#include <algorithm>
#include <cmath>

namespace gp {
namespace {

// A list with more changes than this is merged again.
constexpr std::size_t kMostKeptChanges = 64;

// The tint is part of the key that groups are sorted and looked up by. A NaN is unequal even to
// itself and would break that order, so such an item stays unmerged. The vertex limit applies to
// the item's own mesh, not to the whole group.
bool Mergeable(const DrawItem& item) {
  return item.mesh != nullptr && item.transparent && item.shading == Shading::Unlit &&
         !item.mesh->Empty() && item.mesh->Positions().size() <= QuadBatcher::kMaxMergedVertices &&
         std::isfinite(item.tint.r) && std::isfinite(item.tint.g) && std::isfinite(item.tint.b) &&
         std::isfinite(item.tint.a);
}

MergedRuns::Size SizeOf(const DrawItem& item) {
  return {static_cast<std::uint32_t>(item.mesh->Positions().size()),
          static_cast<std::uint32_t>(item.mesh->Indices().size())};
}

}  // namespace

void QuadBatcher::Merge(const Mat4& view, std::vector<DrawItem>& items) {
  gathered_.clear();
  for (const DrawItem& item : items)
    gathered_.push_back(item.revision);
  // `items` is assigned only after the inner Merge has finished reading it through the span; the
  // result is copied, so `result_` stays intact for the next call.
  items = Merge(view, items, gathered_);
}

// `revisions` runs parallel to `items`. The tail is appended as it is, without merging, and a
// `tailRevision` of 0 makes it be put in again on each call.
const std::vector<DrawItem>& QuadBatcher::Merge(const Mat4& view, std::span<const DrawItem> items,
                                                std::span<const std::uint64_t> revisions,
                                                std::span<const DrawItem> tail,
                                                std::uint64_t tailRevision) {
  rebuiltGroups_ = rewrittenGroups_ = 0;
  // Seen the same way as last time, with only items that are not merged (and do not
  // become so) changed: the merged groups hold and those items are put in their places.
  if (steady_ && view == view_ && items.size() == lastRevisions_.size() &&
      revisions.size() == items.size()) {
    changed_.clear();
    bool holds = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
      // With last revisions {5, 7, 0} and new ones {5, 8, 0}, items 1 and 2 count as changed: the
      // 0 matches but proves nothing.
      if (revisions[i] == lastRevisions_[i] && revisions[i] != 0) continue;
      if (merged_[i] || Mergeable(items[i])) {
        holds = false;
        break;
      }
      changed_.push_back(i);
    }
    if (holds) {
      for (std::size_t i : changed_) {
        // `resultIndex_` is meaningful only for unmerged items, and the loop above has let only
        // those into `changed_`.
        result_[resultIndex_[i]] = items[i];
        lastRevisions_[i] = revisions[i];
      }
      if (!changed_.empty()) ++resultRevision_;
      if (tailRevision == 0 || tailRevision != tailRevision_) PutTail(tail, tailRevision);
      return result_;
    }
  }
  if (steady_ && view == view_ && revisions.size() == items.size() &&
      MergeKeeping(items, revisions)) {
    PutTail(tail, tailRevision);
    return result_;
  }
  // Reset only here: on the two quicker ways the groups survive, so their counts must carry over.
  mergedGroups_ = mergedItems_ = 0;
  MergeAfresh(view, items);
  view_ = view;
  lastRevisions_.assign(revisions.begin(), revisions.end());
  // Items without a given revision get 0 and so count as changed next time.
  lastRevisions_.resize(items.size(), 0);
  steady_ = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With `steady_` false, the next call skips both quicker ways and merges afresh.
    if (merged_[i] && lastRevisions_[i] == 0) steady_ = false;  // cannot tell it again
  }
  Replace(items);
  PutTail(tail, tailRevision);
  return result_;
}

// Cuts `result_` back to where the last Replace ended, so the old tail goes and the items before
// it stay.
void QuadBatcher::PutTail(std::span<const DrawItem> tail, std::uint64_t tailRevision) {
  result_.resize(tailStart_);
  result_.insert(result_.end(), tail.begin(), tail.end());
  tailRevision_ = tailRevision;
  ++resultRevision_;
}

// With `merged_` {0, 1, 1, 0} and one group, the result is item 0, item 3, then the group:
// `resultIndex_` becomes {0, 0, 0, 1} and `tailStart_` 3. The zeros of merged items are
// placeholders.
void QuadBatcher::Replace(std::span<const DrawItem> items) {
  result_.clear();
  resultIndex_.assign(items.size(), 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (merged_[i]) continue;
    resultIndex_[i] = static_cast<std::uint32_t>(result_.size());
    result_.push_back(items[i]);
  }
  result_.insert(result_.end(), built_.begin(), built_.end());
  tailStart_ = result_.size();
  ++resultRevision_;
}

// Groups outlive the call in `groups_`, so that Build can reuse a mesh when the same key turns up
// again. The `used` flags mark those that still have members, and the last loop erases the rest,
// to which no `groupOf_` entry points.
void QuadBatcher::MergeAfresh(const Mat4& view, std::span<const DrawItem> items) {
  candidates_.clear();
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (!Mergeable(item)) continue;
    // Untextured items get id and version 0, so leftover values in an empty texture handle cannot
    // split them into different groups.
    const bool textured = !item.texture.Empty();
    candidates_.push_back(
        {Key(item.sortOrder, textured ? item.texture.id : 0, textured ? item.texture.version : 0,
             item.tint.r, item.tint.g, item.tint.b, item.tint.a),
         (view * item.model[3]).z, i});
  }
  for (auto& [key, group] : groups_)
    group.used = false;
  merged_.assign(items.size(), 0);
  groupOf_.assign(items.size(), nullptr);
  built_.clear();
  // With fewer candidates than this no group can form; all items stay unmerged and the old groups
  // are erased below.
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
    // Equal keys are adjacent after the sort, so each pass takes one stretch of them. With a
    // minimum of 3, the keys A A B B B leave both A items unmerged and merge the three B items.
    for (std::size_t first = 0; first < candidates_.size();) {
      std::size_t last = first + 1;
      while (last < candidates_.size() && candidates_[last].key == candidates_[first].key)
        ++last;
      if (last - first >= minimumGroup_) {
        Group& group = groups_[candidates_[first].key];
        group.used = true;
        built_.emplace_back();
        Build(group, &candidates_[first], &candidates_[last], items, built_.back());
        for (std::size_t c = first; c < last; ++c) {
          merged_[candidates_[c].index] = 1;
          groupOf_[candidates_[c].index] = &group;
        }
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

// Handles items that left and unmergeable items that came, even when the list length changes.
// Every refusal comes before the first mesh or flag is altered, so Merge can still fall back on
// MergeAfresh with the old state whole.
bool QuadBatcher::MergeKeeping(std::span<const DrawItem> items,
                               std::span<const std::uint64_t> revisions) {
  if (!changes_.Take(lastRevisions_, revisions, kMostKeptChanges)) return false;
  // Where a mergeable item that comes goes in its group is for a merge to say.
  for (std::size_t n : changes_.came()) {
    if (Mergeable(items[n])) return false;
  }
  leaving_.clear();
  // Indices in gone() refer to the previous list, as `merged_`, `groupOf_` and `lastRevisions_`
  // still do here; those in came() refer to the new one.
  for (std::size_t i : changes_.gone()) {
    if (!merged_[i]) continue;
    Group* group = groupOf_[i];
    const std::vector<MergedRuns::Run>& runs = group->runs.Runs();
    const auto run = std::find_if(runs.begin(), runs.end(), [&](const MergedRuns::Run& r) {
      return r.revision == lastRevisions_[i];
    });
    if (run == runs.end()) return false;
    leaving_.push_back({group, static_cast<std::size_t>(run - runs.begin())});
  }
  // Brings the leavers of one group together, which the loops below rely on. std::less is used
  // because plain < on unrelated pointers has no guaranteed order.
  std::sort(leaving_.begin(), leaving_.end(), [](const Leaving& a, const Leaving& b) {
    if (a.group != b.group) return std::less<const Group*>()(a.group, b.group);
    return a.run < b.run;
  });
  for (std::size_t first = 0; first < leaving_.size();) {
    std::size_t last = first;
    leavingRuns_.clear();
    for (; last < leaving_.size() && leaving_[last].group == leaving_[first].group; ++last)
      leavingRuns_.push_back(leaving_[last].run);
    if (!KeepsAfterLeaving(*leaving_[first].group, leavingRuns_)) return false;
    first = last;
  }
  // Every kept group's mesh loses the runs of the members that left, as a merge would
  // collapse them.
  for (std::size_t l = 0; l < leaving_.size(); ++l) {
    Group& group = *leaving_[l].group;
    const MergedRuns::Run& run = group.runs.Runs()[leaving_[l].run];
    // A run with first vertex 8 and 6 indices becomes six 8s, so its triangles have no area. Its
    // place in the mesh stays taken, which keeps the ranges of the other runs right.
    indices_.assign(run.indexCount, run.firstVertex);
    group.mesh->RewriteIndices(run.firstIndex, indices_);
    group.runs.Done({false, leaving_[l].run, 0}, {});
    if (l == 0 || leaving_[l - 1].group != &group) ++rewrittenGroups_;
  }
  mergedItems_ -= leaving_.size();
  // The flags follow the items kept.
  keptMerged_.assign(items.size(), 0);
  keptGroupOf_.assign(items.size(), nullptr);
  for (const RevisionChanges::Kept& kept : changes_.kept()) {
    const auto from = static_cast<std::ptrdiff_t>(kept.from);
    const auto count = static_cast<std::ptrdiff_t>(kept.count);
    const auto to = static_cast<std::ptrdiff_t>(kept.to);
    std::copy(merged_.begin() + from, merged_.begin() + from + count, keptMerged_.begin() + to);
    std::copy(groupOf_.begin() + from, groupOf_.begin() + from + count, keptGroupOf_.begin() + to);
  }
  merged_.swap(keptMerged_);
  groupOf_.swap(keptGroupOf_);
  lastRevisions_.assign(revisions.begin(), revisions.end());
  // `built_` is reused from the last full merge: its items still point at the same group meshes,
  // and their anchors have not moved because KeepsAfterLeaving refuses when an anchor leaves.
  Replace(items);
  return true;
}

bool QuadBatcher::KeepsAfterLeaving(const Group& group,
                                    std::span<const std::size_t> leaving) const {
  const MergedRuns& runs = group.runs;
  if (!group.known) return false;
  const std::size_t live = runs.Runs().size() - runs.Collapsed();
  // With 10 runs, 2 of them collapsed, and a minimum of 4, up to 4 members may leave: for 5 the
  // test is 8 < 9. Adding on the right avoids an unsigned subtraction that could wrap.
  if (live < leaving.size() + minimumGroup_) return false;  // it would no longer merge
  // The first member left is the anchor: the mesh is made again from the next one.
  const auto anchor = std::find_if(runs.Runs().begin(), runs.Runs().end(),
                                   [](const MergedRuns::Run& run) { return run.revision != 0; });
  const auto anchorRun = static_cast<std::size_t>(anchor - runs.Runs().begin());
  if (std::find(leaving.begin(), leaving.end(), anchorRun) != leaving.end()) return false;
  // Judged by the count as it would be after the removal, so that collapsed runs do not pile up in
  // the mesh.
  return !MergedRuns::WantsCompaction(runs.Collapsed() + leaving.size(), runs.Runs().size());
}

// Appends to the scratch arrays, which the caller clears. `base` is the member's first vertex in
// the group mesh: with base 8, the indices 0 1 2 0 2 3 become 8 9 10 8 10 11.
void QuadBatcher::AddMember(const DrawItem& item, const Vec3& anchor, std::uint32_t base) {
  const Mesh& mesh = *item.mesh;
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

// The farthest member lends the group its sort order, texture and tint, and its origin becomes the
// anchor. Vertices are stored relative to that anchor, and `out.model` only moves them back. `out`
// borrows the mesh, which the group owns, so it must not outlive the group.
void QuadBatcher::Build(Group& group, const Candidate* first, const Candidate* last,
                        std::span<const DrawItem> items, DrawItem& out) {
  const DrawItem& farthest = items[first->index];
  const Vec3 anchor(farthest.model[3]);
  out = farthest;
  out.mesh = group.mesh.get();
  out.model = Mat4(1.0f);
  out.model[3] = Vec4(anchor, 1);
  out.revision = 0;
  memberRevisions_.clear();
  bool known = true;
  for (const Candidate* c = first; c != last; ++c) {
    const std::uint64_t revision = items[c->index].revision;
    known = known && revision != 0;
    memberRevisions_.push_back(revision);
  }
  // Vertices made from the same anchor are the same as those of a mesh made again.
  if (known && group.known && group.anchor == anchor && Rewrite(group, first, items)) return;

  group.runs.Clear();
  positions_.clear();
  normals_.clear();
  uvs_.clear();
  indices_.clear();
  for (const Candidate* c = first; c != last; ++c) {
    const DrawItem& item = items[c->index];
    // The vertices gathered so far give the member's base. Runs are appended in the same order as
    // the vertices, so that each run describes the right range.
    AddMember(item, anchor, static_cast<std::uint32_t>(positions_.size()));
    group.runs.Append(item.revision, SizeOf(item));
  }
  group.known = known;
  group.anchor = anchor;
  Mesh& mesh = *group.mesh;
  // An equal mesh is left alone and not counted as rebuilt. Normals are left out of the test
  // because unlit shading ignores them.
  if (mesh.Positions() != positions_ || mesh.Uvs() != uvs_ || mesh.Indices() != indices_) {
    mesh.Set(positions_, normals_, uvs_, indices_);
    ++rebuiltGroups_;
  }
}

// Needs `memberRevisions_` filled for the same members in the same order as `first`. Returns false
// before touching the mesh, and Build then makes it from scratch; true means the mesh now fits the
// members, possibly without any step.
bool QuadBatcher::Rewrite(Group& group, const Candidate* first, std::span<const DrawItem> items) {
  const auto sizeOf = [&](std::size_t member) { return SizeOf(items[first[member].index]); };
  if (!group.runs.Plan(memberRevisions_, sizeOf, steps_)) return false;
  if (steps_.empty()) return true;
  const std::size_t collapsed = group.runs.CollapsedAfter(steps_);
  if (MergedRuns::WantsCompaction(collapsed, group.runs.Runs().size())) return false;
  Mesh& mesh = *group.mesh;
  for (const MergedRuns::Step& step : steps_) {
    const MergedRuns::Run& run = group.runs.Runs()[step.run];
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    if (step.write) {
      // The run's first vertex is the base here, because the indices count from the start of the
      // whole mesh and not of the run.
      AddMember(items[first[step.member].index], group.anchor, run.firstVertex);
      mesh.RewriteVertices(run.firstVertex, positions_, normals_, uvs_);
    } else {
      // Every index on the run's first vertex: its triangles cover nothing.
      indices_.assign(run.indexCount, run.firstVertex);
    }
    mesh.RewriteIndices(run.firstIndex, indices_);
    // Recorded last, after the mesh has been written, because `run` refers into the list that this
    // call updates.
    group.runs.Done(step, memberRevisions_);
  }
  ++rewrittenGroups_;
  return true;
}

}  // namespace gp
