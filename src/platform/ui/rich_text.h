#pragma once
// Rich text of interface labels: <b>, <i>, <size=N> and <color=...> tags split a
// text into runs of one style each.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace gp {

struct TextStyle {
  Color color = Color::Black();
  float size = 40;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text into runs, starting from `base`. Tags nest per kind (a </color> ends
// the innermost <color>); a tag left open runs to the end of the text. A tag that is
// unknown, malformed (<size=big>, <color=#12>) or closes nothing stays in the text as
// written. Neighbouring runs of one style are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

// "#RRGGBB", "#RRGGBBAA" (hexadecimal, either case) or a colour name (red, green,
// blue, black, white, yellow, orange, ... as the usual rich-text names), optionally
// in double quotes. False when the value is none of these.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace gp
