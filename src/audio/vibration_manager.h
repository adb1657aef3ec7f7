#pragma once
// The vibration switch and the haptic tick that button presses give. The first
// VibrationManager becomes `instance` and survives scene loads; a later one that meets a live
// instance removes its own object.
#include "platform/engine.h"

namespace gp {

class VibrationManager : public Component {
  GP_COMPONENT(VibrationManager)
 public:
  bool isVibrate = true;
  static inline Ref<VibrationManager> instance;

  void Fields(FieldVisitor& v) override { Field(v, "isVibrate", isVibrate); }
  void Operations(OperationList& ops) override;
  void Awake() override;

  // One medium-impact haptic pulse when isVibrate is true.
  void Vibrate();
  void OnOffVibration(bool value) { isVibrate = value; }
};

}  // namespace gp
