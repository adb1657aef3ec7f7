/*
 * Checks the scan that counts a JSON text's values, containers, depth and top-level list lengths.
 * A table pairs each text with its expected counts, including empty, cut-off and unbalanced texts,
 * and a separate test covers a repeated key.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gltf_json_shape.h"

namespace gp::testing {
namespace {

struct ShapeCase {
  const char* name;
  const char* text;
  // Keys count as values too. In the "Lists" case the outer object, two keys, two lists, two inner
  // objects, "name" and "x" make 9; five of them are containers, and object, list, object gives
  // depth 3.
  std::size_t values, containers, depth, nodes;
};

class GltfJsonShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(GltfJsonShapes, CountWhatTheTextHolds) {
  const ShapeCase& c = GetParam();
  const GltfJsonShape shape = ScanGltfJson(c.text);
  EXPECT_EQ(shape.values, c.values);
  EXPECT_EQ(shape.containers, c.containers);
  EXPECT_EQ(shape.depth, c.depth);
  EXPECT_EQ(shape.ListLength("nodes"), c.nodes);
}

// The case name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, GltfJsonShapes,
    ::testing::Values(
        ShapeCase{"Empty", "", 0, 0, 0, 0}, ShapeCase{"EmptyObject", " { } ", 1, 1, 1, 0},
        ShapeCase{"Lists", R"({"nodes":[{},{"name":"x"}],"meshes":[]})", 9, 5, 3, 2},
        // Brackets, commas and quotes inside strings are text.
        ShapeCase{"BracketsInStrings", R"({"a":"[{,\"]}","nodes":[1,2,3]})", 8, 2, 2, 3},
        ShapeCase{"EscapedBackslashEndsTheString", R"({"a":"\\","nodes":[[1,[2]],"x",true]})", 11,
                  4, 4, 3},
        ShapeCase{"NumbersAreOneValueEach", R"({"nodes":[-1.5e+3, 0 ,null]})", 6, 2, 2, 3},
        // Lists inside lists are not top-level lists.
        ShapeCase{"NestedNodesAreNotCounted", R"({"scenes":[{"nodes":[0,1]}]})", 8, 4, 4, 0},
        // Cut-off text is counted as far as it goes.
        ShapeCase{"CutOffString", R"({"nodes":["abc)", 4, 2, 2, 1},
        ShapeCase{"CutOffEscape", "{\"nodes\":[\"\\", 4, 2, 2, 1},
        ShapeCase{"UnbalancedClose", "]]{\"nodes\":[{}]}", 4, 3, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GltfJsonShapeTest, AListNamedTwiceCountsBoth) {
  const GltfJsonShape shape = ScanGltfJson(R"({"nodes":[{}],"meshes":[{},{}],"nodes":[{},{}]})");
  // One item from the first list and two from the second.
  EXPECT_EQ(shape.ListLength("nodes"), 3u);
  EXPECT_EQ(shape.ListLength("meshes"), 2u);
  EXPECT_EQ(shape.ListLength("images"), 0u);
}

}  // namespace
}  // namespace gp::testing
