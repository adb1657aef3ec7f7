#pragma once
// Shows and hides an object from authored controls: a button's persistent call to
// "Show", "Hide" or "Toggle" opens or closes a panel without a component of its own.
#include "platform/engine.h"

namespace gp {

class ObjectToggle : public Component {
  GP_COMPONENT(ObjectToggle)
 public:
  Ref<GameObject> target;  // empty: this component's own object

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;

  void Show() { Set(true); }
  void Hide() { Set(false); }
  void Toggle();

 private:
  GameObject* Target();
  void Set(bool active);
};

}  // namespace gp
