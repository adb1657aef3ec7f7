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

bool LabelBatcher::Merge(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                         std::vector<DrawItem>& items, std::vector<TextItem>& rest) {
  mergedLabels_ = 0;
  for (auto& [key, group] : groups_) {
    group.members.clear();
    group.used = false;
  }
  if (texts.size() >= minimumGroup_) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const TextItem& text = texts[i];
      if (text.text.empty() || !(text.size > 0) || !Finite(text.color)) continue;
      const Color& c = text.color;
      groups_[Key(c.r, c.g, c.b, c.a)].members.push_back(static_cast<std::uint32_t>(i));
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
  for (Group* group : built_)
    LayOut(*group, atlas, texts);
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

void LabelBatcher::LayOut(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts) {
  group.positions.clear();
  group.normals.clear();
  group.uvs.clear();
  group.indices.clear();
  const Mesh& quad = UnitQuad();
  for (std::uint32_t t : group.members) {
    const TextItem& text = texts[t];
    quads_.clear();
    atlas.Layout(text.text, text.size, text.align, quads_);
    const Mat4& m = text.model;
    for (const GlyphQuad& g : quads_) {
      const auto base = static_cast<std::uint32_t>(group.positions.size());
      for (std::size_t v = 0; v < quad.Positions().size(); ++v) {
        const Vec3& p = quad.Positions()[v];
        const Vec2& uv = quad.Uvs()[v];
        const float x = g.x + (p.x + 0.5f) * g.width;
        const float y = g.y + (p.y + 0.5f) * g.height;
        group.positions.push_back(Vec3(m * Vec4(x, y, 0, 1)));
        group.normals.push_back(quad.Normals()[v]);
        group.uvs.push_back(
            Vec2(static_cast<float>(g.atlasX) + uv.x * static_cast<float>(g.atlasWidth),
                 static_cast<float>(g.atlasY) + uv.y * static_cast<float>(g.atlasHeight)));
      }
      for (std::uint32_t index : quad.Indices())
        group.indices.push_back(base + index);
    }
  }
}

void LabelBatcher::Finish(Group& group, const GlyphAtlas& atlas) {
  const float width = static_cast<float>(atlas.Width());
  const float height = static_cast<float>(atlas.Height());
  for (Vec2& uv : group.uvs)
    uv = Vec2(uv.x / width, uv.y / height);
  Mesh& mesh = *group.mesh;
  if (mesh.Positions() != group.positions || mesh.Uvs() != group.uvs ||
      mesh.Indices() != group.indices)
    mesh.Set(group.positions, group.normals, group.uvs, group.indices);
}

}  // namespace gp::gl
