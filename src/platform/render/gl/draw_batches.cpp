/*
 * Sorts a draw list into instances and the batches that index them. Build first queues items as
 * opaque or blended, sorts each queue its own way, then appends them so that neighbours sharing
 * their state fall into one batch. AddText puts the glyphs after them as a single batch, and
 * MarkSharedInputs finally inspects each finished batch. The queues and the quad list are members
 * used as scratch space, so one DrawBatcher must not build on two threads at once.
 */
#include "platform/render/gl/draw_batches.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace gp::gl {
namespace {

// A scale of (-1, 1, 1) has determinant -1 and mirrors; (-1, -1, 1) gives 1 and does not. The
// translation plays no part.
bool Mirrors(const Mat4& m) {
  return glm::determinant(glm::mat3(m)) < 0.0f;
}

// Untextured items match whatever their refs hold otherwise; textured ones need the same id and
// version, so one batch never mixes two states of a texture.
bool SameGroup(const Batch& batch, const DrawItem& item, bool mirrored) {
  return batch.mesh == item.mesh && batch.shading == item.shading && batch.mirrored == mirrored &&
         batch.texture.Empty() == item.texture.Empty() &&
         (item.texture.Empty() ||
          (batch.texture.id == item.texture.id && batch.texture.version == item.texture.version));
}

void Fill(Instance& instance, const Mat4& model, const Color& tint, const Vec4& uvRect) {
  // glm stores matrices by column, so the translation lands in elements 12 to 14 and the last row
  // in 3, 7, 11 and 15, which MarkSharedInputs relies on.
  std::memcpy(instance.model, &model[0][0], sizeof instance.model);
  instance.tint[0] = tint.r;
  instance.tint[1] = tint.g;
  instance.tint[2] = tint.b;
  instance.tint[3] = tint.a;
  instance.uvRect[0] = uvRect.x;
  instance.uvRect[1] = uvRect.y;
  instance.uvRect[2] = uvRect.z;
  instance.uvRect[3] = uvRect.w;
}

const Vec4 kWholeTexture(0, 0, 1, 1);

}  // namespace

void DrawBatcher::Build(const CameraView& camera, std::span<const DrawItem> items,
                        std::span<const TextItem> texts, const GlyphAtlas& glyphs,
                        std::vector<Instance>& instances, std::vector<Batch>& batches) {
  instances.clear();
  batches.clear();
  opaque_.clear();
  blended_.clear();

  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.mesh == nullptr || item.mesh->Empty()) continue;
    const auto index = static_cast<std::uint32_t>(i);
    if (item.transparent) {
      // Depth along the camera's view axis of the item's origin: larger is farther.
      const float depth = (camera.view * item.model[3]).z;
      blended_.push_back({item.sortOrder, depth, index});
    } else {
      const bool textured = !item.texture.Empty();
      // The textured flag is kept beside the id, so an untextured item, stored with id 0, stays
      // apart from a texture whatever its id.
      opaque_.push_back({item.mesh->Id(), textured ? item.texture.id : 0, index,
                         static_cast<std::uint8_t>(item.shading), Mirrors(item.model), textured});
    }
  }

  // Items that SameGroup would join become neighbours, with shading changing least often. The
  // index as last key gives a fixed order for otherwise equal items, since std::sort is not
  // stable.
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueEntry& a, const OpaqueEntry& b) {
    return std::tie(a.shading, a.mirrored, a.mesh, a.textured, a.texture, a.index) <
           std::tie(b.shading, b.mirrored, b.mesh, b.textured, b.texture, b.index);
  });
  // The sort order outranks depth: entries (order 1, depth 9), (0, 2) and (0, 7) are drawn as (0,
  // 7), (0, 2), (1, 9).
  std::sort(blended_.begin(), blended_.end(), [](const BlendedEntry& a, const BlendedEntry& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (a.depth != b.depth) return a.depth > b.depth;  // far first
    return a.index < b.index;
  });

  instances.reserve(opaque_.size() + blended_.size());
  auto append = [&](const DrawItem& item, bool mirrored, bool blended) {
    // Only the last batch can be extended, which keeps the sorted order: blended items with meshes
    // A, B, A make three batches, as joining the two A's would change what blends over what.
    if (batches.empty() || batches.back().text || batches.back().blended != blended ||
        !SameGroup(batches.back(), item, mirrored)) {
      Batch batch;
      batch.mesh = item.mesh;
      batch.texture = item.texture;
      batch.shading = item.shading;
      batch.mirrored = mirrored;
      batch.blended = blended;
      batch.first = instances.size();
      batches.push_back(batch);
    }
    instances.emplace_back();
    Fill(instances.back(), item.model, item.tint, kWholeTexture);
    ++batches.back().count;
  };
  for (const OpaqueEntry& entry : opaque_)
    append(items[entry.index], entry.mirrored, false);
  for (const BlendedEntry& entry : blended_) {
    const DrawItem& item = items[entry.index];
    append(item, Mirrors(item.model), true);
  }
  // Text comes after all items, and the batches are marked last because marking needs their final
  // counts.
  AddText(texts, glyphs, instances, batches);
  for (Batch& batch : batches)
    MarkSharedInputs(instances, batch);
}

void DrawBatcher::MarkSharedInputs(const std::vector<Instance>& instances, Batch& batch) {
  // Both flags start false, so each early return below leaves the batch with no promise made.
  batch.oneTint = batch.onlyMoved = false;
  if (batch.count == 0) return;
  const Instance& first = instances[batch.first];
  for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
    const Instance& instance = instances[i];
    // Compared as stored: the tint is passed on bit for bit.
    if (std::memcmp(instance.tint, first.tint, sizeof instance.tint) != 0) return;
    const float* m = instance.model;
    if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f || m[15] != 1.0f) return;
  }
  batch.oneTint = true;
  const float* m = first.model;
  const float* uv = first.uvRect;
  // The translation, elements 12 to 14, is not tested: a move by (3, 4, 0) passes, while a scale
  // of 2 makes m[0] 2 and fails.
  batch.onlyMoved = batch.count == 1 && m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f &&
                    m[4] == 0.0f && m[5] == 1.0f && m[6] == 0.0f && m[8] == 0.0f && m[9] == 0.0f &&
                    m[10] == 1.0f && uv[0] == 0.0f && uv[1] == 0.0f && uv[2] == 1.0f &&
                    uv[3] == 1.0f;
}

void DrawBatcher::AddText(std::span<const TextItem> texts, const GlyphAtlas& glyphs,
                          std::vector<Instance>& instances, std::vector<Batch>& batches) {
  Batch batch;
  batch.text = true;
  batch.blended = true;
  batch.first = instances.size();
  for (const TextItem& text : texts) {
    // Written as a negation so that a NaN size is skipped as well as zero and negative ones.
    if (text.text.empty() || !(text.size > 0)) continue;
    quads_.clear();
    glyphs.Layout(text.text, text.size, text.align, quads_);
    const Mat4& m = text.model;
    for (const GlyphQuad& quad : quads_) {
      // The unit quad scaled to the glyph's rectangle and moved to its centre.
      Mat4 model;
      model[0] = m[0] * quad.width;
      model[1] = m[1] * quad.height;
      model[2] = m[2];
      // The centre in the text's own plane is carried through its model: a quad at x 10 with width
      // 4 is centred on 12 and spans 10 to 14.
      model[3] = m[0] * (quad.x + quad.width * 0.5f) + m[1] * (quad.y + quad.height * 0.5f) + m[3];
      instances.emplace_back();
      // The rectangle goes in as atlas pixels here and is divided by the atlas size once all texts
      // are laid out.
      Fill(instances.back(), model, text.color,
           Vec4(static_cast<float>(quad.atlasX), static_cast<float>(quad.atlasY),
                static_cast<float>(quad.atlasWidth), static_cast<float>(quad.atlasHeight)));
    }
  }
  batch.count = instances.size() - batch.first;
  // With no glyphs there is no batch, so consumers are not handed an empty text draw.
  if (batch.count == 0) return;
  // Laying out may have grown the atlas: texture rectangles are taken in its final size.
  const float width = static_cast<float>(glyphs.Width());
  const float height = static_cast<float>(glyphs.Height());
  for (std::size_t i = batch.first; i < instances.size(); ++i) {
    float* uv = instances[i].uvRect;
    // Pixels become fractions of the atlas: x 128 in an atlas 512 wide is 0.25. Starting at
    // batch.first leaves the items' whole-texture rectangles alone.
    uv[0] /= width;
    uv[2] /= width;
    uv[1] /= height;
    uv[3] /= height;
  }
  batches.push_back(batch);
}

}  // namespace gp::gl
