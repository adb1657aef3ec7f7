#pragma once
// Glyphs of one font rasterised with FreeType into a single RGBA8 atlas picture, and
// the layout of text lines into glyph quads. No graphics API here: the renderer
// uploads Pixels() whenever Version() changes.
//
// Printable ASCII and Latin-1 are rasterised when the atlas is made; any other glyph
// the first time a text needs it (the atlas grows, the version goes up). A character
// the font lacks is drawn as a hollow box; malformed UTF-8 reads as U+FFFD.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/draw_list.h"

namespace gp {

// One glyph of a laid-out text: a rectangle in the text's own plane (units of the
// requested size, x to the right, y up) and the atlas pixels that fill it.
struct GlyphQuad {
  float x = 0, y = 0;  // lower-left corner
  float width = 0, height = 0;
  int atlasX = 0, atlasY = 0;  // lower-left atlas pixel (atlas rows bottom first)
  int atlasWidth = 0, atlasHeight = 0;
};

class GlyphAtlas {
 public:
  // The first DejaVu Sans found among the usual places (the game's content folder,
  // then the system font folders of common distributions). Throws
  // std::runtime_error naming every path tried when there is none.
  static std::string FindDefaultFont();
  // Candidate paths FindDefaultFont() tries, in order.
  static std::vector<std::string> DefaultFontPaths();

  // Throws std::runtime_error when FreeType cannot open the font, and
  // std::invalid_argument for a base pixel size outside 8..256.
  explicit GlyphAtlas(const std::string& fontPath = FindDefaultFont(), int basePixelSize = 48);
  // An atlas for measuring only: the same glyphs placed in the same order, so every
  // width and every glyph that does not fit is as in a drawing atlas of the font, but
  // no pixels are kept (Pixels() is empty).
  static GlyphAtlas ForMeasuring(const std::string& fontPath = FindDefaultFont(),
                                 int basePixelSize = 48);
  ~GlyphAtlas();
  GlyphAtlas(GlyphAtlas&&) noexcept;
  GlyphAtlas& operator=(GlyphAtlas&&) noexcept;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Width of the widest line and height of all lines (lines * size), in the units of
  // `size`. Empty text measures {0, 0}. Control characters other than '\n' take no
  // room.
  Vec2 MeasureText(std::string_view text, float size) const;

  // Appends one quad per visible glyph, laid out as a TextItem describes: lines
  // centred vertically on the origin, each line aligned on x = 0. A glyph seen for
  // the first time is rasterised into the atlas (the atlas may grow, but glyphs
  // already in it keep their pixel rectangles). Const: the glyph cache is internal.
  void Layout(std::string_view text, float size, Align align, std::vector<GlyphQuad>& out) const;

  // The atlas: white pixels whose alpha is the glyph coverage, rows bottom first
  // (none in a measuring atlas).
  int Width() const;
  int Height() const;
  std::span<const std::uint8_t> Pixels() const;
  // Goes up whenever glyphs are added to the atlas.
  std::uint64_t Version() const;
  int BasePixelSize() const;
  // True when the font has a glyph of its own for the code point (false: the box).
  bool HasGlyph(char32_t codePoint) const;

 private:
  struct State;
  GlyphAtlas(const std::string& fontPath, int basePixelSize, bool keepPixels);
  std::unique_ptr<State> state_;
};

}  // namespace gp
