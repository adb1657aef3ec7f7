// The board tool and the board at play: preparing boards of 32 x 32 to 256 x 256 pictures
// (the whole command: picture, build, both passes, storing the file; the two builder
// passes; the colour pass alone, beside a reference that only packs the pixels to 32-bit
// integers and groups them), loading a prepared board file, and copying a prepared board
// into a game scene (the first copy in a fresh engine, and many copy-and-destroy cycles).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "flow/ui_manager.h"
#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/board_commands.h"
#include "painting/board_tool/play_content.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render/render_service.h"
#include "platform/ui.h"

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
    gp::Log::SetEcho(false);  // the tool's session turns it back on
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
  // A board prepared from Picture(side), made once per run; empty when it cannot be.
  std::filesystem::path Board(int side) {
    const auto path = dir_ / ("prepared" + std::to_string(side) + ".json");
    if (std::filesystem::exists(path)) return path;
    gp::board::PrepareRequest request;
    request.picture = Picture(side);
    request.output = path;
    std::ostringstream out, err;
    const bool prepared = gp::board::Prepare(request, settings_, out, err) == 0;
    gp::Log::SetEcho(false);
    return prepared ? path : std::filesystem::path();
  }
  // The same board in the compact form ("NAME.board"), converted from Board(side).
  std::filesystem::path CompactBoard(int side) {
    const auto path = dir_ / ("prepared" + std::to_string(side) + ".board");
    if (std::filesystem::exists(path)) return path;
    const auto json = Board(side);
    if (json.empty()) return {};
    std::ostringstream out, err;
    const bool converted = gp::board::Convert(json, path, settings_, out, err) == 0;
    gp::Log::SetEcho(false);
    return converted ? path : std::filesystem::path();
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

// Times `timed` on a board freshly built from an N x N picture in each iteration (building
// it and tearing it down are not timed).
template <class Timed>
void OnFreshBoard(benchmark::State& state, Timed timed) {
  const int side = static_cast<int>(state.range(0));
  const auto picture = MakePicture(side);
  Files();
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
      timed(board);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}

void BM_BuilderPasses(benchmark::State& state) {
  OnFreshBoard(state, [](auto& board) { gp::board::RunBuilderPasses(board, false); });
}
BENCHMARK(BM_BuilderPasses)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

gp::EngineConfig PlayConfig() {
  gp::EngineConfig config;
  config.dataDir = Files().dir();
  config.contentDir = Files().settings().contentDir;
  return config;
}

// The colour pass alone on a freshly built board (building it is not timed).
void BM_ColourPass(benchmark::State& state) {
  OnFreshBoard(state, [](auto& board) { board.AssignColorToBlockData(); });
}
BENCHMARK(BM_ColourPass)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// What the colour pass does at the least: every pixel packed to a 32-bit integer and
// grouped by exact value in order of first appearance.
void BM_PackPixelsReference(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto picture = MakePicture(side);
  std::vector<std::uint32_t> groupOf(static_cast<std::size_t>(side) * side);
  for (auto _ : state) {
    std::unordered_map<std::uint32_t, std::uint32_t> groups;
    std::size_t k = 0;
    for (int y = side - 1; y >= 0; --y) {
      for (int x = 0; x < side; ++x, ++k) {
        const gp::Rgba8 p = picture->GetPixel32(x, y);
        const std::uint32_t packed = (std::uint32_t{p.r} << 24) | (std::uint32_t{p.g} << 16) |
                                     (std::uint32_t{p.b} << 8) | p.a;
        groupOf[k] =
            groups.emplace(packed, static_cast<std::uint32_t>(groups.size())).first->second;
      }
    }
    benchmark::DoNotOptimize(groupOf.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PackPixelsReference)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// Reading a prepared board file into a template, as the template library does.
// Loading a prepared board file as a template: range(0) is the side, range(1) the form
// (0 JSON text, 1 compact).
void BM_LoadBoardFile(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto path = state.range(1) ? Files().CompactBoard(side) : Files().Board(side);
  if (path.empty()) return state.SkipWithError("the board could not be prepared");
  gp::Log::SetEcho(false);
  gp::Engine engine(PlayConfig());
  for (auto _ : state) {
    gp::ObjectFileResult loaded = gp::LoadObjectFile(engine, path, true);
    if (!loaded.Ok()) return state.SkipWithError(loaded.error.c_str());
    state.PauseTiming();
    engine.ReleaseTemplate(*loaded.root());
    engine.Step();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}
BENCHMARK(BM_LoadBoardFile)
    ->ArgsProduct({{64, 128}, {0, 1}})
    ->ArgNames({"side", "compact"})
    ->Unit(benchmark::kMillisecond);

// The first copy of a prepared board into the scene of a fresh engine (the copy's creation
// hooks included), as at the first Play of a run.
void BM_FirstCopyIntoScene(benchmark::State& state) {
  const auto path = Files().Board(static_cast<int>(state.range(0)));
  if (path.empty()) return state.SkipWithError("the board could not be prepared");
  gp::Log::SetEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    {
      gp::Engine engine(PlayConfig());
      gp::ObjectFileResult loaded = gp::LoadObjectFile(engine, path, true);
      if (!loaded.Ok()) return state.SkipWithError(loaded.error.c_str());
      state.ResumeTiming();
      gp::GameObject& copy = gp::Instantiate(*loaded.root());
      benchmark::DoNotOptimize(&copy);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstCopyIntoScene)->Arg(64)->Unit(benchmark::kMillisecond);

// Copies after the first: copy, destroy at the end of the frame, again.
void BM_CopyBoardIntoScene(benchmark::State& state) {
  const auto path = Files().Board(64);
  if (path.empty()) return state.SkipWithError("the board could not be prepared");
  gp::Log::SetEcho(false);
  gp::Engine engine(PlayConfig());
  gp::ObjectFileResult loaded = gp::LoadObjectFile(engine, path, true);
  if (!loaded.Ok()) return state.SkipWithError(loaded.error.c_str());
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

// 120 copy-and-destroy cycles in one engine: whether later copies slow down as the heap
// fills with the holes of earlier ones. Counters: the mean copy of the first and of the
// last ten cycles, in milliseconds.
void BM_CopyCycles(benchmark::State& state) {
  constexpr int kCycles = 120;
  const auto path = Files().Board(64);
  if (path.empty()) return state.SkipWithError("the board could not be prepared");
  gp::Log::SetEcho(false);
  std::vector<double> first, last;
  for (auto _ : state) {
    gp::Engine engine(PlayConfig());
    gp::ObjectFileResult loaded = gp::LoadObjectFile(engine, path, true);
    if (!loaded.Ok()) return state.SkipWithError(loaded.error.c_str());
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      const auto start = std::chrono::steady_clock::now();
      gp::GameObject& copy = gp::Instantiate(*loaded.root());
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (cycle < 10) first.push_back(ms);
      if (cycle >= kCycles - 10) last.push_back(ms);
      gp::Destroy(copy);
      engine.Step();
    }
  }
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
      sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
  };
  state.counters["first10_ms"] = mean(first);
  state.counters["last10_ms"] = mean(last);
}
BENCHMARK(BM_CopyCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the Play press to the board on screen for a prepared 64 x 64 board: the board
// template got by name (read from its file unless an earlier play of the run read it),
// copied into the scene, its start, the palette built from its groups and the first frame
// drawn headless at 1080 x 1920. Arg 0: the file is read at the press (the run's first
// play); 1: the template was kept from before.
void BM_PlayToBoard(benchmark::State& state) {
  const bool kept = state.range(0) != 0;
  const auto board = Files().Board(64);
  if (board.empty()) return state.SkipWithError("the board could not be prepared");
  const auto inContent = Files().settings().contentDir / "boards" / "bench64.json";
  std::filesystem::create_directories(inContent.parent_path());
  std::filesystem::copy_file(board, inContent, std::filesystem::copy_options::overwrite_existing);
  gp::Log::SetEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    {
      gp::EngineConfig config = PlayConfig();
      config.screenWidth = 1080;
      config.screenHeight = 1920;
      gp::Engine engine(config);
      auto& render =
          gp::RenderService::Configure(engine, gp::DisplaySettings{gp::DisplayKind::Headless});
      const gp::board::PlayContent play = gp::board::BuildPlayContent(engine);
      gp::GameObject& cameraObject = engine.CreateGameObject("Main Camera");
      cameraObject.transform().SetLocalPose(gp::Vec3(0, 60, 0), gp::EulerToQuat(gp::Vec3(90, 0, 0)),
                                            gp::Vec3(1));
      cameraObject.AddComponent<gp::Camera>().orthographicSize = 60;
      gp::GameObject& canvas = engine.CreateGameObject("Canvas");
      canvas.AddComponent<gp::Canvas>();
      gp::GameObject& holder = gp::Instantiate(*play.paletteHolder, &canvas.transform());
      auto& ui = engine.CreateGameObject("UIManager").AddComponent<gp::UIManager>();
      ui.ImageBtn = gp::Ref<gp::GameObject>(play.paletteButton);
      ui.ImageBtnSpawnPoint = gp::Ref<gp::GameObject>(&holder);
      auto& library = engine.Service<gp::TemplateLibrary>();
      if (kept && !library.Get("boards/bench64")) return state.SkipWithError("no board template");
      engine.Step();
      render.FinishDrawing();
      state.ResumeTiming();
      gp::GameObject* art = library.Get("boards/bench64");
      if (!art) return state.SkipWithError("no board template");
      gp::Instantiate(*art);
      engine.Step();  // the board starts
      ui.UpdateUISelectionBtns();
      engine.Step();  // drawn
      render.FinishDrawing();
      state.PauseTiming();
      if (ui.SelectionBtns.empty()) return state.SkipWithError("no palette was built");
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlayToBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
