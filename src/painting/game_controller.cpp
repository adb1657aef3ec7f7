/*
 * Keeps the scene's game state, copies board templates into the scene and passes each placed gem
 * on to the palette. Both spawn methods go through Spawn and differ only in the catalogue and the
 * name used in the log. CurrColorNum picks the button to count down, while BlockCounter is raised
 * from the buttons' completion step.
 */
#include "painting/game_controller.h"

#include <string>

#include "flow/ui_manager.h"
#include "painting/dimond_btn_controller.h"

namespace gp {

GP_REGISTER_COMPONENT(GameController);

void GameController::Fields(FieldVisitor& v) {
  Field(v, "ImagesBtnPrefebs", ImagesBtnPrefebs);
  Field(v, "BlockDataListSize", BlockDataListSize);
  Field(v, "PenAndCam", PenAndCam);
  Field(v, "CurrColorNum", CurrColorNum);
  Field(v, "Dimond", Dimond);
  Field(v, "ImagesPrefebs", ImagesPrefebs);
  Field(v, "MobileImagesPrefebs", MobileImagesPrefebs);
  Field(v, "CurImage", CurImage);
  Field(v, "DimondMat", DimondMat);
  Field(v, "CurStickNum", CurStickNum);
  Field(v, "BlockCounter", BlockCounter);
}

// Palette buttons and gem placement reach this state through Instance, so it is claimed as the
// component awakes.
void GameController::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::RemoveComponent);
}

void GameController::Spawn(const std::vector<Ref<GameObject>>& catalogue, std::int32_t index,
                           const char* operation) {
  // A catalogue of 3 accepts 0 to 2; -1 and 3 are logged. The sign is tested before the cast to an
  // unsigned index. Either failure leaves CurImage unchanged.
  if (index < 0 || index >= static_cast<std::int32_t>(catalogue.size())) {
    Log::Error(std::string(operation) + ": index " + std::to_string(index) +
               " is out of range for " + std::to_string(catalogue.size()) + " board templates");
    return;
  }
  GameObject* board = catalogue[static_cast<std::size_t>(index)].Get();
  if (!board) {
    Log::Error(std::string(operation) + ": board template " + std::to_string(index) +
               " is missing");
    return;
  }
  const Transform& pose = board->transform();
  CurImage = Ref<GameObject>(&Instantiate(*board, pose.position(), pose.rotation()));
}

void GameController::SpawnImage(std::int32_t index) {
  Spawn(ImagesPrefebs, index, "SpawnImage");
}

void GameController::SpawnMobileImage(std::int32_t index) {
  Spawn(MobileImagesPrefebs, index, "SpawnMobileImage");
}

void GameController::CheckAndReduceGemValue() {
  const UIManager* ui = UIManager::Instance.Get();
  // A CurrColorNum of -1 would wrap to a huge index here, so the sign is tested below before the
  // index is used.
  const auto index = static_cast<std::size_t>(CurrColorNum);
  GameObject* button = ui && CurrColorNum >= 0 && index < ui->SelectionBtns.size()
                           ? ui->SelectionBtns[index].Get()
                           : nullptr;
  auto* controller = button ? button->GetComponent<DimondBtnController>() : nullptr;
  if (!controller) {
    Log::Error("CheckAndReduceGemValue: the palette has no button for group " +
               std::to_string(CurrColorNum));
    return;
  }
  // For a group's last gem this call runs through Finish and DoneFunction, and possibly the end of
  // gameplay, before it returns.
  controller->UpdateRemainGems();
  Log::Info("Reduction");
}

void GameController::GameEnd() {
  Log::Info("Hurrrah Image Complete");
}

}  // namespace gp
