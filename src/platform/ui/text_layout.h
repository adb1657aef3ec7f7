#pragma once
// Places the styled runs of a label's text in its rectangle: lines broken at '\n'
// and, when wrapping, between words; each line aligned as the label asks.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/rich_text.h"
#include "platform/ui/ui_layout.h"

namespace gp {

enum class TextAnchor : std::int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
constexpr EnumBounds FieldBounds(TextAnchor) {
  return {0, 8};
}
enum class FontStyle : std::int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
constexpr EnumBounds FieldBounds(FontStyle) {
  return {0, 3};
}
enum class HorizontalWrapMode : std::int32_t { Wrap = 0, Overflow = 1 };
constexpr EnumBounds FieldBounds(HorizontalWrapMode) {
  return {0, 1};
}

// Width of one line of plain text in the units of `size`, times size.
using TextMeasure = std::function<float(std::string_view text, float size)>;

struct TextLayoutSettings {
  UiRect rect;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  float baseSize = 40;  // the height of a line that holds no text
};

// One piece of one run on one line.
struct PlacedText {
  std::string text;
  TextStyle style;
  float left = 0;     // x where the piece starts
  float centerY = 0;  // y of the middle of the piece's line box (style.size high)
  float width = 0;
};

// Line boxes are as high as the largest size on the line times lineSpacing; pieces
// of smaller sizes sit on the bottom of their line box. A word wider than the
// rectangle stays whole on its own line. Spaces where a line wraps are dropped.
std::vector<PlacedText> LayoutText(const std::vector<TextRun>& runs,
                                   const TextLayoutSettings& settings, const TextMeasure& measure);

}  // namespace gp
