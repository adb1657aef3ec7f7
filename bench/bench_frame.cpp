// Frame time of the game's scene with a prepared board (bench/frame_board.h), every
// number label visible, drawn headless at 1080 x 1920, for 64 x 64 and 128 x 128
// boards: the update part of a frame (an engine step that draws nothing), building
// the draw lists alone, drawing (draw lists and GL, waiting for the GL to finish),
// the renderer alone on lists made once, whole frames, and the same board drawn by a
// minimal reference renderer of merged static meshes (bench/reference_renderer.h), and
// whole frames in which one gem is placed, alone and beside the steady frame that
// follows each on the same board.
// bench/compare_frame.sh runs the whole frame and the reference side by side;
// bench/compare_placement.sh the placement frame and the steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "frame_board.h"
#include "platform/render/gl/egl_headless_context.h"
#include "platform/render/gl/framebuffer.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/label_batcher.h"
#include "platform/render/quad_batcher.h"
#include "platform/render/scene_collector.h"
#include "reference_renderer.h"

namespace gp {
namespace {

using bench::BoardScene;

void Counters(benchmark::State& state, const RenderService& render) {
  state.counters["items"] = render.lastFrameStats().items;
  state.counters["labels"] = render.lastFrameStats().texts;
  state.counters["draw_calls"] = render.lastFrameStats().drawCalls;
  state.counters["uploads"] = render.lastFrameStats().meshUploads +
                              render.lastFrameStats().textureUploads +
                              render.lastFrameStats().instanceUploads;
  state.counters["remade"] = render.lastFrameStats().remadeItems;
  state.counters["looked_at"] = render.lastFrameStats().lookedAt;
  state.counters["mesh_bytes"] = static_cast<double>(render.lastFrameStats().meshBytes);
}

// An engine step with nothing drawn: input, updates (the stick moves), routines,
// tweens, physics (the moved tip against the board's boxes), late updates.
void BM_FrameUpdate(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  for (auto _ : state)
    scene.engine->Step();
}

// The draw lists alone: what the cameras see, as draw items (no GL).
void BM_FrameDrawList(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  SceneCollector collector;
  scene.engine->VisitLiveComponents([&](Component& c) { collector.Add(c); });
  SceneDrawList list;
  for (auto _ : state) {
    collector.Collect(*scene.camera, list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["labels"] = static_cast<double>(list.textCount);
}

// Drawing: the draw lists and the GL, until the GL has finished the frame.
void BM_FrameDraw(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  scene.render->DrawFrame();  // uploads and shader warm-up
  scene.render->FinishDrawing();
  for (auto _ : state) {
    scene.render->DrawFrame();
    scene.render->FinishDrawing();
  }
  Counters(state, *scene.render);
  state.SetLabel(scene.render->DisplayDescription());
}

// The same drawn item by item (no merging of markers and labels), for comparison.
void BM_FrameDrawUnmerged(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  DisplaySettings settings;
  settings.mergeSmallItems = false;
  RenderService::Configure(*scene.engine, settings);
  scene.render->DrawFrame();
  scene.render->FinishDrawing();
  for (auto _ : state) {
    scene.render->DrawFrame();
    scene.render->FinishDrawing();
  }
  Counters(state, *scene.render);
}

// Draws every frame, as the headless game does, from a first frame already drawn
// (uploads and shader warm-up out of the timing).
void DrawEveryFrame(BoardScene& scene) {
  DisplaySettings settings;
  settings.drawEveryFrame = true;
  RenderService::Configure(*scene.engine, settings);
  scene.engine->Step();
  scene.render->FinishDrawing();
}

// A whole frame as the headless game runs it when it draws every frame.
void BM_WholeFrame(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  DrawEveryFrame(scene);
  for (auto _ : state) {
    scene.engine->Step();
    scene.render->FinishDrawing();
  }
  Counters(state, *scene.render);
}

// The blocks of the board in an order that spreads placements over it (a stride
// prime to the block count), as a player's strokes would.
std::vector<GameObject*> BlocksSpread(const BoardScene& scene) {
  std::vector<GameObject*> blocks;
  Transform* all = scene.engine->Find("Board")->transform().Find("Blocks");
  const int count = all->childCount();
  for (int i = 0; i < count; ++i)
    blocks.push_back(&all->GetChild(static_cast<int>((static_cast<std::int64_t>(i) * 7919) % count))
                          .gameObject());
  return blocks;
}

// A placement as the game makes one: the marker and the number go, the gem shows in a
// material of its own in the group's colour.
void Place(GameObject& block, bool placed, const std::shared_ptr<Material>& gemMaterial) {
  Transform& holder = block.transform().Find("BlockMarker")->GetChild(0);
  holder.Find("Marker")->gameObject().SetActive(!placed);
  holder.Find("Number")->gameObject().SetActive(!placed);
  GameObject& gem = block.transform().Find("Gem")->gameObject();
  if (placed) {
    auto* renderer = gem.transform().GetChild(0).gameObject().GetComponent<MeshRenderer>();
    renderer->SetMaterial(gemMaterial);
    renderer->material().color = Color{0.9f, 0.2f, 0.2f, 1};
  }
  gem.SetActive(placed);
}

// Every block waits again: the board starts over.
void TakeBackEveryGem(BoardScene& scene, const std::vector<GameObject*>& blocks,
                      const std::shared_ptr<Material>& gemMaterial) {
  for (GameObject* block : blocks)
    Place(*block, false, gemMaterial);
  scene.engine->Step();
  scene.render->FinishDrawing();
}

// A whole frame (as BM_WholeFrame) in which one gem is placed, on a block elsewhere on
// the board each frame.
void BM_PlacementFrame(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  DrawEveryFrame(scene);
  const std::vector<GameObject*> blocks = BlocksSpread(scene);
  auto gemMaterial = bench::MakeMaterial(ShadingModel::Gem, Color::White());
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == blocks.size()) {  // every block has its gem: the board starts again
      state.PauseTiming();
      TakeBackEveryGem(scene, blocks, gemMaterial);
      next = 0;
      state.ResumeTiming();
    }
    Place(*blocks[next++], true, gemMaterial);
    scene.engine->Step();
    scene.render->FinishDrawing();
  }
  Counters(state, *scene.render);
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Side by side on one board: every iteration is a frame with one placement (as in
// BM_PlacementFrame) and then a steady frame (nothing changed but the moving stick),
// so both see the same gems placed. The iteration's time is both frames; the counters
// give the median main-thread CPU of each kind of frame and their ratio.
void BM_PlacementBesideSteady(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  DrawEveryFrame(scene);
  const std::vector<GameObject*> blocks = BlocksSpread(scene);
  auto gemMaterial = bench::MakeMaterial(ShadingModel::Gem, Color::White());
  std::vector<double> placement, steady;
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == blocks.size()) {  // every block has its gem: the board starts again
      state.PauseTiming();
      TakeBackEveryGem(scene, blocks, gemMaterial);
      next = 0;
      state.ResumeTiming();
    }
    double start = ThreadCpuMs();
    Place(*blocks[next++], true, gemMaterial);
    scene.engine->Step();
    scene.render->FinishDrawing();
    double end = ThreadCpuMs();
    placement.push_back(end - start);
    start = end;
    scene.engine->Step();
    scene.render->FinishDrawing();
    steady.push_back(ThreadCpuMs() - start);
  }
  const double placed = Median(placement);
  const double still = Median(steady);
  state.counters["placement_ms"] = placed;
  state.counters["steady_ms"] = still;
  state.counters["ratio"] = still > 0 ? placed / still : 0;
}

// The renderer alone: the board's draw lists, collected and merged once, drawn again
// and again (no scene walk, no merging).
void BM_RendererDraw(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  EglHeadlessContext context;
  Framebuffer target(bench::kWidth, bench::kHeight);
  target.Bind();
  GlRenderer renderer;
  SceneCollector collector;
  scene.engine->VisitLiveComponents([&](Component& c) { collector.Add(c); });
  SceneDrawList list;
  collector.Collect(*scene.camera, list);
  const CameraView view = scene.camera->View();
  QuadBatcher quads;
  quads.Merge(view.view, list.items);
  gl::LabelBatcher labels;
  std::vector<TextItem> rest;
  std::span<const TextItem> texts = list.Texts();
  if (labels.Merge(renderer.Glyphs(), texts, list.items, rest)) texts = rest;
  for (auto _ : state) {
    renderer.Draw(view, list.items, texts, bench::kWidth, bench::kHeight);
    renderer.Finish();
  }
  state.counters["draw_calls"] = renderer.LastStats().drawCalls;
  std::size_t triangles = 0;
  for (const DrawItem& item : list.items)
    triangles += item.mesh->TriangleCount();
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["texts"] = static_cast<double>(texts.size());
}

// The same board drawn by the minimal reference renderer (merged static meshes, one
// program per kind), the stick moving as in BM_WholeFrame.
void BM_ReferenceFrame(benchmark::State& state) {
  BoardScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  bench::ReferenceRenderer reference(scene);
  float angle = 0;
  reference.DrawFrame(angle);  // shader warm-up
  for (auto _ : state) {
    angle += 0.02f;
    reference.DrawFrame(angle);
  }
  state.counters["draw_calls"] = reference.DrawCalls();
  state.counters["triangles"] = reference.Triangles();
}

void Boards(benchmark::internal::Benchmark* b) {
  b->ArgNames({"WithCubeMeshes", "Grid"})
      ->Args({0, 64})
      ->Args({1, 64})
      ->Args({0, 128})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

BENCHMARK(BM_FrameUpdate)->Apply(Boards);
BENCHMARK(BM_FrameDrawList)->Apply(Boards);
BENCHMARK(BM_FrameDraw)->Apply(Boards)->MinTime(3.0);
BENCHMARK(BM_FrameDrawUnmerged)->Apply(Boards)->MinTime(3.0);
BENCHMARK(BM_WholeFrame)->Apply(Boards)->MinTime(3.0);
BENCHMARK(BM_PlacementFrame)->Apply(Boards)->MinTime(3.0);
BENCHMARK(BM_PlacementBesideSteady)->Apply(Boards)->MinTime(3.0);
BENCHMARK(BM_RendererDraw)->Apply(Boards)->MinTime(3.0);
BENCHMARK(BM_ReferenceFrame)->Apply(Boards)->MinTime(3.0);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
