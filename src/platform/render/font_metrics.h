#pragma once
// Text widths as the renderer lays text out: the same font (DejaVu Sans) measured on
// the CPU with FreeType, so the interface can place styled runs of a label side by
// side without a graphics context.
#include <memory>
#include <string_view>

namespace gp {

class GlyphAtlas;

class FontMetrics {
 public:
  FontMetrics();
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  // Width of one line of text whose line height is `size`. Without the font (logged
  // once) every character counts 0.6 of the size.
  float Width(std::string_view text, float size);

 private:
  std::unique_ptr<GlyphAtlas> atlas_;
  bool failed_ = false;
};

}  // namespace gp
