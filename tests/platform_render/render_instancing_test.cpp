// Many items of one kind draw in one call each.
#include <vector>

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace gp::testing {
namespace {

using RenderInstancing = RenderTest;

TEST_F(RenderInstancing, ThousandCubesDrawInOneCallAndCoverTheirShare) {
  Open(256, 256);
  const Mesh cube = Mesh::Cube();
  // 40 x 25 cubes of side 0.5 on a grid of 1, facing the camera: a quarter of each
  // grid cell is covered.
  std::vector<DrawItem> items;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 40; ++col) {
      const Vec3 at(static_cast<float>(col) - 19.5f, static_cast<float>(row) - 12.0f, 0);
      items.push_back(
          DrawItem{&cube, Pose(at, Vec3(0), Vec3(0.5f)), Color{1, 0.5f, 0, 1}, {}, Shading::Lit});
    }
  }
  const Image image = Render(Camera(20), items);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
  EXPECT_EQ(Renderer().LastStats().instances, 1000);
  // The 40-unit-wide view shows 6.4 pixels per unit: 1000 squares of 3.2 pixels.
  const double expected = 1000 * 3.2 * 3.2;
  const int covered = image.CountNot(ToPixel(Color::Black()));
  EXPECT_NEAR(covered, expected, expected * 0.15);
}

TEST_F(RenderInstancing, DrawCallsFollowMeshTextureAndShadingGroups) {
  const Mesh cube = Mesh::Cube();
  const Mesh quad = Mesh::Quad();
  const Mesh gem = Mesh::GemRound();
  const std::uint8_t pixels[] = {255, 255, 255, 255};
  const TextureRef picture{5, 1, 1, 1, pixels};
  std::vector<DrawItem> items;
  for (int i = 0; i < 300; ++i) {
    const Mat4 at = Pose(Vec3(static_cast<float>(i % 20) * 0.1f - 1, 0, 0), Vec3(0), Vec3(0.05f));
    // Interleaved on purpose: grouping must not depend on the order given.
    items.push_back(DrawItem{&cube, at, Color::White(), {}, Shading::Lit});
    items.push_back(DrawItem{&quad, at, Color::White(), picture, Shading::Unlit});
    items.push_back(DrawItem{&gem, at, Color::White(), {}, Shading::Gem});
    items.push_back(DrawItem{&quad, at, Color::White(), {}, Shading::Unlit});
  }
  Render(Camera(1), items);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 4);
  EXPECT_EQ(Renderer().LastStats().instances, 1200);
}

TEST_F(RenderInstancing, TransparentNeighboursInDrawingOrderShareACall) {
  const Mesh quad = Mesh::Quad();
  std::vector<DrawItem> items;
  for (int i = 0; i < 100; ++i) {
    items.push_back(DrawItem{
        &quad, Pose(Vec3(0, 0, static_cast<float>(i))), {1, 1, 1, 0.1f}, {}, Shading::Unlit, true});
  }
  Render(Camera(1), items);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
}

}  // namespace
}  // namespace gp::testing
