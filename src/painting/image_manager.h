#pragma once
// The board component: the board's colour groups, cubes and sticks, the builder
// operations that prepare a board from its picture in the content tools, and the
// board start at run time (stick 0 and the ad interval).
#include <memory>
#include <string>
#include <vector>

#include "painting/blocks_data.h"
#include "painting/colour_groups.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace gp {

class GameController;

class ImageManager : public Component {
  GP_COMPONENT(ImageManager)
 public:
  static inline Ref<ImageManager> Instance;

  std::vector<BlocksData> blockData;
  std::vector<Ref<GameObject>> AllCubes;
  Transient<ColourGroups> AllRefColor;
  Color CurrentColor;
  std::shared_ptr<Sprite> CurrentSprite;
  Ref<GameObject> ImagePrefeb;
  Ref<GameController> Controller;
  std::int32_t ParentColor = 0;
  std::vector<std::int32_t> ColorsSameAsParent;
  Ref<GameObject> currentHit;
  std::vector<Ref<GameObject>> Sticks;
  Ref<GameObject> Blocks;
  Ref<GameObject> Plane;
  bool PlaneBool = false;
  std::shared_ptr<Material> mat;
  Ray ray;
  Transient<RaycastHit> hit;
  std::int32_t i = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // Builder operations of the content tools (picture boards).
  void AssignColorToBlockData();
  void IntantiateAndAssignReferences();
  void TemprariChanges();
  // The same passes for phone-case boards, whose cubes look at the picture along their
  // backward axis.
  void AssignColorToBlockDataWithMobile();
  void IntantiateAndAssignReferencesForMobile();
  // Shade merging, marker hiding and the board reveal.
  void CombineObjeForDiffernetShades();
  void TurnOffImageComp();
  void TurnOnAllDiamonds();

 private:
  enum class Variant { Picture, PhoneCase };
  void ColourPass(Variant variant);
  void ReferencePass(Variant variant);
  bool SetUpBlock(GameObject& cube);
};

// Why merging `groups` into group `parent` of a board of `count` groups cannot be done,
// or "" when it can: the groups must be distinct, in ascending order, in range and other
// than the parent. An empty list can be merged (it changes nothing).
std::string ShadeMergeProblem(std::int32_t parent, const std::vector<std::int32_t>& groups,
                              std::size_t count);

// The gems placed between two in-game ad offers for a board of `cubes` cubes: 30 % of
// the count in 32-bit float arithmetic, rounded to the nearest integer, ties to even.
std::int32_t AdIntervalForCubes(std::size_t cubes);

// The local scale and Euler rotation that the phone-case reference pass gives every
// new gem copy.
inline constexpr float kPhoneCaseGemScale = 0.02578493f;
inline const Vec3 kPhoneCaseGemEuler{90, 0, 0};

}  // namespace gp
