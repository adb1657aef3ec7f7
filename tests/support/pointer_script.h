#pragma once
// A scripted pointer for tests: pushes raw pointer events into the engine's input
// queue and steps frames, as a finger (or the mouse) on a phone screen would.
// Positions are screen pixels with the origin at the bottom-left corner.
#include <map>

#include "platform/engine.h"
#include "platform/input.h"

namespace gp::testing {

class PointerScript {
 public:
  explicit PointerScript(Engine& engine);

  // Each of these pushes its events and runs one frame (DragTo: one per step).
  void Press(Vec2 position, int finger = 0);
  void MoveTo(Vec2 position, int finger = 0);
  // Moves in `steps` equal steps, one frame each, ending exactly at `position`.
  void DragTo(Vec2 position, int steps = 5, int finger = 0);
  void Release(int finger = 0);
  // Press then release at one point: two frames.
  void Click(Vec2 position, int finger = 0);
  void Wheel(float delta, Vec2 position);
  void SetPinchModifier(bool held);

  // Only pushes (several fingers in one frame); Step() runs the frame.
  void PushDown(Vec2 position, int finger);
  void PushMove(Vec2 position, int finger);
  void PushUp(int finger);
  void Step() { engine_.Step(); }

  Vec2 PositionOf(int finger = 0) const;

 private:
  Engine& engine_;
  InputQueue& queue_;
  std::map<int, Vec2> positions_;
};

}  // namespace gp::testing
