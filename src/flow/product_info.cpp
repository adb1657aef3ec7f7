#include "flow/product_info.h"

namespace gp {

GP_REGISTER_COMPONENT(ProductInfo);

void ProductInfo::Fields(FieldVisitor& v) {
  Field(v, "_ProductMove", _ProductMove);
  Field(v, "_ProductRotate", _ProductRotate);
  Field(v, "MainProduct", MainProduct);
  Field(v, "PlacingAreaRandom", PlacingAreaRandom);
  Field(v, "CurrentGmmObj", CurrentGmmObj);
  Field(v, "Extraobj", Extraobj);
  Field(v, "MobilePhoneKeychains", MobilePhoneKeychains);
  Field(v, "MobilePhoneKeychainsGemsHolders", MobilePhoneKeychainsGemsHolders);
  Field(v, "ProductNum", ProductNum);
  Field(v, "randomKeychainPos", randomKeychainPos);
  Field(v, "Place", Place);
  Field(v, "_ProductMoveForSS", _ProductMoveForSS);
  Field(v, "_ProductRotateForSS", _ProductRotateForSS);
}

// The first one created stays the instance (the product of this level); a later one
// lives on beside it.
void ProductInfo::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::Keep);
}

}  // namespace gp
