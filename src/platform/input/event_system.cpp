/*
 * Turns the frame's pointer state from the input service into a selection and into calls on
 * pointer handlers. Process relies on touches, buttons and position already being brought up to
 * date for the frame. A press is resolved by RaycastAt to the topmost object and by HandlerFor to
 * a component on it or above it. That component stays in pressed_, so drags and the release go to
 * it even when the pointer has moved elsewhere.
 */
#include <algorithm>
#include <utility>

#include "platform/input.h"

namespace gp {

EventSystem& EventSystem::current() {
  return Engine::Current().Service<InputService>().eventSystem();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  selected_ = object ? Ref<GameObject>(object) : Ref<GameObject>();
}

void EventSystem::AddRaycaster(std::weak_ptr<PointerRaycaster> raycaster) {
  raycasters_.push_back(std::move(raycaster));
}

// The first hit is taken whatever its order, so negative orders work although bestOrder starts at
// 0. Hits of orders 0, 2, 2, 1 give the third one.
GameObject* EventSystem::RaycastAt(Vec2 screenPoint) const {
  GameObject* best = nullptr;
  int bestOrder = 0;
  for (const auto& weak : raycasters_) {
    const std::shared_ptr<PointerRaycaster> raycaster = weak.lock();
    if (!raycaster) continue;
    GameObject* hit = raycaster->Raycast(screenPoint);
    if (!hit) continue;
    // Later raycasters of the same order lie on top of earlier ones.
    if (!best || raycaster->RaycastOrder() >= bestOrder) {
      best = hit;
      bestOrder = raycaster->RaycastOrder();
    }
  }
  return best;
}

bool EventSystem::IsPointerOverGameObject() const {
  if (!input_.pointerSeen()) return false;
  return RaycastAt(input_.mousePosition()) != nullptr;
}

// Answers from what lay under the finger when it went down, however far it has moved since; an
// unknown finger gives false.
bool EventSystem::TouchStartedOverElement(int fingerId) const {
  for (const auto& [finger, over] : startedOver_) {
    if (finger == fingerId) return over;
  }
  return false;
}

// The active, enabled component nearest up the hierarchy that handles the pointer.
PointerHandler* EventSystem::HandlerFor(GameObject* hit) const {
  for (GameObject* object = hit; object;) {
    for (const auto& component : object->Components()) {
      auto* handler = dynamic_cast<PointerHandler*>(component.get());
      if (handler && component->isActiveAndEnabled()) return handler;
    }
    Transform* parent = object->transform().parent();
    object = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

void EventSystem::Process() {
  std::erase_if(raycasters_, [](const auto& weak) { return weak.expired(); });
  const std::vector<Touch>& touches = input_.touches();
  // A lifted finger stays in touches for the frame of its lift, so its entry can still be asked
  // for in that frame.
  std::erase_if(startedOver_, [&](const auto& entry) {
    return std::none_of(touches.begin(), touches.end(),
                        [&](const Touch& t) { return t.fingerId == entry.first; });
  });
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began || t.fingerId == Touch::kPinchStandIn) continue;
    // A finger that lifted and touched again is a new touch.
    std::erase_if(startedOver_, [&](const auto& entry) { return entry.first == t.fingerId; });
    startedOver_.emplace_back(t.fingerId, RaycastAt(t.position) != nullptr);
  }

  const Vec2 position = input_.mousePosition();
  if (input_.GetMouseButtonDown(0)) {
    pressPosition_ = position;
    PointerHandler* handler = HandlerFor(RaycastAt(position));
    // PointerHandler is not used as a Component directly, so the cast goes across to the object's
    // other base; a null handler gives a null component.
    auto* component = dynamic_cast<Component*>(handler);
    if (handler && handler->IsSelectable()) {
      selected_ = Ref<GameObject>(&component->gameObject());
    } else {
      selected_.Reset();
    }
    pressed_ = component ? Ref<Component>(component) : Ref<Component>();
    if (handler) handler->OnPointerDown({position, pressPosition_, Vec2(0)});
    // Press, hold and release are exclusive here: the input service puts off a release that
    // arrives in the same frame as its press.
    return;
  }
  const PointerEventData data{position, pressPosition_, input_.mouseDelta()};
  if (input_.GetMouseButton(0)) {
    if (data.delta != Vec2(0)) {
      if (auto* handler = dynamic_cast<PointerHandler*>(pressed_.Get())) handler->OnDrag(data);
    }
    return;
  }
  if (input_.GetMouseButtonUp(0)) {
    // Cleared before the handlers are called, so the press is over whichever way this branch ends;
    // the local Ref still tells whether the component lives after OnPointerUp.
    const Ref<Component> pressed = std::exchange(pressed_, Ref<Component>());
    auto* handler = dynamic_cast<PointerHandler*>(pressed.Get());
    if (!handler) return;
    handler->OnPointerUp(data);
    // The handler may have gone (or gone away from under the pointer) meanwhile.
    if (pressed.Get() && HandlerFor(RaycastAt(position)) == handler) handler->OnPointerClick(data);
  }
}

}  // namespace gp
