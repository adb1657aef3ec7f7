// A picture of one's own, a 1024 x 1024 photograph in MyPictures, made into a 32 x 32
// board of 12 colours: the worker thread's part (decoding, downscaling, clustering), the
// two pieces of main-thread work that each take one frame (building the board in the
// game's engine, loading the board as a template), and the whole MyPictures component
// from the start of the scene to the picture's button, the first time (prepared) and on a
// later start (the stored board).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "flow/my_picture_files.h"
#include "flow/my_pictures.h"
#include "painting/board_tool/board_in_scene.h"
#include "painting/board_tool/picture_reduction.h"
#include "photo_picture.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace {

constexpr int kSide = 1024;
const gp::board::PictureReduction kReduction{
    .width = gp::kMyPictureSide, .height = gp::kMyPictureSide, .colours = gp::kMyPictureColours};

// A data folder whose MyPictures holds the photograph as PNG and as JPEG (quality 90).
class Scratch {
 public:
  Scratch()
      : dir_(std::filesystem::temp_directory_path() /
             ("gempaint-bench-mypictures-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / gp::kMyPicturesFolder);
    std::filesystem::create_directories(dir_ / "png");
    gp::Log::SetEcho(false);
    gp::bench::SavePhoto(gp::bench::MakePhoto(kSide), png(), jpeg());
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // The JPEG is the one in MyPictures; the PNG sits outside it.
  std::filesystem::path png() const { return dir_ / "png" / "photo.png"; }
  std::filesystem::path jpeg() const { return dir_ / gp::kMyPicturesFolder / "photo.jpg"; }
  const std::filesystem::path& dir() const { return dir_; }

  void ForgetStoredBoard() const {
    std::error_code ignored;
    std::filesystem::remove(gp::StoredBoardPath(jpeg()), ignored);
    std::filesystem::remove(gp::StoredKeyPath(jpeg()), ignored);
  }

 private:
  std::filesystem::path dir_;
};

Scratch& Files() {
  static Scratch scratch;
  return scratch;
}

std::unique_ptr<gp::Engine> MakeEngine() {
  gp::EngineConfig config;
  config.dataDir = Files().dir();
  return std::make_unique<gp::Engine>(config);
}

void BM_MyPictureReduce(benchmark::State& state) {
  const auto path = state.range(0) == 0 ? Files().png() : Files().jpeg();
  for (auto _ : state)
    benchmark::DoNotOptimize(gp::board::LoadBoardPicture(path, kReduction, 1));
  state.SetLabel(state.range(0) == 0 ? "PNG, worker" : "JPEG, worker");
}
BENCHMARK(BM_MyPictureReduce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MyPictureBuildStep(benchmark::State& state) {
  auto engine = MakeEngine();
  const auto reduced = gp::board::LoadBoardPicture(Files().jpeg(), kReduction, 1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto picture = std::make_shared<gp::Texture>(*reduced.texture);
    gp::board::BoardText board = gp::board::PrepareBoardText(*engine, picture, "photo");
    if (!board.Ok()) state.SkipWithError(board.error.c_str());
    bytes = board.json.size();
    state.PauseTiming();
    engine->Step();  // lets the destroyed build objects go
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  state.SetLabel("main thread, one frame");
}
BENCHMARK(BM_MyPictureBuildStep)->Unit(benchmark::kMillisecond);

void BM_MyPictureLoadStep(benchmark::State& state) {
  auto engine = MakeEngine();
  const auto reduced = gp::board::LoadBoardPicture(Files().jpeg(), kReduction, 1);
  const gp::board::BoardText board = gp::board::PrepareBoardText(
      *engine, std::make_shared<gp::Texture>(*reduced.texture), "photo");
  for (auto _ : state) {
    gp::ObjectFileResult loaded = gp::LoadObjectTrees(*engine, board.json, true);
    if (!loaded.Ok()) state.SkipWithError(loaded.error.c_str());
    state.PauseTiming();
    for (gp::GameObject* root : loaded.roots)
      engine->ReleaseTemplate(*root);
    engine->Step();
    state.ResumeTiming();
  }
  state.SetLabel("main thread, one frame");
}
BENCHMARK(BM_MyPictureLoadStep)->Unit(benchmark::kMillisecond);

// The component from its scene's first frame until the picture's board is ready (and
// its store written), frames run back to back; "longest_frame_ms" is the longest frame.
void MyPicturesStart(benchmark::State& state, bool stored) {
  double longest = 0;
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!stored) Files().ForgetStoredBoard();
    auto engine = MakeEngine();
    auto& pictures = engine->CreateGameObject("MyPictures").AddComponent<gp::MyPictures>();
    state.ResumeTiming();
    int count = 0;
    do {
      const auto begin = std::chrono::steady_clock::now();
      engine->Step();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - begin;
      longest = std::max(longest, took.count());
      ++count;
      if (pictures.Busy()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    } while (pictures.Busy() && count < 100000);
    if (pictures.readyCount() != 1) state.SkipWithError("the picture was not made a board");
    frames = count;
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames"] = frames;
}

void BM_MyPicturesFirstStart(benchmark::State& state) {
  MyPicturesStart(state, false);
}
BENCHMARK(BM_MyPicturesFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MyPicturesStoredStart(benchmark::State& state) {
  MyPicturesStart(state, true);
}
BENCHMARK(BM_MyPicturesStoredStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
