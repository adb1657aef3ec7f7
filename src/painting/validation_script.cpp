/*
 * Registers a component that keeps a reference to an ImageManager and, when validated, only writes
 * a log line.
 */
#include "painting/validation_script.h"

#include "painting/image_manager.h"

namespace gp {

GP_REGISTER_COMPONENT(ValidationScript);

void ValidationScript::Fields(FieldVisitor& v) {
  Field(v, "ImageController", ImageController);
}

void ValidationScript::OnValidate() {
  Log::Info("Validation is processed");
}

}  // namespace gp
