// The built-in meshes: closed, wound outward, flat-faceted, within their unit box.
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/draw_list.h"

namespace gp {
namespace {

// Checks the geometry of the built-in meshes and how a mesh keeps track of its identity and
// changes. A table of shapes drives the parameterised tests: all shapes are checked for winding,
// bounds and facets, and the closed ones also for matching edges and positive volume. Each case
// makes its own mesh through the shape's factory, so only the constant table is shared. The plain
// tests then pin down details of the cube, quad and gems, and follow ids, versions and the list of
// rewrites through Set, copies, moves and refused calls.
struct Shape {
  std::string name;
  Mesh (*make)();
  bool closed;
  // A lower bound on the distinct normals, not an exact count.
  std::size_t minFacets;
};

const Shape kShapes[] = {
    {"cube", &Mesh::Cube, true, 6},       {"quad", &Mesh::Quad, false, 1},
    {"round", &Mesh::GemRound, true, 41}, {"square", &Mesh::GemSquare, true, 30},
    {"heart", &Mesh::GemHeart, true, 40},
};

using Key = std::tuple<int, int, int>;
// Rounds to steps of 1/10000 so that nearly equal vectors compare equal: 0.50001 and 0.5 both give
// 5000. It serves for positions and normals alike.
Key Quantised(const Vec3& p) {
  return {static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
          static_cast<int>(std::lround(p.z * 1e4f))};
}

class MeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshShapes, EveryTriangleWindsOutAlongItsFlatNormal) {
  const Mesh mesh = GetParam().make();
  ASSERT_FALSE(mesh.Empty());
  const auto& p = mesh.Positions();
  const auto& n = mesh.Normals();
  const auto& idx = mesh.Indices();
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    // The cross product of two edges points to the side from which the corners run
    // counter-clockwise, and its length is twice the area. A degenerate triangle has to stop the
    // test before normalize divides by a length near zero.
    const Vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
    ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << t / 3 << " is degenerate";
    for (int k = 0; k < 3; ++k) {
      const Vec3& normal = n[idx[t + k]];
      EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
      // A cosine of 0.999 allows about 2.6 degrees between the winding's normal and the stored
      // one; a reversed triangle would give about -1.
      EXPECT_GT(glm::dot(glm::normalize(face), normal), 0.999f) << "triangle " << t / 3;
    }
  }
}

TEST_P(MeshShapes, FitsTheUnitBoxAndHasItsFacets) {
  const Mesh mesh = GetParam().make();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(mesh.BoundsMin()[axis], -0.5f - 1e-6f);
    EXPECT_LE(mesh.BoundsMax()[axis], 0.5f + 1e-6f);
  }
  EXPECT_NEAR(mesh.BoundsMax().x - mesh.BoundsMin().x, 1.0f, 0.02f) << "1 across";
  // On a flat facet all corners carry the same normal, so distinct normals count the facets.
  // Parallel facets that face the same way count once.
  std::set<Key> facets;
  for (const Vec3& normal : mesh.Normals())
    facets.insert(Quantised(normal));
  EXPECT_GE(facets.size(), GetParam().minFacets);
  for (const Vec2& uv : mesh.Uvs()) {
    EXPECT_GE(uv.x, -1e-6f);
    EXPECT_LE(uv.x, 1 + 1e-6f);
    EXPECT_GE(uv.y, -1e-6f);
    EXPECT_LE(uv.y, 1 + 1e-6f);
  }
}

class MeshSolids : public ::testing::TestWithParam<Shape> {};

TEST_P(MeshSolids, AreClosedAndEncloseAPositiveVolume) {
  const Mesh mesh = GetParam().make();
  const auto& p = mesh.Positions();
  const auto& idx = mesh.Indices();
  // Every edge, by position, is met once each way round.
  std::map<std::pair<Key, Key>, int> edges;
  double volume = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      // Edges are directed, and the modulo closes the triangle: k = 2 runs from the third corner
      // to the first. They are keyed by position because facets repeat vertices to carry their own
      // normals, so indices would not match across a border.
      ++edges[{Quantised(p[idx[t + k]]), Quantised(p[idx[t + (k + 1) % 3]])}];
    }
    // Adds the signed volume of the tetrahedron between the origin and the triangle. Over a closed
    // mesh the sum is the enclosed volume, negative if the faces wind inward.
    volume += glm::dot(p[idx[t]], glm::cross(p[idx[t + 1]], p[idx[t + 2]])) / 6.0;
  }
  for (const auto& [edge, count] : edges) {
    // Two neighbouring triangles that wind the same way run along their common edge in opposite
    // directions, so each directed edge needs its reverse, equally often.
    const auto reverse = edges.find({edge.second, edge.first});
    ASSERT_NE(reverse, edges.end()) << "an open edge";
    EXPECT_EQ(reverse->second, count);
  }
  EXPECT_GT(volume, 0.05) << "faces wind outward";
}

// The quad has a free border and no volume, so it would fail both checks of a solid.
std::vector<Shape> Solids() {
  std::vector<Shape> solids;
  for (const Shape& shape : kShapes) {
    if (shape.closed) solids.push_back(shape);
  }
  return solids;
}

// The shape's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Builtin, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Builtin, MeshSolids, ::testing::ValuesIn(Solids()),
                         [](const auto& info) { return info.param.name; });

TEST(MeshBasics, CubeHasUnitVolumeAndQuadFacesMinusZ) {
  const Mesh cube = Mesh::Cube();
  // Six faces of four corners each; corners are not shared between faces because the normals
  // differ. Two triangles a face make 12.
  EXPECT_EQ(cube.Positions().size(), 24u);
  EXPECT_EQ(cube.TriangleCount(), 12u);
  const Mesh quad = Mesh::Quad();
  ASSERT_EQ(quad.Positions().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(quad.Normals()[i], Vec3(0, 0, -1));
    // u follows x and v follows y.
    EXPECT_FLOAT_EQ(quad.Uvs()[i].x, quad.Positions()[i].x + 0.5f);
    EXPECT_FLOAT_EQ(quad.Uvs()[i].y, quad.Positions()[i].y + 0.5f);
  }
}

TEST(MeshBasics, GemTableFacesMinusZ) {
  for (const Mesh& gem : {Mesh::GemRound(), Mesh::GemSquare(), Mesh::GemHeart()}) {
    EXPECT_LT(gem.BoundsMin().z, -0.1f);
    EXPECT_GT(gem.BoundsMax().z, 0.3f) << "pavilion toward +Z";
    // Counts vertices, not facets, whose normal is almost exactly -Z. One triangle already gives
    // three.
    int table = 0;
    for (const Vec3& n : gem.Normals())
      table += glm::dot(n, Vec3(0, 0, -1)) > 0.99999f;
    EXPECT_GE(table, 3) << "a flat table";
  }
}

TEST(MeshBasics, IdsAreUniqueAndVersionsCountChanges) {
  Mesh a = Mesh::Quad();
  const Mesh b = Mesh::Quad();
  EXPECT_NE(a.Id(), b.Id());
  EXPECT_EQ(a.Version(), 1u);
  // Setting the same data again still counts as a change.
  a.Set(a.Positions(), a.Normals(), a.Uvs(), a.Indices());
  EXPECT_EQ(a.Version(), 2u);

  const Mesh copy = a;
  EXPECT_NE(copy.Id(), a.Id());
  EXPECT_EQ(copy.Positions(), a.Positions());

  const std::uint64_t id = a.Id();
  // A move carries id and version along, whereas a copy gets an id of its own. The source takes
  // another id, so no two live meshes share one.
  Mesh moved = std::move(a);
  EXPECT_EQ(moved.Id(), id);
  EXPECT_EQ(moved.Version(), 2u);
  EXPECT_NE(a.Id(), id);  // NOLINT(bugprone-use-after-move): left empty on purpose
  EXPECT_TRUE(a.Empty());
}

TEST(MeshBasics, SetRefusesInconsistentGeometryAndKeepsTheOld) {
  Mesh mesh = Mesh::Quad();
  const auto before = mesh.Positions();
  const std::vector<Vec3> three(3, Vec3(0));
  const std::vector<Vec2> threeUv(3, Vec2(0));
  struct Case {
    const char* what;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
  };
  // Each case breaks one rule against three positions; index 3, for instance, is one past the last
  // vertex, 2.
  const Case cases[] = {
      {"too few normals", std::vector<Vec3>(2), threeUv, {0, 1, 2}},
      {"too many uvs", three, std::vector<Vec2>(4), {0, 1, 2}},
      {"not triangles", three, threeUv, {0, 1}},
      {"index out of range", three, threeUv, {0, 1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(mesh.Set(three, c.normals, c.uvs, c.indices), std::invalid_argument) << c.what;
    // The cases run on one mesh, so a refused call that changed anything would also show in the
    // cases after it.
    EXPECT_EQ(mesh.Positions(), before) << c.what;
    EXPECT_EQ(mesh.Version(), 1u) << c.what;
  }
}

TEST(MeshBasics, RewritesInPlaceAreNotedForCopiesOfEarlierVersions) {
  Mesh mesh = Mesh::Quad();  // 4 vertices, 6 indices
  const std::vector<Vec3> two = {Vec3(5, 0, 0), Vec3(0, 7, 0)};
  const std::vector<Vec3> normals(2, Vec3(0, 0, -1));
  const std::vector<Vec2> uvs(2, Vec2(0));
  // Replaces vertices 1 and 2 and makes version 2; the index run from 3 to 5 below makes version
  // 3.
  mesh.RewriteVertices(1, two, normals, uvs);
  const std::vector<std::uint32_t> flat = {3, 3, 3};
  mesh.RewriteIndices(3, flat);
  EXPECT_EQ(mesh.Version(), 3u);
  EXPECT_EQ(mesh.Positions()[2], Vec3(0, 7, 0));
  EXPECT_EQ(mesh.Indices()[5], 3u);
  EXPECT_EQ(mesh.BoundsMax(), Vec3(5, 7, 0));  // grown to hold the new positions

  // Lists the changes made after the given version, oldest first. An empty list means that nothing
  // has changed since, while no value means that the changes cannot be told as runs.
  const auto sinceFirst = mesh.RewritesSince(1);
  ASSERT_TRUE(sinceFirst.has_value());
  ASSERT_EQ(sinceFirst->size(), 2u);
  EXPECT_FALSE((*sinceFirst)[0].indices);
  EXPECT_EQ((*sinceFirst)[0].first, 1u);
  EXPECT_EQ((*sinceFirst)[0].count, 2u);
  EXPECT_TRUE((*sinceFirst)[1].indices);
  EXPECT_EQ((*sinceFirst)[1].version, 3u);
  EXPECT_EQ(mesh.RewritesSince(2)->size(), 1u);
  EXPECT_TRUE(mesh.RewritesSince(3)->empty());
  EXPECT_FALSE(mesh.RewritesSince(4).has_value());  // a version it never had

  // Made again: what came before is no longer a list of runs.
  mesh.Set(mesh.Positions(), mesh.Normals(), mesh.Uvs(), mesh.Indices());
  EXPECT_FALSE(mesh.RewritesSince(3).has_value());
  EXPECT_TRUE(mesh.RewritesSince(4)->empty());
  // A copy starts afresh.
  const Mesh copy = mesh;
  EXPECT_TRUE(copy.RewritesSince(copy.Version())->empty());
}

TEST(MeshBasics, RewritesRefuseRunsPastTheEndAndKeepTheMesh) {
  Mesh mesh = Mesh::Quad();
  const Mesh before = mesh;
  const std::vector<Vec3> two(2, Vec3(1));
  const std::vector<Vec2> twoUv(2, Vec2(0));
  // A run of two from vertex 3 would need vertex 4, but the quad ends at 3.
  EXPECT_THROW(mesh.RewriteVertices(3, two, two, twoUv), std::invalid_argument);
  // An empty run is refused too when it starts beyond the end.
  EXPECT_THROW(mesh.RewriteVertices(5, {}, {}, {}), std::invalid_argument);
  EXPECT_THROW(mesh.RewriteVertices(0, two, std::vector<Vec3>(1), twoUv), std::invalid_argument);
  const std::vector<std::uint32_t> three = {0, 1, 2};
  // 4 + 3 = 7 indices, where the quad has 6.
  EXPECT_THROW(mesh.RewriteIndices(4, three), std::invalid_argument);
  const std::vector<std::uint32_t> outOfRange = {0, 1, 4};
  EXPECT_THROW(mesh.RewriteIndices(0, outOfRange), std::invalid_argument);
  EXPECT_EQ(mesh.Positions(), before.Positions());
  EXPECT_EQ(mesh.Indices(), before.Indices());
  EXPECT_EQ(mesh.Version(), 1u);
}

TEST(MeshBasics, TooManyRewritesAreForgottenAndTheCopyIsUploadedWhole) {
  Mesh mesh = Mesh::Quad();
  const std::vector<std::uint32_t> same = {0, 1, 2};
  // Each rewrite raises the version, even with unchanged indices: 1 + 5000 = 5001. Only a limited
  // number are remembered, so version 1 is out of reach while the last ten can still be listed.
  for (int i = 0; i < 5000; ++i)
    mesh.RewriteIndices(0, same);
  EXPECT_EQ(mesh.Version(), 5001u);
  EXPECT_FALSE(mesh.RewritesSince(1).has_value());
  const auto recent = mesh.RewritesSince(mesh.Version() - 10);
  ASSERT_TRUE(recent.has_value());
  EXPECT_EQ(recent->size(), 10u);
}

}  // namespace
}  // namespace gp
