// The screen flow of UIManager: Play, the picture buttons, the stick buttons, the restart
// and the gallery panel.
#include <string>

#include "audio/sound_manager.h"
#include "audio/vibration_manager.h"
#include "flow/board_progress.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/game_controller.h"
#include "painting/image_manager.h"
#include "platform/gestures.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace gp {
namespace {

const Vec3 kWorkPosition(0, 79.4f, 200);
const Vec3 kWorkEuler(152.071f, 0, 180);
constexpr float kWorkSize = 200;
constexpr float kWorkMoveSeconds = 0.5f;
const Vec3 kGalleryClosed(0, -3254, 0);
constexpr float kGallerySlideSeconds = 0.5f;

void Vibrate() {
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->Vibrate();
}

// Takes a pointer to member so that the clip is read only once the sound manager is known to
// exist.
void PlayClip(AudioClipPtr SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySingle(sound->*clip);
}

// Lets callers pass references that may be unset; those are skipped.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// A picture button's board: copied from its catalogue, then the palette and the gameplay
// panel. A board that could not be copied (an index outside the catalogue) stops the
// handler there, so the menu stays up.
void OpenPicture(UIManager& ui, void (GameController::*spawn)(std::int32_t), std::int32_t index) {
  // Prefers the controller set on the UI and falls back to the shared instance. The spawn argument
  // selects which catalogue the index refers to.
  GameController* game =
      ui.gameController ? ui.gameController.Get() : GameController::Instance.Get();
  if (!game) {
    Log::Error("A picture button needs the game state to copy its board");
    return;
  }
  // Kept only for comparison: a board pointer that is unchanged after the spawn means no new board
  // was made, even though an older one is still there.
  const GameObject* before = game->CurImage.Get();
  (game->*spawn)(index);
  if (!game->CurImage || game->CurImage.Get() == before) return;
  ui.UpdateUISelectionBtns();
  SetActive(ui.MainMenuPanel, false);
  SetActive(ui.GamePlayPanel, true);
}

}  // namespace

// These names are how authored content reaches the handlers, so they must stay in step with that
// content. Handlers that take an index are registered in UiOperations instead.
void UIManager::Operations(OperationList& list) {
  list.Add("PlayButton", [this] { PlayButton(); });
  list.Add("RestartGame", [this] { RestartGame(); });
  list.Add("GalleryEnableDisable", [this] { GalleryEnableDisable(); });
  list.Add("DisableGallery", [this] { DisableGallery(); });
  list.Add("FinishPanelActivation", [this] { FinishPanelActivation(); });
}

void UIManager::UiOperations(UiOperationList& list) {
  list.AddInt("ImageSelection", [this](std::int32_t i) { ImageSelection(i); });
  list.AddInt("MObileImageSelection", [this](std::int32_t i) { MObileImageSelection(i); });
  list.AddInt("StickSelectionBtn", [this](std::int32_t i) { StickSelectionBtn(i); });
  list.AddInt("ClickDiomondBtn", [this](std::int32_t i) { ClickDiomondBtn(i); });
}

// Moves from the menu to play. Without a level controller and its camera it stops before changing
// anything, so the menu remains.
void UIManager::PlayButton() {
  PlayerController* level = PlayerController::Instance.Get();
  if (!level || !level->MainCamera) {
    Log::Error("PlayButton: there is no level controller with a main camera");
    return;
  }
  // Stored for later too: StartCameraAdjustemt and its callbacks work on mainCam.
  mainCam = level->MainCamera;
  GameObject& camera = *mainCam;
  // The size jumps at once, while the position and rotation below take half a second to arrive.
  if (auto* lens = camera.GetComponent<Camera>()) lens->orthographicSize = kWorkSize;
  if (auto* constraint = camera.GetComponent<CameraConstraint>()) constraint->SetEnabled(true);
  // A demand of 7 leaves the attributions as they are; 8 and above shows them all.
  if (level->RandomGemArtDemand > 7) {
    for (const auto& attribution : SticksAttributions)
      SetActive(attribution, true);
  }
  SetActive(FirstLight, false);
  SetActive(SecondLight, true);
  Tweens::LocalMove(camera.transform(), kWorkPosition, kWorkMoveSeconds).SetEase(Ease::Linear);
  Tweens::LocalRotate(camera.transform(), kWorkEuler, kWorkMoveSeconds, RotateMode::Fast)
      .SetEase(Ease::Linear);
  Vibrate();
  PlayClip(&SoundManager::PlayButton);
  SetActive(Loading, true);
  // Comes before UpdateUISelectionBtns, because the palette is built from the colour groups of the
  // live board.
  level->InstantiateGemProduct();
  SetActive(level->PlayerCameraSpace, false);
  SetActive(level->Player, false);
  UpdateUISelectionBtns();
  SetActive(MainMenuPanel, false);
  SetActive(GamePlayPanel, true);
  SetActive(ReflectionProbe, true);
  IsSceneStart = true;
  // Must follow the palette build, which supplies the holder's children. Child 0 is the first
  // button created, and an empty holder simply gets no frame.
  if (GameObject* holder = ImageBtnSpawnPoint.Get();
      holder && holder->transform().childCount() > 0) {
    GameObject& first = holder->transform().GetChild(0).gameObject();
    if (auto* frame = first.GetComponent<Image>()) frame->SetEnabled(true);
  }
  // A level left unfinished comes back as it was left.
  if (BoardProgress* progress = BoardProgress::Instance.Get()) progress->RestoreAtPlay();
}

void UIManager::ImageSelection(std::int32_t index) {
  OpenPicture(*this, &GameController::SpawnImage, index);
}

void UIManager::MObileImageSelection(std::int32_t index) {
  OpenPicture(*this, &GameController::SpawnMobileImage, index);
}

// All the board's sticks are hidden first and the choice is then passed to the level controller;
// in the reverse order, this loop would hide a stick that the selection had just shown.
void UIManager::StickSelectionBtn(std::int32_t i) {
  Vibrate();
  PlayClip(&SoundManager::StickSelection);
  if (ImageManager* board = ImageManager::Instance.Get()) {
    for (const auto& stick : board->Sticks)
      SetActive(stick, false);
  }
  if (PlayerController* level = PlayerController::Instance.Get()) level->StickSelection(i);
}

void UIManager::RestartGame() {
  Vibrate();
  PlayClip(&SoundManager::CloseButton);
  // Cleared before the scene is loaded again, so that the next Play does not bring back the
  // progress of the level being left.
  BoardProgress::ClearKept();
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

// One button both opens and closes the gallery. GalleryEnable tells what the next press does:
// true, its initial value, opens the panel and false closes it.
void UIManager::GalleryEnableDisable() {
  Vibrate();
  GameObject* gallery = Gallery.Get();
  if (GalleryEnable) {
    PlayClip(&SoundManager::GalleryButton);
    // Flipped before the panel check, so the flag and the button sounds alternate even when no
    // gallery is set.
    GalleryEnable = false;
    if (!gallery) return;
    // Activated before the slide so that the panel is visible while it moves to the local origin.
    gallery->SetActive(true);
    Tweens::LocalMove(gallery->transform(), Vec3(0), kGallerySlideSeconds).SetEase(Ease::Linear);
  } else {
    PlayClip(&SoundManager::CloseButton);
    GalleryEnable = true;
    if (!gallery) return;
    // The panel stays active during the half-second slide and is hidden only on completion; hiding
    // it at once would cut the movement off.
    Tweens::LocalMove(gallery->transform(), kGalleryClosed, kGallerySlideSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self = Ref<UIManager>(this)] {
          if (UIManager* ui = self.Get()) ui->DisableGallery();
        });
  }
}

// Hides the panel without touching GalleryEnable, so a call by name does not change what the next
// gallery press does.
void UIManager::DisableGallery() {
  SetActive(Gallery, false);
}

}  // namespace gp
