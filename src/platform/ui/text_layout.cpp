/*
 * Lays out text in two passes. LayoutText feeds each run, cut at '\n' and then into tokens, to a
 * LineBuilder, which decides the wraps and records line heights. Only when the lines are complete
 * can it sum their heights, find the top edge for the vertical alignment and walk down, turning
 * pieces into PlacedText. Larger y is higher on the screen, so the first line has the greatest y.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>

namespace gp {

namespace {

struct Piece {
  std::size_t run = 0;
  std::string text;
  bool spaces = false;
};

struct Line {
  std::vector<Piece> pieces;
  float height = 0;
  float width = 0;
  bool wrapped = false;  // started by a wrap, not by '\n' or the text's start
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// Words and runs of spaces, in order.
std::vector<std::string_view> Tokens(std::string_view segment) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < segment.size()) {
    const bool space = IsSpace(segment[i]);
    std::size_t j = i;
    // Takes the longest stretch of one kind, so "a  b" gives "a", "  " and "b". The tokens are
    // views into the segment and copy nothing.
    while (j < segment.size() && IsSpace(segment[j]) == space)
      ++j;
    tokens.push_back(segment.substr(i, j - i));
    i = j;
  }
  return tokens;
}

class LineBuilder {
 public:
  // Keeps references only: runs, settings and measure must outlive the builder. The first line
  // exists from the start, so lines_.back() is valid at once.
  LineBuilder(const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
              const TextMeasure& measure)
      : runs_(runs), settings_(settings), measure_(measure) {
    lines_.emplace_back();
  }

  void Add(std::size_t run, std::string_view token) {
    const float size = runs_[run].style.size;
    const bool spaces = IsSpace(token.front());
    const float width = measure_(token, size);
    Line* line = &lines_.back();
    // A line without words never wraps; otherwise a word wider than the rectangle would leave a
    // wordless line above it. The 1e-3 absorbs rounding in the summed widths.
    const bool hasWords = std::any_of(line->pieces.begin(), line->pieces.end(),
                                      [](const Piece& p) { return !p.spaces; });
    if (settings_.wrap && !spaces && hasWords &&
        line->width + width > settings_.rect.size().x + 1e-3f) {
      DropTrailingSpaces(*line);
      lines_.emplace_back();
      line = &lines_.back();
      line->wrapped = true;
    }
    line->height = std::max(line->height, size);
    if (spaces && line->wrapped && line->pieces.empty()) return;
    line->pieces.push_back({run, std::string(token), spaces});
    line->width += width;
  }

  // Gives the last line the run's size even if the run puts no text there, so the empty line in
  // "a\n\nb" is as high as its run.
  void NoteRun(std::size_t run) {
    lines_.back().height = std::max(lines_.back().height, runs_[run].style.size);
  }

  void BreakLine() { lines_.emplace_back(); }

  std::vector<Line>& lines() { return lines_; }

 private:
  // Spaces left at the end would count in the line's width and shift centred and right-aligned
  // text.
  void DropTrailingSpaces(Line& line) {
    while (!line.pieces.empty() && line.pieces.back().spaces) {
      const Piece& last = line.pieces.back();
      line.width -= measure_(last.text, runs_[last.run].style.size);
      line.pieces.pop_back();
    }
  }

  const std::vector<TextRun>& runs_;
  const TextLayoutSettings& settings_;
  const TextMeasure& measure_;
  std::vector<Line> lines_;
};

// Anchors are numbered row by row: MiddleRight is 5, so its column is 5 % 3 = 2 and its row 5 / 3
// = 1.
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
  return static_cast<int>(a) / 3;
}

}  // namespace

std::vector<PlacedText> LayoutText(const std::vector<TextRun>& runs,
                                   const TextLayoutSettings& settings, const TextMeasure& measure) {
  LineBuilder builder(runs, settings, measure);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    std::string_view text = runs[r].text;
    builder.NoteRun(r);
    for (bool first = true;; first = false) {
      if (!first) {
        builder.BreakLine();
        builder.NoteRun(r);
      }
      const std::size_t newline = text.find('\n');
      for (std::string_view token : Tokens(text.substr(0, newline)))
        builder.Add(r, token);
      if (newline == std::string_view::npos) break;
      // Text ending in '\n' leaves an empty rest here, and the next pass adds a last, empty line
      // for it.
      text.remove_prefix(newline + 1);
    }
  }

  std::vector<Line>& lines = builder.lines();
  float total = 0;
  for (Line& line : lines) {
    if (line.height <= 0) line.height = settings.baseSize;
    total += line.height * settings.lineSpacing;
  }
  const UiRect& rect = settings.rect;
  float top = rect.max.y;
  if (Row(settings.alignment) == 1) top = rect.center().y + total / 2;
  if (Row(settings.alignment) == 2) top = rect.min.y + total;

  std::vector<PlacedText> placed;
  for (const Line& line : lines) {
    const float box = line.height * settings.lineSpacing;
    // Extra spacing is split evenly above and below: height 40 at spacing 1.5 makes a box of 60,
    // with the content 10 above its bottom.
    const float contentBottom = top - box + (box - line.height) / 2;
    top -= box;
    // Pieces of one run next to each other are drawn as one.
    std::vector<PlacedText> merged;
    for (const Piece& piece : line.pieces) {
      if (!merged.empty() && merged.back().style == runs[piece.run].style &&
          &piece != &line.pieces.front() && (&piece - 1)->run == piece.run) {
        merged.back().text += piece.text;
      } else {
        merged.push_back({piece.text, runs[piece.run].style, 0, 0, 0});
      }
    }
    float width = 0;
    for (PlacedText& p : merged) {
      // Alignment uses the width of the joined text, which need not equal the sum of its tokens'
      // widths.
      p.width = measure(p.text, p.style.size);
      width += p.width;
    }
    float x = rect.min.x;
    if (Column(settings.alignment) == 1) x = rect.center().x - width / 2;
    if (Column(settings.alignment) == 2) x = rect.max.x - width;
    for (PlacedText& p : merged) {
      p.left = x;
      p.centerY = contentBottom + p.style.size / 2;
      x += p.width;
      placed.push_back(std::move(p));
    }
  }
  return placed;
}

}  // namespace gp
