#pragma once
// The built-in player's hand: fingers on the screen, as a person's would be. Every
// gesture goes through the engine's input queue, one frame at a time, so the game sees
// exactly what a touch screen would give it (presses, moves, lifts, two-finger pinches).
// Positions are screen pixels, origin at the bottom-left corner.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/input.h"

namespace gp::app {

class AutoplayHand {
 public:
  explicit AutoplayHand(Engine& engine);

  // Down in one frame, up in the next.
  void Tap(Vec2 position);
  // Down and held (one frame).
  void Press(Vec2 position);
  // Held and moved in `steps` frames of equal moves, ending exactly at `position`.
  void MoveTo(Vec2 position, int steps = 1);
  // Lifted (one frame).
  void Release();
  bool down() const { return down_; }
  Vec2 position() const { return position_; }

  // Two fingers about `centre`, `from` apart, spread (or closed) to `to` apart over
  // `steps` frames, then lifted.
  void Pinch(Vec2 centre, float from, float to, int steps = 20);
  // Two fingers `apart` pixels apart, pressed about `from` and dragged together to `to`
  // over `steps` frames, then lifted: the two-finger pan.
  void TwoFingerDrag(Vec2 from, Vec2 to, float apart, int steps = 20);

  // Runs frames until `done` holds or `seconds` of game time have passed; true when it
  // held.
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  // Runs frames for this much game time.
  void Wait(double seconds);

 private:
  void Push(PointerEvent::Kind kind, Vec2 position, int finger);
  Engine& engine_;
  InputQueue& queue_;
  Vec2 position_{0};
  bool down_ = false;
};

// The centre of an interface object on the screen, or nothing for an object that is not
// on a canvas.
std::optional<Vec2> ScreenCentreOf(GameObject& object);
// Where a world point shows on the screen through the main camera; nothing without a
// camera or behind it.
std::optional<Vec2> ScreenPointOf(const Vec3& world);
// True when a finger at this point would touch the world: on the screen and not on an
// interface element that takes touches.
bool TouchesWorld(Engine& engine, Vec2 point);
// The first object of the live scene with this name, shown or hidden.
GameObject* FindInScene(const Engine& engine, std::string_view name);
// True when the object and all its parents are shown.
bool Shown(const GameObject* object);

}  // namespace gp::app
