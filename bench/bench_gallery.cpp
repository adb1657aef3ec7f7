// The gallery and the capture at a phone's screen size (1080 x 1920):
//   BM_GalleryStart/N      a scene start listing N saved photographs: reading and decoding
//                          each file, one frame copied per picture (GetAllImages)
//   BM_ReadScreen          the end-of-frame read-back of the main scene's drawn frame
//   BM_EncodePhotograph    PNG encoding of that frame at a zlib level and row filters
//   BM_DecodePhotograph    decoding one saved photograph
//   BM_CaptureRoutine      the whole capture: read-back, encode, atomic write and fsync
// The photograph is the main scene as the game draws it (menu, customer, interface).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "capture/gallery_controller.h"
#include "capture/photograph.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {
namespace {

const std::filesystem::path kContent = GEMPAINT_CONTENT_DIR;

class Folder {
 public:
  explicit Folder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("gempaint-bench-" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

EngineConfig Config(const std::filesystem::path& data) {
  EngineConfig config;
  config.dataDir = data;
  return config;
}

// The main scene drawn once, read back.
std::shared_ptr<Texture> MainScenePhotograph() {
  static std::shared_ptr<Texture> photo = [] {
    Folder data("photo");
    Log::SetEcho(false);
    Engine engine(Config(data.path()));
    RenderService::Configure(engine, DisplaySettings{});
    ObjectFileResult loaded = LoadObjectFile(engine, kContent / "scenes" / "main.json", false);
    if (!loaded.Ok()) throw std::runtime_error(loaded.error);
    engine.RunFrames(3);
    return TakePhotograph();
  }();
  return photo;
}

// A busier picture: the painting view of a 64 x 64 board with its markers and numbers.
std::shared_ptr<Texture> BoardPhotograph() {
  static std::shared_ptr<Texture> photo = [] {
    PngDecodeResult loaded = LoadPngFile(kContent / ".." / "docs" / "screenshot-board.png");
    if (!loaded.Ok()) throw std::runtime_error(loaded.error);
    return loaded.texture;
  }();
  return photo;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_GalleryStart(benchmark::State& state) {
  const int pictures = static_cast<int>(state.range(0));
  Folder data("gallery");
  std::filesystem::create_directories(data.path() / "Faces");
  const auto photo = MainScenePhotograph();
  for (int i = 0; i < pictures; ++i) {
    const auto name = "Image01_01_2025_10_00_" + std::to_string(100 + i) + ".png";
    SavePngFile(data.path() / "Faces" / name, *photo, kPhotographEncoding);
  }
  Log::SetEcho(false);
  std::size_t pixelBytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Engine engine(Config(data.path()));
      GameObject& canvas = engine.CreateGameObject("Canvas");
      canvas.AddComponent<Canvas>();
      GameObject& holder = canvas.CreateChild("Gallery Frames");
      holder.AddComponent<RectTransform>();
      holder.AddComponent<GridLayoutGroup>();
      GameObject& object = engine.CreateGameObject("GalleryController");
      auto& gallery = object.AddComponent<GalleryController>();
      gallery.frame = Ref<GameObject>(engine.Service<TemplateLibrary>().Get("gallery/frame"));
      gallery.frameHolder = Ref<GameObject>(&holder);
      state.ResumeTiming();
      engine.Step();  // Start: the listing
      state.PauseTiming();
      if (holder.transform().childCount() != pictures) state.SkipWithError("frames missing");
      pixelBytes = 0;
      for (int i = 0; i < holder.transform().childCount(); ++i) {
        Transform& picture = holder.transform().GetChild(i).GetChild(0).GetChild(0);
        pixelBytes += picture.gameObject().GetComponent<Image>()->sprite->texture->Pixels().size();
      }
    }
    state.ResumeTiming();
  }
  state.counters["kept_MB"] = static_cast<double>(pixelBytes) / 1e6;
  state.counters["peak_RSS_MB"] = PeakMegabytes();
}
BENCHMARK(BM_GalleryStart)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadScreen(benchmark::State& state) {
  Folder data("read");
  Log::SetEcho(false);
  Engine engine(Config(data.path()));
  RenderService& render = RenderService::Configure(engine, DisplaySettings{});
  ObjectFileResult loaded = LoadObjectFile(engine, kContent / "scenes" / "main.json", false);
  if (!loaded.Ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  engine.RunFrames(2);
  for (auto _ : state) {
    state.PauseTiming();
    render.DrawFrame();
    render.FinishDrawing();
    state.ResumeTiming();
    benchmark::DoNotOptimize(TakePhotograph());
  }
}
BENCHMARK(BM_ReadScreen)->Unit(benchmark::kMillisecond);

void BM_EncodePhotograph(benchmark::State& state) {
  const auto photo = state.range(2) == 0 ? MainScenePhotograph() : BoardPhotograph();
  const PngEncodeOptions options{static_cast<int>(state.range(0)),
                                 static_cast<PngRowFilters>(state.range(1)), true};
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = EncodePng(*photo, options).size();
  }
  state.counters["file_KB"] = static_cast<double>(bytes) / 1e3;
}
// Level, filters (0 all, 1 none, 2 sub, 3 up, 4 Paeth), picture (0 main scene, 1 board).
BENCHMARK(BM_EncodePhotograph)
    ->ArgsProduct({{6}, {0}, {0, 1}})
    ->ArgsProduct({{1}, {0, 1, 2, 3, 4}, {0, 1}})
    ->ArgsProduct({{3}, {2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_DecodePhotograph(benchmark::State& state) {
  const auto photo = state.range(2) == 0 ? MainScenePhotograph() : BoardPhotograph();
  const PngEncodeOptions options{static_cast<int>(state.range(0)),
                                 static_cast<PngRowFilters>(state.range(1)), true};
  const std::vector<std::uint8_t> png = EncodePng(*photo, options);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodePng(png));
  }
  state.counters["file_KB"] = static_cast<double>(png.size()) / 1e3;
}
// Encoded as above.
BENCHMARK(BM_DecodePhotograph)
    ->ArgsProduct({{6}, {0}, {0, 1}})
    ->ArgsProduct({{1}, {1, 2, 3}, {0, 1}})
    ->ArgsProduct({{3}, {3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_CaptureRoutine(benchmark::State& state) {
  Folder data("capture");
  Log::SetEcho(false);
  Engine engine(Config(data.path()));
  RenderService::Configure(engine, DisplaySettings{});
  ObjectFileResult loaded = LoadObjectFile(engine, kContent / "scenes" / "main.json", false);
  if (!loaded.Ok()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  engine.RunFrames(2);
  GalleryController* gallery = GalleryController::instance.Get();
  int second = 0;
  for (auto _ : state) {
    const int s = second++;
    gallery->clock = [s] { return LocalDateTime{2025, 1, 1, 10, s / 60 % 60, s % 60}; };
    gallery->TakeScreenShot();
    engine.Step();  // the photograph is taken and written at the end of this frame
  }
}
BENCHMARK(BM_CaptureRoutine)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
