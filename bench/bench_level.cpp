// The level road on the authored main scene, drawn headless at 1080 x 1920:
//
//   BM_StartToFirstFrame  a fresh engine and headless display, the main scene loaded from
//                         content/scenes/main.json (its templates: gem arts, products,
//                         hints, placing poses, models), its first frame (awake and start
//                         hooks, the customer's outfit and the demand) drawn until the GL
//                         has finished; counters split it into engine, load and frame
//   BM_Play/level         the Play handler on the main menu of that stored level: the
//                         camera moves, the loading screen, the gem art and (kinds 0 to 2)
//                         the product copied, the customer hidden, the palette built
//   BM_CopyGemArt/level   the gem art's copy alone (Play's step 8 for a keychain kind)
//   BM_BuildPalette/level the palette built alone from the live board
//
// Level 0 asks for the heart on the phone; level 3 for the cat on the phone keychain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/image_manager.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/render/render_service.h"
#include "platform/settings.h"

namespace gp {
namespace {

const std::filesystem::path kMainScene =
    std::filesystem::path(GEMPAINT_CONTENT_DIR) / "scenes" / "main.json";

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

EngineConfig Config() {
  EngineConfig config;
  config.screenWidth = 1080;
  config.screenHeight = 1920;
  config.dataDir = std::filesystem::temp_directory_path() / "gempaint-bench-level";
  return config;
}

// The main scene's first frame of a stored level, drawn.
struct MainScene {
  std::unique_ptr<Engine> engine;
  RenderService* render = nullptr;

  explicit MainScene(int level) {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>(Config());
    DisplaySettings display;
    display.drawEveryFrame = true;
    render = &RenderService::Configure(*engine, display);
    render->OpenDisplay();
    engine->AddScene("Main", [](Engine& e) {
      ObjectFileResult loaded = LoadObjectFile(e, kMainScene, false);
      if (!loaded.Ok()) throw std::runtime_error(loaded.error);
    });
    Open(level);
  }
  ~MainScene() {
    engine.reset();
    Log::SetEcho(true);
  }
  // Loads (or reloads) the scene for this level and runs its first frame.
  void Open(int level) {
    engine->settings().SetInt("Level", level);
    engine->LoadScene("Main");
    engine->Step();
    engine->Step();
    render->FinishDrawing();
  }
  UIManager& ui() const { return *UIManager::Instance; }
  PlayerController& player() const { return *PlayerController::Instance; }
};

void BM_StartToFirstFrame(benchmark::State& state) {
  Log::SetEcho(false);
  double engineMs = 0, loadMs = 0, frameMs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Engine engine(Config());
    DisplaySettings display;
    display.drawEveryFrame = true;
    RenderService& render = RenderService::Configure(engine, display);
    render.OpenDisplay();
    engine.AddScene("Main", [](Engine& e) {
      ObjectFileResult loaded = LoadObjectFile(e, kMainScene, false);
      if (!loaded.Ok()) throw std::runtime_error(loaded.error);
    });
    const auto t1 = Clock::now();
    engine.LoadScene("Main");
    engine.Step();  // the load, at the end of the frame
    const auto t2 = Clock::now();
    engine.Step();  // the first frame: hooks, outfit, demand, drawing
    render.FinishDrawing();
    const auto t3 = Clock::now();
    engineMs += Ms(t1 - t0);
    loadMs += Ms(t2 - t1);
    frameMs += Ms(t3 - t2);
    state.PauseTiming();
    benchmark::DoNotOptimize(UIManager::Instance.Get());
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineMs / n;
  state.counters["load_ms"] = loadMs / n;
  state.counters["frame_ms"] = frameMs / n;
  Log::SetEcho(true);
}

void BM_Play(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  MainScene scene(level);
  for (auto _ : state) {
    scene.ui().PlayButton();
    state.PauseTiming();
    benchmark::DoNotOptimize(ImageManager::Instance.Get());
    scene.Open(level);
    state.ResumeTiming();
  }
}

void BM_CopyGemArt(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  MainScene scene(level);
  GameObject& art = *scene.player()._GemArtTemplates[static_cast<std::size_t>(level)];
  for (auto _ : state) {
    GameObject& copy = scene.engine->Instantiate(art);
    state.PauseTiming();
    Destroy(copy);
    scene.engine->Step();
    state.ResumeTiming();
  }
}

void BM_BuildPalette(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  MainScene scene(level);
  scene.ui().PlayButton();
  UIManager& ui = scene.ui();
  Transform& holder = ui.ImageBtnSpawnPoint->transform();
  for (auto _ : state) {
    ui.UpdateUISelectionBtns();
    state.PauseTiming();
    for (int i = 0; i < holder.childCount(); ++i)
      Destroy(holder.GetChild(i).gameObject());
    ui.SelectionBtns.clear();
    scene.engine->Step();
    state.ResumeTiming();
  }
  state.counters["buttons"] = static_cast<double>(ImageManager::Instance->blockData.size());
}

void Levels(benchmark::internal::Benchmark* b) {
  b->ArgName("level")->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Play)->Apply(Levels)->Iterations(10);
BENCHMARK(BM_CopyGemArt)->Apply(Levels)->Iterations(20);
BENCHMARK(BM_BuildPalette)->Apply(Levels)->Iterations(20);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
