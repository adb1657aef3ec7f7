// Board completion, run on the palette button that finished last: the level goes up,
// gameplay ends, the camera zooms to the finish pose and the board is handed over.
#include <string>

#include "flow/board_progress.h"
#include "flow/player_controller.h"
#include "flow/product_info.h"
#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"
#include "painting/feedback.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "platform/gestures.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/tween.h"

namespace gp {
namespace {

// Gives null both for an empty reference and for an object without a Camera, so callers need only
// one test.
Camera* CameraOn(const Ref<GameObject>& object) {
  GameObject* camera = object.Get();
  return camera ? camera->GetComponent<Camera>() : nullptr;
}

// Disables just the component and leaves its object active; an object that has no T is left as it
// is.
template <class T>
void SwitchOff(GameObject& object) {
  if (T* component = object.GetComponent<T>()) component->SetEnabled(false);
}

// Runs a named operation of the screen flow at once; false when it has none.
bool RunScreenFlowOperation(std::string_view name) {
  UIManager* ui = UIManager::Instance.Get();
  if (!ui) return false;
  // Find hands back a pointer rather than a copy, so the list stays in scope until the operation
  // has run.
  OperationList operations;
  ui->Operations(operations);
  const std::function<void()>* operation = operations.Find(name);
  if (!operation) return false;
  (*operation)();
  return true;
}

}  // namespace

// Runs from Finish, once for a button whose count has reached 0. BlockCounter holds the finished
// groups: on a board of 5, the fifth call raises it from 4 to 5 and ends gameplay, while the first
// four only refresh the selection. The null test comes before the increment, so a call that fails
// leaves the counter as it was.
void DimondBtnController::DoneFunction() {
  GameController* game = GameController::Instance.Get();
  ImageManager* board = ImageManager::Instance.Get();
  if (!game || !board) {
    Log::Error("DoneFunction: there is no live game state or board");
    return;
  }
  ++game->BlockCounter;
  if (game->BlockCounter == static_cast<std::int32_t>(board->blockData.size())) EndGameplay();
  if (UIManager* ui = UIManager::Instance.Get()) ui->CheckAndUpdateSelection();
}

// Needs a live ImageManager, which it dereferences without a test; DoneFunction has checked it
// just before. The other objects are optional, and a missing one skips its own step.
void DimondBtnController::EndGameplay() {
  ImageManager& board = *ImageManager::Instance;
  Log::Info("Enddddddddddddddddddddd");
  // A finished level keeps no progress.
  BoardProgress::ClearKept();
  PlayNamedClip(&SoundManager::DiamondsComplete);
  if (PlayerController* player = PlayerController::Instance.Get()) {
    // The level is raised in memory first and then stored, so the "Level" setting holds the number
    // of the next level, not of the one just finished.
    ++player->CurrentLevel;
    Log::Info(std::to_string(player->CurrentLevel));
    Settings::SetInt("Level", player->CurrentLevel);
  }
  for (const Ref<GameObject>& stick : board.Sticks) {
    if (GameObject* object = stick.Get()) object->SetActive(false);
  }
  UIManager* ui = UIManager::Instance.Get();
  if (GameObject* panel = ui ? ui->GamePlayPanel.Get() : nullptr) panel->SetActive(false);
  // Panning, pinching and the constraint go off before the zoom starts, so that they do not work
  // on the camera while the tween drives its size.
  if (GameObject* camera = maincam.Get()) {
    SwitchOff<CameraPan>(*camera);
    SwitchOff<CameraPinchZoom>(*camera);
    SwitchOff<CameraConstraint>(*camera);
  }
  if (!board.PlaneBool) {
    if (GameObject* plane = board.Plane.Get()) plane->SetActive(false);
  }
  StartCameraAdjustemt();
}

// Zooms by tweening loadValue instead of the camera: the setter stores each step and OnUpdateValue
// copies it to orthographicSize. Going from size 10 to a target of 4, the linear half second has
// reached 7 after 0.25 s. OnCompletedLoading carries on from there.
void DimondBtnController::StartCameraAdjustemt() {
  const Camera* camera = CameraOn(maincam);
  const PlayerController* player = PlayerController::Instance.Get();
  if (!camera || !player) {
    Log::Error("StartCameraAdjustemt: the button has no camera or there is no level controller");
    return;
  }
  // Starting from the camera's present size keeps the zoom from jumping at its first step.
  loadValue = camera->orthographicSize;
  // The callbacks hold this reference and test it on each run, because the button may be gone
  // before the tween ends.
  Ref<DimondBtnController> self(this);
  Tweens::Float([self] { return self ? self->GetLoadValue() : 0.0f; },
                [self](float value) {
                  if (self) self->SetLoadValue(value);
                },
                player->OrthographicSize, 0.5f)
      .SetEase(Ease::Linear)
      .SetTarget(gameObject())
      .OnUpdate([self] {
        if (self) self->OnUpdateValue();
      })
      .OnComplete([self] {
        if (self) self->OnCompletedLoading();
      });
}

void DimondBtnController::OnUpdateValue() {
  if (Camera* camera = CameraOn(maincam)) camera->orthographicSize = loadValue;
}

// Sets the camera's finish pose with zero-length tweens, so it is placed there rather than seen
// travelling. The ending is started before the background is moved.
void DimondBtnController::OnCompletedLoading() {
  if (GameObject* camera = maincam.Get()) {
    Tweens::LocalMove(camera->transform(), Vec3(-3.2f, 53, 206), 0).SetEase(Ease::Linear);
    Tweens::LocalRotate(camera->transform(), Vec3(180, 0, 180), 0, RotateMode::Fast)
        .SetEase(Ease::Linear);
  }
  FinishPanelActivation();
  const PlayerController* player = PlayerController::Instance.Get();
  if (GameObject* background = player ? player->Bg.Get() : nullptr) {
    Tweens::LocalMove(background->transform(), Vec3(0, -301, -500), 0).SetEase(Ease::Linear);
    Tweens::LocalRotate(background->transform(), Vec3(90, 0, 0), 0, RotateMode::Fast)
        .SetEase(Ease::Linear);
  }
}

// Chooses between two endings by RandomEndProductDemand. Values up to 2 hand over to the screen
// flow's finish sequence; from 3 on, the gem art slides away and is then hung on an end product.
void DimondBtnController::FinishPanelActivation() {
  PlayerController* player = PlayerController::Instance.Get();
  if (!player) {
    Log::Error("FinishPanelActivation: there is no level controller");
    return;
  }
  if (player->RandomEndProductDemand <= 2) {
    // Replaces the size the zoom has just reached; this ending uses a fixed one.
    if (Camera* camera = CameraOn(player->MainCamera)) camera->orthographicSize = 180;
    if (!RunScreenFlowOperation("FinishPanelActivation"))
      Log::Error("FinishPanelActivation: the screen flow has no finish sequence to start");
    return;
  }
  GameObject* art = player->CurrentGemArt.Get();
  if (!art) {
    Log::Error("FinishPanelActivation: the level has no gem art to hand over");
    return;
  }
  Ref<DimondBtnController> self(this);
  Tweens::LocalMove(art->transform(), Vec3(1000, 0, 0), 0.5f)
      .SetEase(Ease::Linear)
      .OnComplete([self] {
        if (self) self->ChangeParentOfObj();
      });
  // Called while the slide is still running, because ChangeParentOfObj needs a live ProductInfo
  // when the half second is over.
  player->InstantiateEndProduct();
}

void DimondBtnController::ChangeParentOfObj() {
  const PlayerController* player = PlayerController::Instance.Get();
  const ProductInfo* product = ProductInfo::Instance.Get();
  GameObject* art = player ? player->CurrentGemArt.Get() : nullptr;
  // A missing player also leaves art null, so this test covers the uses of player below.
  if (!art || !product) {
    Log::Error("ChangeParentOfObj: there is no gem art or no end product to hang it on");
    return;
  }
  GameObject* parent = nullptr;
  if (player->RandomEndProductDemand > 2) {
    // Position 0 takes the first holder and any other value the second, so 3 gives index 1. If the
    // list has just one holder, index 1 fails the size test, parent stays null and the error below
    // is logged.
    const std::size_t holder = product->randomKeychainPos == 0 ? 0 : 1;
    if (holder < product->MobilePhoneKeychainsGemsHolders.size())
      parent = product->MobilePhoneKeychainsGemsHolders[holder].Get();
  } else {
    parent = product->MainProduct.Get();
  }
  if (!parent) {
    Log::Error("ChangeParentOfObj: the end product lacks the holder for the gem art");
    return;
  }
  art->transform().SetParent(&parent->transform(), true);
}

}  // namespace gp
