#pragma once
// The scene's game state: the catalogues of board and gem templates, the gem material,
// the selected colour group and the number of finished groups.
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace gp {

class GameController : public Component {
  GP_COMPONENT(GameController)
 public:
  static inline Ref<GameController> Instance;

  Ref<GameObject> ImagesBtnPrefebs;
  std::int32_t BlockDataListSize = 0;
  Ref<GameObject> PenAndCam;
  std::int32_t CurrColorNum = 0;
  std::vector<Ref<GameObject>> Dimond;
  std::vector<Ref<GameObject>> ImagesPrefebs;
  std::vector<Ref<GameObject>> MobileImagesPrefebs;
  Ref<GameObject> CurImage;
  std::shared_ptr<Material> DimondMat;
  std::int32_t CurStickNum = 0;
  std::int32_t BlockCounter = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // Copies board template `index` of the picture (or phone-case) catalogue into the
  // scene at the template's own pose and keeps the copy in CurImage. An index outside
  // the list logs an error and copies nothing.
  void SpawnImage(std::int32_t index);
  void SpawnMobileImage(std::int32_t index);
  // Counts one placed gem against the palette button of the selected group
  // (CurrColorNum), then logs "Reduction".
  void CheckAndReduceGemValue();
  void GameEnd();

 private:
  void Spawn(const std::vector<Ref<GameObject>>& catalogue, std::int32_t index,
             const char* operation);
};

}  // namespace gp
