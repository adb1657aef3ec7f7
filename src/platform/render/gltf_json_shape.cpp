#include "platform/render/gltf_json_shape.h"

#include <algorithm>

namespace gp {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the text once. Depth 1 is inside the outer object; a list opened there is counted
// while the walk is at depth 2, one element for each value that starts after its opening
// bracket or a comma.
class ShapeScan {
 public:
  explicit ShapeScan(std::string_view text) : text_(text) {}

  GltfJsonShape Run() {
    for (pos_ = 0; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '"') {
        String();
      } else if (c == '{' || c == '[') {
        Open(c);
      } else if (c == '}' || c == ']') {
        Close();
      } else if (c == ',' || c == ':') {
        if (c == ',' && InList()) expecting_ = true;
      } else if (!Blank(c)) {
        Scalar();
      }
      if (!Blank(c)) previous_ = c;
    }
    return std::move(shape_);
  }

 private:
  bool InList() const { return list_ != nullptr && depth_ == 2; }

  void ElementStarts() {
    if (InList() && expecting_) {
      ++*list_;
      expecting_ = false;
    }
  }

  // A number or literal starts where a value may: at the text's start, after an opening
  // bracket, a comma or a colon. Its other characters follow a character of its own.
  void Scalar() {
    if (previous_ != 0 && previous_ != '[' && previous_ != ',' && previous_ != ':') return;
    ++shape_.values;
    ElementStarts();
  }

  // Skips to the closing quote; a backslash always takes the character after it along.
  void String() {
    ++shape_.values;
    ElementStarts();
    const std::size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"')
      pos_ += text_[pos_] == '\\' ? 2 : 1;
    pos_ = std::min(pos_, text_.size());
    if (depth_ == 1) lastName_.assign(text_.substr(start, pos_ - start));
  }

  void Open(char c) {
    ElementStarts();
    ++shape_.values;
    ++shape_.containers;
    ++depth_;
    shape_.depth = std::max(shape_.depth, depth_);
    if (depth_ == 2 && c == '[') {
      list_ = &shape_.lists[lastName_];
      expecting_ = true;
    }
  }

  void Close() {
    if (depth_ == 0) return;
    --depth_;
    if (depth_ == 1) list_ = nullptr;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  char previous_ = 0;            // the last character outside strings that is not blank
  std::string lastName_;         // the last string met directly inside the outer object
  std::size_t* list_ = nullptr;  // the length of the top-level list being walked
  bool expecting_ = false;       // the next value starts an element of that list
  GltfJsonShape shape_;
};

}  // namespace

std::size_t GltfJsonShape::ListLength(std::string_view name) const {
  auto it = lists.find(name);
  return it == lists.end() ? 0 : it->second;
}

GltfJsonShape ScanGltfJson(std::string_view text) {
  return ShapeScan(text).Run();
}

}  // namespace gp
