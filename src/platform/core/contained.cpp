/*
 * Turns an exception that escaped game code into one error line, made of the place it came from
 * and the message it carried.
 */
#include "platform/core/contained.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace gp {

std::string OperationSite(const Component& component, std::string_view operation) {
  std::string site(operation);
  site += " of ";
  site += component.TypeName();
  if (const GameObject* object = component.gameObject_ptr()) site += " on '" + object->name + "'";
  return site;
}

std::string ExceptionMessage(const std::exception_ptr& error) {
  try {
    // Rethrowing is the way to reach the object behind the pointer; a null one skips this and ends
    // at the last return.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception that is not a std::exception";
  }
  return "no exception";
}

void LogEscapedException(std::string_view site, const std::exception_ptr& error) {
  Log::Error("Exception in " + std::string(site) + ": " + ExceptionMessage(error));
}

}  // namespace gp
