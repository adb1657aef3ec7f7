/*
 * Makes a sound playable by the operation name StarsSoundsPlay, with the audio source and clips
 * exposed as fields.
 */
#include "flow/star_sounds.h"

#include <stdexcept>

namespace gp {

GP_REGISTER_COMPONENT(StarSounds);

void StarSounds::Fields(FieldVisitor& v) {
  Field(v, "Stars", Stars);
  Field(v, "Clips", Clips);
}

void StarSounds::Operations(OperationList& operations) {
  operations.Add("StarsSoundsPlay", [this] { StarsSoundsPlay(); });
}

void StarSounds::StarsSoundsPlay() {
  AudioSourceComponent* source = Stars.Get();
  // An unset source is reported before the clip list is read.
  if (!source) throw std::logic_error("StarSounds: Stars is not set");
  source->SetClip(Clips.at(0));
  source->Play();
}

}  // namespace gp
