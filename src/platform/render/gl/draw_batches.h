#pragma once
// Turns a draw list into instance data and the runs of it that one draw call each
// can draw: opaque items grouped by what they share, transparent items in blending
// order, then every glyph of every text. CPU work only, no GL calls.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl/glyph_atlas.h"
#include "platform/render/gl/instance_layout.h"

namespace gp::gl {

struct Batch {
  const Mesh* mesh = nullptr;  // null for the text batch (glyph quads)
  TextureRef texture{};        // empty: white (or the glyph atlas for text)
  Shading shading = Shading::Unlit;
  bool mirrored = false;  // the model turns front faces round (negative determinant)
  bool blended = false;
  bool text = false;
  // Every instance has the same tint and an affine model (last row 0 0 0 1): drawn
  // through a view that keeps w at 1, the tint reaches every fragment unchanged.
  bool oneTint = false;
  // A single instance whose model only moves (the identity's first three columns) and
  // whose texture rectangle is whole.
  bool onlyMoved = false;
  std::size_t first = 0;  // first instance
  std::size_t count = 0;
};

class DrawBatcher {
 public:
  // Fills instances and batches (both cleared first). Glyph texture rectangles are in
  // the atlas's size after all texts were laid out.
  void Build(const CameraView& camera, std::span<const DrawItem> items,
             std::span<const TextItem> texts, const GlyphAtlas& glyphs,
             std::vector<Instance>& instances, std::vector<Batch>& batches);

 private:
  struct OpaqueEntry {
    std::uint64_t mesh;
    std::uint64_t texture;
    std::uint32_t index;
    std::uint8_t shading;
    bool mirrored;
    bool textured;
  };
  struct BlendedEntry {
    int sortOrder;
    float depth;
    std::uint32_t index;
  };

  void AddText(std::span<const TextItem> texts, const GlyphAtlas& glyphs,
               std::vector<Instance>& instances, std::vector<Batch>& batches);
  static void MarkSharedInputs(const std::vector<Instance>& instances, Batch& batch);

  std::vector<OpaqueEntry> opaque_;
  std::vector<BlendedEntry> blended_;
  std::vector<GlyphQuad> quads_;
};

}  // namespace gp::gl
