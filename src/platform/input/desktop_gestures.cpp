/*
 * Translates desktop mouse, wheel and key input into finger events on the InputQueue. Left-button
 * events and hovering are pushed at once, while drags, wheel steps and keys add up in pendingPan_,
 * pendingSpread_ and their companions until Frame() spends them. Frame() then steps the two-finger
 * gesture through Press, Move and Lift, with down_ telling whether the fingers are on the screen.
 * Both uses share finger 0, so the left button and the gesture must never be down together.
 */
#include "platform/input/desktop_gestures.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace gp {

namespace {

// How far the fingers' spacing may go from where it began before they go down afresh.
constexpr float kSpacingRange = 4;
// A spread this close to 1 is none.
constexpr float kNoSpread = 1e-5f;

}  // namespace

DesktopGestures::DesktopGestures(Engine& engine)
    : engine_(engine), queue_(engine.Service<InputQueue>()) {}

// Without an InputService nothing counts as interface.
bool DesktopGestures::OverInterface(Vec2 point) const {
  const InputService* input = engine_.FindService<InputService>();
  return input && input->eventSystem().RaycastAt(point) != nullptr;
}

bool DesktopGestures::OnScreen(Vec2 point) const {
  return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(engine_.screenWidth()) &&
         point.y < static_cast<float>(engine_.screenHeight());
}

// At least 1 even for a window of size zero, so the finger spacing that Move divides by does not
// become zero.
float DesktopGestures::ShorterSide() const {
  return static_cast<float>(std::max(1, std::min(engine_.screenWidth(), engine_.screenHeight())));
}

void DesktopGestures::ButtonDown(MouseButton button, Vec2 position) {
  mouse_ = position;
  mouseSeen_ = true;
  if (leftHeld_) return;
  // Lift queues the Up of finger 0 before the painting press sends a new Down for the same finger.
  if (button == MouseButton::Left) {
    // The painting finger takes over from the two fingers; what they were still to do
    // is dropped.
    Lift();
    dragButton_.reset();
    pendingPan_ = Vec2(0);
    pendingSpread_ = wheelSpread_ = 1;
    wheelSteps_ = 0;
    leftHeld_ = true;
    queue_.Push(PointerEvent{PointerEvent::Kind::Down, position, kFirstFinger});
    return;
  }
  // The first button pressed owns the drag; a second one neither takes it over nor ends it when
  // released.
  if (!dragButton_) dragButton_ = button;
}

void DesktopGestures::ButtonUp(MouseButton button, Vec2 position) {
  mouse_ = position;
  mouseSeen_ = true;
  if (button == MouseButton::Left) {
    // ReleaseAll may already have sent the Up, so a late release is dropped.
    if (!leftHeld_) return;
    leftHeld_ = false;
    queue_.Push(PointerEvent{PointerEvent::Kind::Up, position, kFirstFinger});
    return;
  }
  if (dragButton_ == button) dragButton_.reset();
}

void DesktopGestures::MouseMove(Vec2 position) {
  if (leftHeld_) {
    queue_.Push(PointerEvent{PointerEvent::Kind::Move, position, kFirstFinger});
  } else if (down_) {
    // Measured from the previous mouse_, which is therefore updated last. Without a drag button
    // the motion is dropped, as a Move of finger 0 would pull at the gesture's first finger.
    if (dragButton_) pendingPan_ += position - mouse_;
  } else {
    queue_.Push(PointerEvent{PointerEvent::Kind::Move, position, kFirstFinger});  // hovering
  }
  mouse_ = position;
  mouseSeen_ = true;
}

void DesktopGestures::Wheel(float steps, Vec2 position) {
  mouse_ = position;
  mouseSeen_ = true;
  if (leftHeld_ || steps == 0 || !std::isfinite(steps)) return;
  if (OverInterface(position)) {
    queue_.Push(WheelEvent{steps, position});
    return;
  }
  // Steps multiply: with wheelStep 0.1, two steps away give 1.1 * 1.1 = 1.21, and two steps back
  // return to about 1.
  wheelSpread_ *= std::pow(1 + wheelStep, steps);
  wheelSteps_ += steps;
  wheelAt_ = position;
}

void DesktopGestures::KeyDown(DesktopKey key) {
  heldKeys_ |= Bit(key);
  tappedKeys_ |= Bit(key);
}

void DesktopGestures::KeyUp(DesktopKey key) {
  heldKeys_ &= ~Bit(key);
}

void DesktopGestures::ReleaseAll() {
  heldKeys_ = tappedKeys_ = 0;
  wheelSpread_ = pendingSpread_ = 1;
  wheelSteps_ = 0;
  pendingPan_ = Vec2(0);
  dragButton_.reset();
  if (leftHeld_) ButtonUp(MouseButton::Left, mouse_);
  Lift();
}

double DesktopGestures::SecondsUntilDue() const {
  const bool busy = leftHeld_ || dragButton_ || heldKeys_ != 0 || tappedKeys_ != 0 ||
                    wheelSpread_ != 1 || pendingPan_ != Vec2(0) || pendingSpread_ != 1 || down_;
  return busy ? 0 : Engine::kNothingDue;
}

void DesktopGestures::Frame() {
  const unsigned keys = heldKeys_ | std::exchange(tappedKeys_, 0u);
  const float wheel = std::exchange(wheelSpread_, 1.0f);
  if (leftHeld_) return;
  const auto dt = static_cast<float>(engine_.deltaTime());
  const auto on = [&](DesktopKey key) { return (keys & Bit(key)) != 0 ? 1.0f : 0.0f; };
  // Where the arrows point, x to the right and y up; the fingers go the other way.
  const Vec2 arrows(on(DesktopKey::Right) - on(DesktopKey::Left),
                    on(DesktopKey::Up) - on(DesktopKey::Down));
  // With the right arrow, speed 0.5, a shorter side of 1000 and a frame of 0.02 s, the fingers
  // move 10 pixels to the left.
  pendingPan_ -= arrows * (keyPanSpeed * ShorterSide() * dt);
  pendingSpread_ *= wheel;
  // A power of the frame time makes the zoom independent of the frame rate: at 2 per second, two
  // frames of 0.5 s give the same doubling as one of 1 s.
  if (keys & Bit(DesktopKey::ZoomIn)) pendingSpread_ *= std::pow(keyZoomPerSecond, dt);
  if (keys & Bit(DesktopKey::ZoomOut)) pendingSpread_ /= std::pow(keyZoomPerSecond, dt);
  // Extreme input can overflow to infinity or shrink to zero, which would spoil the finger
  // positions.
  if (!std::isfinite(pendingSpread_) || pendingSpread_ <= 0) {
    pendingSpread_ = 1;
    wheelSteps_ = 0;
  }

  // A held drag button keeps the fingers down even while the mouse rests.
  const bool wanted = dragButton_ || pendingPan_ != Vec2(0) || pendingSpread_ != 1;
  // When liftFirst_ is set, the pending spread survives this frame; the next one presses again and
  // the one after moves.
  if (!wanted || liftFirst_) {
    Lift();
    return;
  }
  if (down_) {
    Move();
    PushWheelTurn();
  } else if (!Press()) {
    // Nowhere to put the fingers down: what was asked for is dropped, and a drag that began
    // over the interface stays without effect until its button is let go.
    pendingPan_ = Vec2(0);
    pendingSpread_ = 1;
    wheelSteps_ = 0;
    if (dragButton_) dragButton_.reset();
  }
}

bool DesktopGestures::Press() {
  std::vector<Vec2> places;
  // A drag may start from a mouse outside the screen; keys and wheel then use the middle instead.
  if (mouseSeen_ && (dragButton_ || OnScreen(mouse_))) places.push_back(mouse_);
  if (!dragButton_) places.push_back(Vec2(engine_.screenWidth(), engine_.screenHeight()) * 0.5f);
  const float spacing = fingerSpacing * ShorterSide();
  for (const Vec2& place : places) {
    // Tries the fingers side by side, then one above the other. With a shorter side of 1000 and
    // fingerSpacing 0.04 they lie 20 pixels either side of the place.
    for (const Vec2 axis : {Vec2(1, 0), Vec2(0, 1)}) {
      const Vec2 half = axis * (spacing * 0.5f);
      if (OverInterface(place - half) || OverInterface(place + half)) continue;
      centre_ = place;
      axis_ = axis;
      spacing_ = startSpacing_ = spacing;
      PushFingers(PointerEvent::Kind::Down);
      down_ = true;
      return true;
    }
  }
  return false;
}

void DesktopGestures::Move() {
  // Fingers that began 40 apart and should spread by 5 want 200 but stop at 160, leaving 1.25.
  // After the lift and new press at 40, that remainder moves them to 50.
  const float wanted = spacing_ * pendingSpread_;
  const float spacing =
      std::clamp(wanted, startSpacing_ / kSpacingRange, startSpacing_ * kSpacingRange);
  // What the range leaves over is given after the fingers have gone down afresh.
  pendingSpread_ = wanted / spacing;
  // A remainder this small is not worth lifting the fingers for.
  if (std::fabs(pendingSpread_ - 1) < kNoSpread) {
    pendingSpread_ = 1;
  } else {
    liftFirst_ = true;
  }
  spacing_ = spacing;
  centre_ += std::exchange(pendingPan_, Vec2(0));
  PushFingers(PointerEvent::Kind::Move);
}

// Harmless to call with no fingers down, as Frame() does on idle frames.
void DesktopGestures::Lift() {
  liftFirst_ = false;
  if (!down_) return;
  PushFingers(PointerEvent::Kind::Up);
  down_ = false;
}

void DesktopGestures::PushFingers(PointerEvent::Kind kind) {
  const Vec2 half = axis_ * (spacing_ * 0.5f);
  queue_.Push(PointerEvent{kind, centre_ - half, kFirstFinger});
  queue_.Push(PointerEvent{kind, centre_ + half, kSecondFinger});
}

// Emptying wheelSteps_ reports a turn once, with the first Move, even if its spread takes several
// presses to finish.
void DesktopGestures::PushWheelTurn() {
  if (wheelSteps_ == 0) return;
  queue_.Push(WheelEvent{std::exchange(wheelSteps_, 0.0f), wheelAt_, true});
}

}  // namespace gp
