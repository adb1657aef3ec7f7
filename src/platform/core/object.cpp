/*
 * Numbers objects from 1 as they are constructed.
 */
#include "platform/core/object.h"

namespace gp {
namespace {
std::uint64_t NextInstanceId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()) {}
// A copy takes nothing from its source: even a destroyed one's copy starts undestroyed.
Object::Object(const Object&)
    : std::enable_shared_from_this<Object>(), instanceId_(NextInstanceId()) {}

}  // namespace gp
