// The camera zoom-in of UIManager that follows the loading screen after Play.
#include "flow/ui_manager.h"
#include "platform/gestures.h"
#include "platform/tween.h"

namespace gp {
namespace {
constexpr float kZoomedSize = 142;
constexpr float kZoomSeconds = 1;
}  // namespace

// Zooms by tweening loadValue and copying it to the lens on each update; OnCompletedLoading then
// switches on the camera gestures.
void UIManager::StartCameraAdjustemt() {
  GameObject* camera = mainCam.Get();
  Camera* lens = camera ? camera->GetComponent<Camera>() : nullptr;
  if (!lens) {
    Log::Error("StartCameraAdjustemt: there is no main camera to zoom");
    return;
  }
  // The tween reads its start from loadValue, so the current size must be stored first. From the
  // 200 that PlayButton sets, the linear zoom passes 171 after half a second and ends at 142.
  loadValue = lens->orthographicSize;
  Tweens::Float([this] { return loadValue; }, [this](float value) { loadValue = value; },
                kZoomedSize, kZoomSeconds)
      .SetEase(Ease::Linear)
      .SetTarget(*camera)
      .OnUpdate([this] { OnUpdateValue(); })
      .OnComplete([this] { OnCompletedLoading(); });
}

void UIManager::OnUpdateValue() {
  GameObject* camera = mainCam.Get();
  if (Camera* lens = camera ? camera->GetComponent<Camera>() : nullptr)
    lens->orthographicSize = loadValue;
}

// Each gesture component is looked up on its own, so a camera lacking one still gets the others.
void UIManager::OnCompletedLoading() {
  GameObject* camera = mainCam.Get();
  if (!camera) return;
  if (auto* pan = camera->GetComponent<CameraPan>()) pan->SetEnabled(true);
  if (auto* constraint = camera->GetComponent<CameraConstraint>()) constraint->SetEnabled(true);
  if (auto* zoom = camera->GetComponent<CameraPinchZoom>()) zoom->SetEnabled(true);
}

}  // namespace gp
