/*
 * Registers a component whose named operations switch the active state of a chosen object or of
 * its own.
 */
#include "platform/ui/object_toggle.h"

namespace gp {

GP_REGISTER_COMPONENT(ObjectToggle);

void ObjectToggle::Fields(FieldVisitor& v) {
  Field(v, "target", target);
}

void ObjectToggle::Operations(OperationList& list) {
  list.Add("Show", [this] { Show(); });
  list.Add("Hide", [this] { Hide(); });
  list.Add("Toggle", [this] { Toggle(); });
}

// Resolved on each call, so a changed target takes effect with the next operation.
GameObject* ObjectToggle::Target() {
  return target ? target.Get() : &gameObject();
}

void ObjectToggle::Set(bool active) {
  if (GameObject* object = Target()) object->SetActive(active);
}

void ObjectToggle::Toggle() {
  if (GameObject* object = Target()) object->SetActive(!object->activeSelf());
}

}  // namespace gp
