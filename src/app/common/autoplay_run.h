#pragma once
// The built-in player: plays levels of the game end to end through the real input path
// (taps, drags, pans and pinches of a touch screen, or the desktop's mouse and keys), as a
// person would, and says how each level went.
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/engine.h"

namespace gp::app {

// What the built-in player plays with.
enum class AutoplayDevice : int {
  // Fingers on the touch screen: one paints, two pan and pinch.
  Touch = 0,
  // The desktop's mouse and keys alone: the left button paints, the wheel and the zoom
  // keys zoom, right- and middle-button drags and the arrow keys pan.
  Mouse = 1,
};

struct AutoplaySettings {
  // Levels to play; 0 for no end.
  int levels = 1;
  // A PNG at each stage of each level goes here ("" for none).
  std::filesystem::path screenshotDir;
  // Game seconds a stage may take before the level counts as stuck.
  double stageSeconds = 60;
  AutoplayDevice device = AutoplayDevice::Touch;
  // After this many gems the player leaves the game as a person closes it (focus lost,
  // then the window closed), so that the board's progress is kept; 0 to paint on.
  int gemLimit = 0;
};

// Plays in the engine whose main scene is loaded (or loading). One line per level on
// `out`: "level 3: gem art Duck, product kind 3, 256 gems, 48.2 s", with "256 gems (100
// restored)" when the board came back with 100 blocks covered from kept progress. With a
// gem limit the last line is "level 0: gem art Heart, product kind 0, 100 of 256 gems
// placed, then the game was closed". Returns 0 when every level was finished or the game
// was closed at the gem limit; 1 after a line saying why a level could not be finished.
int PlayLevels(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

// Leaves the game as a player closes it: focus goes, a frame runs, the window closes
// (every component hears the quit).
void CloseGame(Engine& engine);

// Starts the content's scenes (registered here unless they are already) from the splash scene,
// waits for the main scene (loading it by name when the splash does not hand over within 10 s of
// game time) and plays.
int StartAndPlay(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

}  // namespace gp::app
