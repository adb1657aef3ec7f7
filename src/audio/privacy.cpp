#include "audio/privacy.h"

namespace gp {

GP_REGISTER_COMPONENT(Privacy);

}  // namespace gp
