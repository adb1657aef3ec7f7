#pragma once
// The base of everything the engine hands out by reference: objects, components and
// assets. A Ref is a weak handle: it reads as absent once its target is destroyed,
// even while the engine still holds the memory until the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace gp {

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  bool IsDestroyed() const { return destroyed_; }
  std::uint64_t InstanceId() const { return instanceId_; }
  // The engine's bookkeeping while it copies a tree holding this object: whether it has
  // made a copy of it, and where that copy is among the copies made.
  bool CopyNoted() const { return copyNoted_; }
  std::uint32_t CopyIndex() const { return copyIndex_; }

 protected:
  void MarkDestroyed() { destroyed_ = true; }

 private:
  friend class Engine;
  // The small members last: a derived class's own first flags fill the space after them.
  std::uint64_t instanceId_;
  std::uint32_t copyIndex_ = 0;
  bool destroyed_ = false;
  bool copyNoted_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& target) : raw_(target.get()), alive_(target) {}
  // A handle to an object the engine owns through shared ownership.
  explicit Ref(T* target) {
    if (target) {
      alive_ = std::static_pointer_cast<T>(
          std::const_pointer_cast<Object>(static_cast<const Object*>(target)->shared_from_this()));
      raw_ = target;
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : raw_(other.raw_), alive_(other.alive_) {}

  // The target, or nullptr when there is none or it has been destroyed.
  T* Get() const {
    if (!raw_ || alive_.expired()) return nullptr;
    return static_cast<const Object*>(raw_)->IsDestroyed() ? nullptr : raw_;
  }
  // The target even when it is destroyed but not yet released (engine internals).
  T* Raw() const { return alive_.expired() ? nullptr : raw_; }
  std::shared_ptr<T> Lock() const {
    return Get() ? std::static_pointer_cast<T>(alive_.lock()) : nullptr;
  }

  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    raw_ = nullptr;
    alive_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* raw_ = nullptr;
  std::weak_ptr<T> alive_;
};

// dynamic_cast<T*> with the answer kept per concrete type: a plain dynamic_cast compares
// type names, which adds up when a large template is copied.
template <class T, class Base>
T* CachedCast(Base& object) {
  static std::unordered_map<const std::type_info*, bool> fits;
  const std::type_info* type = &typeid(object);
  auto it = fits.find(type);
  if (it == fits.end()) it = fits.emplace(type, dynamic_cast<T*>(&object) != nullptr).first;
  return it->second ? static_cast<T*>(&object) : nullptr;
}

template <class T>
Ref<T> RefTo(T* target) {
  return Ref<T>(target);
}

}  // namespace gp
