// The kept progress of a 128 x 128 board (16384 blocks in 16 colours), half of every
// colour covered, with its palette:
//
//   BM_CaptureProgress   the board's covered blocks taken into a record and written as JSON
//                        (the work of a save before the file)
//   BM_SaveProgress      a save's work on the main thread: the record, its JSON, Base64 and
//                        MS-NRBF layers, handed to the writer's thread
//   BM_SaveProgressToDisk the same and the wait for the writer's thread to finish the
//                        atomic write (temporary file, flush to the disk, rename): what the
//                        focus, pause and quit notices wait for
//   BM_RestoreAtPlay     Play's restore: the file read and checked against the board, the
//                        blocks covered, the palette counts and finished buttons set and
//                        the selected colour made live
//
// The data folder is under the system's temporary folder; counters give the file's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "audio/game_saver.h"
#include "flow/board_progress.h"
#include "flow/board_progress_record.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/board_tool/board_builder.h"
#include "painting/board_tool/board_content.h"
#include "painting/board_tool/play_content.h"
#include "painting/dimond_btn_controller.h"
#include "painting/game_controller.h"
#include "painting/gem_placement.h"
#include "painting/image_manager.h"
#include "painting/paint_manager.h"
#include "painting/per_block_data.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/serialization.h"
#include "platform/ui.h"

namespace gp {
namespace {

constexpr int kSide = 128;
constexpr int kColours = 16;

// 8 x 8 cells in 16 colours.
std::shared_ptr<Texture> Picture() {
  auto picture = std::make_shared<Texture>(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int c = ((x / 8) + 3 * (y / 8)) % kColours;
      picture->SetPixel32(
          x, y,
          Rgba8{static_cast<std::uint8_t>(c * 16), static_cast<std::uint8_t>(255 - c * 9),
                static_cast<std::uint8_t>((c % 4) * 60), 255});
    }
  }
  return picture;
}

struct ProgressBoard {
  std::unique_ptr<Engine> engine;
  ImageManager* board = nullptr;
  UIManager* ui = nullptr;
  PlayerController* player = nullptr;
  GameController* game = nullptr;
  BoardProgress* progress = nullptr;

  ProgressBoard() {
    Log::SetEcho(false);
    EngineConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "gempaint-bench-progress";
    std::filesystem::remove_all(config.dataDir);
    engine = std::make_unique<Engine>(config);
    const board::BoardContent content =
        board::BuildBoardContent(*engine, board::MakeMarkerSprite(board::MakeMarkerPicture()));
    const board::PlayContent play = board::BuildPlayContent(*engine);
    game = &board::CreateBuilderGameState(*engine, content);
    game->DimondMat = std::make_shared<Material>();
    GameObject& level = engine->CreateGameObject("Level");
    player = &level.AddComponent<PlayerController>();
    level.AddComponent<PaintManager>();
    ui = &engine->CreateGameObject("UIManager").AddComponent<UIManager>();
    ui->ImageBtn = Ref<GameObject>(play.paletteButton);
    ui->ImageBtnSpawnPoint = Ref<GameObject>(&engine->Instantiate(*play.paletteHolder));
    board::BoardOptions options;
    options.name = "Cells";
    board = &board::BuildBoard(*engine, content, Picture(), options, *game);
    board::RunBuilderPasses(*board, false);
    board->TurnOffImageComp();
    board->Controller.Reset();
    player->_GemArtTemplates.emplace_back(&board->gameObject());
    player->CurrentGemArt = Ref<GameObject>(&board->gameObject());
    ui->UpdateUISelectionBtns();
    engine->Step();
    NewProgress();
  }
  ~ProgressBoard() {
    engine.reset();
    Log::SetEcho(true);
  }

  // A fresh keeper, as a new scene has.
  void NewProgress() {
    if (progress) Destroy(*progress);
    progress = &engine->CreateGameObject("BoardProgress").AddComponent<BoardProgress>();
  }

  // Every other block of every colour covered and counted on the palette.
  void CoverHalf() {
    for (std::size_t g = 0; g < board->blockData.size(); ++g) {
      auto& button = *ui->SelectionBtns[g]->GetComponent<DimondBtnController>();
      const auto& blocks = board->blockData[g].Block;
      for (std::size_t b = 0; b < blocks.size(); b += 2) {
        if (CoverBlock(*blocks[b]->GetComponent<PerBlockData>())) --button.ColorCountVal;
      }
    }
    game->CurrColorNum = 3;
  }

  // Back to the board as Play copies it.
  void Uncover() {
    for (std::size_t g = 0; g < board->blockData.size(); ++g) {
      auto& button = *ui->SelectionBtns[g]->GetComponent<DimondBtnController>();
      button.SetBtn(board->blockData[g].OriginolColor, static_cast<std::int32_t>(g),
                    static_cast<std::int32_t>(board->blockData[g].Block.size()));
      for (const Ref<GameObject>& block : board->blockData[g].Block) {
        auto* data = block->GetComponent<PerBlockData>();
        data->isPlayed = false;
        data->Dimond->SetActive(false);
        if (auto* box = block->GetComponent<BoxCollider>()) box->SetEnabled(false);
      }
    }
    game->BlockCounter = 0;
    player->TotalGemsPlaced = 0;
  }
};

ProgressBoard& Board() {
  static ProgressBoard board;
  return board;
}

void BM_CaptureProgress(benchmark::State& state) {
  ProgressBoard& b = Board();
  b.Uncover();
  b.CoverHalf();
  const CubeIndex cubes(*b.board);
  const ProgressKey key{0, 0, "Cells", 0};
  std::size_t bytes = 0;
  for (auto _ : state) {
    BoardProgressRecord record = CaptureProgress(*b.board, cubes, key, 3, 10);
    const std::string json = ToJson(record);
    bytes = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}

void BM_SaveProgress(benchmark::State& state) {
  ProgressBoard& b = Board();
  b.Uncover();
  b.NewProgress();
  b.progress->RestoreAtPlay();
  b.CoverHalf();
  for (auto _ : state)
    b.progress->SaveNow();
  b.progress->Flush();
  state.counters["file_bytes"] =
      static_cast<double>(std::filesystem::file_size(GameSaver::PathOf("progress")));
}

void BM_SaveProgressToDisk(benchmark::State& state) {
  ProgressBoard& b = Board();
  b.Uncover();
  b.NewProgress();
  b.progress->RestoreAtPlay();
  b.CoverHalf();
  for (auto _ : state) {
    b.progress->SaveNow();
    b.progress->Flush();
  }
}

void BM_RestoreAtPlay(benchmark::State& state) {
  ProgressBoard& b = Board();
  b.Uncover();
  b.NewProgress();
  b.progress->RestoreAtPlay();
  b.CoverHalf();
  b.progress->SaveNow();
  b.progress->Flush();
  std::int32_t restored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Uncover();
    b.NewProgress();
    b.engine->Step();
    state.ResumeTiming();
    restored = b.progress->RestoreAtPlay();
    state.PauseTiming();
    // The restore took the file's record; the next one reads the same file again.
    b.progress->SaveNow();
    b.progress->Flush();
    state.ResumeTiming();
  }
  state.counters["restored_blocks"] = restored;
}

BENCHMARK(BM_CaptureProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProgressToDisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreAtPlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
