// Painting play on a 64 x 64 board prepared by the builder passes, drawn headless at
// 1080 x 1920 with every number label visible:
//
//   BM_Placement      one gem placement, from the tip's trigger notice to the palette
//                     button's count (cover, effects, count, ad interval)
//   BM_DraggingFrame  one whole frame (input, updates with the pen driver's ray and the
//                     stick following the finger, physics with the tip's contacts and the
//                     placements they make, drawing until the GL has finished) while the
//                     finger drags the one-gem stick across the board
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/play_content.h"
#include "painting/collion_by_block.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/per_block_data.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render/render_service.h"
#include "platform/ui.h"

namespace gp {
namespace {

constexpr int kGrid = 64;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

struct PlayScene {
  std::unique_ptr<Engine> engine;
  RenderService* render = nullptr;
  Camera* camera = nullptr;
  ImageManager* board = nullptr;
  GameController* game = nullptr;
  UIManager* ui = nullptr;
  PaintManager* pen = nullptr;

  PlayScene() {
    Log::SetEcho(false);
    EngineConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    config.dataDir = std::filesystem::temp_directory_path() / "gempaint-bench-paint";
    engine = std::make_unique<Engine>(config);
    render = &RenderService::Configure(*engine, DisplaySettings{DisplayKind::Headless});
    Build();
  }
  ~PlayScene() {
    engine.reset();
    Log::SetEcho(true);
  }

  void Build() {
    Engine& e = *engine;
    const board::BoardContent content =
        board::BuildBoardContent(e, board::MakeMarkerSprite(board::MakeMarkerPicture()));
    const board::PlayContent play = board::BuildPlayContent(e);
    game = &board::CreateBuilderGameState(e, content);
    game->DimondMat = std::make_shared<Material>();
    game->DimondMat->shading = ShadingModel::Gem;

    GameObject& cameraObject = e.CreateGameObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetLocalPose(Vec3(0, 60, -8), EulerToQuat(Vec3(90, 0, 0)), Vec3(1));
    camera = &cameraObject.AddComponent<Camera>();
    camera->orthographicSize = (kGrid / 2.0f + 1) * kHeight / kWidth;  // the width fits

    GameObject& level = e.CreateGameObject("Level");
    auto& player = level.AddComponent<PlayerController>();
    pen = &level.AddComponent<PaintManager>();
    player.MainCamera = Ref<GameObject>(&cameraObject);
    player.OrthographicSize = 80;
    player.Stars = Ref<GameObject>(play.stars);
    player.StarsForMobile = Ref<GameObject>(play.starsForMobile);
    player.Impact = Ref<GameObject>(play.impact);
    player.BlockEndParticles = Ref<GameObject>(&Instantiate(*play.blockEnd));

    GameObject& canvas = e.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& holder = Instantiate(*play.paletteHolder, &canvas.transform());
    ui = &e.CreateGameObject("UIManager").AddComponent<UIManager>();
    ui->ImageBtn = Ref<GameObject>(play.paletteButton);
    ui->ImageBtnSpawnPoint = Ref<GameObject>(&holder);

    // Eight colours in diagonal stripes, 512 blocks each.
    const Color colours[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.6f, 0.9f, 1},
                             {0.3f, 0.8f, 0.3f, 1}, {0.95f, 0.8f, 0.2f, 1},
                             {0.7f, 0.3f, 0.8f, 1}, {0.95f, 0.95f, 0.95f, 1},
                             {0.1f, 0.1f, 0.1f, 1}, {1, 0.5f, 0.1f, 1}};
    auto picture = std::make_shared<Texture>(kGrid, kGrid);
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x)
        picture->SetPixel(x, y, colours[(x / 8 + y / 8) % 8]);
    }
    board::BoardOptions options;
    options.name = "Bench";
    e.Service<PhysicsService>().SetAutoSyncTransforms(false);
    board = &board::BuildBoard(e, content, picture, options, *game);
    board::RunBuilderPasses(*board, false);
    e.Service<PhysicsService>().SetAutoSyncTransforms(true);
    board->TurnOffImageComp();
    board->Controller.Reset();
    e.Step();  // the board starts with stick 0
    ui->UpdateUISelectionBtns();
    e.Step();
    ui->enableItems(0);
    camera->cullingMask = LayerMask::kEverything;
  }

  // Every block of group 0 waiting again; its count stays above them, so the colour never
  // finishes while the placements are timed.
  void Rearm() {
    const std::size_t group = 0;
    for (const Ref<GameObject>& block : board->blockData[group].Block) {
      auto* record = block->GetComponent<PerBlockData>();
      record->isPlayed = false;
      record->Dimond->SetActive(false);
      record->Image->SetActive(true);
      record->Imagetext->gameObject().SetActive(true);
    }
    auto* button = ui->SelectionBtns[group]->GetComponent<DimondBtnController>();
    button->ColorCountVal = static_cast<std::int32_t>(board->blockData[group].Block.size()) + 1;
    engine->RunFor(1);  // the effects fade and go
  }
};

void BM_Placement(benchmark::State& state) {
  PlayScene scene;
  auto* tip = scene.board->Sticks[0]->GetComponentInChildren<CollionByBlock>(true);
  const auto& blocks = scene.board->blockData[0].Block;
  scene.Rearm();
  std::size_t next = 0;
  std::int64_t placed = 0;
  for (auto _ : state) {
    if (next == blocks.size()) {
      state.PauseTiming();
      scene.Rearm();
      next = 0;
      state.ResumeTiming();
    }
    tip->OnTriggerEnter(*blocks[next++]->GetComponent<BoxCollider>());
    ++placed;
  }
  // Every timed call placed a gem.
  state.counters["gems"] = static_cast<double>(scene.game->CurrColorNum == 0 ? placed : -1);
}
BENCHMARK(BM_Placement)->Unit(benchmark::kMicrosecond);

// The finger sweeps the board row by row; every frame is timed whole.
void BM_DraggingFrame(benchmark::State& state) {
  PlayScene scene;
  scene.engine->Service<InputService>();
  InputQueue& input = scene.engine->Service<InputQueue>();
  const float step = 0.5f;
  float x = -kGrid / 2.0f + 0.5f;
  float z = kGrid / 2.0f - 0.5f;
  auto screenAt = [&] { return Vec2(scene.camera->WorldToScreenPoint(Vec3(x, 0.5f, z))); };
  input.Push(PointerEvent{PointerEvent::Kind::Down, screenAt(), 0});
  scene.engine->Step();
  scene.render->DrawFrame();
  scene.render->FinishDrawing();
  for (auto _ : state) {
    x += step;
    if (x > kGrid / 2.0f) {
      x = -kGrid / 2.0f + 0.5f;
      z = z - 1 < -kGrid / 2.0f ? kGrid / 2.0f - 0.5f : z - 1;
    }
    input.Push(PointerEvent{PointerEvent::Kind::Move, screenAt(), 0});
    scene.engine->Step();
    scene.render->FinishDrawing();
  }
  state.counters["items"] = scene.render->lastFrameStats().items;
  state.counters["labels"] = scene.render->lastFrameStats().texts;
}
BENCHMARK(BM_DraggingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
