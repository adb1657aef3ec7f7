#pragma once
// A public field whose writes the engine hears of. Drawing and physics keep what they
// made from such values (draw items, bodies) and look at them again only after the
// engine's state counter moves (Engine::StateCounter), instead of reading every
// component every frame:
//
//   label.text = "12";            // a write: the engine hears of it
//   std::string shown = label.text;  // reads convert to const T&
//   float alpha = renderer.color->a;  // members through ->
//
// A write of an equal value is no change. There is no non-const access to the value:
// change a member by writing the whole value back.
#include <compare>
#include <memory>
#include <type_traits>
#include <utility>

namespace gp {

// Tells the running engine, if there is one, that a watched value changed (`at`: where
// it lives, when known). Only writes on the engine's own thread are told; another
// thread's are of objects not handed over yet.
void NoteWatchedWrite(const void* at = nullptr);

template <class T>
class Watched {
 public:
  Watched() = default;
  Watched(T value) : value_(std::move(value)) {}  // NOLINT: reads like a plain field
  template <class U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
           !std::is_same_v<std::remove_cvref_t<U>, Watched>) Watched(U&& value)
      : value_(std::forward<U>(value)) {}  // NOLINT
  // A copy (a component copied with its object) starts out as the same value: it has
  // not joined a scene yet, so nothing has to hear of it.
  Watched(const Watched&) = default;
  Watched& operator=(const Watched& other) {
    Set(other.value_);
    return *this;
  }
  Watched& operator=(T value) {
    Set(std::move(value));
    return *this;
  }
  template <class U>
  requires(std::is_assignable_v<T&, U&&> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
           !std::is_same_v<std::remove_cvref_t<U>, Watched>) Watched&
  operator=(U&& value) {
    Set(T(std::forward<U>(value)));
    return *this;
  }

  void Set(T value) {
    if constexpr (std::equality_comparable<T>) {
      if (value_ == value) return;
    }
    value_ = std::move(value);
    NoteWatchedWrite(this);
  }
  const T& value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads like a plain field

  // Members of the value (for a shared pointer: of what it points to).
  auto operator->() const {
    if constexpr (requires { value_.operator->(); }) {
      return value_.operator->();
    } else {
      return &value_;
    }
  }
  // For shared pointers: what they point to, as the plain pointer would give it.
  template <class V = T>
  requires requires(const V& v) { v.get(); }
  auto get() const { return value_.get(); }
  template <class V = T>
  requires requires(const V& v) { *v; }
  decltype(auto) operator*() const { return *value_; }
  template <class V = T>
  requires requires(const V& v) { static_cast<bool>(v); }
  explicit operator bool() const { return static_cast<bool>(value_); }

  friend bool operator==(const Watched& a, const Watched& b) { return a.value_ == b.value_; }
  template <class U>
  requires(!std::is_same_v<std::remove_cvref_t<U>, Watched> &&
           requires(const T& t, const U& u) { t == u; }) friend bool
  operator==(const Watched& a, const U& b) {
    return a.value_ == b;
  }

  // For the field lists (fields.h) only: loading writes through this and then tells
  // the engine once.
  T& RawForFields() { return value_; }

 private:
  T value_{};
};

}  // namespace gp
