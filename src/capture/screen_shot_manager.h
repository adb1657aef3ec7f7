#pragma once
// A photograph of the screen kept in memory, which the finish panel's image can show.
//
// The single live manager is `instance`; a later one removes its own object.
#include <memory>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {

class ScreenShotManager : public Component {
  GP_COMPONENT(ScreenShotManager)
 public:
  // The last photograph; none before the first capture.
  std::shared_ptr<Texture> screenShotTexture;
  // The finish panel's image that UpdateFinishPanel shows the photograph on.
  Ref<Image> FinishPanelImage;
  static inline Ref<ScreenShotManager> instance;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Operations(OperationList& operations) override;

  // Starts the in-memory capture routine.
  void TakeScreenShot();
  // Shows the photograph on FinishPanelImage at its native size. Before the first
  // capture there is nothing to show: one info line, and the image stays as it is.
  void UpdateFinishPanel();

 private:
  Routine Capture();
};

}  // namespace gp
