// A tint shared by every instance of a draw is read from a uniform where that gives
// the same bytes (views that keep w at 1), and from each instance everywhere else; a
// single instance that is only moved is drawn from uniforms alone.
#include <vector>

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace gp::testing {
namespace {

using RenderTint = RenderTest;

// A row of items of one kind and tint (or one item, only moved), and the same with one
// more item of another tint far out of view (which makes the tints differ within the
// draw).
struct Rows {
  std::vector<DrawItem> shared;
  std::vector<DrawItem> mixed;
};

Rows MakeRows(const Mesh& mesh, Shading shading, bool transparent, const TextureRef& texture,
              bool oneMoved = false) {
  Rows rows;
  const Color tint{0.9f, 0.55f, 0.3f, transparent ? 0.6f : 1.0f};
  for (int i = 0; i < (oneMoved ? 1 : 5); ++i) {
    const Vec3 at(static_cast<float>(i) * 0.4f - 0.8f, 0.1f * static_cast<float>(i % 2), 0);
    const Mat4 model = oneMoved ? Pose(Vec3(0.13f, -0.21f, 0.5f), Vec3(0), Vec3(1))
                                : Pose(at, Vec3(20, 35, 10), Vec3(0.3f));
    rows.shared.push_back(DrawItem{&mesh, model, tint, texture, shading, transparent});
  }
  rows.mixed = rows.shared;
  DrawItem away = rows.shared.front();
  away.model = Pose(Vec3(500, 500, 0), Vec3(0), Vec3(0.3f));
  away.tint = Color{0.2f, 0.8f, 0.4f, tint.a};
  rows.mixed.push_back(away);
  return rows;
}

TEST_F(RenderTint, SharedTintDrawsTheSameBytesAsPerInstanceTints) {
  const Mesh quad = Mesh::Quad();
  const Mesh cube = Mesh::Cube();
  const Mesh gem = Mesh::GemSquare();
  // A 2 x 2 picture with uneven alpha, so blending and texture filtering both show.
  const std::uint8_t pixels[] = {255, 200, 90, 255, 30,  140, 250, 120,
                                 120, 255, 60, 200, 250, 250, 250, 40};
  const TextureRef picture{41, 1, 2, 2, pixels};
  struct Case {
    const char* name;
    const Mesh* mesh;
    Shading shading;
    bool transparent;
    TextureRef texture;
    bool oneMoved;
  };
  const Case cases[] = {
      {"unlit quads", &quad, Shading::Unlit, false, {}, false},
      {"textured see-through quads", &quad, Shading::Unlit, true, picture, false},
      {"lit cubes", &cube, Shading::Lit, false, {}, false},
      {"textured see-through cubes", &cube, Shading::Lit, true, picture, false},
      {"gems", &gem, Shading::Gem, false, {}, false},
      {"one moved textured see-through quad", &quad, Shading::Unlit, true, picture, true},
      {"one moved lit cube", &cube, Shading::Lit, false, {}, true},
      {"one moved gem", &gem, Shading::Gem, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows rows = MakeRows(*c.mesh, c.shading, c.transparent, c.texture, c.oneMoved);
    const CameraView camera = Camera(2.5f, Color{0.1f, 0.2f, 0.3f, 1});
    const Image shared = Render(camera, rows.shared);
    EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
    EXPECT_EQ(Renderer().LastStats().uniformTintDraws, 1);
    EXPECT_EQ(Renderer().LastStats().movedDraws, c.oneMoved ? 1 : 0);
    const Image mixed = Render(camera, rows.mixed);
    EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
    EXPECT_EQ(Renderer().LastStats().uniformTintDraws, 0);
    EXPECT_GT(shared.CountNot(ToPixel(camera.clearColor)), 200);
    EXPECT_TRUE(shared.rgba == mixed.rgba);
  }
}

TEST_F(RenderTint, PerspectiveViewsAndTextKeepPerInstanceTints) {
  const Mesh cube = Mesh::Cube();
  const Rows rows = MakeRows(cube, Shading::Lit, false, {});
  CameraView perspective = Camera(2.5f);
  perspective.projection = PerspectiveLH(40, Aspect(), 0.1f, 100);
  Render(perspective, rows.shared);
  EXPECT_EQ(Renderer().LastStats().drawCalls, 1);
  EXPECT_EQ(Renderer().LastStats().uniformTintDraws, 0);
  const Rows moved = MakeRows(cube, Shading::Lit, false, {}, true);
  Render(perspective, moved.shared);
  EXPECT_EQ(Renderer().LastStats().movedDraws, 0);

  // Glyphs of one colour under an orthographic view share their tint too.
  const TextItem texts[] = {{"12", Pose(Vec3(-0.5f, 0, 0)), 0.4f, Color::White()},
                            {"34", Pose(Vec3(0.5f, 0, 0)), 0.4f, Color::White()}};
  Render(Camera(2.5f), {}, texts);
  EXPECT_EQ(Renderer().LastStats().uniformTintDraws, 1);
  EXPECT_EQ(Renderer().LastStats().movedDraws, 0) << "glyphs use parts of the atlas";
}

}  // namespace
}  // namespace gp::testing
