/*
 * Moves a one-way state from Waiting through Pressed to Lifted, at most one stage per call of
 * Step, by queueing pointer events. Waiting looks the button up afresh on each call until it can
 * be tapped; the later stages no longer look at the scene. Describe reports from the state and
 * time that the lift leaves behind.
 */
#include "app/common/press_play.h"

#include <cstdio>

#include "app/common/autoplay_hand.h"
#include "platform/ads/test_ad_network.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace gp::app {

namespace {

constexpr const char* kPlayButton = "PlayBtn";

bool FullScreenAdUp(Engine& engine) {
  auto* network = engine.FindService<ads::TestAdNetwork>();
  // With no test network among the services, no ad counts as up.
  return network && network->ShownFormat().has_value();
}

}  // namespace

void PlayPress::Step(Engine& engine) {
  InputQueue& queue = engine.Service<InputQueue>();
  switch (stage_) {
    case Stage::Waiting: {
      GameObject* play = FindInScene(engine, kPlayButton);
      const Button* button = play ? play->GetComponent<Button>() : nullptr;
      if (!Shown(play) || !button || !button->IsInteractable() || FullScreenAdUp(engine)) return;
      const auto centre = ScreenCentreOf(*play);
      if (!centre) return;
      engine.Service<InputService>();
      at_ = *centre;
      queue.Push(PointerEvent{PointerEvent::Kind::Down, at_, 0});
      stage_ = Stage::Pressed;
      return;
    }
    case Stage::Pressed:
      // Lifts at the stored point, so both events share one position even if the button has moved
      // since.
      queue.Push(PointerEvent{PointerEvent::Kind::Up, at_, 0});
      stage_ = Stage::Lifted;
      tappedAt_ = engine.time();
      return;
    case Stage::Lifted:
      return;
  }
}

std::string PlayPress::Describe() const {
  if (!tapped()) return "Play was never tapped: the main menu's Play button did not show\n";
  char line[96];
  std::snprintf(line, sizeof line, "Play tapped at %.2f s of game time\n", tappedAt_);
  return line;
}

}  // namespace gp::app
