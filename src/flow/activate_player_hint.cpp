/*
 * Offers HintAppear as a named operation and passes it to the live PlayerController; without one
 * it does nothing.
 */
#include "flow/activate_player_hint.h"

#include "flow/player_controller.h"

namespace gp {

GP_REGISTER_COMPONENT(ActivatePlayerHint);

void ActivatePlayerHint::Operations(OperationList& list) {
  list.Add("HintAppear", [this] { HintAppear(); });
}

void ActivatePlayerHint::HintAppear() {
  if (PlayerController* level = PlayerController::Instance.Get()) level->PlayerHintAppear();
}

}  // namespace gp
