/*
 * Keeps the placing templates in six lists on one component, claimed as Instance in Awake, and
 * finds the list for a kind number.
 */
#include "flow/placing_description.h"

namespace gp {

GP_REGISTER_COMPONENT(PlacingDescription);

void PlacingDescription::Fields(FieldVisitor& v) {
  Field(v, "InfoForPlacingOnBagList", InfoForPlacingOnBagList);
  Field(v, "InfoForPlacingOnBBookList", InfoForPlacingOnBBookList);
  Field(v, "InfoForPlacingOnMobilePhoneList", InfoForPlacingOnMobilePhoneList);
  Field(v, "InfoForPlacingOnMobilePhoneKeychain", InfoForPlacingOnMobilePhoneKeychain);
  Field(v, "InfoForPlacingOnBookKeychain", InfoForPlacingOnBookKeychain);
  Field(v, "InfoForPlacingOnBagKeychain", InfoForPlacingOnBagKeychain);
}

// The first one stays the instance; a second one does not remove itself.
void PlacingDescription::Awake() {
  ClaimInstance(Instance, *this, OnDuplicate::Keep);
}

// The pointer leads to the member itself, so it must not outlive this component, and the list
// behind it may be empty. The numbers run phone, bag, book, then the keychains in the same order,
// which is not the order in Fields. Kinds such as -1 or 6 give nullptr, so callers check first.
const std::vector<Ref<GameObject>>* PlacingDescription::ListOfKind(int kind) const {
  switch (kind) {
    case 0:
      return &InfoForPlacingOnMobilePhoneList;
    case 1:
      return &InfoForPlacingOnBagList;
    case 2:
      return &InfoForPlacingOnBBookList;
    case 3:
      return &InfoForPlacingOnMobilePhoneKeychain;
    case 4:
      return &InfoForPlacingOnBagKeychain;
    case 5:
      return &InfoForPlacingOnBookKeychain;
    default:
      return nullptr;
  }
}

}  // namespace gp
