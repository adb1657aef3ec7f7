#pragma once
// The built-in player's painting: colour by colour, it picks the colour on the palette
// and drags the stick over that colour's waiting blocks, as a person would, until the
// board is finished or a colour cannot be finished.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/common/autoplay_hand.h"

namespace gp::app {

struct PaintOutcome {
  bool finished = false;
  // The painting stopped at the gem limit, the board not finished.
  bool stopped = false;
  int gemsPlaced = 0;
  std::string error;  // why the board could not be finished
};

class AutoplayPainter {
 public:
  AutoplayPainter(Engine& engine, AutoplayInput& hand) : engine_(engine), hand_(hand) {}

  // Called between two strokes (closing ad offers, switching sticks, screenshots).
  std::function<void()> betweenStrokes;
  // Called before each colour is picked on the palette.
  std::function<void()> beforeColour;
  // Passes over one colour's waiting blocks before the colour counts as stuck.
  int passesPerColour = 4;
  // Stops painting (finger lifted) once this many gems were placed; 0 for no limit.
  int gemLimit = 0;

  // Paints the live board to the end.
  PaintOutcome PaintBoard();

 private:
  // One stroke over the waiting blocks of a group that a finger can reach; false when
  // none is in reach.
  bool StrokeOver(std::size_t group);
  // A pan (two fingers, or the mouse's) that brings the group's nearest waiting block towards the
  // open middle of the screen; false when the view did not move.
  bool PanTowards(std::size_t group);
  // Where the group's waiting blocks show on the screen (only those a finger can touch).
  std::vector<Vec2> WaitingOnScreen(std::size_t group, bool reachableOnly);
  int Waiting(std::size_t group) const;
  // Whether the gem limit is reached.
  bool AtLimit() const;
  int remainingAtStart_ = 0;
  Engine& engine_;
  AutoplayInput& hand_;
};

}  // namespace gp::app
