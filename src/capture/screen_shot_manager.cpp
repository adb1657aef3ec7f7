/*
 * Capturing and showing are separate steps that share screenShotTexture: a coroutine fills it at
 * the end of a frame, and the panel update, called later, wraps it in a sprite.
 */
#include "capture/screen_shot_manager.h"

#include "capture/photograph.h"

namespace gp {

GP_REGISTER_COMPONENT(ScreenShotManager);

void ScreenShotManager::Fields(FieldVisitor& v) {
  Field(v, "FinishPanelImage", FinishPanelImage);
}

void ScreenShotManager::Awake() {
  ClaimInstance(instance, *this, OnDuplicate::RemoveObject);
}

// Authored controls and animations call the two operations by name.
void ScreenShotManager::Operations(OperationList& operations) {
  operations.Add("TakeScreenShot", [this] { TakeScreenShot(); });
  operations.Add("UpdateFinishPanel", [this] { UpdateFinishPanel(); });
}

void ScreenShotManager::TakeScreenShot() {
  StartCoroutine(Capture());
}

Routine ScreenShotManager::Capture() {
  co_await WaitForSeconds(0);
  co_await WaitForEndOfFrame();
  screenShotTexture = TakePhotograph();
}

void ScreenShotManager::UpdateFinishPanel() {
  // A failed capture leaves an empty texture rather than null, so both are tested.
  if (!screenShotTexture || screenShotTexture->Empty()) {
    Log::Info("ScreenShotManager: no photograph to show yet");
    return;
  }
  Image* image = FinishPanelImage.Get();
  if (!image) {
    Log::Error("ScreenShotManager: FinishPanelImage is not set");
    return;
  }
  // The sprite shares ownership of this texture, so a later capture leaves the panel unchanged
  // until this runs again. The native size comes from the sprite, which must therefore be set
  // first.
  image->sprite = WholeSprite(screenShotTexture);
  image->SetNativeSize();
}

}  // namespace gp
