#pragma once
// The shape of a glTF JSON text, found by one cheap pass over its characters before it is
// parsed: how many values, objects and arrays it holds, how deep they nest, and how long each list
// at the top of the document is ("nodes", "meshes", "buffers", ...). Parsing builds a tree
// of many times the text's size, so a model reader checks these counts against its caps
// first and never parses a text that breaks them.
//
// The pass skips over strings (escapes included), so brackets inside names are not counted.
// It does not check the text's grammar; the parser does that later. Counts are for what a
// well-formed text holds; in a malformed one they are only a bound the parser will not
// exceed.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace gp {

struct GltfJsonShape {
  std::size_t values = 0;      // objects, arrays, strings (names too), numbers, literals
  std::size_t containers = 0;  // objects and arrays
  std::size_t depth = 0;       // the deepest nesting; the outer object is depth 1
  // The length of every list that is a value of the outer object, by its name as written
  // (a name spelled with escapes is kept with them).
  std::map<std::string, std::size_t, std::less<>> lists;

  // The length of a top-level list, or 0 when there is none of that name.
  std::size_t ListLength(std::string_view name) const;
};

GltfJsonShape ScanGltfJson(std::string_view text);

}  // namespace gp
