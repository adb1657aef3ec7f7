/*
 * Plays the part of a person's fingers. Gestures become pointer events in the engine's input
 * queue, and an engine step follows each batch, so the game meets every stage of a gesture in a
 * frame of its own. Finger 0 does the single-finger work and a second joins it for pinches and
 * pans; position_ and down_ remember finger 0 between calls. The free functions find objects and
 * screen points to aim at.
 */
#include "app/common/autoplay_hand.h"

#include "platform/render/camera.h"
#include "platform/ui.h"

namespace gp::app {

namespace {

constexpr int kSecondFinger = 1;

// Depth first, an object before its children, so the first match in child order wins. A destroyed
// match is passed over, but its children are still searched.
GameObject* FindUnder(GameObject& object, std::string_view name) {
  if (object.name == name && !object.IsDestroyed()) return &object;
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    if (GameObject* found = FindUnder(t.GetChild(i).gameObject(), name)) return found;
  }
  return nullptr;
}

}  // namespace

AutoplayInput::AutoplayInput(Engine& engine) : engine_(engine) {
  engine.Service<InputService>();
}

// The condition is tested before the clock, so one that already holds costs no step, and one met
// by the last step still counts. The limit is in engine time.
bool AutoplayInput::WaitUntil(const std::function<bool()>& done, double seconds) {
  const double end = engine_.time() + seconds;
  while (!done()) {
    if (engine_.time() >= end) return false;
    engine_.Step();
  }
  return true;
}

void AutoplayInput::Wait(double seconds) {
  engine_.RunFor(seconds);
}

AutoplayHand::AutoplayHand(Engine& engine)
    : AutoplayInput(engine), queue_(engine.Service<InputQueue>()) {}

void AutoplayHand::Push(PointerEvent::Kind kind, Vec2 position, int finger) {
  queue_.Push(PointerEvent{kind, position, finger});
}

void AutoplayHand::Tap(Vec2 position) {
  Press(position);
  Release();
}

void AutoplayHand::Press(Vec2 position) {
  // Lifts a finger that is still down, so finger 0 never gets a second Down without an Up between.
  if (down_) Release();
  position_ = position;
  Push(PointerEvent::Kind::Down, position, 0);
  down_ = true;
  engine_.Step();
}

void AutoplayHand::MoveTo(Vec2 position, int steps) {
  const Vec2 start = position_;
  steps = steps < 1 ? 1 : steps;
  for (int i = 1; i <= steps; ++i) {
    // The last step takes the target itself, so rounding cannot leave the finger short. From x 0
    // to 100 in 4 steps: 25, 50, 75, 100.
    position_ = i == steps ? position : start + (position - start) * (float(i) / float(steps));
    Push(PointerEvent::Kind::Move, position_, 0);
    engine_.Step();
  }
}

void AutoplayHand::Release() {
  if (!down_) return;
  Push(PointerEvent::Kind::Up, position_, 0);
  down_ = false;
  engine_.Step();
}

void AutoplayHand::Pinch(Vec2 centre, float from, float to, int steps) {
  if (down_) Release();
  // Half a unit, because each finger sits half the distance from the centre: 200 apart puts them
  // 100 below and 100 above it.
  const Vec2 axis(0, 0.5f);
  Push(PointerEvent::Kind::Down, centre - axis * from, 0);
  Push(PointerEvent::Kind::Down, centre + axis * from, kSecondFinger);
  engine_.Step();
  steps = steps < 1 ? 1 : steps;
  for (int i = 1; i <= steps; ++i) {
    const float apart = from + (to - from) * (float(i) / float(steps));
    Push(PointerEvent::Kind::Move, centre - axis * apart, 0);
    Push(PointerEvent::Kind::Move, centre + axis * apart, kSecondFinger);
    engine_.Step();
  }
  Push(PointerEvent::Kind::Up, centre - axis * to, 0);
  Push(PointerEvent::Kind::Up, centre + axis * to, kSecondFinger);
  engine_.Step();
  position_ = centre - axis * to;
}

void AutoplayHand::TwoFingerDrag(Vec2 from, Vec2 to, float apart, int steps) {
  if (down_) Release();
  const Vec2 half(apart * 0.5f, 0);
  Push(PointerEvent::Kind::Down, from - half, 0);
  Push(PointerEvent::Kind::Down, from + half, kSecondFinger);
  engine_.Step();
  steps = steps < 1 ? 1 : steps;
  // Follows the midpoint between the fingers, so both lift exactly where their last Move left
  // them.
  Vec2 at = from;
  for (int i = 1; i <= steps; ++i) {
    at = from + (to - from) * (float(i) / float(steps));
    Push(PointerEvent::Kind::Move, at - half, 0);
    Push(PointerEvent::Kind::Move, at + half, kSecondFinger);
    engine_.Step();
  }
  Push(PointerEvent::Kind::Up, at - half, 0);
  Push(PointerEvent::Kind::Up, at + half, kSecondFinger);
  engine_.Step();
  position_ = at - half;
}

void AutoplayHand::Zoom(Vec2 centre, float factor) {
  // The fingers start 15% of the screen height apart: at 1920 that is 288, and a factor of 2 ends
  // at 576.
  const float from = static_cast<float>(engine_.screenHeight()) * 0.15f;
  Pinch(centre, from, from * factor, 20);
}

void AutoplayHand::Pan(Vec2 from, Vec2 to) {
  TwoFingerDrag(from, to, static_cast<float>(engine_.screenHeight()) * 0.1f);
}

std::optional<Vec2> ScreenCentreOf(GameObject& object) {
  const UiPlacement placement = ResolvePlacement(object);
  if (!placement.onCanvas) return std::nullopt;
  return placement.ScreenBounds().center();
}

std::optional<Vec2> ScreenPointOf(const Vec3& world) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const Vec3 screen = camera->WorldToScreenPoint(world);
  // Points level with or behind the camera have no usable screen position. Written as a negation
  // so that a NaN depth is refused too.
  if (!(screen.z > 0)) return std::nullopt;
  return Vec2(screen);
}

bool TouchesWorld(Engine& engine, Vec2 point) {
  // The far edges are exclusive: at width 1080, x = 1080 is already outside.
  if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(engine.screenWidth()) ||
      point.y >= static_cast<float>(engine.screenHeight()))
    return false;
  UiService* ui = engine.FindService<UiService>();
  return !ui || !ui->Raycast(point);
}

GameObject* FindInScene(const Engine& engine, std::string_view name) {
  for (GameObject* root : engine.RootObjects()) {
    if (GameObject* found = FindUnder(*root, name)) return found;
  }
  return nullptr;
}

bool Shown(const GameObject* object) {
  return object && !object->IsDestroyed() && object->activeInHierarchy();
}

}  // namespace gp::app
