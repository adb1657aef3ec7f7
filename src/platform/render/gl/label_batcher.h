#pragma once
// Merges many 3D text labels of one colour (a board's numbers) into one mesh of glyph
// quads drawn with the glyph atlas as its texture, for the same reason the quad
// batcher merges sprites: a software GL pays per drawn glyph instance. The glyphs are
// laid out exactly as the renderer lays out a TextItem. Colours with fewer than
// `minimumGroup` labels stay texts.
//
// Merged labels are drawn after every other see-through item (sort order INT_MAX),
// as the renderer draws texts; a mesh whose glyphs did not change is not uploaded again.
// Texts that carry revisions are laid out once: a colour of the same labels keeps its
// mesh without a look inside, and a colour that lost or gained a label copies the
// glyphs of the labels it kept.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/glyph_atlas.h"

namespace gp::gl {

class LabelBatcher {
 public:
  explicit LabelBatcher(std::size_t minimumGroup = 32);

  // Appends one item per merged colour to `items` and the texts left as they are to
  // `rest` (cleared first), and returns true; returns false and leaves both alone when
  // no colour has enough labels. The atlas may grow while laying out; its pixels must
  // stay as they are until the items are drawn.
  bool Merge(const GlyphAtlas& atlas, std::span<const TextItem> texts, std::vector<DrawItem>& items,
             std::vector<TextItem>& rest);
  std::size_t MergedLabels() const { return mergedLabels_; }

 private:
  using Key = std::tuple<float, float, float, float>;
  // Where one label's glyphs sit in its group's arrays.
  struct Span {
    std::uint64_t revision = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
  };
  struct Geometry {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;  // atlas pixels
    std::vector<Span> spans;
    void Clear();
  };
  struct Group {
    std::vector<std::uint32_t> members;
    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
    Geometry geometry, previous;
    std::vector<std::uint32_t> indices;
    bool laidOut = false;           // geometry holds every member, all known by revision
    int uvWidth = 0, uvHeight = 0;  // atlas size the mesh's texture coordinates are for
    bool used = false;
  };
  bool MergeAfresh(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                   std::vector<DrawItem>& items, std::vector<TextItem>& rest);
  bool SameMembers(const Group& group, std::span<const TextItem> texts) const;
  void LayOut(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts);
  void Finish(Group& group, const GlyphAtlas& atlas);
  void DropUnused();

  std::size_t minimumGroup_;
  std::uint64_t atlasId_;
  std::map<Key, Group> groups_;
  std::vector<GlyphQuad> quads_;
  std::vector<Vec2> scaledUvs_;
  std::vector<std::uint8_t> merged_;
  std::vector<Group*> built_;
  std::size_t mergedLabels_ = 0;
  // The last call: the texts' revisions, the atlas as it was after laying out, what it
  // returned and the items it appended. The same texts again reuse all of it.
  std::vector<std::uint64_t> revisions_, lastRevisions_;
  bool steady_ = false;
  const GlyphAtlas* atlas_ = nullptr;
  std::uint64_t atlasVersion_ = 0;
  bool lastResult_ = false;
  std::size_t lastMergedLabels_ = 0;
  std::vector<DrawItem> lastItems_;
};

}  // namespace gp::gl
