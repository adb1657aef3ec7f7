// One trigger step per physics frame while a stick tip slides over a 128 x 128 board of
// enabled blocks: the broad phase pairs only the tip, the narrow phase tests its pairs.
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/bullet/physics_world.h"

namespace {

constexpr int kSide = 128;

gp::Mat4 At(gp::Vec3 p) {
  return glm::translate(gp::Mat4(1.0f), p);
}

void BM_StepTriggersWithTipOverBoard(benchmark::State& state) {
  gp::PhysicsWorld world;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      world.AddBox(At({i + 0.5f, 0.5f, j + 0.5f}), gp::Vec3(0), gp::Vec3(1), gp::kLayerDefault,
                   false, true);
    }
  }
  const gp::BodyId tip = world.AddBox(At({0.5f, 1.2f, 0.5f}), gp::Vec3(0), gp::Vec3(0.6f),
                                      gp::kLayerDefault, true, true);
  std::size_t events = 0;
  int step = 0;
  for (auto _ : state) {
    const float x = 0.5f + static_cast<float>(step % (kSide * 10)) * 0.1f;
    world.SetTransform(tip, At({x, 1.2f, 64.3f}));
    events += world.StepTriggers().size();
    ++step;
  }
  state.counters["events_per_step"] =
      static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepTriggersWithTipOverBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
