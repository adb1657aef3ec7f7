/*
 * Feeds tagged strings to ParseRichText and colour strings to ParseRichTextColor, and compares the
 * results exactly. The first test is a table that pairs each string with the runs expected from
 * it, starting from the style kBase. A tag that is honoured changes the style of the text after it
 * and vanishes from the output; one that is not stays in the text as literal characters.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"

namespace gp::testing {
namespace {

const TextStyle kBase{Color::Black(), 40, false, false};
const Color kRed{1, 0, 0, 1};
// Runs are compared with ==, so the alpha is written as a byte over 255: hex 80 is 128, giving 128
// / 255 (about 0.502) and not 0.5.
const Color kHalfGreen{0, 1, 0, 128 / 255.0f};

TextStyle With(Color c, float size, bool bold, bool italic) {
  return {c, size, bold, italic};
}

struct RichCase {
  std::string text;
  std::vector<TextRun> runs;
};

TEST(RichTextTest, TagsSplitTextIntoStyledRuns) {
  const Color black = Color::Black();
  const RichCase cases[] = {
      {"plain", {{"plain", kBase}}},
      {"", {}},
      {"<b>bold</b> tail", {{"bold", With(black, 40, true, false)}, {" tail", kBase}}},
      {"a<i>b</i>", {{"a", kBase}, {"b", With(black, 40, false, true)}}},
      {"<color=#FF0000>red</color>", {{"red", With(kRed, 40, false, false)}}},
      {"<color=#00ff0080>g</color>", {{"g", With(kHalfGreen, 40, false, false)}}},
      {"<color=red>r</color>", {{"r", With(kRed, 40, false, false)}}},
      {"<color=\"red\">r</color>", {{"r", With(kRed, 40, false, false)}}},
      {"<size=60>big</size>", {{"big", With(black, 60, false, false)}}},
      {"<b><size=20>x</size>y</b>",
       {{"x", With(black, 20, true, false)}, {"y", With(black, 40, true, false)}}},
      {"<color=red>a<color=#0000FF>b</color>c</color>",
       {{"a", With(kRed, 40, false, false)},
        {"b", With({0, 0, 1, 1}, 40, false, false)},
        {"c", With(kRed, 40, false, false)}}},
      // Left open: runs to the end.
      {"<b>open", {{"open", With(black, 40, true, false)}}},
      // Closing nothing, unknown, malformed: shown as written.
      {"a</b>b", {{"a</b>b", kBase}}},
      {"<u>x</u>", {{"<u>x</u>", kBase}}},
      {"<size=big>x", {{"<size=big>x", kBase}}},
      {"<size=-3>x", {{"<size=-3>x", kBase}}},
      {"<color=#12>x", {{"<color=#12>x", kBase}}},
      {"<color=nocolor>x", {{"<color=nocolor>x", kBase}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
      {"a <b", {{"a <b", kBase}}},
      {"<<b>x</b>", {{"<", kBase}, {"x", With(black, 40, true, false)}}},
      // Tags around nothing leave no empty runs; same styles merge.
      {"<b></b>a<i></i>b", {{"ab", kBase}}},
      {"<b>a</b><b>b</b>", {{"ab", With(black, 40, true, false)}}},
  };
  for (const RichCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing whole vectors also checks the number of runs, so a leftover empty run or two
    // unmerged neighbours fail a case even when the text reads the same.
    EXPECT_EQ(ParseRichText(c.text, kBase), c.runs);
  }
}

TEST(RichTextTest, ColourValues) {
  Color c;
  EXPECT_TRUE(ParseRichTextColor("#FFA500", c));
  EXPECT_EQ(c, (Color{1, 165 / 255.0f, 0, 1}));
  EXPECT_TRUE(ParseRichTextColor("orange", c));
  EXPECT_EQ(c, (Color{1, 165 / 255.0f, 0, 1}));
  EXPECT_TRUE(ParseRichTextColor("#ffffff00", c));
  EXPECT_EQ(c, (Color{1, 1, 1, 0}));
  // Names are matched by case: "Red" is refused while "red" parses above. Hex digits are accepted
  // in either case.
  for (const char* bad : {"", "#", "#GGGGGG", "#1234567", "Red", "#12345"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseRichTextColor(bad, c));
  }
}

}  // namespace
}  // namespace gp::testing
