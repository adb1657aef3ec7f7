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
// mesh as it was, so nothing is uploaded again; when every item carries a revision, a
// group of the same members is not even looked at again, nor is a whole list of the
// same items seen through the same view.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/render/draw_list.h"

namespace gp {

class QuadBatcher {
 public:
  static constexpr std::size_t kMaxMergedVertices = 16;

  explicit QuadBatcher(std::size_t minimumGroup = 32) : minimumGroup_(minimumGroup) {}

  // Replaces the mergeable items of `items` (seen through `view`) with merged ones;
  // every other item keeps its order. Merged meshes stay valid until the next call.
  void Merge(const Mat4& view, std::vector<DrawItem>& items);
  std::size_t MergedGroups() const { return mergedGroups_; }
  std::size_t MergedItems() const { return mergedItems_; }
  // How many merged meshes were rebuilt (uploaded again) by the last call.
  std::size_t RebuiltGroups() const { return rebuiltGroups_; }

 private:
  using Key = std::tuple<int, std::uint64_t, std::uint64_t, float, float, float, float>;
  struct Candidate {
    Key key;
    float depth;
    std::uint32_t index;
  };
  struct Group {
    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
    std::vector<std::uint64_t> revisions;  // the members it was built of, when all known
    bool used = false;
  };
  void MergeAfresh(const Mat4& view, const std::vector<DrawItem>& items);
  void Replace(std::vector<DrawItem>& items);
  void Build(Group& group, const Candidate* first, const Candidate* last,
             const std::vector<DrawItem>& items, DrawItem& out);

  std::size_t minimumGroup_;
  // The mergeable items of this call and of the last one (places and revisions).
  std::vector<std::uint32_t> mergeable_, lastMergeable_;
  std::vector<std::uint64_t> revisions_, lastRevisions_;
  bool steady_ = false;  // the last call's items were all known by their revisions
  Mat4 view_{1.0f};
  std::size_t itemCount_ = 0;
  std::size_t lastMergedGroups_ = 0, lastMergedItems_ = 0;
  std::vector<Candidate> candidates_;
  std::vector<std::uint8_t> merged_;
  std::vector<DrawItem> kept_;
  std::vector<DrawItem> built_;
  std::map<Key, Group> groups_;
  std::vector<Vec3> positions_, normals_;
  std::vector<Vec2> uvs_;
  std::vector<std::uint32_t> indices_;
  std::size_t mergedGroups_ = 0;
  std::size_t mergedItems_ = 0;
  std::size_t rebuiltGroups_ = 0;
};

}  // namespace gp
