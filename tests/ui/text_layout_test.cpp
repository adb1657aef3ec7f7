/*
 * Lays out styled runs in a 100 x 100 rectangle with LayoutText and checks the text, left edge,
 * vertical centre and width of each placed piece. Widths come from the stand-alone measure
 * kMeasure and not from a font, so the expected positions can be worked out by hand. Coordinates
 * grow upwards, which puts the first line near y = 100.
 */
#include <gtest/gtest.h>

#include "platform/ui/text_layout.h"

namespace gp::testing {
namespace {

// Every character is half the line height wide.
const TextMeasure kMeasure = [](std::string_view text, float size) {
  return static_cast<float>(text.size()) * size * 0.5f;
};

TextLayoutSettings Settings(TextAnchor alignment, bool wrap = true) {
  TextLayoutSettings s;
  s.rect = {{0, 0}, {100, 100}};
  s.alignment = alignment;
  s.wrap = wrap;
  s.baseSize = 10;
  return s;
}

std::vector<TextRun> Plain(const std::string& text, float size = 10) {
  return {{text, TextStyle{Color::Black(), size, false, false}}};
}

struct AlignCase {
  TextAnchor alignment;
  float left;
  float centerY;
};

TEST(TextLayoutTest, AlignsALineInTheRectangle) {
  // "abcd" is 4 * 10 * 0.5 = 20 wide, so it starts at 0, (100 - 20) / 2 = 40 or 100 - 20 = 80. The
  // line is 10 high, which puts its centre at 95, 50 or 5.
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0, 95},     {TextAnchor::UpperCenter, 40, 95},
      {TextAnchor::UpperRight, 80, 95},   {TextAnchor::MiddleLeft, 0, 50},
      {TextAnchor::MiddleCenter, 40, 50}, {TextAnchor::LowerRight, 80, 5},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    const auto placed = LayoutText(Plain("abcd"), Settings(c.alignment), kMeasure);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FLOAT_EQ(placed[0].left, c.left);
    EXPECT_FLOAT_EQ(placed[0].centerY, c.centerY);
    EXPECT_FLOAT_EQ(placed[0].width, 20);
  }
}

TEST(TextLayoutTest, BreaksAtNewlinesAndWrapsBetweenWords) {
  auto placed = LayoutText(Plain("ab\ncd"), Settings(TextAnchor::UpperLeft), kMeasure);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].text, "ab");
  EXPECT_EQ(placed[1].text, "cd");
  EXPECT_FLOAT_EQ(placed[1].centerY, 85);

  // 100 wide holds 20 characters of size 10.
  placed = LayoutText(Plain("aaaaaaaaaa bbbbbbbbbb cc"), Settings(TextAnchor::UpperLeft), kMeasure);
  // The first two words with their space are 21 characters, 105 wide, and do not fit. The second
  // and third are 13 characters, 65 wide, and share a line.
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].text, "aaaaaaaaaa");  // the space where it wraps is dropped
  EXPECT_EQ(placed[1].text, "bbbbbbbbbb cc");
  placed = LayoutText(Plain("aaaaaaaaaa bbbbbbbbbb cc"), Settings(TextAnchor::UpperLeft, false),
                      kMeasure);
  ASSERT_EQ(placed.size(), 1u);
  // A word wider than the rectangle stays whole.
  placed = LayoutText(Plain(std::string(30, 'x')), Settings(TextAnchor::UpperLeft), kMeasure);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0].width, 150);
}

TEST(TextLayoutTest, RunsSitSideBySideOnTheBottomOfTheirLine) {
  const std::vector<TextRun> runs{{"ab", {Color::Black(), 10, false, false}},
                                  {"CD", {Color{1, 0, 0, 1}, 20, true, false}}};
  const auto placed = LayoutText(runs, Settings(TextAnchor::UpperLeft), kMeasure);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(placed[0].left, 0);
  EXPECT_FLOAT_EQ(placed[1].left, 10);
  // The line spans 100 down to 80. The large run fills it with its centre at 90; the small one
  // spans 80 to 90, centre 85.
  EXPECT_FLOAT_EQ(placed[1].centerY, 90);  // the line is 20 high
  EXPECT_FLOAT_EQ(placed[0].centerY, 85);  // the small run sits on the line's bottom
  EXPECT_TRUE(placed[1].style.bold);
}

TEST(TextLayoutTest, EmptyLinesKeepTheirHeight) {
  auto settings = Settings(TextAnchor::UpperLeft);
  settings.lineSpacing = 2;
  const auto placed = LayoutText(Plain("a\n\nb"), settings, kMeasure);
  // The empty line places no piece but still takes its room. With a spacing of 2 each line is 20
  // high, so the centres are 90, 70 (empty) and 50.
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(placed[0].centerY, 90);
  EXPECT_FLOAT_EQ(placed[1].centerY, 50);
}

}  // namespace
}  // namespace gp::testing
