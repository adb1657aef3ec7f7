#pragma once
// Turns the set of trigger contacts of each physics step into enter, stay and exit
// events by comparing it with the set of the step before.
#include <utility>
#include <vector>

#include "platform/physics/bullet/physics_world.h"

namespace gp {

// A contact seen from a trigger: (trigger, other).
using TriggerContact = std::pair<BodyId, BodyId>;

class TriggerPairTracker {
 public:
  // current: this step's contacts, in any order, repeats allowed. Returns the Exits,
  // then the Enters, then the Stays, each sorted by (trigger, other).
  std::vector<TriggerEvent> Update(std::vector<TriggerContact> current);

 private:
  std::vector<TriggerContact> previous_;  // sorted, unique
};

}  // namespace gp
