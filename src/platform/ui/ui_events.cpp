/*
 * Delivers control events to their receivers. An event's Invoke copies its persistent calls and
 * its listeners, runs the calls first and then the listeners, each in a contained call of its own.
 * A PersistentCall looks its operation up by name at the time of the call: the target fills a
 * fresh list, and the argument kind selects which part of it is searched. UiEvent and UiValueEvent
 * work alike, except that the latter carries a number.
 */
#include "platform/ui/ui_events.h"

#include <algorithm>

#include "platform/core/contained.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace gp {

namespace {

// Does not check for duplicates. FindNamed returns the first match, so of two operations with one
// name and kind the one added earlier runs.
template <class F>
void AddNamed(std::vector<std::pair<std::string, F>>& list, std::string_view name, F op) {
  list.emplace_back(std::string(name), std::move(op));
}

// The pointer refers into the list: it holds only while the list lives and nothing is added. Null
// means that the name is absent.
template <class F>
const F* FindNamed(const std::vector<std::pair<std::string, F>>& list, std::string_view name) {
  for (const auto& [n, op] : list) {
    if (n == name) return &op;
  }
  return nullptr;
}

const char* ArgumentName(CallArgument argument) {
  switch (argument) {
    case CallArgument::None:
      return "no argument";
    case CallArgument::Int:
      return "an int";
    case CallArgument::Float:
    // An event value is looked up among the float operations, so an error has to ask for a float
    // as well.
    case CallArgument::EventValue:
      return "a float";
    case CallArgument::String:
      return "a string";
    case CallArgument::Bool:
      return "a bool";
  }
  return "an unknown argument";
}

}  // namespace

// Each argument kind has its own list, so one name may stand for an int and a float operation at
// once, and a lookup never converts between kinds.
void UiOperationList::AddInt(std::string_view name, std::function<void(std::int32_t)> op) {
  AddNamed(ints_, name, std::move(op));
}
void UiOperationList::AddFloat(std::string_view name, std::function<void(float)> op) {
  AddNamed(floats_, name, std::move(op));
}
void UiOperationList::AddString(std::string_view name, std::function<void(const std::string&)> op) {
  AddNamed(strings_, name, std::move(op));
}
void UiOperationList::AddBool(std::string_view name, std::function<void(bool)> op) {
  AddNamed(bools_, name, std::move(op));
}
const std::function<void(std::int32_t)>* UiOperationList::FindInt(std::string_view name) const {
  return FindNamed(ints_, name);
}
const std::function<void(float)>* UiOperationList::FindFloat(std::string_view name) const {
  return FindNamed(floats_, name);
}
const std::function<void(const std::string&)>* UiOperationList::FindString(
    std::string_view name) const {
  return FindNamed(strings_, name);
}
const std::function<void(bool)>* UiOperationList::FindBool(std::string_view name) const {
  return FindNamed(bools_, name);
}

// Leaves argument at None, which selects an operation without an argument. The With functions
// start from this and set the kind together with the one field that belongs to it.
PersistentCall PersistentCall::To(Component& target, std::string operation) {
  PersistentCall call;
  call.target = Ref<Component>(&target);
  call.operation = std::move(operation);
  return call;
}

PersistentCall PersistentCall::WithInt(Component& target, std::string operation,
                                       std::int32_t value) {
  PersistentCall call = To(target, std::move(operation));
  call.argument = CallArgument::Int;
  call.intArgument = value;
  return call;
}

PersistentCall PersistentCall::WithFloat(Component& target, std::string operation, float value) {
  PersistentCall call = To(target, std::move(operation));
  call.argument = CallArgument::Float;
  call.floatArgument = value;
  return call;
}

PersistentCall PersistentCall::WithString(Component& target, std::string operation,
                                          std::string value) {
  PersistentCall call = To(target, std::move(operation));
  call.argument = CallArgument::String;
  call.stringArgument = std::move(value);
  return call;
}

PersistentCall PersistentCall::WithBool(Component& target, std::string operation, bool value) {
  PersistentCall call = To(target, std::move(operation));
  call.argument = CallArgument::Bool;
  call.boolArgument = value;
  return call;
}

PersistentCall PersistentCall::WithEventValue(Component& target, std::string operation) {
  PersistentCall call = To(target, std::move(operation));
  call.argument = CallArgument::EventValue;
  return call;
}

// Every argument field is visited whatever the kind, so values of the kinds not in use are kept
// too.
void PersistentCall::Fields(FieldVisitor& v) {
  Field(v, "target", target);
  Field(v, "operation", operation);
  Field(v, "argument", argument);
  Field(v, "intArgument", intArgument);
  Field(v, "floatArgument", floatArgument);
  Field(v, "stringArgument", stringArgument);
  Field(v, "boolArgument", boolArgument);
}

// The target is resolved on each call, so one that has gone is skipped without an error.
void PersistentCall::Invoke(float eventValue, std::string_view source) const {
  Component* component = target.Get();
  if (!component) return;
  bool found = false;
  const auto site = [&] {
    return OperationSite(*component, operation) + " (called by " + std::string(source) + ")";
  };
  RunContainedAt(site, [&] { Run(*component, eventValue, found); });
  // Touches the component again only if no operation was started, since an operation may destroy
  // its own component. A line reads like "Button 'Play': Door of 'Gate' has no operation 'Open'
  // taking an int".
  if (!found) {
    std::string line = std::string(source) + ": " + std::string(component->TypeName());
    if (GameObject* object = component->gameObject_ptr()) line += " of '" + object->name + "'";
    line += " has no operation '" + operation + "' taking " + ArgumentName(argument);
    Log::Error(line);
  }
}

// The list is local and outlives the call made through the pointer into it. A component that does
// not implement UiHandlers leaves found false for any kind with an argument, which Invoke then
// reports.
void PersistentCall::Run(Component& component, float eventValue, bool& found) const {
  if (argument == CallArgument::None) {
    OperationList operations;
    component.Operations(operations);
    if (const auto* op = operations.Find(operation)) {
      found = true;
      (*op)();
    }
  } else if (auto* handlers = dynamic_cast<UiHandlers*>(&component)) {
    UiOperationList operations;
    handlers->UiOperations(operations);
    switch (argument) {
      case CallArgument::Int:
        if (const auto* op = operations.FindInt(operation)) {
          found = true;
          (*op)(intArgument);
        }
        break;
      case CallArgument::Float:
      case CallArgument::EventValue:
        if (const auto* op = operations.FindFloat(operation)) {
          // Both kinds share one lookup and differ only in the number: the one saved with the
          // call, or the one the event carries.
          found = true;
          (*op)(argument == CallArgument::Float ? floatArgument : eventValue);
        }
        break;
      case CallArgument::String:
        if (const auto* op = operations.FindString(operation)) {
          found = true;
          (*op)(stringArgument);
        }
        break;
      case CallArgument::Bool:
        if (const auto* op = operations.FindBool(operation)) {
          found = true;
          (*op)(boolArgument);
        }
        break;
      case CallArgument::None:
        break;
    }
  }
}

// The counter only goes up, and removing listeners does not reset it, so an old id cannot remove a
// later listener. Ids are unique within one event, not across events.
ListenerId UiEvent::AddListener(std::function<void()> listener) {
  listeners_->emplace_back(++*lastId_, std::move(listener));
  return *lastId_;
}

// An id that is not in the list removes nothing.
void UiEvent::RemoveListener(ListenerId id) {
  std::erase_if(*listeners_, [id](const auto& entry) { return entry.first == id; });
}

void UiEvent::RemoveAllListeners() {
  listeners_->clear();
}

void UiEvent::Invoke(std::string_view source) const {
  // Copies, so that a handler may add or remove listeners (or destroy the control).
  const std::vector<PersistentCall> calls = persistentCalls;
  // As the copy is what runs, a listener removed during this call still gets its turn, and one
  // added waits for the next Invoke.
  const auto listeners = *listeners_;
  // This event has no value, so a call of kind EventValue receives 0.
  for (const PersistentCall& call : calls)
    call.Invoke(0, source);
  for (const auto& entry : listeners) {
    // Calling an empty std::function would throw, so empty listeners are skipped.
    if (!entry.second) continue;
    RunContainedAt([&] { return "a listener of " + std::string(source); }, entry.second);
  }
}

// Only the persistent calls are visited; listeners added by code are not part of the saved fields.
void UiEvent::Fields(FieldVisitor& v) {
  Field(v, "persistentCalls", persistentCalls);
}

ListenerId UiValueEvent::AddListener(std::function<void(float)> listener) {
  listeners_->emplace_back(++*lastId_, std::move(listener));
  return *lastId_;
}

void UiValueEvent::RemoveListener(ListenerId id) {
  std::erase_if(*listeners_, [id](const auto& entry) { return entry.first == id; });
}

void UiValueEvent::RemoveAllListeners() {
  listeners_->clear();
}

// Takes the same copies as UiEvent::Invoke. The value is passed by copy too, so each receiver gets
// the same number even if an earlier one moves the slider again.
void UiValueEvent::Invoke(float value, std::string_view source) const {
  const std::vector<PersistentCall> calls = persistentCalls;
  const auto listeners = *listeners_;
  for (const PersistentCall& call : calls)
    call.Invoke(value, source);
  for (const auto& entry : listeners) {
    if (!entry.second) continue;
    RunContainedAt([&] { return "a listener of " + std::string(source); },
                   [&] { entry.second(value); });
  }
}

void UiValueEvent::Fields(FieldVisitor& v) {
  Field(v, "persistentCalls", persistentCalls);
}

}  // namespace gp
