/*
 * Runs the game from the command line in one of three ways: headless, in a window, or with the
 * built-in player. The options are checked before an engine is made, and a bad one ends the
 * process with code 2. Each run then follows the same order: engine, render service, scene
 * adjusts, scene registration, ad network, and after that the frames. A window that cannot be
 * opened falls back to a headless run, which collects its report in a string that is printed at
 * the end.
 */
#include "app/common/game_app.h"

#include "platform/core/sdl/sdl_open_url.h"
#ifdef __EMSCRIPTEN__
#include "platform/core/web/browser_open_url.h"
#endif

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/common/ads_run.h"
#include "app/common/autoplay_run.h"
#include "app/common/board_option.h"
#include "app/common/content_scenes.h"
#include "app/common/customer_description.h"
#include "app/common/press_play.h"
#include "app/common/run_log.h"
#include "app/common/run_seed.h"
#include "app/common/startup_clock.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/render.h"
#include "platform/render/render_service.h"

namespace gp::app {
namespace {

// Compared with the active scene's name to tell when the splash is over, so it must equal the name
// in the content's build list. The board adjust tests for the same name.
constexpr const char* kMainScene = "Main";
constexpr int kMinScreenSide = 16;
constexpr int kMaxScreenSide = 8192;

// The whole text must be the number: "12x", " 12", "+12" and an empty text fail. A number outside
// the range may already have been written to out, so out counts only when the result is true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

// "WxH", each side within the limits.
bool ParseSize(const std::string& text, int& width, int& height) {
  // The first 'x' splits, so "1080x1920x3" leaves "1920x3" for the height, which ParseInt refuses.
  // Width and height are written only when both sides are good.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!ParseInt(text.substr(0, x), kMinScreenSide, kMaxScreenSide, w) ||
      !ParseInt(text.substr(x + 1), kMinScreenSide, kMaxScreenSide, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// A folder that is there or can be made; false with why not.
bool UsableFolder(const std::string& folder, std::string& why) {
  if (folder.empty()) {
    why = "is no folder name";
    return false;
  }
  std::error_code error;
  // A plain file of that name is caught before the creation, which gives a clearer reason than the
  // system's message.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    why = "is not a folder";
    return false;
  }
  // Missing parents are made too, and a folder that already exists is no error. A folder made here
  // stays, even if the probe below fails.
  std::filesystem::create_directories(folder, error);
  if (error) {
    why = "cannot be made: " + error.message();
    return false;
  }
  if (!std::filesystem::is_directory(folder, error)) {
    why = "is not a folder";
    return false;
  }
  // A file is made and removed again: whether the folder can be written is known only so.
  const std::filesystem::path probe = std::filesystem::path(folder) / ".gempaint-write-probe";
  try {
    WriteFileBytes(probe, {});
    DeleteFile(probe);
  } catch (const FileError& e) {
    why = std::string("cannot be written: ") + e.what();
    return false;
  }
  return true;
}

// A folder option left empty keeps the value that EngineConfig starts with. The virtual clock is
// for headless runs, whose game time then does not depend on how fast the machine runs them.
EngineConfig MakeConfig(const GameOptions& options, bool virtualClock) {
  EngineConfig config;
  config.virtualClock = virtualClock;
  config.seed = options.seed;
  config.screenWidth = options.width;
  config.screenHeight = options.height;
  if (!options.dataDir.empty()) config.dataDir = options.dataDir;
  if (!options.contentDir.empty()) config.contentDir = options.contentDir;
  return config;
}

// Draws the scene's first frame, waits for the GL to finish it and says how long the
// process took to get there.
std::string DrawFirstFrame(Engine& engine, const std::string& scene) {
  RenderService& render = engine.Service<RenderService>();
  render.DrawFrame();
  // The clock is read after this call; reading it right after DrawFrame could miss drawing work
  // still under way.
  render.FinishDrawing();
  const StartupClock::Reading reading = StartupClock::Read();
  char text[160];
  std::snprintf(text, sizeof text,
                "first frame of \"%s\" drawn: frame %lld, %.1f ms since start, %.1f ms of CPU\n",
                scene.c_str(), static_cast<long long>(engine.frameCount()), reading.wallMs,
                reading.cpuMs);
  return text;
}

// What changes in the scenes before they start: --ad-consent's and --board's. False with
// the line to print when the chosen board cannot be loaded.
bool ScenesAdjust(Engine& engine, const GameOptions& options, SceneAdjust& adjust,
                  std::string& error) {
  // The ad adjust may be the only one. When a board is chosen as well, the ad adjust runs first
  // and the board's second, on the same templates.
  adjust = AdSceneAdjust(options.ads);
  if (options.board.empty()) return true;
  // A separate variable, because LoadBoardChoice assigns its adjust and would replace the ad one.
  SceneAdjust board;
  if (!LoadBoardChoice(engine, options.board, board, error)) {
    error = "gempaint: --board: " + error + "\n";
    return false;
  }
  adjust = BothAdjusts(std::move(adjust), std::move(board));
  return true;
}

}  // namespace

// One table serves both the parser and the help text. An option has to be listed here to be
// accepted, and RunGameMain then reads it by the same name. An empty second column makes it a flag
// that refuses a value. The table is built on the first call and the reference stays valid until
// the process ends.
const std::vector<OptionSpec>& GameOptionSpecs() {
  static const std::vector<OptionSpec> specs = {
      {"--help", "", "show this help and exit"},
      {"--version", "", "print the name and version and exit"},
      {"--headless", "", "run without a window (the default when there is no display)"},
      {"--frames", "N", "headless: number of frames to run (default 600)"},
      {"--screenshot", "PATH", "headless: write the last frame to PATH as a PNG picture"},
      {"--press-play", "",
       "headless: tap the main menu's Play button once it shows (a screenshot then shows the "
       "work view)"},
      {"--first-frame", "SCENE",
       "headless: stop once the first frame of SCENE (Splash or Main) is drawn, and print "
       "the time it took (for timing the start-up)"},
      {"--size", "WxH",
       "screen size in pixels (default 1080x1920); with a window, the window's size "
       "(default 540x960)"},
      {"--seed", "N",
       "seed of the random source (default: one from the clock, so every launch draws "
       "another customer; the run prints the seed it used)"},
      {"--autoplay", "", "the built-in player plays levels through the touch screen"},
      {"--levels", "N", "autoplay: levels to play (default 1 headless, no end in a window)"},
      {"--screenshot-dir", "DIR", "autoplay: a PNG of every stage of every level in DIR"},
      {"--input", "WHAT",
       "autoplay: touch (the default) plays with fingers on the touch screen, mouse with the "
       "desktop's mouse and keys alone"},
      {"--autoplay-gems", "N",
       "autoplay: after placing N gems, close the game as a player does (focus lost, window "
       "closed); the board's progress is kept for the next start"},
      {"--board", "NAME",
       "the first level plays this board in place of its gem art's: a board of the content's "
       "boards/ by name (heart, phone/star, badge64), or a .board or .json board file by path"},
      {"--data-dir", "DIR", "persistent data folder (default: $XDG_DATA_HOME/gempaint)"},
      {"--log", "LEVEL",
       "console lines: warning (the default: warnings, errors and status lines), info (every "
       "line) or error; every line goes to the log file, DIR/gempaint.log"},
      {"--verbose", "", "console: every line (the same as --log info)"},
      {"--quiet", "", "console: errors only (the same as --log error)"},
      {"--content", "DIR",
       "content folder (default: $GEMPAINT_CONTENT, else the installed one, ../share/gempaint "
       "beside the executable, else the source tree's content/)"},
      {"--ad-fill", "SHARE", "share of test ad network loads that fill, 0 to 1 (default 1)"},
      {"--ad-latency", "SECONDS",
       "seconds the test ad network takes to answer a load, 0 to 60 (default 0.5)"},
      {"--ad-close", "SECONDS",
       "close a shown full-screen ad after SECONDS, as a player would (default: 5 "
       "headless, never with a window)"},
      {"--ad-show", "WHAT", "interstitial or rewarded: show it once the main scene is up"},
      {"--ad-consent", "", "ask the player's age in the consent dialog before ads start"},
      {"--crosspromo-catalogue", "URL",
       "load the cross-promotion catalogue at URL for this run (see tools/crosspromo_server.py)"},
      {"--crosspromo-show", "WHAT",
       "interstitial or banner: show it as soon as its creatives are loaded"},
  };
  return specs;
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  // A variable that is set but empty counts as absent. A set one does not prove that a window will
  // open, so the callers also handle a failing OpenDisplay.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
#endif
}

// Returns 0 on success, 1 when no scene or screenshot could be had or Play was never tapped, and 2
// for a board that fails to load. What was gathered in out before a failure stays there for the
// caller to print.
int RunHeadless(const GameOptions& options, std::string& out) {
  Engine engine(MakeConfig(options, true));
  RenderService::Configure(engine, DisplaySettings{DisplayKind::Headless});
  SceneAdjust adjust;
  // Comes before RegisterContentScenes, which copies the adjust into each scene's loader; a later
  // change to adjust would not reach them.
  if (std::string error; !ScenesAdjust(engine, options, adjust, error)) {
    out += error;
    return 2;
  }
  const int scenes = RegisterContentScenes(engine, adjust);
  if (scenes == 0) {
    out += "no scenes to load\n";
    return 1;
  }
  out += "content folder: " + engine.Service<TemplateLibrary>().contentDir().string() + "\n";
  ConfigureAdNetwork(engine, options.ads, true);
  AdNetworkOptions ads = options.ads;
  PlayPress playPress;
  // The game starts in the splash scene; its ads manager moves on to the main scene.
  engine.LoadScene(0);
  int frames = 0;
  // Each turn handles one stay in a scene: one step builds it, then the inner loop runs it until
  // the build index changes. Both loops count in frames, so with 10 frames and a change after the
  // 4th, the next scene gets the remaining 6.
  while (frames < options.frames) {
    engine.Step();  // builds the scene
    ++frames;
    const SceneInfo built = engine.activeScene();
    // Ends the run at once, without the scene report, the ad lines or a screenshot.
    if (!options.firstFrame.empty() && built.name == options.firstFrame) {
      out += DrawFirstFrame(engine, built.name);
      return 0;
    }
    // Described right after the build, before later frames can add or remove root objects.
    const auto roots = DescribeScene(engine);
    out += "scene " + std::to_string(built.buildIndex) + " \"" + built.name +
           "\": " + std::to_string(roots.size()) + " root objects\n";
    for (const auto& line : roots)
      out += "  " + line + "\n";
    std::string extraLines;
    // Cross-promotion runs in the main scene only, and only when a catalogue is given.
    CrossPromotionRun crossPromotion;
    if (engine.activeScene().name == kMainScene) {
      // A fresh copy for each stay in the main scene, so shown starts as false and a creative can
      // be shown again after a return.
      crossPromotion = options.crossPromotion;
      std::string error;
      if (!StartCrossPromotion(engine, crossPromotion, error))
        extraLines += "no cross-promotion: " + error + "\n";
    }
    // Until the frames are used up or another scene is asked for.
    for (; frames < options.frames && engine.activeScene().buildIndex == built.buildIndex;
         ++frames) {
      engine.Step();
      StepAdShow(engine, ads);
      // The virtual clock does not wait for real time, so up to 2 ms of real waiting per frame
      // lets web requests advance.
      StepCrossPromotion(engine, crossPromotion, 2);
      if (options.pressPlay) playPress.Step(engine);
    }
    // Outside the main scene the run has no catalogue, and this adds an empty string.
    extraLines += DescribeCrossPromotion(crossPromotion);
    out += extraLines;
  }
  if (const std::string customer = DescribeCustomer(); !customer.empty()) out += customer + "\n";
  out += DescribeAds(engine);
  if (options.pressPlay) out += playPress.Describe();
  out += "ran " + std::to_string(engine.frameCount()) + " frames, " +
         std::to_string(engine.time()) + " s of game time\n";
  if (!options.screenshot.empty()) {
    auto& render = engine.Service<RenderService>();
    const auto saved = render.SaveScreen(ScreenContent::WithOverlays, options.screenshot);
    // Two kinds of failure: no result at all means that nothing was drawn, while a result that is
    // not Ok means that the picture could not be written.
    if (!saved) {
      out += "screenshot failed: nothing could be drawn\n";
      return 1;
    }
    if (!saved->Ok()) {
      out += "screenshot failed: " + saved->error + "\n";
      return 1;
    }
    out += "screenshot " + options.screenshot + " (" + std::to_string(engine.screenWidth()) +
           " x " + std::to_string(engine.screenHeight()) + ")\n";
  }
  // A run asked to press Play fails when the button was never tapped, even if its screenshot was
  // written.
  return options.pressPlay && !playPress.tapped() ? 1 : 0;
}

// Plays through StartAndPlay and returns its exit code, or 2 when the chosen board cannot be
// loaded. Its lines go straight to standard output while it plays, unlike the collected report of
// RunHeadless.
int RunAutoplay(const GameOptions& options) {
  // Decided before the engine is made, because the choice of clock is part of the engine's
  // configuration.
  const bool window = !options.headless && HasDisplay();
  Engine engine(MakeConfig(options, !window));
  DisplaySettings settings;
  settings.kind = window ? DisplayKind::Window : DisplayKind::Headless;
  // The built-in player counts its moves in frames: each one is drawn and shown, which
  // paces them as a window's frames have always been paced.
  settings.drawOnlyChanges = false;
  RenderService& render = RenderService::Configure(engine, settings);
  if (window && !render.OpenDisplay()) {
    std::cerr << "gempaint: no window could be opened; playing headless\n";
    RenderService::Configure(engine, DisplaySettings{DisplayKind::Headless});
  }
  SceneAdjust adjust;
  if (std::string error; !ScenesAdjust(engine, options, adjust, error)) {
    std::cerr << error;
    return 2;
  }
  RegisterContentScenes(engine, adjust);
  ConfigureAdNetwork(engine, options.ads, !window);
  AutoplaySettings play;
  // A given --levels wins, also when it is 0. Without it a window plays on with 0, meaning no end,
  // and a headless run plays 1 level.
  play.levels = options.levelsGiven ? options.levels : (window ? 0 : 1);
  play.screenshotDir = options.screenshotDir;
  play.device = options.autoplayDevice;
  play.gemLimit = options.autoplayGems;
  const int code = StartAndPlay(engine, play, std::cout);
  if (!options.screenshotDir.empty())
    std::cout << "screenshots of every stage are in " << options.screenshotDir << "\n";
  return code;
}

// Returns 0 after a normal close, 1 when the first scene cannot be loaded, 2 for a board that
// fails to load, and 3 when no window opens. RunGameMain treats 3 as a request to go on headless,
// so no other failure may use it.
int RunWindow(const GameOptions& options) {
  EngineConfig config = MakeConfig(options, false);
  // On the desktop addresses open in the system's browser, in the browser build in a new tab
  // (headless runs only record them).
#ifdef __EMSCRIPTEN__
  config.openAddress = BrowserOpenUrl;
#else
  config.openAddress = SdlOpenUrl;
#endif
  Engine engine(config);
  DisplaySettings settings;
  settings.kind = DisplayKind::Window;
  // Without --size the window keeps the default of DisplaySettings, although options.width and
  // options.height still set the engine's screen size.
  if (options.sizeGiven) {
    settings.windowWidth = options.width;
    settings.windowHeight = options.height;
  }
  RenderService& render = RenderService::Configure(engine, settings);
  // Tried before any board or scene is loaded, so that the headless fallback starts with little
  // work wasted.
  if (!render.OpenDisplay()) return 3;
  SceneAdjust adjust;
  if (std::string error; !ScenesAdjust(engine, options, adjust, error)) {
    std::cerr << error;
    return 2;
  }
  RegisterContentScenes(engine, adjust);
  ConfigureAdNetwork(engine, options.ads, false);
  // The game starts in the splash scene; its ads manager moves on to the main scene.
  if (!engine.LoadScene(0)) return 1;
  // The splash phase ends when the main scene becomes the active one, or when the player closes
  // the window.
  do {
    engine.Step();
    render.WaitWhileStill();
  } while (!render.quitRequested() && engine.activeScene().name != kMainScene);
  if (render.quitRequested()) return 0;
  engine.Step();  // builds the scene
  std::string error;
  CrossPromotionRun crossPromotion = options.crossPromotion;
  // Called after the step above because the manager is looked up in the built scene. A failure is
  // only printed and the game goes on without cross-promotion.
  if (!StartCrossPromotion(engine, crossPromotion, error))
    std::cerr << "gempaint: no cross-promotion: " << error << "\n";
  while (!render.quitRequested()) {
    engine.Step();
    // No extra wait here: this run uses the real clock, so requests have real time between frames.
    StepCrossPromotion(engine, crossPromotion, 0);
    render.WaitWhileStill();
  }
  // The window was closed: the game saves what it keeps.
  engine.NotifyQuit();
  return 0;
}

// Returns the exit code of the process. Errors of the command line itself come first, then --help
// and --version, then the values one by one; the first bad value ends the run with 2. An unknown
// option is therefore reported even beside --help.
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
  if (parsed.Has("--version")) {
    std::cout << VersionText("gempaint");
    return 0;
  }
  GameOptions options;
  options.headless = parsed.Has("--headless");
  long long number = 0;
  if (auto frames = parsed.Get("--frames")) {
    // The upper limit keeps the later cast to int in range.
    if (!ParseInt(*frames, 1, 100000000, number)) {
      std::cerr << "gempaint: --frames needs a whole number of at least 1, not '" << *frames
                << "'\n";
      return 2;
    }
    options.frames = static_cast<int>(number);
  }
  if (auto seed = parsed.Get("--seed")) {
    // The limit is the largest 32-bit unsigned value, so the cast below loses nothing.
    if (!ParseInt(*seed, 0, 4294967295LL, number)) {
      std::cerr << "gempaint: --seed needs a whole number from 0 to 4294967295, not '" << *seed
                << "'\n";
      return 2;
    }
    options.seed = static_cast<std::uint32_t>(number);
    options.seedGiven = true;
  }
  options.seed = RunSeed(options.seedGiven ? std::optional(options.seed) : std::nullopt);
  // Printed in both cases, so that a run with a clock seed can be repeated by passing the number
  // to --seed.
  std::cout << "random seed " << options.seed << (options.seedGiven ? "" : " (from the clock)")
            << "\n";
  if (auto size = parsed.Get("--size")) {
    if (!ParseSize(*size, options.width, options.height)) {
      std::cerr << "gempaint: --size needs WIDTHxHEIGHT, each from " << kMinScreenSide << " to "
                << kMaxScreenSide << " pixels, not '" << *size << "'\n";
      return 2;
    }
    options.sizeGiven = true;
  }
  options.screenshot = parsed.Get("--screenshot").value_or("");
  // "--screenshot=" gives an empty name, which would otherwise look the same as no screenshot at
  // all.
  if (parsed.Has("--screenshot") && options.screenshot.empty()) {
    std::cerr << "gempaint: --screenshot needs a file name\n";
    return 2;
  }
  options.pressPlay = parsed.Has("--press-play");
  options.firstFrame = parsed.Get("--first-frame").value_or("");
  if (parsed.Has("--first-frame") && options.firstFrame != "Splash" &&
      options.firstFrame != kMainScene) {
    std::cerr << "gempaint: --first-frame needs Splash or Main, not '" << options.firstFrame
              << "'\n";
    return 2;
  }
  if (std::string error; !ParseAdNetworkOptions(parsed, options.ads, error)) {
    std::cerr << "gempaint: " << error << "\n";
    return 2;
  }
  options.dataDir = parsed.Get("--data-dir").value_or("");
  // Tested by presence, not by content: an empty folder name is refused by UsableFolder instead of
  // quietly meaning the default.
  if (parsed.Has("--data-dir")) {
    std::string why;
    if (!UsableFolder(options.dataDir, why)) {
      std::cerr << "gempaint: --data-dir needs a folder it can use: '" << options.dataDir << "' "
                << why << "\n";
      return 2;
    }
  }
  // The three tests add up as 0 or 1 each, so any two together are refused. Repeating one of them
  // still counts as 1.
  if (parsed.Has("--log") + parsed.Has("--verbose") + parsed.Has("--quiet") > 1) {
    std::cerr << "gempaint: choose one of --log, --verbose and --quiet\n";
    return 2;
  }
  if (parsed.Has("--verbose")) options.consoleLevel = LogLevel::Info;
  if (parsed.Has("--quiet")) options.consoleLevel = LogLevel::Error;
  if (auto level = parsed.Get("--log")) {
    if (!ParseConsoleLevel(*level, options.consoleLevel)) {
      std::cerr << "gempaint: --log needs info, warning or error, not '" << *level << "'\n";
      return 2;
    }
  }
  options.contentDir = parsed.Get("--content").value_or("");
  options.board = parsed.Get("--board").value_or("");
  if (parsed.Has("--board")) {
    // The check needs the content folder before an engine exists, so the default is worked out
    // here when --content is empty or absent.
    const std::filesystem::path content = options.contentDir.empty()
                                              ? TemplateLibrary::DefaultContentDir()
                                              : std::filesystem::path(options.contentDir);
    // This finds a missing board early. One that is present but cannot be loaded, or has no
    // ImageManager, is found later by LoadBoardChoice.
    if (const std::string why = CheckBoardChoice(content, options.board); !why.empty()) {
      std::cerr << "gempaint: --board needs a board of " << (content / "boards").string()
                << " or a board file: " << why << "\n";
      return 2;
    }
  }
  options.crossPromotion.catalogue = parsed.Get("--crosspromo-catalogue").value_or("");
  options.crossPromotion.show = parsed.Get("--crosspromo-show").value_or("");
  if (const std::string why = CheckCrossPromotionRun(options.crossPromotion); !why.empty()) {
    std::cerr << "gempaint: " << why << "\n";
    return 2;
  }

  options.autoplay = parsed.Has("--autoplay");
  if (auto levels = parsed.Get("--levels")) {
    // Zero is allowed and stands for playing without end; levelsGiven tells it apart from an
    // option that was not used.
    if (!ParseInt(*levels, 0, 1000000, number)) {
      std::cerr << "gempaint: --levels needs a whole number from 0 to 1000000, not '" << *levels
                << "'\n";
      return 2;
    }
    options.levels = static_cast<int>(number);
    options.levelsGiven = true;
  }
  options.screenshotDir = parsed.Get("--screenshot-dir").value_or("");
  if (auto input = parsed.Get("--input")) {
    if (*input == "mouse") {
      options.autoplayDevice = AutoplayDevice::Mouse;
    } else if (*input != "touch") {
      std::cerr << "gempaint: --input needs touch or mouse, not '" << *input << "'\n";
      return 2;
    }
  }
  if (auto gems = parsed.Get("--autoplay-gems")) {
    if (!ParseInt(*gems, 1, 100000000, number)) {
      std::cerr << "gempaint: --autoplay-gems needs a whole number of at least 1, not '" << *gems
                << "'\n";
      return 2;
    }
    options.autoplayGems = static_cast<int>(number);
  }
  // Refused instead of ignored, so that a forgotten --autoplay is noticed.
  if ((parsed.Has("--levels") || parsed.Has("--screenshot-dir") || parsed.Has("--input")) &&
      !options.autoplay) {
    std::cerr << "gempaint: --levels, --screenshot-dir and --input go with --autoplay\n";
    return 2;
  }
  if (parsed.Has("--autoplay-gems") && !options.autoplay) {
    std::cerr << "gempaint: --autoplay-gems goes with --autoplay\n";
    return 2;
  }
  if (parsed.Has("--screenshot-dir")) {
    std::string why;
    // Checked after the test for --autoplay, because UsableFolder creates the folder and a refused
    // command line should not leave one behind.
    if (!UsableFolder(options.screenshotDir, why)) {
      std::cerr << "gempaint: --screenshot-dir needs a folder it can use: '"
                << options.screenshotDir << "' " << why << "\n";
      return 2;
    }
  }
  // Made once the options are known to be good, and kept as a local so that it lives through
  // whichever run follows. The log's folder is the --data-dir one when given.
  const RunLog runLog(options.consoleLevel, options.dataDir.empty()
                                                ? DefaultDataFolder()
                                                : std::filesystem::path(options.dataDir));
  Log::Info("content folder: " + (options.contentDir.empty()
                                      ? TemplateLibrary::DefaultContentDir()
                                      : std::filesystem::path(options.contentDir))
                                     .string());
  if (options.autoplay) return RunAutoplay(options);

  // A screenshot is taken of a headless run.
  if (!options.headless && options.screenshot.empty() && HasDisplay()) {
    const int code = RunWindow(options);
    // Code 3 alone falls through; other codes, failures included, are final.
    if (code != 3) return code;
    std::cerr << "gempaint: no window could be opened; running headless\n";
  }
  std::string out;
  const int code = RunHeadless(options, out);
  std::cout << out;
  return code;
}

}  // namespace gp::app
