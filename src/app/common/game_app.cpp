#include "app/common/game_app.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "app/common/content_scenes.h"
#include "platform/engine.h"
#include "platform/template_library.h"

namespace gp::app {
namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

}  // namespace

const std::vector<OptionSpec>& GameOptionSpecs() {
  static const std::vector<OptionSpec> specs = {
      {"--help", "", "show this help and exit"},
      {"--headless", "", "run without a window (the default when there is no display)"},
      {"--frames", "N", "headless: number of frames to run (default 600)"},
      {"--seed", "N", "seed of the random source (default 1)"},
      {"--data-dir", "DIR", "persistent data folder (default: $XDG_DATA_HOME/gempaint)"},
      {"--content", "DIR", "content folder (default: the source tree's content/)"},
  };
  return specs;
}

int RunHeadless(const GameOptions& options, std::string& out) {
  EngineConfig config;
  config.virtualClock = true;
  config.seed = options.seed;
  if (!options.dataDir.empty()) config.dataDir = options.dataDir;
  if (!options.contentDir.empty()) config.contentDir = options.contentDir;
  Engine engine(config);
  const int scenes = RegisterContentScenes(engine);
  if (scenes == 0) {
    out += "no scenes to load\n";
    return 1;
  }
  out += "data folder: " + engine.persistentDataPath().string() + "\n";
  out += "content folder: " + engine.Service<TemplateLibrary>().contentDir().string() + "\n";
  const int framesPerScene = std::max(1, options.frames / scenes);
  for (int index = 0; index < scenes; ++index) {
    engine.LoadScene(index);
    engine.RunFrames(framesPerScene);
    const SceneInfo scene = engine.activeScene();
    const auto roots = DescribeScene(engine);
    out += "scene " + std::to_string(scene.buildIndex) + " \"" + scene.name + "\": " +
           std::to_string(roots.size()) + " root objects\n";
    for (const auto& line : roots) out += "  " + line + "\n";
  }
  out += "ran " + std::to_string(engine.frameCount()) + " frames, " +
         std::to_string(engine.time()) + " s of game time\n";
  return 0;
}

int RunGameMain(int argc, char** argv) {
  const auto& specs = GameOptionSpecs();
  ParsedOptions parsed = ParseOptions(argc, argv, 1, specs);
  if (!parsed.error.empty()) {
    std::cerr << "gempaint: " << parsed.error << "\nTry 'gempaint --help'.\n";
    return 2;
  }
  if (!parsed.positional.empty()) {
    std::cerr << "gempaint: unexpected argument " << parsed.positional.front()
              << "\nTry 'gempaint --help'.\n";
    return 2;
  }
  if (parsed.Has("--help")) {
    std::cout << FormatHelp("gempaint [options]", specs);
    return 0;
  }
  GameOptions options;
  options.headless = parsed.Has("--headless");
  long long number = 0;
  if (auto frames = parsed.Get("--frames")) {
    if (!ParseInt(*frames, 1, 100000000, number)) {
      std::cerr << "gempaint: --frames needs a whole number of at least 1, not '" << *frames
                << "'\n";
      return 2;
    }
    options.frames = static_cast<int>(number);
  }
  if (auto seed = parsed.Get("--seed")) {
    if (!ParseInt(*seed, 0, 4294967295LL, number)) {
      std::cerr << "gempaint: --seed needs a whole number from 0 to 4294967295, not '" << *seed
                << "'\n";
      return 2;
    }
    options.seed = static_cast<std::uint32_t>(number);
  }
  options.dataDir = parsed.Get("--data-dir").value_or("");
  options.contentDir = parsed.Get("--content").value_or("");

  std::string out;
  const int code = RunHeadless(options, out);
  std::cout << out;
  return code;
}

}  // namespace gp::app
