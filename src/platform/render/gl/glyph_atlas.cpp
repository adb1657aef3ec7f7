/*
 * Renders characters of one font with FreeType at a fixed base size, packs them into a growing
 * RGBA picture and lays out text as quads that refer to it. Measuring and layout both walk a line
 * through ForEachGlyph(), which loads a character the first time it is met; a new bitmap gets a
 * cell from Place() and its coverage goes into the alpha channel. Even const calls can therefore
 * add glyphs, enlarge the atlas and raise its version, so one atlas must not be used from two
 * threads at once. An atlas for measuring takes the same path but stores no pixels.
 */
#include "platform/render/gl/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/core/content_location.h"
#include "platform/render/gl/utf8_decoder.h"

namespace gp {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kFirstAtlasHeight = 256;
// The first height doubled four times, so growth lands exactly on it. At this size the RGBA pixels
// take 1024 * 4096 * 4 bytes, or 16 MiB.
constexpr int kMaxAtlasHeight = 4096;

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct Glyph {
  float advance = 0;  // pixels at the base size
  int left = 0;       // bitmap left edge from the pen, pixels
  int bottom = 0;     // bitmap bottom edge from the baseline, pixels (y up)
  int width = 0, height = 0;
  int atlasX = 0, atlasY = 0;  // lower-left of the padded cell
  bool visible = false;
};

// These characters are skipped entirely, with neither box nor advance; that includes tab and
// carriage return.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

std::string FreeTypeError(FT_Error error) {
  // FT_Error_String returns null when FreeType was built without its message table, hence the
  // fallback to the number.
  const char* text = FT_Error_String(error);
  return text ? std::string(text) : "error " + std::to_string(error);
}

}  // namespace

struct GlyphAtlas::State {
  // Declared before the face so that it is destroyed after it: FT_Done_FreeType also frees the
  // library's faces, and a face released later would be freed twice.
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
  int basePixelSize = 0;
  int padding = 0;
  bool keepPixels = true;
  float ascender = 0;    // pixels above the baseline
  float lineHeight = 0;  // ascender + descender, pixels

  int width = kAtlasWidth;
  int height = kFirstAtlasHeight;
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 1;
  // The open shelf: the x where the next cell goes, the shelf's lower edge, and the height of its
  // tallest cell so far.
  int shelfX = 0, shelfY = 0, shelfHeight = 0;

  std::vector<Glyph> glyphs;  // [0] is the box for missing characters
  // Index into glyphs, or -1 for a character not tried yet.
  std::array<int, 128> ascii{};
  std::unordered_map<char32_t, int> others;

  // Returns an index into glyphs, loading the character on first use. A result of 0 is remembered
  // too, so a character that is missing or found no room is not tried again.
  int Lookup(char32_t c) {
    if (c < 128) {
      int& slot = ascii[c];
      if (slot < 0) slot = Load(c);
      return slot;
    }
    auto found = others.find(c);
    if (found != others.end()) return found->second;
    const int index = Load(c);
    others.emplace(c, index);
    return index;
  }

  // Rasterises one character (kept when the atlas keeps pixels); 0 (the box) when the font has none
  // or it does not fit.
  int Load(char32_t c) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), c);
    if (index == 0) return 0;
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return 0;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph glyph;
    // FreeType gives advances in 1/64 pixel: 576 becomes 9 pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // bitmap_top is the height of the top edge above the baseline. A letter with top 10 and 14
    // rows gets bottom -4, so it reaches 4 pixels below.
    glyph.bottom = slot->bitmap_top - glyph.height;
    // A space has no bitmap: it takes no cell and stays invisible, but is still stored for its
    // advance.
    if (glyph.width > 0 && glyph.height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Placing also happens when no pixels are kept, so a measuring atlas runs out of room at the
      // same point and falls back to the box, with its advance, just as a drawing one does.
      if (!Place(glyph)) return 0;
      if (keepPixels) Copy(bitmap, glyph);
    }
    glyphs.push_back(glyph);
    return static_cast<int>(glyphs.size()) - 1;
  }

  // Copies a rendered glyph into its placed cell.
  void Copy(const FT_Bitmap& bitmap, const Glyph& glyph) {
    // FreeType rows run top down; the atlas keeps its rows bottom first.
    const unsigned char* top =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - bitmap.pitch * (glyph.height - 1);
    // Stepping by the signed pitch from the top row works for both row orders. With 3 rows, source
    // row 0 goes to atlas row 2 above the padding and source row 2 to row 0.
    for (int row = 0; row < glyph.height; ++row) {
      const unsigned char* source = top + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
      const int atlasRow = glyph.atlasY + padding + (glyph.height - 1 - row);
      for (int col = 0; col < glyph.width; ++col) {
        Alpha(glyph.atlasX + padding + col, atlasRow) = source[col];
      }
    }
  }

  // A hollow rectangle about the size of a capital letter.
  void AddBox() {
    const float em = static_cast<float>(basePixelSize);
    Glyph box;
    box.advance = std::round(0.7f * em);
    box.left = static_cast<int>(std::lround(0.08f * em));
    box.width = static_cast<int>(std::lround(0.54f * em));
    box.height = static_cast<int>(std::lround(0.72f * em));
    box.bottom = 0;
    // At least one pixel, as a small base size could otherwise round the outline away.
    const int stroke = std::max(1, static_cast<int>(std::lround(0.07f * em)));
    if (!Place(box)) throw std::runtime_error("GlyphAtlas: no room for the box glyph");
    for (int y = 0; keepPixels && y < box.height; ++y) {
      for (int x = 0; x < box.width; ++x) {
        const bool edge =
            x < stroke || y < stroke || x >= box.width - stroke || y >= box.height - stroke;
        if (edge) Alpha(box.atlasX + padding + x, box.atlasY + padding + y) = 255;
      }
    }
    glyphs.push_back(box);
  }

  std::uint8_t& Alpha(int x, int y) {
    // The fourth byte of the pixel: x 2, y 1 is byte (1024 + 2) * 4 + 3 = 4107. Valid only while
    // pixels are kept, since the vector is empty otherwise.
    return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
  }

  // Finds room for a glyph's padded cell on the shelves, growing the atlas upward.
  bool Place(Glyph& glyph) {
    // Padding on all four sides keeps neighbouring glyphs apart when the atlas is filtered or
    // minified.
    const int cellWidth = glyph.width + 2 * padding;
    const int cellHeight = glyph.height + 2 * padding;
    if (cellWidth > width) return false;
    // The row is full: the next shelf starts above the tallest cell of this one, and the space
    // left at its end is not used again.
    if (shelfX + cellWidth > width) {
      shelfY += shelfHeight;
      shelfX = 0;
      shelfHeight = 0;
    }
    if (shelfY + cellHeight > height) {
      // Doubles until the cell fits: a cell of height 40 on a shelf at 230 needs 270 rows, so 256
      // becomes 512. The height is changed only if the cell fits within the maximum.
      int grown = height;
      while (shelfY + cellHeight > grown && grown < kMaxAtlasHeight)
        grown *= 2;
      if (shelfY + cellHeight > grown) return false;
      Resize(grown);
    }
    glyph.atlasX = shelfX;
    glyph.atlasY = shelfY;
    glyph.visible = true;
    shelfX += cellWidth;
    shelfHeight = std::max(shelfHeight, cellHeight);
    // Tells holders of a copy, such as the renderer's texture, that it is out of date.
    ++version;
    return true;
  }

  // The width never changes, so every pixel also keeps its byte offset and cells handed out
  // earlier stay valid.
  void Resize(int newHeight) {
    // Rows are bottom first, so the existing rows keep their place.
    height = newHeight;
    if (!keepPixels) return;
    const std::size_t size = static_cast<std::size_t>(width) * height * 4;
    const std::size_t old = pixels.size();
    pixels.resize(size);
    for (std::size_t i = old; i < size; i += 4) {
      // Empty pixels are white with alpha 0, so filtering across a glyph's edge fades the alpha
      // without darkening the colour.
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
      pixels[i + 3] = 0;
    }
  }

  // Walks the glyphs of one line (no '\n' in it).
  template <typename Visit>
  void ForEachGlyph(std::string_view line, Visit&& visit) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      const auto byte = static_cast<unsigned char>(line[pos]);
      char32_t c;
      if (byte < 0x80) {
        c = byte;
        ++pos;
      } else {
        // DecodeUtf8 takes pos by reference and must move it forward, or this loop would not end.
        c = DecodeUtf8(line, pos);
      }
      if (IsControl(c)) continue;
      // The reference holds only during the visit, because loading the next character may
      // reallocate the vector.
      visit(glyphs[Lookup(c)]);
    }
  }

  float LineAdvance(std::string_view line) {
    float total = 0;
    ForEachGlyph(line, [&](const Glyph& g) { total += g.advance; });
    return total;
  }
};

std::vector<std::string> GlyphAtlas::DefaultFontPaths() {
  return {
      (DefaultContentDir() / "fonts" / "DejaVuSans.ttf").string(),
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
}

std::string GlyphAtlas::FindDefaultFont() {
  // The content directory comes first, so a font shipped there wins over an installed one.
  const auto paths = DefaultFontPaths();
  std::error_code error;
  for (const auto& path : paths) {
    // The error_code overload returns false for a path that cannot be examined instead of
    // throwing, so the search goes on.
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  std::string message = "GlyphAtlas: DejaVu Sans not found (install fonts-dejavu-core); tried:";
  for (const auto& path : paths)
    message += " " + path;
  throw std::runtime_error(message);
}

GlyphAtlas::GlyphAtlas(const std::string& fontPath, int basePixelSize)
    : GlyphAtlas(fontPath, basePixelSize, true) {}

GlyphAtlas GlyphAtlas::ForMeasuring(const std::string& fontPath, int basePixelSize) {
  return GlyphAtlas(fontPath, basePixelSize, false);
}

GlyphAtlas::GlyphAtlas(const std::string& fontPath, int basePixelSize, bool keepPixels)
    : state_(std::make_unique<State>()) {
  if (basePixelSize < 8 || basePixelSize > 256) {
    throw std::invalid_argument("GlyphAtlas: base pixel size " + std::to_string(basePixelSize) +
                                " is outside 8..256");
  }
  State& s = *state_;
  FT_Library library = nullptr;
  if (FT_Error error = FT_Init_FreeType(&library)) {
    throw std::runtime_error("GlyphAtlas: FreeType failed to start: " + FreeTypeError(error));
  }
  // Owned at once, so that a throw from a later step still frees it; the face is handled the same
  // way.
  s.library.reset(library);
  FT_Face face = nullptr;
  if (FT_Error error = FT_New_Face(library, fontPath.c_str(), 0, &face)) {
    throw std::runtime_error("GlyphAtlas: cannot open font " + fontPath + ": " +
                             FreeTypeError(error));
  }
  s.face.reset(face);
  if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(basePixelSize))) {
    throw std::runtime_error("GlyphAtlas: font " + fontPath + " has no size " +
                             std::to_string(basePixelSize) + ": " + FreeTypeError(error));
  }
  s.basePixelSize = basePixelSize;
  s.keepPixels = keepPixels;
  // An eighth of the base size but at least 2 pixels: 8 gives 2, 64 gives 8 and 256 gives 32. It
  // must be set before the first glyph is placed.
  s.padding = std::max(2, basePixelSize / 8);
  s.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  // The descender is negative below the baseline, so subtracting it adds its depth: 60 and -15
  // give 75.
  s.lineHeight = s.ascender - static_cast<float>(face->size->metrics.descender) / 64.0f;
  if (s.lineHeight <= 0) {
    throw std::runtime_error("GlyphAtlas: font " + fontPath + " has no line height");
  }
  s.pixels.clear();
  // Printable ASCII and Latin-1 take about two first heights at the usual sizes:
  // room for them up front spares a copy of the whole atlas when it grows.
  if (keepPixels) s.pixels.reserve(static_cast<std::size_t>(kAtlasWidth) * kFirstAtlasHeight * 8);
  s.Resize(kFirstAtlasHeight);
  // Slots start out as 0, which would mean the box, so they are marked as untried before the first
  // lookup.
  s.ascii.fill(-1);
  s.AddBox();
  // Loading the common characters now means that ordinary text does not change the atlas later and
  // force another upload.
  for (char32_t c = 0x20; c < 0x7F; ++c)
    s.Lookup(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c)
    s.Lookup(c);
  // Placing glyphs has raised the version; a new atlas starts at 1, leaving 0 for users that have
  // copied nothing.
  s.version = 1;
}

GlyphAtlas::~GlyphAtlas() = default;
GlyphAtlas::GlyphAtlas(GlyphAtlas&&) noexcept = default;
GlyphAtlas& GlyphAtlas::operator=(GlyphAtlas&&) noexcept = default;

Vec2 GlyphAtlas::MeasureText(std::string_view text, float size) const {
  // Written as a negated comparison so that a NaN size is rejected as well.
  if (text.empty() || !(size > 0)) return {0, 0};
  State& s = *state_;
  // The size is the height of a whole line, not of the em square: with a line height of 75, size
  // 30 gives a scale of 0.4.
  const float scale = size / s.lineHeight;
  float widest = 0;
  int lines = 0;
  std::size_t start = 0;
  // A newline at the end opens one more, empty line, so "a\n" measures two lines high. Layout()
  // counts the same way.
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    widest = std::max(widest, s.LineAdvance(line) * scale);
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {widest, static_cast<float>(lines) * size};
}

// Appends to out without clearing it. Positions have y up, with the text block centred on y = 0; x
// = 0 is the left edge, middle or right edge of each line according to the alignment.
void GlyphAtlas::Layout(std::string_view text, float size, Align align,
                        std::vector<GlyphQuad>& out) const {
  if (text.empty() || !(size > 0)) return;
  State& s = *state_;
  const float scale = size / s.lineHeight;
  const float pad = static_cast<float>(s.padding);
  const auto lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // Two lines of size 10 start at top 10: the first spans 10 to 0 and the second 0 to -10.
  float top = static_cast<float>(lines) * size * 0.5f;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
    float pen = 0;
    // Each line is measured on its own, so lines of different width are aligned separately.
    if (align != Align::Left) {
      const float width = s.LineAdvance(line) * scale;
      pen = align == Align::Center ? -width * 0.5f : -width;
    }
    const float baseline = top - s.ascender * scale;
    s.ForEachGlyph(line, [&](const Glyph& g) {
      if (g.visible) {
        GlyphQuad quad;
        // The quad covers the padded cell, so it starts one padding left of and below the bitmap.
        // The padding does not enter the advance, and neighbouring quads may overlap.
        quad.x = pen + (static_cast<float>(g.left) - pad) * scale;
        quad.y = baseline + (static_cast<float>(g.bottom) - pad) * scale;
        quad.width = (static_cast<float>(g.width) + 2 * pad) * scale;
        quad.height = (static_cast<float>(g.height) + 2 * pad) * scale;
        // Given in atlas pixels, which stay right when the atlas grows; divide by the height only
        // after all texts are laid out.
        quad.atlasX = g.atlasX;
        quad.atlasY = g.atlasY;
        quad.atlasWidth = g.width + 2 * s.padding;
        quad.atlasHeight = g.height + 2 * s.padding;
        out.push_back(quad);
      }
      pen += g.advance * scale;
    });
    top -= size;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

int GlyphAtlas::Width() const {
  return state_->width;
}
int GlyphAtlas::Height() const {
  return state_->height;
}
std::span<const std::uint8_t> GlyphAtlas::Pixels() const {
  return state_->pixels;
}
std::uint64_t GlyphAtlas::Version() const {
  return state_->version;
}
int GlyphAtlas::BasePixelSize() const {
  return state_->basePixelSize;
}

bool GlyphAtlas::HasGlyph(char32_t codePoint) const {
  // Asks the font without loading anything, so it can be true for a character that found no room
  // and is shown as the box.
  return FT_Get_Char_Index(state_->face.get(), codePoint) != 0;
}

}  // namespace gp
