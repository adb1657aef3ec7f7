#pragma once
// Merges the many small see-through items of a frame (a board's marker sprites,
// particles) into a few meshes: items that share their texture, tint and sort order
// are put into one mesh, back to front, and drawn as one item. A software GL pays
// per drawn instance; one mesh of many quads costs it far less.
//
// Only unlit transparent items of small meshes are merged (they have no back faces to
// cull and no lighting that a merged mesh could change), and only groups of at least
// `minimumGroup` items. A merged group is sorted among the other transparent items as
// one item, at its farthest member. A group whose members did not change keeps its
// mesh as it was, so nothing is uploaded again; one that lost or gained a few members
// rewrites just their runs in place (merged_runs.h); when every item carries a
// revision, a group of the same members is not even looked at again, nor is a whole
// list of the same revision seen through the same view. Seen through the same view, a
// list whose items only left, or came without being merged (a placement: a marker goes,
// a gem comes), is not merged again either: the runs of the members that left are
// collapsed in their groups and the rest of the result follows the list.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/merged_runs.h"
#include "platform/render/revision_changes.h"

namespace gp {

class QuadBatcher {
 public:
  static constexpr std::size_t kMaxMergedVertices = 16;

  explicit QuadBatcher(std::size_t minimumGroup = 32) : minimumGroup_(minimumGroup) {}

  // `items` (seen through `view`) with the mergeable ones replaced by merged ones after
  // the rest, which keep their order. The result and its merged meshes stay valid until
  // the next call.
  // `revisions` holds each item's revision (as SceneDrawList::itemRevisions does);
  // items whose revisions are the same as last time's are not looked at again.
  // `tail` (items that are never merged, e.g. merged labels) ends the result; give a new
  // `tailRevision` whenever it changes.
  const std::vector<DrawItem>& Merge(const Mat4& view, std::span<const DrawItem> items,
                                     std::span<const std::uint64_t> revisions,
                                     std::span<const DrawItem> tail = {},
                                     std::uint64_t tailRevision = 0);
  // The same in place.
  void Merge(const Mat4& view, std::vector<DrawItem>& items);
  // Changes whenever the result of Merge does.
  std::uint64_t ResultRevision() const { return resultRevision_; }
  std::size_t MergedGroups() const { return mergedGroups_; }
  std::size_t MergedItems() const { return mergedItems_; }
  // How many merged meshes were made again (uploaded whole) by the last call, and how
  // many were changed in place (only the changed runs uploaded).
  std::size_t RebuiltGroups() const { return rebuiltGroups_; }
  std::size_t RewrittenGroups() const { return rewrittenGroups_; }

 private:
  using Key = std::tuple<int, std::uint64_t, std::uint64_t, float, float, float, float>;
  struct Candidate {
    Key key;
    float depth;
    std::uint32_t index;
  };
  struct Group {
    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
    MergedRuns runs;     // the members it was built of, when all known by revision
    bool known = false;  // runs holds them
    Vec3 anchor{0};      // vertices are relative to it
    bool used = false;
  };
  void MergeAfresh(const Mat4& view, std::span<const DrawItem> items);
  // The change from the last list to `items` made without merging again; false (nothing
  // changed) when it cannot be.
  bool MergeKeeping(std::span<const DrawItem> items, std::span<const std::uint64_t> revisions);
  // Whether the members of `group` leaving (`leaving` of its runs) keep it as it is
  // otherwise: merged, its anchor kept, no compaction due.
  bool KeepsAfterLeaving(const Group& group, std::span<const std::size_t> leaving) const;
  void Replace(std::span<const DrawItem> items);
  void PutTail(std::span<const DrawItem> tail, std::uint64_t tailRevision);
  void Build(Group& group, const Candidate* first, const Candidate* last,
             std::span<const DrawItem> items, DrawItem& out);
  bool Rewrite(Group& group, const Candidate* first, std::span<const DrawItem> items);
  // Appends the member's vertices (relative to anchor) and indices (moved on by base).
  void AddMember(const DrawItem& item, const Vec3& anchor, std::uint32_t base);

  std::size_t minimumGroup_;
  // The last call: its view, each item's revision, whether it was merged, and for the
  // others their place in the result.
  Mat4 view_{1.0f};
  bool steady_ = false;  // the last result holds for the same revisions
  std::vector<std::uint64_t> lastRevisions_;
  std::vector<std::uint32_t> resultIndex_;
  std::vector<std::size_t> changed_;
  std::vector<std::uint64_t> gathered_;
  std::vector<Candidate> candidates_;
  std::vector<std::uint8_t> merged_;
  std::vector<Group*> groupOf_;  // of each merged item
  RevisionChanges changes_;
  struct Leaving {
    Group* group;
    std::size_t run;
  };
  std::vector<Leaving> leaving_;
  std::vector<std::size_t> leavingRuns_;
  std::vector<std::uint8_t> keptMerged_;
  std::vector<Group*> keptGroupOf_;
  std::vector<DrawItem> built_;
  std::map<Key, Group> groups_;
  std::vector<Vec3> positions_, normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::uint64_t> memberRevisions_;
  std::vector<MergedRuns::Step> steps_;
  std::vector<DrawItem> result_;
  std::size_t tailStart_ = 0;  // where the tail begins in result_
  std::uint64_t tailRevision_ = 0;
  std::uint64_t resultRevision_ = 0;
  std::size_t mergedGroups_ = 0;
  std::size_t mergedItems_ = 0;
  std::size_t rebuiltGroups_ = 0;
  std::size_t rewrittenGroups_ = 0;
};

}  // namespace gp
