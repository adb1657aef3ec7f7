#include "platform/render/gl/label_batcher.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace gp::gl {
namespace {

// Atlas views take ids from the top of the range, away from the ids of pictures.
std::uint64_t NextAtlasId() {
  static std::atomic<std::uint64_t> next{0};
  return ~std::uint64_t{0} - next.fetch_add(1);
}

bool Finite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

const Mesh& UnitQuad() {
  static const Mesh quad = Mesh::Quad();
  return quad;
}

}  // namespace

LabelBatcher::LabelBatcher(std::size_t minimumGroup)
    : minimumGroup_(minimumGroup), atlasId_(NextAtlasId()) {}

void LabelBatcher::Geometry::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  spans.clear();
}

bool LabelBatcher::Merge(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                         std::vector<DrawItem>& items, std::vector<TextItem>& rest) {
  revisions_.clear();
  bool known = true;
  for (const TextItem& text : texts) {
    revisions_.push_back(text.revision);
    known = known && text.revision != 0;
  }
  // The same texts as last time, and the atlas as it was left: last time's result holds.
  if (known && steady_ && atlas_ == &atlas && atlasVersion_ == atlas.Version() &&
      revisions_ == lastRevisions_) {
    mergedLabels_ = lastMergedLabels_;
    if (!lastResult_) return false;
    rest.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (!merged_[i]) rest.push_back(texts[i]);
    }
    items.insert(items.end(), lastItems_.begin(), lastItems_.end());
    return true;
  }
  const std::size_t firstItem = items.size();
  lastResult_ = MergeAfresh(atlas, texts, items, rest);
  lastItems_.assign(items.begin() + static_cast<std::ptrdiff_t>(firstItem), items.end());
  lastMergedLabels_ = mergedLabels_;
  steady_ = known;
  atlas_ = &atlas;
  atlasVersion_ = atlas.Version();
  lastRevisions_.swap(revisions_);
  return lastResult_;
}

bool LabelBatcher::MergeAfresh(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                               std::vector<DrawItem>& items, std::vector<TextItem>& rest) {
  mergedLabels_ = 0;
  for (auto& [key, group] : groups_) {
    group.members.clear();
    group.used = false;
    if (atlas_ != &atlas) group.laidOut = false;  // glyph rectangles are an atlas's own
  }
  if (texts.size() >= minimumGroup_) {
    Group* last = nullptr;
    Key lastKey;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const TextItem& text = texts[i];
      if (text.text.empty() || !(text.size > 0) || !Finite(text.color)) continue;
      const Color& c = text.color;
      const Key key(c.r, c.g, c.b, c.a);
      if (!last || key != lastKey) {
        last = &groups_[key];
        lastKey = key;
      }
      last->members.push_back(static_cast<std::uint32_t>(i));
    }
  }
  merged_.assign(texts.size(), 0);
  built_.clear();
  for (auto& [key, group] : groups_) {
    if (group.members.size() < minimumGroup_) continue;
    group.used = true;
    for (std::uint32_t i : group.members)
      merged_[i] = 1;
    mergedLabels_ += group.members.size();
    built_.push_back(&group);
  }
  DropUnused();
  if (built_.empty()) return false;
  rest.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!merged_[i]) rest.push_back(texts[i]);
  }
  // Everything is laid out first, the texts left to the renderer too: the atlas may
  // grow, texture coordinates are taken in its final size, and it must not grow again
  // (moving its pixels) while the merged glyphs are drawn.
  for (Group* group : built_) {
    if (!SameMembers(*group, texts)) LayOut(*group, atlas, texts);
  }
  for (const TextItem& text : rest) {
    quads_.clear();
    atlas.Layout(text.text, text.size, text.align, quads_);
  }
  for (Group* group : built_) {
    Finish(*group, atlas);
    const TextItem& first = texts[group->members.front()];
    DrawItem& item = items.emplace_back();
    item.mesh = group->mesh.get();
    item.model = Mat4(1.0f);
    item.tint = first.color;
    item.texture =
        TextureRef{atlasId_, atlas.Version(), atlas.Width(), atlas.Height(), atlas.Pixels().data()};
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.sortOrder = std::numeric_limits<int>::max();
  }
  return true;
}

void LabelBatcher::DropUnused() {
  for (auto it = groups_.begin(); it != groups_.end();) {
    it = it->second.used ? std::next(it) : groups_.erase(it);
  }
}

bool LabelBatcher::SameMembers(const Group& group, std::span<const TextItem> texts) const {
  const std::vector<Span>& spans = group.geometry.spans;
  if (!group.laidOut || spans.size() != group.members.size()) return false;
  for (std::size_t m = 0; m < spans.size(); ++m) {
    if (spans[m].revision != texts[group.members[m]].revision) return false;
  }
  return true;
}

void LabelBatcher::LayOut(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts) {
  std::swap(group.geometry, group.previous);
  Geometry& out = group.geometry;
  const Geometry& was = group.previous;
  out.Clear();
  group.indices.clear();
  bool known = true;
  std::size_t cursor = 0;  // the kept labels come in the same order as before
  const Mesh& quad = UnitQuad();
  for (std::uint32_t t : group.members) {
    const TextItem& text = texts[t];
    known = known && text.revision != 0;
    const auto first = static_cast<std::uint32_t>(out.positions.size());
    // A label laid out before (by its revision, a few places on at most) is copied.
    std::size_t found = was.spans.size();
    if (text.revision != 0 && group.laidOut) {
      const std::size_t end = std::min(was.spans.size(), cursor + 8);
      for (std::size_t k = cursor; k < end; ++k) {
        if (was.spans[k].revision == text.revision) {
          found = k;
          break;
        }
      }
    }
    if (found < was.spans.size()) {
      const Span& span = was.spans[found];
      const auto from = static_cast<std::ptrdiff_t>(span.firstVertex);
      const auto to = from + static_cast<std::ptrdiff_t>(span.vertexCount);
      out.positions.insert(out.positions.end(), was.positions.begin() + from,
                           was.positions.begin() + to);
      out.normals.insert(out.normals.end(), was.normals.begin() + from, was.normals.begin() + to);
      out.uvs.insert(out.uvs.end(), was.uvs.begin() + from, was.uvs.begin() + to);
      cursor = found + 1;
    } else {
      quads_.clear();
      atlas.Layout(text.text, text.size, text.align, quads_);
      const Mat4& m = text.model;
      for (const GlyphQuad& g : quads_) {
        for (std::size_t v = 0; v < quad.Positions().size(); ++v) {
          const Vec3& p = quad.Positions()[v];
          const Vec2& uv = quad.Uvs()[v];
          const float x = g.x + (p.x + 0.5f) * g.width;
          const float y = g.y + (p.y + 0.5f) * g.height;
          out.positions.push_back(Vec3(m * Vec4(x, y, 0, 1)));
          out.normals.push_back(quad.Normals()[v]);
          out.uvs.push_back(
              Vec2(static_cast<float>(g.atlasX) + uv.x * static_cast<float>(g.atlasWidth),
                   static_cast<float>(g.atlasY) + uv.y * static_cast<float>(g.atlasHeight)));
        }
      }
    }
    const auto count = static_cast<std::uint32_t>(out.positions.size()) - first;
    out.spans.push_back({text.revision, first, count});
    // Every glyph is a unit quad: its indices are the quad's, moved on.
    const auto vertices = static_cast<std::uint32_t>(quad.Positions().size());
    for (std::uint32_t base = first; base < first + count; base += vertices) {
      for (std::uint32_t index : quad.Indices())
        group.indices.push_back(base + index);
    }
  }
  group.laidOut = known;
  group.uvWidth = group.uvHeight = 0;  // the mesh's texture coordinates are made again
}

void LabelBatcher::Finish(Group& group, const GlyphAtlas& atlas) {
  if (group.uvWidth == atlas.Width() && group.uvHeight == atlas.Height()) return;
  const float width = static_cast<float>(atlas.Width());
  const float height = static_cast<float>(atlas.Height());
  scaledUvs_.clear();
  for (const Vec2& uv : group.geometry.uvs)
    scaledUvs_.push_back(Vec2(uv.x / width, uv.y / height));
  Mesh& mesh = *group.mesh;
  const Geometry& g = group.geometry;
  if (mesh.Positions() != g.positions || mesh.Uvs() != scaledUvs_ ||
      mesh.Indices() != group.indices)
    mesh.Set(g.positions, g.normals, scaledUvs_, group.indices);
  group.uvWidth = atlas.Width();
  group.uvHeight = atlas.Height();
}

}  // namespace gp::gl
