#pragma once
// Opens the privacy policy page from anywhere in the interface (bound to a control).
#include <string>

#include "platform/engine.h"

namespace gp {

class Privacy : public Component {
  GP_COMPONENT(Privacy)
 public:
  std::string privacyPolicyAddress = "https://brightpebble.games/privacy";

  void Fields(FieldVisitor& v) override { Field(v, "privacyPolicyAddress", privacyPolicyAddress); }
  void Operations(OperationList& ops) override {
    ops.Add("Pri", [this] { Pri(); });
  }

  // Opens the page; no sound, no vibration.
  void Pri() { Application::OpenURL(privacyPolicyAddress); }
};

}  // namespace gp
