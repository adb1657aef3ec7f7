#pragma once
// The in-game countdown: a panel that comes up during painting, counts 3, 2, 1, 0 one
// second apart, then asks the ads manager for an interstitial and hides itself.
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class InGameAdCaller : public Component {
  GP_COMPONENT(InGameAdCaller)
 public:
  Ref<Text> Count;
  std::int32_t Counter = 3;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;

  // One countdown step: a real-time second, then the label and the counter go down;
  // at 0 the interstitial is asked for and the panel hides.
  void Loader();

 private:
  static AsyncTask Step(Ref<InGameAdCaller> self, std::uint64_t chain);
  void SetLabel(std::int32_t value);
  // Activating again while counting restarts the count; the earlier chain of steps
  // ends at its next step, so a single countdown runs.
  Transient<std::uint64_t> chain_;
};

}  // namespace gp
