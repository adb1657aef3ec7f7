#pragma once
// A hook of the content tools: they call OnValidate after changing a board's settings.
#include "platform/engine.h"

namespace gp {

class ImageManager;

class ValidationScript : public Component {
  GP_COMPONENT(ValidationScript)
 public:
  Ref<ImageManager> ImageController;
  void Fields(FieldVisitor& v) override;
  void OnValidate() override;
};

}  // namespace gp
