/*
 * Measures text through a glyph atlas made on the first call; if making it throws, this object
 * estimates widths from then on without trying again.
 */
#include "platform/render/font_metrics.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/render/gl/glyph_atlas.h"

namespace gp {

FontMetrics::FontMetrics() = default;
FontMetrics::~FontMetrics() = default;

float FontMetrics::Width(std::string_view text, float size) {
  if (!atlas_ && !failed_) {
    try {
      atlas_ = std::make_unique<GlyphAtlas>(GlyphAtlas::ForMeasuring());
    } catch (const std::exception& e) {
      failed_ = true;
      Log::Error(std::string("Interface text: no font to measure with, widths are estimated: ") +
                 e.what());
    }
  }
  if (atlas_) return atlas_->MeasureText(text, size).x;
  std::size_t characters = 0;
  // UTF-8 continuation bytes (10xxxxxx) add nothing, so a two-byte "é" counts once: at size 10 it
  // is 6 wide.
  for (char c : text)
    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return static_cast<float>(characters) * 0.6f * size;
}

}  // namespace gp
