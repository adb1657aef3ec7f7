/*
 * Gives one medium haptic pulse per request while the switch is on, and offers that request as an
 * operation called by name.
 */
#include "audio/vibration_manager.h"

#include "platform/haptics.h"

namespace gp {

void VibrationManager::Operations(OperationList& ops) {
  ops.Add("Vibrate", [this] { Vibrate(); });
}

void VibrationManager::Awake() {
  ClaimInstance(instance, *this, OnDuplicate::RemoveObject);
  DontDestroyOnLoad(gameObject());
}

void VibrationManager::Vibrate() {
  if (isVibrate) engine().Service<HapticsService>().PulseMediumImpact();
}

GP_REGISTER_COMPONENT(VibrationManager);

}  // namespace gp
