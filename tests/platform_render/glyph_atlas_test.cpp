// Glyph rasterising and text layout, without any GL.
#include "platform/render/gl/glyph_atlas.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gp {
namespace {

// Checks how text is measured, laid out as quads and rasterised into atlas pixels. Several tests
// share one atlas, built once for the suite and dropped after it, so glyphs that one test adds
// stay for the next; those tests therefore do not rely on a particular atlas height or version.
// Tests that follow version, growth or pixels over time build an atlas of their own. Lay passes a
// fresh vector to each layout, so the quad counts belong to that one text.
class GlyphAtlasTest : public ::testing::Test {
 protected:
  // Atlas() dereferences the pointer without a check, so it may be called only between these two
  // suite hooks.
  static void SetUpTestSuite() { atlas_ = std::make_unique<GlyphAtlas>(); }
  static void TearDownTestSuite() { atlas_.reset(); }
  static GlyphAtlas& Atlas() { return *atlas_; }

  static std::vector<GlyphQuad> Lay(std::string_view text, float size = 1,
                                    Align align = Align::Left) {
    std::vector<GlyphQuad> quads;
    Atlas().Layout(text, size, align, quads);
    return quads;
  }

 private:
  static inline std::unique_ptr<GlyphAtlas> atlas_;
};

TEST_F(GlyphAtlasTest, FindsDejaVuSans) {
  const std::string path = GlyphAtlas::FindDefaultFont();
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_NE(path.find("DejaVuSans.ttf"), std::string::npos);
}

TEST_F(GlyphAtlasTest, MissingFontFileIsAClearError) {
  // A plain try block instead of EXPECT_THROW, because the message is checked too: it has to name
  // the path that failed. FAIL records the failure and returns from the test if nothing was
  // thrown.
  try {
    GlyphAtlas atlas("/nonexistent/NoSuchFont.ttf");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
  }
  // The font is a good one here, so the base size of 4 is the only thing left to refuse.
  EXPECT_THROW(GlyphAtlas(GlyphAtlas::FindDefaultFont(), 4), std::invalid_argument);
}

TEST_F(GlyphAtlasTest, MeasureScalesWithSizeAndCountsLines) {
  const Vec2 one = Atlas().MeasureText("42", 1);
  EXPECT_GT(one.x, 0.6f);  // two digits of about 0.55 em
  EXPECT_LT(one.x, 1.2f);
  EXPECT_FLOAT_EQ(one.y, 1);
  // The slack grows with the size: 1e-3 at size 10 but 2.5e-5 at size 0.25, so the relative
  // precision asked for is the same throughout.
  for (float size : {0.25f, 2.0f, 10.0f}) {
    const Vec2 m = Atlas().MeasureText("42", size);
    EXPECT_NEAR(m.x, one.x * size, 1e-4f * size);
    EXPECT_FLOAT_EQ(m.y, size);
  }
  // The widest line sets the width. The trailing line break opens a third, empty line, which still
  // counts towards the height.
  const Vec2 lines = Atlas().MeasureText("1\n4242\n", 1);
  EXPECT_FLOAT_EQ(lines.x, Atlas().MeasureText("4242", 1).x);
  EXPECT_FLOAT_EQ(lines.y, 3);
  // Empty text has no height at all, unlike the empty last line above, which adds one.
  EXPECT_EQ(Atlas().MeasureText("", 1), Vec2(0, 0));
  EXPECT_EQ(Atlas().MeasureText("42", 0), Vec2(0, 0));
  EXPECT_EQ(Atlas().MeasureText("4\t2\r", 1), one) << "control characters take no room";
}

TEST_F(GlyphAtlasTest, DigitsShareOneWidth) {
  // Each digit is measured alone, so no neighbour can affect its width, and 0 is the yardstick for
  // the other nine.
  const float width = Atlas().MeasureText("0", 1).x;
  for (char d = '1'; d <= '9'; ++d) {
    EXPECT_FLOAT_EQ(Atlas().MeasureText(std::string(1, d), 1).x, width) << d;
  }
}

// Gives the left edge of the leftmost quad. With no quads it returns 1e9, which fails a nearness
// check instead of passing for an edge at 0.
float MinX(const std::vector<GlyphQuad>& quads) {
  float v = 1e9f;
  for (const auto& q : quads)
    v = std::min(v, q.x);
  return v;
}
// A quad's x is its left edge, so its width is added to get the right one.
float MaxX(const std::vector<GlyphQuad>& quads) {
  float v = -1e9f;
  for (const auto& q : quads)
    v = std::max(v, q.x + q.width);
  return v;
}

TEST_F(GlyphAtlasTest, LayoutAlignsEachLineOnTheOrigin) {
  const float width = Atlas().MeasureText("42", 1).x;
  const auto left = Lay("42", 1, Align::Left);
  const auto centre = Lay("42", 1, Align::Center);
  const auto right = Lay("42", 1, Align::Right);
  ASSERT_EQ(left.size(), 2u);
  // Alignment moves a whole line without changing its spacing. For a width of 1.1, each centred
  // quad lies 0.55 to the left of its left-aligned twin, and each right-aligned one 1.1.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(centre[i].x, left[i].x - width / 2, 1e-5f);
    EXPECT_NEAR(right[i].x, left[i].x - width, 1e-5f);
  }
  // Quads carry some padding around the ink, so they reach a little past the box.
  EXPECT_NEAR(MinX(left), 0, 0.2f);
  EXPECT_NEAR(MaxX(left), width, 0.2f);
  // Lines stack downward, the block centred on y = 0.
  const auto two = Lay("4\n4", 1, Align::Left);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR(two[0].y - two[1].y, 1.0f, 1e-5f);
  // Two lines sit half a unit above and below where a single one would: (y + 0.5) + (y - 0.5) =
  // 2y, so the glyph's own offset need not be known.
  EXPECT_NEAR(two[0].y + two[1].y, 2 * Lay("4")[0].y, 1e-5f);
}

TEST_F(GlyphAtlasTest, SpacesTakeRoomButDrawNothing) {
  EXPECT_EQ(Lay("4 2").size(), 2u);
  EXPECT_GT(Atlas().MeasureText("4 2", 1).x, Atlas().MeasureText("42", 1).x);
}

TEST_F(GlyphAtlasTest, GlyphRectanglesHoldInkInTheAtlas) {
  const auto quads = Lay("8");
  ASSERT_EQ(quads.size(), 1u);
  const GlyphQuad& q = quads[0];
  // These are assertions because the loops below index the pixels by this rectangle; one that ran
  // past the atlas would read out of bounds.
  ASSERT_LE(q.atlasX + q.atlasWidth, Atlas().Width());
  ASSERT_LE(q.atlasY + q.atlasHeight, Atlas().Height());
  int ink = 0;
  const auto pixels = Atlas().Pixels();
  for (int y = q.atlasY; y < q.atlasY + q.atlasHeight; ++y) {
    for (int x = q.atlasX; x < q.atlasX + q.atlasWidth; ++x) {
      // Pixels are rows of four bytes, and offset 3 is alpha. The comparison adds 1 for each texel
      // that is more than half covered.
      ink += pixels[(static_cast<std::size_t>(y) * Atlas().Width() + x) * 4 + 3] > 128;
    }
  }
  EXPECT_GT(ink, 100);
  // The padded border stays empty so neighbours never bleed in.
  for (int x = q.atlasX; x < q.atlasX + q.atlasWidth; ++x) {
    EXPECT_EQ(pixels[(static_cast<std::size_t>(q.atlasY) * Atlas().Width() + x) * 4 + 3], 0);
  }
}

TEST_F(GlyphAtlasTest, MissingCharactersShareTheBoxAndMalformedBytesReadAsReplacement) {
  // Both characters must be absent from the font, or the equal atlas positions below would not
  // show the fallback.
  EXPECT_FALSE(Atlas().HasGlyph(0x4E00));
  EXPECT_FALSE(Atlas().HasGlyph(0x4E01));
  const auto a = Lay("\xE4\xB8\x80");  // U+4E00
  const auto b = Lay("\xE4\xB8\x81");  // U+4E01
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0].atlasX, b[0].atlasX);
  EXPECT_EQ(a[0].atlasY, b[0].atlasY);
  // A stray byte is one U+FFFD, which DejaVu has; the text after it still reads.
  ASSERT_TRUE(Atlas().HasGlyph(0xFFFD));
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, \xFF2 would be read as a single escape.
  const auto broken =
      Lay("4\xFF"
          "2");
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_NE(broken[1].atlasX, a[0].atlasX);
}

TEST_F(GlyphAtlasTest, NewGlyphsAreAddedOnceAndRaiseTheVersion) {
  // A fresh atlas, since in the shared one another test could already have added the omega, and
  // the version would then not rise.
  GlyphAtlas atlas;
  const std::uint64_t start = atlas.Version();
  std::vector<GlyphQuad> quads;
  atlas.Layout("42", 1, Align::Left, quads);
  EXPECT_EQ(atlas.Version(), start) << "digits are there from the start";
  atlas.Layout("\xCE\xA9", 1, Align::Left, quads);  // U+03A9, Greek capital omega
  const std::uint64_t after = atlas.Version();
  EXPECT_GT(after, start);
  atlas.Layout("\xCE\xA9", 1, Align::Left, quads);
  EXPECT_EQ(atlas.Version(), after);
}

TEST_F(GlyphAtlasTest, AtlasGrowsForManyNewGlyphsWithoutMovingOldOnes) {
  GlyphAtlas atlas;
  std::vector<GlyphQuad> before;
  atlas.Layout("8", 1, Align::Left, before);
  const int height = atlas.Height();
  // Copies the rectangle's bytes row by row, using the atlas's width at the time of the call. The
  // copy stays comparable after the atlas has grown, which a span into its pixels might not.
  const auto pixel = [&](const GlyphQuad& q) {
    std::vector<std::uint8_t> cell;
    for (int y = q.atlasY; y < q.atlasY + q.atlasHeight; ++y) {
      const auto row =
          atlas.Pixels().subspan((static_cast<std::size_t>(y) * atlas.Width() + q.atlasX) * 4,
                                 static_cast<std::size_t>(q.atlasWidth) * 4);
      cell.insert(cell.end(), row.begin(), row.end());
    }
    return cell;
  };
  const auto cell = pixel(before[0]);
  // Cyrillic and Greek letters, hundreds of them.
  std::string text;
  // Every code point in this range takes two bytes in UTF-8: U+0391 gives 0xC0 | 0x0E = 0xCE and
  // 0x80 | 0x11 = 0x91.
  for (char32_t c = 0x391; c < 0x4FF; ++c) {
    // Characters that the font lacks would share one box and not help to fill the atlas.
    if (!atlas.HasGlyph(c)) continue;
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  std::vector<GlyphQuad> quads;
  atlas.Layout(text, 1, Align::Left, quads);
  // Growth has to have happened, or the unchanged glyph below would prove nothing.
  EXPECT_GT(atlas.Height(), height);
  std::vector<GlyphQuad> again;
  atlas.Layout("8", 1, Align::Left, again);
  EXPECT_EQ(again[0].atlasY, before[0].atlasY);
  EXPECT_EQ(pixel(again[0]), cell);
}

// Widths, the glyphs that fit and the atlas's growth are as in a drawing atlas, for
// Latin-1, many new glyphs and missing ones, at two base sizes.
TEST_F(GlyphAtlasTest, MeasuringAtlasMeasuresAndPlacesAsADrawingOne) {
  std::string many = "Gem Paint, paint with gems \xC3\xA9\xC3\x9F 0123456789 \xE4\xB8\x80\n";
  // Unlike the growth test, this keeps the characters that the font lacks, so the fallback is
  // compared as well.
  for (char32_t c = 0x391; c < 0x4FF; ++c) {
    many += static_cast<char>(0xC0 | (c >> 6));
    many += static_cast<char>(0x80 | (c & 0x3F));
  }
  for (int base : {48, 200}) {
    GlyphAtlas drawing(GlyphAtlas::FindDefaultFont(), base);
    GlyphAtlas measuring = GlyphAtlas::ForMeasuring(GlyphAtlas::FindDefaultFont(), base);
    EXPECT_TRUE(measuring.Pixels().empty());
    EXPECT_FALSE(drawing.Pixels().empty());
    // Both atlases get the same texts in the same order, since a glyph's place can depend on what
    // was added before it.
    for (std::string_view text : {std::string_view("Gem Paint"), std::string_view(many)}) {
      for (float size : {1.0f, 37.5f}) {
        const Vec2 a = drawing.MeasureText(text, size);
        const Vec2 b = measuring.MeasureText(text, size);
        // Exact equality, not nearness: a measurement must not depend on which kind of atlas made
        // it.
        EXPECT_EQ(a.x, b.x) << base << " " << size;
        EXPECT_EQ(a.y, b.y);
      }
      std::vector<GlyphQuad> drawn, measured;
      drawing.Layout(text, 2, Align::Center, drawn);
      measuring.Layout(text, 2, Align::Center, measured);
      ASSERT_EQ(drawn.size(), measured.size());
      for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].x, measured[i].x);
        EXPECT_EQ(drawn[i].atlasX, measured[i].atlasX);
        EXPECT_EQ(drawn[i].atlasY, measured[i].atlasY);
        EXPECT_EQ(drawn[i].atlasHeight, measured[i].atlasHeight);
      }
    }
    EXPECT_EQ(drawing.Height(), measuring.Height());
    EXPECT_EQ(drawing.Version(), measuring.Version());
  }
}

}  // namespace
}  // namespace gp
