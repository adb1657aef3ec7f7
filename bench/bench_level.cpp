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
//   BM_PlayBoard          BM_Play of level 0 with the 64 x 64 board badge64 played in place
//                         of its gem art's (as `gempaint --board badge64`)
//   BM_WorkViewFrame/stroke:0|1
//                         a whole frame of the game's work view on badge64, drawn as a window
//                         draws (only frames that differ) and waited for: after Play, the
//                         loading screen and the zoom, and a pinch that brings the view 1.5
//                         times closer and picks the first colour, and the 10 s of the
//                         hint that zoom shows; with stroke:1 a finger
//                         held on the board moves a step a frame, row after row (as
//                         bench/web_frame.mjs strokes in the page)
//
// Level 0 asks for the heart on the phone; level 3 for the cat on the phone keychain.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/image_manager.h"
#include "painting/per_block_data.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/input/input_events.h"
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

// The main scene's first frame of a stored level, drawn; with a board, the level plays that
// board of content/boards in place of its gem art's.
struct MainScene {
  std::unique_ptr<Engine> engine;
  RenderService* render = nullptr;
  std::string board;

  explicit MainScene(int level, std::string boardName = "", bool drawOnlyChanges = false)
      : board(std::move(boardName)) {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>(Config());
    DisplaySettings display;
    display.drawEveryFrame = true;
    display.drawOnlyChanges = drawOnlyChanges;
    render = &RenderService::Configure(*engine, display);
    render->OpenDisplay();
    engine->AddScene("Main", [this](Engine& e) {
      ObjectFileResult loaded = LoadObjectFile(e, kMainScene, !board.empty());
      if (!loaded.Ok()) throw std::runtime_error(loaded.error);
      if (board.empty()) return;
      // As gempaint --board does: the scene's level controller is given the board before
      // the scene starts.
      for (GameObject* root : loaded.roots) {
        if (auto* level = root->GetComponent<PlayerController>())
          level->BoardInPlace = TemplateRef::Named("boards/" + board);
      }
      e.InstantiateScene(loaded.roots);
      for (GameObject* root : loaded.roots)
        e.ReleaseTemplate(*root);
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
    if (board.empty()) return;
    const auto demand = static_cast<std::size_t>(player().RandomGemArtDemand);
    const GameObject* art = player()._GemArtTemplates[demand].IfLoaded();
    if (!art || art != engine->Service<TemplateLibrary>().Loaded("boards/" + board))
      throw std::runtime_error("the level does not play the board " + board);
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

void BM_PlayBoard(benchmark::State& state) {
  MainScene scene(0, "badge64");
  for (auto _ : state) {
    scene.ui().PlayButton();
    state.PauseTiming();
    benchmark::DoNotOptimize(ImageManager::Instance.Get());
    scene.Open(0);
    state.ResumeTiming();
  }
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// A point of the screen by its fractions from the top-left corner, in the input's pixels
// (origin at the bottom-left corner).
Vec2 ScreenAt(const Engine& engine, float x, float y) {
  return Vec2(x * static_cast<float>(engine.screenWidth()),
              (1 - y) * static_cast<float>(engine.screenHeight()));
}

// One finger's strokes over the work view: a row from x 0.1 to 0.9 of the screen (then
// back) in 40 frames, 30 rows from y 0.42 to 0.71, one input event a frame.
class Strokes {
 public:
  explicit Strokes(Engine& engine) : engine_(engine) {}
  void Next(InputQueue& queue) {
    const int row = frame_ / kSteps;
    const int step = frame_ % kSteps;
    const float y = 0.42f + static_cast<float>(row % 30) * 0.01f;
    const float t = static_cast<float>(step) / (kSteps - 1);
    const float x = row % 2 ? 0.9f - 0.8f * t : 0.1f + 0.8f * t;
    const PointerEvent::Kind kind = step == 0            ? PointerEvent::Kind::Down
                                    : step == kSteps - 1 ? PointerEvent::Kind::Up
                                                         : PointerEvent::Kind::Move;
    queue.Push(PointerEvent{kind, ScreenAt(engine_, x, y), 0});
    ++frame_;
  }

 private:
  static constexpr int kSteps = 40;
  Engine& engine_;
  int frame_ = 0;
};

// Two fingers 0.1 of the screen's height apart about (0.45, 0.55) spread to 0.15 apart in
// 20 frames: the view comes 1.5 times closer and the first colour is picked.
void Pinch(Engine& engine) {
  InputQueue& queue = engine.Service<InputQueue>();
  const auto fingers = [&](PointerEvent::Kind kind, float apart) {
    queue.Push(PointerEvent{kind, ScreenAt(engine, 0.45f, 0.55f - apart / 2), 0});
    queue.Push(PointerEvent{kind, ScreenAt(engine, 0.45f, 0.55f + apart / 2), 1});
    engine.Step();
  };
  fingers(PointerEvent::Kind::Down, 0.1f);
  for (int i = 1; i <= 20; ++i)
    fingers(PointerEvent::Kind::Move, 0.1f + 0.05f * static_cast<float>(i) / 20);
  fingers(PointerEvent::Kind::Up, 0.15f);
}

int GemsPlaced() {
  int placed = 0;
  if (const ImageManager* board = ImageManager::Instance.Get()) {
    for (const auto& cube : board->AllCubes) {
      const PerBlockData* data = cube ? cube->GetComponent<PerBlockData>() : nullptr;
      placed += data && data->isPlayed ? 1 : 0;
    }
  }
  return placed;
}

void BM_WorkViewFrame(benchmark::State& state) {
  MainScene scene(0, "badge64", true);
  Engine& engine = *scene.engine;
  scene.ui().PlayButton();
  engine.RunFor(6);  // the loading screen and the zoom to the work view
  Pinch(engine);
  engine.RunFor(11);  // the hint the first zoom shows goes after 10 s
  scene.render->FinishDrawing();
  const int gemsBefore = GemsPlaced();
  const bool stroke = state.range(0) != 0;
  Strokes strokes(engine);
  InputQueue& queue = engine.Service<InputQueue>();
  std::vector<double> cpu;
  const std::uint64_t drawnBefore = scene.render->drawnFrames();
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    if (stroke) strokes.Next(queue);
    engine.Step();
    scene.render->FinishDrawing();
    cpu.push_back(ThreadCpuMs() - start);
  }
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_median_ms"] = cpu.empty() ? 0 : cpu[cpu.size() / 2];
  state.counters["gems_placed"] = GemsPlaced() - gemsBefore;
  // The share of the frames that were drawn (a frame like the last one drawn is not), and
  // the items the last one made again.
  state.counters["drawn"] =
      static_cast<double>(scene.render->drawnFrames() - drawnBefore) /
      static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["remade"] = scene.render->lastFrameStats().remadeItems;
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
BENCHMARK(BM_PlayBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_WorkViewFrame)
    ->ArgName("stroke")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);
BENCHMARK(BM_CopyGemArt)->Apply(Levels)->Iterations(20);
BENCHMARK(BM_BuildPalette)->Apply(Levels)->Iterations(20);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
