#pragma once
// The information object of an end product: which part holds the gem art, where the
// product moves in, which keychain it uses and the pose it takes for the capture.
#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace gp {

class ProductInfo : public Component {
  GP_COMPONENT(ProductInfo)
 public:
  static inline Ref<ProductInfo> Instance;

  // Local position the product moves to when it comes in (keychain kinds).
  Vec3 _ProductMove{0};
  Vec3 _ProductRotate{0};
  // The part of the product that holds the gem art.
  Ref<GameObject> MainProduct;
  std::int32_t PlacingAreaRandom = 0;
  // The gem art being placed.
  Ref<GameObject> CurrentGmmObj;
  Ref<GameObject> Extraobj;
  // The product's keychains; entry 0 or entry 1 is shown.
  std::vector<Ref<GameObject>> MobilePhoneKeychains;
  // Per keychain position, the holder under which the gem art hangs.
  std::vector<Ref<GameObject>> MobilePhoneKeychainsGemsHolders;
  std::int32_t ProductNum = 0;
  // The drawn keychain position; 0 unless drawn.
  std::int32_t randomKeychainPos = 0;
  std::int32_t Place = 0;
  // Local position and rotation (Euler degrees) of MainProduct for the capture.
  Vec3 _ProductMoveForSS{0};
  Vec3 _ProductRotateForSS{0};

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  // Kinds 3 to 5: the move-in, the keychain draw and then the placing.
  void Start() override;

  // Places the gem art by the kind's placing template.
  void GemsObjectPlacingArea();
  // The finish of a keychain level.
  void AllKeychainPlaced();

 private:
  // The placing template of this product's kind and keychain position, or nullptr.
  GameObject* PlacingTemplate() const;
};

}  // namespace gp
