#pragma once
// The screen-flow controller of the game scene: the authored panels of the menu and of
// the gameplay screen, the palette it builds from the board's colour groups, and the
// palette's colour selection.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {

class GameController;

class UIManager : public Component, public UiHandlers {
  GP_COMPONENT(UIManager)
 public:
  static inline Ref<UIManager> Instance;

  Ref<GameController> gameController;
  Ref<GameObject> AllColorSelection;
  Ref<GameObject> StickSelectionPanel;
  Ref<GameObject> MainMenuPanel;
  Ref<GameObject> GamePlayPanel;
  // The palette button template (it carries a DimondBtnController).
  Ref<GameObject> ImageBtn;
  Ref<GameObject> PlayBtn;
  Ref<GameObject> DoneBtn;
  // The palette holder: its children, in creation order, are the palette buttons.
  Ref<GameObject> ImageBtnSpawnPoint;
  std::int32_t PreviousValue = 0;
  // The palette buttons in colour-group order.
  std::vector<Ref<GameObject>> SelectionBtns;
  Ref<GameObject> FinishPanel;
  Ref<GameObject> Gallery;
  Ref<GameObject> MenuItems;
  Ref<GameObject> Loading;
  // The move hint.
  Ref<GameObject> Indication;
  // The in-game countdown shown before an interstitial.
  Ref<GameObject> InGameAdLoader;
  Ref<GameObject> ReflectionProbe;
  Ref<Text> CurrentSessionCoins;
  Ref<Text> TotalCoins;
  bool GalleryEnable = true;
  std::vector<std::shared_ptr<Sprite>> ActiveStick;
  std::vector<std::shared_ptr<Sprite>> InActiveStick;
  std::vector<Ref<Image>> SticksImages;
  std::vector<Ref<GameObject>> SticksAttributions;
  Ref<GameObject> FirstLight;
  Ref<GameObject> SecondLight;
  Ref<Image> FinalTextImage;
  std::vector<std::shared_ptr<Sprite>> FinalSprites;
  bool IsSceneStart = false;
  Ref<GameObject> BackPlane;
  Ref<GameObject> BackPlane2;
  Ref<GameObject> mainCam;
  float loadValue = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  // The handlers of the authored buttons, by name.
  void Operations(OperationList& list) override;
  void UiOperations(UiOperationList& list) override;

  // --- the screen flow ----------------------------------------------------------
  // Play: the camera to the work view, the loading screen, the gem art and its product,
  // the palette, the gameplay panel.
  void PlayButton();
  // Picture buttons of the picture catalogue and of the phone-case catalogue.
  void ImageSelection(std::int32_t index);
  void MObileImageSelection(std::int32_t index);
  void StickSelectionBtn(std::int32_t i);
  // Reloads the scene by its name for the next level.
  void RestartGame();
  // Opens the gallery panel, or closes it (hidden when the slide ends).
  void GalleryEnableDisable();
  void DisableGallery();

  // --- the camera zoom-in after the loading screen ---------------------------------
  void StartCameraAdjustemt();
  void OnUpdateValue();
  void OnCompletedLoading();

  // --- the palette -------------------------------------------------------------
  // Builds one palette button per colour group of the live board, in group order,
  // appending to SelectionBtns.
  void UpdateUISelectionBtns();
  // Colour selection of group i: the stick's gem visual takes its colour, the previous
  // group goes inert and the waiting blocks of group i become touchable and marked.
  void enableItems(std::int32_t i);
  void ClickDiomondBtn(std::int32_t index);
  // Makes the blocks of the group selected last inert and unmarked.
  void DisablePreviousBlocks();
  // Selects the first colour that still has gems to place, if any.
  void CheckAndUpdateSelection();
  // Highlights palette button p alone, so the palette marks the colour that a selection
  // made away from the palette (the first zoom-in) gave the board and the stick. A
  // finished button stays unmarked.
  void MarkPaletteButton(std::int32_t p);

  // --- the finish sequence -----------------------------------------------------
  // Turns the product into its capture pose; TakeSS follows when the turn completes.
  void FinishPanelActivation();
  // Timed routine: the capture at 2 s, the effects and the endless spin at 4 s, the
  // finish panel with a random title and the product's display pose at 9 s.
  AsyncTask TakeSS();
  // Copies the level controller's EndSparkle under the product's MainProduct and its
  // Confetti under the product.
  void AddConfetti();

 private:
  // The last steps of TakeSS: the title, the finish panel, the display pose.
  void ShowFinishPanel();
};

// Switches the selection frame (the image on the button's root) of a palette button.
void SetSelectionFrame(GameObject& button, bool on);

}  // namespace gp
