#pragma once
// The built-in player's hands on the game, whichever the input: a touch screen's fingers
// or the desktop's mouse and keys. Every gesture goes through the engine's input path, one
// frame at a time, so the game sees exactly what a person's hands would give it.
// Positions are screen pixels, origin at the bottom-left corner.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/input.h"

namespace gp::app {

class AutoplayInput {
 public:
  explicit AutoplayInput(Engine& engine);
  virtual ~AutoplayInput() = default;
  AutoplayInput(const AutoplayInput&) = delete;
  AutoplayInput& operator=(const AutoplayInput&) = delete;

  // Down in one frame, up in the next.
  virtual void Tap(Vec2 position) = 0;
  // Down and held (one frame).
  virtual void Press(Vec2 position) = 0;
  // Held (or hovering) and moved in `steps` frames of equal moves, ending exactly at
  // `position`.
  virtual void MoveTo(Vec2 position, int steps) = 0;
  void MoveTo(Vec2 position) { MoveTo(position, 1); }
  // Lifted (one frame).
  virtual void Release() = 0;
  // Brings the view `factor` times closer (further, below 1) about `centre`.
  virtual void Zoom(Vec2 centre, float factor) = 0;
  // Drags the view so that the world under `from` comes under `to`.
  virtual void Pan(Vec2 from, Vec2 to) = 0;

  // Runs frames until `done` holds or `seconds` of game time have passed; true when it
  // held.
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  // Runs frames for this much game time.
  void Wait(double seconds);

 protected:
  Engine& engine_;
};

// The touch screen: one finger taps and drags, two pinch and pan, all pushed into the
// engine's input queue as a phone's touches would be.
class AutoplayHand final : public AutoplayInput {
 public:
  explicit AutoplayHand(Engine& engine);

  void Tap(Vec2 position) override;
  void Press(Vec2 position) override;
  using AutoplayInput::MoveTo;
  void MoveTo(Vec2 position, int steps) override;
  void Release() override;
  // A pinch about `centre` that begins with the fingers 0.15 of the screen's height apart.
  void Zoom(Vec2 centre, float factor) override;
  // A two-finger drag, the fingers a tenth of the screen's height apart.
  void Pan(Vec2 from, Vec2 to) override;
  bool down() const { return down_; }
  Vec2 position() const { return position_; }

  // Two fingers about `centre`, `from` apart, spread (or closed) to `to` apart over
  // `steps` frames, then lifted.
  void Pinch(Vec2 centre, float from, float to, int steps = 20);
  // Two fingers `apart` pixels apart, pressed about `from` and dragged together to `to`
  // over `steps` frames, then lifted: the two-finger pan.
  void TwoFingerDrag(Vec2 from, Vec2 to, float apart, int steps = 20);

 private:
  void Push(PointerEvent::Kind kind, Vec2 position, int finger);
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
