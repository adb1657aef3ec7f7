#pragma once
// Turns SDL's events into the engine's: touch fingers into the input queue (screen pixels
// with the origin at the bottom-left corner); the mouse's buttons, motion and wheel and
// the arrow and zoom keys into the desktop gestures (one painting finger, two fingers
// that pan and pinch); letter keys pressed into the input queue's key events; a held Ctrl
// or Shift into the pinch modifier; focus and background changes into the engine's
// notices; and a close into the quit flag. Window sizes are the display's business.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input_events.h"

union SDL_Event;

namespace gp {

class SdlEventTranslator {
 public:
  // The window's size in SDL's coordinates and its drawable size in pixels: pointer
  // positions are scaled from the one to the other (high-DPI windows differ).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void Handle(const SDL_Event& event, Engine& engine, InputQueue& queue);
  bool quitRequested() const { return quit_; }
  // Touch fingers held now.
  int heldFingers() const;

 private:
  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float x, float y) const;
  // The finger number of an SDL finger id: the lowest free number when it goes down.
  int FingerDown(std::int64_t id);
  std::optional<int> FingerOf(std::int64_t id) const;
  void FingerUp(int finger);

  int windowWidth_ = 1, windowHeight_ = 1;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  std::vector<std::optional<std::int64_t>> fingers_;  // finger number -> SDL finger id
  std::optional<bool> focus_;
  bool quit_ = false;
};

}  // namespace gp
