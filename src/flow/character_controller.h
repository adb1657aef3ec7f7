#pragma once
// The customer's outfit: at every scene start one dress, one of its texture variations,
// one hair style and one colour for the bag, phone-cover and book materials, each drawn
// at random.
#include <vector>

#include "flow/dresses.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gp {

class CharacterController : public Component {
  GP_COMPONENT(CharacterController)
 public:
  static inline Ref<CharacterController> instance;

  Ref<GameObject> Character;
  // The dress objects, hidden as authored; the first child of each carries its renderer.
  std::vector<Ref<GameObject>> Dresses;
  std::vector<Ref<GameObject>> Hairs;
  // Per dress, in the order of Dresses, its texture variations.
  std::vector<gp::Dresses> Dressindex;
  std::shared_ptr<Material> Bag;
  std::shared_ptr<Material> MobileCover;
  std::shared_ptr<Material> Book;
  std::vector<Color> ColorVariations;

  // The dress at this position has a rigid renderer; the others a skinned one.
  static constexpr std::size_t kRigidDress = 4;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

 private:
  // The renderer of a dress's first child, of the kind its position calls for.
  Renderer* DressRenderer(std::size_t d);
};

}  // namespace gp
