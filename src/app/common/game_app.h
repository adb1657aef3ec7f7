#pragma once
// The game executable's command line and its run.
#include <cstdint>
#include <string>
#include <vector>

#include "app/common/ads_run.h"
#include "app/common/autoplay_run.h"
#include "app/common/cli.h"
#include "app/common/crosspromo_demo.h"
#include "platform/core/log.h"

namespace gp::app {

struct GameOptions {
  bool headless = false;
  int frames = 600;
  // The random source's seed: --seed, or one from the clock (RunSeed).
  std::uint32_t seed = 1;
  bool seedGiven = false;
  std::string dataDir;
  std::string contentDir;
  // The least level of the lines the console shows (status lines always show).
  LogLevel consoleLevel = LogLevel::Warning;
  // Headless: the PNG file the last frame is written to ("" for none).
  std::string screenshot;
  // Headless: tap the main menu's Play button once it shows.
  bool pressPlay = false;
  // Headless: the scene ("Splash" or "Main") whose first frame ends the run once drawn
  // ("" to run the frames); for timing the start-up.
  std::string firstFrame;
  // The screen in pixels (headless), or the window's size when given.
  int width = 1080;
  int height = 1920;
  bool sizeGiven = false;
  // A cross-promotion catalogue for this run, and what to show from it.
  CrossPromotionRun crossPromotion;
  // The test ad network's fill and latency.
  AdNetworkOptions ads;
  // The built-in player plays `levels` levels (0: no end), with a screenshot at each
  // stage in screenshotDir when one is given.
  bool autoplay = false;
  int levels = 1;
  bool levelsGiven = false;
  std::string screenshotDir;
  // What the built-in player plays with: the touch screen, or the mouse and keys alone.
  AutoplayDevice autoplayDevice = AutoplayDevice::Touch;
  // The board the first level plays in place of its gem art's ("" for the gem art's own):
  // a board of the content by name, or a board file's path.
  std::string board;
  // Autoplay: after this many gems the game is closed as a player closes it (0: never).
  int autoplayGems = 0;
};

const std::vector<OptionSpec>& GameOptionSpecs();

// Exit codes: 0 ran, 1 failed, 2 bad command line.
int RunGameMain(int argc, char** argv);

// Headless run: starts in the splash scene, whose ads manager moves on to the main scene,
// and runs frames; prints what was loaded to out and writes the screenshot
// if one is asked for. Returns the exit code.
int RunHeadless(const GameOptions& options, std::string& out);

// Desktop run: opens the window on the main scene and runs in real
// time until the window is closed. Returns the exit code; 3 when no window could be
// opened (nothing was run).
int RunWindow(const GameOptions& options);

// The built-in player (--autoplay): in a window when a display is there and --headless
// is not given, else headless. Returns the exit code: 0 when every level was finished.
int RunAutoplay(const GameOptions& options);

// True when a display server is there to open a window on (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

}  // namespace gp::app
