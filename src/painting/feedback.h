#pragma once
// The sound and vibration that palette presses and gem placements give, through the
// sound and vibration managers when the scene has them.
#include "audio/sound_manager.h"
#include "audio/vibration_manager.h"

namespace gp {

// Plays one of the sound manager's named clips once on its effects source.
inline void PlayNamedClip(AudioClipPtr SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySingle(sound->*clip);
}

// A random clip of the gem-placing set at a random pitch.
inline void PlayPlacingSound() {
  if (SoundManager* sound = SoundManager::instance.Get())
    sound->RandomizeSfx(sound->DiamongPlacing);
}

inline void Vibrate() {
  if (VibrationManager* vibration = VibrationManager::instance.Get()) vibration->Vibrate();
}

}  // namespace gp
