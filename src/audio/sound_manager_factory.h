#pragma once
// The sound manager as the game's main scene has it: a "SoundManager" object with the
// SoundManager component and four child sources on the standard mixer, and every named clip
// read from the content folder's sounds/ (DiamongPlacing = DiamongPlacing_1..3).
//
//   Source            child object        mixer group      settings
//   efxSource         "EfxSource"         Sound            no play on awake
//   Backgroundmusic   "BackgroundMusic"   Music            BackgroundMusic clip, loop,
//                                                          volume 0.5, play on awake
//   SeparateSource    "SeparateSource"    SeparateSource   no play on awake
//   multiSource       "MultiSource"       Sound            no play on awake
#include <string_view>

#include "audio/sound_manager.h"
#include "platform/engine.h"

namespace gp {

// A clip of the content folder's sounds/ ("sounds/<name>.wav"), shared with every other user
// of it; null after an error line when it cannot be read.
AudioClipPtr LoadSoundClip(Engine& engine, std::string_view name);

// The sound manager as a template (outside the scene), to be copied into a scene.
GameObject& CreateSoundManagerTemplate(Engine& engine);

// A live sound manager named "SoundManager", made by copying the template (its components
// wake up with their settings in place; the music starts).
GameObject& CreateSoundManager(Engine& engine);

}  // namespace gp
