#pragma once
// Game code runs inside the engine: component hooks, delayed calls, routine steps, tween
// callbacks and interface handlers. An exception that escapes one of them ends that
// operation only: the engine logs one error line naming the operation, the component and
// its object, with the exception's message, and the frame goes on with the next one.
//
//   RunContained(component, "Update", [&] { component.Update(); });
//     -> "Exception in Update of PlayerController on 'Player': <message>"
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace gp {

class Component;

// "Update of PlayerController on 'Player'" (without the object for a detached component).
std::string OperationSite(const Component& component, std::string_view operation);
// The exception's what(), or a note that it was not a standard exception.
std::string ExceptionMessage(const std::exception_ptr& error);
// One error line: "Exception in <site>: <message>".
void LogEscapedException(std::string_view site, const std::exception_ptr& error);

// Runs f(); false when it threw (the exception is then logged and dropped).
template <class F>
bool RunContained(const Component& component, std::string_view operation, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    LogEscapedException(OperationSite(component, operation), std::current_exception());
    return false;
  }
}

// The same for work that belongs to no component: site() names it, and is only called
// when f() threw.
template <class Site, class F>
bool RunContainedAt(Site&& site, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    LogEscapedException(std::forward<Site>(site)(), std::current_exception());
    return false;
  }
}

}  // namespace gp
