#pragma once
// --press-play: the main menu's Play button tapped through the touch screen once it shows
// and no full-screen ad covers it, a press in one frame and the lift in the next, as a
// player would. A headless run with --screenshot then shows the work view.
#include <string>

#include "platform/engine.h"

namespace gp::app {

class PlayPress {
 public:
  // Called after every frame of the run.
  void Step(Engine& engine);
  bool tapped() const { return stage_ == Stage::Lifted; }
  // One line for the run's report: when Play was tapped, or that it never was.
  std::string Describe() const;

 private:
  enum class Stage { Waiting, Pressed, Lifted };
  Stage stage_ = Stage::Waiting;
  Vec2 at_{0};
  double tappedAt_ = 0;
};

}  // namespace gp::app
