/*
 * Keeps each object's cached hierarchy flag in step with its own flag and its parent's, and
 * reports changes to the current engine. SetActive hands the parent's state to
 * UpdateActiveInHierarchy, which recurses through the children. Templates keep the same flags and
 * lists but skip the engine's activate, deactivate and attach calls.
 */
#include "platform/core/game_object.h"

#include "platform/engine.h"

namespace gp {

GameObject::GameObject(Engine&, std::string objectName, bool isTemplate)
    : name(std::move(objectName)), transform_(*this), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
  return Engine::Current();
}

void GameObject::SetLayer(int layer) {
  layer_ = layer;
  engine().NoteStateChange();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine().NoteChange();
  Transform* parent = transform_.parent();
  UpdateActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool nowActive = parentActive && activeSelf_;
  if (nowActive == activeInHierarchy_) return;
  if (nowActive) {
    activeInHierarchy_ = true;
    if (!isTemplate_ && !IsDestroyed()) engine().ActivateTree(*this);
    // Passes the flag as it now stands, not a plain true, since ActivateTree may have led to this
    // object being switched off again.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
      auto child = transform_.children_[i];
      child->UpdateActiveInHierarchy(activeInHierarchy_);
    }
  } else {
    // Children go inactive before this object, the reverse of activation.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i) {
      auto child = transform_.children_[i];
      child->UpdateActiveInHierarchy(false);
    }
    activeInHierarchy_ = false;
    if (!isTemplate_ && !IsDestroyed()) engine().DeactivateObject(*this);
  }
}

GameObject& GameObject::CreateChild(std::string childName) {
  auto child = std::make_shared<GameObject>(engine(), std::move(childName), isTemplate_);
  child->transform_.parent_ = &transform_;
  // A new child's own flag is true, so the parent's state is already the right combined value.
  child->activeInHierarchy_ = activeInHierarchy_;
  transform_.children_.push_back(child);
  engine().NoteChange();
  return *child;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  // The owner is set first, so OnAttached can reach the object through the component.
  component->gameObject_ = this;
  components_.push_back(component);
  if (!isTemplate_) engine().OnAttached(*component);
}

}  // namespace gp
