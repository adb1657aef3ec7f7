/*
 * Fills a palette button, selects its colour group when pressed and counts its gems down to the
 * finish. SetBtn stores the numbers and writes them to the labels; a press then passes the group
 * number to the screen flow. ColorCountVal is the working count and the label merely mirrors it.
 * When UpdateRemainGems brings it to 0, Finish closes the button and DoneFunction takes over the
 * board's side.
 */
#include "painting/dimond_btn_controller.h"

#include <string>

#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/feedback.h"
#include "painting/per_block_data.h"

namespace gp {

GP_REGISTER_COMPONENT(DimondBtnController);

void DimondBtnController::Fields(FieldVisitor& v) {
  Field(v, "Image", Image);
  Field(v, "MainImage", MainImage);
  Field(v, "color", color);
  Field(v, "ColorNumber", ColorNumber);
  Field(v, "ColorCount", ColorCount);
  Field(v, "colorNumberVal", colorNumberVal);
  Field(v, "ColorCountVal", ColorCountVal);
  Field(v, "Done", Done);
  Field(v, "maincam", maincam);
  Field(v, "loadValue", loadValue);
}

// The lambdas capture this, so the list must not be used after the button is destroyed.
void DimondBtnController::Operations(OperationList& list) {
  list.Add("ClickDiomondBtn", [this] { ClickDiomondBtn(); });
  list.Add("UpdateRemainGems", [this] { UpdateRemainGems(); });
  list.Add("UpdateAvailableGems", [this] { UpdateAvailableGems(); });
}

void DimondBtnController::Start() {
  // Without a level controller maincam keeps the value it already had.
  if (PlayerController* player = PlayerController::Instance.Get()) maincam = player->MainCamera;
}

void DimondBtnController::SetBtn(const Color& rang, std::int32_t colorNum,
                                 std::int32_t colorCount) {
  // The gp:: qualifier is needed because the member named Image hides the type inside this class.
  if (gp::Image* swatch = MainImage.Get()) swatch->color = rang;
  color = rang;
  if (Text* count = ColorCount.Get()) count->text = std::to_string(colorCount);
  if (Text* number = ColorNumber.Get()) number->text = std::to_string(colorNum);
  ColorCountVal = colorCount;
  colorNumberVal = colorNum;
}

void DimondBtnController::ClickDiomondBtn() {
  UIManager* ui = UIManager::Instance.Get();
  GameObject* holder = ui ? ui->ImageBtnSpawnPoint.Get() : nullptr;
  // Every frame under the spawn point is cleared before this button's own is lit, since the loop
  // includes this button; the other order would switch its frame off again.
  if (holder) {
    Transform& buttons = holder->transform();
    for (int c = 0; c < buttons.childCount(); ++c)
      SetSelectionFrame(buttons.GetChild(c).gameObject(), false);
  }
  if (gp::Image* frame = Image.Get()) frame->SetEnabled(true);
  Vibrate();
  PlayNamedClip(&SoundManager::NumSelectionButton);
  const Text* number = ColorNumber.Get();
  // The group comes from the label's text, not from colorNumberVal, so the text must stay a number
  // that ParseGroupNumber accepts.
  const std::optional<int> group = number ? ParseGroupNumber(number->text) : std::nullopt;
  if (!ui || !group) {
    Log::Error("ClickDiomondBtn on \"" + gameObject().name +
               "\": the button's number text names no group, or there is no screen flow");
    return;
  }
  ui->enableItems(*group);
}

// From 3 the count drops to 2 and nothing else happens; from 1 it drops to 0 and the same call
// goes on to Finish.
void DimondBtnController::UpdateRemainGems() {
  if (ColorCountVal >= 1) {
    --ColorCountVal;
    if (Text* count = ColorCount.Get()) count->text = std::to_string(ColorCountVal);
  }
  if (ColorCountVal == 0) Finish();
}

void DimondBtnController::UpdateAvailableGems() {
  --ColorCountVal;
  if (Text* count = ColorCount.Get()) count->text = std::to_string(ColorCountVal);
}

void DimondBtnController::Finish() {
  if (gp::Image* frame = Image.Get()) frame->SetEnabled(false);
  if (Button* button = GetComponent<Button>()) button->interactable = false;
  if (GameObject* done = Done.Get()) done->SetActive(true);
  ColorCountVal = 0;
  if (Text* count = ColorCount.Get()) count->text = std::to_string(ColorCountVal);
  PlayerController* player = PlayerController::Instance.Get();
  if (GameObject* particles = player ? player->BlockEndParticles.Get() : nullptr) {
    if (auto* burst = particles->GetComponent<ParticleBurst>()) burst->Play();
  }
  // Comes last because the final group ends gameplay here, and the button should already show its
  // finished state by then.
  DoneFunction();
}

}  // namespace gp
