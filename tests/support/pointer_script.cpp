/*
 * Turns scripted gestures into events on the engine's input queue. The Push methods only queue an
 * event and remember where the finger is; the others push and then step a frame, so the engine
 * sees one stage of the gesture at a time.
 */
#include "support/pointer_script.h"

namespace gp::testing {

PointerScript::PointerScript(Engine& engine)
    : engine_(engine), queue_(engine.Service<InputQueue>()) {
  // Created up front, so that the first frame already reads the queue.
  engine.Service<InputService>();
}

void PointerScript::PushDown(Vec2 position, int finger) {
  positions_[finger] = position;
  queue_.Push(PointerEvent{PointerEvent::Kind::Down, position, finger});
}

void PointerScript::PushMove(Vec2 position, int finger) {
  positions_[finger] = position;
  queue_.Push(PointerEvent{PointerEvent::Kind::Move, position, finger});
}

void PointerScript::PushUp(int finger) {
  // The release happens at the finger's last pushed position, which is kept afterwards.
  queue_.Push(PointerEvent{PointerEvent::Kind::Up, PositionOf(finger), finger});
}

void PointerScript::Press(Vec2 position, int finger) {
  PushDown(position, finger);
  Step();
}

void PointerScript::MoveTo(Vec2 position, int finger) {
  PushMove(position, finger);
  Step();
}

void PointerScript::DragTo(Vec2 position, int steps, int finger) {
  // Starts from the last known position, or (0, 0) for a finger never pushed, so a drag normally
  // follows a Press.
  const Vec2 start = PositionOf(finger);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // The last step uses the target itself to avoid rounding error. From x 0 to 100 in 5 steps,
    // the frames see 20, 40, 60, 80 and 100.
    const Vec2 p = i == steps ? position : start + (position - start) * (float(i) / float(steps));
    MoveTo(p, finger);
  }
}

void PointerScript::Release(int finger) {
  PushUp(finger);
  Step();
}

void PointerScript::Click(Vec2 position, int finger) {
  Press(position, finger);
  Release(finger);
}

void PointerScript::Wheel(float delta, Vec2 position) {
  queue_.Push(WheelEvent{delta, position});
  Step();
}

void PointerScript::SetPinchModifier(bool held) {
  queue_.SetPinchModifier(held);
}

Vec2 PointerScript::PositionOf(int finger) const {
  const auto it = positions_.find(finger);
  return it == positions_.end() ? Vec2(0) : it->second;
}

}  // namespace gp::testing
