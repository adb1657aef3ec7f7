#pragma once
// Lets authored content start the customer's hint: HintAppear is an operation that an
// animation event or a button of the main menu calls.
#include "platform/engine.h"

namespace gp {

class ActivatePlayerHint : public Component {
  GP_COMPONENT(ActivatePlayerHint)
 public:
  void Operations(OperationList& list) override;
  void HintAppear();
};

}  // namespace gp
