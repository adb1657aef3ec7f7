#include "app/common/autoplay_mouse.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace gp::app {

namespace {

// A drag of the mouse takes this many frames.
constexpr int kDragFrames = 20;
// Longest a key is held for one pan or zoom, in seconds.
constexpr double kLongestHold = 5;
// Frames the two fingers may take to lift after a gesture.
constexpr int kSettleFrames = 10;

}  // namespace

AutoplayMouse::AutoplayMouse(Engine& engine)
    : AutoplayInput(engine), desktop_(engine.Service<DesktopGestures>()) {}

void AutoplayMouse::Tap(Vec2 position) {
  Press(position);
  Release();
}

void AutoplayMouse::Press(Vec2 position) {
  if (down_) Release();
  Settle();
  position_ = position;
  desktop_.MouseMove(position);
  desktop_.ButtonDown(MouseButton::Left, position);
  down_ = true;
  engine_.Step();
}

void AutoplayMouse::MoveTo(Vec2 position, int steps) {
  const Vec2 start = position_;
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    position_ = i == steps ? position : start + (position - start) * (float(i) / float(steps));
    desktop_.MouseMove(position_);
    engine_.Step();
  }
}

void AutoplayMouse::Release() {
  if (!down_) return;
  desktop_.ButtonUp(MouseButton::Left, position_);
  down_ = false;
  engine_.Step();
}

void AutoplayMouse::Zoom(Vec2 centre, float factor) {
  if (!(factor > 0) || !std::isfinite(factor) || factor == 1) return;
  if (down_) Release();
  if ((wheelZooms_ + keyZooms_) % 2 == 0) {
    WheelZoom(centre, factor);
  } else {
    KeyZoom(centre, factor);
  }
}

void AutoplayMouse::Pan(Vec2 from, Vec2 to) {
  if (down_) Release();
  switch ((dragPans_ + keyPans_) % 3) {
    case 0:
      DragPan(MouseButton::Right, from, to);
      break;
    case 1:
      KeyPan(from, to);
      break;
    default:
      DragPan(MouseButton::Middle, from, to);
      break;
  }
}

void AutoplayMouse::WheelZoom(Vec2 centre, float factor) {
  ++wheelZooms_;
  // Whole steps of the wheel, enough to come at least `factor` closer (or further).
  const float steps = std::ceil(std::fabs(std::log(factor) / std::log(1 + desktop_.wheelStep)));
  position_ = centre;
  desktop_.MouseMove(centre);
  for (int i = 0; i < static_cast<int>(steps); ++i) {
    desktop_.Wheel(factor > 1 ? 1.0f : -1.0f, centre);
    engine_.Step();
  }
  Settle();
}

void AutoplayMouse::KeyZoom(Vec2 centre, float factor) {
  ++keyZooms_;
  position_ = centre;
  desktop_.MouseMove(centre);
  const double seconds = std::fabs(std::log(factor) / std::log(desktop_.keyZoomPerSecond));
  HoldKeys({{factor > 1 ? DesktopKey::ZoomIn : DesktopKey::ZoomOut, seconds}});
}

void AutoplayMouse::DragPan(MouseButton button, Vec2 from, Vec2 to) {
  ++dragPans_;
  Settle();
  desktop_.MouseMove(from);
  desktop_.ButtonDown(button, from);
  engine_.Step();  // the two fingers go down under the mouse
  for (int i = 1; i <= kDragFrames; ++i) {
    position_ = from + (to - from) * (float(i) / float(kDragFrames));
    desktop_.MouseMove(position_);
    engine_.Step();
  }
  desktop_.ButtonUp(button, to);
  Settle();
}

void AutoplayMouse::KeyPan(Vec2 from, Vec2 to) {
  ++keyPans_;
  Settle();
  position_ = from;
  desktop_.MouseMove(from);
  // The fingers move against the arrow: to move them right, hold the left arrow.
  const Vec2 by = to - from;
  const float perSecond =
      desktop_.keyPanSpeed *
      static_cast<float>(std::min(engine_.screenWidth(), engine_.screenHeight()));
  if (!(perSecond > 0)) return;
  std::vector<std::pair<DesktopKey, double>> keys;
  if (by.x != 0)
    keys.emplace_back(by.x > 0 ? DesktopKey::Left : DesktopKey::Right, std::fabs(by.x) / perSecond);
  if (by.y != 0)
    keys.emplace_back(by.y > 0 ? DesktopKey::Down : DesktopKey::Up, std::fabs(by.y) / perSecond);
  HoldKeys(keys);
}

void AutoplayMouse::HoldKeys(const std::vector<std::pair<DesktopKey, double>>& keys) {
  std::vector<std::pair<DesktopKey, double>> held;
  for (const auto& [key, seconds] : keys) {
    if (seconds <= 0) continue;
    desktop_.KeyDown(key);
    held.emplace_back(key, std::min(seconds, kLongestHold));
  }
  const double start = engine_.time();
  while (!held.empty()) {
    engine_.Step();
    // A key counts in every frame it is held in: let it go once its time is nearer than
    // half a frame.
    const double elapsed = engine_.time() - start + engine_.deltaTime() * 0.5;
    std::erase_if(held, [&](const auto& entry) {
      if (elapsed < entry.second) return false;
      desktop_.KeyUp(entry.first);
      return true;
    });
  }
  Settle();
}

void AutoplayMouse::Settle() {
  for (int i = 0; i < kSettleFrames && desktop_.fingersDown(); ++i)
    engine_.Step();
}

}  // namespace gp::app
