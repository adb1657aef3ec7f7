/*
 * Splits marked-up text into runs of uniform style. The parser scans for angle brackets, has the
 * text between them read as a tag, and keeps open tags on stacks that, laid over the base style,
 * give the style of the next piece. Whatever is not a valid tag stays in the output as written, so
 * bad markup never loses text or raises an error.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace gp {

namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgba;
};

// The colour names rich text understands, with their usual values.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

Color FromRgba(std::uint32_t rgba) {
  // Red sits in the top byte and alpha in the lowest: 0xff0000ff becomes (1, 0, 0, 1).
  auto byte = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xffu) / 255.0f; };
  return {byte(24), byte(16), byte(8), byte(0)};
}

std::string_view Unquote(std::string_view value) {
  // The length test keeps a single quote mark from counting as both the opening and the closing
  // one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<float> ParseSize(std::string_view value) {
  value = Unquote(value);
  float size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The whole value must be a number: "24" passes, "24px" does not.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  // from_chars also accepts "inf" and "nan", which are no usable sizes.
  if (!std::isfinite(size) || size <= 0) return std::nullopt;
  return size;
}

enum class TagKind { Bold, Italic, Size, Color };

// The size and colour are filled in only for opening tags of the matching kind.
struct Tag {
  TagKind kind;
  bool closing = false;
  float size = 0;
  Color color;
};

// Reads the tag in `body` (the text between '<' and '>'); nullopt when it is not one.
std::optional<Tag> ReadTag(std::string_view body) {
  Tag tag{};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  std::string_view name = body;
  std::string_view value;
  const std::size_t equals = body.find('=');
  if (equals != std::string_view::npos) {
    name = body.substr(0, equals);
    value = body.substr(equals + 1);
  }
  // A closing tag carries no value, so "/size=3" is ordinary text.
  if (tag.closing && equals != std::string_view::npos) return std::nullopt;
  if (name == "b" || name == "i") {
    if (equals != std::string_view::npos) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
    return tag;
  }
  if (name == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing) return tag;
    const auto size = ParseSize(value);
    // This also rejects an opening size tag without a value, since an empty string does not parse.
    if (!size) return std::nullopt;
    tag.size = *size;
    return tag;
  }
  if (name == "color") {
    tag.kind = TagKind::Color;
    if (tag.closing) return tag;
    if (!ParseRichTextColor(value, tag.color)) return std::nullopt;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

// Accepts a name or '#' with 6 or 8 hex digits, quoted or not. Names must match the table exactly,
// in lower case. On failure `out` is left untouched.
bool ParseRichTextColor(std::string_view value, Color& out) {
  value = Unquote(value);
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::uint32_t bits = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (error != std::errc() || end != hex.data() + hex.size()) return false;
    // Six digits carry no alpha, so an opaque byte is appended: ff8000 becomes ff8000ff.
    out = FromRgba(hex.size() == 6 ? (bits << 8) | 0xffu : bits);
    return true;
  }
  for (const NamedColor& named : kNamedColors) {
    if (named.name == value) {
      out = FromRgba(named.rgba);
      return true;
    }
  }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  // One stack of open tags per kind; the style in force combines their tops.
  std::vector<bool> bold, italic;
  std::vector<float> sizes;
  std::vector<Color> colors;
  auto current = [&] {
    TextStyle s = base;
    // Tags can only add bold or italic; a base style that is already bold stays so after a closing
    // tag.
    if (!bold.empty()) s.bold = true;
    if (!italic.empty()) s.italic = true;
    if (!sizes.empty()) s.size = sizes.back();
    if (!colors.empty()) s.color = colors.back();
    return s;
  };
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    const TextStyle style = current();
    // Pieces of equal style are joined, so a stray '<' or an empty pair of tags does not split a
    // run.
    if (!runs.empty() && runs.back().style == style) {
      runs.back().text.append(piece);
    } else {
      runs.push_back({std::string(piece), style});
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      append(text.substr(i));
      break;
    }
    append(text.substr(i, open - i));
    const std::size_t close = text.find('>', open + 1);
    const std::size_t nextOpen = text.find('<', open + 1);
    // Another '<' before the next '>' means this one starts no tag. Only that character is emitted
    // and the scan resumes right behind it, so a real tag that follows is still found.
    if (close == std::string_view::npos ||
        (nextOpen != std::string_view::npos && nextOpen < close)) {
      append(text.substr(open, 1));  // a lone '<'
      i = open + 1;
      continue;
    }
    const std::optional<Tag> tag = ReadTag(text.substr(open + 1, close - open - 1));
    // Cleared below when a closing tag finds its stack empty; the tag then goes out as text, just
    // like an unknown one.
    bool taken = tag.has_value();
    if (tag) {
      auto openOrClose = [&](auto& stack, auto value) {
        if (!tag->closing) {
          stack.push_back(value);
        } else if (stack.empty()) {
          taken = false;  // closes nothing: shown as written
        } else {
          stack.pop_back();
        }
      };
      switch (tag->kind) {
        case TagKind::Bold:
          openOrClose(bold, true);
          break;
        case TagKind::Italic:
          openOrClose(italic, true);
          break;
        case TagKind::Size:
          openOrClose(sizes, tag->size);
          break;
        case TagKind::Color:
          openOrClose(colors, tag->color);
          break;
      }
    }
    if (!taken) append(text.substr(open, close - open + 1));
    // Resuming behind the '>' means a tag's text is never scanned twice, and `i` grows on every
    // pass, so the loop ends.
    i = close + 1;
  }
  return runs;
}

}  // namespace gp
