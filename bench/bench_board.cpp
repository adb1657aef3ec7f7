// The board tool: preparing boards of 32 x 32, 64 x 64 and 128 x 128 pictures (the
// whole command: picture, build, both passes, storing the file; and the two builder
// passes alone), and copying a prepared 64 x 64 board into a game scene.
#include <filesystem>
#include <memory>
#include <sstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/board_commands.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace {

// A picture of `side` x `side` pixels with 64 colours in 8 x 8 patches of stripes.
std::shared_ptr<gp::Texture> MakePicture(int side) {
  auto picture = std::make_shared<gp::Texture>(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const auto band = [&](int v) { return static_cast<std::uint8_t>((v * 8 / side) * 32); };
      picture->SetPixel32(
          x, y, gp::Rgba8{band(x), band(y), static_cast<std::uint8_t>(((x + y) % 2) * 200), 255});
    }
  }
  return picture;
}

class Scratch {
 public:
  Scratch()
      : dir_(std::filesystem::temp_directory_path() /
             ("gempaint-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    gp::Log::SetEcho(false);
    settings_.contentDir = dir_ / "content";
    std::ostringstream out, err;
    gp::board::MakeTemplates(settings_, out, err);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  const std::filesystem::path& dir() const { return dir_; }
  const gp::board::ToolSettings& settings() const { return settings_; }
  std::filesystem::path Picture(int side) {
    const auto path = dir_ / ("picture" + std::to_string(side) + ".png");
    if (!std::filesystem::exists(path)) gp::SavePngFile(path, *MakePicture(side));
    return path;
  }

 private:
  std::filesystem::path dir_;
  gp::board::ToolSettings settings_;
};

Scratch& Files() {
  static Scratch scratch;
  return scratch;
}

void BM_PrepareCommand(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  gp::board::PrepareRequest request;
  request.picture = Files().Picture(side);
  request.output = Files().dir() / ("board" + std::to_string(side) + ".json");
  for (auto _ : state) {
    std::ostringstream out, err;
    if (gp::board::Prepare(request, Files().settings(), out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(request.output)) / 1e6;
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PrepareCommand)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_BuilderPasses(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto picture = MakePicture(side);
  gp::Log::SetEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    {
      gp::EngineConfig config;
      config.editMode = true;
      config.dataDir = Files().dir();
      config.contentDir = Files().settings().contentDir;
      gp::Engine engine(config);
      engine.Service<gp::PhysicsService>().SetAutoSyncTransforms(false);
      gp::board::BoardContent content;
      gp::board::LoadBoardContent(engine, content, nullptr);
      auto& game = gp::board::CreateBuilderGameState(engine, content);
      auto& board = gp::board::BuildBoard(engine, content, picture, {}, game);
      state.ResumeTiming();
      gp::board::RunBuilderPasses(board, false);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_BuilderPasses)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_CopyBoardIntoScene(benchmark::State& state) {
  gp::board::PrepareRequest request;
  request.picture = Files().Picture(64);
  request.output = Files().dir() / "copy64.json";
  std::ostringstream out, err;
  if (gp::board::Prepare(request, Files().settings(), out, err) != 0) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  gp::Log::SetEcho(false);
  gp::EngineConfig config;
  config.dataDir = Files().dir();
  config.contentDir = Files().settings().contentDir;
  gp::Engine engine(config);
  gp::ObjectFileResult loaded = gp::LoadObjectFile(engine, request.output, true);
  if (!loaded.Ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  for (auto _ : state) {
    gp::GameObject& copy = gp::Instantiate(*loaded.root());
    benchmark::DoNotOptimize(&copy);
    state.PauseTiming();
    gp::Destroy(copy);
    engine.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyBoardIntoScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
