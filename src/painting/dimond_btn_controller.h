#pragma once
// A palette button: one colour group's swatch, number and count of gems still to place.
// Pressing it selects its group; every gem placed counts the selected button down; at 0
// it is finished and the board completion step runs on it.
#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

class DimondBtnController : public Component {
  GP_COMPONENT(DimondBtnController)
 public:
  // The selection frame: the image on the button's own root.
  Ref<gp::Image> Image;
  // The colour swatch.
  Ref<gp::Image> MainImage;
  Color color;
  Ref<Text> ColorNumber;
  Ref<Text> ColorCount;
  std::int32_t colorNumberVal = 0;
  std::int32_t ColorCountVal = 0;
  // The finished mark.
  Ref<GameObject> Done;
  Ref<GameObject> maincam;
  float loadValue = 0;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;
  void Start() override;

  void SetBtn(const Color& rang, std::int32_t colorNum, std::int32_t colorCount);
  // The button's handler: highlights this button alone and selects its group.
  void ClickDiomondBtn();
  // Counts one placed gem; at 0 the button is finished.
  void UpdateRemainGems();
  void UpdateAvailableGems();

  // --- board completion ----------------------------------------------------------
  void DoneFunction();
  void StartCameraAdjustemt();
  void OnUpdateValue();
  void OnCompletedLoading();
  void FinishPanelActivation();
  void ChangeParentOfObj();
  float GetLoadValue() const { return loadValue; }
  void SetLoadValue(float value) { loadValue = value; }

 private:
  void Finish();
  void EndGameplay();
};

}  // namespace gp
