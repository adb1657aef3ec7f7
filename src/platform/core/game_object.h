#pragma once
// Game objects: a name, a tag, a layer, an active flag, one transform and an ordered
// list of components. Live objects belong to the engine's scene; template objects are
// held outside it and never run hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/tag.h"
#include "platform/core/transform.h"

namespace gp {

class Engine;

class GameObject : public Object {
  // Declared first, to sit in the room the base leaves after its own flags.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;

 public:
  // Use Engine::CreateGameObject, Engine::CreateTemplate or CreateChild. An object
  // belongs to the one engine that lives while it does.
  GameObject(Engine& engine, std::string name, bool isTemplate);
  GameObject(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  Tag tag;
  bool CompareTag(std::string_view t) const { return tag == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const;
  bool isTemplate() const { return isTemplate_; }

  // A new, empty object placed as the last child of this one (same world).
  GameObject& CreateChild(std::string childName);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::shared_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transform_.childCount(); ++i) {
      if (T* found = transform_.GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive))
        return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* c : GetComponents<T>())
      out.push_back(c);
    for (int i = 0; i < transform_.childCount(); ++i)
      transform_.GetChild(i).gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  void Attach(std::shared_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);

  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
  int layer_ = 0;
  bool isTemplate_;
  bool dontDestroyOnLoad_ = false;
  bool pendingRelease_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace gp
