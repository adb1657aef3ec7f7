// Reducing a 1024 x 1024 picture for a board: the whole quantise command (decode,
// downscale to 48 x 48, 16 colours, encode), its steps alone, and prepare with the same
// reduction.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "painting/area_downscale.h"
#include "painting/board_tool/board_commands.h"
#include "painting/colour_quantiser.h"
#include "photo_picture.h"
#include "platform/core/log.h"
#include "platform/render.h"

namespace {

constexpr int kSide = 1024;

// Inputs shared by every benchmark here: the settings and one generated photo, kept in memory and
// as PNG and JPEG files. The process id in the folder name keeps two runs at once from deleting
// each other's files.
class Scratch {
 public:
  Scratch()
      : dir_(std::filesystem::temp_directory_path() /
             ("gempaint-bench-quantise-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    gp::Log::SetEcho(false);
    settings_.contentDir = dir_ / "content";
    std::ostringstream out, err;
    gp::board::MakeTemplates(settings_, out, err);
    photo_ = gp::bench::MakePhoto(kSide);
    gp::bench::SavePhoto(photo_, png(), jpeg());
  }
  ~Scratch() {
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path png() const { return dir_ / "photo.png"; }
  std::filesystem::path jpeg() const { return dir_ / "photo.jpg"; }
  const std::filesystem::path& dir() const { return dir_; }
  const gp::board::ToolSettings& settings() const { return settings_; }
  const gp::Texture& photo() const { return photo_; }

 private:
  std::filesystem::path dir_;
  gp::board::ToolSettings settings_;
  gp::Texture photo_;
};

// Built on the first call, which each benchmark makes before its timing loop, so the setup is not
// measured. Google Benchmark may call a function several times to settle the iteration count; the
// static keeps the photo from being built again.
Scratch& Files() {
  static Scratch scratch;
  return scratch;
}

// Used by both command benchmarks. The step benchmarks repeat 48 and 16 as literals, so a change
// here has to be made there too for the figures to stay comparable.
const gp::board::PictureReduction kReduction{.width = 48, .height = 48, .colours = 16};

void BM_QuantiseCommand(benchmark::State& state) {
  Scratch& files = Files();
  gp::board::QuantiseRequest request;
  request.picture = state.range(0) == 0 ? files.png() : files.jpeg();
  request.output = files.dir() / "reduced.png";
  request.reduction = kReduction;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (gp::board::Quantise(request, files.settings(), out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.SetLabel(state.range(0) == 0 ? "PNG" : "JPEG");
}
BENCHMARK(BM_QuantiseCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PrepareReducedCommand(benchmark::State& state) {
  Scratch& files = Files();
  gp::board::PrepareRequest request;
  request.picture = files.png();
  request.output = files.dir() / "board.json";
  request.reduction = kReduction;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (gp::board::Prepare(request, files.settings(), out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_PrepareReducedCommand)->Unit(benchmark::kMillisecond);

void BM_DecodePicture(benchmark::State& state) {
  Scratch& files = Files();
  const auto path = state.range(0) == 0 ? files.png() : files.jpeg();
  gp::PngLimits limits{8192, 8192, 50'000'000};
  for (auto _ : state)
    benchmark::DoNotOptimize(gp::LoadPictureFile(path, limits));
  state.SetLabel(state.range(0) == 0 ? "PNG" : "JPEG");
}
BENCHMARK(BM_DecodePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1024 / 48 is 21 1/3, so output cells don't line up with whole source pixels; a kSide divisible
// by 48 would lose that case.
void BM_DownscaleTo48(benchmark::State& state) {
  const gp::Texture& photo = Files().photo();
  for (auto _ : state)
    benchmark::DoNotOptimize(gp::DownscaleAreaAverage(photo, 48, 48));
}
BENCHMARK(BM_DownscaleTo48)->Unit(benchmark::kMillisecond);

void BM_QuantiseTo16(benchmark::State& state) {
  const gp::Texture small = gp::DownscaleAreaAverage(Files().photo(), 48, 48);
  for (auto _ : state) {
    // A fresh copy starts each pass from the same unreduced pixels, whatever the call does to its
    // picture. The copy is timed too.
    gp::Texture picture = small;
    benchmark::DoNotOptimize(gp::QuantiseColours(picture, 16, 1));
  }
}
BENCHMARK(BM_QuantiseTo16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
