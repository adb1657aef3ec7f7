#pragma once
// Merges many 3D text labels of one colour (a board's numbers) into one mesh of glyph
// quads drawn with the glyph atlas as its texture, for the same reason the quad
// batcher merges sprites: a software GL pays per drawn glyph instance. The glyphs are
// laid out exactly as the renderer lays out a TextItem. Colours with fewer than
// `minimumGroup` labels stay texts.
//
// Merged labels are drawn after every other see-through item (sort order INT_MAX),
// as the renderer draws texts; a mesh whose glyphs did not change is not uploaded again.
// Texts that carry revisions are laid out once: the same texts again give the kept
// result back, a colour that lost or gained a few labels rewrites just their glyphs in
// place (merged_runs.h), and one made again copies the glyphs of the labels it kept.
// Texts that only left since the last call (a placement takes a number away), with the
// atlas as it was, are not grouped again: the glyphs of merged ones that left are
// collapsed in their colours' meshes and the rest follows the texts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/merged_runs.h"
#include "platform/render/revision_changes.h"

namespace gp::gl {

class LabelBatcher {
 public:
  explicit LabelBatcher(std::size_t minimumGroup = 32);

  struct Result {
    bool merged = false;          // false: no colour had enough labels
    std::vector<DrawItem> items;  // one per merged colour
    std::vector<TextItem> rest;   // the texts left as they are
  };
  // The texts merged, kept until the next call; `revisions` holds each text's revision
  // (as SceneDrawList::textRevisions does). The atlas may grow while laying out; its
  // pixels must stay as they are until the items are drawn.
  const Result& Merge(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                      std::span<const std::uint64_t> revisions);
  // The same, appending the merged items to `items` and the texts left as they are to
  // `rest` (cleared first); returns false and leaves both alone when nothing merged.
  bool Merge(const GlyphAtlas& atlas, std::span<const TextItem> texts, std::vector<DrawItem>& items,
             std::vector<TextItem>& rest);
  // Changes whenever the result of Merge does.
  std::uint64_t ResultRevision() const { return resultRevision_; }
  std::size_t MergedLabels() const { return mergedLabels_; }
  // Merged meshes made again (uploaded whole) and changed in place by the last call.
  std::size_t RebuiltGroups() const { return rebuiltGroups_; }
  std::size_t RewrittenGroups() const { return rewrittenGroups_; }

 private:
  using Key = std::tuple<float, float, float, float>;
  // A colour's glyphs as laid out, texture coordinates in atlas pixels.
  struct Geometry {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    MergedRuns runs;  // one per label, when all are known by revision
    void Clear();
  };
  struct Group {
    // The texts as last grouped (each grouping makes them again; texts that only left
    // since do not change them).
    std::vector<std::uint32_t> members;
    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
    Geometry geometry, previous;
    bool laidOut = false;           // geometry holds every member, all known by revision
    int uvWidth = 0, uvHeight = 0;  // atlas size the mesh's texture coordinates are for
    bool rewrite = false;           // this call changes it in place (steps)
    std::vector<MergedRuns::Step> steps;
    std::vector<std::uint64_t> revisions;  // of the members, for the steps
    bool used = false;
  };
  void MergeAfresh(const GlyphAtlas& atlas, std::span<const TextItem> texts);
  // The change from the last texts to `texts` made without grouping again; false
  // (nothing changed) when it cannot be.
  bool MergeKeeping(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                    std::span<const std::uint64_t> revisions);
  // Plans the collapse of the runs of `group` whose revisions are in `leaving`; false
  // when the group would not stay as it is otherwise (merged, no compaction due).
  bool PlanLeaving(Group& group, const GlyphAtlas& atlas, std::span<const std::uint64_t> leaving);
  bool SameMembers(const Group& group, std::span<const TextItem> texts) const;
  bool PlanRewrite(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts);
  void Rewrite(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts);
  void LayOut(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts);
  // Appends the glyphs of `text` to `out` (texture coordinates in atlas pixels).
  void AddGlyphs(const TextItem& text, const GlyphAtlas& atlas, Geometry& out);
  void Finish(Group& group, const GlyphAtlas& atlas);
  void DropUnused();

  std::size_t minimumGroup_;
  std::uint64_t atlasId_;
  std::map<Key, Group> groups_;
  std::vector<GlyphQuad> quads_;
  std::vector<Vec2> scaledUvs_;
  Geometry scratch_;
  std::vector<std::uint8_t> merged_;
  std::vector<Group*> groupOf_;  // of each merged text
  RevisionChanges changes_;
  struct Leaving {
    Group* group;
    std::uint64_t revision;
  };
  std::vector<Leaving> leaving_;
  std::vector<std::uint64_t> leavingRevisions_;
  std::vector<Group*> touched_;
  std::vector<Group*> built_;
  std::size_t mergedLabels_ = 0;
  std::size_t rebuiltGroups_ = 0, rewrittenGroups_ = 0;
  // The last call: the texts' revisions and the atlas as it was after laying out. The
  // same texts again reuse its result.
  std::vector<std::uint64_t> lastRevisions_, gathered_;
  bool steady_ = false;
  const GlyphAtlas* atlas_ = nullptr;
  std::uint64_t atlasVersion_ = 0;
  Result result_;
  std::uint64_t resultRevision_ = 0;
};

}  // namespace gp::gl
