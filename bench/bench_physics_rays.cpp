// Ray casts of the board builder: one ray down from every cube of a 128 x 128 board
// onto the picture surface under it, and one ray from above onto every cube's top; and
// the builder's own order on boards of 64 x 64 to 256 x 256, where each cube casts its ray
// and then gets its box.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/bullet/physics_world.h"

namespace {

constexpr int kSide = 128;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

std::unique_ptr<gp::PhysicsWorld> MakeBoard() {
  auto world = std::make_unique<gp::PhysicsWorld>();
  world->AddSurface(glm::scale(gp::Mat4(1.0f), gp::Vec3(kSide, 1, kSide)),
                    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                    {0, 1, 2, 0, 2, 3}, gp::kLayerDefault);
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      world->AddBox(glm::translate(gp::Mat4(1.0f), gp::Vec3(i + 0.5f, 1.0f, j + 0.5f)), gp::Vec3(0),
                    gp::Vec3(1), gp::kLayerDefault, false, true);
    }
  }
  return world;
}

void CastAll(benchmark::State& state, float originHeight) {
  const auto world = MakeBoard();
  std::int64_t hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < kSide; ++j) {
        const auto hit = world->Raycast({i + 0.5f, originHeight, j + 0.5f}, {0, -1, 0}, kUnlimited,
                                        gp::kDefaultRaycastLayers);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  state.counters["hits_per_pass"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// From each cube's centre: the ray leaves its own cube and lands on the picture.
void BM_RaysFromCubesOntoSurface(benchmark::State& state) {
  CastAll(state, 1.0f);
}
BENCHMARK(BM_RaysFromCubesOntoSurface)->Unit(benchmark::kMillisecond);

// From above the board: every ray stops on a cube's top face.
void BM_RaysFromAboveOntoCubes(benchmark::State& state) {
  CastAll(state, 10.0f);
}
BENCHMARK(BM_RaysFromAboveOntoCubes)->Unit(benchmark::kMillisecond);

void BM_BuildBoardWorld(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(MakeBoard());
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_BuildBoardWorld)->Unit(benchmark::kMillisecond);

// The colour pass's physics: cube by cube, a ray down onto the picture, then the cube's
// box joins the world.
void BM_RayThenBoxPerCube(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::int64_t hits = 0;
  for (auto _ : state) {
    auto owned = std::make_unique<gp::PhysicsWorld>();
    gp::PhysicsWorld& world = *owned;
    world.AddSurface(glm::scale(gp::Mat4(1.0f), gp::Vec3(side, 1, side)),
                     {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                     {0, 1, 2, 0, 2, 3}, gp::kLayerDefault);
    for (int row = side - 1; row >= 0; --row) {
      for (int column = 0; column < side; ++column) {
        const gp::Vec3 centre(column + 0.5f, 0.5f, row + 0.5f);
        hits +=
            world.Raycast(centre, {0, -1, 0}, kUnlimited, gp::kDefaultRaycastLayers).has_value();
        world.AddBox(glm::translate(gp::Mat4(1.0f), centre), gp::Vec3(0), gp::Vec3(1),
                     gp::kLayerDefault, false, true);
      }
    }
    state.PauseTiming();
    owned.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  state.counters["hits_per_pass"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayThenBoxPerCube)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
