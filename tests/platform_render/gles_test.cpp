// The same renderer on an OpenGL ES 3.0 context: the shaders stay within GLSL ES 3.00.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace gp::testing {
namespace {

class RenderGles : public RenderTest {
 protected:
  // Replaces the base fixture's setup, so the ES 3.0 context is open before a test body runs.
  void SetUp() override { Open(kSize, kSize, GlApi::Es30); }
};

TEST_F(RenderGles, DrawsEveryShadingAndText) {
  // The draw items point at these meshes, so they have to outlive the Render call.
  const Mesh quad = Mesh::Quad();
  const Mesh cube = Mesh::Cube();
  const Mesh gem = Mesh::GemRound();
  const std::vector<DrawItem> items{
      DrawItem{&quad, Pose(Vec3(-0.5f, 0.5f, 0), Vec3(0), Vec3(0.5f)), {1, 0, 0, 1}},
      DrawItem{&cube,
               Pose(Vec3(0.5f, 0.5f, 0), Vec3(30, 40, 0), Vec3(0.5f)),
               Color::White(),
               {},
               Shading::Lit},
      DrawItem{
          &gem, Pose(Vec3(-0.5f, -0.5f, 0), Vec3(0), Vec3(0.6f)), {0, 0, 1, 1}, {}, Shading::Gem}};
  const TextItem text{"42", Pose(Vec3(0.5f, -0.5f, 0)), 0.5f, Color::White()};
  const Image image = Render(Camera(1), items, std::span(&text, 1));
  // Rows count down from the top: the quad at (-0.5, 0.5) has its centre at pixel (32, 32).
  EXPECT_EQ(image.At(32, 32), (Pixel{255, 0, 0, 255}));
  EXPECT_GT(image.At(96, 32).Brightness(), 0);
  EXPECT_GT(image.At(32, 96).b, 0);
  // No one pixel is sure to lie on a glyph stroke, so bright pixels are counted over the lower
  // right quarter.
  int bright = 0;
  for (int y = 64; y < 128; ++y) {
    for (int x = 64; x < 128; ++x)
      bright += image.At(x, y).Brightness() > 600;
  }
  EXPECT_GT(bright, 30) << "the label";
}

TEST_F(RenderGles, EveryProgramBuilds) {
  EXPECT_TRUE(Renderer().BuildAllPrograms());
  // An exact count: adding or removing a program means changing it.
  EXPECT_EQ(Renderer().Programs().compiled, 9);
  EXPECT_EQ(Renderer().Programs().failed, 0);
}

}  // namespace
}  // namespace gp::testing
