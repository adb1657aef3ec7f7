#pragma once
// The placing templates of every product kind: authored objects whose local pose is the
// pose the gem art takes on that product (relative to its MainProduct) or on its keychain
// (relative to the keychain's holder).
#include <vector>

#include "platform/engine.h"

namespace gp {

class PlacingDescription : public Component {
  GP_COMPONENT(PlacingDescription)
 public:
  static inline Ref<PlacingDescription> Instance;

  std::vector<Ref<GameObject>> InfoForPlacingOnBagList;
  std::vector<Ref<GameObject>> InfoForPlacingOnBBookList;
  std::vector<Ref<GameObject>> InfoForPlacingOnMobilePhoneList;
  std::vector<Ref<GameObject>> InfoForPlacingOnMobilePhoneKeychain;
  std::vector<Ref<GameObject>> InfoForPlacingOnBookKeychain;
  std::vector<Ref<GameObject>> InfoForPlacingOnBagKeychain;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // The list of placing templates of a product kind (0 phone ... 5 book keychain), or
  // nullptr for any other kind.
  const std::vector<Ref<GameObject>>* ListOfKind(int kind) const;
};

}  // namespace gp
