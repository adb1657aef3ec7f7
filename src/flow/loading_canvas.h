#pragma once
// The loading screen: a bar that fills over five seconds each time the screen is shown.
// From the second loading of an app run on, an interstitial ad is asked for when the bar
// is half full. When the bar is full the screen hides itself, the animator of the authored
// character comes on and, after Play, the camera's zoom-in runs.
#include <cstdint>

#include "platform/engine.h"
#include "platform/tween.h"

namespace gp {

class LoadingCanvas : public Component {
  GP_COMPONENT(LoadingCanvas)
 public:
  float loadValue = 0;
  bool oneTimeAdShow = false;
  Ref<GameObject> loadingpanel;
  Ref<GameObject> fillbar;  // carries the filled image
  Ref<GameObject> Character;
  std::int32_t i = 0;
  // Loadings completed in this run of the app; scene reloads keep it.
  static inline std::int32_t j = 0;

  static constexpr float kSeconds = 5;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;

  void StartLoading();
  void OnUpdateValue();
  void OnCompletedLoading();

 private:
  void SetFill(float amount);
  float Fill();
};

}  // namespace gp
