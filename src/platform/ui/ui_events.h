#pragma once
// The events of interface controls (a button's click, a slider's value change):
// listeners added by code, and persistent calls saved with the control that name an
// operation of a target component, so authored content can wire a button to a
// component of the scene.
//
// A persistent call without an argument runs one of the target's operations listed
// by Component::Operations. Calls with an argument (a button that passes a stick
// index, a slider that passes its value) run operations that the target lists
// through the UiHandlers interface. Persistent calls run first, in their order, then
// the listeners in the order they were added.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace gp {

// Operations with one argument, by name.
class UiOperationList {
 public:
  void AddInt(std::string_view name, std::function<void(std::int32_t)> operation);
  void AddFloat(std::string_view name, std::function<void(float)> operation);
  void AddString(std::string_view name, std::function<void(const std::string&)> operation);
  void AddBool(std::string_view name, std::function<void(bool)> operation);
  const std::function<void(std::int32_t)>* FindInt(std::string_view name) const;
  const std::function<void(float)>* FindFloat(std::string_view name) const;
  const std::function<void(const std::string&)>* FindString(std::string_view name) const;
  const std::function<void(bool)>* FindBool(std::string_view name) const;

 private:
  template <class F>
  using Named = std::vector<std::pair<std::string, F>>;
  Named<std::function<void(std::int32_t)>> ints_;
  Named<std::function<void(float)>> floats_;
  Named<std::function<void(const std::string&)>> strings_;
  Named<std::function<void(bool)>> bools_;
};

// Implemented (besides Component) by components whose handlers take an argument.
class UiHandlers {
 public:
  virtual ~UiHandlers() = default;
  virtual void UiOperations(UiOperationList& operations) = 0;
};

// What a persistent call hands its operation.
enum class CallArgument : std::int32_t {
  None = 0,        // an operation of Component::Operations
  Int = 1,         // intArgument
  Float = 2,       // floatArgument
  String = 3,      // stringArgument
  Bool = 4,        // boolArgument
  EventValue = 5,  // the value the event carries (a slider's new value), as a float
};
constexpr EnumBounds FieldBounds(CallArgument) {
  return {0, 5};
}

struct PersistentCall {
  Ref<Component> target;
  std::string operation;
  CallArgument argument = CallArgument::None;
  std::int32_t intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;
  bool boolArgument = false;

  static PersistentCall To(Component& target, std::string operation);
  static PersistentCall WithInt(Component& target, std::string operation, std::int32_t value);
  static PersistentCall WithFloat(Component& target, std::string operation, float value);
  static PersistentCall WithString(Component& target, std::string operation, std::string value);
  static PersistentCall WithBool(Component& target, std::string operation, bool value);
  // Hands the operation the value the event carries.
  static PersistentCall WithEventValue(Component& target, std::string operation);

  void Fields(FieldVisitor& v);
  // Runs the call. A call whose target is gone does nothing; a live target without
  // the operation logs an error naming `source` (the control).
  // An operation that throws ends that call only, with one error line.
  void Invoke(float eventValue, std::string_view source) const;

 private:
  // Runs the operation; found tells whether it has one of that name and argument
  // (set before the operation runs, so it holds even when the operation throws).
  void Run(Component& component, float eventValue, bool& found) const;
};

using ListenerId = std::uint64_t;

// An event without a value (a button's click).
class UiEvent {
 public:
  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);
  // Removes the listeners added by code; the persistent calls stay.
  void RemoveAllListeners();
  std::size_t listenerCount() const { return listeners_->size(); }
  void AddPersistentCall(PersistentCall call) { persistentCalls.push_back(std::move(call)); }
  // `source` names the control in error lines.
  void Invoke(std::string_view source = "UiEvent") const;
  void Fields(FieldVisitor& v);

  std::vector<PersistentCall> persistentCalls;

 private:
  // Listeners belong to one live control: a copy of the control starts without any.
  Transient<std::vector<std::pair<ListenerId, std::function<void()>>>> listeners_;
  Transient<ListenerId> lastId_;
};

// An event that carries a number (a slider's value).
class UiValueEvent {
 public:
  ListenerId AddListener(std::function<void(float)> listener);
  void RemoveListener(ListenerId id);
  void RemoveAllListeners();
  std::size_t listenerCount() const { return listeners_->size(); }
  void AddPersistentCall(PersistentCall call) { persistentCalls.push_back(std::move(call)); }
  void Invoke(float value, std::string_view source = "UiValueEvent") const;
  void Fields(FieldVisitor& v);

  std::vector<PersistentCall> persistentCalls;

 private:
  Transient<std::vector<std::pair<ListenerId, std::function<void(float)>>>> listeners_;
  Transient<ListenerId> lastId_;
};

}  // namespace gp
