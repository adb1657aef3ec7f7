#pragma once
// Components: the behaviour attached to game objects, with the engine's hooks.
//
// A component class declares itself with GP_COMPONENT(ClassName) in its body and
// registers its type name with GP_REGISTER_COMPONENT(ClassName) in its .cpp file, so
// that saved templates and scenes can create it by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace gp {

class GameObject;
class Transform;
class Collider;
class Engine;
class Component;

// The operations a component offers to delayed and repeating calls by name.
class OperationList {
 public:
  void Add(std::string_view name, std::function<void()> operation);
  const std::function<void()>* Find(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

enum HookBits : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookStart = 1u << 2,
};

// Whether a component's field list has a reference, a list or a record (which may hold
// references); asked once per component type.
bool ProbeReferences(const Component& component);

class Component : public Object {
 public:
  Component() = default;
  // A copy takes the enabled state only; the engine attaches it to its own object.
  Component(const Component& other);
  ~Component() override = default;

  virtual std::string_view TypeName() const = 0;
  virtual std::shared_ptr<Component> Clone() const = 0;
  virtual std::uint32_t HookMask() const = 0;
  virtual void Fields(FieldVisitor&) {}
  // False when the type's fields can hold no reference (copies then skip re-pointing).
  virtual bool MayHoldReferences() const = 0;
  virtual void Operations(OperationList&) {}
  // Called when the component joins the live scene, before the services hear of it:
  // engine-level components create the service that serves them here.
  virtual void EnsureServices(Engine&) {}

  GameObject& gameObject() const { return *gameObject_; }
  // nullptr while the component is not attached to an object yet.
  GameObject* gameObject_ptr() const { return gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // The engine has announced this component as active and enabled (OnEnable ran or is
  // running) and not yet as disabled.
  bool enableNotified() const { return enableNotified_; }

  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks, called by the engine as their names say.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationPause(bool) {}
  // The application is about to end (the window was closed): the last chance to save.
  virtual void OnApplicationQuit() {}
  virtual void OnValidate() {}

  // Stepped routines owned by this component: they stop when its object is destroyed
  // or deactivated (not when the component is merely disabled).
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string name, Routine routine);
  void StopCoroutine(std::string_view name);
  void StopCoroutine(const RoutineHandle& routine);
  void StopAllCoroutines();

  // Delayed and repeating calls of the operations listed by Operations().
  void Invoke(std::string_view operation, float delaySeconds);
  void InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

 private:
  friend class GameObject;
  friend class Engine;
  // Two flags first, in the room the base leaves after its own.
  bool enabled_ = true;
  bool awoken_ = false;
  GameObject* gameObject_ = nullptr;
  bool started_ = false;
  bool enableNotified_ = false;
  // Where the engine lists this component among those it updates, if it does.
  static constexpr std::uint32_t kNoUpdateSlot = ~std::uint32_t{0};
  std::uint32_t updateSlot_ = kNoUpdateSlot;
};

// dynamic_cast<T*> of a component, with the answer kept per concrete type (services
// sort every component that joins or leaves the scene).
template <class T>
T* ComponentCast(Component& component) {
  return CachedCast<T>(component);
}

// Behaviour and MonoBehaviour are the same thing here: every component can be
// enabled and has the hooks.
using Behaviour = Component;

template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    mask |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) mask |= kHookStart;
  return mask;
}

#define GP_COMPONENT(T)                                     \
 public:                                                    \
  static constexpr std::string_view kTypeName = #T;         \
  std::string_view TypeName() const override {              \
    return kTypeName;                                       \
  }                                                         \
  std::shared_ptr<::gp::Component> Clone() const override { \
    return std::make_shared<T>(*this);                      \
  }                                                         \
  std::uint32_t HookMask() const override {                 \
    return ::gp::HookMaskOf<T>();                           \
  }                                                         \
  bool MayHoldReferences() const override {                 \
    static const bool holds = ::gp::ProbeReferences(*this); \
    return holds;                                           \
  }                                                         \
                                                            \
 private:

// The engine's registry of component types by name.
class ComponentRegistry {
 public:
  using Factory = std::shared_ptr<Component> (*)();
  template <class T>
  static bool Add() {
    return AddFactory(T::kTypeName,
                      [] { return std::shared_ptr<Component>(std::make_shared<T>()); });
  }
  static bool AddFactory(std::string_view typeName, Factory factory);
  static std::shared_ptr<Component> Create(std::string_view typeName);
  static bool Has(std::string_view typeName);
};

#define GP_REGISTER_COMPONENT(T) \
  [[maybe_unused]] static const bool gp_registered_##T = ::gp::ComponentRegistry::Add<T>()

// A member that belongs to one live component only: copying a component (a template
// copy) gives the copy a fresh default value instead.
template <class T>
struct Transient {
  T value{};
  Transient() = default;
  Transient(const Transient&) : value{} {}
  Transient& operator=(const Transient&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
  T& operator*() { return value; }
  const T& operator*() const { return value; }
};

}  // namespace gp
