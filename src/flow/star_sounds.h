#pragma once
// Plays the first clip of its list on its own audio source; effect content calls
// StarsSoundsPlay by name.
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace gp {

class StarSounds : public Component {
  GP_COMPONENT(StarSounds)
 public:
  Ref<AudioSourceComponent> Stars;
  // At least one clip.
  std::vector<AudioClipPtr> Clips;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& operations) override;

  // Sets Clips[0] on Stars and plays it. An empty list throws std::out_of_range.
  void StarsSoundsPlay();
};

}  // namespace gp
