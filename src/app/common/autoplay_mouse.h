#pragma once
// The built-in player's mouse and keys: it plays through the desktop gestures, where the
// window's mouse and keyboard come in, and never puts a finger of its own on the screen.
// The left button taps and drags the stick; zooms take turns between the wheel and the
// zoom keys, pans between a right-button drag, the arrow keys and a middle-button drag.
#include "app/common/autoplay_hand.h"
#include "platform/input/desktop_gestures.h"

namespace gp::app {

class AutoplayMouse final : public AutoplayInput {
 public:
  explicit AutoplayMouse(Engine& engine);

  void Tap(Vec2 position) override;
  void Press(Vec2 position) override;
  using AutoplayInput::MoveTo;
  void MoveTo(Vec2 position, int steps) override;
  void Release() override;
  void Zoom(Vec2 centre, float factor) override;
  void Pan(Vec2 from, Vec2 to) override;

  // How often each way was used.
  int wheelZooms() const { return wheelZooms_; }
  int keyZooms() const { return keyZooms_; }
  int dragPans() const { return dragPans_; }
  int keyPans() const { return keyPans_; }

 private:
  void WheelZoom(Vec2 centre, float factor);
  void KeyZoom(Vec2 centre, float factor);
  void DragPan(MouseButton button, Vec2 from, Vec2 to);
  void KeyPan(Vec2 from, Vec2 to);
  // Holds each key for its time (rounded to whole frames), all from the same frame.
  void HoldKeys(const std::vector<std::pair<DesktopKey, double>>& keys);
  // Runs frames until the two fingers have lifted.
  void Settle();

  DesktopGestures& desktop_;
  Vec2 position_{0};
  bool down_ = false;
  int wheelZooms_ = 0;
  int keyZooms_ = 0;
  int dragPans_ = 0;
  int keyPans_ = 0;
};

}  // namespace gp::app
