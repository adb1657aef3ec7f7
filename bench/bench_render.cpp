// Frame time of the headless renderer on a board-sized scene: 4,096 lit cubes,
// 4,096 textured quads and 4,096 number labels at 1080 x 1920, waiting for the GL to
// finish every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/draw_list.h"
#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_renderer.h"

namespace gp {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kGrid = 64;  // 64 x 64 = 4,096 of each

// Scale applies first, then rotation, then translation, because glm::scale multiplies on the
// right; the position itself is not scaled.
Mat4 Pose(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
  Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(EulerToQuat(eulerDegrees));
  return glm::scale(m, scale);
}

// The items point at the mesh members and at the picture's bytes, so the scene has to stay where
// it was built: a copy's items would still point into the first scene.
struct BoardScene {
  Mesh cube = Mesh::Cube();
  Mesh quad = Mesh::Quad();
  std::vector<std::uint8_t> picture;
  std::vector<DrawItem> items;
  std::vector<TextItem> labels;
  CameraView camera;

  BoardScene() {
    // A 64 x 64 picture for the quads.
    constexpr int kPicture = 64;
    for (int y = 0; y < kPicture; ++y) {
      for (int x = 0; x < kPicture; ++x) {
        picture.insert(picture.end(), {static_cast<std::uint8_t>(x * 4),
                                       static_cast<std::uint8_t>(y * 4), 128, 255});
      }
    }
    // Taken after the loops, since growing the vector may move its bytes and leave an earlier
    // pointer dangling.
    const TextureRef texture{1, 1, kPicture, kPicture, picture.data()};
    const Color palette[] = {{0.9f, 0.2f, 0.2f, 1},
                             {0.2f, 0.6f, 0.9f, 1},
                             {0.3f, 0.8f, 0.3f, 1},
                             {0.95f, 0.8f, 0.2f, 1},
                             {0.7f, 0.3f, 0.8f, 1}};
    // The view is 128 units high and 72 wide: cubes in the upper half, quads below.
    for (int row = 0; row < kGrid; ++row) {
      for (int col = 0; col < kGrid; ++col) {
        const float x = static_cast<float>(col) - 31.5f;
        // Gives 0 to 12, so labels have one or two digits: row 1, column 2 gives 13 % 13 = 0.
        const int group = (row * 7 + col * 3) % 13;
        const Vec3 cubeAt(x, static_cast<float>(row) + 0.5f, 0);
        items.push_back(DrawItem{&cube,
                                 Pose(cubeAt, Vec3(15, -20, 0), Vec3(0.8f)),
                                 palette[group % 5],
                                 {},
                                 Shading::Lit});
        // The camera looks along +z from z = -20, so -0.6 is towards it. With a unit cube mesh,
        // the nearest corner of the tilted 0.8 cube comes just short of that, and the number stays
        // in front.
        labels.push_back(TextItem{std::to_string(group),
                                  Pose(cubeAt + Vec3(0, 0, -0.6f), Vec3(0), Vec3(1)), 0.5f,
                                  Color::Black(), Align::Center});
        const Vec3 quadAt(x, -static_cast<float>(row) - 0.5f, 0);
        items.push_back(
            DrawItem{&quad, Pose(quadAt, Vec3(0), Vec3(0.9f)), Color::White(), texture});
      }
    }
    camera.view = ViewFromPose(Vec3(0, 0, -20), Quat(1, 0, 0, 0));
    // 64 is half the height: 128 x 1080 / 1920 gives the width of 72, which leaves 4 units on
    // either side of the columns.
    camera.projection =
        OrthographicLH(64, static_cast<float>(kWidth) / static_cast<float>(kHeight), 0.1f, 100);
    camera.clearColor = {0.1f, 0.1f, 0.15f, 1};
  }
};

void BM_BoardFrame(benchmark::State& state) {
  // Declared first because the GL objects need a context; locals are destroyed in reverse, so it
  // also outlives them.
  EglHeadlessContext context;
  Framebuffer target(kWidth, kHeight);
  target.Bind();
  GlRenderer renderer;
  const BoardScene scene;
  renderer.Draw(scene.camera, scene.items, scene.labels, kWidth, kHeight);  // uploads
  // Without this wait the uploads could still be running when the first timed frame starts.
  renderer.Finish();
  for (auto _ : state) {
    renderer.Draw(scene.camera, scene.items, scene.labels, kWidth, kHeight);
    renderer.Finish();
  }
  const RenderStats& stats = renderer.LastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["glyphs"] = stats.glyphs;
  state.SetLabel(context.Description());
}
// Measured by wall clock, since time spent waiting for the GL may not count as this thread's CPU
// time.
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
